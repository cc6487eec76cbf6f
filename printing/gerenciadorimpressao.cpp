#include "printing/gerenciadorimpressao.h"

#include "core/globais.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_impressao.h"
#include "printing/canais.h"
#include "printing/comandos.h"
#include "printing/impressao.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int CANAL_SISTEMA = -2;
constexpr int ESPERA_CONEXAO_MS = 3000;
// A refused connection answers at once; only a printer that keeps the screen waiting is
// left alone for a while.
constexpr int CONEXAO_LENTA_MS = 250;

int contadorConexoes = 0;

} // namespace

int GerenciadorImpressao::esperaRedeSegundos = 10;

// Its own connection, so that the run's claims and commits never mix with a transaction a
// window has open on the default one. No automatic reconnection: a connection lost inside
// a job must fail its commit, not silently start afresh. Another station holding a job
// gives way quickly: the job is simply skipped.
GerenciadorImpressao::GerenciadorImpressao(QObject *parent)
    : QObject(parent), m_conexao(QStringLiteral("zq_impressao_%1").arg(++contadorConexoes), {1, false})
{
    fechaSocketEm = Relogio::agora();
}

GerenciadorImpressao::~GerenciadorImpressao()
{
    // The list's query holds the connection, which goes with m_conexao.
    modeloFila.clear();
}

QSqlDatabase GerenciadorImpressao::conexao(bool reabrir)
{
    // The list of an earlier run must not hold a connection about to be replaced.
    modeloFila.clear();
    return m_conexao.db(reabrir);
}

void GerenciadorImpressao::mgrPrinters()
{
    if (tipoUsuario != 4 || !temImpressora || m_rodando)
        return;
    m_rodando = true;
    QSqlDatabase db = conexao(false);
    bool leu = db.isOpen() && QueryUtility::LerFilaImpressao(hostname, &modeloFila, db);
    if (!leu) {
        db = QSqlDatabase();
        db = conexao(true);
        leu = db.isOpen() && QueryUtility::LerFilaImpressao(hostname, &modeloFila, db);
    }
    if (!leu) {
        // Never serve the rows of an earlier run again.
        modeloFila.clear();
        m_rodando = false;
        return;
    }
    while (modeloFila.canFetchMore())
        modeloFila.fetchMore();
    const int linhas = modeloFila.rowCount();
    if (linhas > 0)
        QueryUtility::GravarAuditoria(QStringLiteral("mgrPrinters"));
    portaSerial.close();
    for (int i = 0; i < linhas; ++i)
        atender(db, i);

    // A connection never outlives its run, so the next job's address gets its own.
    if (socketImpressora.state() != QAbstractSocket::UnconnectedState) {
        socketImpressora.disconnectFromHost();
        if (socketImpressora.state() != QAbstractSocket::UnconnectedState)
            socketImpressora.abort();
    }
    redeLivre = true;
    if (!(filaImpressaoErro & 1) && contadorErro > 0)
        --contadorErro;
    m_rodando = false;
}

TrabalhoImpressao GerenciadorImpressao::lerTrabalho(int linha) const
{
    const QSqlRecord r = modeloFila.record(linha);
    TrabalhoImpressao t;
    t.fila = &modeloFila;
    t.linha = linha;
    t.pedido = r.value(0).toInt();
    t.idEndereco = r.value(1).toInt();
    t.path = r.value(2).toString();
    t.fabricante = r.value(3).toInt();
    t.arquivo = r.value(4).toString();
    t.tipo = r.value(5).toInt();
    t.nomeSistema = r.value(6).toString();
    t.nummesa = r.value(7).toInt();
    t.comanda = r.value(8).toLongLong();
    t.idFila = r.value(9).toInt();
    t.nickname = r.value(10).toString();
    t.texto = r.value(11).toString();
    const QStringList partes = t.path.split(QLatin1Char(':'));
    t.dispositivo = partes.value(0);
    t.mascara = partes.size() >= 2 ? partes.at(1).toInt() : 1;
    t.html = t.dispositivo.isEmpty();
    return t;
}

