/*
 * Store settings window: it loads the single store row into the form and into configBits, reads
 * many numbered config tags into controls, and lets staff pick the store's state, city and street
 * from the postal base. Saving takes two paths: "Salvar" validates the typed values and writes the
 * store row with tags 68, 26 and 73 to 75 in one ServicoLoja::gravar call, while most other
 * controls write their own tag through gravarEtiqueta as soon as they change. configBits stays in
 * memory and reaches the database only through "Salvar". The hidden labels label_bairro,
 * label_cidade, label_estado and label_cep hold the place "Salvar" stores, and every path that
 * changes them calls mostrarLocal to redraw the one-line summary.
 */
#include "access/janelas/estabelecimento.h"
#include "ui_estabelecimento.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "access/servicoloja.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/ufs.h"
#include "core/utilitarios.h"
#include "data/leituraconfig.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"

#include <QDebug>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>

namespace {
// Bits of the store row's config column. configBits is read whole and written whole, and the
// handlers touch only these bits, so any other bit in the column (0x40 or 0x80, for instance)
// passes through a save unchanged.
enum BitsLoja : quint32 {
    EntregaPercentual = 0x1,
    MediaSelecoes = 0x2,
    TaxaPorBairro = 0x4,
    ImprimeTamObs = 0x8,
    ImprimeItensExpandido = 0x10,
    DesligaNotifOnline = 0x20,
    ImprimeTamanhoCozinha = 0x100,
};

// Base-10 reading where empty text or a non-number gives 0, so a missing tag reads as off.
int inteiro(const QString &texto)
{
    return texto.toInt(nullptr, 10);
}

// An amount or a percentage as staff type it ("12,5", "3.50", "R$ 4"), read as money is
// read everywhere; an empty box is 0. False for anything else and for a value outside
// [minimo, maximo]: nothing is saved then.
bool valorDigitado(const QString &texto, Dinheiro minimo, Dinheiro maximo, Dinheiro *valor)
{
    if (texto.trimmed().isEmpty()) {
        *valor = Dinheiro();
        // An empty box counts as 0, so it is accepted only when 0 lies in the range; every caller
        // in this file passes 0 as the minimum, so an empty box always passes here.
        return minimo <= Dinheiro() && Dinheiro() <= maximo;
    }
    bool ok = false;
    *valor = Dinheiro::deTexto(texto, &ok);
    return ok && minimo <= *valor && *valor <= maximo;
}

// What the three boxes show: the Brazilian decimal comma, as they are typed.
QString textoValor(const QVariant &coluna)
{
    return Dinheiro::deVariant(coluna).textoVirgula();
}

QString lerTag(int tag)
{
    // Starts empty, so a tag that LerConfig leaves unset reads as an empty string.
    QString valor;
    QueryUtility::Config::LerConfig(tag, valor);
    return valor;
}
} // namespace

Estabelecimento::Estabelecimento(Login *login, QWidget *parent)
    : QDialog(parent), ui(new Ui::Estabelecimento), m_login(login)
{
    ui->setupUi(this);
    // The window opens on the fourth page of the tool box.
    ui->toolBox->setCurrentIndex(3);
    // Makes the dialog a top-level window of its own.
    setWindowFlags(Qt::Window);
    // The place the store row holds (district, city, UF, postal code) reads as one captioned
    // line; the four labels keep the values that "Salvar" stores.
    if (auto *grade = qobject_cast<QGridLayout *>(ui->label_cidade->parentWidget()->layout())) {
        for (QLabel *l : {ui->label_bairro, ui->label_cidade, ui->label_estado, ui->label_cep}) {
            grade->removeWidget(l);
            l->hide();
        }
        m_local = new QLabel(this);
        m_local->setObjectName(QStringLiteral("label_local"));
        grade->addWidget(new QLabel(QStringLiteral("Cidade/UF:"), this), 3, 0);
        grade->addWidget(m_local, 3, 1);
    } else {
        // Without a grid layout the summary label still exists but stays hidden, so mostrarLocal
        // can always set its text.
        m_local = new QLabel(this);
        m_local->hide();
    }
    // What this station and the others read at their start only says so beside it; the
    // kitchen control counts from the next order on at every station.
    for (QGroupBox *g : {ui->groupBox_tipoloja, ui->groupBox_codbarras, ui->groupBox_consignacao}) {
        // Each of the three group boxes gets its own italic notice, named after the box so each
        // one can be found.
        auto *aviso = new QLabel(QString::fromUtf8("vale a partir da próxima abertura do programa"), g);
        aviso->setObjectName(QStringLiteral("aviso_") + g->objectName());
        aviso->setWordWrap(true);
        QFont f = aviso->font();
        f.setItalic(true);
        aviso->setFont(f);
        // A box without a layout keeps the notice as a child but places it nowhere.
        if (g->layout())
            g->layout()->addWidget(aviso);
    }

    modelLoja = new QSqlQueryModel(this);
    // The range is set before carregarLoja so its setValue is clamped: a stored numvias of 0 shows
    // as 1, while configuracoes().numVias stays 0 until it is edited or saved.
    ui->spinBox_viasrecibo->setRange(1, 5);
    carregarLoja();
    // Only the first row is used; with no row the record is empty and every field reads as an
    // empty or zero value.
    const QSqlRecord loja = modelLoja->rowCount() > 0 ? modelLoja->record(0) : QSqlRecord();
    auto campo = [&loja](const char *nome) { return loja.value(QLatin1String(nome)); };

    // Tag 63 names the postal base edition that the bdNovo and bdOriginal radios write; usaCepNovo
    // picks from it which state, city and street queries are used. It is read only here, so it
    // holds for as long as the window is open.
    baseCep = lerTag(63);
    modelEstados = new QSqlQueryModel(this);
    if (usaCepNovo(baseCep))
        QueryUtility::Cep::LerEstadosV2(modelEstados);
    else
        QueryUtility::Cep::LerEstados(modelEstados);
    // The state list needs modelEstados filled first; the store's UF is selected in it.
    preencherEstados(campo("estado").toString());

    modelRuas = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    // A city the postal base does not list is typed; only the user's own typing counts,
    // not the text the list puts there.
    ui->comboBox_cidades->lineEdit()->setPlaceholderText(QStringLiteral("Digite a cidade"));
    // The place "Salvar" stores shows as it is typed, once its state is chosen.
    connect(ui->comboBox_cidades->lineEdit(), &QLineEdit::textEdited, this, [this] {
        // Set again after the call because aplicarCidadeDigitada clears the flag once a state is
        // chosen; keeping it set lets a later state choice or "Salvar" apply the text typed so
        // far.
        cidadeDigitada = true;
        aplicarCidadeDigitada(false);
        cidadeDigitada = true;
    });
    // Enter or leaving the box applies the typed city too.
    connect(ui->comboBox_cidades->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { aplicarCidadeDigitada(false); });
    // setEditText does not emit textEdited, so the stored city does not count as typed.
    ui->comboBox_cidades->setEditText(campo("cidade").toString());
    ui->tableView->horizontalHeader()->setStretchLastSection(true);

    ui->lineEdit_horarioAbertura->setText(campo("hora_abertura").toString());

    // Runs last because it reads baseCep to choose the postal base radio.
    mostrarConfiguracoes();
}

