/*
 * Looks up streets on the postal-code service by one CEP, several CEPs joined by ';' or part of a
 * street name, and lists them in a sortable table. Picking a row fills the labels and checks the
 * postal base for the district (by exact name within the city) and the street (by CEP).
 * Registering then follows one of two paths, chosen by the configured CEP base: one street through
 * ServicoRuas::cadastrarRuaLog, or every listed address through ServicoRuas::cadastrarRuasCepbr. A
 * fee is either the district's value or the street's road distance, depending on porBairro(). Each
 * save clears the fields and repeats the search, so the list shows the new state.
 */
#include "delivery/janelas/cadastrarnovarua.h"
#include "core/papel.h"
#include "ui_cadastrarnovarua.h"

#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "access/qjsontablemodel.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/servicoruas.h"
#include "delivery/viacep.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

const char *const kTituloBusca = "Procurar Rua";

// The columns of the postal service's streets, as the window lists them.
namespace ColunaConsulta {
// Quantas is the column count. It sizes the title table in the constructor, so each enumerator
// must keep the position of its JSON key there.
enum : int { Rua, Complemento, Bairro, Cidade, Cep, Quantas };
} // namespace ColunaConsulta

// Reads through the model's index. For a row or column out of range, the index is invalid and the
// result is an empty string.
QString celula(const QAbstractItemModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data().toString();
}

// Yields the whole text when it has no space, and an empty string for empty text.
QString primeiraPalavra(const QString &texto)
{
    return texto.split(QLatin1Char(' ')).value(0);
}

} // namespace

CadastrarNovaRua::CadastrarNovaRua(QWidget *parent) : QDialog(parent), ui(new Ui::CadastrarNovaRua)
{
    ui->setupUi(this);
    // Clears the default dialog flags, so the window is shown with no title-bar buttons of its
    // own.
    setWindowFlags(Qt::WindowFlags());
    modelEstados = new QSqlQueryModel(this);
    modelLoja = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    // In ColunaConsulta's order.
    const char *const cols[ColunaConsulta::Quantas][2] = {{"Rua", "logradouro"},
                                                          {"Complemento", "complemento"},
                                                          {"Bairro", "bairro"},
                                                          {"Cidade", "localidade"},
                                                          {"CEP", "cep"}};
    for (const auto &c : cols)
        colunas.append(
            {{QStringLiteral("title"), QString::fromUtf8(c[0])}, {QStringLiteral("index"), QLatin1String(c[1])}});
    // The table model maps each JSON object's "index" key to a column titled by "title". The view
    // sees it only through proxyRuas, so any row taken from the view must be mapped back with
    // mapToSource.
    modelRuas = new QJsonTableModel(colunas, this);
    proxyRuas = new QSortFilterProxyModel(this);
    proxyRuas->setDynamicSortFilter(true);
    proxyRuas->setSourceModel(modelRuas);
    ui->tableView_listaRuas->setModel(proxyRuas);
    ui->tableView_listaRuas->setSortingEnabled(true);
    // A -1 section shows no sort arrow, so rows keep the service's order until a header is
    // clicked.
    ui->tableView_listaRuas->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Empty until a look-up: the titles alone set the widths, so none shows cut.
    ui->tableView_listaRuas->resizeColumnsToContents();
    ui->pushButton_cadastrar->setEnabled(false);
    ui->pushButton_taxa->setEnabled(false);
    ui->lineEdit_cep->setFocusPolicy(Qt::StrongFocus);
}

CadastrarNovaRua::~CadastrarNovaRua()
{
    delete ui;
}

bool CadastrarNovaRua::porBairro() const
{
    // Tests one bit of the shop's configuration, read again on every call. Each by-district or
    // by-street branch in this window rests on it.
    return configuracoes().configLoja & 0x4;
}

QSqlDatabase CadastrarNovaRua::banco() const
{
    // Falls back to the default connection when no login was given.
    return contexto ? contexto->db : QSqlDatabase::database();
}

