/*
 * Builds the station's fiscal settings window and runs its SAT part. The constructor fills every
 * code list and combo. It reads the station's SAT row into modelSatConfig, loads shop settings
 * into the form and applies the row's on/off state. lerSatConfig refreshes idSatConfig and
 * modelSatConfig together after each write, and the switch, the activation code and the device
 * buttons all read that row. Shared choices such as layout and environment are stored through
 * ServicoSat::gravarConfiguracoes first, and only then is the value held by configuracoes()
 * changed. Each device button checks satOcupadoAgora before touching the device; status and query
 * then branch on sessao().modoSat.
 */
#include "fiscal/janelas/satconfig.h"
#include "ui_satconfig.h"

#include "fiscal/servicosat.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "fiscal/janelas/emitirnotafiscal.h"

#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace {

// Shared title for the status button's boxes, including the error box of the query button's mode-1
// path.
const QString TITULO_STATUS = QStringLiteral("Consultar Status Operacional SAT");

// One entry of a fixed code list: the code becomes the item's data and the text is what the user
// sees.
struct Opcao
{
    const char *codigo;
    const char *texto;
};

// "-9999" is "nothing chosen" in every code list of the item form.
void preencher(QComboBox *combo, std::initializer_list<Opcao> opcoes)
{
    // Clearing first lets the list be refilled without doubling its entries.
    combo->clear();
    // This prompt's data differs from the "9999" entry of the PIS and COFINS lists, so a real
    // choice never reads as empty.
    combo->addItem(QString::fromUtf8("Escolha sua opção"), QStringLiteral("-9999"));
    for (const Opcao &o : opcoes)
        combo->addItem(QString::fromUtf8(o.texto), QString::fromLatin1(o.codigo));
}

// A choice in force at once and kept for every station.
void escolherTexto(QString &valor, int tag, const QString &escolhido)
{
    // Only the one tag is written, and the value held in memory changes only after the store
    // succeeds, so both never disagree after a failure.
    QString erro;
    if (ServicoSat::gravarConfiguracoes({{tag, escolhido}}, &erro))
        valor = escolhido;
    else
        QMessageBox::critical(nullptr, QStringLiteral("SAT Config"), erro);
}

} // namespace