// Reads the store row again and fills every store field and configBits from it; it also refreshes
// the program-wide imprimeCupom and numVias. The constructor and mostrarLojaGuardada both call it.
void Estabelecimento::carregarLoja()
{
    QueryUtility::Loja::LerRestaurante(modelLoja);
    const QSqlRecord loja = modelLoja->rowCount() > 0 ? modelLoja->record(0) : QSqlRecord();
    auto campo = [&loja](const char *nome) { return loja.value(QLatin1String(nome)); };

    // configBits is set before the controls below show it. setChecked does not emit clicked, so
    // the XOR handlers of the check boxes do not toggle the bits again during loading.
    configBits = quint32(campo("config").toInt());
    ui->lineEdit_taxaservico->setText(textoValor(campo("taxa_servico")));
    (configBits & EntregaPercentual ? ui->radioButton_entregaperc : ui->radioButton_entregavalor)->setChecked(true);
    (configBits & MediaSelecoes ? ui->radioButton_mult_media : ui->radioButton_mult_maior)->setChecked(true);
    (configBits & TaxaPorBairro ? ui->radioButton_bairro : ui->radioButton_rua)->setChecked(true);

    ui->lineEdit_nomeloja->setText(campo("nome").toString());
    ui->lineEdit_nomerua->setText(campo("endereco").toString());
    ui->lineEdit_numero->setText(campo("numero").toString());
    ui->label_bairro->setText(campo("bairro").toString());
    ui->label_cidade->setText(campo("cidade").toString());
    ui->label_estado->setText(campo("estado").toString());
    ui->label_cep->setText(campo("cep").toString());
    // Redraws the summary from the four labels just filled.
    mostrarLocal();
    ui->textEdit_fone->setPlainText(campo("fone").toString());
    ui->lineEdit_inscrest->setText(campo("inscrest").toString());
    ui->lineEdit_cnpj->setText(campo("cnpj").toString());
    ui->lineEdit_site->setText(campo("site").toString());
    ui->lineEdit_facebook->setText(campo("facebook").toString());
    ui->lineEdit_inscrmunic->setText(campo("inscrmunicipal").toString());
    ui->spinBox_mesas->setValue(campo("qte_mesas").toInt());
    ui->lineEdit_taxaextracondo->setText(textoValor(campo("taxaextra_condo")));
    ui->lineEdit_coord->setText(campo("coord").toString());
    const QString couvert = campo("valcouvert").toString().trimmed();
    // An empty couvert stays empty, so a cover charge that is off can still be saved with no
    // value; any other value is reshown with the decimal comma.
    ui->lineEdit_couvert->setText(couvert.isEmpty() ? couvert : textoValor(couvert));
    ui->checkBox_couvert->setChecked(campo("ligacouvert").toInt() != 0);

    // The program-wide flag takes the stored value at each load; the check box handler then
    // toggles that flag directly.
    configuracoes().imprimeCupom = campo("imprimecupom").toInt() != 0;
    ui->checkBox_imprimircupomfiscal->setChecked(configuracoes().imprimeCupom);
    ui->checkBox_expand->setChecked(configBits & ImprimeItensExpandido);
    ui->checkBox_obsTam->setChecked(configBits & ImprimeTamObs);
    ui->checkBox_notifOnline->setChecked(configBits & DesligaNotifOnline);
    ui->checkBox_imprimirtamanho->setChecked(configBits & ImprimeTamanhoCozinha);
    configuracoes().numVias = campo("numvias").toInt();
    // Shows the stored copy count, clamped by the 1 to 5 range set in the constructor.
    ui->spinBox_viasrecibo->setValue(configuracoes().numVias);

    // Is -1 when the row has no edicao column, or when there is no row, since an empty record
    // contains nothing; otherwise it is the edition that the save sends with the row.
    m_edicaoLoja = loja.contains(QStringLiteral("edicao")) ? campo("edicao").toInt() : -1;
}

