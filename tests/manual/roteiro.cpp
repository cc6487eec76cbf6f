/*
 * Drives the running Qt application the way a person would for a scripted walk-through: each
 * Roteiro method finds a window, widget, tab, row or message box by its visible title, text or
 * object name, acts on it, then sleeps a fixed pause so the application can react. Reads and
 * direct changes run inside tela, which hands back the lambda's result, while presses that may
 * open a window are queued to the application object through postar so the call returns at once.
 * Most waiting methods poll every 50 or 100 ms until a timeout and then call falhar, which throws
 * Falha carrying the stage name set by etapa and a list of the visible windows. foto saves the
 * screen as an indexed PNG in the folder given to the constructor, and does nothing when that
 * folder name is empty.
 */
#include "roteiro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <QToolBox>

namespace Manual {

namespace {

// Drops every '&', turns line breaks into spaces and collapses whitespace, so "&Salvar\nagora"
// compares equal to "Salvar agora".
QString textoVisivel(QString t)
{
    return t.remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

// Only visible top-level windows with a title, or message boxes even without one, are returned,
// which is why every lookup goes by title or by message box.
QList<QWidget *> janelasVisiveis()
{
    QList<QWidget *> r;
    for (Janela w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && (!w->windowTitle().isEmpty() || qobject_cast<QMessageBox *>(w)))
            r << w;
    return r;
}

// QTest types ASCII only: an accented letter goes as a key event that carries its text.
void teclas(Janela w, const QString &texto)
{
    // A character below 128 goes as a key click; any other is sent as Key_unknown with the
    // character as its text, so "São" is 'S', a text event for 'ã', then 'o'.
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A screen holds a few flat colours and the shades of its letters: its 256 most used
// colours, each other one drawn as the nearest of them, keep it readable in a third of the
// bytes.
QImage comPaleta(const QImage &tela)
{
    // One 32-bit pixel per QRgb, so each scan line can be read as an array of colours.
    const QImage rgb = tela.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> usos;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++usos[linha[x]];
    }
    QVector<QPair<int, QRgb>> ordem;
    ordem.reserve(usos.size());
    for (auto i = usos.cbegin(); i != usos.cend(); ++i)
        ordem.append({i.value(), i.key()});
    // Sorted by use count, most used first; colours with equal counts come in no set order.
    std::sort(ordem.begin(), ordem.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QVector<QRgb> tabela;
    // The table keeps at most 256 colours, or fewer when the screen has fewer distinct ones.
    for (int i = 0; i < ordem.size() && i < 256; ++i)
        tabela.append(ordem.at(i).second);
    QHash<QRgb, uchar> indice;
    // Each distinct colour is matched once, so the pixel pass below is a hash lookup; a colour in
    // the table finds itself at distance 0.
    for (auto i = usos.cbegin(); i != usos.cend(); ++i) {
        int melhor = 0;
        long menor = std::numeric_limits<long>::max();
        for (int t = 0; t < tabela.size(); ++t) {
            const long dr = qRed(i.key()) - qRed(tabela.at(t)), dg = qGreen(i.key()) - qGreen(tabela.at(t)),
                       db = qBlue(i.key()) - qBlue(tabela.at(t));
            // Squared RGB distance: (10,20,30) against (13,24,30) gives 9 + 16 + 0 = 25; the
            // largest, 3 × 255², fits in a long.
            const long d = dr * dr + dg * dg + db * db;
            if (d < menor) {
                menor = d;
                melhor = t;
            }
        }
        indice.insert(i.key(), static_cast<uchar>(melhor));
    }
    QImage saida(rgb.size(), QImage::Format_Indexed8);
    saida.setColorTable(tabela);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *destino = saida.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            destino[x] = indice.value(linha[x]);
    }
    return saida;
}

QTextStream &saida()
{
    // One stream on stderr shared by etapa, foto and mapa; Qt::endl flushes each line.
    static QTextStream s(stderr);
    return s;
}

} // namespace

Roteiro::Roteiro(const QString &pastaImagens) : m_pasta(pastaImagens)
{
    // An empty folder name leaves nothing to create, and foto then returns without taking
    // pictures.
    if (!m_pasta.isEmpty())
        QDir().mkpath(m_pasta);
}

QObject *Roteiro::alvo() const
{
    return QCoreApplication::instance();
}

// The functor is queued to the application object, so it runs later from that object's event loop
// and this call returns at once; callers pause afterwards to give it time.
void Roteiro::postar(std::function<void()> f)
{
    QMetaObject::invokeMethod(alvo(), std::move(f), Qt::QueuedConnection);
}

void Roteiro::etapa(const QString &nome)
{
    // Kept so falhar can say which stage failed.
    m_etapa = nome;
    saida() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) << "  " << nome << Qt::endl;
}

void Roteiro::pausa(int ms)
{
    // Blocks the calling thread; every fixed delay of the walk goes through here.
    QThread::msleep(static_cast<unsigned long>(ms));
}

// One line per visible window, with a message box's text and informative text appended, for the
// failure report.
QString Roteiro::retratoDaTela()
{
    return tela([] {
        QStringList l;
        for (QWidget *w : janelasVisiveis()) {
            QString s = QStringLiteral("  janela \"%1\" (%2)")
                            .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
            if (auto *mb = qobject_cast<QMessageBox *>(w))
                s += QStringLiteral(": ") + mb->text() + QLatin1Char(' ') + mb->informativeText();
            l << s;
        }
        return l.join(QLatin1Char('\n'));
    });
}

void Roteiro::falhar(const QString &texto)
{
    // Throws, so no caller continues after it; janela and caixa end with falhar and need no return
    // after it.
    throw Falha{QStringLiteral("[%1] %2\nNa tela:\n%3").arg(m_etapa, texto, retratoDaTela())};
}

bool Roteiro::aberta(const QString &titulo)
{
    return tela([titulo] {
        for (QWidget *w : janelasVisiveis())
            if (w->windowTitle() == titulo)
                return true;
        return false;
    });
}

// Returns a visible window with that exact title that is not a message box, preferring the active
// modal one when several share it. A message box with buttons ends the wait after 1.5 s naming its
// text; otherwise it fails when ms has passed, reporting whole seconds, so 2500 ms reads "2 s".
Janela Roteiro::janela(const QString &titulo, int ms)
{
    QElapsedTimer t;
    t.start();
    QString caixaInesperada;
    while (t.elapsed() < ms) {
        Janela achada = tela([titulo, &caixaInesperada]() -> Janela {
            QWidget *r = nullptr;
            for (QWidget *w : janelasVisiveis()) {
                if (w->windowTitle() == titulo && !qobject_cast<QMessageBox *>(w)) {
                    if (!r || QApplication::activeModalWidget() == w)
                        r = w;
                } else if (auto *mb = qobject_cast<QMessageBox *>(w); mb && !mb->buttons().isEmpty())
                    caixaInesperada = mb->text();
            }
            return r;
        });
        if (achada) {
            pausa(150);
            return achada;
        }
        if (!caixaInesperada.isEmpty() && t.elapsed() > 1500)
            falhar(QStringLiteral("esperava a janela \"%1\"; veio a caixa \"%2\"").arg(titulo, caixaInesperada));
        pausa(50);
    }
    falhar(QStringLiteral("a janela \"%1\" não abriu em %2 s").arg(titulo).arg(ms / 1000));
}

// Returns as soon as no visible window carries the title, and fails if one still does after ms.
void Roteiro::fechada(const QString &titulo, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (!aberta(titulo))
            return;
        pausa(50);
    }
    falhar(QStringLiteral("a janela \"%1\" não fechou").arg(titulo));
}

