/*
 * Builds the Tratador handlers. Each one checks whether the widget is the dialog it knows and
 * returns false to decline; otherwise it fills the dialog in and closes it as a user would.
 * qualquer() chains them.
 */
#include "tratadores.h"

#include "access/janelas/calendario.h"
#include "access/janelas/keypad.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>
#include <memory>

Tratador teclar(const QStringList &teclas, bool enter)
{
    return [teclas, enter](QWidget *w) {
        if (!qobject_cast<Keypad *>(w))
            return false;
        for (const QString &t : teclas)
            clicar(w, qPrintable("pushButtonKey" + t));
        // The keys are typed either way; returning false leaves the keypad to be closed without
        // Enter.
        if (!enter)
            return false;
        clicar(w, "pushButtonKeyEnter");
        return true;
    };
}

Tratador teclado(const QStringList &respostas, QStringList *mostrados)
{
    // The queue is shared, so every copy of the handler uses up the same answers.
    auto fila = std::make_shared<QStringList>(respostas);
    return [fila, mostrados](QWidget *w) {
        auto *k = qobject_cast<Keypad *>(w);
        if (!k)
            return false;
        if (mostrados)
            *mostrados << k->getTexto();
        const QString texto = fila->isEmpty() ? QString() : fila->takeFirst();
        if (texto.isNull())
            return false;
        k->setTexto(texto);
        clicar(k, "pushButtonKeyEnter");
        return true;
    };
}

Tratador senha(const QString &usuario, const QString &senha)
{
    return [usuario, senha](QWidget *w) {
        auto *combo = w->findChild<QComboBox *>("comboBox_user");
        // The dialog is recognised by its class name, not by a cast. A user missing from the combo
        // gives index -1, which selects no one.
        if (!combo || QString::fromLatin1(w->metaObject()->className()) != QLatin1String("PassWord"))
            return false;
        combo->setCurrentIndex(combo->findText(usuario));
        w->findChild<QLineEdit *>("lineEdit_pass")->setText(senha);
        clicar(w, "pushButton_ok");
        return true;
    };
}

Tratador escolherDia(const QDate &dia)
{
    return [dia](QWidget *w) {
        auto *c = qobject_cast<Calendario *>(w);
        if (!c)
            return false;
        c->setSelectedDate(dia);
        c->accept();
        return true;
    };
}

Tratador arquivos(QStringList *fila)
{
    // The queue belongs to the caller and must outlive the handler; each accepted dialog removes
    // one path.
    return [fila](QWidget *w) {
        auto *f = qobject_cast<QFileDialog *>(w);
        if (!f || fila->isEmpty())
            return false;
        escolherNoDialogo(f, fila->takeFirst());
        return true;
    };
}

void escolherNoDialogo(QFileDialog *dialogo, const QString &caminho)
{
    dialogo->selectFile(caminho);
    if (auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nome->setText(caminho);
    static_cast<QDialog *>(dialogo)->accept();
}

Tratador qualquer(const QList<Tratador> &tratadores)
{
    return [tratadores](QWidget *w) {
        // Order counts: the first handler that returns true wins, and the ones after it are not
        // asked.
        for (const Tratador &t : tratadores)
            if (t(w))
                return true;
        return false;
    };
}