// Used after a save finds the row changed by another station: the store fields, state list, city
// text, opening hour and tags are all reloaded from the database.
void Estabelecimento::mostrarLojaGuardada()
{
    carregarLoja();
    const QSqlRecord loja = modelLoja->rowCount() > 0 ? modelLoja->record(0) : QSqlRecord();
    preencherEstados(loja.value(QStringLiteral("estado")).toString());
    ui->comboBox_cidades->setEditText(loja.value(QStringLiteral("cidade")).toString());
    ui->lineEdit_horarioAbertura->setText(loja.value(QStringLiteral("hora_abertura")).toString());
    mostrarConfiguracoes();
}

Estabelecimento::~Estabelecimento()
{
    delete ui;
}

void Estabelecimento::mostrarConfiguracoes()
{
    // Any nonzero number in tag 6 selects "sim"; an empty or non-numeric tag selects "não".
    tag6 = lerTag(6);
    (inteiro(tag6) != 0 ? ui->radioButton_sim : ui->radioButton_nao)->setChecked(true);

    tag48 = lerTag(48);
    (tag48.isEmpty() || tag48 == QLatin1String("NAO") ? ui->radioButton_mesasenha_nao : ui->radioButton_mesasenha_sim)
        ->setChecked(true);
    tag49 = lerTag(49);
    (tag49.isEmpty() || tag49 == QLatin1String("NAO") ? ui->radioButton_contaAberto_nao
                                                      : ui->radioButton_contaAberto_sim)
        ->setChecked(true);
    tag64 = lerTag(64);
    // setChecked emits stateChanged whenever it changes the box, so its handler writes tag 64 back
    // as "Linha" or empty.
    ui->checkBox_prtQtde->setChecked(!tag64.isEmpty());

    (usaCepNovo(baseCep) ? ui->radioButton_bdNovo : ui->radioButton_bdOriginal)->setChecked(true);
    // A type of 1 selects confecção; any other value selects alimentação.
    MostrarTipo(configuracoes().tipoEstabelecimento);
    (inteiro(configuracoes().vendaCodBarras) != 0 ? ui->radioButton_codbarrassim : ui->radioButton_codbarrasnao)
        ->setChecked(true);
    tag13 = lerTag(13);
    ui->spinBox_parcelas->setValue(inteiro(tag13));
    (configuracoes().consignacaoLigada ? ui->radioButton_consigsim : ui->radioButton_consignao)->setChecked(true);

    // A tag that is empty or 0 leaves the spin box at its form value; a nonzero value fires
    // valueChanged, which writes the tag back.
    const int repasse = inteiro(lerTag(59));
    if (repasse != 0)
        ui->spinBox_repasse->setValue(repasse);
    const int admCartao = inteiro(lerTag(60));
    if (admCartao != 0)
        ui->spinBox_admcartao->setValue(admCartao);
    ui->checkBox_cfiscaltaxaEntr->setChecked(inteiro(lerTag(58)) != 0);

    tag22 = lerTag(22);
    // An empty tag 22 is written as "1" at once; the handler also sets tag22, so the next line
    // then selects "sim". Trace: "" gives "1", then inteiro("1") is 1, so "sim".
    if (tag22.isEmpty())
        on_radioButton_descontosenha_sim_clicked();
    (inteiro(tag22) != 0 ? ui->radioButton_descontosenha_sim : ui->radioButton_descontosenha_nao)->setChecked(true);

    ui->comboBox_termpadrao->clear();
    // The order shown differs from the stored codes: Balcão 1, Entrega 0, Mesa 2.
    ui->comboBox_termpadrao->addItem(QString::fromUtf8("Balcão"), 1);
    ui->comboBox_termpadrao->addItem(QStringLiteral("Entrega"), 0);
    ui->comboBox_termpadrao->addItem(QStringLiteral("Mesa"), 2);
    const int terminal = QueryUtility::Config::LerTerminalPadrao(sessao().estacao);
    // An unknown default terminal leaves the first item, Balcão, current, since clear followed by
    // addItem selects index 0.
    const int indice = ui->comboBox_termpadrao->findData(terminal);
    if (indice >= 0)
        ui->comboBox_termpadrao->setCurrentIndex(indice);

    tag24 = inteiro(lerTag(24));
    ui->checkBox_justif->setChecked(tag24 != 0);
    tag25 = inteiro(lerTag(25));
    (tag25 != 0 ? ui->radioButton_real : ui->radioButton_perc)->setChecked(true);
    // A confecção store allows only percentage discounts: "real" is disabled and tag 25 is written
    // as "0".
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->radioButton_real->setEnabled(false);
        on_radioButton_perc_clicked();
    }

    const QString comanda = lerTag(26);
    // Tag 26 reads "base:quantity", for example "100:50" gives base 100 and 50 tabs; a missing
    // part reads as 0. An empty tag leaves the program-wide values as they were.
    if (!comanda.isEmpty()) {
        const QStringList partes = comanda.split(QLatin1Char(':'));
        configuracoes().baseComanda = inteiro(partes.value(0));
        configuracoes().qtdeComanda = inteiro(partes.value(1));
    }
    const QString canais = lerTag(68);
    // Tag 68 holds the three channel names joined by ':', in the order balcão, telefone, mesas; an
    // empty tag shows the default names.
    if (!canais.isEmpty()) {
        const QStringList partes = canais.split(QLatin1Char(':'));
        ui->lineEdit_balcao->setText(partes.value(0));
        ui->lineEdit_telefone->setText(partes.value(1));
        ui->lineEdit_Mesas->setText(partes.value(2));
    } else {
        ui->lineEdit_balcao->setText(QString::fromUtf8("Balcão"));
        ui->lineEdit_telefone->setText(QStringLiteral("Telefone"));
        ui->lineEdit_Mesas->setText(QStringLiteral("Mesas"));
    }
    // Shown from the program-wide copies, so an empty tag 26 shows whatever the program already
    // held.
    ui->spinBox_comanda->setValue(configuracoes().qtdeComanda);
    ui->lineEdit_comanda->setText(QString::number(configuracoes().baseComanda));

    tag27 = inteiro(lerTag(27));
    // Like tags 24, 28 and 57, this box writes its tag back through stateChanged when setChecked
    // changes it.
    ui->checkBox_endexpandido->setChecked(tag27 != 0);
    tag28 = inteiro(lerTag(28));
    ui->checkBox_prtidcozinha->setChecked(tag28 != 0);
    tag57 = inteiro(lerTag(57));
    ui->checkBox_categoria->setChecked(tag57 != 0);
    tag66 = lerTag(66);
    (tag66.isEmpty() || tag66 == QLatin1String("0") ? ui->radioButton_arred0 : ui->radioButton_arred5)
        ->setChecked(true);
    // Only the exact text "1" turns the beep on.
    beep = lerTag(70) == QLatin1String("1");
    ui->checkBox_beep->setChecked(beep);
    // Tags 73 to 75 are read here but written only by "Salvar".
    ui->checkBox_cashbackAtivo->setChecked(inteiro(lerTag(73)) != 0);
    ui->spinBox_cashBackDias->setValue(inteiro(lerTag(74)));
    ui->spinBox_cashBackPerc->setValue(inteiro(lerTag(75)));
}

