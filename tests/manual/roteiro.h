// The manual's walk: a thread of its own plays the shop's staff on the program's real
// windows, which run on the GUI thread as they do in the program. The windows open modal
// loops inside one another, so the walk cannot sit on the GUI thread's stack: it waits,
// looks and acts from its thread, each look a short call run on the GUI thread, each press
// that may open a window posted without waiting for it. A window, box or button the walk
// expects and does not find stops it with what the screen showed instead.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <functional>
#include <type_traits>

class QAbstractButton;

namespace Manual {

// A window as the walk holds it: it may close (and be deleted) between two looks.
using Janela = QPointer<QWidget>;

struct Falha
{
    QString texto;
};

class Roteiro
{
public:
    // Pictures go to pastaImagens (none when empty).
    explicit Roteiro(const QString &pastaImagens);

    // Runs f on the GUI thread and returns what it returns; f must not open a modal window.
    template <typename F>
    auto tela(F f) -> decltype(f())
    {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(alvo(), std::move(f), Qt::BlockingQueuedConnection);
        } else {
            R r{};
            QMetaObject::invokeMethod(
                alvo(), [&r, &f] { r = f(); }, Qt::BlockingQueuedConnection);
            return r;
        }
    }
    // Runs f on the GUI thread without waiting for it (a press that opens a modal window).
    void postar(std::function<void()> f);

    // The visible top-level window with this title (the one in front when several are).
    Janela janela(const QString &titulo, int ms = 30000);
    // Waits until no visible window has this title.
    void fechada(const QString &titulo, int ms = 30000);
    bool aberta(const QString &titulo);
    // A message box whose text holds trecho: its picture taken when foto is given, then
    // answered by the button that reads botao. Returns its whole text.
    QString caixa(const QString &trecho, const QString &botao, const QString &foto = QString(), int ms = 30000);
    // Answers the message boxes on screen that hold trecho with botao, for ms (boxes that
    // may or may not come, such as a notice of something the shop has not set yet).
    void caixasOpcionais(const QString &trecho, const QString &botao, int ms);

    // The whole screen into <pasta>/<nome>.png, once the last press has been painted.
    void foto(const QString &nome);
    void pausa(int ms);

    // The widget as a T, looked at on the GUI thread.
    template <typename T>
    QPointer<T> como(const Janela &w)
    {
        return tela([w]() -> QPointer<T> { return qobject_cast<T *>(w.data()); });
    }

    // Widgets of a window: by object name, or a button by the text it reads (&, line
    // breaks and blanks at the ends ignored). A missing one stops the walk.
    Janela widget(Janela janela, const char *nome);
    QPointer<QAbstractButton> botao(Janela janela, const QString &texto);

    // Presses: posted, since a press may open a modal window. The button must be visible
    // and enabled, as the manual tells the shop to press it.
    void clicar(Janela janela, const QString &textoBotao);
    void clicarNome(Janela janela, const char *nome);
    // Types into a line edit, spin box or text box as keys: what was there is replaced.
    void digitar(Janela janela, const char *nome, const QString &texto);
    // A key pressed on a widget (posted).
    void tecla(Janela janela, const char *nome, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier);
    // Picks the combo's entry that reads texto, as a click in its list does.
    void escolher(Janela janela, const char *combo, const QString &texto);
    // Brings forward the tab that reads texto in one of the window's tab widgets.
    // The tab widget may be named, where two of a window have a tab of that name.
    void aba(Janela janela, const QString &texto, const char *abas = nullptr);
    void marcar(Janela janela, const char *nome, bool marcado);
    // Selects the row of a table or list view whose cell in column (any, when -1) reads texto; posted
    // double click when duplo.
    void linha(Janela janela, const char *vista, int coluna, const QString &texto, bool duplo = false);

    // Clicks the n-th row (from 0) of a table or list view; false when it has fewer rows.
    bool linhaN(Janela janela, const char *vista, int n, bool duplo = false);
    // Selects every row whose cell in column (any, when -1) reads one of textos (as a ctrl-click each).
    void selecionar(Janela janela, const char *vista, int coluna, const QStringList &textos);

    // Waits until the label (or any widget's text) holds trecho.
    void texto(Janela janela, const char *nome, const QString &trecho, int ms = 30000);

    // Brings the window to the front, as a click on its title does.
    void frente(Janela janela);

    // The widgets of a window with names and texts, into stderr: for writing a new step.
    void mapa(Janela janela);

    // What the screen shows (windows and boxes), one line each.
    QString retratoDaTela();
    [[noreturn]] void falhar(const QString &texto);
    void etapa(const QString &nome);

private:
    QObject *alvo() const;
    QString m_pasta;
    QString m_etapa;
};

} // namespace Manual
