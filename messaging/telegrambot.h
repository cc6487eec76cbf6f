// The station's Telegram bot: sends texts to the chats of staff and owner and polls the
// Bot API for updates (which are confirmed through the offset and handed on as signals).
#pragma once

#include "messaging/networking.h"
#include "messaging/telegramtypes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariant>

// Only pointers to QFile and QTimer appear here, so forward declarations are enough and code that
// includes the bot need not pull in those headers.
class QFile;
class QTimer;

namespace Telegram {

// The chat id a user row keeps in its e-mail column ("ID Telegram" in the users window):
// a non-zero whole number (groups have negative ids); 0 means the user gets no message.
qint64 chatIdDoUsuario(const QString &email);

// A QObject so it can emit the message and update signals and work with a QTimer; most calls below
// return a bool or a value type read from telegramtypes.h.
class Bot : public QObject
{
    Q_OBJECT
public:
    enum ChatAction {
        Typing = 0,
        UploadingPhoto,
        RecordingVideo,
        UploadingVideo,
        RecordingAudio,
        UploadingAudio,
        UploadingDocument,
        FindingLocation
    };

    Bot(const QString &token, bool updates = false, quint32 updateInterval = 1000, quint32 pollingTimeout = 0,
        QObject *parent = nullptr);
    ~Bot() override;

    // A chat id is text or an integer (64-bit ids included); true when the Bot API said ok.
    bool sendMessage(const QVariant &chatId, const QString &text, bool markdown = false,
                     bool disableWebPagePreview = false, qint32 replyToMessageId = -1,
                     const GenericReply &replyMarkup = GenericReply());

    // Follows the Bot API call of that name: updates with an id below offset are confirmed and not
    // returned again, limit caps how many come back, and timeout is the long-poll wait in seconds,
    // where 0 asks for an immediate reply.
    QList<Update> getUpdates(quint32 timeout, quint32 limit, quint32 offset);
    void pollUpdates();

    User getMe();
    // fromChatId is 64-bit like Chat::id, since group ids are negative and large; messageId is the
    // message's id within that source chat.
    bool forwardMessage(const QVariant &chatId, qint64 fromChatId, quint32 messageId);
    bool sendLocation(const QVariant &chatId, float latitude, float longitude, qint32 replyToMessageId = -1,
                      const GenericReply &replyMarkup = GenericReply());
    bool sendChatAction(const QVariant &chatId, ChatAction action);
    // Per the Bot API, cacheTime is in seconds and showAlert makes the client show a dialog
    // instead of a short notice at the top of the chat.
    bool answerCallbackQuery(const QVariant &callbackQueryId, const QString &text = QString(), bool showAlert = false,
                             const QString &url = QString(), quint32 cacheTime = 0);
    // The narrow types bound the arguments: limit fits in qint8, which covers the Bot API's range
    // of 1 to 100.
    UserProfilePhotos getUserProfilePhotos(qint64 userId, qint16 offset = -1, qint8 limit = -1);
    // Per the Bot API, getUpdates is refused while a webhook is set, so a bot that polls cannot
    // also keep one.
    bool setWebhook(const QString &url, QFile *certificate);
    File getFile(const QString &fileId);

    // Each send call comes in two forms: a QFile pointer uploads the file's bytes, while a file id
    // string resends a file already stored on Telegram's servers without uploading it again.
    bool sendPhoto(const QVariant &chatId, QFile *file, const QString &caption = QString(),
                   qint32 replyToMessageId = -1, const GenericReply &replyMarkup = GenericReply());
    bool sendPhoto(const QVariant &chatId, const QString &fileId, const QString &caption = QString(),
                   qint32 replyToMessageId = -1, const GenericReply &replyMarkup = GenericReply());
    bool sendAudio(const QVariant &chatId, QFile *file, qint64 duration = -1, const QString &performer = QString(),
                   const QString &title = QString(), qint32 replyToMessageId = -1,
                   const GenericReply &replyMarkup = GenericReply());
    bool sendAudio(const QVariant &chatId, const QString &fileId, qint64 duration = -1,
                   const QString &performer = QString(), const QString &title = QString(), qint32 replyToMessageId = -1,
                   const GenericReply &replyMarkup = GenericReply());
    bool sendDocument(const QVariant &chatId, QFile *file, qint32 replyToMessageId = -1,
                      const GenericReply &replyMarkup = GenericReply());
    bool sendDocument(const QVariant &chatId, const QString &fileId, qint32 replyToMessageId = -1,
                      const GenericReply &replyMarkup = GenericReply());
    bool sendSticker(const QVariant &chatId, QFile *file, qint32 replyToMessageId = -1,
                     const GenericReply &replyMarkup = GenericReply());
    bool sendSticker(const QVariant &chatId, const QString &fileId, qint32 replyToMessageId = -1,
                     const GenericReply &replyMarkup = GenericReply());
    bool sendVideo(const QVariant &chatId, QFile *file, qint64 duration = -1, const QString &caption = QString(),
                   qint32 replyToMessageId = -1, const GenericReply &replyMarkup = GenericReply());
    bool sendVideo(const QVariant &chatId, const QString &fileId, qint64 duration = -1,
                   const QString &caption = QString(), qint32 replyToMessageId = -1,
                   const GenericReply &replyMarkup = GenericReply());
    bool sendVoice(const QVariant &chatId, QFile *file, qint64 duration = -1, qint32 replyToMessageId = -1,
                   const GenericReply &replyMarkup = GenericReply());
    bool sendVoice(const QVariant &chatId, const QString &fileId, qint64 duration = -1, qint32 replyToMessageId = -1,
                   const GenericReply &replyMarkup = GenericReply());

signals:
    // The types are written with their namespace so the signal signatures match the names declared
    // with Q_DECLARE_METATYPE, which queued connections look up by text.
    void message(const Telegram::Message &message);
    void update(const Telegram::Update &update);

private:
    // params is taken by value, so the fields one call adds to it never reach the caller's list or
    // a later call.
    bool enviaTexto(const QVariant &chatId, const QString &payload, ParameterList params, qint32 replyToMessageId,
                    const GenericReply &replyMarkup, const QString &nomePayload, const QString &endpoint);
    bool enviaArquivo(const QVariant &chatId, QFile *file, ParameterList params, qint32 replyToMessageId,
                      const GenericReply &replyMarkup, const QString &nomePayload, const QString &endpoint);
    static bool chatIdValido(const QVariant &chatId);
    static bool lerArquivo(QFile *file, HttpParameter *parametro);

    // Bot API replies wrap their payload in a JSON object with an ok flag and a result value;
    // these three read that envelope from the raw reply body.
    bool respostaOk(const QByteArray &corpo) const;
    QJsonObject objetoResultado(const QByteArray &corpo) const;
    QJsonArray listaResultado(const QByteArray &corpo) const;

    Networking *net;
    QTimer *updateTimer;
    quint32 updateInterval;
    quint32 updateOffset;
    quint32 pollingTimeout;
};

} // namespace Telegram
