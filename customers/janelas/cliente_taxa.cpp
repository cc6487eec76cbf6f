// The delivery fee of the address in the customer window: by district, or by the street's
// road distance with the distance bands, the district's extra and the building or
// condominium extra; and a street's distance changed by a manager.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "delivery/servicoruas.h"

#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

std::optional<Dinheiro> Cliente::taxaDe(double valor)
{
    if (valor < 0)
        return std::nullopt;
    return Dinheiro::reais(valor);
}

std::optional<Dinheiro> Cliente::calculaTaxaKm(double km) const
{
    if (km < 0)
        return std::nullopt;
    return taxaPorDistancia(km, regraKm, QueryUtility::LerPrecoFaixakm(km));
}

std::optional<Dinheiro> Cliente::somaExtraCondo(int bai_nu, std::optional<Dinheiro> taxa) const
{
    // A missing fee stays missing: an extra alone is no fee.
    if (!taxa)
        return taxa;
    Dinheiro extra;
    return QueryUtility::LerExtraCondominio(bai_nu, &extra) ? *taxa + extra : *taxa;
}

std::optional<Dinheiro> Cliente::procuraBairro(int bai_nu, const QString &)
{
    // Only a district that is served has a fee, and a negative one is none.
    const std::optional<Dinheiro> taxa = QueryUtility::LerTaxaBairroServido(bai_nu);
    return taxa && *taxa >= Dinheiro() ? taxa : std::nullopt;
}

int Cliente::bairroServidoPorNome(const QString &nome, int cidade, Dinheiro *valor) const
{
    const QString texto = nome.simplified();
    if (texto.isEmpty() || cidade <= 0)
        return 0;
    return QueryUtility::LerBairroServidoPorNome(texto, cidade, usaCepNovo(baseCep), valor);
}

bool Cliente::ChecaEndereco(int linha, QSqlQueryModel *model)
{
    if (confeccao())
        return true;
    if (porBairro())
        return QueryUtility::BairroAtivo(model->index(linha, 10).data().toInt()) != 0;
    return QueryUtility::RuaAtiva(model->index(linha, 11).data().toInt()) != 0;
}

void Cliente::aplicaTaxa()
{
    // The extra is added to the address's own fee each time, so it counts once however
    // often the list is refreshed.
    taxaEntrega = taxaBase;
    if (taxaEntrega)
        *taxaEntrega += taxaExtra;
    mostraTaxa();
}

void Cliente::mostraTaxa()
{
    // No fee known yet shows nothing rather than a negative amount.
    ui->label_taxaentrega->setText(taxaEntrega ? QStringLiteral("R$ ") + taxaEntrega->texto() : QString());
}

bool Cliente::updateKm(int logNu, const QString &km)
{
    return ServicoRuas::gravarDistancia(QSqlDatabase::database(), logNu, virgulaParaPonto(km).toDouble());
}

void Cliente::on_tableView_enderecos_doubleClicked(const QModelIndex &)
{
    Ocupado o(this);
    if (chaveMapa().isEmpty())
        return;
    if (!autorizaUsuario({1, 2}, conexao, this))
        return;
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(textoKmRua);
    teclado.setModal(true);
    teclado.exec();
    const QString digitado = teclado.getTexto();
    if (digitado.isEmpty())
        return;
    if (!updateKm(logNu, digitado)) {
        QMessageBox::critical(this, QStringLiteral("Alterar Km"), QStringLiteral("Erro na gravação de dados!"));
        return;
    }
    procuraEndereco.clear();
    procuraBairroTexto.clear();
}