// All query models are children of the window, so they are destroyed with it; modelIbpt,
// proxyItens and modelImportacao are created later in the body.
SatConfig::SatConfig(Login *login, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::SatConfig),
      modelItens(new QSqlQueryModel(this)),
      modelTipos(new QSqlQueryModel(this)),
      modelModoPagto(new QSqlQueryModel(this)),
      modelCodPagto(new QSqlQueryModel(this)),
      modelCredenciadoras(new QSqlQueryModel(this)),
      modelCartoes(new QSqlQueryModel(this)),
      modelSatConfig(new QSqlQueryModel(this)),
      modelIbpt(nullptr),
      proxyItens(nullptr),
      login(login),
      modelImportacao(nullptr)
{
    // The form must exist before any combo, label or radio below is touched.
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The wait notice is application-modal for the whole load and is closed by the last statement
    // of the constructor.
    AvisoEspera aviso(QStringLiteral("Abrindo tela de SAT ...."),
                      QStringLiteral("Lendo arquivos, por favor aguarde..."), nullptr, Qt::ApplicationModal);

    // The fixed code lists are filled before the item table is first loaded by AtualizarTela.
    preencherCombos();

    proxyItens = new QSortFilterProxyModel(this);
    proxyItens->setDynamicSortFilter(true);
    AtualizarTela();

    // The "show all" entry carries an empty string as data; each type added below carries its own
    // name as both text and data.
    ui->comboBox_filtrartipo->addItem(QStringLiteral("Mostrar tudo"), QString());
    // When reading the types fails, the filter keeps only "show all".
    if (QueryUtility::Catalogo::LerTipos(modelTipos)) {
        for (int i = 0; i < modelTipos->rowCount(); ++i) {
            const QString tipo = modelTipos->index(i, ColunaTipo::Nome).data().toString();
            ui->comboBox_filtrartipo->addItem(tipo, tipo);
        }
    }

    // The payment-mode model is read before AtualizarModoPagto presents it.
    QueryUtility::Fiscal::LerSatModosPagamento(modelModoPagto);
    AtualizarModoPagto();
    // Both lists are whole rows of their tables: their fields are read by name.
    if (QueryUtility::Fiscal::LerSatCodModoPag(modelCodPagto))
        for (int i = 0; i < modelCodPagto->rowCount(); ++i) {
            // For example, a row with descricao "Dinheiro" and id_codmodopag 1 becomes an item
            // showing that text with the integer 1 as its data.
            const QSqlRecord r = modelCodPagto->record(i);
            ui->comboBox_codpagto->addItem(r.value(QStringLiteral("descricao")).toString(),
                                           r.value(QStringLiteral("id_codmodopag")).toInt());
        }
    // Card companies are keyed by id_satcred, the same way as the payment codes above.
    if (QueryUtility::Fiscal::LerSatCredCartao(modelCredenciadoras))
        for (int i = 0; i < modelCredenciadoras->rowCount(); ++i) {
            const QSqlRecord r = modelCredenciadoras->record(i);
            ui->comboBox_credenciadores->addItem(r.value(QStringLiteral("descricao")).toString(),
                                                 r.value(QStringLiteral("id_satcred")).toInt());
        }
    QueryUtility::Fiscal::LerCartoes(modelCartoes);
    AtualizarCartoes();

    // The regime codes are the item data 0 to 5; 0 is the prompt, so a station with no regime
    // chosen shows it.
    ui->comboBox_regespissqn->addItem(QString::fromUtf8("Escolha seu regime de tributação"), 0);
    ui->comboBox_regespissqn->addItem(QStringLiteral("Micro-Empresa Municipal"), 1);
    ui->comboBox_regespissqn->addItem(QStringLiteral("Estimativa"), 2);
    ui->comboBox_regespissqn->addItem(QStringLiteral("Sociedade de Profissinais"), 3);
    ui->comboBox_regespissqn->addItem(QStringLiteral("Cooperativa"), 4);
    ui->comboBox_regespissqn->addItem(QString::fromUtf8("MicroEmpresário Individual (MEI)"), 5);

    // Reading the station's row also sets idSatConfig, which stays 0 when the station has no row.
    lerSatConfig();
    if (modelSatConfig->rowCount() > 0) {
        // Only the first row is used: the station is expected to have a single SAT row.
        const QSqlRecord r = modelSatConfig->record(0);
        ui->lineEdit_cnpjswhouse->setText(r.value(QStringLiteral("cnpj_sh")).toString());
        ui->lineEdit_codativacao->setText(r.value(QStringLiteral("codativacao")).toString());
        // The stored flag drives the radios and the session's SAT mode; a nonzero value also runs
        // the library loader.
        SatLigado(r.value(QStringLiteral("ativo")).toInt());
        // findData matches the stored "S", "N" or empty text against preencherCombos' items; a
        // value not in the list gives index -1 and leaves no item selected.
        ui->comboBox_descontoissqn->setCurrentIndex(
            ui->comboBox_descontoissqn->findData(r.value(QStringLiteral("indratissqn")).toString()));
        ui->comboBox_regespissqn->setCurrentIndex(
            ui->comboBox_regespissqn->findData(r.value(QStringLiteral("regtribissqn")).toInt()));
        ui->textEdit_signac->setPlainText(r.value(QStringLiteral("sign_ac")).toString());
    } else {
        // With no row the station runs without SAT.
        SatLigado(0);
    }

    modelIbpt = new QSqlQueryModel(this);
    modelImportacao = new QStandardItemModel(this);

    // The coupon folder is shown but locked here; it changes only through the folder button and
    // the record button.
    ui->lineEdit_cupomdir->setText(configuracoes().dirCupons);
    ui->lineEdit_cupomdir->setEnabled(false);
    // The monthly package folder is stored per shop under its own tag, and the label keeps its
    // placeholder when none is stored.
    QueryUtility::Config::LerConfig(TagConfig::DirEnvioFiscal, pastaEnvio);
    if (!pastaEnvio.isEmpty())
        ui->label_enviocupomdir->setText(pastaEnvio);
    // emailContador is read only here, so the monthly job depends on this constructor having run.
    QueryUtility::Config::LerConfig(TagConfig::EmailContador, emailContador);
    ui->lineEdit_email->setText(emailContador);
    lerContaEnvio();
    // The account's record button is connected by hand, unlike the slots matched by name.
    connect(ui->pushButton_gravarConta, &QPushButton::clicked, this, [this] { gravarContaEnvio(); });

    ui->label_dircupom->setText(configuracoes().dirCupons.isEmpty()
                                    ? QString::fromUtf8("diretorio para gravação de cupons indefinido!!!!")
                                    : configuracoes().dirCupons);

    // Brazilian locale for month and day names. Months before 2018 cannot be picked, so no coupon
    // range starts earlier.
    ui->calendarWidget_datacupons->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui->calendarWidget_datacupons->setMinimumDate(QDate(2018, 1, 1));
    ui->tabWidget->setCurrentIndex(0);

    // A stored layout other than these two leaves both radios unchecked.
    if (configuracoes().versaoLayoutCfe == QLatin1String("0.07"))
        ui->radioButton_007->setChecked(true);
    else if (configuracoes().versaoLayoutCfe == QLatin1String("0.08"))
        ui->radioButton_008->setChecked(true);
    // Any environment other than "PRODUCAO", including an empty one, is shown as development.
    if (configuracoes().ambienteSat == QLatin1String("PRODUCAO"))
        ui->radioButton_producao->setChecked(true);
    else
        ui->radioButton_desenvolvimento->setChecked(true);

    // The notice is closed only after every read above has finished.
    aviso.fechar();
}

