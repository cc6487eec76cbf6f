/*
 * Calls the Bot API: each public method gathers named parameters, sends them through Networking as
 * a GET, a form POST or a multipart POST, and turns the JSON reply into a success flag or a value
 * object. Each call waits for its reply. Sends with a text payload share enviaTexto and uploads
 * share enviaArquivo; both add chat_id, the payload under its field name, and the optional reply
 * id and markup. Most send methods come in a file form and a file-id form that differ only in
 * which of these two helpers they call. With updates on, pollUpdates fetches a batch, moves
 * updateOffset past it, emits each update and re-arms a single-shot timer, so a poll never
 * overlaps the previous one.
 */
#include "messaging/telegrambot.h"

#include "core/registro.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QTimer>

namespace Telegram {

namespace {

// A value outside the enum yields nullptr, which sendChatAction refuses.
const char *textoAcao(Bot::ChatAction acao)
{
    switch (acao) {
    case Bot::Typing:
        return "typing";
    case Bot::UploadingPhoto:
        return "upload_photo";
    case Bot::RecordingVideo:
        return "record_video";
    case Bot::UploadingVideo:
        return "upload_video";
    case Bot::RecordingAudio:
        return "record_audio";
    case Bot::UploadingAudio:
        return "upload_audio";
    case Bot::UploadingDocument:
        return "upload_document";
    case Bot::FindingLocation:
        return "find_location";
    }
    return nullptr;
}

// Anything that is not a JSON object, including the empty bytes of a failed request, yields an
// empty object.
QJsonObject objetoDe(const QByteArray &corpo)
{
    return QJsonDocument::fromJson(corpo).object();
}

} // namespace

Bot::Bot(const QString &token, bool updates, quint32 interval, quint32 timeout, QObject *parent)
    : QObject(parent),
      net(new Networking(token)),
      updateTimer(new QTimer(this)),
      updateInterval(interval),
      updateOffset(0),
      pollingTimeout(timeout)
{
    // Silences Qt's SSL warning category for the whole process. These rules replace any set
    // earlier through setFilterRules.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.network.ssl.warning=false"));
    // The first poll runs inside the constructor, which waits for its reply; later polls come from
    // the timer.
    if (updates) {
        updateTimer->setSingleShot(true);
        connect(updateTimer, &QTimer::timeout, this, &Bot::pollUpdates);
        pollUpdates();
    }
}

Bot::~Bot()
{
    // net has no parent, so it is deleted here; updateTimer is a child and goes with the object.
    delete net;
}

// Trims the text and reads it as a 64-bit integer; any other text gives 0. For example, " 12345 "
// gives 12345 and "abc" gives 0.
qint64 chatIdDoUsuario(const QString &email)
{
    bool ok = false;
    const qint64 id = email.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// Only string, int and 64-bit int variants pass; a quint32 or double chat id, for example, is
// refused.
bool Bot::chatIdValido(const QVariant &chatId)
{
    switch (static_cast<int>(chatId.type())) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// True only when the reply parses as an object whose ok field is true. Empty bytes from a failed
// request give false.
bool Bot::respostaOk(const QByteArray &corpo) const
{
    const QJsonObject o = objetoDe(corpo);
    if (o.isEmpty())
        return false;
    return o.value(QLatin1String("ok")).toBool();
}

// Returns an empty object when the reply is not JSON or ok is false, and the caller builds its
// value type from that.
QJsonObject Bot::objetoResultado(const QByteArray &corpo) const
{
    const QJsonObject o = objetoDe(corpo);
    if (o.isEmpty()) {
        qCCritical(lcMessaging) << "Got an empty response object";
        return QJsonObject();
    }
    if (!o.value(QLatin1String("ok")).toBool()) {
        qCWarning(lcMessaging) << "Result is not Ok";
        return QJsonObject();
    }
    return o.value(QLatin1String("result")).toObject();
}

// Returns an empty array on failure, which makes getUpdates return no updates.
QJsonArray Bot::listaResultado(const QByteArray &corpo) const
{
    const QJsonObject o = objetoDe(corpo);
    if (o.isEmpty()) {
        qCCritical(lcMessaging) << "Got an empty response object";
        return QJsonArray();
    }
    if (!o.value(QLatin1String("ok")).toBool()) {
        qCWarning(lcMessaging) << "Result is not Ok";
        return QJsonArray();
    }
    return o.value(QLatin1String("result")).toArray();
}

// params is taken by value, so the caller's list is untouched, and the fields added here overwrite
// entries of the same name. A negative replyToMessageId and an invalid markup leave their fields
// out. The payload, a text or a file id, travels as a plain form value.
bool Bot::enviaTexto(const QVariant &chatId, const QString &payload, ParameterList params, qint32 replyToMessageId,
                     const GenericReply &replyMarkup, const QString &nomePayload, const QString &endpoint)
{
    if (!chatIdValido(chatId)) {
        qCCritical(lcMessaging) << "Please provide a QString or int as chatId";
        return false;
    }
    params.insert(QStringLiteral("chat_id"), HttpParameter(chatId));
    params.insert(nomePayload, HttpParameter(payload));
    if (replyToMessageId >= 0)
        params.insert(QStringLiteral("reply_to_message_id"), HttpParameter(replyToMessageId));
    if (replyMarkup.isValid())
        params.insert(QStringLiteral("reply_markup"), HttpParameter(replyMarkup.serialize()));
    return respostaOk(net->request(endpoint, params, Networking::PostForm));
}

// Returns false for a null file or one that cannot be opened. A file already open is read from its
// current position and left open; one opened here is closed again. The MIME type is detected from
// the content, and the part is named by the last component of the file's path.
bool Bot::lerArquivo(QFile *file, HttpParameter *parametro)
{
    if (!file)
        return false;
    const bool abriAqui = !file->isOpen();
    if (abriAqui && !file->open(QIODevice::ReadOnly)) {
        qCCritical(lcMessaging, "Could not open file %s [%s]", qPrintable(file->fileName()),
                   qPrintable(file->errorString()));
        return false;
    }
    const QByteArray conteudo = file->readAll();
    if (abriAqui)
        file->close();
    const QString tipo = QMimeDatabase().mimeTypeForData(conteudo).name();
    *parametro = HttpParameter(conteudo, true, tipo, QFileInfo(file->fileName()).fileName());
    return true;
}

// The chat id is checked before the file is read. The whole file is held in memory, and multipart
// is needed because the payload is a file part.
bool Bot::enviaArquivo(const QVariant &chatId, QFile *file, ParameterList params, qint32 replyToMessageId,
                       const GenericReply &replyMarkup, const QString &nomePayload, const QString &endpoint)
{
    if (!chatIdValido(chatId)) {
        qCCritical(lcMessaging) << "Please provide a QString or int as chatId";
        return false;
    }
    HttpParameter arquivo;
    if (!lerArquivo(file, &arquivo))
        return false;
    params.insert(QStringLiteral("chat_id"), HttpParameter(chatId));
    params.insert(nomePayload, arquivo);
    if (replyToMessageId >= 0)
        params.insert(QStringLiteral("reply_to_message_id"), HttpParameter(replyToMessageId));
    if (replyMarkup.isValid())
        params.insert(QStringLiteral("reply_markup"), HttpParameter(replyMarkup.serialize()));
    return respostaOk(net->request(endpoint, params, Networking::PostMultipart));
}

bool Bot::sendMessage(const QVariant &chatId, const QString &text, bool markdown, bool disableWebPagePreview,
                      qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    ParameterList params;
    // parse_mode and disable_web_page_preview are sent only when requested.
    if (markdown)
        params.insert(QStringLiteral("parse_mode"), HttpParameter(QStringLiteral("Markdown")));
    if (disableWebPagePreview)
        params.insert(QStringLiteral("disable_web_page_preview"), HttpParameter(true));
    return enviaTexto(chatId, text, params, replyToMessageId, replyMarkup, QStringLiteral("text"),
                      QStringLiteral("/sendMessage"));
}

QList<Update> Bot::getUpdates(quint32 timeout, quint32 limit, quint32 offset)
{
    ParameterList params;
    params.insert(QStringLiteral("offset"), HttpParameter(offset));
    params.insert(QStringLiteral("limit"), HttpParameter(limit));
    params.insert(QStringLiteral("timeout"), HttpParameter(timeout));
    // The long-poll timeout is passed to the server. A failed or non-ok reply yields an empty
    // list.
    const QJsonArray lista = listaResultado(net->request(QStringLiteral("/getUpdates"), params, Networking::Get));
    QList<Update> updates;
    for (const QJsonValue &v : lista)
        updates.append(Update(v.toObject()));
    return updates;
}

void Bot::pollUpdates()
{
    const QList<Update> updates = getUpdates(pollingTimeout, 50, updateOffset);
    for (const Update &u : updates) {
        // updateOffset moves to one past the largest id seen; for example, ids 7 and 8 set it to 9
        // for the next call.
        if (u.id >= updateOffset)
            updateOffset = u.id + 1;
        emit message(u.message);
        emit update(u);
    }
    // The timer restarts only after the whole batch is emitted, whether or not any update arrived.
    updateTimer->start(static_cast<int>(updateInterval));
}

User Bot::getMe()
{
    const User u(objetoResultado(net->request(QStringLiteral("/getMe"), ParameterList(), Networking::Get)));
    // A result without an id or a first name is logged and replaced by a default User.
    if (u.id == 0 || u.firstName.isEmpty()) {
        qCCritical(lcMessaging) << "Got invalid user in "
                                << "/getMe";
        return User();
    }
    return u;
}

bool Bot::forwardMessage(const QVariant &chatId, qint64 fromChatId, quint32 messageId)
{
    // Only the target chat id is type-checked; fromChatId is already numeric.
    if (!chatIdValido(chatId)) {
        qCCritical(lcMessaging) << "Please provide a QString or int as chatId";
        return false;
    }
    ParameterList params;
    params.insert(QStringLiteral("chat_id"), HttpParameter(chatId));
    params.insert(QStringLiteral("from_chat_id"), HttpParameter(fromChatId));
    params.insert(QStringLiteral("message_id"), HttpParameter(messageId));
    return respostaOk(net->request(QStringLiteral("/forwardMessage"), params, Networking::PostForm));
}

bool Bot::sendLocation(const QVariant &chatId, float latitude, float longitude, qint32 replyToMessageId,
                       const GenericReply &)
{
    if (!chatIdValido(chatId)) {
        qCCritical(lcMessaging) << "Please provide a QString or int as chatId";
        return false;
    }
    // Carries two coordinate fields in place of a single payload.
    ParameterList params;
    params.insert(QStringLiteral("chat_id"), HttpParameter(chatId));
    params.insert(QStringLiteral("latitude"), HttpParameter(latitude));
    params.insert(QStringLiteral("longitude"), HttpParameter(longitude));
    if (replyToMessageId >= 0)
        params.insert(QStringLiteral("reply_to_message_id"), HttpParameter(replyToMessageId));
    return respostaOk(net->request(QStringLiteral("/sendLocation"), params, Networking::PostForm));
}

bool Bot::sendChatAction(const QVariant &chatId, ChatAction action)
{
    if (!chatIdValido(chatId)) {
        qCCritical(lcMessaging) << "Please provide a QString or int as chatId";
        return false;
    }
    // An action outside the enum fails here, before any request.
    const char *texto = textoAcao(action);
    if (!texto)
        return false;
    ParameterList params;
    params.insert(QStringLiteral("chat_id"), HttpParameter(chatId));
    params.insert(QStringLiteral("action"), HttpParameter(QString::fromLatin1(texto)));
    return respostaOk(net->request(QStringLiteral("/sendChatAction"), params, Networking::PostForm));
}

bool Bot::answerCallbackQuery(const QVariant &callbackQueryId, const QString &text, bool showAlert, const QString &url,
                              quint32 cacheTime)
{
    ParameterList params;
    // callbackQueryId is sent without the type check used for chat ids. Empty text and url, a
    // false showAlert and a zero cacheTime leave their fields out.
    params.insert(QStringLiteral("callback_query_id"), HttpParameter(callbackQueryId));
    if (!text.isEmpty())
        params.insert(QStringLiteral("text"), HttpParameter(text));
    if (showAlert)
        params.insert(QStringLiteral("show_alert"), HttpParameter(true));
    if (!url.isEmpty())
        params.insert(QStringLiteral("url"), HttpParameter(url));
    if (cacheTime != 0)
        params.insert(QStringLiteral("cache_time"), HttpParameter(cacheTime));
    return respostaOk(net->request(QStringLiteral("/answerCallbackQuery"), params, Networking::PostForm));
}

UserProfilePhotos Bot::getUserProfilePhotos(qint64 userId, qint16 offset, qint8 limit)
{
    ParameterList params;
    params.insert(QStringLiteral("user_id"), HttpParameter(userId));
    // A negative offset or limit leaves the field out, so 0 is still sent.
    if (offset >= 0)
        params.insert(QStringLiteral("offset"), HttpParameter(static_cast<int>(offset)));
    if (limit >= 0)
        params.insert(QStringLiteral("limit"), HttpParameter(static_cast<int>(limit)));
    return UserProfilePhotos(
        objetoResultado(net->request(QStringLiteral("/getUserProfilePhotos"), params, Networking::Get)));
}

bool Bot::setWebhook(const QString &url, QFile *certificate)
{
    HttpParameter certificado;
    // Fails without any request when the certificate is null or unreadable. The certificate
    // travels as a file part, hence multipart.
    if (!lerArquivo(certificate, &certificado))
        return false;
    ParameterList params;
    params.insert(QStringLiteral("url"), HttpParameter(url));
    params.insert(QStringLiteral("certificate"), certificado);
    return respostaOk(net->request(QStringLiteral("/setWebhook"), params, Networking::PostMultipart));
}

File Bot::getFile(const QString &fileId)
{
    ParameterList params;
    params.insert(QStringLiteral("file_id"), HttpParameter(fileId));
    // An empty object, after a failure, reaches File as it is.
    return File(objetoResultado(net->request(QStringLiteral("/getFile"), params, Networking::Get)));
}

// Upload form: the photo is read from file and sent as a multipart file part.
bool Bot::sendPhoto(const QVariant &chatId, QFile *file, const QString &caption, qint32 replyToMessageId,
                    const GenericReply &replyMarkup)
{
    ParameterList params;
    if (!caption.isEmpty())
        params.insert(QStringLiteral("caption"), HttpParameter(caption));
    return enviaArquivo(chatId, file, params, replyToMessageId, replyMarkup, QStringLiteral("photo"),
                        QStringLiteral("/sendPhoto"));
}

// File-id form: the id travels as the photo field of a form POST.
bool Bot::sendPhoto(const QVariant &chatId, const QString &fileId, const QString &caption, qint32 replyToMessageId,
                    const GenericReply &replyMarkup)
{
    ParameterList params;
    if (!caption.isEmpty())
        params.insert(QStringLiteral("caption"), HttpParameter(caption));
    return enviaTexto(chatId, fileId, params, replyToMessageId, replyMarkup, QStringLiteral("photo"),
                      QStringLiteral("/sendPhoto"));
}

namespace {
// A negative duration and an empty performer or title leave their fields out.
ParameterList parametrosAudio(qint64 duration, const QString &performer, const QString &title)
{
    ParameterList params;
    if (duration >= 0)
        params.insert(QStringLiteral("duration"), HttpParameter(duration));
    if (!performer.isEmpty())
        params.insert(QStringLiteral("performer"), HttpParameter(performer));
    if (!title.isEmpty())
        params.insert(QStringLiteral("title"), HttpParameter(title));
    return params;
}

// Duration and caption are sent even when negative or empty.
ParameterList parametrosVideo(qint64 duration, const QString &caption)
{
    ParameterList params;
    params.insert(QStringLiteral("duration"), HttpParameter(duration));
    params.insert(QStringLiteral("caption"), HttpParameter(caption));
    return params;
}

// Duration is sent whatever its value.
ParameterList parametrosVoz(qint64 duration)
{
    ParameterList params;
    params.insert(QStringLiteral("duration"), HttpParameter(duration));
    return params;
}
} // namespace

// Upload form; the fields from parametrosAudio join the file part.
bool Bot::sendAudio(const QVariant &chatId, QFile *file, qint64 duration, const QString &performer,
                    const QString &title, qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaArquivo(chatId, file, parametrosAudio(duration, performer, title), replyToMessageId, replyMarkup,
                        QStringLiteral("audio"), QStringLiteral("/sendAudio"));
}

// File-id form with the same optional audio fields as the upload.
bool Bot::sendAudio(const QVariant &chatId, const QString &fileId, qint64 duration, const QString &performer,
                    const QString &title, qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaTexto(chatId, fileId, parametrosAudio(duration, performer, title), replyToMessageId, replyMarkup,
                      QStringLiteral("audio"), QStringLiteral("/sendAudio"));
}

// Document upload with no fields beyond those enviaArquivo adds.
bool Bot::sendDocument(const QVariant &chatId, QFile *file, qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaArquivo(chatId, file, ParameterList(), replyToMessageId, replyMarkup, QStringLiteral("document"),
                        QStringLiteral("/sendDocument"));
}

// The document's file id goes as a form value.
bool Bot::sendDocument(const QVariant &chatId, const QString &fileId, qint32 replyToMessageId,
                       const GenericReply &replyMarkup)
{
    return enviaTexto(chatId, fileId, ParameterList(), replyToMessageId, replyMarkup, QStringLiteral("document"),
                      QStringLiteral("/sendDocument"));
}

// Sticker upload with no extra fields.
bool Bot::sendSticker(const QVariant &chatId, QFile *file, qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaArquivo(chatId, file, ParameterList(), replyToMessageId, replyMarkup, QStringLiteral("sticker"),
                        QStringLiteral("/sendSticker"));
}

// The sticker's file id goes as a form value.
bool Bot::sendSticker(const QVariant &chatId, const QString &fileId, qint32 replyToMessageId,
                      const GenericReply &replyMarkup)
{
    return enviaTexto(chatId, fileId, ParameterList(), replyToMessageId, replyMarkup, QStringLiteral("sticker"),
                      QStringLiteral("/sendSticker"));
}

// Video upload; duration and caption are always present.
bool Bot::sendVideo(const QVariant &chatId, QFile *file, qint64 duration, const QString &caption,
                    qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaArquivo(chatId, file, parametrosVideo(duration, caption), replyToMessageId, replyMarkup,
                        QStringLiteral("video"), QStringLiteral("/sendVideo"));
}

// File-id form of sendVideo with the same fields.
bool Bot::sendVideo(const QVariant &chatId, const QString &fileId, qint64 duration, const QString &caption,
                    qint32 replyToMessageId, const GenericReply &replyMarkup)
{
    return enviaTexto(chatId, fileId, parametrosVideo(duration, caption), replyToMessageId, replyMarkup,
                      QStringLiteral("video"), QStringLiteral("/sendVideo"));
}

// Voice upload; duration is always present.
bool Bot::sendVoice(const QVariant &chatId, QFile *file, qint64 duration, qint32 replyToMessageId,
                    const GenericReply &replyMarkup)
{
    return enviaArquivo(chatId, file, parametrosVoz(duration), replyToMessageId, replyMarkup, QStringLiteral("voice"),
                        QStringLiteral("/sendVoice"));
}

// File-id form of sendVoice with the same duration field.
bool Bot::sendVoice(const QVariant &chatId, const QString &fileId, qint64 duration, qint32 replyToMessageId,
                    const GenericReply &replyMarkup)
{
    return enviaTexto(chatId, fileId, parametrosVoz(duration), replyToMessageId, replyMarkup, QStringLiteral("voice"),
                      QStringLiteral("/sendVoice"));
}

} // namespace Telegram
