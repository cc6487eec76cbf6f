#include "tratadores.h"

#include <QAbstractButton>
#include "access/calendario.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

void clicar(QWidget *w, const char *nome)
{
    QAbstractButton *b = w->findChild<QAbstractButton *>(nome);
    QVERIFY2(b, nome);
    b->click();
}

Tratador teclar(const QStringList &teclas, bool enter)
{
    return [teclas, enter](QWidget *w) {
        if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("Keypad"))
            return false;
        for (const QString &t : teclas)
            clicar(w, qPrintable("pushButtonKey" + t));
        if (!enter)
            return false;
        clicar(w, "pushButtonKeyEnter");
        return true;
    };
}

Tratador senha(const QString &usuario, const QString &senha)
{
    return [usuario, senha](QWidget *w) {
        auto *combo = w->findChild<QComboBox *>("comboBox_user");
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
    return [fila](QWidget *w) {
        auto *f = qobject_cast<QFileDialog *>(w);
        if (!f || fila->isEmpty())
            return false;
        f->selectFile(fila->takeFirst());
        static_cast<QDialog *>(f)->accept();
        return true;
    };
}

Tratador qualquer(const QList<Tratador> &tratadores)
{
    return [tratadores](QWidget *w) {
        for (const Tratador &t : tratadores)
            if (t(w))
                return true;
        return false;
    };
}
