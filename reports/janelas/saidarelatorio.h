// Where the report windows send their texts: the logged-in user's Telegram chat and
// ";"-separated files in a folder the user picks.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace Telegram {
class Bot;
}

enum class EnvioTelegram {
    Enviado,    // every message accepted
    SemDestino, // the logged-in user has no Telegram id
    SemBot,     // the opener lent no bot (no cashier station created one yet)
    Recusado,   // the Bot API refused a message; the later ones were not sent
};

// Sends the messages in order to the logged-in user's chat (sessao().email), stopping at the
// first one that is refused. Nothing goes out without a chat id or a bot.
EnvioTelegram enviaMensagens(Telegram::Bot *bot, const QStringList &mensagens);

enum class GravacaoArquivo { Gravado, NaoAbriu, FalhouEscrita };

// Writes the whole file, replacing one of the same name.
GravacaoArquivo escreveArquivo(const QString &caminho, const QByteArray &dados);

// Asks for a folder, writes the text (UTF-8) to the file the name function gives for it
// and tells the outcome in a box titled "Gravar CSV". A cancelled choice writes nothing
// and says nothing. True when the file was written.
bool gravaCsv(QWidget *pai, const std::function<QString(const QString &pasta)> &arquivo, const QString &texto);
