// The street search: the postal base's streets (or the served districts) of a city that
// hold the typed text, with their fees; the condominium streets; a street chosen fills the
// address and its fee.
#include "customers/janelas/buscaenderecos.h"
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

namespace {
// Style sheets for label_warning: yellow marks a street search that found no rows while no
// coordinates are held, and transparent removes the mark again.
const char *const kAvisoAmarelo = "QLabel{ background-color: yellow }";
const char *const kAvisoTransparente = "QLabel{ background-color: transparent }";
} // namespace

// Holds nothing usable until montar hands it the form and the shared data, since every other
// method reads through ui and d.
BuscaEnderecos::BuscaEnderecos(QWidget *parent) : QFrame(parent) { }

// Keeps both pointers without owning them. It must run before any slot or Task_ method, because
// those all dereference ui and d.
void BuscaEnderecos::montar(Ui::Cliente *ui_, DadosCliente *dados)
{
    ui = ui_;
    d = dados;
}

// The fee window opens only when autorizaUsuario passes for the codes 1 and 2 on the shared
// connection. A refusal returns with nothing changed.
void BuscaEnderecos::on_pushButton_alterarTaxas_clicked()
{
    Ocupado o(d);
    if (!autorizaUsuario({1, 2}, d->conexao, this))
        return;
    Entrega janela;
    janela.iniciar(d->conexao);
    janela.setModal(true);
    janela.exec();
}

// Called again and again with the condominium text last searched. It queries only when the field's
// text differs from *procuracondo, then stores the new text there, so later calls with the same
// text do nothing.
void BuscaEnderecos::Task_SearchCondo(QString *procuracondo)
{
    // An empty block field while a condominium id is still held resets the address through
    // novoEndereco. That also reloads the condominium list with the current search text, and this
    // check runs before the text comparison.
    if (ui->lineEdit_bloco->text().isEmpty() && d->idCondominio != 0)
        novoEndereco();
    const QString texto = ui->lineEdit_buscacondo->text();
    if (texto == *procuracondo)
        return;
    QueryUtility::Cep::LerRuasCondominioBase(texto, d->idCondominio, d->modelRuasCondominio, d->baseCep);
    MostrarRuasCondominio();
    *procuracondo = texto;
}

// Runs the same query as the tick, but always and without touching the remembered search text. The
// next tick therefore still compares against the text it last searched.
void BuscaEnderecos::recarregaCondominios(const QString &filtro)
{
    QueryUtility::Cep::LerRuasCondominioBase(filtro, d->idCondominio, d->modelRuasCondominio, d->baseCep);
    MostrarRuasCondominio();
}

// Only the fee column differs between the two postal editions. The fee header and delegate use
// colunaTaxa, while the other headers use the old edition's column numbers, which the
// static_assert ties to the new edition's.
void BuscaEnderecos::MostrarRuasCondominio()
{
    const bool novo = usaCepNovo(d->baseCep);
    const int colunaTaxa = novo ? int(ColunaRuaCondominioCepbr::Valor) : int(ColunaRuaCondominioLog::Valor);
    // Both editions start with the same four columns.
    static_assert(int(ColunaRuaCondominioCepbr::NomeRua) == ColunaRuaCondominioLog::NomeRua
                      && int(ColunaRuaCondominioCepbr::NomeCondominio) == ColunaRuaCondominioLog::NomeCondominio
                      && int(ColunaRuaCondominioCepbr::Id) == ColunaRuaCondominioLog::Id
                      && int(ColunaRuaCondominioCepbr::IdCondominio) == ColunaRuaCondominioLog::IdCondominio,
                  "the condominium streets of both editions start alike");
    d->modelRuasCondominio->setHeaderData(ColunaRuaCondominioLog::NomeRua, Qt::Horizontal, QStringLiteral("Rua"));
    d->modelRuasCondominio->setHeaderData(ColunaRuaCondominioLog::NomeCondominio, Qt::Horizontal,
                                          QStringLiteral("Condomínio"));
    d->modelRuasCondominio->setHeaderData(colunaTaxa, Qt::Horizontal, QStringLiteral("Taxa Extra(R$)"));
    QTableView *v = ui->tableView_condominio;
    // The model is set only when it changed, because setting a model again replaces the view's
    // selection model.
    if (v->model() != d->modelRuasCondominio)
        v->setModel(d->modelRuasCondominio);
    // Only the inner street, the condominium and its fee show.
    for (int c = 0; c < d->modelRuasCondominio->columnCount(); ++c)
        v->setColumnHidden(
            c, c != ColunaRuaCondominioLog::NomeRua && c != ColunaRuaCondominioLog::NomeCondominio && c != colunaTaxa);
    v->setWordWrap(true);
    // The qobject_cast check keeps each call from adding another delegate parented to the view.
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(colunaTaxa)))
        v->setItemDelegateForColumn(colunaTaxa, new NumberFormatDelegate(v));
    v->resizeColumnsToContents();
}