void CadastrarNovaRua::setCidade(Login *login, const QString &busca, const QString &cidade)
{
    contexto = login;
    // The shop row is read first because its state preselects the UF combo box, and it also gives
    // the origin and map key for distances.
    QueryUtility::Loja::LerRestaurante(modelLoja);
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, bdCep);

    lerEstados(bdCep, modelEstados);
    ui->comboBox_uf->clear();
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_uf->addItem(celula(modelEstados, i, ColunaEstado::Nome),
                                 celula(modelEstados, i, ColunaEstado::Sigla));
    const QString ufLoja = celula(modelLoja, 0, ColunaLoja::Estado);
    // If the shop's UF is not in the list, findData returns -1 and no state is selected. The city
    // read below then gets an empty UF.
    ui->comboBox_uf->setCurrentIndex(
        ui->comboBox_uf->findData(ufLoja, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));

    // Cities are loaded only for the state just selected. Changing the state later reloads them in
    // on_comboBox_uf_activated.
    lerCidades(bdCep, celula(modelEstados, ui->comboBox_uf->currentIndex(), ColunaEstado::Sigla), modelCidades);
    ui->comboBox_cidade->setModel(modelCidades);
    ui->comboBox_cidade->setCurrentIndex(
        ui->comboBox_cidade->findText(cidade, Qt::MatchExactly | Qt::MatchCaseSensitive));

    nomeCidade = ui->comboBox_cidade->currentText();
    nomeEstado = ui->comboBox_uf->currentText();
    uf = ui->comboBox_uf->currentData().toString();
    const int linha = ui->comboBox_cidade->currentIndex();
    // When the named city is not in the list, the index is -1 and idCidade stays 0. That blocks
    // registering until a city is picked.
    idCidade = linha >= 0 ? modelCidades->index(linha, ColunaCidade::Id).data().toInt() : 0;

    if (!busca.isEmpty()) {
        ui->lineEdit_cep->setText(busca);
        // Runs the search at once, as if the button had been pressed, with the caller's text.
        on_pushButton_consulta_clicked();
    }
}

bool CadastrarNovaRua::consultar(const QString &texto)
{
    // The search text is read from cepRua, which the caller has already stripped of dashes. For
    // example "12345-678;23456-789" splits into two CEPs.
    const QStringList partes = cepRua.split(QLatin1Char(';'));
    if (partes.size() == 1) {
        bool numero = false;
        // The text counts as a number only when validaDecimal accepts it. Anything else is taken
        // as a street name and searched within the chosen city.
        validaDecimal(numero, cepRua);
        if (numero) {
            if (!ViaCep::cepValido(cepRua.trimmed())) {
                QMessageBox::information(this, QLatin1String(kTituloBusca), QStringLiteral("Favor corrigir CEP!!!"));
                return false;
            }
            const QJsonObject endereco = ViaCep::consultaCep(cepRua.trimmed());
            // A single CEP keeps any non-empty answer, even one without a street name. The button
            // to register then stays disabled for that row.
            if (!endereco.isEmpty())
                listaRuas.append(endereco);
        } else {
            // A name keeps its dashes; only a CEP loses them.
            listaRuas = ViaCep::consultaRua(uf, nomeCidade, texto.trimmed());
        }
        return true;
    }
    // Several CEPs: every one is checked before any is asked.
    QStringList ceps;
    for (const QString &p : partes) {
        const QString cep = p.trimmed();
        if (cep.isEmpty())
            continue;
        if (!ViaCep::cepValido(cep)) {
            QMessageBox::information(this, QLatin1String(kTituloBusca), QStringLiteral("Favor corrigir CEP!!!"));
            return false;
        }
        ceps << cep;
    }
    // Unlike the single-CEP path, an answer without "logradouro" is dropped, so a CEP of a whole
    // town adds no row.
    for (const QString &cep : qAsConst(ceps)) {
        const QJsonObject endereco = ViaCep::consultaCep(cep);
        if (!endereco.value(QStringLiteral("logradouro")).toString().isEmpty())
            listaRuas.append(endereco);
    }
    return true;
}

void CadastrarNovaRua::on_pushButton_consulta_clicked()
{
    if (consultando)
        return;
    // Empties listaRuas before consultar appends to it. Without this, results from earlier
    // searches would pile up.
    limparCampos();
    const QString texto = ui->lineEdit_cep->text();
    if (texto.isEmpty()) {
        QMessageBox::information(this, QLatin1String(kTituloBusca), QStringLiteral("Campo de busca vazio!!!"));
        return;
    }
    // The dashless copy goes to consultar's CEP checks and look-ups. The raw text is kept for a
    // name search.
    cepRua = texto;
    cepRua.remove(QLatin1Char('-'));
    // The window stays usable while the service answers, but asks it one thing at a time.
    consultando = true;
    ui->pushButton_consulta->setEnabled(false);
    const bool consultou = consultar(texto);
    ui->pushButton_consulta->setEnabled(true);
    consultando = false;
    // When consultar refuses the text, the table is left as limparCampos emptied it.
    if (consultou)
        showRuas();
}

