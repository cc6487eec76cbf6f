/*
 * A 5 ms timer polls for the active modal widget and for visible message boxes, so dialogs that
 * the code under test opens with exec() are answered from inside their own event loop. tratar
 * records each widget once, tracking seen widgets through QPointer in m_tratados. It then clicks a
 * button on a message box or hands any other dialog to the handler, and otherwise rejects or
 * closes it. Each record notes the other boxes on screen and whether the default connection had a
 * unit of work open. The destructor fails the running test when any record has that flag.
 */
#include "respondedialogos.h"

#include "core/transacao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QTest>

namespace {

// A wait notice left on screen behind a result box is a fault the tests look for.
QStringList outrasCaixas(const QWidget *caixa)
{
    QStringList r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != caixa && w->isVisible() && qobject_cast<QMessageBox *>(w))
            r << w->windowTitle();
    return r;
}

// A box or dialog waits on a person: while it is up no unit of work may hold its locks.
bool unidadeAberta()
{
    // Passing false asks Qt for the default connection without opening it, so the check does not
    // itself open one.
    return Transacao::abertaEm(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
}

DialogoVisto dialogoVisto(const QString &classe, const QString &titulo, const QString &texto, const QStringList &outras)
{
    DialogoVisto d{classe, titulo, texto, outras};
    d.emTransacao = unidadeAberta();
    if (d.emTransacao)
        qWarning().noquote() << "RespondeDialogos: diálogo com transação aberta:" << classe << titulo << texto;
    return d;
}

} // namespace

RespondeDialogos::RespondeDialogos(QObject *parent) : QObject(parent)
{
    // The timer keeps firing inside the nested event loop of a dialog's exec(), which is how a
    // blocked call gets its answer.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &RespondeDialogos::verificar);
    m_timer.start();
}

RespondeDialogos::~RespondeDialogos()
{
    // Every test that answers dialogs also checks that none came up inside a unit of work.
    const QStringList dentro = emTransacao();
    // qFail reports the failure against the test function running when the object is destroyed.
    if (!dentro.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("diálogo com transação aberta: ") + dentro.join(QStringLiteral("; "))),
                     __FILE__, __LINE__);
}

void RespondeDialogos::responder(const QString &textoBotao)
{
    m_respostas << textoBotao;
}
void RespondeDialogos::responder(const QStringList &textos)
{
    m_respostas << textos;
}
void RespondeDialogos::setTratador(std::function<bool(QWidget *)> tratador)
{
    m_tratador = std::move(tratador);
}

QStringList RespondeDialogos::titulos() const
{
    QStringList r;
    for (const DialogoVisto &d : m_vistos)
        r << d.titulo;
    return r;
}

QStringList RespondeDialogos::textos() const
{
    QStringList r;
    for (const DialogoVisto &d : m_vistos)
        r << d.texto;
    return r;
}

QStringList RespondeDialogos::emTransacao() const
{
    QStringList r;
    for (const DialogoVisto &d : m_vistos)
        if (d.emTransacao)
            r << d.classe + QStringLiteral(": ") + d.titulo;
    return r;
}

QStringList RespondeDialogos::mensagens() const
{
    QStringList r;
    for (const DialogoVisto &d : m_vistos)
        if (d.classe == QLatin1String("QMessageBox"))
            r << d.texto;
    return r;
}

void RespondeDialogos::verificar()
{
    if (QWidget *w = QApplication::activeModalWidget())
        tratar(w);
    // Boxes shown without exec() (notices) are only recorded.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *mb = qobject_cast<QMessageBox *>(w)) {
            bool visto = false;
            // QPointer compares null once a box is deleted, so a new box created at the same
            // address is not taken for one already seen.
            for (const QPointer<QWidget> &p : qAsConst(m_tratados))
                visto |= (p == mb);
            if (!visto) {
                m_tratados << mb;
                // Notices recorded here keep only the main text, while tratar also appends the
                // informative text.
                m_vistos << dialogoVisto(QString::fromLatin1(mb->metaObject()->className()), mb->windowTitle(),
                                         mb->text(), outrasCaixas(mb));
            }
        }
    }
}

void RespondeDialogos::tratar(QWidget *w)
{
    if (auto *mb = qobject_cast<QMessageBox *>(w)) {
        bool jaRegistrado = false;
        for (const QPointer<QWidget> &p : qAsConst(m_tratados))
            jaRegistrado |= (p == mb);
        if (!jaRegistrado) {
            m_tratados << mb;
            QString texto = mb->text();
            if (!mb->informativeText().isEmpty())
                texto += QLatin1Char('\n') + mb->informativeText();
            m_vistos << dialogoVisto(QStringLiteral("QMessageBox"), mb->windowTitle(), texto, outrasCaixas(mb));
        }
        const QList<QAbstractButton *> botoes = mb->buttons();
        // A box without buttons is recorded but left open.
        if (botoes.isEmpty())
            return; // a notice the code closes by itself
        QAbstractButton *alvo = nullptr;
        if (!m_respostas.isEmpty()) {
            // The answer is consumed even when no button matches, so queued answers stay paired
            // with boxes in order: responder({"Sim", "Não"}) answers the first box with Sim and
            // the second with Não.
            const QString desejado = m_respostas.takeFirst();
            for (QAbstractButton *b : botoes)
                if (b->text().remove(QLatin1Char('&')) == desejado)
                    alvo = b;
            if (!alvo)
                qWarning() << "RespondeDialogos: botão" << desejado << "não existe em" << mb->text();
        }
        // The fallbacks run in order: default button, then escape button, then the first button of
        // the list.
        if (!alvo)
            alvo = mb->defaultButton();
        if (!alvo)
            alvo = mb->escapeButton();
        if (!alvo)
            alvo = botoes.first();
        alvo->click();
        return;
    }
    bool jaRegistrado = false;
    for (const QPointer<QWidget> &p : qAsConst(m_tratados))
        jaRegistrado |= (p == w);
    if (!jaRegistrado) {
        m_tratados << w;
        m_vistos << dialogoVisto(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), QString(),
                                 outrasCaixas(w));
    }
    // The handler gets the first chance at a dialog. A false return falls through to reject or
    // close.
    if (m_tratador && m_tratador(w))
        return;
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
}
