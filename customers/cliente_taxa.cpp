// The delivery fee of the address in the customer window: by district, or by the street's
// road distance with the distance bands, the district's extra and the building or
// condominium extra; and a street's distance changed by a manager.
#include "customers/cliente.h"
#include "ui_cliente.h"

#include "access/keypad.h"
#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

double Cliente::calculaTaxaKm(double km) const
{
    if (km < 0)
        return -1;
    return taxaPorDistancia(km, regraKm, QueryUtility::LerPrecoFaixakm(km));
}

double Cliente::somaExtraCondo(int bai_nu, double taxa) const
{
    // A missing fee stays missing: an extra alone is no fee.
    if (taxa < 0)
        return taxa;
    QSqlQuery q;
    q.prepare(QStringLiteral("select extra from extracondo where bai_nu_sequencial=:bai_nu"));
    q.bindValue(QStringLiteral(":bai_nu"), bai_nu);
    if (q.exec() && q.next())
        return taxa + q.value(0).toDouble();
    return taxa;
}

double Cliente::procuraBairro(int bai_nu, const QString &)
{
    // Only a district that is served has a fee.
    QSqlQuery q;
    q.prepare(QStringLiteral("select valor from entrega where bai_nu_sequencial=:bainu and ativo=1 "));
    q.bindValue(QStringLiteral(":bainu"), bai_nu);
    const bool ok = q.exec() && q.next();
    qCDebug(lcCustomers) << "procuraBairro" << textoErro(q.lastError()) << bai_nu;
    return ok ? q.value(0).toDouble() : -1;
}

int Cliente::bairroServidoPorNome(const QString &nome, int cidade, double *valor) const
{
    const QString texto = nome.simplified();
    if (texto.isEmpty() || cidade <= 0)
        return 0;
    QSqlQuery q;
    q.prepare(usaCepNovo(baseCep)
                  ? QStringLiteral("select b.id_bairro, e.valor from entrega e join cepbr_bairro b on "
                                   "b.id_bairro=e.bai_nu_sequencial where e.ativo=1 and b.id_cidade=:cidade and "
                                   "b.bairro=:nome limit 2")
                  : QStringLiteral("select b.bai_nu_sequencial, e.valor from entrega e join log_bairro b on "
                                   "b.bai_nu_sequencial=e.bai_nu_sequencial where e.ativo=1 and "
                                   "b.loc_nu_sequencial=:cidade and b.bai_no=:nome limit 2"));
    q.bindValue(QStringLiteral(":cidade"), cidade);
    q.bindValue(QStringLiteral(":nome"), texto);
    if (!q.exec() || !q.next()) {
        qCDebug(lcCustomers) << "bairroServidoPorNome" << textoErro(q.lastError());
        return 0;
    }
    const int chave = q.value(0).toInt();
    const double v = q.value(1).toDouble();
    if (q.next())
        return 0;
    if (valor)
        *valor = v;
    return chave;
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
    taxaEntrega = taxaBase < 0 ? taxaBase : Dinheiro::reais(taxaBase + taxaExtra).emReais();
    mostraTaxa();
}

void Cliente::mostraTaxa()
{
    // No fee known yet shows nothing rather than a negative amount.
    ui->label_taxaentrega->setText(taxaEntrega < 0 ? QString()
                                                   : QStringLiteral("R$ ") + Dinheiro::reais(taxaEntrega).texto());
}

bool Cliente::updateKm(int logNu, const QString &km)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update entrega_ruas set valor=:km where log_nu_sequencial=:lognu"));
    q.bindValue(QStringLiteral(":km"), virgulaParaPonto(km).toDouble());
    q.bindValue(QStringLiteral(":lognu"), logNu);
    return q.exec();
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