void GerenciadorImpressao::falha()
{
    filaImpressaoErro |= 1;
    contadorErro = 2;
}

void GerenciadorImpressao::atender(QSqlDatabase &db, int linha)
{
    const TrabalhoImpressao t = lerTrabalho(linha);
    const auto estado = [&t] { impressoraDesligada = filaImpressaoErro ? t.nomeSistema : QString(); };
    const int canal = t.html ? CANAL_SISTEMA : portaImpressora(t.dispositivo);

    // What can be settled without touching the job.
    QString host;
    quint16 porta = 0;
    QFile dispositivo;
    switch (canal) {
    case CanalNenhum:
        estado();
        return;
    case CanalRede: {
        if (!redeLivre)
            return;
        redeLivre = false;
        const QStringList partes = t.dispositivo.split(QLatin1Char('/'));
        if (partes.size() != 2) {
            falha();
            socketImpressora.abort();
            estado();
            return;
        }
        const QDateTime espera = m_esperaRede.value(t.dispositivo);
        if (espera.isValid() && Relogio::agora() < espera) {
            filaImpressaoErro |= 1;
            estado();
            return;
        }
        host = partes.at(0);
        porta = partes.at(1).toUShort();
        break;
    }
    case CanalArquivo:
        dispositivo.setFileName(t.dispositivo);
        if (!dispositivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
            falha();
            estado();
            return;
        }
        filaImpressaoErro &= ~1;
        // A device that just came back is only probed for a couple of runs.
        if (contadorErro != 0) {
            dispositivo.close();
            estado();
            return;
        }
        break;
    default:
        break;
    }

    Transacao transacao(db);
    if (!transacao) {
        qDebug() << "mgrPrinters: transação" << db.lastError().text();
        return;
    }
    // The claim: only the run whose delete removed the row prints the job.
    if (!QueryUtility::ApagarFilaImpressao(t.idFila, db)) {
        transacao.rollback();
        return;
    }
    QByteArray bloco;
    if (montar(t, bloco) != Montagem::Pronto) {
        transacao.rollback();
        return;
    }

    bool enviado = false;
    switch (canal) {
    case CANAL_SISTEMA:
        enviado = enviarSistema(t, bloco);
        break;
    case CanalSerial:
        enviado = enviarSerial(t, bloco);
        break;
    case CanalArquivo:
        enviado = dispositivo.write(bloco) == bloco.size() && dispositivo.flush();
        dispositivo.close();
        enviado = enviado && dispositivo.error() == QFileDevice::NoError;
        if (!enviado)
            falha();
        break;
    case CanalRede:
        enviado = enviarRede(t.dispositivo, host, porta, bloco);
        break;
    default:
        break;
    }
    if (enviado) {
        // A commit lost after the send prints the job again later: twice, never lost.
        if (!transacao.commit()) {
            qDebug() << "mgrPrinters: commit" << t.idFila << db.lastError().text();
            transacao.rollback();
        }
    } else {
        transacao.rollback();
    }
    estado();
}

bool GerenciadorImpressao::chamar(int tipo, const TrabalhoImpressao &t, int bit, QByteArray &bloco,
                                  Montagem &m) const
{
    const ConstrutorImpressao construtor = construtorImpressao(tipo);
    if (!construtor) {
        m = Montagem::SemConstrutor;
        return false;
    }
    if (!construtor(t, bit, bloco)) {
        m = Montagem::Falhou;
        return false;
    }
    return true;
}

