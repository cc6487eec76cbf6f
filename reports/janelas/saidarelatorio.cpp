/*
 * Sends report text to the user's Telegram chat and writes report text to a file in a folder the
 * user picks, each returning a status the caller turns into a message. gravaCsv asks for a folder,
 * lets the caller's function build the full path from it, and writes through escreveArquivo.
 */
#include "reports/janelas/saidarelatorio.h"

#include "core/globais.h"
#include "core/registro.h"
#include "core/sessao.h"
#include "messaging/telegrambot.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

EnvioTelegram enviaMensagens(Telegram::Bot *bot, const QStringList &mensagens)
{
    // The chat is looked up by the session's e-mail; 0 means no chat, and it is checked before the
    // bot, so a missing chat is reported even when there is no bot.
    const qint64 chat = Telegram::chatIdDoUsuario(sessao().email);
    if (chat == 0)
        return EnvioTelegram::SemDestino;
    if (!bot)
        return EnvioTelegram::SemBot;
    // Messages go out in order and sending stops at the first refusal, so the earlier ones have
    // already been sent.
    for (const QString &m : mensagens) {
        if (!bot->sendMessage(chat, m, false, false, -1)) {
            qCDebug(lcReports) << "enviaMensagens: mensagem recusada";
            return EnvioTelegram::Recusado;
        }
    }
    return EnvioTelegram::Enviado;
}

GravacaoArquivo escreveArquivo(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    // Truncate replaces any existing file of the same name.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return GravacaoArquivo::NaoAbriu;
    // A full disk shows only when the buffer is flushed.
    const bool ok = f.write(dados) == dados.size() && f.flush();
    f.close();
    return ok && f.error() == QFileDevice::NoError ? GravacaoArquivo::Gravado : GravacaoArquivo::FalhouEscrita;
}

bool gravaCsv(QWidget *pai, const std::function<QString(const QString &pasta)> &arquivo, const QString &texto)
{
    const QString titulo = QStringLiteral("Gravar CSV");
    const QString pasta = QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(pai, QString::fromUtf8("Procurando diretório para gravar itensvendidos.csv"),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly));
    // A cancelled dialog gives an empty folder, and the function returns false without a message.
    if (pasta.isEmpty())
        return false;
    switch (escreveArquivo(arquivo(pasta), texto.toUtf8())) {
    case GravacaoArquivo::NaoAbriu:
        QMessageBox::information(pai, titulo, QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
        return false;
    case GravacaoArquivo::FalhouEscrita:
        QMessageBox::critical(pai, titulo, QString::fromUtf8("Erro na gravação do arquivo!"));
        return false;
    case GravacaoArquivo::Gravado:
        break;
    }
    QMessageBox::information(pai, titulo, QStringLiteral("Arquivo gravado com sucesso!"));
    return true;
}