void CadastrarNovaRua::showRuas()
{
    modelRuas->setJson(listaRuas);
    // The model and proxy are set again on the same view after setJson, so sorting and the view's
    // columns follow the new rows.
    proxyRuas->setDynamicSortFilter(true);
    proxyRuas->setSourceModel(modelRuas);
    ui->tableView_listaRuas->setModel(proxyRuas);
    ui->tableView_listaRuas->setSortingEnabled(true);
    ui->tableView_listaRuas->resizeColumnsToContents();
    // A search with exactly one answer selects it, as if it had been clicked. This is how a single
    // CEP goes straight to the details.
    if (proxyRuas->rowCount() == 1) {
        ui->tableView_listaRuas->selectRow(0);
        on_tableView_listaRuas_clicked(proxyRuas->index(0, ColunaConsulta::Rua));
    }
}

void CadastrarNovaRua::on_tableView_listaRuas_clicked(const QModelIndex &index)
{
    // Maps the proxy row to the model row, because sorting reorders the view. An invalid index
    // maps to -1 and is ignored.
    const int r = proxyRuas->mapToSource(index).row();
    if (r < 0)
        return;
    nomeRua = celula(modelRuas, r, ColunaConsulta::Rua);
    complementoRua = celula(modelRuas, r, ColunaConsulta::Complemento);
    // Joins name and complement with a space and trims. A row with no complement gives just the
    // name.
    ruaCompleta = QStringLiteral("%1 %2").arg(nomeRua, complementoRua).trimmed();
    nomeBairro = celula(modelRuas, r, ColunaConsulta::Bairro);
    cepRua = celula(modelRuas, r, ColunaConsulta::Cep);

    const int linhaCidade = ui->comboBox_cidade->currentIndex();
    // The city and state are re-read from the combo boxes on every click, so a change made after
    // the search applies to the next choice.
    nomeCidade = linhaCidade >= 0 ? celula(modelCidades, linhaCidade, ColunaCidade::Nome) : QString();
    idCidade = linhaCidade >= 0 ? modelCidades->index(linhaCidade, ColunaCidade::Id).data().toInt() : 0;
    const int linhaUf = ui->comboBox_uf->currentIndex();
    nomeEstado = linhaUf >= 0 ? celula(modelEstados, linhaUf, ColunaEstado::Nome) : QString();
    uf = linhaUf >= 0 ? celula(modelEstados, linhaUf, ColunaEstado::Sigla) : QString();

    ui->label_rua->setText(ruaCompleta);
    ui->label_compl->setText(complementoRua);
    ui->label_bairro->setText(nomeBairro);
    ui->label_cidade->setText(celula(modelRuas, r, ColunaConsulta::Cidade));
    ui->label_cep->setText(cepRua);
    // Resets the ids and fee state of the previous row before the look-ups below decide them
    // again.
    idBairro = 0;
    idRua = 0;
    // A fee typed belongs to the row it was typed for.
    valorTaxa = Dinheiro();
    kmRua = 0;
    taxaDigitada = false;

    {
        QSqlQueryModel bairros;
        lerBairros(QString(), idCidade, &bairros, 5000);
        for (int i = 0; i < bairros.rowCount(); ++i)
            if (celula(&bairros, i, ColunaBairro::Nome) == nomeBairro) {
                // Only an exact, case-sensitive name match inside the chosen city counts.
                // Otherwise the district is treated as new.
                idBairro = bairros.index(i, ColunaBairro::Id).data().toInt();
                break;
            }
    }

    ui->label_ruaCad->setText(QStringLiteral("(*)Rua nova"));
    if (idBairro != 0) {
        ui->label_bairroCad->setText(QString::fromUtf8("(*)Bairro já cadastrado"));
        // The street is looked up only when its district is known. Under a new district, idRua
        // stays 0 and the street is always new.
        idRua = lerCep(cepRua);
        if (idRua != 0) {
            ui->label_ruaCad->setText(QString::fromUtf8("(*)Rua já cadastrada"));
            ui->pushButton_cadastrar->setEnabled(false);
        }
        if (porBairro()) {
            const std::optional<Dinheiro> taxa = QueryUtility::Cep::LerValorEntregaBairro(idBairro);
            // A district without its fee row shows -1.00.
            valorTaxa = taxa ? *taxa : -Dinheiro::centavos(100);
            ui->label_taxaEntrega->setText(QStringLiteral("R$%1").arg(valorTaxa.texto()));
        } else {
            ui->label_taxaEntrega->clear();
        }
    } else {
        ui->label_bairroCad->setText(QStringLiteral("(*)Bairro novo"));
    }

    // For an existing street, registering stays disabled. By district the fee button offers a new
    // district fee. By street it shows the stored distance (-1.00 km when none) and cannot be
    // pressed.
    if (idRua != 0) {
        ui->pushButton_cadastrar->setEnabled(false);
        ui->pushButton_taxa->setEnabled(true);
        ui->pushButton_taxa->setText(QStringLiteral("Nova Taxa"));
        if (!porBairro()) {
            kmRua = QueryUtility::Cep::LerKmRua(idRua).value_or(-1);
            ui->pushButton_taxa->setText(QString::number(kmRua, 'f', 2) + QStringLiteral(" km"));
            ui->pushButton_taxa->setEnabled(false);
        }
    } else {
        // A row without a street name is no street to register.
        ui->pushButton_cadastrar->setEnabled(!nomeRua.trimmed().isEmpty());
        // A new street in a known district needs no fee here. Only a new district, when fees are
        // by district, enables the fee button.
        if (porBairro() && idBairro == 0) {
            ui->pushButton_taxa->setEnabled(true);
            ui->pushButton_taxa->setText(QStringLiteral("Taxa"));
        }
    }

    // This check comes last so it overrides any enabling above: an address from another city can
    // never be registered in the selected one.
    if (celula(modelRuas, r, ColunaConsulta::Cidade) != nomeCidade) {
        ui->pushButton_cadastrar->setEnabled(false);
        QMessageBox::information(this, QLatin1String(kTituloBusca),
                                 QString::fromUtf8("Bairro não é da cidade selecionada"));
    }
}

