// What the customer window's parts share: the store's settings, the fee of an address and
// the lookups behind it, the customer search, and clearing the record.
#include "customers/janelas/cliente_interno.h"
#include "ui_cliente.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/lerstring.h"
#include "access/janelas/password.h"
#include "access/servicoauditoria.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "customers/enderecomapa.h"
#include "customers/janelas/bloqueioclientes.h"
#include "customers/janelas/cliente_interno.h"
#include "customers/ruasentrega.h"
#include "customers/servicocliente.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_fidelidade.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/janelas/entrega.h"
#include "delivery/janelas/novocondominio.h"
#include "delivery/servicoruas.h"
#include "loyalty/janelas/voucher.h"
#include "platform/cliente.h"
#include "platform/online/janelas/pedidoonline.h"
#include "reports/janelas/ranking.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace ClienteInterno;

QSqlDatabase DadosCliente::banco() const
{
    // Uses the window's own connection when one was given, otherwise Qt's default connection.
    return conexao ? conexao->db : QSqlDatabase::database();
}

bool DadosCliente::porBairro() const
{
    // This bit of the store flags switches the window between district checks and district fees,
    // and street checks and fees by distance.
    return configuracoes().configLoja & 0x4;
}

bool DadosCliente::confeccao() const
{
    // Any non-zero establishment type counts. ChecaEndereco then accepts every address, and the
    // street table hides its fee column.
    return configuracoes().tipoEstabelecimento != 0;
}

QString DadosCliente::chaveMapa() const
{
    return ::chaveMapa(modelLoja);
}

QString DadosCliente::origemDistancia() const
{
    // Stored coordinates, with their blanks removed, take precedence. If none are stored,
    // origemDistancia builds the origin from the store row.
    const QString coord = modelLoja->index(0, ColunaLoja::Coord).data().toString().remove(QLatin1Char(' '));
    return coord.isEmpty() ? ::origemDistancia(modelLoja) : coord;
}

QJsonDocument DadosCliente::pedeDistanciaLoja(const QString &destino)
{
    const QJsonDocument resposta = pedeDistancia(chaveMapa(), origemDistancia(), destino);
    qCDebug(lcCustomers) << "distância" << resumoDocumento(resposta.toJson(QJsonDocument::Compact));
    // An error reply shows a message but is still returned, so the caller reads whatever distance
    // it holds.
    if (!lerErroGoogle(resposta).isEmpty())
        QMessageBox::critical(janela, QStringLiteral("Google Maps"), QStringLiteral("Erro na leitura de Google Maps"));
    return resposta;
}

double DadosCliente::consultaDistancia(const QString &destino)
{
    // The yellow notice is shown before the network call blocks. It stays until a caller clears
    // it, as SelLinhaEndereco does.
    ui->label_warning->setStyleSheet(QStringLiteral("QLabel{ background-color: yellow }"));
    ui->label_warning->setText(QStringLiteral("Consultando distância na internet..."));
    return lerDistanciaGoogle(pedeDistanciaLoja(destino));
}

QString DadosCliente::ufDoEstado(const QString &estado) const
{
    // Two characters or fewer are taken as a state code already. A longer name is matched against
    // the states model ignoring accents, and an unknown name gives an empty string.
    if (estado.size() <= 2)
        return estado;
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        if (comparaSemAcento(modelEstados->index(i, ColunaEstado::Nome).data().toString(), estado))
            return modelEstados->index(i, ColunaEstado::Sigla).data().toString();
    return QString();
}

std::optional<Dinheiro> DadosCliente::taxaDe(double valor)
{
    // A negative value, such as -1 for an unmeasured street, means no fee rather than a fee of
    // zero.
    if (valor < 0)
        return std::nullopt;
    return Dinheiro::reais(valor);
}

std::optional<Dinheiro> DadosCliente::calculaTaxaKm(double km) const
{
    // The -1 that LimparEndereco leaves in km gives no fee here. Otherwise the fee comes from
    // regraKm and the price read for the km band.
    if (km < 0)
        return std::nullopt;
    return taxaPorDistancia(km, regraKm, QueryUtility::Cep::LerPrecoFaixakm(km));
}

std::optional<Dinheiro> DadosCliente::somaExtraCondo(int bai_nu, std::optional<Dinheiro> taxa) const
{
    // A missing fee stays missing: an extra alone is no fee.
    if (!taxa)
        return taxa;
    Dinheiro extra;
    // The extra is added only when LerExtraCondominio reports one for that district; otherwise the
    // fee passes through unchanged.
    return QueryUtility::Clientes::LerExtraCondominio(bai_nu, &extra) ? *taxa + extra : *taxa;
}

std::optional<Dinheiro> DadosCliente::procuraBairro(int bai_nu, const QString &)
{
    // Only a district that is served has a fee, and a negative one is none.
    const std::optional<Dinheiro> taxa = QueryUtility::Clientes::LerTaxaBairroServido(bai_nu);
    // A fee below a default Dinheiro() is dropped along with a district that is not served.
    return taxa && *taxa >= Dinheiro() ? taxa : std::nullopt;
}