// Takes the first visible box whose text or informative text contains trecho, optionally pictures
// it, queues a click on the button whose visible text equals botao, waits up to 100 × 30 ms for it
// to hide and returns its text. Boxes that do not match are named in a failure once 3 s have
// passed.
QString Roteiro::caixa(const QString &trecho, const QString &botao, const QString &nomeFoto, int ms)
{
    QElapsedTimer t;
    t.start();
    QStringList vistas;
    while (t.elapsed() < ms) {
        QPointer<QMessageBox> mb = tela([trecho, &vistas]() -> QPointer<QMessageBox> {
            vistas.clear();
            for (QWidget *w : janelasVisiveis())
                if (auto *m = qobject_cast<QMessageBox *>(w)) {
                    const QString todo = m->text() + QLatin1Char('\n') + m->informativeText();
                    if (todo.contains(trecho))
                        return m;
                    vistas << m->text();
                }
            return nullptr;
        });
        if (mb) {
            pausa(250);
            if (!nomeFoto.isEmpty())
                foto(nomeFoto);
            // The text is read before the click, since the box may be gone afterwards.
            const QString texto = tela([mb] { return mb ? mb->text() : QString(); });
            const bool ok = tela([mb, botao] {
                if (!mb)
                    return false;
                for (QAbstractButton *b : mb->buttons())
                    if (textoVisivel(b->text()) == botao) {
                        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                        return true;
                    }
                return false;
            });
            if (!ok)
                falhar(QStringLiteral("a caixa \"%1\" não tem o botão \"%2\"").arg(texto, botao));
            // The box goes before the next look.
            for (int i = 0; i < 100 && tela([mb] { return !mb.isNull() && mb->isVisible(); }); ++i)
                pausa(30);
            return texto;
        }
        if (!vistas.isEmpty() && t.elapsed() > 3000)
            falhar(QStringLiteral("esperava a caixa \"%1\"; veio \"%2\"")
                       .arg(trecho, vistas.join(QStringLiteral("\", \""))));
        pausa(50);
    }
    falhar(QStringLiteral("a caixa \"%1\" não apareceu").arg(trecho));
}