void Estabelecimento::MostrarTipo(int tipo)
{
    (tipo == 1 ? ui->radioButton_confeccao : ui->radioButton_alimentacao)->setChecked(true);
}

void Estabelecimento::ProcurarRuas(int cidade, const QString &texto)
{
    // Searches with the edition flag and with the database that Login::bancoDe gives for the login
    // this window was opened with.
    QueryUtility::Cep::LerRuasLoja(usaCepNovo(baseCep), cidade, texto, modelRuas, Login::bancoDe(m_login));
}

void Estabelecimento::preencherEstados(const QString &ufLoja)
{
    // The postal base's states, and every other one of the 27: a shop without a base (or
    // with part of one) still chooses its own.
    QList<QPair<QString, QString>> estados;
    QSet<QString> siglas;
    for (int i = 0; i < modelEstados->rowCount(); ++i) {
        // Abbreviations are trimmed and upper-cased; empty ones and repeats are dropped, and the
        // first row's name is kept.
        const QString sigla = modelEstados->index(i, ColunaEstado::Sigla).data().toString().trimmed().toUpper();
        if (!sigla.isEmpty() && !siglas.contains(sigla)) {
            siglas.insert(sigla);
            estados.append({modelEstados->index(i, ColunaEstado::Nome).data().toString(), sigla});
        }
    }
    // Each pair from unidadesFederativas is abbreviation first and name second, while the list
    // stores name first and abbreviation second.
    for (const auto &uf : unidadesFederativas())
        if (!siglas.contains(uf.first))
            estados.append({uf.second, uf.first});
    // By name as people read it ("São Paulo" before "Sergipe"), whatever the locale.
    std::stable_sort(estados.begin(), estados.end(), [](const auto &a, const auto &b) {
        // The stable sort keeps the base's order between names that compare equal.
        return removeAcentos(a.first).compare(removeAcentos(b.first), Qt::CaseInsensitive) < 0;
    });
    ui->comboBox_estados->clear();
    for (const auto &e : qAsConst(estados))
        ui->comboBox_estados->addItem(e.first, e.second);
    // The store's own state shows chosen; none chosen while it has none.
    ui->comboBox_estados->setCurrentIndex(ui->comboBox_estados->findData(ufLoja.trimmed().toUpper()));
}

// Returns true when there is nothing to apply (no typing, or an empty box) and false only when no
// state is chosen. On success it clears the flag and copies the city and UF into the labels;
// idCidade is left as it is, and the district and CEP labels keep their values.
bool Estabelecimento::aplicarCidadeDigitada(bool avisar)
{
    if (!cidadeDigitada)
        return true;
    const QString cidade = ui->comboBox_cidades->currentText().simplified();
    if (cidade.isEmpty())
        return true;
    const QString uf = ui->comboBox_estados->currentData().toString();
    if (uf.isEmpty()) {
        if (avisar)
            QMessageBox::information(
                this, QStringLiteral("Cidade"),
                QString::fromUtf8("Escolha o estado (UF) da cidade %1 na lista \"Estado\".").arg(cidade));
        return false;
    }
    cidadeDigitada = false;
    // A city of the list keeps the list's spelling.
    const int i = ui->comboBox_cidades->findText(cidade, Qt::MatchFixedString);
    ui->label_cidade->setText(i >= 0 ? ui->comboBox_cidades->itemText(i) : cidade);
    ui->label_estado->setText(uf);
    mostrarLocal();
    return true;
}

void Estabelecimento::on_comboBox_estados_activated(const QString &texto)
{
    nomeEstado = texto;
    // The abbreviation comes from the item's data; the name is kept separately.
    siglaEstado = ui->comboBox_estados->currentData().toString();
    if (usaCepNovo(baseCep))
        QueryUtility::Cep::LerCidadesV2(siglaEstado, modelCidades);
    else
        QueryUtility::Cep::LerCidades(siglaEstado, modelCidades);
    // The typed text is taken before clear() empties the box.
    const QString digitada = cidadeDigitada ? ui->comboBox_cidades->currentText() : QString();
    ui->comboBox_cidades->clear();
    for (int i = 0; i < modelCidades->rowCount(); ++i) {
        ui->comboBox_cidades->addItem(modelCidades->index(i, ColunaCidade::Nome).data().toString(),
                                      modelCidades->index(i, ColunaCidade::Id).data().toInt());
        qCDebug(lcCore) << "cidade" << i;
    }
    // A city typed before its state was chosen stays typed.
    if (!digitada.isEmpty()) {
        ui->comboBox_cidades->setEditText(digitada);
        aplicarCidadeDigitada(false);
    }
}

