/*
 * Writes print jobs into the queue table and tells the printer's station to run its queue. The
 * enqueue functions turn a printer choice into a printer id and insert on the connection the
 * caller gives, so the caller's transaction decides whether the rows stay.
 * avisaServidorImpressaoId raises avisoServidorImpressao and starts enviarAviso, which opens a new
 * socket for each try and, on a timer, tries again until an answer matches or the tries run out.
 * Only an accepted answer lowers the flag. enviaSocket holds the write back until the connection
 * is up.
 */
#include "printing/filaimpressao.h"

#include "core/comandoestacao.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "data/qu_impressao.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// Worked wait: with these values, a station that never answers is given up after at most 5 × 10 s
// plus 4 × 15 s, about 110 s.
int EsperaAvisoImpressao::respostaMs = 10000;
int EsperaAvisoImpressao::novaTentativaMs = 15000;
int EsperaAvisoImpressao::tentativas = 5;

namespace {

// One try of a notice; a failed one schedules the next.
void enviarAviso(const QString &ip, quint16 porta, const QString &texto, int tentativa)
{
    // A socket per try: it only ever talks to this printer's station.
    auto *socket = new QTcpSocket(QCoreApplication::instance());
    // Signed anew at each try. A station of the previous version answers the whole text.
    const QByteArray assinado = ComandoEstacao::assinar(texto.toUtf8());
    const QByteArray esperado = texto.toUtf8() + QByteArrayLiteral(":ok");
    // Also accepted: the signed text followed by ":ok".
    const QByteArray esperadoAntigo = assinado + QByteArrayLiteral(":ok");
    // The lambdas capture by value, so the buffer and the done flag are shared pointers that the
    // readyRead, error and timeout handlers all see.
    auto resposta = std::make_shared<QByteArray>();
    auto terminado = std::make_shared<bool>(false);
    const auto encerrar = [=](bool aceito) {
        // The first of answer, error or timeout wins; a later one neither retries nor deletes the
        // socket a second time.
        if (*terminado)
            return;
        *terminado = true;
        socket->abort();
        // Deleted later, since this may run inside one of the socket's own signals.
        socket->deleteLater();
        if (aceito) {
            avisoServidorImpressao = false;
            return;
        }
        // tentativa starts at 1: with tentativas 5, tries 1 to 5 run, and the fifth failure only
        // logs.
        if (tentativa >= EsperaAvisoImpressao::tentativas) {
            qCWarning(lcPrinting) << "aviso ao servidor de impressão sem resposta após" << tentativa << "tentativas";
            return;
        }
        // The application is the context, as the socket is already on its way out.
        QTimer::singleShot(EsperaAvisoImpressao::novaTentativaMs, QCoreApplication::instance(),
                           [=] { enviarAviso(ip, porta, texto, tentativa + 1); });
    };
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
        *resposta += socket->readAll();
        // The answer may come in pieces: a beginning of the expected one waits for the rest.
        if (resposta->contains(esperado) || resposta->contains(esperadoAntigo))
            encerrar(true);
        else if (!esperado.startsWith(*resposta) && !esperadoAntigo.startsWith(*resposta))
            encerrar(false);
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [=] { encerrar(false); });
    // Tied to the socket, so the timer dies with it and cannot fire after an early end.
    QTimer::singleShot(EsperaAvisoImpressao::respostaMs, socket, [=] { encerrar(false); });
    enviaSocket(socket, ip, porta, QString::fromUtf8(assinado));
}

} // namespace

bool enfileiraImpressao(const QSqlDatabase &db, int pedido, const QString &espec, int tipo, int nummesa, qint64 comanda,
                        const QString &texto)
{
    // An empty name touches no database at all.
    if (espec.section(QLatin1Char(':'), 0, 0).isEmpty())
        return true;
    const int id = QueryUtility::Impressao::LerIdImpressora(espec);
    // An id of 0 means no printer matched the choice.
    if (id == 0) {
        qCDebug(lcPrinting) << "enfileiraImpressao: impressora inexistente" << espec;
        return false;
    }
    return QueryUtility::Impressao::GravarFilaImpressao(id, pedido, QString(), tipo, nummesa, comanda, texto, db);
}