// Runs for the whole ms even when no box appears, clicking botao on each visible box containing
// trecho every 100 ms; it never fails.
void Roteiro::caixasOpcionais(const QString &trecho, const QString &botao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        tela([trecho, botao] {
            for (QWidget *w : janelasVisiveis())
                if (auto *m = qobject_cast<QMessageBox *>(w); m && m->text().contains(trecho))
                    for (QAbstractButton *b : m->buttons())
                        if (textoVisivel(b->text()) == botao)
                            QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
        });
        pausa(100);
    }
}

void Roteiro::foto(const QString &nome)
{
    if (m_pasta.isEmpty())
        return;
    // What the last press changed is painted, and the window manager has placed it.
    pausa(400);
    const QString arquivo = m_pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    const bool ok = tela([arquivo] {
        QApplication::processEvents();
        // Window id 0 grabs the whole primary screen, so any box over the window is in the picture
        // too.
        const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
        // Quality 0 asks the PNG writer for its strongest compression; a null grab or a failed
        // save makes foto fail.
        return !p.isNull() && comPaleta(p.toImage()).save(arquivo, "PNG", 0);
    });
    if (!ok)
        falhar(QStringLiteral("a tela não foi gravada em %1").arg(arquivo));
    saida() << "    foto " << nome << Qt::endl;
}

// Searches all descendants by object name and returns the first; the QPointer makes a window
// already closed give null and a failure.
Janela Roteiro::widget(Janela janela, const char *nome)
{
    QPointer<QWidget> j(janela);
    const QString n = QString::fromLatin1(nome);
    Janela w = tela([j, n]() -> Janela { return j ? j->findChild<QWidget *>(n) : nullptr; });
    if (!w)
        falhar(QStringLiteral("a janela não tem o campo %1").arg(n));
    return w;
}

