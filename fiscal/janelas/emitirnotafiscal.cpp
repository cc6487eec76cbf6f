/*
 * Runs the coupon dialog for one order. setPedido reads the order's coupon rows, enables the
 * buttons for the not issued, cancelled or issued state, and may start an issue at once.
 * emitirCupom sends the sale to the SAT device through EmitirSat in mode 2, or through
 * EmitirDaruma in mode 1. EmitirSat first settles any session an earlier issue left pending,
 * records a new session, sends the sale XML and registers the returned CF-e: file first, then
 * database row, then the session is forgotten. Cancel and print act on the key of the last coupon
 * row, and satEmUso lets only one device operation run at a time in the dialog.
 */
#include "fiscal/janelas/emitirnotafiscal.h"
#include "ui_emitirnotafiscal.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_fiscal.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/servicocupom.h"
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>

// Each of these three is passed to selecionaAmbienteSat as the alternative to its configured
// value: the CNPJ and signature for the cancellation's ide, and the activation code for every
// device call.
const QString EmitirNotaFiscal::CNPJ_TESTE = QStringLiteral("16716114000172");
const QString EmitirNotaFiscal::ASSINATURA_TESTE = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
const QString EmitirNotaFiscal::CODIGO_ATIVACAO_TESTE = QStringLiteral("90817263");

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any earlier file as it was. A write of fewer bytes than the array holds also counts as a
// failure.
bool gravarBytes(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

QString caminhoNaPasta(const QString &chave)
{
    // A key K in folder D names D/K.xml; the key is not checked here.
    return QStringLiteral("%1/%2.xml").arg(configuracoes().dirCupons, chave);
}

// The coupon's file: in the coupon folder, or in the working directory where a coupon
// that could not be written to the folder was kept.
QString caminhoCupom(const QString &chave)
{
    const QString naPasta = caminhoNaPasta(chave);
    // The folder is tried first. When neither file exists the folder path is returned, so a
    // missing file only shows up when the caller reads it.
    if (QFileInfo(naPasta).isFile())
        return naPasta;
    const QString reserva = QDir::current().absoluteFilePath(chave + QStringLiteral(".xml"));
    return QFileInfo(reserva).isFile() ? reserva : naPasta;
}

// The device's document is read as any XML from outside: one it would not take has no key.
QString chaveDoCfe(const QByteArray &bytes)
{
    QDomDocument doc;
    // A document that does not parse gives an empty key, which chaveValida then refuses.
    if (!lerXml(bytes, &doc))
        return QString();
    // The key is read through lerAtributo from the infCFe element's Id attribute.
    return lerAtributo(doc.documentElement(), QStringLiteral("infCFe"), QStringLiteral("Id"));
}

} // namespace

// The device's reply names the coupon's file: only a key of the layout's form is taken.
bool EmitirNotaFiscal::chaveValida(const QString &chave)
{
    // \A and \z anchor the whole string, so a trailing newline or any extra text fails the match.
    // A valid key is CFe followed by exactly 44 digits, 47 characters in all.
    static const QRegularExpression forma(QStringLiteral("\\ACFe[0-9]{44}\\z"));
    return forma.match(chave).hasMatch();
}

QString EmitirNotaFiscal::textoChaveRecusada(const QString &chave)
{
    // Cut to 60 characters so a long reply does not flood the notice, and quoted so that any
    // blanks in it are visible.
    return chave.isEmpty() ? QStringLiteral("(nenhuma)") : QStringLiteral("\"%1\"").arg(chave.left(60));
}

EmitirNotaFiscal::CfeDevolvido EmitirNotaFiscal::lerCfeDevolvido(const QString &base64)
{
    CfeDevolvido c;
    const QByteArray todos = QByteArray::fromBase64(base64.toUtf8());
    c.bytes = todos;
    // The bytes kept, which are the ones later written to file, stop before the first NUL byte.
    const int zero = c.bytes.indexOf('\0');
    if (zero >= 0)
        c.bytes.truncate(zero);
    c.chave = chaveDoCfe(c.bytes);
    // The whole decode is parsed only when the cut copy yields no key and a NUL was found. Either
    // way, the bytes kept are the cut ones.
    if (c.chave.isEmpty() && zero >= 0)
        c.chave = chaveDoCfe(todos);
    return c;
}

