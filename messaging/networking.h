// One Bot API call: a method path and named parameters become one HTTPS request; the
// caller waits in a local event loop for the reply body.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QNetworkAccessManager;

struct HttpParameter
{
    HttpParameter() = default;
    HttpParameter(const QVariant &valor, bool arquivo = false, const QString &tipo = QStringLiteral("text/plain"),
                  const QString &nomeArquivo = QString());

    QByteArray value;
    bool isFile = false;
    QString mimeType = QStringLiteral("text/plain");
    QString fileName;
};

// Walked in ascending name order by every encoding.
typedef QMap<QString, HttpParameter> ParameterList;

namespace Telegram {

class Networking : public QObject
{
    Q_OBJECT
public:
    enum RequestKind { Get = 0, PostForm = 1, PostMultipart = 2 };

    explicit Networking(const QString &token, QObject *parent = nullptr);
    ~Networking() override;

    // The reply body, or empty bytes after any failure (including the time-out).
    QByteArray request(const QString &endpoint, const ParameterList &params, RequestKind kind);

    // application/x-www-form-urlencoded, names and values percent-encoded so that
    // "&", "=", "+", "%", line breaks and accents arrive as written.
    static QByteArray parameterToHttp(const ParameterList &params);
    // Draws 4 characters at a time until no file part contains the boundary.
    static QByteArray generateMultipartBoundary(const ParameterList &params, const std::function<int()> &gerador);
    static QByteArray generateMultipartBody(const ParameterList &params, const QByteArray &boundary);
    // The 94 characters the boundary is drawn from.
    static const QByteArray &alfabetoBoundary();

private:
    QNetworkAccessManager *m_nam;
    QString m_token;
};

} // namespace Telegram