// Picking a city from the list sets idCidade, which the street search needs, and makes that city
// the store's before the search runs.
void Estabelecimento::on_comboBox_cidades_activated(const QString &texto)
{
    // The search text is kept as it stood when the city was chosen.
    textoRua = ui->lineEdit_procurarua->text();
    nomeCidade = texto;
    idCidade = ui->comboBox_cidades->currentData().toInt();
    cidadeDigitada = false;
    // The city chosen is the store's, even in a base with no streets for it yet.
    ui->label_cidade->setText(nomeCidade);
    ui->label_estado->setText(siglaEstado);
    mostrarLocal();
    on_pushButton_procurar_clicked();
}

void Estabelecimento::on_pushButton_procurar_clicked()
{
    // idCidade is 0 until a city is picked from the list, since a typed city never sets it.
    if (idCidade == 0) {
        // Without a city the search would list nothing useful; say what is missing.
        QMessageBox::information(this, QStringLiteral("Procurar"),
                                 QStringLiteral("Escolha o estado e a cidade antes de procurar a rua."));
        return;
    }
    ProcurarRuas(idCidade, ui->lineEdit_procurarua->text());
    // Either edition's search starts with these columns.
    modelRuas->setHeaderData(ColunaRuaLoja::Rua, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuas->setHeaderData(ColunaRuaLoja::Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuas->setHeaderData(ColunaRuaLoja::Cep, Qt::Horizontal, QStringLiteral("CEP"));
    ui->tableView->setModel(modelRuas);
}

void Estabelecimento::on_tableView_activated(const QModelIndex &index)
{
    qCDebug(lcCore) << "tableView_activated" << index.data().toString() << modelRuas->columnCount() << index.row()
                    << index.column();
    const int linha = index.row();
    // Whichever cell is activated, the street, CEP and district come from that row; the city and
    // UF come from the last list choice.
    ui->lineEdit_nomerua->setText(modelRuas->index(linha, ColunaRuaLoja::Rua).data().toString());
    ui->label_cep->setText(modelRuas->index(linha, ColunaRuaLoja::Cep).data().toString());
    ui->label_bairro->setText(modelRuas->index(linha, ColunaRuaLoja::Bairro).data().toString());
    ui->label_cidade->setText(nomeCidade);
    ui->label_estado->setText(siglaEstado);
    mostrarLocal();
}

// Example: district "Centro", city "Campinas", UF "SP" and CEP "13000-000" show "Centro, Campinas
// - SP, CEP 13000-000"; a UF alone shows "SP".
void Estabelecimento::mostrarLocal()
{
    // What "Salvar" stores for the place, in one line under its caption.
    QStringList partes;
    if (!ui->label_bairro->text().trimmed().isEmpty())
        partes << ui->label_bairro->text().trimmed();
    const QString cidade = ui->label_cidade->text().trimmed();
    const QString uf = ui->label_estado->text().trimmed();
    if (!cidade.isEmpty() || !uf.isEmpty())
        partes << (uf.isEmpty() ? cidade : cidade.isEmpty() ? uf : QStringLiteral("%1 - %2").arg(cidade, uf));
    if (!ui->label_cep->text().trimmed().isEmpty())
        partes << QStringLiteral("CEP %1").arg(ui->label_cep->text().trimmed());
    m_local->setText(partes.isEmpty() ? QString::fromUtf8("escolha o estado e a cidade abaixo")
                                      : partes.join(QStringLiteral(", ")));
}

void Estabelecimento::on_pushButton_cancelar_clicked()
{
    close();
}

void Estabelecimento::on_pushButton_salvar_clicked()
{
    // A city typed and not yet confirmed goes with the save.
    if (!aplicarCidadeDigitada(true))
        return;
    const QString hora = ui->lineEdit_horarioAbertura->text();
    const QString faixaComanda =
        QStringLiteral("%1:%2").arg(ui->lineEdit_comanda->text()).arg(ui->spinBox_comanda->value());

    // No tabs (quantity 0) overlap no table; a base that is typed must be a whole number all
    // the same, since it is kept for when the tabs are switched on.
    bool baseOk = true;
    const int base = ui->lineEdit_comanda->text().trimmed().toInt(&baseOk, 10);
    // With tabs on, their numbers must start above the table numbers. With 30 tables and 10 tabs,
    // base 30 is refused and 31 accepted; an empty base reads as 0, so it is refused as soon as
    // any tab is on.
    if ((!baseOk && !ui->lineEdit_comanda->text().trimmed().isEmpty()) || base < 0
        || (ui->spinBox_comanda->value() > 0 && base <= ui->spinBox_mesas->value())) {
        QMessageBox::critical(this, QStringLiteral("Comanda"), QStringLiteral("Erro na config de Comanda!"));
        return;
    }
    // Money and percentages typed with a comma or a dot; what is no number, or out of its
    // range, is refused here, before anything is written.
    if (!hora.trimmed().isEmpty() && !lerHoraTexto(hora).isValid()) {
        QMessageBox::critical(
            this, QStringLiteral("Horário de Abertura"),
            QStringLiteral("Horário de abertura inválido: \"%1\".\nDigite a hora como 18:00.").arg(hora));
        return;
    }
    Dinheiro taxaServico, taxaCondominio, valorCouvert;
    // The ceiling is 100.00 written in cents, so "12,5" passes and "120" is refused.
    if (!valorDigitado(ui->lineEdit_taxaservico->text(), Dinheiro(), Dinheiro::centavos(100 * 100), &taxaServico)) {
        QMessageBox::critical(this, QStringLiteral("Taxa Serviço"),
                              QStringLiteral("Taxa de serviço inválida: \"%1\".\nDigite um percentual de 0 a 100, "
                                             "como 10 ou 12,5.")
                                  .arg(ui->lineEdit_taxaservico->text()));
        return;
    }
    // The ceiling is R$ 1000.00 in cents.
    if (!valorDigitado(ui->lineEdit_taxaextracondo->text(), Dinheiro(), Dinheiro::centavos(1000 * 100),
                       &taxaCondominio)) {
        QMessageBox::critical(this, QStringLiteral("Taxa Extra Condomínio"),
                              QStringLiteral("Taxa extra de condomínio inválida: \"%1\".\nDigite um valor em reais "
                                             "de 0 a 1000, como 3,50.")
                                  .arg(ui->lineEdit_taxaextracondo->text()));
        return;
    }
    // A cover charge that is off may stay empty; switched on, it needs its value.
    const bool couvertVazio = ui->lineEdit_couvert->text().trimmed().isEmpty();
    // An empty box is refused only while the cover charge is on; empty and off, valorDigitado
    // accepts it as 0.
    if ((couvertVazio && ui->checkBox_couvert->isChecked())
        || !valorDigitado(ui->lineEdit_couvert->text(), Dinheiro(), Dinheiro::centavos(1000 * 100), &valorCouvert)) {
        QMessageBox::critical(this, QStringLiteral("Valor Couvert"), QStringLiteral("Erro no valor do Couvert"));
        return;
    }
    // Per-street delivery fees need the token kept in the facebook field and the coordinates; a
    // missing one only raises this message, and the save goes on.
    if (!(configBits & TaxaPorBairro)
        && (ui->lineEdit_facebook->text().isEmpty() || ui->lineEdit_coord->text().isEmpty()))
        QMessageBox::critical(this, QStringLiteral("GoogleMaps"),
                              QStringLiteral("Erro na config de GoogleMaps (Token ou Coordenadas)"));

    DadosLoja d;
    // idLoja is set only when a store row was loaded.
    if (modelLoja->rowCount() > 0)
        d.idLoja = modelLoja->record(0).value(QStringLiteral("id_loja")).toInt();
    // All spaces are removed, so "-23.5, -46.6" is stored as "-23.5,-46.6".
    d.coord = ui->lineEdit_coord->text().trimmed().remove(QLatin1Char(' '));
    d.couvert = valorCouvert;
    d.couvertLigado = ui->checkBox_couvert->isChecked();
    d.nome = ui->lineEdit_nomeloja->text();
    d.rua = ui->lineEdit_nomerua->text();
    d.numero = ui->lineEdit_numero->text();
    d.bairro = ui->label_bairro->text();
    d.cidade = ui->label_cidade->text();
    d.estado = ui->label_estado->text();
    d.cep = ui->label_cep->text();
    d.fone = ui->textEdit_fone->toPlainText();
    d.inscrEstadual = ui->lineEdit_inscrest->text().trimmed();
    d.cnpj = ui->lineEdit_cnpj->text().trimmed();
    d.site = ui->lineEdit_site->text();
    d.facebook = ui->lineEdit_facebook->text();
    // Carries every bit of the config column, including bits that no control here changes.
    d.config = int(configBits);
    d.horaAbertura = hora;
    d.inscrMunicipal = ui->lineEdit_inscrmunic->text().trimmed();
    d.mesas = ui->spinBox_mesas->value();
    d.imprimeCupom = ui->checkBox_imprimircupomfiscal->isChecked();
    // What the box shows, edited or not (it never shows fewer than one copy).
    configuracoes().numVias = ui->spinBox_viasrecibo->value();
    d.vias = configuracoes().numVias;
    d.taxaCondominio = taxaCondominio;
    d.taxaServico = taxaServico.emReais();
    // Only these tags travel with the row; the other tags were already written when their controls
    // changed.
    d.etiquetas = {
        {68,
         QStringLiteral("%1:%2:%3")
             .arg(ui->lineEdit_balcao->text(), ui->lineEdit_telefone->text(), ui->lineEdit_Mesas->text())},
        {26, faixaComanda},
        {73, ui->checkBox_cashbackAtivo->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {74, QString::number(ui->spinBox_cashBackDias->value())},
        {75, QString::number(ui->spinBox_cashBackPerc->value())},
    };
    // The edition read at load lets gravar report a row that another station changed since then
    // (status Mudou).
    d.edicao = m_edicaoLoja;
    d.chave = m_chave.para(d.idLoja);
    QString erro;
    // Starts as Falhou, so a call that never sets the status counts as a failure.
    StatusLoja status = StatusLoja::Falhou;
    const bool gravado = ServicoLoja::gravar(d, &erro, Login::bancoDe(m_login), &status);
    // concluir gets true only for a failure that comes with the text of textGravacaoIncerta; every
    // other outcome passes false.
    m_chave.concluir(status == StatusLoja::Falhou && erro == textoGravacaoIncerta());
    if (status == StatusLoja::Mudou) {
        // The store as saved at the other station, to be checked and saved again.
        QMessageBox::critical(this, QStringLiteral("Editar"), erro);
        mostrarLojaGuardada();
        return;
    }
    if (!gravado) {
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    // This station's own save moved the number on by one (a first save: the new row's).
    m_edicaoLoja = d.idLoja != 0 && m_edicaoLoja >= 0 ? m_edicaoLoja + 1 : -1;
    // JaGravado still counts as saved: its message is shown and the program-wide copies are
    // updated below.
    if (status == StatusLoja::JaGravado)
        QMessageBox::information(this, QStringLiteral("Editar"), erro);
    const int mesas = d.mesas;

    // Program-wide copies change only once the database holds the new values.
    configuracoes().quantidadeMesas = mesas;
    configuracoes().configLoja = int(configBits);
    configuracoes().couvertLigado = ui->checkBox_couvert->isChecked();
    configuracoes().valorCouvert = valorCouvert;
    recarregarCabecalhoLoja(configuracoes());
    QMessageBox::information(this, QStringLiteral("Editar"), QStringLiteral("Dados alterados com sucesso!"));
}

// Sets or clears only the given bit: with configBits 0x5, alterarBit(TaxaPorBairro, false) gives
// 0x1.
void Estabelecimento::alterarBit(int bit, bool ligado)
{
    if (ligado)
        configBits |= quint32(bit);
    else
        configBits &= ~quint32(bit);
}

void Estabelecimento::on_radioButton_entregavalor_clicked()
{
    alterarBit(EntregaPercentual, false);
    qCDebug(lcCore) << "config" << configBits;
}
void Estabelecimento::on_radioButton_entregaperc_clicked()
{
    alterarBit(EntregaPercentual, true);
    qCDebug(lcCore) << "config" << configBits;
}
void Estabelecimento::on_radioButton_mult_maior_clicked()
{
    alterarBit(MediaSelecoes, false);
    qCDebug(lcCore) << "config" << configBits;
}
void Estabelecimento::on_radioButton_mult_media_clicked()
{
    alterarBit(MediaSelecoes, true);
    qCDebug(lcCore) << "config" << configBits;
}
void Estabelecimento::on_radioButton_bairro_clicked()
{
    alterarBit(TaxaPorBairro, true);
}
void Estabelecimento::on_radioButton_rua_clicked()
{
    alterarBit(TaxaPorBairro, false);
}
void Estabelecimento::on_checkBox_obsTam_clicked()
{
    // XOR works because the box and the bit agree from loading on, and clicked comes only from the
    // user; these bits are written only by "Salvar".
    configBits ^= ImprimeTamObs;
}
void Estabelecimento::on_checkBox_expand_clicked()
{
    configBits ^= ImprimeItensExpandido;
}
void Estabelecimento::on_checkBox_notifOnline_clicked()
{
    configBits ^= DesligaNotifOnline;
}
void Estabelecimento::on_checkBox_imprimirtamanho_clicked()
{
    configBits ^= ImprimeTamanhoCozinha;
}
void Estabelecimento::on_checkBox_imprimircupomfiscal_clicked()
{
    // Toggles the program-wide flag at once; the store row takes the box's state only through
    // "Salvar".
    configuracoes().imprimeCupom = !configuracoes().imprimeCupom;
}
void Estabelecimento::on_spinBox_viasrecibo_editingFinished()
{
    // Updated only when editing finishes, and taken again from the box on save.
    configuracoes().numVias = ui->spinBox_viasrecibo->value();
}

void Estabelecimento::on_radioButton_alimentacao_clicked()
{
    configuracoes().tipoEstabelecimento = 0;
    // Tag 10 is written at once; food stores may choose the ingredient control again.
    ServicoLoja::gravarEtiqueta(10, QStringLiteral("0"));
    ui->radioButton_nao->setEnabled(true);
    ui->radioButton_sim->setEnabled(true);
}

void Estabelecimento::on_radioButton_confeccao_clicked()
{
    configuracoes().tipoEstabelecimento = 1;
    ServicoLoja::gravarEtiqueta(10, QStringLiteral("1"));
    // A confecção store has no ingredient control: tag 6 is written as "0" and both radios are
    // disabled.
    on_radioButton_nao_clicked();
    ui->radioButton_nao->setEnabled(false);
    ui->radioButton_sim->setEnabled(false);
}

void Estabelecimento::on_radioButton_nao_clicked()
{
    tag6 = QStringLiteral("0");
    // This station's copy at once; the others read the setting at each order.
    if (ServicoLoja::gravarEtiqueta(6, tag6))
        configuracoes().controleIngredientes = tag6;
    // Needed when confecção calls this, since no click checked the radio then.
    ui->radioButton_nao->setChecked(true);
}

void Estabelecimento::on_radioButton_sim_clicked()
{
    tag6 = QStringLiteral("1");
    if (ServicoLoja::gravarEtiqueta(6, tag6))
        configuracoes().controleIngredientes = tag6;
}

void Estabelecimento::on_radioButton_codbarrasnao_clicked()
{
    // The program-wide copy changes even when the write fails, unlike tag 6 above.
    configuracoes().vendaCodBarras = QStringLiteral("0");
    ServicoLoja::gravarEtiqueta(11, configuracoes().vendaCodBarras);
}

void Estabelecimento::on_radioButton_codbarrassim_clicked()
{
    configuracoes().vendaCodBarras = QStringLiteral("1");
    ServicoLoja::gravarEtiqueta(11, configuracoes().vendaCodBarras);
}

void Estabelecimento::on_spinBox_parcelas_editingFinished()
{
    // Written when editing finishes, not at each step of the spin box.
    tag13 = QString::number(ui->spinBox_parcelas->value());
    ServicoLoja::gravarEtiqueta(13, tag13);
}

void Estabelecimento::on_radioButton_consignao_clicked()
{
    configuracoes().consignacaoLigada = false;
    ServicoLoja::gravarEtiqueta(21, QStringLiteral("0"));
}

void Estabelecimento::on_radioButton_consigsim_clicked()
{
    // Tag 21 holds "1" or "0"; the notice on its box says it takes effect at the next start.
    configuracoes().consignacaoLigada = true;
    ServicoLoja::gravarEtiqueta(21, QStringLiteral("1"));
}

void Estabelecimento::on_radioButton_descontosenha_nao_clicked()
{
    tag22 = QStringLiteral("0");
    ServicoLoja::gravarEtiqueta(22, tag22);
}

void Estabelecimento::on_radioButton_descontosenha_sim_clicked()
{
    // Besides user clicks, mostrarConfiguracoes calls this when tag 22 is empty.
    tag22 = QStringLiteral("1");
    ServicoLoja::gravarEtiqueta(22, tag22);
}

void Estabelecimento::on_comboBox_termpadrao_activated(int index)
{
    // The default terminal is kept per station, under this station's host name, using the item's
    // code (1, 0 or 2).
    ServicoLoja::gravarTerminalPadrao(ui->comboBox_termpadrao->itemData(index).toInt(), sessao().estacao);
}

void Estabelecimento::gravarEstadoCaixa(int tag, int estado, int *copia)
{
    *copia = estado == Qt::Checked ? 1 : 0;
    ServicoLoja::gravarEtiqueta(tag, QString::number(*copia));
}

void Estabelecimento::on_checkBox_justif_stateChanged(int estado)
{
    gravarEstadoCaixa(24, estado, &tag24);
}
void Estabelecimento::on_checkBox_endexpandido_stateChanged(int estado)
{
    gravarEstadoCaixa(27, estado, &tag27);
}
void Estabelecimento::on_checkBox_prtidcozinha_stateChanged(int estado)
{
    gravarEstadoCaixa(28, estado, &tag28);
}
void Estabelecimento::on_checkBox_categoria_stateChanged(int estado)
{
    gravarEstadoCaixa(57, estado, &tag57);
}

void Estabelecimento::on_radioButton_perc_clicked()
{
    // Both radios are set by hand because mostrarConfiguracoes also calls this after disabling
    // "real".
    tag25 = 0;
    ui->radioButton_perc->setChecked(true);
    ui->radioButton_real->setChecked(false);
    ServicoLoja::gravarEtiqueta(25, QStringLiteral("0"));
}

void Estabelecimento::on_radioButton_real_clicked()
{
    tag25 = 1;
    ui->radioButton_real->setChecked(true);
    ui->radioButton_perc->setChecked(false);
    ServicoLoja::gravarEtiqueta(25, QStringLiteral("1"));
}

void Estabelecimento::on_radioButton_mesasenha_nao_clicked()
{
    // Tags 48 and 49 store the words "SIM" and "NAO", not digits.
    tag48 = QStringLiteral("NAO");
    ServicoLoja::gravarEtiqueta(48, tag48);
}
void Estabelecimento::on_radioButton_mesasenha_sim_clicked()
{
    tag48 = QStringLiteral("SIM");
    ServicoLoja::gravarEtiqueta(48, tag48);
}
void Estabelecimento::on_radioButton_contaAberto_nao_clicked()
{
    tag49 = QStringLiteral("NAO");
    ServicoLoja::gravarEtiqueta(49, tag49);
}
void Estabelecimento::on_radioButton_contaAberto_sim_clicked()
{
    tag49 = QStringLiteral("SIM");
    ServicoLoja::gravarEtiqueta(49, tag49);
}
void Estabelecimento::on_checkBox_cfiscaltaxaEntr_clicked(bool marcado)
{
    // Uses clicked, so loading the box does not write tag 58 back.
    ServicoLoja::gravarEtiqueta(58, marcado ? QStringLiteral("1") : QStringLiteral("0"));
}
void Estabelecimento::on_spinBox_repasse_valueChanged(int valor)
{
    // valueChanged fires at every step and every typed digit, and each one writes tag 59; tag 60
    // below behaves the same.
    ServicoLoja::gravarEtiqueta(59, QString::number(valor));
}
void Estabelecimento::on_spinBox_admcartao_valueChanged(int valor)
{
    ServicoLoja::gravarEtiqueta(60, QString::number(valor));
}
void Estabelecimento::on_radioButton_bdOriginal_clicked()
{
    // baseCep is not updated here, so this window keeps using the edition it opened with.
    ServicoLoja::gravarEtiqueta(63, QStringLiteral("CEPORG"));
}
void Estabelecimento::on_radioButton_bdNovo_clicked()
{
    ServicoLoja::gravarEtiqueta(63, QStringLiteral("CEPNOVO"));
}

void Estabelecimento::on_checkBox_prtQtde_stateChanged(int estado)
{
    // Any state other than Qt::Checked stores an empty tag, which reads back as unchecked.
    tag64 = estado == Qt::Checked ? QStringLiteral("Linha") : QString();
    ServicoLoja::gravarEtiqueta(64, tag64);
}

void Estabelecimento::on_radioButton_arred0_clicked()
{
    tag66 = QStringLiteral("0");
    ServicoLoja::gravarEtiqueta(66, tag66);
}
void Estabelecimento::on_radioButton_arred5_clicked()
{
    // The rounding choice is stored as "1", and "0" for the other radio.
    tag66 = QStringLiteral("1");
    ServicoLoja::gravarEtiqueta(66, tag66);
}

void Estabelecimento::on_checkBox_beep_clicked(bool marcado)
{
    // Uses clicked, so only the user's click writes tag 70.
    beep = marcado;
    ServicoLoja::gravarEtiqueta(70, marcado ? QStringLiteral("1") : QStringLiteral("0"));
}