void CadastrarNovaRua::on_comboBox_uf_activated(int)
{
    nomeEstado = ui->comboBox_uf->currentText();
    uf = ui->comboBox_uf->currentData().toString();
    // Only the city list is reloaded. nomeCidade and idCidade keep their old values until a city
    // is activated or a row is clicked.
    lerCidades(bdCep, celula(modelEstados, ui->comboBox_uf->currentIndex(), ColunaEstado::Sigla), modelCidades);
}

void CadastrarNovaRua::on_comboBox_cidade_activated(int)
{
    nomeCidade = ui->comboBox_cidade->currentText();
    const int linha = ui->comboBox_cidade->currentIndex();
    idCidade = linha >= 0 ? modelCidades->index(linha, ColunaCidade::Id).data().toInt() : 0;
}

void CadastrarNovaRua::on_pushButton_taxa_clicked()
{
    // A manager skips the password. Anyone else is asked once per window, because senhaAceita is
    // kept by limparCampos.
    if (!ehGerencia() && !senhaAceita) {
        PassWord senha(contexto, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Cadastrar Nova Rua/Bairro"), QStringLiteral("Senha Incorreta"));
            return;
        }
        senhaAceita = true;
    }
    taxaDigitada = true;
    // The distance before the keypad. Only a changed value is written, so closing the keypad
    // without a change stores nothing.
    const double antes = kmRua;
    {
        Keypad teclado;
        teclado.setModal(true);
        if (porBairro())
            teclado.setValor(&valorTaxa);
        else
            teclado.setValor(&kmRua);
        teclado.exec();
    }
    if (porBairro()) {
        ui->pushButton_taxa->setText(QStringLiteral("R$%1").arg(valorTaxa.texto()));
        if (idBairro == 0) {
            // A new district takes its fee when it is registered.
            ui->label_taxaEntrega->setText(QStringLiteral("R$%1").arg(valorTaxa.texto()));
            return;
        }
        // The district's fee is stored at once; a district of the postal base that the shop
        // did not serve yet gets its fee row.
        const bool ok = ServicoRuas::gravarTaxaBairro(banco(), idBairro, idCidade, valorTaxa);
        if (ok)
            ui->label_taxaEntrega->setText(QStringLiteral("R$%1").arg(valorTaxa.texto()));
        else
            QMessageBox::critical(this, QStringLiteral("ERRO"), QString::fromUtf8("Erro na gravação de Taxa!"));
        return;
    }
    if (kmRua != antes) {
        // The street's distance is stored at once for the existing street idRua. The button then
        // shows it with two decimals, for example "3.50 km".
        ServicoRuas::gravarDistancia(banco(), idRua, kmRua);
        ui->pushButton_taxa->setText(QString::number(kmRua, 'f', 2) + QStringLiteral(" km"));
    }
}