// Among buttons whose visible text equals texto, the first found is kept unless a later one is
// visible and it is not, so a visible Salvar wins over a hidden one on another page.
QPointer<QAbstractButton> Roteiro::botao(Janela janela, const QString &texto)
{
    QPointer<QWidget> j(janela);
    QPointer<QAbstractButton> b = tela([j, texto]() -> QPointer<QAbstractButton> {
        if (!j)
            return nullptr;
        QAbstractButton *achado = nullptr;
        for (QAbstractButton *x : j->findChildren<QAbstractButton *>())
            if (textoVisivel(x->text()) == texto && (!achado || (x->isVisible() && !achado->isVisible())))
                achado = x;
        return achado;
    });
    if (!b)
        falhar(QStringLiteral("não há botão \"%1\"").arg(texto));
    return b;
}

// Fails before posting when the button is gone, hidden or disabled, naming which.
void Roteiro::clicar(Janela janela, const QString &textoBotao)
{
    QPointer<QAbstractButton> b(botao(janela, textoBotao));
    const QString erro = tela([b]() -> QString {
        if (!b)
            return QStringLiteral("sumiu");
        if (!b->isVisible())
            return QStringLiteral("não está visível");
        if (!b->isEnabled())
            return QStringLiteral("está desligado");
        return QString();
    });
    if (!erro.isEmpty())
        falhar(QStringLiteral("o botão \"%1\" %2").arg(textoBotao, erro));
    // click() rather than a mouse event: a button on a page just brought forward may not be
    // laid out yet, and a click outside its rectangle would be lost.
    postar([b] {
        if (b)
            b->click();
    });
    pausa(200);
}

// A button is clicked with click(); any other widget gets a left mouse click at its centre.
void Roteiro::clicarNome(Janela janela, const char *nome)
{
    QPointer<QWidget> w(widget(janela, nome));
    const bool ok = tela([w] { return w && w->isVisible() && w->isEnabled(); });
    if (!ok)
        falhar(QStringLiteral("%1 não está visível ou está desligado").arg(QString::fromLatin1(nome)));
    postar([w] {
        if (auto *b = qobject_cast<QAbstractButton *>(w.data()))
            b->click();
        else if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    });
    pausa(200);
}

// Runs inside tela: focus, select all by widget kind, Delete, then the keys, so the text replaces
// what was there and an empty text only clears the field. A combo box without an editable line
// gets no selection first.
void Roteiro::digitar(Janela janela, const char *nome, const QString &texto)
{
    QPointer<QWidget> w(widget(janela, nome));
    const bool ok = tela([w, texto] {
        if (!w || !w->isEnabled())
            return false;
        w->setFocus(Qt::OtherFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(w.data()))
            e->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w.data()))
            s->selectAll();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w.data()))
            t->selectAll();
        else if (auto *t = qobject_cast<QTextEdit *>(w.data()))
            t->selectAll();
        else if (auto *c = qobject_cast<QComboBox *>(w.data()); c && c->lineEdit())
            c->lineEdit()->selectAll();
        QTest::keyClick(w, Qt::Key_Delete);
        teclas(w, texto);
        return true;
    });
    if (!ok)
        falhar(QStringLiteral("o campo %1 não aceita texto").arg(QString::fromLatin1(nome)));
}

void Roteiro::tecla(Janela janela, const char *nome, int t, Qt::KeyboardModifiers mod)
{
    // A null name sends the key to the window itself; the key is posted because it may close or
    // open a window.
    QPointer<QWidget> w(nome ? widget(janela, nome) : janela);
    postar([w, t, mod] {
        if (w)
            QTest::keyClick(w, static_cast<Qt::Key>(t), mod);
    });
    pausa(200);
}

// findText matches the whole text with case; the pick then emits activated with index and text and
// textActivated, as a pick in the list would.
void Roteiro::escolher(Janela janela, const char *nome, const QString &texto)
{
    QPointer<QComboBox> c = como<QComboBox>(widget(janela, nome));
    const int i = tela([c, texto] { return c ? c->findText(texto) : -1; });
    if (i < 0)
        falhar(QStringLiteral("a lista %1 não tem \"%2\"").arg(QString::fromLatin1(nome), texto));
    // As a pick in the list does: the index set, activated emitted (posted: it may open a window).
    postar([c, i] {
        if (!c)
            return;
        c->setCurrentIndex(i);
        const QString t = c->itemText(i);
        QMetaObject::invokeMethod(c, "activated", Qt::DirectConnection, Q_ARG(int, i));
        QMetaObject::invokeMethod(c, "activated", Qt::DirectConnection, Q_ARG(QString, t));
        QMetaObject::invokeMethod(c, "textActivated", Qt::DirectConnection, Q_ARG(QString, t));
    });
    pausa(200);
}