bool EmitirNotaFiscal::gravarArquivoCfe(const CfeDevolvido &cfe, QString *caminho)
{
    *caminho = caminhoNaPasta(cfe.chave);
    if (gravarBytes(*caminho, cfe.bytes))
        return true;
    qCWarning(lcFiscal) << "Open the file for writing failed" << *caminho;
    // The signed document must not be lost: it goes to the working directory and the
    // cashier is told where, with its key.
    const QString reserva = QDir::current().absoluteFilePath(cfe.chave + QStringLiteral(".xml"));
    // *caminho moves to the working directory only when that write succeeds; otherwise it keeps
    // the folder path and false is returned.
    const bool gravado = gravarBytes(reserva, cfe.bytes);
    mostrarFalha(QStringLiteral("Cupom Fiscal"),
                 gravado ? QStringLiteral("Não foi possível gravar o cupom na pasta de cupons (%1).\n"
                                          "O arquivo foi gravado em %2.\nChave: %3")
                               .arg(configuracoes().dirCupons, reserva, cfe.chave)
                         : QStringLiteral("Não foi possível gravar o arquivo do cupom.\nChave: %1").arg(cfe.chave));
    if (gravado)
        *caminho = reserva;
    return gravado;
}

// Every model is parented to the dialog, so Qt frees them with it; only ui is deleted by hand.
EmitirNotaFiscal::EmitirNotaFiscal(Login *conexao, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::EmitirNotaFiscal),
      modelItens(new QSqlQueryModel(this)),
      modelPagamento(new QSqlQueryModel(this)),
      modelLoja(new QSqlQueryModel(this)),
      modelSatConfig(new QSqlQueryModel(this)),
      modelSatVenda(new QSqlQueryModel(this)),
      conexao(conexao)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The station's SAT set-up is read once, here; configSat and codigoAtivacao later read its
    // first row.
    QueryUtility::Fiscal::LerSatConfig(sessao().estacao, modelSatConfig);
    // All inputs start disabled; setPedido enables only what the order's coupon state allows.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->lineEdit_cpf), static_cast<QWidget *>(ui->pushButton),
          static_cast<QWidget *>(ui->pushButton_cancelar), static_cast<QWidget *>(ui->pushButton_imprimir)})
        w->setEnabled(false);
}

EmitirNotaFiscal::~EmitirNotaFiscal()
{
    delete ui;
}

EmitirNotaFiscal::EstadoCupom EmitirNotaFiscal::estadoCupom(const QSqlQueryModel *cupons)
{
    const int n = cupons->rowCount();
    if (n == 0)
        return EstadoCupom::NaoEmitido;
    // Only the last row decides: status 1 is a coupon in force, and any other status counts as
    // cancelled.
    return cupons->record(n - 1).value(QStringLiteral("status")).toInt() == 1 ? EstadoCupom::Emitido
                                                                              : EstadoCupom::Cancelado;
}

QString EmitirNotaFiscal::ultimoCupom(const QSqlQueryModel *cupons)
{
    const int n = cupons->rowCount();
    // The file-name column holds the coupon's key, which is the value compared with the CF-e key
    // elsewhere. It is empty when the order has no rows.
    return n == 0 ? QString() : cupons->record(n - 1).value(QStringLiteral("nomearquivo")).toString();
}

void EmitirNotaFiscal::setPedido(int idPedido, float valor, const QString &impressora, bool imprimir,
                                 const QString &documento, bool emitir, bool avisarServidor)
{
    this->idPedido = idPedido;
    this->impressora = impressora;
    this->imprimir = imprimir;
    this->avisarServidor = avisarServidor;
    ui->label_pedido->setText(
        QStringLiteral("Pedido:%1   Valor:R$%2").arg(numeroCurto(idPedido)).arg(Dinheiro::reais(valor).texto()));
    ui->lineEdit_cpf->setText(documento.trimmed());

    modelSatVenda->clear();
    // Re-read on every call, so the buttons reflect coupons issued or cancelled since the dialog
    // last looked.
    QueryUtility::Fiscal::LerSatVenda(idPedido, modelSatVenda);
    const EstadoCupom estado = estadoCupom(modelSatVenda);
    switch (estado) {
    // Not issued allows an issue. Cancelled allows a new issue and printing. Issued allows
    // cancelling and printing, but not another issue.
    case EstadoCupom::NaoEmitido:
        ui->label_status->setText(QStringLiteral("Status do Cupom: NÃO EMITIDO!"));
        ui->lineEdit_cpf->setEnabled(true);
        ui->pushButton->setEnabled(true);
        break;
    case EstadoCupom::Cancelado:
        ui->label_status->setText(QStringLiteral("Status do Cupom: CANCELADO!"));
        ui->pushButton_imprimir->setEnabled(true);
        ui->lineEdit_cpf->setEnabled(true);
        ui->pushButton->setEnabled(true);
        break;
    case EstadoCupom::Emitido:
        ui->pushButton_cancelar->setEnabled(true);
        ui->pushButton_imprimir->setEnabled(true);
        ui->label_status->setText(QStringLiteral("Status do Cupom: EMITIDO!"));
        break;
    }
    ui->checkBox_imprimir->setChecked(imprimir);

    // Without emitir, the dialog only shows the state.
    if (!emitir)
        return;
    // An order reaches the automatic emission again when a bill is closed twice or a
    // finishing is retried; its coupon in force must not be issued a second time.
    if (estado == EstadoCupom::Emitido) {
        qCDebug(lcFiscal) << "setPedido: cupom já emitido" << idPedido;
        // Flagged as requested, the same as after a real issue, although nothing is sent.
        emissaoSolicitada = true;
        return;
    }
    // Takes the same path as the issue button, including the document check.
    on_pushButton_clicked();
}

