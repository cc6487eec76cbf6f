/*
 * Tests that the Telegram record types, built straight from JSON objects, read each field and pick
 * the message and chat type. They also check how the records cope with out-of-range or mistyped
 * numbers and that nested replies are deep-copied. A local helper parses fixture text and stops
 * the run on malformed JSON, so a typo in a fixture cannot pass as a missing field. Data-driven
 * slots pair a _data table with a body that fetches its columns. No state is shared between slots.
 */
#include "messaging/telegramtypes.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Telegram;

namespace {
// Returns the root object. A fixture whose root is an array would give an empty object, because
// QJsonDocument::object() returns one for non-objects.
QJsonObject json(const char *texto)
{
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(texto), &erro);
    // qFatal ends the whole test binary rather than failing a single slot, since every later check
    // would be meaningless.
    if (erro.error != QJsonParseError::NoError)
        qFatal("fixture JSON inválido: %s", texto);
    return d.object();
}
} // namespace

class TstTelegramRegistros : public QObject
{
    Q_OBJECT
private slots:
    // The type is named by the last content key present, in type order, and each key
    // fills its own field.
    void tipoDaMensagem_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        // The expected enum values are carried as plain ints, so the column needs no extra
        // metatype registration.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("evento");

        QTest::newRow("texto") << QByteArray(R"({"message_id":1,"text":"olá"})") << int(Message::TextMessage)
                               << QString::fromUtf8("olá") << false;
        QTest::newRow("texto e local") << QByteArray(
            R"({"text":"aqui","location":{"longitude":-46.5,"latitude":-23.25}})")
                                       << int(Message::LocationMessage) << QStringLiteral("aqui") << false;
        QTest::newRow("titulo novo") << QByteArray(R"({"new_chat_title":"Cozinha"})") << int(Message::NewChatTitle)
                                     << QStringLiteral("Cozinha") << false;
        // The title is stored in the same text field, so the later key's value "b" replaces the
        // "a" read from text.
        QTest::newRow("texto e titulo") << QByteArray(R"({"text":"a","new_chat_title":"b"})")
                                        << int(Message::NewChatTitle) << QStringLiteral("b") << false;
        QTest::newRow("foto apagada") << QByteArray(R"({"delete_chat_photo":true})") << int(Message::DeleteChatPhoto)
                                      << QString() << true;
        // The key's presence decides the type, not its value: false still yields GroupChatCreated
        // and a chat event.
        QTest::newRow("grupo criado") << QByteArray(R"({"group_chat_created":false})") << int(Message::GroupChatCreated)
                                      << QString() << true;
        // The participant key fills its own field, so the text "x" read earlier survives.
        QTest::newRow("participante") << QByteArray(R"({"text":"x","new_chat_participant":{"id":7}})")
                                      << int(Message::NewChatParticipant) << QStringLiteral("x") << false;
        // With no content key the type stays Undefined, the text stays null and no event is
        // flagged.
        QTest::newRow("sem conteudo") << QByteArray(R"({"message_id":3,"date":5})") << int(Message::Undefined)
                                      << QString() << false;
    }
    void tipoDaMensagem()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(bool, evento);
        // QByteArray keeps a terminating null, so constData() can go to the const char* helper.
        const Message m(json(fixture.constData()));
        QCOMPARE(int(m.type), tipo);
        QCOMPARE(m.text, texto);
        QCOMPARE(m.chatEvent, evento);
    }

    void conteudoDosCampos()
    {
        // Fills nearly every kind of field at once, so that defaults for absent keys and values
        // for present ones are checked side by side.
        const Message m(json(R"({
            "message_id": 99, "date": 86400,
            "chat": {"id": 12, "type": "group", "username": "loja"},
            "from": {"id": 5, "first_name": "Ana", "last_name": "Souza", "username": "ana"},
            "forward_date": 172800,
            "photo": [{"file_id":"a","width":90,"height":60,"file_size":100},
                      {"file_id":"b","width":320,"height":240},
                      {"file_id":"c","width":1280,"height":960,"file_size":90000}],
            "location": {"longitude": -46.625, "latitude": -23.5}
        })"));
        QCOMPARE(m.id, 99);
        // One day after the epoch, whatever the local time zone.
        QCOMPARE(m.date.toUTC(), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
        QCOMPARE(m.forwardDate.toSecsSinceEpoch(), qint64(172800));
        QCOMPARE(m.chat.id, qint64(12));
        QCOMPARE(m.chat.type, Chat::Group);
        QCOMPARE(m.from.firstName, QStringLiteral("Ana"));
        QCOMPARE(m.from.lastName, QStringLiteral("Souza"));
        // forward_from is absent, so its user keeps the default id 0.
        QCOMPARE(m.forwardFrom.id, qint64(0));
        QCOMPARE(m.photo.size(), 3);
        QCOMPARE(m.photo.at(0).fileId, QStringLiteral("a"));
        QCOMPARE(m.photo.at(1).fileId, QStringLiteral("b"));
        // The second size has no file_size, so that field reads 0 instead of borrowing a
        // neighbour's value.
        QCOMPARE(m.photo.at(1).fileSize, qint64(0));
        // The sizes keep their array order, and the last and largest is not singled out.
        QCOMPARE(m.photo.at(2).width, qint16(1280));
        QCOMPARE(m.location.longitude, -46.625f);
        QCOMPARE(m.location.latitude, -23.5f);
        // Both photo and location are present. Location is later in type order, so it names the
        // type.
        QCOMPARE(m.type, Message::LocationMessage);
        // Without reply_to_message, the reply pointer stays null.
        QVERIFY(!m.replyToMessage);
    }

    void fotoTemTipoFoto()
    {
        // A photo alone gives PhotoMessage, and all three sizes are kept.
        const Message m(json(R"({"photo":[{"file_id":"p1"},{"file_id":"p2"},{"file_id":"p3"}]})"));
        QCOMPARE(m.type, Message::PhotoMessage);
        QCOMPARE(m.photo.size(), 3);
        QCOMPARE(m.photo.at(2).fileId, QStringLiteral("p3"));
    }

    // Real user ids exceed 32 bits and group ids are negative 64-bit numbers.
    void identificadores64_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("pequeno") << QByteArray("42") << qint64(42);
        QTest::newRow("acima de 32 bits") << QByteArray("5123456789") << qint64(5123456789LL);
        QTest::newRow("supergrupo") << QByteArray("-1001234567890") << qint64(-1001234567890LL);
        // Fractional, quoted and huge values all read as 0 rather than being truncated, converted
        // from text or saturated.
        QTest::newRow("fracionario") << QByteArray("12.5") << qint64(0);
        QTest::newRow("texto") << QByteArray("\"42\"") << qint64(0);
        QTest::newRow("alem de 2^53") << QByteArray("1e300") << qint64(0);
    }
    void identificadores64()
    {
        QFETCH(QByteArray, valor);
        QFETCH(qint64, esperado);
        const QByteArray v = valor;
        // One value is written into all three id fields, so each field's 64-bit reading is checked
        // with the same input.
        const Message m(QJsonDocument::fromJson("{\"chat\":{\"id\":" + v + "},\"from\":{\"id\":" + v
                                                + "},\"contact\":{\"user_id\":" + v + "}}")
                            .object());
        QCOMPARE(m.chat.id, esperado);
        QCOMPARE(m.from.id, esperado);
        QCOMPARE(m.contact.userId, esperado);
    }

    // The other integer fields keep the 32-bit reading; 16-bit fields keep the low bits.
    void inteirosEstreitos()
    {
        // 70000 is 0x11170, and keeping the low 16 bits gives 0x1170 (4464). A file size of
        // 3000000000 does not fit a 32-bit int, so it reads as 0.
        const PhotoSize p(json(R"({"width":70000,"height":-2,"file_size":3000000000})"));
        QCOMPARE(p.width, qint16(70000 & 0xffff));
        QCOMPARE(p.height, qint16(-2));
        QCOMPARE(p.fileSize, qint64(0));
        // A non-integer duration and a quoted size both fall back to 0.
        const Voice v(json(R"({"duration":2.5,"file_size":"10"})"));
        QCOMPARE(v.duration, qint64(0));
        QCOMPARE(v.fileSize, qint64(0));
    }

    void tipoDoChat_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::newRow("private") << "private" << int(Chat::Private);
        QTest::newRow("group") << "group" << int(Chat::Group);
        QTest::newRow("channel") << "channel" << int(Chat::Channel);
        // Matching is exact and lowercase. A capitalised name or the unlisted "supergroup" maps to
        // Undefined.
        QTest::newRow("maiusculas") << "Private" << int(Chat::Undefined);
        QTest::newRow("supergroup") << "supergroup" << int(Chat::Undefined);
        QTest::newRow("ausente") << QString() << int(Chat::Undefined);
    }
    void tipoDoChat()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QJsonObject o;
        // A null QString means the key is left out entirely, which tests absence rather than an
        // empty type string.
        if (!texto.isNull())
            o.insert(QStringLiteral("type"), texto);
        QCOMPARE(int(Chat(o).type), tipo);
    }

    void atualizacaoSoComCallback()
    {
        // The update carries only callback_query. The top-level message must stay default while
        // the message nested in the callback is fully read.
        const Update u(json(R"({"update_id":77,"callback_query":{"id":"cb1","from":{"id":9,"first_name":"Bia"},
            "data":"ok","message":{"message_id":4,"text":"escolha"}}})"));
        QCOMPARE(u.id, quint32(77));
        QCOMPARE(u.message.id, 0);
        QVERIFY(u.message.text.isEmpty());
        QCOMPARE(u.message.type, Message::Undefined);
        QVERIFY(!u.callbackQuery.empty);
        QCOMPARE(u.callbackQuery.id, QStringLiteral("cb1"));
        QCOMPARE(u.callbackQuery.from.firstName, QStringLiteral("Bia"));
        QCOMPARE(u.callbackQuery.data, QStringLiteral("ok"));
        QCOMPARE(u.callbackQuery.message.id, 4);
        QCOMPARE(u.callbackQuery.message.text, QStringLiteral("escolha"));
        QVERIFY(u.callbackQuery.inlineMessageId.isEmpty());

        const Update semCallback(json(R"({"update_id":78,"message":{"message_id":5,"text":"oi"}})"));
        // Without a callback_query key the record is flagged empty, which lets callers tell the
        // two kinds of update apart.
        QVERIFY(semCallback.callbackQuery.empty);
        QCOMPARE(semCallback.message.text, QStringLiteral("oi"));
        // Read from JSON, even an empty object is not "empty".
        QVERIFY(!CallbackQuery(QJsonObject()).empty);
    }

    // A reply is owned by its message: copies are deep and independent.
    void respostaAninhadaCopiada()
    {
        // Allocated on the heap so it can be deleted while its copies are still checked.
        auto *original = new Message(json(R"({"message_id":3,"text":"c",
            "reply_to_message":{"message_id":2,"text":"b",
                "reply_to_message":{"message_id":1,"text":"a"}}})"));
        QVERIFY(original->replyToMessage);
        QCOMPARE(original->replyToMessage->id, 2);
        QVERIFY(original->replyToMessage->replyToMessage);
        QCOMPARE(original->replyToMessage->replyToMessage->text, QStringLiteral("a"));

        Message copia(*original);
        // Distinct pointers show that the copy cloned the reply rather than sharing it.
        QVERIFY(copia.replyToMessage.get() != original->replyToMessage.get());
        copia.replyToMessage->text = QStringLiteral("mudou");
        // Changing the copy's reply leaves the original's text untouched.
        QCOMPARE(original->replyToMessage->text, QStringLiteral("b"));

        Message atribuida;
        atribuida = *original;
        delete original; // the copies must not point into it
        // The assigned copy still reaches the grandchild reply after its source is gone.
        QCOMPARE(atribuida.replyToMessage->replyToMessage->id, 1);
        QCOMPARE(copia.replyToMessage->replyToMessage->text, QStringLiteral("a"));
        atribuida = atribuida; // self-assignment keeps the reply
        QCOMPARE(atribuida.replyToMessage->id, 2);
    }

    void midiasComMiniatura()
    {
        // Every media key plus contact is present. Contact is last in type order, so it names the
        // type while each medium still fills its own record.
        const Message m(json(R"({"document":{"file_id":"d","file_name":"cupom.pdf","mime_type":"application/pdf",
            "file_size":1234,"thumb":{"file_id":"t","width":90,"height":90}},
            "audio":{"file_id":"au","duration":61,"performer":"P","title":"T"},
            "video":{"file_id":"v","width":640,"height":480,"duration":12},
            "sticker":{"file_id":"s","width":512,"height":512},
            "voice":{"file_id":"vo","duration":3,"mime_type":"audio/ogg"},
            "contact":{"phone_number":"+5511999990000","first_name":"Caio"}})"));
        QCOMPARE(m.type, Message::ContactMessage);
        QCOMPARE(m.document.fileName, QStringLiteral("cupom.pdf"));
        QCOMPARE(m.document.fileSize, qint64(1234));
        QCOMPARE(m.document.thumb.fileId, QStringLiteral("t"));
        QCOMPARE(m.audio.duration, qint64(61));
        QCOMPARE(m.audio.title, QStringLiteral("T"));
        QCOMPARE(m.video.height, qint16(480));
        QVERIFY(m.video.thumb.fileId.isEmpty()); // missing nested record takes defaults
        QCOMPARE(m.sticker.width, qint16(512));
        QCOMPARE(m.voice.mimeType, QStringLiteral("audio/ogg"));
        QCOMPARE(m.contact.phoneNumber, QStringLiteral("+5511999990000"));
    }

    void resultadosDeConsulta()
    {
        // An absent file_size reads as -1 here, unlike the 0 default of PhotoSize, so "unknown"
        // can be told apart from "zero".
        const File semTamanho(json(R"({"file_id":"f","file_path":"docs/a.pdf"})"));
        QCOMPARE(semTamanho.fileSize, qint64(-1));
        QCOMPARE(semTamanho.filePath, QStringLiteral("docs/a.pdf"));
        QCOMPARE(File(json(R"({"file_size":10})")).fileSize, qint64(10));

        // photos is an array of arrays. Both the outer order and the inner order are preserved.
        const UserProfilePhotos fotos(json(R"({"total_count":2,"photos":[
            [{"file_id":"a1"},{"file_id":"a2"}],[{"file_id":"b1"}]]})"));
        QCOMPARE(fotos.photos.size(), 2);
        QCOMPARE(fotos.photos.at(0).size(), 2);
        QCOMPARE(fotos.photos.at(0).at(1).fileId, QStringLiteral("a2"));
        QCOMPARE(fotos.photos.at(1).at(0).fileId, QStringLiteral("b1"));
    }

    void respostaGenericaVazia()
    {
        // A default-constructed reply reports itself invalid and serializes to empty.
        const GenericReply r;
        QVERIFY(!r.isValid());
        QVERIFY(r.serialize().isEmpty());
    }
};

// The records need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstTelegramRegistros)
#include "tst_telegramregistros.moc"