// Searches tab widgets, only the one named abas when given, then every tool box, and selects the
// first enabled page whose visible text equals texto.
void Roteiro::aba(Janela janela, const QString &texto, const char *abas)
{
    QPointer<QWidget> j(janela);
    const QString nome = abas ? QString::fromLatin1(abas) : QString();
    const bool ok = tela([j, texto, nome] {
        if (!j)
            return false;
        for (QTabWidget *t : j->findChildren<QTabWidget *>())
            if (nome.isEmpty() || t->objectName() == nome)
                for (int i = 0; i < t->count(); ++i)
                    if (textoVisivel(t->tabText(i)) == texto && t->isTabEnabled(i)) {
                        t->setCurrentIndex(i);
                        return true;
                    }
        // The store's pages are a tool box.
        for (QToolBox *t : j->findChildren<QToolBox *>())
            for (int i = 0; i < t->count(); ++i)
                if (textoVisivel(t->itemText(i)) == texto && t->isItemEnabled(i)) {
                    t->setCurrentIndex(i);
                    return true;
                }
        return false;
    });
    if (!ok)
        falhar(QStringLiteral("não há aba \"%1\" ligada").arg(texto));
    pausa(150);
}

// The click is posted only when the state differs, so calling it twice leaves the same state.
void Roteiro::marcar(Janela janela, const char *nome, bool marcado)
{
    QPointer<QAbstractButton> b = como<QAbstractButton>(widget(janela, nome));
    postar([b, marcado] {
        if (b && b->isChecked() != marcado)
            b->click();
    });
    pausa(150);
}

// Retries for up to 10 s to find a cell whose text equals texto, in column coluna only or in every
// column when it is negative, then scrolls to it, makes it current and clicks its centre; duplo
// posts a click and a double click instead.
void Roteiro::linha(Janela janela, const char *nome, int coluna, const QString &texto, bool duplo)
{
    QPointer<QAbstractItemView> v = como<QAbstractItemView>(widget(janela, nome));
    QElapsedTimer t;
    t.start();
    QModelIndex achado;
    while (t.elapsed() < 10000) {
        const bool ok = tela([v, coluna, texto, &achado] {
            if (!v || !v->model())
                return false;
            auto *m = v->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = coluna < 0 ? 0 : coluna; c < (coluna < 0 ? m->columnCount() : coluna + 1); ++c) {
                    const QModelIndex i = m->index(r, c);
                    if (i.data().toString() == texto) {
                        achado = i;
                        v->scrollTo(i);
                        v->setCurrentIndex(i);
                        return true;
                    }
                }
            return false;
        });
        if (ok)
            break;
        pausa(100);
    }
    if (!achado.isValid())
        falhar(QStringLiteral("a lista %1 não tem a linha \"%2\"").arg(QString::fromLatin1(nome), texto));
    pausa(100);
    if (duplo)
        postar([v, achado] {
            if (!v)
                return;
            const QPoint p = v->visualRect(achado).center();
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        });
    else
        tela([v, achado] {
            if (v)
                QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(achado).center());
        });
    pausa(200);
}

// n is a zero-based row, looked at in column 0; too few rows returns false instead of failing.
bool Roteiro::linhaN(Janela janela, const char *nome, int n, bool duplo)
{
    QPointer<QAbstractItemView> v = como<QAbstractItemView>(widget(janela, nome));
    const QModelIndex i = tela([v, n] {
        if (!v || !v->model() || v->model()->rowCount() <= n)
            return QModelIndex();
        const QModelIndex x = v->model()->index(n, 0);
        v->scrollTo(x);
        return x;
    });
    if (!i.isValid())
        return false;
    pausa(100);
    if (duplo)
        postar([v, i] {
            if (v) {
                QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
            }
        });
    else
        tela([v, i] {
            if (v)
                QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
        });
    pausa(200);
    return true;
}