void EmitirNotaFiscal::on_pushButton_clicked()
{
    tipoDocumento = 0;
    if (satEmUso) {
        QMessageBox::critical(this, QStringLiteral("SAT"), QStringLiteral("SAT Ocupado!"));
        return;
    }
    const QString texto = ui->lineEdit_cpf->text();
    // An empty field or a valid CPF is type 2 and a valid CNPJ is type 1. Anything else stops
    // before the device is touched.
    if (texto.trimmed().isEmpty() || validaCPF(texto)) {
        tipoDocumento = 2;
    } else if (validaCNPJ(texto)) {
        tipoDocumento = 1;
    } else {
        QMessageBox::critical(this, QStringLiteral("CPF"), QStringLiteral("Erro na digitação!"));
        return;
    }
    documento = texto;
    emissaoSolicitada = true;
    // The dialog closes before the issue runs, and emissaoSolicitada stays true even if the issue
    // then fails.
    close();

    // satEmUso brackets the issue so that no other device call starts from this dialog meanwhile.
    // It is cleared however emitirCupom returns.
    satEmUso = true;
    if (!emitirCupom(idPedido, impressora, imprimir))
        QMessageBox::information(this, QStringLiteral("Cupom Fiscal"),
                                 QStringLiteral("Erro na emissão de Cupom Fiscal!!!"));
    satEmUso = false;
}

void EmitirNotaFiscal::on_pushButton_fechar_clicked()
{
    emissaoSolicitada = false;
    close();
}

void EmitirNotaFiscal::on_checkBox_imprimir_clicked()
{
    // Flips the stored flag on each click; setPedido sets the box from this flag.
    imprimir = !imprimir;
    qCDebug(lcFiscal) << (imprimir ? "true" : "false");
}

void EmitirNotaFiscal::on_pushButton_imprimir_clicked()
{
    qCDebug(lcFiscal) << "on_pushButton_imprimir_clicked" << idPedido << impressora;
    // Issues the coupon first when the order has no coupon row (see imprimirCupom).
    imprimirCupom(idPedido, impressora);
    close();
}

void EmitirNotaFiscal::on_pushButton_cancelar_clicked()
{
    // Closes whether or not the user confirms.
    if (confirma(QStringLiteral("Cancelar cupom Fiscal"), QStringLiteral("Confirma cancelamento de Cupom Fiscal?")))
        Cancelar(idPedido, impressora);
    close();
}

void EmitirNotaFiscal::mostrarFalha(const QString &titulo, const QString &texto)
{
    QMessageBox::information(this, titulo, texto);
}

void EmitirNotaFiscal::lerPedido(int idPedido)
{
    // Cleared before each query so that no rows from an earlier order remain.
    modelPagamento->clear();
    modelItens->clear();
    modelLoja->clear();
    QueryUtility::Fiscal::LerPagamentoSatPedido(idPedido, modelPagamento);
    QueryUtility::Itens::LerDetalhesPedido(idPedido, modelItens, 255);
    QueryUtility::Loja::LerRestaurante(modelLoja);
}

QString EmitirNotaFiscal::configSat(const char *coluna) const
{
    // A missing row or column reads as an empty string.
    return modelSatConfig->record(0).value(QLatin1String(coluna)).toString();
}

QString EmitirNotaFiscal::codigoAtivacao() const
{
    return selecionaAmbienteSat(configSat("codativacao"), CODIGO_ATIVACAO_TESTE);
}

bool EmitirNotaFiscal::emitirCupom(int idPedido, const QString &impressora, bool imprimir)
{
    // Mode 2 prints after a successful issue when printing was asked for. Mode 1 does not print
    // here. Any other mode issues nothing and returns false.
    if (sessao().modoSat == 2) {
        const bool emitido = EmitirSat(idPedido);
        if (emitido && imprimir)
            imprimirCupom(idPedido, impressora);
        return emitido;
    }
    if (sessao().modoSat == 1)
        return EmitirDaruma(idPedido);
    qCDebug(lcFiscal) << "emitirCupom: estação sem SAT" << idPedido;
    return false;
}