SatConfig::~SatConfig()
{
    // Only the generated form is deleted by hand; the models are owned by the window.
    delete ui;
}

void SatConfig::setBot(Telegram::Bot *b)
{
    // The pointer is only stored; the window does not take ownership of the bot.
    bot = b;
}

// Fills the fixed code lists of the item form and the ISSQN discount choice; each list starts with
// its prompt item.
void SatConfig::preencherCombos()
{
    preencher(ui->comboBox_origem,
              {{"0", "0-Nacional"},
               {"1", "1-Estrangeira-importação direta"},
               {"2", "2-Estrangeira-adquirida no mercado interno"},
               {"3", "3-Nacional com conteúdo entre 40% e 70% importado"},
               {"4", "4-Nacional (PPB)"},
               {"5", "5-Nacional com conteúdo inferior a 40% importado"},
               {"6", "6-Estrangeira sem similar nacional"},
               {"7", "7-Estrangeira, adquirida no mercado nacional, sem similar nacional"},
               {"8", "8-Nacional com conteúdo superior a 70% importado"}});
    preencher(ui->comboBox_icms,
              {{"00", "00-Tributada integralmente"},
               {"20", "20-Com redução de base de cálculo"},
               {"90", "90-Outros"},
               {"40", "40-Isenta"},
               {"41", "41-Não Tributada"},
               {"50", "50-Suspensão"},
               {"60", "60-ICMS cobrado anteriormente por subst. trib."}});
    preencher(ui->comboBox_csosn,
              {{"102", "102-Trib. pelo SIMPLES Nac. sem permissão de crédito"},
               {"300", "300-Imune"},
               {"400", "400-Não Tributada"},
               {"500", "500-ICMS cobrado ant. por subst. tribut. ou antecip."},
               {"900", "900-Outros"}});
    preencher(ui->comboBox_piscst,
              {{"01", "01-Op. Trib. (base=valor da op. alíquota normal)"},
               {"02", "02-Op. Trib. (base=valor da op. alíquota diferenciada)"},
               {"05", "05-Op. Tributável por subst. tributária"},
               {"03", "03-Op. Trib. (base=qte vendida x aliquota por unid)"},
               {"04", "04-Op. tribut. (monofásica (aliq. zero))"},
               {"06", "06-Op. tribut. (aliq. zero)"},
               {"07", "07-Op. isenta da contribuição"},
               {"08", "08-Op. sem incidência da Contribuição"},
               {"09", "09-Op. com suspensão da Contribuição"},
               {"49", "49-Outras operações de saída"},
               {"99", "99-Outras operações"},
               {"9999", "PIS Substituição Tributária"}});
    preencher(ui->comboBox_cstcofins,
              {{"01", "01-Op. Tribut. cálculo=vl oper. alíquota normal"},
               {"02", "02-Op. Tribut. cálculo=vl oper. alíquota diferenciada"},
               {"05", "05-Op. Tribut. por subst. tributária"},
               {"03", "03-Op. Tribut. cálculo=qtde vendida x alíquota/unid"},
               {"04", "04-Op. Tribut. (tribut.monofásica(alíquta zero))"},
               {"06", "06-Op. tribut. (aliq. zero)"},
               {"07", "07-Op. isenta da contribuição"},
               {"08", "08-Op. sem incidência da Contribuição"},
               {"09", "09-Op. com suspensão da Contribuição"},
               {"49", "49-Outras operações de saída"},
               {"99", "99-Outras operações"},
               {"9999", "COFINS Substituição Tributária"}});

    // The discount prompt's data is an empty string, which also matches a row whose indratissqn is
    // empty.
    ui->comboBox_descontoissqn->addItem(QStringLiteral("Ind. rateio de desconto"), QString());
    ui->comboBox_descontoissqn->addItem(QString::fromUtf8("Desconto será rateado entre itens ISSQN"),
                                        QStringLiteral("S"));
    ui->comboBox_descontoissqn->addItem(QString::fromUtf8("Desconto NÃO será rateado entre itens ISSQN"),
                                        QStringLiteral("N"));
}

