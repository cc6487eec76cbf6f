/*
 * Sends Qt messages into the live CapturaLog. The constructor installs tratar and keeps the
 * handler it replaced, and the destructor puts that handler back.
 */
#include "capturalog.h"

#include <QMutexLocker>

namespace {
CapturaLog *ativa = nullptr;
QMutex guarda;
} // namespace

CapturaLog::CapturaLog()
{
    QMutexLocker l(&guarda);
    ativa = this;
    m_anterior = qInstallMessageHandler(&CapturaLog::tratar);
}

CapturaLog::~CapturaLog()
{
    QMutexLocker l(&guarda);
    qInstallMessageHandler(m_anterior);
    ativa = nullptr;
}

void CapturaLog::tratar(QtMsgType, const QMessageLogContext &contexto, const QString &mensagem)
{
    QMutexLocker l(&guarda);
    if (!ativa)
        return;
    // guarda keeps ativa from being cleared during the append, and m_mutex keeps linhas() from
    // reading a list that is being changed.
    QMutexLocker m(&ativa->m_mutex);
    ativa->m_linhas << QStringLiteral("%1: %2").arg(
        QString::fromLatin1(contexto.category ? contexto.category : "default"), mensagem);
}

QStringList CapturaLog::linhas() const
{
    QMutexLocker l(&m_mutex);
    return m_linhas;
}

QStringList CapturaLog::encontrados(const QStringList &valores) const
{
    const QString tudo = texto();
    QStringList achados;
    // Empty values are skipped, since any text contains them; matching ignores case.
    for (const QString &v : valores)
        if (!v.isEmpty() && tudo.contains(v, Qt::CaseInsensitive))
            achados << v;
    return achados;
}