bool EmitirNotaFiscal::semRespostaDoSat(int idPedido)
{
    // Only a call still in progress blocks the issue; the notice names the order, and nothing is
    // sent.
    if (!satEmCurso())
        return false;
    mostrarFalha(QStringLiteral("Cupom Fiscal"),
                 QStringLiteral("O SAT não responde: um comando anterior ainda não terminou.\n"
                                "Nada foi enviado ao SAT para o pedido %1 agora: tente de novo em instantes.")
                     .arg(idPedido));
    return true;
}

bool EmitirNotaFiscal::EmitirSat(int idPedido)
{
    // A device still busy with a call that never returned is not asked anything.
    if (semRespostaDoSat(idPedido))
        return false;
    // An earlier issue of this order whose answer never came: the device says what became
    // of it before anything is sent again, so a sale is never declared twice.
    switch (resolverSessaoPendente(idPedido)) {
    case SessaoPendente::Nenhuma:
        break;
    case SessaoPendente::Registrada:
        return true;
    case SessaoPendente::Incerta:
        return false;
    }
    // Layout 0.07 is built with xmlVendaV07, and every other value with xmlVendaV08.
    const QString xml = configuracoes().versaoLayoutCfe == QLatin1String("0.07") ? xmlVendaV07(idPedido)
                                                                                 : xmlVendaV08(idPedido);
    qCDebug(lcFiscal) << "XML Venda" << resumoDocumento(xml);
    // An empty XML from either builder stops the issue with the NCM notice, before any session is
    // recorded.
    if (xml.isEmpty()) {
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("Há item do pedido sem classificação fiscal (NCM)!"));
        return false;
    }
    // The session is kept before the device is called: a crash or a lost answer leaves it
    // for the next issue to ask about.
    const int sessao = proximaSessaoSat();
    if (!ServicoCupom::registrarSessao(idPedido, ::sessao().estacao, sessaoDispositivo(sessao),
                                       Relogio::agoraSegundos())) {
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("Não foi possível registrar a sessão do SAT no banco de dados.\n"
                                    "O cupom do pedido %1 não foi enviado ao SAT.")
                         .arg(idPedido));
        return false;
    }
    const QString texto = enviarDadosVenda(sessao, codigoAtivacao(), xml);
    const RespostaSat resposta(texto);
    // Code 6000 with at least eight fields is a success: field 6 holds the Base64 CF-e and field 7
    // the date passed on to registrarCfe.
    if (resposta.codigo() == 6000 && resposta.tem(8))
        return registrarCfe(idPedido, lerCfeDevolvido(resposta.campo(6)), resposta.campo(7));
    if (texto == satSemResposta()) {
        // The device may have issued it: the session recorded above is asked about first
        // at the next issue.
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O SAT não respondeu em %1 segundos.\nO cupom do pedido %2 pode ter sido "
                                    "emitido: ao emitir de novo, o SAT será consultado antes, e o cupom não é emitido "
                                    "duas vezes.")
                         .arg(qMax(1, (tempoLimiteSatMs + 999) / 1000))
                         .arg(idPedido));
        return false;
    }
    // A refusal the device stated for this session, or no device at all: nothing was issued.
    const bool recusada = texto == satBibliotecaAusente() || texto == satOcupado()
        || (resposta.codigo() > 6000 && resposta.codigo() < 6100
            && resposta.campo(0).toInt() == sessaoDispositivo(sessao));
    if (recusada)
        ServicoCupom::esquecerSessao(idPedido);
    // A reply that lacks the fields read is a failure too (a missing library answers
    // with one field); then the whole reply is what the cashier needs to see.
    const QString mensagem = resposta.tem(4) ? resposta.campo(3)
        : texto.isEmpty()                    ? QStringLiteral("O SAT não respondeu.")
                                             : texto;
    mostrarFalha(QStringLiteral("Erro em EnviarDadosVenda"),
                 MensagemErroSat(resposta.campo(1)) + QLatin1Char('\n') + mensagem
                     + (recusada ? QString()
                                 : QStringLiteral("\nO cupom pode ter sido emitido: ao emitir de novo, o SAT será "
                                                  "consultado antes.")));
    return false;
}

