// What the catalogue window tests share: widgets by name, the keypad and file dialogs
// answered from queues, cells selected in a view, and failures forced on one row.
#pragma once

#include "support/falhaforcada.h"
#include "support/bancoteste.h"
#include "support/tratadores.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "access/janelas/keypad.h"

#include <QComboBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Message boxes as RespondeDialogos answers them; the next keypads type the queued values
// (none queued: the keypad is closed without Enter) and the next file dialogs choose the
// queued paths (none queued: cancelled).
class Respostas : public RespondeDialogos
{
public:
    QStringList teclado;
    QStringList arquivos;
    int teclados = 0;

    Respostas()
    {
        setTratador([this](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w)) {
                ++teclados;
                if (teclado.isEmpty())
                    return false;
                k->setTexto(teclado.takeFirst());
                filho<QPushButton>(k, "pushButtonKeyEnter")->click();
                return true;
            }
            if (auto *f = qobject_cast<QFileDialog *>(w)) {
                if (arquivos.isEmpty())
                    return false;
                const QString caminho = arquivos.takeFirst();
                escolherNoDialogo(f, caminho);
                return true;
            }
            return false;
        });
    }
};

// Selects the cells (view row, view column) of the view, replacing the selection.
inline void selecionarCelulas(QTableView *v, const QList<QPair<int, int>> &celulas)
{
    v->selectionModel()->clearSelection();
    for (const auto &c : celulas)
        v->selectionModel()->select(v->model()->index(c.first, c.second), QItemSelectionModel::Select);
}

// The view row whose column holds the text; -1 when none.
inline int linhaCom(const QAbstractItemModel *m, int coluna, const QString &texto)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, coluna).data().toString() == texto)
            return r;
    return -1;
}

inline int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

// Statements this connection has sent so far (the reading itself counts one).
inline qint64 perguntasDaSessao()
{
    QSqlQuery q(QStringLiteral("show session status like 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

// A fresh database with the shared catalogue fixture.
inline bool criarCatalogo(BancoTeste &banco)
{
    return banco.criar(BancoTeste::Esquema::Final)
        && banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/catalogo.sql")));
}

// Picks the combo's entry with that text as the user does (both activated signals).
inline void escolher(QObject *janela, const char *combo, const QString &texto)
{
    auto *cb = filho<QComboBox>(janela, combo);
    cb->setCurrentIndex(cb->findText(texto));
    QVERIFY2(cb->currentIndex() >= 0, qPrintable(texto));
    emit cb->activated(cb->currentIndex());
    ativarTexto(cb, cb->currentText());
}

// Clicks the catalogue hub's row of that catalogue entry.
inline void clicarEntrada(QObject *janela, int idCardapio)
{
    auto *v = filho<QTableView>(janela, "tableView_menu");
    const int r = linhaCom(v->model(), 0, QString::number(idCardapio));
    QVERIFY2(r >= 0, qPrintable(QString::number(idCardapio)));
    emit v->clicked(v->model()->index(r, 1));
}
