// What the bill window tests share: the station and user as the tests set them, the bills
// opened the way their openers open them, the payment mode chosen as a cashier chooses it,
// and handlers for the dialogs the window opens.
#pragma once

#include "access/janelas/keypad.h"
#include "cash/janelas/escolhebandeira.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_fechamento.h"
#include "data/qu_mesas.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/fechamentoconta.h"
#include "tables/janelas/parcelas.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace Conta {

// 10/02/2026 20:15 in São Paulo, a Tuesday.
inline const QDateTime &agora()
{
    static const QDateTime a(QDate(2026, 2, 10), QTime(20, 15));
    return a;
}

inline bool criarBanco(BancoTeste &banco)
{
    if (!banco.criar(BancoTeste::Esquema::Final, true))
        return false;
    return banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/tables/conta.sql")));
}

// Station hostB, cashier Maria, a food store with no SAT and the print queue on a timer.
inline void estacao()
{
    Relogio::fixar(agora());
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("hostB"); });
    alterarSessao([&](Sessao &s) {
        s.tipo = 4;
        s.idUsuario = 2;
        s.usuario = QStringLiteral("maria");
    });
    configuracoes().tipoEstabelecimento = 0;
    modoSatDeTeste(0);
    configuracoes().printModo = 0;
    configuracoes().couvertLigado = false;
    configuracoes().valorCouvert = Dinheiro();
    configuracoes().consignacaoLigada = false;
    configuracoes().imprimeCupom = false;
    configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
    satEmUso = false;
}

inline QStringList linhas(const QString &sql)
{
    QStringList r;
    QSqlQuery q;
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            c << q.value(i).toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

// An order's closing figures: status, payment code, total, discount, voucher, service,
// cover charge, cashier id and name.
inline QString pedido(int id)
{
    return linhas(QStringLiteral("select concat_ws('|', status, pagamento, total, desconto, voucher, servico, couvert, "
                                 "id_caixa, user_caixa) from pedido where id_pedido=%1")
                      .arg(id))
        .value(0);
}

// Every payment row, in the order written.
inline QStringList pagamentos()
{
    return linhas("select concat_ws('|', id_pedido, valor, troco, modopagto, id_bandeira, id_caixa, data) from "
                  "formapagto order by id_formapagto");
}

// The open tables as the sales window lists them.
struct ListaMesas
{
    QSqlQueryModel modelo;
    ListaMesas() { QueryUtility::Mesas::LerMesasAbertas(&modelo, 0); }
    int linha(int numMesa) const
    {
        for (int r = 0; r < modelo.rowCount(); ++r)
            if (modelo.index(r, 1).data().toInt() == numMesa)
                return r;
        return -1;
    }
};

// The bill of table `numMesa`, set up from the open-tables list.
inline std::unique_ptr<FechamentoConta> abrirMesa(int numMesa = 5)
{
    ListaMesas lista;
    auto f = std::make_unique<FechamentoConta>(nullptr);
    f->IniciarFechamento(lista.linha(numMesa), &lista.modelo, TipoFechamento::Mesa, Dinheiro(), 0, QString(), false);
    return f;
}

inline QString texto(QWidget *janela, const char *nome)
{
    return filho<QLabel>(janela, nome)->text();
}
inline QAbstractButton *botao(QWidget *janela, const char *nome)
{
    return filho<QAbstractButton>(janela, nome);
}

// The close-down timer the window starts when it ends itself.
inline bool fechaSozinha(QObject *janela)
{
    for (QTimer *t : janela->findChildren<QTimer *>())
        if (t->isActive() && t->isSingleShot() && t->interval() == 500)
            return true;
    return false;
}

// Picks the payment mode by its caption, as a click on the combo does: the combo says
// activated(int), and the part that owns it hears.
inline void escolherModo(FechamentoConta &f, const QString &modo)
{
    auto *c = filho<QComboBox>(&f, "comboBox_modopagamento");
    const int i = c->findText(modo);
    QVERIFY2(i >= 0, qPrintable(modo));
    c->setCurrentIndex(i);
    QMetaObject::invokeMethod(c, "activated", Qt::DirectConnection, Q_ARG(int, i));
}

// The brand chooser: a double click on the brand of that name.
inline Tratador bandeira(const QString &nome)
{
    return [nome](QWidget *w) {
        auto *e = qobject_cast<EscolheBandeira *>(w);
        if (!e)
            return false;
        auto *lista = filho<QListView>(e, "listView_bandeiras");
        for (int r = 0; r < lista->model()->rowCount(); ++r)
            if (lista->model()->index(r, 0).data().toString() == nome)
                QMetaObject::invokeMethod(e, "on_listView_bandeiras_doubleClicked",
                                          Q_ARG(QModelIndex, lista->model()->index(r, 0)));
        return true;
    };
}

// The split dialog: each row a mode, an optional typed value (empty: the rest) and a brand;
// then Ok, or the window's close button when `confirmar` is false. Rows that need the
// keypad are typed from a timer, as the keypad is a dialog of its own.
inline Tratador divisao(const QList<QStringList> &linhas, bool confirmar)
{
    auto passo = std::make_shared<int>(0);
    auto esperando = std::make_shared<bool>(false);
    return [=](QWidget *w) {
        if (auto *k = qobject_cast<Keypad *>(w)) {
            const QString valor = linhas.at(*passo).value(1);
            k->setTexto(valor);
            filho<QPushButton>(k, "pushButtonKeyEnter")->click();
            return true;
        }
        auto *d = qobject_cast<DividirPagamento *>(w);
        if (!d)
            return false;
        if (*esperando)
            return true;
        if (*passo >= linhas.size()) {
            if (confirmar)
                filho<QPushButton>(d, "pushButton_ok")->click();
            else
                d->close();
            return true;
        }
        const QStringList linha = linhas.at(*passo);
        auto *modos = filho<QComboBox>(d, "comboBox_modopagto");
        modos->setCurrentIndex(modos->findText(linha.at(0)));
        emit modos->activated(modos->currentIndex());
        if (linha.size() > 2) {
            auto *b = filho<QComboBox>(d, "comboBox_bandeiras");
            b->setCurrentIndex(b->findText(linha.at(2)));
        }
        auto inserir = [=] {
            filho<QPushButton>(d, "pushButton_inserir")->click();
            ++*passo;
            *esperando = false;
        };
        if (linha.value(1).isEmpty()) {
            inserir();
        } else {
            *esperando = true;
            QTimer::singleShot(0, d, [=] {
                filho<QPushButton>(d, "pushButton_valor")->click();
                inserir();
            });
        }
        return true;
    };
}

// The instalment dialog: with or without a down payment, the count, then Ok (or Cancelar).
inline Tratador plano(bool comEntrada, int n, bool confirmar = true)
{
    return [=](QWidget *w) {
        auto *p = qobject_cast<Parcelas *>(w);
        if (!p)
            return false;
        filho<QRadioButton>(p, comEntrada ? "radioButton_comentrada" : "radioButton_sementrada")->click();
        filho<QSpinBox>(p, "spinBox_parcelas")->setValue(n);
        filho<QPushButton>(p, confirmar ? "pushButton_ok" : "pushButton_cancelar")->click();
        return true;
    };
}

} // namespace Conta