int DadosCliente::bairroServidoPorNome(const QString &nome, int cidade, Dinheiro *valor) const
{
    const QString texto = nome.simplified();
    // A blank name or a city code of 0 or less returns 0, which callers treat as no district
    // found.
    if (texto.isEmpty() || cidade <= 0)
        return 0;
    return QueryUtility::Clientes::LerBairroServidoPorNome(texto, cidade, usaCepNovo(baseCep), valor);
}

bool DadosCliente::ChecaEndereco(int linha, QSqlQueryModel *model)
{
    if (confeccao())
        return true;
    if (porBairro())
        return QueryUtility::Cep::BairroAtivo(model->index(linha, ColunaEnderecoCliente::BaiNu).data().toInt()) != 0;
    return QueryUtility::Cep::RuaAtiva(model->index(linha, ColunaEnderecoCliente::LogNu).data().toInt()) != 0;
}

void DadosCliente::aplicaTaxa()
{
    // The extra is added to the address's own fee each time, so it counts once however
    // often the list is refreshed.
    taxaEntrega = taxaBase;
    // With no base fee the result stays empty: the extra alone never creates a fee.
    if (taxaEntrega)
        *taxaEntrega += taxaExtra;
    mostraTaxa();
}

void DadosCliente::mostraTaxa()
{
    // No fee known yet shows nothing rather than a negative amount.
    ui->label_taxaentrega->setText(taxaEntrega ? QStringLiteral("R$ ") + taxaEntrega->texto() : QString());
}

bool DadosCliente::updateKm(int logNu, const QString &km)
{
    // The comma becomes a dot, so "3,5" is stored as 3.5; text that does not parse gives 0. This
    // writes through the default connection, not banco().
    return ServicoRuas::gravarDistancia(QSqlDatabase::database(), logNu, virgulaParaPonto(km).toDouble());
}

void DadosCliente::lerEnderecosCliente(int id)
{
    QueryUtility::Clientes::LerEnderecosCliente(id, modelEnderecos);
}

// Ids go back to 0 and both distances to -1, the value that calculaTaxaKm and SelecionaEndereco
// read as unmeasured.
void DadosCliente::LimparEndereco(bool)
{
    qCDebug(lcCustomers) << "LimparEndereco";
    enderecoSelecionado = false;
    bairroDigitado = false;
    idEndereco = 0;
    idCondominio = 0;
    idRuaCondo = 0;
    baiNu = 0;
    logNu = 0;
    taxaExtra = Dinheiro();
    distancia = -1;
    km = -1;
    coordenadas.clear();
    ui->pushButton_coord->setStyleSheet(QStringLiteral("QPushButton{ background-color: yellow }"));
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    for (QLineEdit *e : {ui->lineEdit_numero, ui->lineEdit_rua, ui->lineEdit_bairro, ui->lineEdit_bloco,
                         ui->lineEdit_numapto, ui->lineEdit_numruacondo})
        e->clear();
    // These labels are saved with the address: empty, never their own names.
    ui->label_cidade->clear();
    ui->label_estado->clear();
    ui->label_cep->clear();
    ui->label_taxaentrega->clear();
    ui->label_taxaextraentrega->clear();
    ui->pushButton_km->setText(QStringLiteral("Km"));
    ui->lineEdit_numruacondo->setEnabled(false);
}

void DadosCliente::LimparCliente(bool flag)
{
    idCliente = 0;
    chaveGravacao.clear();
    // A true flag also clears the name. A false one keeps the typed name while the rest of the
    // record is cleared.
    if (flag)
        ui->lineEdit_nome->clear();
    for (QLineEdit *e :
         {ui->lineEdit_fone, ui->lineEdit_celular, ui->lineEdit_email, ui->lineEdit_obs, ui->lineEdit_rg})
        e->clear();
    for (QPushButton *b : {ui->pushButton_celular, ui->pushButton_fone, ui->pushButton_cpf})
        b->setText(QStringLiteral("Clique"));
    rg.clear();
    cpf.clear();
    celular.clear();
    fone.clear();
    nascimento = 0;
}

void DadosCliente::procuraCliente(const QString &procura)
{
    QueryUtility::Clientes::LerClientes(nullptr, procura, modelClientes);
}

void DadosCliente::limparFicha()
{
    Ocupado o(this);
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    ui->label_datanasc->setText(QStringLiteral("dd/mm"));
    LimparCliente(true);
    // The address is cleared after the customer, and the stored addresses are dropped from the
    // model so no old row can be picked.
    LimparEndereco(true);
    modelEnderecos->clear();
    ui->tableView_clientes->clearSelection();
    ui->tableView_endcadast->clearSelection();
}