void SatConfig::lerSatConfig()
{
    // The station name from the session selects the row; the returned id is 0 when nothing
    // matched.
    idSatConfig = QueryUtility::Fiscal::LerSatConfig(sessao().estacao, modelSatConfig);
}

QString SatConfig::codigoAtivacao() const
{
    // With no row the stored code is empty.
    const QString gravado = modelSatConfig->rowCount() > 0
        ? modelSatConfig->record(0).value(QStringLiteral("codativacao")).toString()
        : QString();
    // Both the stored code and EmitirNotaFiscal's test code go to selecionaAmbienteSat, which
    // chooses the one to hand to the device.
    return selecionaAmbienteSat(gravado, EmitirNotaFiscal::CODIGO_ATIVACAO_TESTE);
}

// --- Station row and switch ------------------------------------------------------------

void SatConfig::on_pushButton_gravarsat_clicked()
{
    // Every field comes from the form as shown; text fields are trimmed so stray spaces are never
    // stored.
    DispositivoSat d;
    // An idSatConfig of 0 is passed as is when the station has no row yet.
    d.idSatConfig = idSatConfig;
    d.regTribIssqn = ui->comboBox_regespissqn->currentData().toInt();
    d.indRatIssqn = ui->comboBox_descontoissqn->currentData().toString();
    d.cnpjSh = ui->lineEdit_cnpjswhouse->text().trimmed();
    d.signAc = ui->textEdit_signac->toPlainText().trimmed();
    d.codAtivacao = ui->lineEdit_codativacao->text().trimmed();
    // The row is tied to this station's name, the same key lerSatConfig reads by.
    d.host = sessao().estacao;
    QString erro;
    if (!ServicoSat::gravarDispositivo(d, &erro)) {
        QMessageBox::critical(this, QStringLiteral("SAT Config"), erro);
        return;
    }
    QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Itens gravados com sucesso!"));
    // Rereading after the save picks up the row's id and values, so the switch and the activation
    // code see what was stored.
    lerSatConfig();
}