bool enfileiraAvulso(int idImpressora, int pedido, int tipo, const QString &arquivo)
{
    // An id of 0 returns false before any write.
    return idImpressora != 0 && gravarNumaUnidade(QSqlDatabase::database(), [&] {
               return QueryUtility::Impressao::GravarFilaImpressao(idImpressora, pedido, arquivo, tipo, 0, 0,
                                                                   QString());
           });
}

QStringList impressorasDistintas(const QStringList &especs)
{
    QStringList r;
    QStringList nomes;
    for (const QString &espec : especs) {
        const QString nome = espec.section(QLatin1Char(':'), 0, 0);
        // Only the name before the first ":" counts: for "K:h1", "K:h2", "B:h1" the result is
        // "K:h1", "B:h1".
        if (nome.isEmpty() || nomes.contains(nome))
            continue;
        nomes << nome;
        r << espec;
    }
    return r;
}

bool enfileiraImpressoes(const QSqlDatabase &db, int pedido, const QList<TrabalhoFila> &trabalhos)
{
    QStringList especs;
    for (const TrabalhoFila &t : trabalhos)
        if (!t.espec.section(QLatin1Char(':'), 0, 0).isEmpty())
            especs << t.espec;
    if (especs.isEmpty())
        return true;
    QHash<QString, int> ids;
    // One read for all names; if it fails, false is returned before any insert.
    if (!QueryUtility::Impressao::LerIdsImpressoras(especs, &ids))
        return false;
    QList<QueryUtility::Impressao::LinhaFilaImpressao> jobs;
    for (const TrabalhoFila &t : trabalhos) {
        const QString nome = t.espec.section(QLatin1Char(':'), 0, 0);
        if (nome.isEmpty())
            continue;
        const int id = ids.value(nome);
        // All rows are built before the single insert, so a missing printer here leaves nothing
        // queued.
        if (id == 0) {
            qCDebug(lcPrinting) << "enfileiraImpressoes: impressora inexistente" << t.espec;
            return false;
        }
        jobs.append({id, pedido, t.tipo, t.nummesa, t.comanda, t.texto});
    }
    return QueryUtility::Impressao::GravarFilaImpressaoLote(jobs, db);
}

int avisaServidorImpressao(const QString &espec)
{
    // The mode is checked before the lookup, so other modes read nothing.
    if (configuracoes().printModo != 3)
        return 0;
    return avisaServidorImpressaoId(QueryUtility::Impressao::LerIdImpressora(espec));
}

int avisaServidorImpressaoId(int idImpressora)
{
    if (configuracoes().printModo != 3 || idImpressora == 0)
        return 0;
    const QString texto = QStringLiteral("%1:%2").arg(sessao().estacao, QStringLiteral("print"));
    int porta = 0;
    const QString ip = QueryUtility::Impressao::LerIpPortaImpressora(idImpressora, porta);
    // The flag is raised before the address is checked: with no usable address it stays raised,
    // nothing is sent, and 1 is still returned.
    avisoServidorImpressao = true;
    if (ip.isEmpty() || porta <= 0 || porta > 65535)
        return 1;
    enviarAviso(ip, quint16(porta), texto, 1);
    return 1;
}

bool enviaSocket(QTcpSocket *socket, const QString &ip, quint16 porta, const QString &texto)
{
    // Written once connected: a flush while still connecting would lose the text.
    const QByteArray dados = texto.toUtf8();
    // The bytes are captured by value, so they outlive the caller's text.
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, dados] {
        socket->write(dados);
        socket->flush();
    });
    // Always returns true: a failed connection shows only through the socket's own signals.
    socket->connectToHost(ip, porta, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return true;
}
