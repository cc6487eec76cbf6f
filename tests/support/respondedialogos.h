// Answers the modal boxes and dialogs that the code under test opens, and records what
// they said, so tests can assert titles and texts without anyone clicking. A dialog that
// comes up while the program's connection has a unit of work open fails the test: a box
// waits on a person, and a unit must not hold its locks meanwhile.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

struct DialogoVisto
{
    QString classe; // meta-object class name of the dialog
    QString titulo;
    QString texto;            // message box text (plus informative text on a second line)
    QStringList outras;       // titles of the other message boxes on screen when it came up
    bool emTransacao = false; // the program's connection had a unit of work open meanwhile
};

class RespondeDialogos : public QObject
{
    Q_OBJECT
public:
    explicit RespondeDialogos(QObject *parent = nullptr);
    ~RespondeDialogos() override;

    // The next message boxes are answered by the button with these texts, in order
    // ("Sim", "Não", "OK", ...). Without a queued answer the default button is clicked.
    void responder(const QString &textoBotao);
    void responder(const QStringList &textos);
    // Other modal dialogs go to this handler; it returns true when it closed the dialog.
    // Without a handler (or when it returns false) the dialog is rejected.
    void setTratador(std::function<bool(QWidget *)> tratador);
    // The handler in place, so that a subclass can handle a few dialogs and pass the rest on.
    std::function<bool(QWidget *)> tratador() const { return m_tratador; }

    const QList<DialogoVisto> &vistos() const { return m_vistos; }
    QStringList titulos() const;
    QStringList textos() const;
    // The texts of the message boxes only (other dialogs left out).
    QStringList mensagens() const;
    int quantidade() const { return m_vistos.size(); }
    // "class: title" of each dialog seen while a unit of work held its locks.
    QStringList emTransacao() const;
    void limpar() { m_vistos.clear(); }

private:
    void verificar();
    void tratar(QWidget *w);

    QTimer m_timer;
    QStringList m_respostas;
    std::function<bool(QWidget *)> m_tratador;
    QList<DialogoVisto> m_vistos;
    QList<QPointer<QWidget>> m_tratados;
};
