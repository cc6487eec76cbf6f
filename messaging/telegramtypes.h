// Values the Bot API sends back, each filled from one JSON object of a reply. A missing
// key leaves the field at its empty value; ids of users and chats are 64-bit because real
// ones exceed 32 bits and group ids are negative.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QList>
#include <QString>
#include <memory>

namespace Telegram {

struct User
{
    User() = default;
    explicit User(const QJsonObject &json);

    // 0 when the key is missing or not a whole number within 2^53.
    qint64 id = 0;
    QString firstName;
    QString lastName;
    QString username;
};

struct Chat
{
    // Undefined is the default for any type string the JSON reader does not map.
    enum Type { Undefined = -1, Private = 0, Group = 1, Channel = 2 };

    Chat() = default;
    explicit Chat(const QJsonObject &json);

    qint64 id = 0;
    Type type = Undefined;
    QString username;
    QString firstName;
    QString lastName;
};

struct PhotoSize
{
    PhotoSize() = default;
    explicit PhotoSize(const QJsonObject &json);

    QString fileId;
    qint16 width = 0;
    qint16 height = 0;
    qint64 fileSize = 0;
};

struct Audio
{
    Audio() = default;
    explicit Audio(const QJsonObject &json);

    QString fileId;
    qint64 duration = 0;
    QString performer;
    QString title;
    QString mimeType;
    qint64 fileSize = 0;
};

struct Document
{
    Document() = default;
    explicit Document(const QJsonObject &json);

    QString fileId;
    // Built from the inner thumb object; without one it is a PhotoSize with an empty fileId and
    // zero sizes.
    PhotoSize thumb;
    QString fileName;
    QString mimeType;
    qint64 fileSize = 0;
};

struct Sticker
{
    Sticker() = default;
    explicit Sticker(const QJsonObject &json);

    QString fileId;
    qint16 width = 0;
    qint16 height = 0;
    PhotoSize thumb;
    qint64 fileSize = 0;
};

struct Video
{
    Video() = default;
    explicit Video(const QJsonObject &json);

    QString fileId;
    qint16 width = 0;
    qint16 height = 0;
    qint64 duration = 0;
    PhotoSize thumb;
    QString mimeType;
    qint64 fileSize = 0;
};

struct Voice
{
    Voice() = default;
    explicit Voice(const QJsonObject &json);

    QString fileId;
    qint64 duration = 0;
    QString mimeType;
    qint64 fileSize = 0;
};

struct Contact
{
    Contact() = default;
    explicit Contact(const QJsonObject &json);

    QString phoneNumber;
    QString firstName;
    QString lastName;
    qint64 userId = 0;
};

struct Location
{
    Location() = default;
    explicit Location(const QJsonObject &json);

    float longitude = 0.0f;
    float latitude = 0.0f;
};

// Message holds a unique_ptr, so without the hand-written copy operations it would be move-only,
// while Q_DECLARE_METATYPE and signals that pass it by value need it copyable.
struct Message
{
    enum Type {
        Undefined = -1,
        TextMessage = 0,
        AudioMessage,
        DocumentMessage,
        PhotoMessage,
        StickerMessage,
        VideoMessage,
        VoiceMessage,
        ContactMessage,
        LocationMessage,
        NewChatParticipant,
        LeftChatParticipant,
        NewChatTitle,
        NewChatPhoto,
        DeleteChatPhoto,
        GroupChatCreated
    };

    Message() = default;
    explicit Message(const QJsonObject &json);
    Message(const Message &outra);
    Message &operator=(const Message &outra);
    // The defaulted moves just hand over the reply pointer, so moving never copies the chain.
    Message(Message &&) noexcept = default;
    Message &operator=(Message &&) noexcept = default;
    ~Message() = default;

    qint32 id = 0;
    QDateTime date;
    Chat chat;
    User from;
    User forwardFrom;
    QDateTime forwardDate;
    std::unique_ptr<Message> replyToMessage; // owned: copied with the message
    // Set by the last content key the reader finds; Undefined when none is present.
    Type type = Undefined;
    // The message text, or the new title for NewChatTitle.
    QString text;
    // The member who joined or left, for NewChatParticipant and LeftChatParticipant.
    User user;
    Audio audio;
    Document document;
    // The sizes of a photo, or of the new chat photo for NewChatPhoto.
    QList<PhotoSize> photo;
    Sticker sticker;
    Video video;
    Voice voice;
    Contact contact;
    Location location;
    // True only for DeleteChatPhoto and GroupChatCreated, events with no content of their own.
    bool chatEvent = false;
};

struct CallbackQuery
{
    CallbackQuery() = default;
    explicit CallbackQuery(const QJsonObject &json);

    QString id;
    User from;
    Message message;
    QString inlineMessageId;
    QString chatInstance;
    QString data;
    QString gameShortName;
    // Stays true unless the JSON reader fills the query, so an Update without a callback query
    // keeps it true.
    bool empty = true;
};

struct Update
{
    Update() = default;
    explicit Update(const QJsonObject &json);

    quint32 id = 0;
    // Present in every Update; when the update carried no message its type stays Undefined.
    Message message;
    CallbackQuery callbackQuery;
};

struct File
{
    File() = default;
    explicit File(const QJsonObject &json);

    QString fileId;
    // -1 when the reply had no file_size key.
    qint64 fileSize = -1;
    QString filePath;
};

struct UserProfilePhotos
{
    UserProfilePhotos() = default;
    explicit UserProfilePhotos(const QJsonObject &json);

    QList<QList<PhotoSize>> photos;
};

// Reply markup accepted by the send methods; the plain value sends none.
class GenericReply
{
public:
    GenericReply() = default;
    virtual ~GenericReply() = default;
    GenericReply(const GenericReply &) = default;
    GenericReply &operator=(const GenericReply &) = default;

    // The base sends no markup: serialize gives an empty string and valid stays false; valid is
    // protected, so only a subclass can set it, and the send calls reach its serialize through
    // their const reference.
    virtual QString serialize() const { return QString(); }
    bool isValid() const { return valid; }

protected:
    bool valid = false;
};

// Number reading shared by the readers and the bot: a whole number within 32 bits, else 0.
qint32 lerInteiro32(const QJsonValue &v);
// A whole number that a double holds exactly (Bot API ids stay below 2^53), else 0.
qint64 lerInteiro64(const QJsonValue &v);

} // namespace Telegram

// Lets Message and Update be stored in QVariant and carried by queued signals, which needs the
// default and copy constructors declared above.
Q_DECLARE_METATYPE(Telegram::Message)
Q_DECLARE_METATYPE(Telegram::Update)
