// Keeps every log line written while it lives (any thread, any category), as
// "category: message", and hands the previous handler back when it goes.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CapturaLog
{
public:
    CapturaLog();
    ~CapturaLog();
    CapturaLog(const CapturaLog &) = delete;
    CapturaLog &operator=(const CapturaLog &) = delete;

    QStringList linhas() const;
    QString texto() const { return linhas().join(QLatin1Char('\n')); }
    // The values of the list that some line holds.
    QStringList encontrados(const QStringList &valores) const;

private:
    static void tratar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensagem);
    QtMessageHandler m_anterior = nullptr;
    mutable QMutex m_mutex;
    QStringList m_linhas;
};