EmitirNotaFiscal::SessaoPendente EmitirNotaFiscal::resolverSessaoPendente(int idPedido)
{
    QString estacao;
    int sessao = 0;
    bool falhou = false;
    // false with falhou unset means there is no pending session. falhou set means the read itself
    // failed, so nothing is issued.
    if (!QueryUtility::Fiscal::LerSatSessao(idPedido, &estacao, &sessao, &falhou)) {
        if (!falhou)
            return SessaoPendente::Nenhuma;
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("Não foi possível ler a sessão do SAT do pedido %1.\nNada foi emitido agora.")
                         .arg(idPedido));
        return SessaoPendente::Incerta;
    }
    // Only the device that got it knows about it.
    if (estacao != ::sessao().estacao) {
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O cupom do pedido %1 foi enviado ao SAT da estação %2, que não respondeu.\n"
                                    "Emita-o por aquela estação: o SAT dela será consultado antes.")
                         .arg(idPedido)
                         .arg(estacao));
        return SessaoPendente::Incerta;
    }
    // The query gets a fresh session number of its own; the pending number is the one asked about.
    const QString texto = consultarNumeroSessao(proximaSessaoSat(), codigoAtivacao(), sessao);
    const RespostaSat resposta(texto);
    qCDebug(lcFiscal) << "ConsultarNumeroSessao" << sessao << resposta.campo(1);
    if (resposta.codigo() == 6000 && resposta.tem(8)) {
        const CfeDevolvido cfe = lerCfeDevolvido(resposta.campo(6));
        // A coupon the order already knows (issued and cancelled since) is no pending issue.
        modelSatVenda->clear();
        QueryUtility::Fiscal::LerSatVenda(idPedido, modelSatVenda);
        // Every row is compared, not only the last, so a coupon that was cancelled later still
        // matches.
        for (int i = 0; i < modelSatVenda->rowCount(); ++i)
            if (modelSatVenda->record(i).value(QStringLiteral("nomearquivo")).toString() == cfe.chave) {
                ServicoCupom::esquecerSessao(idPedido);
                return SessaoPendente::Nenhuma;
            }
        if (!registrarCfe(idPedido, cfe, resposta.campo(7)))
            return SessaoPendente::Incerta;
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O SAT já tinha emitido o cupom do pedido %1 (a resposta não tinha chegado).\n"
                                    "O cupom foi registrado agora e não foi emitido de novo.\nChave: %2")
                         .arg(idPedido)
                         .arg(cfe.chave));
        return SessaoPendente::Registrada;
    }
    // The device ran no sale under that number, or refused it: it may be issued now.
    if (resposta.codigo() == 11003 || (resposta.codigo() > 6000 && resposta.codigo() < 6100)) {
        ServicoCupom::esquecerSessao(idPedido);
        return SessaoPendente::Nenhuma;
    }
    // Any other reply keeps the session. The notice shows field 3, or the first 200 characters of
    // the raw reply.
    mostrarFalha(QStringLiteral("Cupom Fiscal"),
                 QStringLiteral("Não foi possível saber do SAT se o cupom do pedido %1 foi emitido (sessão %2).\n"
                                "Nada foi emitido agora: tente de novo em instantes.\nResposta do SAT: %3")
                     .arg(idPedido)
                     .arg(sessao)
                     .arg(resposta.tem(4) ? resposta.campo(3) : texto.left(200)));
    return SessaoPendente::Incerta;
}

bool EmitirNotaFiscal::registrarCfe(int idPedido, const CfeDevolvido &cfe, const QString &data)
{
    if (!chaveValida(cfe.chave)) {
        // A reply without a key of the layout's form is not a coupon: nothing is named,
        // written or recorded after it.
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O SAT respondeu sem uma chave de cupom válida (CFe e 44 dígitos).\n"
                                    "Chave recebida: %1\nO cupom não foi registrado no pedido %2.")
                         .arg(textoChaveRecusada(cfe.chave))
                         .arg(idPedido));
        ServicoCupom::esquecerSessao(idPedido);
        return false;
    }
    QString caminho;
    // The file is written before the row is recorded; its result is returned only after a
    // successful record.
    const bool arquivo = gravarArquivoCfe(cfe, &caminho);
    if (!ServicoCupom::registrarEmissao(idPedido, cfe.chave, data)) {
        // A coupon the order does not know of would be a sale declared twice when the order
        // view issues it again: it is taken back at once. Not taken back, its session stays,
        // and the next issue finds it on the device and records it.
        if (cancelarNaoRegistrado(cfe)) {
            ServicoCupom::esquecerSessao(idPedido);
            mostrarFalha(QStringLiteral("Cupom Fiscal"),
                         QStringLiteral("O cupom não pôde ser registrado no pedido %1 e foi cancelado no SAT.\n"
                                        "Emita-o de novo pela tela do pedido.\nChave: %2")
                             .arg(idPedido)
                             .arg(cfe.chave));
            return false;
        }
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O cupom foi emitido, mas não foi registrado no pedido %1.\nChave: %2")
                         .arg(idPedido)
                         .arg(cfe.chave));
        return false;
    }
    ServicoCupom::esquecerSessao(idPedido);
    // true needs both the record and the file. A record made without a written file still forgets
    // the session, but returns false.
    return arquivo;
}