void SatConfig::on_radioButton_sim_clicked()
{
    ligarSat(1);
}

void SatConfig::on_radioButton_nao_clicked()
{
    ligarSat(0);
}

// Turns the station's SAT on (1) or off (0) in its stored row, then applies that state to this
// station.
void SatConfig::ligarSat(int ativo)
{
    // On a refusal the switch goes back to what the station's row says.
    const auto estadoGravado = [this] {
        const bool ligado = modelSatConfig->rowCount() > 0
            && modelSatConfig->record(0).value(QStringLiteral("ativo")).toInt() != 0;
        (ligado ? ui->radioButton_sim : ui->radioButton_nao)->setChecked(true);
    };
    // Without a row there is nothing to switch, and the radio just clicked is reset.
    if (idSatConfig == 0) {
        QMessageBox::information(this, QStringLiteral("SAT Config"),
                                 QString::fromUtf8("Configuração de SAT não encontrada!"));
        estadoGravado();
        return;
    }
    QString erro;
    if (!ServicoSat::ligar(idSatConfig, ativo != 0, &erro)) {
        QMessageBox::information(this, QStringLiteral("SAT Config"), erro);
        estadoGravado();
        return;
    }
    // The row is reread before SatLigado, so a later refusal reverts to the new state.
    lerSatConfig();
    SatLigado(ativo);
}

// Sets the session's SAT mode and the radios from a stored flag; any nonzero value counts as on.
void SatConfig::SatLigado(int modo)
{
    if (modo == 0) {
        definirModoSat(0);
        ui->radioButton_nao->setChecked(true);
        return;
    }
    // The loader settles the mode by the library it finds.
    definirModoSat(1);
    carregarBibliotecaSat(this);
    ui->radioButton_sim->setChecked(true);
}

// --- Layout and environment ------------------------------------------------------------

void SatConfig::on_radioButton_007_clicked()
{
    // The layout version is shop-wide: it is written to the settings store and then to the value
    // held in memory.
    escolherTexto(configuracoes().versaoLayoutCfe, TagConfig::VersaoLayoutCfe, QStringLiteral("0.07"));
}

void SatConfig::on_radioButton_008_clicked()
{
    escolherTexto(configuracoes().versaoLayoutCfe, TagConfig::VersaoLayoutCfe, QStringLiteral("0.08"));
}

// The environment text "PRODUCAO" or "DESENVOLVIMENTO" is what the constructor compares against.
void SatConfig::on_radioButton_producao_clicked()
{
    escolherTexto(configuracoes().ambienteSat, TagConfig::AmbienteSat, QStringLiteral("PRODUCAO"));
}

void SatConfig::on_radioButton_desenvolvimento_clicked()
{
    escolherTexto(configuracoes().ambienteSat, TagConfig::AmbienteSat, QStringLiteral("DESENVOLVIMENTO"));
}

// --- Device functions ------------------------------------------------------------------

bool SatConfig::satOcupadoAgora(const QString &titulo)
{
    // A call that did not end in time still holds the device: nothing more is asked of it.
    if (sessao().modoSat == 0 || !satEmCurso())
        return false;
    // The box text comes from satOcupado(), under the caller's title.
    QMessageBox::information(this, titulo, satOcupado());
    // True tells the caller to return without any device call.
    return true;
}

