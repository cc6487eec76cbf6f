// What the customer window tests share: the store's fee mode and postal edition, the fee
// tables over the shared postal fixture (both editions), the window opened as its openers
// open it, its search tick run on demand, and the dialogs answered from queues.
#pragma once

#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "access/janelas/keypad.h"
#include "access/janelas/lerstring.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "customers/janelas/cliente.h"
#include "data/qu_config.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace ApoioCliente {

// Fees of the shared postal fixture in both editions. By district: Consolação 7.50, Vila
// Mariana 9.00, Cambuí 6.00. By street (km): Rua Augusta 3.2, Domingos de Morais not yet
// measured, Coronel Quirino 12. Bands up to 5 km 8.00 and up to 10 km 12.00; 1.50 a km
// beyond, at least 5.00, rounded up to the whole real.
inline bool taxas()
{
    const char *const sql[] = {
        "insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
        "(1, 1001, 9668, 7.50, 1), (2, 1002, 9668, 9.00, 1), (3, 2001, 2271, 6.00, 1), "
        "(4, 10, 1, 7.50, 1), (5, 11, 1, 9.00, 1), (6, 20, 2, 6.00, 1)",
        "insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo) values "
        "(1, 5001, 3.2, 1), (2, 5002, -1, 1), (3, 5003, 12, 1)",
        "insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo, tipo_log, log_no, log_nome, "
        "id_bairro, bairro, cidade, id_cidade, uf) values "
        "(4, 1305000, 3.2, 1, 'Rua', 'Augusta', 'Rua Augusta', 10, 'Consolação', 'São Paulo', 1, 'SP'), "
        "(5, 4010100, -1, 1, 'Rua', 'Domingos de Morais', 'Rua Domingos de Morais', 11, 'Vila Mariana', "
        "'São Paulo', 1, 'SP'), "
        "(6, 13025000, 12, 1, 'Avenida', 'Coronel Quirino', 'Avenida Coronel Quirino', 20, 'Cambuí', 'Campinas', 2, 'SP')",
        "insert into faixakm (km, preco) values (5, 8.00), (10, 12.00)",
        "insert into config (tag, valor) values (55, '1.50'), (65, '5'), (66, '0')",
    };
    for (const char *s : sql)
        if (!BancoTeste::exec(QString::fromUtf8(s)))
            return false;
    return true;
}

// The program-wide store settings the window reads, and the postal edition.
inline void loja(bool porBairro, bool cepNovo = false, int tipo = 0)
{
    configuracoes().configLoja = porBairro ? 0x4 : 0;
    configuracoes().tipoEstabelecimento = tipo;
    configuracoes().taxaExtraCondominio = Dinheiro();
    QVERIFY(BancoTeste::exec(QStringLiteral("delete from config where tag=63")));
    if (cepNovo)
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (63, 'CEPNOVO')")));
}

// The store's key for the distance service (empty: no distances).
inline void chave(const QString &chave)
{
    QVERIFY(BancoTeste::exec(QStringLiteral("update loja set facebook='%1'").arg(chave)));
}

inline std::unique_ptr<Cliente> abrir()
{
    return std::make_unique<Cliente>(nullptr);
}

template <class T>
T *w(Cliente &c, const char *nome)
{
    return filho<T>(&c, nome);
}

// One run of the window's one-second tick.
inline void tique(Cliente &c)
{
    QVERIFY(QMetaObject::invokeMethod(&c, "SearchData", Qt::DirectConnection));
}

// Types a customer search and lets the tick run it.
inline void buscarCliente(Cliente &c, const QString &texto)
{
    w<QLineEdit>(c, "lineEdit_buscacliente")->setText(texto);
    tique(c);
}

// Types a street (and district) and lets the tick search.
inline void buscarRua(Cliente &c, const QString &rua, const QString &bairro = QString())
{
    w<QLineEdit>(c, "lineEdit_rua")->setText(rua);
    w<QLineEdit>(c, "lineEdit_bairro")->setText(bairro);
    tique(c);
}

inline QAbstractItemModel *ruas(Cliente &c)
{
    return w<QTableView>(c, "tableView_enderecos")->model();
}

// The street list's row whose full name (column 2) is the text; -1 when none.
inline int linhaRua(Cliente &c, const QString &nome)
{
    QAbstractItemModel *m = ruas(c);
    for (int i = 0; m && i < m->rowCount(); ++i)
        if (m->index(i, 2).data().toString() == nome)
            return i;
    return -1;
}

// Clicks the street row (as the view's clicked signal does).
inline void escolherRua(Cliente &c, int linha)
{
    QTableView *v = w<QTableView>(c, "tableView_enderecos");
    QVERIFY(linha >= 0 && linha < v->model()->rowCount());
    emit v->clicked(v->model()->index(linha, 2));
}

inline void clicarLinha(Cliente &c, const char *tabela, int linha, bool duplo = false)
{
    QTableView *v = w<QTableView>(c, tabela);
    QVERIFY(v->model() && linha < v->model()->rowCount());
    const QModelIndex i = v->model()->index(linha, 1);
    emit v->clicked(i);
    if (duplo)
        emit v->doubleClicked(i);
}

inline QString taxa(Cliente &c)
{
    return w<QLabel>(c, "label_taxaentrega")->text();
}

// Message boxes as RespondeDialogos answers them; keypads type the queued texts (a null
// text closes one without Enter); prompts take the queued texts (a null one cancels); the
// other windows are recorded and rejected unless a handler takes them.
class Respostas : public RespondeDialogos
{
public:
    QStringList teclado;
    QStringList prompts;
    std::function<bool(QWidget *)> outra;

    Respostas()
    {
        setTratador([this](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w)) {
                const QString t = teclado.isEmpty() ? QString() : teclado.takeFirst();
                if (t.isNull())
                    return false;
                k->setTexto(t);
                filho<QPushButton>(k, "pushButtonKeyEnter")->click();
                return true;
            }
            if (auto *l = qobject_cast<LerString *>(w)) {
                const QString t = prompts.isEmpty() ? QString() : prompts.takeFirst();
                if (t.isNull())
                    return false;
                filho<QLineEdit>(l, "lineEdit_str")->setText(t);
                filho<QPushButton>(l, "pushButton_ok")->click();
                return true;
            }
            return outra && outra(w);
        });
    }
    // Each customer window that opens searches the text and picks with "Pedido", as a user
    // would: after this handler returns, so that the boxes it may show are answered too.
    void escolherCliente(const QString &texto)
    {
        outra = [texto](QWidget *j) {
            auto *c = qobject_cast<Cliente *>(j);
            if (!c)
                return false;
            if (!c->property("escolhendo").toBool()) {
                c->setProperty("escolhendo", true);
                QTimer::singleShot(0, c, [c, texto] {
                    buscarCliente(*c, texto);
                    w<QPushButton>(*c, "pushButton_fechar_2")->click();
                });
            }
            return true;
        };
    }
    // The titles of the message boxes only (their texts: mensagens()).
    QStringList titulosCaixas() const
    {
        QStringList r;
        for (const DialogoVisto &d : vistos())
            if (d.classe == QLatin1String("QMessageBox"))
                r << d.titulo;
        return r;
    }
    // The classes of the other windows that opened, in order.
    QStringList janelas() const
    {
        QStringList r;
        for (const DialogoVisto &d : vistos())
            if (d.classe != QLatin1String("QMessageBox") && d.classe != QLatin1String("Keypad")
                && d.classe != QLatin1String("LerString"))
                r << d.classe;
        return r;
    }
};

} // namespace ApoioCliente
