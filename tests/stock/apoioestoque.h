// What the stock window tests share: the catalogue helpers, the stock fixture, the price
// picker and the size-field dialog answered from queues.
#pragma once

#include "catalogue/apoiocatalogo.h"
#include "catalogue/janelas/retirartamref.h"
#include "orders/janelas/showitens.h"

#include <QSpinBox>

// The next price pickers double-click the row of the queued price id (0: closed without a
// pick); the next size-field dialogs confirm the queued position (0: cancelled).
class RespostasEstoque : public Respostas
{
public:
    QList<int> precos;
    QList<int> posicoes;
    int pickers = 0;

    RespostasEstoque()
    {
        const auto base = tratador();
        setTratador([this, base](QWidget *w) {
            if (auto *s = qobject_cast<ShowItens *>(w)) {
                ++pickers;
                const int id = precos.isEmpty() ? 0 : precos.takeFirst();
                auto *v = filho<QTableView>(s, "tableView_preco");
                const int r = linhaCom(v->model(), 0, QString::number(id));
                if (r < 0)
                    return false;
                emit v->doubleClicked(v->model()->index(r, 5));
                return true;
            }
            if (auto *d = qobject_cast<retirartamref *>(w)) {
                const int n = posicoes.isEmpty() ? 0 : posicoes.takeFirst();
                if (n == 0)
                    return false;
                filho<QSpinBox>(d, "spinBox")->setValue(n);
                filho<QPushButton>(d, "pushButton_confirma")->click();
                return true;
            }
            return base(w);
        });
    }
};

// The shared catalogue with ingredients, stock rows and two mark-up ranges (30 and 35 %).
inline bool criarEstoque(BancoTeste &banco)
{
    return criarCatalogo(banco)
        && banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/estoque.sql")));
}

inline double valorDe(const QString &sql)
{
    return BancoTeste::valor(sql).toDouble();
}
inline QString textoDe(const QString &sql)
{
    return BancoTeste::valor(sql).toString();
}

// Texts and titles of the message boxes seen, leaving out the other dialogs.
inline QStringList textosCaixas(const RespondeDialogos &r)
{
    QStringList t;
    for (const DialogoVisto &d : r.vistos())
        if (d.classe == QLatin1String("QMessageBox"))
            t << d.texto;
    return t;
}
inline QStringList titulosCaixas(const RespondeDialogos &r)
{
    QStringList t;
    for (const DialogoVisto &d : r.vistos())
        if (d.classe == QLatin1String("QMessageBox"))
            t << d.titulo;
    return t;
}