// Clears the selection, then selects every whole row holding any of the texts in the chosen
// column, or any column when coluna is negative; any text found nowhere fails the step.
void Roteiro::selecionar(Janela janela, const char *nome, int coluna, const QStringList &textos)
{
    QPointer<QAbstractItemView> v = como<QAbstractItemView>(widget(janela, nome));
    const QStringList faltam = tela([v, coluna, textos] {
        QStringList falta = textos;
        if (!v || !v->model() || !v->selectionModel())
            return falta;
        v->clearSelection();
        auto *m = v->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = coluna < 0 ? 0 : coluna; c < (coluna < 0 ? m->columnCount() : coluna + 1); ++c) {
                const QString celula = m->index(r, c).data().toString();
                for (const QString &t : textos)
                    if (celula == t) {
                        v->selectionModel()->select(m->index(r, c),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
                        falta.removeAll(t);
                    }
            }
        return falta;
    });
    if (!faltam.isEmpty())
        falhar(
            QStringLiteral("a lista %1 não tem %2").arg(QString::fromLatin1(nome), faltam.join(QStringLiteral(", "))));
    pausa(100);
}

// A hidden label reads as empty, so the wait continues until it is visible and contains trecho, or
// ms passes.
void Roteiro::texto(Janela janela, const char *nome, const QString &trecho, int ms)
{
    QPointer<QLabel> l = como<QLabel>(widget(janela, nome));
    QElapsedTimer t;
    t.start();
    QString visto;
    while (t.elapsed() < ms) {
        visto = tela([l] { return l && l->isVisible() ? l->text() : QString(); });
        if (visto.contains(trecho))
            return;
        pausa(100);
    }
    falhar(QStringLiteral("%1 diz \"%2\", não \"%3\"").arg(QString::fromLatin1(nome), visto, trecho));
}

// Raises and activates the window, then waits 300 ms.
void Roteiro::frente(Janela janela)
{
    tela([janela] {
        if (janela) {
            janela->raise();
            janela->activateWindow();
        }
    });
    pausa(300);
}

// Writes to stderr the window's size and every visible child with an object name or a known kind,
// skipping names starting with "qt_"; combo boxes list at most 12 items and labels 60 characters.
void Roteiro::mapa(Janela janela)
{
    QPointer<QWidget> j(janela);
    const QString m = tela([j] {
        QStringList l;
        if (!j)
            return QString();
        l << QStringLiteral("== %1 (%2) %3x%4")
                 .arg(j->windowTitle(), QString::fromLatin1(j->metaObject()->className()))
                 .arg(j->width())
                 .arg(j->height());
        for (QWidget *w : j->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString texto;
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                texto = b->text();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                texto = e->text() + QStringLiteral(" |") + e->placeholderText();
            else if (auto *lb = qobject_cast<QLabel *>(w))
                texto = lb->text().left(60);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                texto = g->title();
            else if (auto *c = qobject_cast<QComboBox *>(w)) {
                QStringList itens;
                for (int i = 0; i < c->count() && i < 12; ++i)
                    itens << c->itemText(i);
                texto = itens.join(QLatin1Char('/'));
            } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
                QStringList abas;
                for (int i = 0; i < t->count(); ++i)
                    abas << t->tabText(i) + (t->isTabEnabled(i) ? QString() : QStringLiteral("(off)"));
                texto = abas.join(QLatin1Char('/'));
            } else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model())
                texto = QStringLiteral("%1 linhas").arg(v->model()->rowCount());
            else if (w->objectName().isEmpty())
                continue;
            l << QStringLiteral("  %1 %2%3 \"%4\"")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                          w->isEnabled() ? QString() : QStringLiteral(" (off)"),
                          texto.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
        return l.join(QLatin1Char('\n'));
    });
    saida() << m << Qt::endl;
}

} // namespace Manual
