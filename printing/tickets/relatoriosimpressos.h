// Two reports: the quantities sold by category and size during a cash shift (print job
// kind 12) and the ingredients consumed in a period, sent by Telegram.
#pragma once

#include "printing/construtores.h"

#include <QDateTime>

namespace Telegram {
class Bot;
}

// The category report of the cash closing in the job's `pedido`, smallest total first.
// False when a read failed (the job stays queued).
bool imprimeRelatorioCategoria(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);

// Sends the consumption of the period to the chat, 31 lines in the first message and 30 in
// each further one, the total in the last. True only when every message was accepted;
// false without rows, without a chat id or bot, or when a message was refused.
bool relatorioIngredientes(const QDateTime &inicio, const QDateTime &fim, Telegram::Bot *bot, const QString &chatId);
