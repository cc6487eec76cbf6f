// What the report window tests share: moments of the pinned week, widgets by name, combos
// chosen and calendars clicked as a user would, folder dialogs answered from a queue, and
// the messages the Telegram fake received.
#pragma once

#include "core/globais.h"
#include "core/configuracoes.h"
#include "messaging/telegrambot.h"
#include "support/bancoteste.h"
#include "support/tratadores.h"
#include "support/falsotelegram.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace relatorios {

// Monday, 11 March 2024, in São Paulo (the tests' time zone).
inline const QDate SEGUNDA(2024, 3, 11);

inline qint64 momento(const QDate &dia, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(dia, QTime(h, m, s)).toSecsSinceEpoch();
}

inline QString texto(QObject *janela, const char *nome)
{
    if (auto *l = janela->findChild<QLabel *>(QLatin1String(nome)))
        return l->text();
    return filho<QPushButton>(janela, nome)->text();
}

inline QStringList textosDoCombo(QObject *janela, const char *nome)
{
    auto *c = filho<QComboBox>(janela, nome);
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

inline QStringList dadosDoCombo(QObject *janela, const char *nome)
{
    auto *c = filho<QComboBox>(janela, nome);
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemData(i).toString();
    return r;
}

// Chooses the entry as a click would: the combo's activated signals follow.
inline void escolher(QObject *janela, const char *nome, const QString &textoEntrada)
{
    auto *c = filho<QComboBox>(janela, nome);
    const int i = c->findText(textoEntrada);
    QVERIFY2(i >= 0, qPrintable(textoEntrada));
    c->setCurrentIndex(i);
    emit c->activated(i);
    QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, c->itemText(i)));
}

inline void clicarAba(QObject *janela, int indice)
{
    emit filho<QTabWidget>(janela, "tabWidget")->tabBarClicked(indice);
}

// One column of a model as texts.
inline QStringList coluna(const QAbstractItemModel *m, int c)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString();
    return r;
}

inline int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

inline bool exec(const QString &sql)
{
    return BancoTeste::exec(sql);
}

// Statements this session has sent so far (the reading itself counts one).
inline qint64 perguntas()
{
    QSqlQuery q;
    return q.exec("show session status like 'Questions'") && q.next() ? q.value(1).toLongLong() : -1;
}

// Answers the program's dialogs: the date picker clicks the next queued day (none queued:
// closed without a click), the folder dialog picks the next queued folder (none: cancelled),
// message boxes get their default button. avisos() lists the texts of the message boxes
// that had buttons (the notice shown while a window loads is not one of them).
class Respostas : public RespondeDialogos
{
public:
    QList<QDate> dias;
    QStringList pastas;
    int calendarios = 0;

    Respostas()
    {
        setTratador([this](QWidget *w) {
            if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("Calendario")) {
                ++calendarios;
                if (dias.isEmpty())
                    return false;
                auto *c = w->findChild<QCalendarWidget *>();
                const QDate d = dias.takeFirst();
                c->setSelectedDate(d);
                emit c->clicked(d);
                return true;
            }
            if (auto *f = qobject_cast<QFileDialog *>(w)) {
                if (pastas.isEmpty())
                    return false;
                f->setDirectory(pastas.first());
                escolherNoDialogo(f, pastas.takeFirst());
                return true;
            }
            return false;
        });
    }
    QStringList avisos() const
    {
        QStringList r;
        for (const DialogoVisto &d : vistos())
            if (d.classe == QLatin1String("QMessageBox") && !d.titulo.startsWith(QLatin1String("Abrindo")))
                r << d.texto;
        return r;
    }
};

// The fake Bot API the report windows send to, started once per test program, and the
// program's bot and chat (5551234) pointed at it for each test case.
struct TelegramDeTeste
{
    CertificadoTeste cert;
    FalsoTelegram *telegram = nullptr;
    std::unique_ptr<Telegram::Bot> bot;

    void iniciar(QObject *dono)
    {
        QVERIFY2(cert.gerar(), qPrintable(cert.erro()));
        telegram = new FalsoTelegram(cert, dono);
        QVERIFY(telegram->iniciarParaPrograma(cert));
    }
    void preparar()
    {
        configuracoes().telegramToken = QStringLiteral("123:abc");
        alterarSessao([&](Sessao &s) { s.email = QStringLiteral("5551234"); });
        telegram->limpar();
        bot = std::make_unique<Telegram::Bot>(QStringLiteral("123:abc"));
    }
    void encerrar()
    {
        bot.reset();
        configuracoes().telegramToken.clear();
        alterarSessao([](Sessao &s) { s.email.clear(); });
    }
};

// The texts the fake Bot API received for the chat, in order; "?" for a message sent
// anywhere else.
inline QStringList mensagens(const FalsoTelegram *t, const QString &chat = QStringLiteral("5551234"))
{
    QStringList r;
    for (const PedidoHttp &p : t->pedidos("/sendMessage")) {
        QString destino, texto;
        for (const auto &par : PedidoHttp::pares(p.corpo)) {
            if (par.first == QLatin1String("chat_id"))
                destino = par.second;
            else if (par.first == QLatin1String("text"))
                texto = par.second;
        }
        r << (destino == chat ? texto : QStringLiteral("?"));
    }
    return r;
}

inline QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace relatorios
