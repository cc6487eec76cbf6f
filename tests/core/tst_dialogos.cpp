/*
 * Tests the modal helpers: the AvisoEspera wait notice, the yes/no confirma box, the role names of
 * nomeFuncao, the tray balloon gated by the clock, and restauraUsuario. init logs in a cashier
 * before each case, and cleanup restores the balloon display and releases the clock so that
 * neither carries into the next case. A modal box is answered either through RespondeDialogos or
 * through quandoModal. quandoModal polls for the active modal widget because confirma blocks in
 * the box's own event loop until it closes.
 */
#include "support/respondedialogos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace {

// Runs the action on the first modal widget that appears (independent of RespondeDialogos).
void quandoModal(std::function<void(QWidget *)> acao)
{
    // The timer lives on the heap and frees itself with deleteLater, because quandoModal returns
    // before the modal appears and a local timer would already be gone.
    auto *t = new QTimer;
    // Polls every 5 ms; the modal's nested event loop keeps the timer firing while confirma is
    // blocked.
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, acao]() {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before acting, so the action runs once even if the widget takes a while to
            // close.
            t->stop();
            t->deleteLater();
            acao(w);
        }
    });
    t->start();
}

} // namespace

class TstDialogos : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // a cashier is logged in
        alterarSessao([&](Sessao &s) {
            // Type 4 is the role that nomeFuncao names CAIXA.
            s.tipo = 4;
            s.email = QStringLiteral("chat-da-maria");
        });
    }
    void cleanup()
    {
        // An empty function restores the default balloon display, and liberar undoes any
        // Relogio::fixar from the case.
        setMostradorBalao({});
        Relogio::liberar();
    }

    // Inside a slot, as a window's constructor runs: fechar() takes the notice off the
    // screen at once, without waiting for the loop to come back.
    void avisoDeEsperaFechaNaHora()
    {
        // Titles of the visible top-level windows, sampled at each step.
        auto visiveis = [] {
            QStringList r;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    r << w->windowTitle();
            return r;
        };
        QStringList mostrado, depoisDeFechar, depoisDoEscopo;
        int botoes = -1;
        QEventLoop laco;
        // Queued into the event loop so the notices are created from inside a slot, as they would
        // be in a window's constructor.
        QTimer::singleShot(0, &laco, [&] {
            {
                AvisoEspera aviso("Iniciando", "aguarde", nullptr, Qt::ApplicationModal);
                mostrado = visiveis();
                // Nothing to press: only the code that showed it takes it away.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *caixa = qobject_cast<QMessageBox *>(w))
                        botoes = caixa->buttons().size();
                aviso.fechar();
                // Taken right after fechar, with no return to the event loop in between, so an
                // empty list shows the notice is already hidden.
                depoisDeFechar = visiveis();
                aviso.fechar(); // twice is harmless
            }
            {
                // Destroyed at the end of its block without fechar, so hiding it on destruction is
                // what empties depoisDoEscopo.
                AvisoEspera aviso("Abrindo", "aguarde", nullptr, Qt::WindowModal);
            }
            depoisDoEscopo = visiveis();
            laco.quit();
        });
        // Blocks until the queued lambda calls laco.quit().
        laco.exec();
        QCOMPARE(mostrado, QStringList{"Iniciando"});
        // The notice is a message box with no buttons at all.
        QCOMPARE(botoes, 0);
        QCOMPARE(depoisDeFechar, QStringList());
        QCOMPARE(depoisDoEscopo, QStringList());
    }

    void confirmaSimNao()
    {
        // The answer is set before each confirma call, and r records each box's title and text, as
        // the checks at the end show.
        RespondeDialogos r;
        r.responder("Sim");
        QVERIFY(confirma("Apagar", "Confirma apagar?"));
        r.responder(QString::fromUtf8("Não"));
        QVERIFY(!confirma("Apagar", "Confirma apagar?"));
        QCOMPARE(r.titulos(), (QStringList{"Apagar", "Apagar"}));
        QCOMPARE(r.textos().first(), QStringLiteral("Confirma apagar?"));
    }

    void confirmaCaixa()
    {
        QStringList botoes;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        quandoModal([&](QWidget *w) {
            auto *mb = qobject_cast<QMessageBox *>(w);
            QVERIFY(mb);
            icone = mb->icon();
            for (QAbstractButton *b : mb->buttons())
                botoes << b->text();
            // Escape closes the box without a choice, which confirma must report as no.
            QTest::keyClick(mb, Qt::Key_Escape);
        });
        QVERIFY(!confirma("Sair", "Confirma sair do sistema?"));
        QCOMPARE(icone, QMessageBox::Question);
        // Sorted so that the order of the buttons on screen doesn't matter, only that they are
        // exactly Sim and Não.
        botoes.sort();
        QCOMPARE(botoes, (QStringList{QString::fromUtf8("Não"), "Sim"}));
    }

    // A question shorter than its title gets a box wide enough for the whole title.
    void confirmaCabeOTitulo()
    {
        int largura = 0, precisa = 0;
        quandoModal([&](QWidget *w) {
            largura = w->width();
            precisa = larguraParaTitulo(w, w->windowTitle());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(!confirma("Sair para entrega", "Entregas para davi\nConfirma?"));
        // Needing more than 160 pixels shows the title is long enough for the width check to mean
        // something.
        QVERIFY(precisa > 160);
        QVERIFY2(largura >= precisa, qPrintable(QStringLiteral("%1 < %2").arg(largura).arg(precisa)));
    }

    void confirmaFechadaPelaJanela()
    {
        // Closing the window instead of pressing a button also counts as no.
        quandoModal([](QWidget *w) { w->close(); });
        QVERIFY(!confirma("Sair", "Confirma sair do sistema?"));
    }

    void nomesDasFuncoes()
    {
        // Each role is a single bit; zero, combinations such as 3 or 6, a bit beyond 64 and
        // negatives all map to erro.
        const QList<QPair<int, QString>> casos = {{1, "ADMIN"},
                                                  {2, "GERENTE"},
                                                  {4, "CAIXA"},
                                                  {8, "OPERADOR"},
                                                  {16, "ENTREGADOR"},
                                                  {32, "COZINHA"},
                                                  {64, QString::fromUtf8("GARÇOM")},
                                                  {0, "erro"},
                                                  {6, "erro"},
                                                  {3, "erro"},
                                                  {128, "erro"},
                                                  {-1, "erro"}};
        for (const auto &c : casos)
            QCOMPARE(nomeFuncao(c.first), c.second);
    }

    void balaoNosSegundosDoPeriodo()
    {
        QSystemTrayIcon icone;
        QList<int> segundos;
        // The hook stands in for the real tray call, checks every argument it is passed and
        // records the clock's second at each display.
        setMostradorBalao([&](QSystemTrayIcon *i, const QString &titulo, const QString &msg,
                              QSystemTrayIcon::MessageIcon tipo, int ms) {
            QCOMPARE(i, &icone);
            QCOMPARE(titulo, QStringLiteral("Pedido Online"));
            QCOMPARE(msg, QStringLiteral("Chegou pedido"));
            QCOMPARE(tipo, QSystemTrayIcon::Information);
            QCOMPARE(ms, 10000);
            segundos << Relogio::agora().time().second();
        });
        // Steps the clock through each second of one minute; with a period of 20, the balloon
        // shows only at seconds 0, 20 and 40.
        for (int s = 0; s < 60; ++s) {
            Relogio::fixar(QDateTime(QDate(2024, 3, 10), QTime(20, 15, s, 300)));
            mostraBalao(&icone, "Pedido Online", "Chegou pedido", 20);
        }
        QCOMPARE(segundos, (QList<int>{0, 20, 40}));
        segundos.clear();
        Relogio::fixar(QDateTime(QDate(2024, 3, 10), QTime(20, 15, 30)));
        mostraBalao(&icone, "t", "m", 0); // no period, no balloon (and no crash)
        QVERIFY(segundos.isEmpty());
    }

    void restauraNaoMexe()
    {
        // restauraUsuario must leave every session field as it was, including the ones init set.
        alterarSessao([&](Sessao &s) {
            s.usuario = QStringLiteral("maria");
            s.idUsuario = 2;
        });
        restauraUsuario();
        QCOMPARE(sessao().usuario, QStringLiteral("maria"));
        QCOMPARE(sessao().idUsuario, 2);
        QCOMPARE(sessao().tipo, 4);
        QCOMPARE(sessao().email, QStringLiteral("chat-da-maria"));
    }
};

// QApplication is needed for the message boxes and the tray icon.
QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"
