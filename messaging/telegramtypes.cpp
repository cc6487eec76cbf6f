/*
 * Turns Bot API JSON replies into the plain value types of telegramtypes.h. Each constructor reads
 * its keys through the small helpers in the anonymous namespace, which give an empty string, 0 or
 * an empty object for a missing or mistyped key, so no reader fails. Nested values such as a
 * message's chat or a document's thumb are built by passing the inner object to the matching
 * constructor. Message reads optional parts only when their key is present, takes its type from
 * the last content key found, and deep-copies its owned reply chain when copied.
 */
#include "messaging/telegramtypes.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

namespace Telegram {

// QJsonValue keeps every JSON number as a double, so a string, null or missing value gives 0, and
// so does a number with a fraction or outside qint32: 3.5 and 2147483648 both read as 0, while
// -2147483648 is kept.
qint32 lerInteiro32(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined behaviour.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return 0;
    return static_cast<qint32>(d);
}

qint64 lerInteiro64(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Example: a group id of -1001234567890 passes this check and comes back unchanged, while
    // lerInteiro32 would turn it into 0.
    const double limite = 9007199254740992.0; // 2^53: beyond it a double skips integers
    if (d != std::floor(d) || d < -limite || d > limite)
        return 0;
    return static_cast<qint64>(d);
}

namespace {

QString texto(const QJsonObject &o, const char *chave)
{
    // A missing or non-string value converts to an empty QString.
    return o.value(QLatin1String(chave)).toString();
}

qint32 inteiro(const QJsonObject &o, const char *chave)
{
    return lerInteiro32(o.value(QLatin1String(chave)));
}

qint64 id64(const QJsonObject &o, const char *chave)
{
    return lerInteiro64(o.value(QLatin1String(chave)));
}

QJsonObject objeto(const QJsonObject &o, const char *chave)
{
    // A missing key or a non-object value gives an empty object, so the nested constructor finds
    // no keys and leaves its defaults.
    return o.value(QLatin1String(chave)).toObject();
}

bool tem(const QJsonObject &o, const char *chave)
{
    // True for a key present with a null value too; the readers below test presence, not value.
    return o.contains(QLatin1String(chave));
}

QDateTime momento(const QJsonObject &o, const char *chave)
{
    // A missing or unreadable timestamp reads as 0 and so becomes the Unix epoch in UTC rather
    // than an invalid QDateTime.
    return QDateTime::fromSecsSinceEpoch(id64(o, chave), Qt::UTC);
}

void acrescentaFotos(QList<PhotoSize> &lista, const QJsonValue &v)
{
    // A value that is not an array yields no elements; entries already in lista are kept.
    const QJsonArray a = v.toArray();
    for (const QJsonValue &e : a)
        lista.append(PhotoSize(e.toObject()));
}

} // namespace

User::User(const QJsonObject &json)
    : id(id64(json, "id")),
      firstName(texto(json, "first_name")),
      lastName(texto(json, "last_name")),
      username(texto(json, "username"))
{
}

Chat::Chat(const QJsonObject &json)
    : id(id64(json, "id")),
      username(texto(json, "username")),
      firstName(texto(json, "first_name")),
      lastName(texto(json, "last_name"))
{
    const QString t = texto(json, "type");
    // Only three type strings are mapped; any other, such as supergroup, leaves the default
    // Undefined.
    if (t == QLatin1String("private"))
        type = Private;
    else if (t == QLatin1String("group"))
        type = Group;
    else if (t == QLatin1String("channel"))
        type = Channel;
}

PhotoSize::PhotoSize(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      width(static_cast<qint16>(inteiro(json, "width"))),
      height(static_cast<qint16>(inteiro(json, "height"))),
      fileSize(inteiro(json, "file_size"))
{
}

Audio::Audio(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      duration(inteiro(json, "duration")),
      performer(texto(json, "performer")),
      title(texto(json, "title")),
      mimeType(texto(json, "mime_type")),
      fileSize(inteiro(json, "file_size"))
{
}

Document::Document(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      thumb(objeto(json, "thumb")),
      fileName(texto(json, "file_name")),
      mimeType(texto(json, "mime_type")),
      fileSize(inteiro(json, "file_size"))
{
}

Sticker::Sticker(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      width(static_cast<qint16>(inteiro(json, "width"))),
      height(static_cast<qint16>(inteiro(json, "height"))),
      thumb(objeto(json, "thumb")),
      fileSize(inteiro(json, "file_size"))
{
}

Video::Video(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      width(static_cast<qint16>(inteiro(json, "width"))),
      height(static_cast<qint16>(inteiro(json, "height"))),
      duration(inteiro(json, "duration")),
      thumb(objeto(json, "thumb")),
      mimeType(texto(json, "mime_type")),
      fileSize(inteiro(json, "file_size"))
{
}

Voice::Voice(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      duration(inteiro(json, "duration")),
      mimeType(texto(json, "mime_type")),
      fileSize(inteiro(json, "file_size"))
{
}

Contact::Contact(const QJsonObject &json)
    : phoneNumber(texto(json, "phone_number")),
      firstName(texto(json, "first_name")),
      lastName(texto(json, "last_name")),
      userId(id64(json, "user_id"))
{
}

Location::Location(const QJsonObject &json)
    : longitude(static_cast<float>(json.value(QLatin1String("longitude")).toDouble())),
      latitude(static_cast<float>(json.value(QLatin1String("latitude")).toDouble()))
{
}

Message::Message(const QJsonObject &json)
    : id(inteiro(json, "message_id")), date(momento(json, "date")), chat(objeto(json, "chat"))
{
    if (tem(json, "from"))
        from = User(objeto(json, "from"));
    if (tem(json, "forward_from"))
        forwardFrom = User(objeto(json, "forward_from"));
    if (tem(json, "forward_date"))
        forwardDate = momento(json, "forward_date");
    if (tem(json, "reply_to_message"))
        replyToMessage.reset(new Message(objeto(json, "reply_to_message")));

    // Content keys in type order: when several are present the last one names the type.
    if (tem(json, "text")) {
        text = texto(json, "text");
        type = TextMessage;
    }
    if (tem(json, "audio")) {
        audio = Audio(objeto(json, "audio"));
        type = AudioMessage;
    }
    if (tem(json, "document")) {
        document = Document(objeto(json, "document"));
        type = DocumentMessage;
    }
    if (tem(json, "photo")) {
        acrescentaFotos(photo, json.value(QLatin1String("photo")));
        type = PhotoMessage;
    }
    if (tem(json, "sticker")) {
        sticker = Sticker(objeto(json, "sticker"));
        type = StickerMessage;
    }
    if (tem(json, "video")) {
        video = Video(objeto(json, "video"));
        type = VideoMessage;
    }
    if (tem(json, "voice")) {
        voice = Voice(objeto(json, "voice"));
        type = VoiceMessage;
    }
    if (tem(json, "contact")) {
        contact = Contact(objeto(json, "contact"));
        type = ContactMessage;
    }
    if (tem(json, "location")) {
        location = Location(objeto(json, "location"));
        type = LocationMessage;
    }
    if (tem(json, "new_chat_participant")) {
        user = User(objeto(json, "new_chat_participant"));
        type = NewChatParticipant;
    }
    if (tem(json, "left_chat_participant")) {
        user = User(objeto(json, "left_chat_participant"));
        type = LeftChatParticipant;
    }
    if (tem(json, "new_chat_title")) {
        text = texto(json, "new_chat_title");
        type = NewChatTitle;
    }
    if (tem(json, "new_chat_photo")) {
        // new_chat_photo appends to the same photo list, so a message carrying both keys holds
        // both sets of sizes.
        acrescentaFotos(photo, json.value(QLatin1String("new_chat_photo")));
        type = NewChatPhoto;
    }
    if (tem(json, "delete_chat_photo")) {
        // Only the key's presence counts here; its value is never read, and chatEvent is set only
        // for these last two types.
        chatEvent = true;
        type = DeleteChatPhoto;
    }
    if (tem(json, "group_chat_created")) {
        chatEvent = true;
        type = GroupChatCreated;
    }
}

Message::Message(const Message &o)
    : id(o.id),
      date(o.date),
      chat(o.chat),
      from(o.from),
      forwardFrom(o.forwardFrom),
      forwardDate(o.forwardDate),
      replyToMessage(o.replyToMessage ? new Message(*o.replyToMessage) : nullptr),
      type(o.type),
      text(o.text),
      user(o.user),
      audio(o.audio),
      document(o.document),
      photo(o.photo),
      sticker(o.sticker),
      video(o.video),
      voice(o.voice),
      contact(o.contact),
      location(o.location),
      chatEvent(o.chatEvent)
{
}

Message &Message::operator=(const Message &o)
{
    if (this != &o) {
        // Copying into a temporary first and then moving leaves *this untouched if the deep copy
        // throws; the self check skips a needless copy of the chain.
        Message copia(o);
        *this = std::move(copia);
    }
    return *this;
}

// empty turns false only here, so a default CallbackQuery marks an update that carried none.
CallbackQuery::CallbackQuery(const QJsonObject &json) : id(texto(json, "id")), from(objeto(json, "from")), empty(false)
{
    if (tem(json, "message"))
        message = Message(objeto(json, "message"));
    if (tem(json, "inline_message_id"))
        inlineMessageId = texto(json, "inline_message_id");
    if (tem(json, "chat_instance"))
        chatInstance = texto(json, "chat_instance");
    if (tem(json, "data"))
        data = texto(json, "data");
    if (tem(json, "game_short_name"))
        gameShortName = texto(json, "game_short_name");
}

Update::Update(const QJsonObject &json)
    : id(static_cast<quint32>(inteiro(json, "update_id"))), message(objeto(json, "message"))
{
    if (tem(json, "callback_query"))
        callbackQuery = CallbackQuery(objeto(json, "callback_query"));
}

File::File(const QJsonObject &json)
    : fileId(texto(json, "file_id")),
      fileSize(tem(json, "file_size") ? inteiro(json, "file_size") : -1),
      filePath(texto(json, "file_path"))
{
}

UserProfilePhotos::UserProfilePhotos(const QJsonObject &json)
{
    const QJsonArray fotos = json.value(QLatin1String("photos")).toArray();
    // One inner list per photo, holding the sizes of that photo.
    for (const QJsonValue &f : fotos) {
        QList<PhotoSize> tamanhos;
        acrescentaFotos(tamanhos, f);
        photos.append(tamanhos);
    }
}

} // namespace Telegram