GerenciadorImpressao::Montagem GerenciadorImpressao::montar(const TrabalhoImpressao &t, QByteArray &bloco) const
{
    const int tipo = t.tipo & ~FlagPreparo;
    Montagem m = Montagem::Pronto;
    switch (tipo) {
    case TipoPedido:
    case TipoFechamentoConta:
    case TipoPedidoMesa:
        if (!(t.tipo & FlagPreparo)) {
            if (t.mascara & DestinoCupom)
                chamar(tipo, t, DestinoCupom, bloco, m);
            return m;
        }
        if (tipoEstabelecimento != 0)
            return m;
        for (qint64 bit = DestinoChapa; bit <= t.mascara; bit <<= 1) {
            if ((t.mascara & bit) && !chamar(tipo, t, int(bit), bloco, m))
                return m;
        }
        return m;
    case TipoCupomFiscal:
    case TipoCupomCancelado:
    case TipoParcela:
    case TipoFechamentoCaixa:
    case TipoRelatorioCategoria:
        chamar(tipo, t, 0, bloco, m);
        return m;
    case TipoPagamento:
    case TipoVale:
        if (chamar(tipo, t, 0, bloco, m))
            chamar(tipo, t, 0, bloco, m);
        return m;
    case TipoGaveta:
        bloco = prtGaveta(t.fabricante, std::move(bloco), t.html);
        return m;
    case TipoTextoLivre:
        if (t.html) {
            QString texto = t.texto;
            texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            bloco += texto.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")).toUtf8();
            bloco += "<br>";
            bloco += RODAPE_IMPRESSAO;
            bloco += "<br><br><br>";
        } else {
            bloco += textoImpressora(t.texto);
            bloco = prtAlinhamento(t.fabricante, std::move(bloco), 1, false);
            bloco += linhaUtf8(QString::fromLatin1(RODAPE_IMPRESSAO));
            bloco = prtAlinhamento(t.fabricante, std::move(bloco), 0, false);
            bloco += "\r\n\r\n";
            bloco = prtCorte(t.fabricante, std::move(bloco), false);
        }
        return m;
    default:
        return m;
    }
}

bool GerenciadorImpressao::enviarSistema(const TrabalhoImpressao &t, const QByteArray &bloco)
{
    const int fim = bloco.indexOf('\0');
    const QString texto = QString::fromUtf8(fim < 0 ? bloco : bloco.left(fim));
    const ResultadoSistema r = imprimeTexto(texto, t.nomeSistema, true, m_janela ? m_janela : QApplication::activeWindow());
    if (r == ResultadoSistema::Impresso || r == ResultadoSistema::Cancelado) {
        filaImpressaoErro &= ~1;
        return true;
    }
    qDebug() << "mgrPrinters: impressora do sistema" << t.nomeSistema << (r == ResultadoSistema::NaoListada ? "não listada" : "falhou");
    falha();
    return false;
}

bool GerenciadorImpressao::enviarSerial(const TrabalhoImpressao &t, const QByteArray &bloco)
{
    portaSerial.setPortName(t.dispositivo);
    portaSerial.setBaudRate(115200);
    int resultado;
    {
        SerialPortWriter escritor(&portaSerial);
        portaSerial.open(QIODevice::WriteOnly);
        escritor.write(bloco);
        resultado = escritor.aguardar();
    }
    portaSerial.close();
    if (resultado == SerialPortWriter::Enviado) {
        filaImpressaoErro &= ~1;
        return true;
    }
    falha();
    return false;
}

bool GerenciadorImpressao::enviarRede(const QString &endereco, const QString &host, quint16 porta,
                                      const QByteArray &bloco)
{
    socketImpressora.abort();
    QElapsedTimer tempo;
    tempo.start();
    socketImpressora.connectToHost(host, porta, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!socketImpressora.waitForConnected(ESPERA_CONEXAO_MS)) {
        socketImpressora.abort();
        falha();
        if (tempo.elapsed() >= CONEXAO_LENTA_MS)
            m_esperaRede.insert(endereco, Relogio::agora().addSecs(esperaRedeSegundos));
        return false;
    }
    m_esperaRede.remove(endereco);
    socketImpressora.write(bloco);
    while (socketImpressora.bytesToWrite() > 0) {
        if (!socketImpressora.waitForBytesWritten(ESPERA_CONEXAO_MS)) {
            socketImpressora.abort();
            falha();
            return false;
        }
    }
    filaImpressaoErro &= ~1;
    fechaSocketEm = Relogio::agora().addSecs(1);
    return true;
}