bool EmitirNotaFiscal::cancelarNaoRegistrado(const CfeDevolvido &venda)
{
    // Only mode 2 cancels here; every other mode reports that nothing was cancelled.
    if (sessao().modoSat != 2)
        return false;
    QDomDocument documento;
    lerXml(venda.bytes, &documento);
    // The cancellation carries the sale's customer document and is built without the XML
    // declaration.
    const QString pedido = XmlCancelamento(true, venda.chave, lerDocumentoDestinatario(documento.documentElement()));
    const RespostaSat resposta(cancelarUltimaVenda(proximaSessaoSat(), codigoAtivacao(), venda.chave, pedido));
    // Code 7000 with eight fields counts as cancelled. The cancellation file is written only when
    // its key is valid, and the write result does not change the return value.
    if (resposta.codigo() != 7000 || !resposta.tem(8))
        return false;
    // The cancellation's document is kept for the accountant like any other.
    const CfeDevolvido cancelamento = lerCfeDevolvido(resposta.campo(6));
    QString caminho;
    if (chaveValida(cancelamento.chave))
        gravarArquivoCfe(cancelamento, &caminho);
    return true;
}

// Returns the printer id when the queue takes the job, so the caller can notify the server.
// Returns 0 after a notice when it does not.
int EmitirNotaFiscal::enfileirarCupom(int idPedido, const QString &impressora, const QString &caminho, int tipo)
{
    const int idPrt = QueryUtility::Impressao::LerIdImpressora2(conexao, impressora);
    qCDebug(lcFiscal) << "ImprimirCupomFiscal " << idPrt << idPedido << caminho;
    if (enfileiraAvulso(idPrt, idPedido, tipo, caminho))
        return idPrt;
    mostrarFalha(QStringLiteral("Imprimir Cupom"),
                 QStringLiteral("Não foi possível enviar o cupom para a impressora \"%1\"!").arg(impressora));
    return 0;
}

void EmitirNotaFiscal::imprimirCupom(int idPedido, const QString &impressora)
{
    modelSatVenda->clear();
    QueryUtility::Fiscal::LerSatVenda(idPedido, modelSatVenda);
    // With no coupon row, printing becomes an issue with printing forced on, guarded by satEmUso
    // the same way as the issue button.
    if (modelSatVenda->rowCount() == 0) {
        qCDebug(lcFiscal) << "emitindo cupom fiscal " << idPedido;
        // Reached from the print button too, where no emission holds the device yet.
        if (satEmUso) {
            QMessageBox::critical(this, QStringLiteral("SAT"), QStringLiteral("SAT Ocupado!"));
            return;
        }
        satEmUso = true;
        if (!emitirCupom(idPedido, impressora, true))
            QMessageBox::information(this, QStringLiteral("Cupom Fiscal"),
                                     QStringLiteral("Erro na emissão de Cupom Fiscal!!!"));
        satEmUso = false;
        return;
    }
    qCDebug(lcFiscal) << "imprimindo cupom fiscal " << idPedido;
    const QString nome = ultimoCupom(modelSatVenda);
    qCDebug(lcFiscal) << "ImprimirDFW " << nome;
    const QString caminho = caminhoCupom(nome);
    // Mode 1 prints the coupon file through the framework. Mode 2 queues it as issued or cancelled
    // according to the last row's status. Other modes do nothing.
    if (sessao().modoSat == 1) {
        MensagemRetornoSat(this, iImprimirCFe_SAT_Daruma(caminho, "1"), QStringLiteral("Imprimir Cupom"));
    } else if (sessao().modoSat == 2) {
        const int tipo = estadoCupom(modelSatVenda) == EstadoCupom::Emitido ? TipoCupomFiscal : TipoCupomCancelado;
        const int idPrt = enfileirarCupom(idPedido, impressora, caminho, tipo);
        // The server is told only when the queue took the job and the dialog was asked to notify
        // it.
        if (idPrt != 0 && avisarServidor)
            avisaServidorImpressaoId(idPrt);
    }
}