void CadastrarNovaRua::on_pushButton_cadastrar_clicked()
{
    // idCidade is 0 when the selected city name matched no row, so nothing is sent without a city.
    if (nomeRua.trimmed().isEmpty() || idCidade == 0) {
        QMessageBox::information(this, QStringLiteral("Cadastro de Rua"),
                                 QString::fromUtf8("Escolha um endereço com rua!"));
        return;
    }
    // A new district needs a fee typed for this row. taxaDigitada is cleared on each new pick, so
    // a fee typed for another row does not count.
    if (idBairro == 0 && !taxaDigitada) {
        QMessageBox::critical(this, QStringLiteral("Taxa"), QString::fromUtf8("Taxa obrigatória para novo bairro"));
        return;
    }
    // The configured CEP base chooses the path: the whole listed set of addresses for the newer
    // base, or just the chosen street for the other.
    if (usaCepNovo(bdCep))
        cadastrarCepbr();
    else
        cadastrarLog();
}

void CadastrarNovaRua::cadastrarLog()
{
    const QString textoTaxa = QStringLiteral("Taxa de Entrega: R$") + valorTaxa.texto();
    if (!confirma(QStringLiteral("Nova Rua?"),
                  QStringLiteral("%1\n%2\n%3\nConfirma?").arg(ruaCompleta, nomeBairro, textoTaxa)))
        return;
    const QString origem = origemDistancia(modelLoja);
    // The destination is the street, district, city and UF as one text, for the distance look-up.
    const QString destino = QStringLiteral("%1 %2 %3 %4")
                                .arg(ruaCompleta, nomeBairro, ui->comboBox_cidade->currentText(),
                                     ui->comboBox_uf->currentData().toString());
    const QStringList palavras = nomeBairro.split(QLatin1Char(' '));
    // Shortens a district name of several words to its first letter plus its last word, for
    // example "Jardim das Flores" becomes "J Flores". A one-word name is kept whole.
    const QString abreviado = palavras.size() > 1 ? QStringLiteral("%1 %2").arg(nomeBairro.left(1), palavras.last())
                                                  : nomeBairro;
    // The service's CEP comes with a dash, for example "12345-678", and is stored as "12345678".
    cepRua.remove(QLatin1Char('-'));
    const QString palavra = primeiraPalavra(ruaCompleta);
    // The first word becomes the street type only if the postal base knows it as one. For example
    // "Rua das Acácias" gives type "Rua" and name "das Acácias" after the remove and trim below.
    const QString tipo = QueryUtility::Cep::TipoLogradouroExiste(palavra) ? palavra : QString();
    QString nome = nomeRua;
    if (!tipo.isEmpty()) {
        const int pos = nome.indexOf(tipo);
        if (pos >= 0)
            nome.remove(pos, tipo.size());
    }
    nome = nome.trimmed();

    // The distance service may take seconds: it is asked before any row is locked.
    // By district the fee is what is stored, and no distance.
    const double km = porBairro() ? 0.0 : leDistancia(chaveMapa(modelLoja), origem, destino);

    ServicoRuas::NovaRuaLog rua;
    rua.cidade = idCidade;
    rua.uf = uf;
    rua.bairro = idBairro;
    rua.nomeBairro = nomeBairro;
    rua.bairroAbreviado = abreviado;
    rua.nome = nome;
    rua.ruaCompleta = ruaCompleta;
    rua.complemento = complementoRua;
    rua.tipo = tipo;
    rua.cep = cepRua;
    rua.porBairro = porBairro();
    rua.taxa = valorTaxa;
    rua.km = km;
    // Only StatusRua::Gravado counts as success. Any other status shows the error and keeps the
    // fields for another try.
    const bool ok = ServicoRuas::cadastrarRuaLog(banco(), rua).status == StatusRua::Gravado;
    if (!ok) {
        QMessageBox::information(this, QStringLiteral("Cadastro de Rua"),
                                 QString::fromUtf8("Erro na gravação de Rua!"));
        return;
    }
    limparCampos();
    QMessageBox::information(this, QStringLiteral("Cadastro de Rua"), QStringLiteral("Nova Rua inserida!"));
    // Repeats the search with the text still in the box, so the saved street now shows as already
    // registered.
    on_pushButton_consulta_clicked();
}