void SatConfig::on_pushButton_consultarstatus_clicked()
{
    // A busy device is reported before the mode is looked at.
    if (satOcupadoAgora(TITULO_STATUS))
        return;
    // Mode 0 has no device. Mode 1 uses the calls named for Daruma, and mode 2 the calls that take
    // a session number from proximaSessaoSat. Any other mode does nothing.
    switch (sessao().modoSat) {
    case 0:
        QMessageBox::information(this, TITULO_STATUS, QString::fromUtf8("SAT não Ativado nesta máquina"));
        break;
    case 1: {
        // One byte more than the framework is given: its text always ends here.
        QByteArray saida(701, '\0');
        // The buffer starts zeroed, so 700 bytes can be written and the 701st stays a terminator.
        const int codigo = consultarStatusEspecificoDaruma("5", saida.data());
        // A device that did not answer or is busy has written no reply, so only the return code is
        // reported.
        if (codigo != SAT_SEM_RESPOSTA && codigo != SAT_OCUPADO)
            QMessageBox::information(this, TITULO_STATUS, QString::fromUtf8(saida.constData()));
        // A return code of 1 means success; any other code is also explained by
        // MensagemRetornoSat, after the reply if one was shown.
        if (codigo != 1)
            MensagemRetornoSat(this, codigo, TITULO_STATUS);
        break;
    }
    case 2:
        // Each mode-2 call takes a new session number together with the activation code chosen for
        // the environment.
        QMessageBox::information(this, TITULO_STATUS,
                                 consultarStatusOperacionalSat(proximaSessaoSat(), codigoAtivacao()));
        break;
    default:
        break;
    }
}

void SatConfig::on_pushButton_consultarsat_clicked()
{
    if (satOcupadoAgora(QStringLiteral("Consultar SAT")))
        return;
    switch (sessao().modoSat) {
    case 0:
        QMessageBox::information(this, QStringLiteral("Consultar SAT"),
                                 QString::fromUtf8("SAT não Ativado nesta máquina"));
        break;
    case 1: {
        // In mode 1 a communication check stands in for the query; only code 1 counts as working.
        const int codigo = verificarComunicacaoDaruma();
        if (codigo == 1)
            QMessageBox::information(this, QStringLiteral("Consultar SAT"), QStringLiteral("SAT OK!"));
        else
            MensagemRetornoSat(this, codigo, TITULO_STATUS);
        break;
    }
    case 2:
        // The mode-2 query needs no activation code.
        QMessageBox::information(this, QStringLiteral("Consultar SAT"), consultarSat(proximaSessaoSat()));
        break;
    default:
        break;
    }
}

void SatConfig::on_pushButton_3_clicked()
{
    // The user is asked first; a refusal returns before the busy check, so no busy box follows a
    // "no".
    if (!confirma(QString::fromUtf8("Atualizar Software Básico SAT?"), QStringLiteral("Confirma atualizar?"))
        || satOcupadoAgora(QStringLiteral("Atualizar Software SAT")))
        return;
    QMessageBox::information(this, QStringLiteral("Atualizar Software SAT"),
                             atualizarSoftwareSat(proximaSessaoSat(), codigoAtivacao()));
}

// Shows the device's log by decoding the sixth field of its reply.
void SatConfig::on_pushButton_log_clicked()
{
    if (satOcupadoAgora(QStringLiteral("Extrair Logs")))
        return;
    // The library call is made whatever the session mode is.
    const QString resposta = extrairLogsSat(proximaSessaoSat(), codigoAtivacao());
    // For example, a reply with six or more fields separated by "|" has the log, Base64-coded, as
    // field index 5.
    const QStringList campos = resposta.split(QLatin1Char('|'));
    ui->textEdit_log->clear();
    // A reply without the log field (an error, a missing library) is shown as it came.
    if (campos.size() < 6) {
        ui->textEdit_log->setPlainText(resposta);
        return;
    }
    // Base64 text that does not decode gives an empty or partial array, not an error.
    const QByteArray log = QByteArray::fromBase64(campos.at(5).toLatin1());
    // qstrnlen stops at the first zero byte within the decoded size, so any trailing zeros are not
    // shown.
    ui->textEdit_log->setPlainText(
        QString::fromUtf8(log.constData(), int(qstrnlen(log.constData(), uint(log.size())))));
}