int EmitirNotaFiscal::Cancelar(int idPedido, const QString &impressora)
{
    qCDebug(lcFiscal) << "EmitirNotaFiscal::Cancelar";
    // Returns -1 when stopped by a busy dialog, an unreadable file or a call still in progress.
    // Otherwise returns 0, including when there is nothing to cancel or the device refused.
    if (satEmUso) {
        QMessageBox::information(this, QStringLiteral("SAT"), QStringLiteral("SAT Ocupado!"));
        return -1;
    }
    // Works on modelSatVenda as it was last read; only a last row that is in force gets cancelled.
    if (estadoCupom(modelSatVenda) != EstadoCupom::Emitido)
        return 0;

    const QString chave = ultimoCupom(modelSatVenda);
    const QString arquivo = caminhoCupom(chave);
    QDomDocument venda;
    QString motivo;
    if (!lerXmlArquivo(arquivo, &venda, &motivo)) {
        mostrarFalha(QStringLiteral("Erro no Cancelamento do Cupom"),
                     QStringLiteral("Arquivo do cupom não encontrado ou ilegível:\n%1\n%2").arg(arquivo, motivo));
        return -1;
    }
    // The sale's customer document: the cancellation carries it as the sale did.
    const QString documentoVenda = lerDocumentoDestinatario(venda.documentElement());
    // Checked after the file is read, so a missing file is reported even while the device is busy.
    if (semRespostaDoSat(idPedido))
        return -1;

    satEmUso = true;
    if (sessao().modoSat == 1) {
        const int r = tCFeCancelarParametrizado_SAT_Daruma(documentoVenda, chave);
        MensagemRetornoSat(this, r, QStringLiteral("tCFeCancelarParametrizado_SAT_Daruma"));
        // Only idPedido is set: on this path the cancellation row carries no key and no date.
        CancelamentoCupom c;
        c.idPedido = idPedido;
        // Nothing still in force: recorded elsewhere, nothing to tell.
        if (r == 1 && ServicoCupom::registrarCancelamento(QSqlDatabase::database(), c).status == StatusCupom::Falhou)
            mostrarFalha(QStringLiteral("Cupom Fiscal"),
                         QStringLiteral("O cupom foi cancelado, mas o pedido %1 não foi atualizado.\nChave: %2")
                             .arg(idPedido)
                             .arg(chave));
    } else if (sessao().modoSat == 2) {
        const QString texto = cancelarUltimaVenda(proximaSessaoSat(), codigoAtivacao(), chave,
                                                  XmlCancelamento(true, chave, documentoVenda));
        const RespostaSat resposta(texto);
        // Long fields are logged through resumoDocumento and short ones through semDadosPessoais,
        // so the log never holds a whole document.
        for (int i = 0; i < resposta.campos.size(); ++i)
            qCDebug(lcFiscal) << "cancelamento: campo" << i
                              << (resposta.campo(i).size() > 60 ? resumoDocumento(resposta.campo(i))
                                                                : semDadosPessoais(resposta.campo(i)));
        // Parsed before the code is checked; only the two branches for code 7000 use the result.
        const CfeDevolvido cfe = lerCfeDevolvido(resposta.campo(6));
        if (resposta.codigo() == 7000 && resposta.tem(8) && !chaveValida(cfe.chave)) {
            mostrarFalha(QStringLiteral("Erro no Cancelamento do Cupom"),
                         QStringLiteral("O SAT respondeu sem uma chave de cancelamento válida (CFe e 44 dígitos).\n"
                                        "Chave recebida: %1\nO cancelamento não foi registrado no pedido %2.")
                             .arg(textoChaveRecusada(cfe.chave))
                             .arg(idPedido));
        } else if (resposta.codigo() == 7000 && resposta.tem(8)) {
            QString caminho;
            // The file result only decides whether the cancellation is printed; recording goes
            // ahead even when no file was written.
            const bool arquivo = gravarArquivoCfe(cfe, &caminho);
            // The cancellation's row and the marking of the order's rows go together, or
            // the newest row would still read as a coupon in force.
            CancelamentoCupom c;
            c.idPedido = idPedido;
            c.chave = cfe.chave;
            c.data = resposta.campo(7);
            const ResultadoCupom gravado = ServicoCupom::registrarCancelamento(QSqlDatabase::database(), c);
            if (gravado.status == StatusCupom::Falhou) {
                mostrarFalha(QStringLiteral("Cupom Fiscal"),
                             QStringLiteral("O cupom foi cancelado no SAT, mas o pedido %1 não foi atualizado.\n"
                                            "Chave do cancelamento: %2")
                                 .arg(idPedido)
                                 .arg(cfe.chave));
            } else if (gravado.status == StatusCupom::JaCancelado) {
                mostrarFalha(QStringLiteral("Cupom Fiscal"),
                             QStringLiteral("O cupom do pedido %1 já constava como cancelado (outra estação): o "
                                            "cancelamento não foi registrado de novo.\nChave do cancelamento: %2")
                                 .arg(idPedido)
                                 .arg(cfe.chave));
            } else if (arquivo) {
                // The cancellation is queued under its own file's path, and the server told, only
                // when it was freshly recorded and its file written.
                if (const int idPrt = enfileirarCupom(idPedido, impressora, caminho, TipoCupomCancelado))
                    avisaServidorImpressaoId(idPrt);
            }
        } else if (texto == satSemResposta() || texto == satOcupado()) {
            mostrarFalha(QStringLiteral("Erro no Cancelamento do Cupom"),
                         texto
                             + QStringLiteral("\nO cancelamento do cupom do pedido %1 não foi registrado: "
                                              "tente de novo em instantes.")
                                   .arg(idPedido));
        } else {
            const QString mensagem = resposta.tem(4) ? resposta.campo(3) : texto;
            mostrarFalha(QStringLiteral("Erro no Cancelamento do Cupom"),
                         MensagemErroSat(resposta.campo(1)) + QLatin1Char('\n') + mensagem);
        }
    }
    satEmUso = false;
    return 0;
}