// Fills the address from the clicked condominium row. An old-edition row carries the whole postal
// address. A new-edition row carries only the postal code and number, so the gate street is looked
// up and taken as an ordinary street row.
void BuscaEnderecos::on_tableView_condominio_clicked(const QModelIndex &index)
{
    Ocupado o(d);
    // A click on an empty list changes nothing.
    if (d->modelRuasCondominio->rowCount() == 0)
        return;
    d->enderecoSelecionado = true;
    const auto col = [this, &index](int c) { return d->modelRuasCondominio->index(index.row(), c).data(); };
    d->idRuaCondo = col(ColunaRuaCondominioLog::Id).toInt();
    d->idCondominio = col(ColunaRuaCondominioLog::IdCondominio).toInt();
    nomeCondominio = col(ColunaRuaCondominioLog::NomeCondominio).toString();
    if (!usaCepNovo(d->baseCep)) {
        using namespace ColunaRuaCondominioLog;
        ui->lineEdit_rua->setText(col(Logradouro).toString());
        ui->lineEdit_bairro->setText(col(Bairro).toString());
        ui->label_cep->setText(col(Cep).toString());
        ui->label_cidade->setText(col(Cidade).toString());
        ui->label_estado->setText(col(Estado).toString());
        ui->lineEdit_numero->setText(col(Numero).toString());
        ui->lineEdit_bloco->setText(col(NomeCondominio).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
        ui->lineEdit_numruacondo->clear();
        ui->lineEdit_numapto->setText(col(NomeRua).toString());
        // The address id is dropped, and the save button turns to "Novo", only when both the
        // district key and the street key differ from the ones held. Only then are the new keys
        // taken.
        if (d->baiNu != col(BaiNu).toInt() && d->logNu != col(LogNu).toInt()) {
            d->baiNu = col(BaiNu).toInt();
            d->logNu = col(LogNu).toInt();
            d->idEndereco = 0;
            ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        }
        d->taxaExtra = Dinheiro::deVariant(col(Valor));
    } else {
        using namespace ColunaRuaCondominioCepbr;
        const QString cep = col(Cep).toString();
        ui->label_cep->setText(cep);
        ui->lineEdit_numero->setText(col(Numero).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
        ui->lineEdit_numruacondo->clear();
        // In the new edition, every condominium click starts a new address.
        d->idEndereco = 0;
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        // The condominium's gate street, in the layout of the street search of the fee mode.
        QueryUtility::Clientes::LerRuaPortaria(d->porBairro(), cep, d->modelRuas);
        // SelLinhaEndereco clears the block and apartment fields and resets taxaExtra. That is why
        // those three are set again right after this call, and the order must stay.
        SelLinhaEndereco(0);
        ui->lineEdit_bloco->setText(col(NomeCondominio).toString());
        ui->lineEdit_numapto->setText(col(NomeRua).toString());
        d->taxaExtra = Dinheiro::deVariant(col(Valor));
    }
    ui->label_taxaextraentrega->setText(d->taxaExtra.texto());
    // aplicaTaxa runs only after taxaExtra holds this condominium's fee.
    d->aplicaTaxa();
    // The list reloads with an empty filter, not with the search field's text.
    recarregaCondominios(QString());
}

void BuscaEnderecos::on_tableView_condominio_activated(const QModelIndex &)
{
    qCDebug(lcCustomers) << "aqui ";
}

// After the window closes, its condominium id replaces the held one unconditionally and its name
// goes into the search field. The list then reloads unfiltered.
void BuscaEnderecos::on_pushButton_novocondo_clicked()
{
    Ocupado o(d);
    NovoCondominio janela;
    janela.iniciarTela(d->conexao, nomeCondominio);
    janela.setModal(true);
    janela.exec();
    d->idCondominio = janela.getIdCondominio();
    ui->lineEdit_buscacondo->setText(janela.getNomeCondominio());
    recarregaCondominios(QString());
}

// Runs each tick with the street and district texts last searched and returns unless either
// changed. It then searches, shows the rows and clears *cep, so a postal code drives only one
// search.
void BuscaEnderecos::Task_SearchAddress(QString *procuraendereco, QString *procurabairro, QString *cep)
{
    const QString textoRua = ui->lineEdit_rua->text();
    const QString textoBairro = ui->lineEdit_bairro->text();
    if (textoRua == *procuraendereco && textoBairro == *procurabairro)
        return;
    // An emptied street field drops the street key, which also stops LerRuasEntrega from passing
    // the text through montaRua.
    if (textoRua.isEmpty())
        d->logNu = 0;
    *procuraendereco = textoRua;
    // A district typed before counts only while it is the one typed.
    if (textoBairro != *procurabairro && d->bairroDigitado) {
        d->bairroDigitado = false;
        d->baiNu = 0;
    }
    *procurabairro = textoBairro;
    qCDebug(lcCustomers) << "Cliente::Task_SearchAddress" << d->idCondominio << resumoDocumento(textoRua)
                         << resumoDocumento(textoBairro);
    // *cep is read here, before it is cleared below.
    LerRuasEntrega(textoRua, textoBairro, *cep, d->baseCep);
    MostrarRuas();
    cep->clear();

    // With no rows and no coordinates, the warning suggests words to try one at a time. It lists
    // the street's words, or the district's when the street has fewer than two. For example, "Rua
    // das Flores" gives the hint followed by " Rua das Flores", and the lead text shows only while
    // no district key is held.
    if (d->modelRuas->rowCount() == 0 && d->coordenadas.isEmpty()) {
        ui->label_warning->setStyleSheet(QLatin1String(kAvisoAmarelo));
        QString dica = d->baiNu == 0 ? QStringLiteral("Experimente SOMENTE UMA dessas palavras, ou faça NOVA pesquisa:")
                                     : QString();
        const QStringList palavrasRua = textoRua.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList palavras = palavrasRua.size() >= 2 ? palavrasRua
                                                             : textoBairro.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &p : palavras)
            dica += QLatin1Char(' ') + p;
        ui->label_warning->setText(dica);
        if (d->porBairro() && !textoBairro.isEmpty()) {
            // Without a street of the postal base to pick, a district served by its typed
            // name gives the fee: a shop that only registered its districts still delivers.
            Dinheiro valor;
            // The served district is looked up by name only while no district key is held;
            // otherwise porNome stays 0.
            const int porNome = d->baiNu == 0 ? d->bairroServidoPorNome(textoBairro, d->locNu, &valor) : 0;
            if (porNome != 0) {
                d->baiNu = porNome;
                d->bairroDigitado = true;
                ui->label_cidade->setText(d->cidade);
                ui->label_estado->setText(d->uf);
                ui->label_cep->clear();
                ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
                ui->label_warning->clear();
            }
            // The fee comes from procuraBairro for whatever district key is now held, whether or
            // not the name lookup found one.
            d->taxaBase = d->procuraBairro(d->baiNu, QString());
            d->taxaEntrega = d->taxaBase;
            d->mostraTaxa();
        }
    } else {
        ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
        ui->label_warning->clear();
    }
    // Coordinate button colour: yellow without coordinates, red with coordinates but an empty
    // street field, green with both.
    const char *cor = d->coordenadas.isEmpty() ? "QPushButton{ background-color: yellow }"
        : textoRua.isEmpty()                   ? "QPushButton{ background-color: red }"
                                               : "QPushButton{ background-color: green }";
    ui->pushButton_coord->setStyleSheet(QLatin1String(cor));
}

// Picks one of four searches: postal edition (old or new) times fee mode (by district or by
// street). Each fills modelRuas.
void BuscaEnderecos::LerRuasEntrega(const QString &rua, const QString &bairro, const QString &cep, const QString &bdCep)
{
    if (!usaCepNovo(bdCep)) {
        if (d->porBairro())
            leruas_bairro(rua, bairro, cep, configuracoes().tipoEstabelecimento);
        else
            leruas_rua(rua, bairro, cep);
    } else if (d->porBairro()) {
        // In the new edition's district search, a held street key sends the street text through
        // montaRua first.
        leruas_bairroV2(d->logNu != 0 ? montaRua(rua) : rua, bairro, cep, configuracoes().tipoEstabelecimento);
    } else {
        leruas_ruaV2(rua, bairro, cep);
    }
}

bool BuscaEnderecos::leruas_rua(const QString &r, const QString &b, const QString &cep)
{
    return RuasEntrega::porRua(r, b, cep, d->modelRuas);
}

bool BuscaEnderecos::leruas_ruaV2(const QString &r, const QString &b, const QString &cep)
{
    return RuasEntrega::porRuaV2(r, b, cep, d->modelRuas);
}

// Only whether tipo is nonzero reaches the query.
void BuscaEnderecos::leruas_bairro(const QString &r, const QString &b, const QString &cep, int tipo)
{
    RuasEntrega::porBairro(r, b, cep, d->locNu, tipo != 0, d->modelRuas);
}

void BuscaEnderecos::leruas_bairroV2(const QString &r, const QString &b, const QString &cep, int tipo)
{
    RuasEntrega::porBairroV2(r, b, cep, d->locNu, tipo != 0, d->modelRuas);
}

QString BuscaEnderecos::montaRua(const QString &r)
{
    return RuasEntrega::semTipo(r);
}

void BuscaEnderecos::MostrarRuas()
{
    // Every layout of the search has these columns where the by-street one has them.
    using namespace ColunaRuaServida;
    d->modelRuas->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Rua"));
    d->modelRuas->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    d->modelRuas->setHeaderData(Cep, Qt::Horizontal, QStringLiteral("CEP"));
    d->modelRuas->setHeaderData(Km, Qt::Horizontal,
                                d->porBairro() ? QStringLiteral("Taxa de\nEntrega") : QStringLiteral("km"));
    QTableView *v = ui->tableView_enderecos;
    if (v->model() != d->modelRuas)
        v->setModel(d->modelRuas);
    // These key and type columns stay in the model for SelLinhaEndereco and chaveRua but are never
    // shown.
    for (int c : {Tipo, NomeSemTipo, ChaveBairro, ChaveRua, IdEntregaRuas})
        v->setColumnHidden(c, true);
    // The Km column is hidden when confeccao is set.
    v->setColumnHidden(Km, d->confeccao());
    v->setWordWrap(true);
    v->resizeColumnsToContents();
    ui->label_result->setText(QString::number(d->modelRuas->rowCount()));

    // The first row's Km value becomes the distance whenever there is any row.
    if (d->modelRuas->rowCount() > 0)
        d->distancia = d->modelRuas->index(0, Km).data().toDouble();
    // Only a single row sets the fee by itself. By district, its Km value goes to taxaDe. By
    // street, a nonnegative value becomes a km fee plus the condominium extra of its district.
    // With several rows the fee stays until one is clicked.
    if (d->modelRuas->rowCount() == 1) {
        const double valor = d->modelRuas->index(0, Km).data().toDouble();
        if (d->porBairro())
            d->taxaBase = d->taxaDe(valor);
        else if (valor >= 0) // an unmeasured street keeps the fee the address has
            d->taxaBase = d->somaExtraCondo(d->modelRuas->index(0, ChaveBairro).data().toInt(),
                                            d->calculaTaxaKm(valor));
    }
    d->aplicaTaxa();
}

int BuscaEnderecos::chaveRua(int linha) const
{
    // In the new edition a street is known by its postal code, which both of its searches
    // hold as a number (its district search has the city where the others have the key).
    return d->modelRuas->index(linha, usaCepNovo(d->baseCep) ? ColunaRuaServida::Cep : ColunaRuaServida::ChaveRua)
        .data()
        .toInt();
}

void BuscaEnderecos::on_tableView_enderecos_clicked(const QModelIndex &index)
{
    Ocupado o(d);
    SelLinhaEndereco(index.row());
}

// Takes one street row into the address fields and the fee. Unless confeccao is set, a district or
// street that is not active is refused with a message and the fields stay untouched.
void BuscaEnderecos::SelLinhaEndereco(int linha)
{
    if (d->modelRuas->rowCount() == 0)
        return;
    d->enderecoSelecionado = true;
    using namespace ColunaRuaServida;
    const auto col = [this, linha](int c) { return d->modelRuas->index(linha, c).data(); };
    const int bai = col(ChaveBairro).toInt();
    const int chave = chaveRua(linha);
    if (!d->confeccao()) {
        const bool atendido = d->porBairro() ? QueryUtility::Cep::BairroAtivo(bai) != 0
                                             : QueryUtility::Cep::RuaAtiva(chave) != 0;
        if (!atendido) {
            QMessageBox::critical(this, QStringLiteral("Endereço não Atendido"),
                                  QStringLiteral("Não fazemos entrega nesse endereço!"));
            return;
        }
    }
    // The new edition's street search keeps the postal code as a number.
    QString cep = col(Cep).toString();
    // Example: a code held as 1234567 becomes "01234567". An empty code or one of eight or more
    // digits is left as it is.
    if (usaCepNovo(d->baseCep) && !cep.isEmpty() && cep.size() < 8)
        cep = cep.rightJustified(8, QLatin1Char('0'));
    // trimmed drops the space when the type column is empty.
    const QString nomeRua = (col(Tipo).toString() + QLatin1Char(' ') + col(NomeSemTipo).toString()).trimmed();
    ui->lineEdit_rua->setText(nomeRua);
    ui->lineEdit_bairro->setText(col(Bairro).toString());
    ui->label_cep->setText(cep);
    ui->label_cidade->setText(d->cidade);
    ui->label_estado->setText(d->uf);
    ui->lineEdit_bloco->clear();
    ui->lineEdit_numapto->clear();
    // procuraCep keeps the column text as stored, without the padding added above.
    d->procuraCep = col(Cep).toString();
    // Same rule as the condominium click: the address id is dropped only when both keys differ.
    if (d->baiNu != bai && d->logNu != chave) {
        d->idEndereco = 0;
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    }
    d->baiNu = bai;
    d->logNu = chave;

    // lineEdit_bloco was cleared above, so this always yields an empty Dinheiro here. A
    // condominium click sets its own extra after calling this.
    d->taxaExtra = ui->lineEdit_bloco->text().isEmpty() ? Dinheiro() : configuracoes().taxaExtraCondominio;
    if (d->porBairro()) {
        d->taxaBase = d->taxaDe(col(Km).toDouble());
    } else {
        // A null Km counts as an unmeasured street, marked by -1.
        const double valor = col(Km).isNull() ? -1 : col(Km).toDouble();
        if (valor < 0) {
            // The distance is looked up by postal code first. When that gives a negative value, it
            // is looked up again with the street, district, city, state and code joined by spaces.
            double dist = d->consultaDistancia(cep);
            if (dist < 0)
                dist = d->consultaDistancia(
                    QStringLiteral("%1 %2 %3 %4 %5").arg(nomeRua, ui->lineEdit_bairro->text(), d->cidade, d->uf, cep));
            // Only a distance that came back is kept: the street stays unmeasured otherwise.
            if (dist >= 0)
                ServicoRuas::gravarDistancia(QSqlDatabase::database(), chave, dist);
            // A lookup that failed leaves a negative value in km and distancia, and that value
            // goes to calculaTaxaKm.
            d->km = d->distancia = dist;
            d->taxaBase = d->calculaTaxaKm(dist);
            ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
            ui->label_warning->clear();
        } else {
            d->taxaBase = d->calculaTaxaKm(valor);
            textoKmRua = col(Km).toString();
            d->km = valor;
        }
        // The condominium extra of the district is added in both by-street branches.
        d->taxaBase = d->somaExtraCondo(bai, d->taxaBase);
    }
    d->aplicaTaxa();
    d->procuraEndereco.clear();
    d->procuraBairroTexto.clear();
}

// Reloads the cities of the chosen state from the edition in use and makes the first one current.
void BuscaEnderecos::on_comboBox_estados_activated(const QString &)
{
    Ocupado o(d);
    const QString sigla = ui->comboBox_estados->currentData().toString();
    ui->comboBox_cidade->clear();
    if (usaCepNovo(d->baseCep))
        QueryUtility::Cep::LerCidadesUfV2(sigla, d->modelCidades);
    else
        QueryUtility::Cep::LerCidadesUf(sigla, d->modelCidades);
    for (int i = 0; i < d->modelCidades->rowCount(); ++i) {
        const QString c = d->modelCidades->index(i, ColunaCidadeChave::Nome).data().toString();
        ui->comboBox_cidade->addItem(c, c);
    }
    ui->comboBox_cidade->setCurrentIndex(d->modelCidades->rowCount() > 0 ? 0 : -1);
    // With no city rows the index is invalid, so cidade becomes empty and locNu 0.
    d->cidade = d->modelCidades->index(0, ColunaCidadeChave::Nome).data().toString();
    d->locNu = d->modelCidades->index(0, ColunaCidadeChave::Id).data().toInt();
    d->uf = sigla;
}

void BuscaEnderecos::on_comboBox_cidade_activated(const QString &arg1)
{
    Ocupado o(d);
    // Each item's data is the city name, and items were added in model order, so the combo row
    // found is also the model row.
    const int linha = ui->comboBox_cidade->findData(arg1, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (linha >= 0) {
        ui->comboBox_cidade->setCurrentIndex(linha);
        d->cidade = d->modelCidades->index(linha, ColunaCidadeChave::Nome).data().toString();
        d->locNu = d->modelCidades->index(linha, ColunaCidadeChave::Id).data().toInt();
    }
    qCDebug(lcCustomers) << "cidade" << d->cidade << d->locNu;
    // Clearing the remembered texts makes the next tick search again, now in this city. The same
    // holds after the other windows below.
    d->procuraEndereco.clear();
    d->procuraBairroTexto.clear();
}

void BuscaEnderecos::on_pushButton_novarua_clicked()
{
    Ocupado o(d);
    CadastrarNovaRua janela;
    janela.setCidade(d->conexao, ui->lineEdit_rua->text(), ui->comboBox_cidade->currentText());
    janela.setModal(true);
    janela.exec();
    d->procuraEndereco.clear();
    d->procuraBairroTexto.clear();
}

// Editing the km needs a map key and authorization. The keypad opens on the km text of the last
// measured street chosen, and an empty entry cancels.
void BuscaEnderecos::on_tableView_enderecos_doubleClicked(const QModelIndex &)
{
    Ocupado o(d);
    if (d->chaveMapa().isEmpty())
        return;
    if (!autorizaUsuario({1, 2}, d->conexao, this))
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
    // The typed text is written for the street key currently held, not for the double-clicked row.
    if (!d->updateKm(d->logNu, digitado)) {
        QMessageBox::critical(this, QStringLiteral("Alterar Km"), QStringLiteral("Erro na gravação de dados!"));
        return;
    }
    d->procuraEndereco.clear();
    d->procuraBairroTexto.clear();
}

void BuscaEnderecos::novoEndereco()
{
    Ocupado o(d);
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    ui->lineEdit_numruacondo->setEnabled(false);
    // LimparEndereco gets true. The field's current search text is used when the condominiums
    // reload below.
    d->LimparEndereco(true);
    ui->tableView_endcadast->clearSelection();
    recarregaCondominios(ui->lineEdit_buscacondo->text());
}