void CadastrarNovaRua::cadastrarCepbr()
{
    const QString textoTaxa = QStringLiteral("Taxa de Entrega: R$") + valorTaxa.texto();
    if (!confirma(QStringLiteral("Novas Ruas para o bairro?"),
                  QStringLiteral("%1\n%2\nConfirma?").arg(nomeBairro, textoTaxa)))
        return;
    ServicoRuas::NovasRuasCepbr ruas;
    ruas.cidade = idCidade;
    ruas.bairro = idBairro;
    ruas.nomeBairro = nomeBairro;
    // Every address of the last search is sent, not just the selected row. The service reports how
    // many were new.
    ruas.enderecos = listaRuas;
    ruas.taxa = valorTaxa;
    const ServicoRuas::ResultadoRua r = ServicoRuas::cadastrarRuasCepbr(banco(), ruas);
    // Here only Falhou is an error. A run that wrote nothing is reported apart, as "no new
    // street".
    const bool ok = r.status != StatusRua::Falhou;
    const int gravadas = r.gravadas;
    if (!ok) {
        QMessageBox::information(this, QStringLiteral("Cadastro de Ruas"),
                                 QString::fromUtf8("Erro na gravação de Ruas!"));
        return;
    }
    if (gravadas == 0) {
        QMessageBox::information(this, QStringLiteral("Cadastro de Rua"),
                                 QStringLiteral("Nenhuma rua nova para o bairro!"));
        return;
    }
    limparCampos();
    QMessageBox::information(
        this, QStringLiteral("Cadastro de Rua"),
        QStringLiteral("Novas Ruas inseridas!\n%1 rua(s) no bairro %2").arg(gravadas).arg(nomeBairro));
    // Refreshes the list as after a single street, so the streets just added show as registered.
    on_pushButton_consulta_clicked();
}

void CadastrarNovaRua::limparCampos()
{
    // Nothing chosen: the fields show nothing rather than their names.
    for (QLabel *l : {ui->label_rua, ui->label_compl, ui->label_bairro, ui->label_cidade, ui->label_cep,
                      ui->label_ruaCad, ui->label_bairroCad})
        l->clear();
    ui->pushButton_taxa->setText(QStringLiteral("Taxa"));
    // Both buttons stay disabled until a row is picked again.
    ui->pushButton_cadastrar->setEnabled(false);
    ui->pushButton_taxa->setEnabled(false);
    valorTaxa = Dinheiro();
    kmRua = 0;
    // The typed fee goes with the fields it was typed for; an accepted password stays.
    taxaDigitada = false;
    listaRuas = QJsonArray();
    // Showing the now-empty list also empties the table. With zero rows, nothing is auto-selected.
    showRuas();
}

// --- The postal base and the fee rows ------------------------------------------------

bool CadastrarNovaRua::lerEstados(const QString &base, QSqlQueryModel *model)
{
    // usaCepNovo picks the V2 queries for the newer base. Each reader below makes the same choice.
    return usaCepNovo(base) ? QueryUtility::Cep::LerEstadosV2(model) : QueryUtility::Cep::LerEstados(model);
}

double CadastrarNovaRua::leDistancia(const QString &api, const QString &org, const QString &dest)
{
    // Asks the distance service for the route and takes the km figure from its answer.
    return lerDistanciaGoogle(pedeDistancia(api, org, dest));
}

bool CadastrarNovaRua::lerCidades(const QString &base, const QString &estado, QSqlQueryModel *model)
{
    return usaCepNovo(base) ? QueryUtility::Cep::LerCidadesV2(estado, model)
                            : QueryUtility::Cep::LerCidades(estado, model);
}

bool CadastrarNovaRua::lerBairros(const QString &filtro, int loc_nu_sequencial, QSqlQueryModel *model, int lim)
{
    // Uses the bdCep member, not an argument like the two readers above, so setCidade must have
    // read the base first.
    return usaCepNovo(bdCep) ? QueryUtility::Cep::LerBairrosV2(filtro, loc_nu_sequencial, model, lim)
                             : QueryUtility::Cep::LerBairros(filtro, loc_nu_sequencial, model, lim);
}

int CadastrarNovaRua::lerCep(const QString &cep)
{
    const QString digitos = QString(cep).remove(QLatin1Char('-'));
    if (usaCepNovo(bdCep))
        return QueryUtility::Cep::LerCepV2(digitos);
    // The older base is looked up by the CEP as a number, which CadastroPostal::cepNumero derives
    // from the digits.
    return QueryUtility::Cep::LerLogradouroByCep(CadastroPostal::cepNumero(digitos));
}