QString EmitirNotaFiscal::XmlCancelamento(bool semDeclaracao, const QString &chave, const QString &documento) const
{
    QDomDocument doc;
    // When semDeclaracao is true the XML declaration is left out; both calls in this code pass
    // true.
    if (!semDeclaracao)
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement raiz = doc.createElement(QStringLiteral("CFeCanc"));
    doc.appendChild(raiz);
    // chave is passed to criaElemento together with the attribute name chCanc.
    QDomElement inf = criaElemento(doc, raiz, QStringLiteral("infCFe"), QString(), QStringLiteral("chCanc"), chave);
    QDomElement ide = criaElemento(doc, inf, QStringLiteral("ide"));
    criaElemento(doc, ide, QStringLiteral("CNPJ"), selecionaAmbienteSat(configSat("cnpj_sh"), CNPJ_TESTE));
    criaElemento(doc, ide, QStringLiteral("signAC"), selecionaAmbienteSat(configSat("sign_ac"), ASSINATURA_TESTE));
    // The cash register number is fixed at 001.
    criaElemento(doc, ide, QStringLiteral("numeroCaixa"), QStringLiteral("001"));
    // emit, total and infAdic are written empty.
    criaElemento(doc, inf, QStringLiteral("emit"));
    QDomElement dest = criaElemento(doc, inf, QStringLiteral("dest"));
    const QString digitos = somenteNumeros(documento);
    // Fourteen digits go as a CNPJ and any other non-empty count goes as a CPF. With no digits,
    // dest stays empty.
    if (!digitos.isEmpty())
        criaElemento(doc, dest, digitos.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), digitos);
    criaElemento(doc, inf, QStringLiteral("total"));
    criaElemento(doc, inf, QStringLiteral("infAdic"));
    // Indents one space per level.
    return doc.toString(1);
}

QString EmitirNotaFiscal::MensagemErroSat(const QString &codigo)
{
    static const QHash<int, QString> textos = {
        {6001, QStringLiteral("Código de ativação inválido")},
        {7001, QStringLiteral("Código de ativação inválido")},
        {6002, QStringLiteral("SAT ainda não ativado")},
        {6003, QStringLiteral("SAT não vinculado ao AC")},
        {6004, QStringLiteral("Vinculação do AC não confere")},
        {7004, QStringLiteral("Vinculação do AC não confere")},
        {6005, QStringLiteral("Tamanho do CF-e-SAT superior a 1.500KB")},
        {6006, QStringLiteral("SAT bloqueado pelo contribuinte")},
        {7006, QStringLiteral("SAT bloqueado pelo contribuinte")},
        {6007, QStringLiteral("SAT bloqueado pela SEFAZ")},
        {7007, QStringLiteral("SAT bloqueado pela SEFAZ")},
        {6008, QStringLiteral("SAT bloqueado por falta de comunicação")},
        {7008, QStringLiteral("SAT bloqueado por falta de comunicação")},
        {6009, QStringLiteral("SAT bloqueado, código de ativação incorreto")},
        {7009, QStringLiteral("SAT bloqueado, código de ativação incorreto")},
        {6010, QStringLiteral("Erro de validação do conteúdo")},
        {7010, QStringLiteral("Erro de validação do conteúdo")},
        {6098, QStringLiteral("SAT em processamento. Tente novamente")},
        {7098, QStringLiteral("SAT em processamento. Tente novamente")},
        {6099, QStringLiteral("SAT-Erro desconhecido na emissão")},
        {7002, QStringLiteral("Cupom inválido")},
        {7011, QStringLiteral("SAT bloqueado por vencimento do certificado digital")},
        {7099, QStringLiteral("Erro desconhecido no cancelamento")},
    };
    // For example, 6010 gives 6010-Erro de validação do conteúdo. An unknown or non-numeric code
    // keeps the code and gets the fallback text.
    return codigo + QLatin1Char('-') + textos.value(codigo.toInt(), QStringLiteral("SAT-Informe Admin"));
}
