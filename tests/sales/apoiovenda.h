// What the sales window's tests share: the moment they run at, the logged-in user and the
// program-wide values as a fresh start has them, cart rows, and the user's gestures on the
// window's tables and combos.
#pragma once

#include "support/bancoteste.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "sales/janelas/paginaatendimento.h"
#include "sales/janelas/venda.h"
#include "support/sessaoteste.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

// What the tests reach of the window beyond its widgets.
struct AcessoTesteVenda
{
    // Stops the window's timer so that no poll runs unless a test calls it.
    static void pararPoll(Venda &v) { v.timer->stop(); }
};

namespace ApoioVenda {

// The window built as the main window builds it, its poll stopped so that each test runs
// it by hand.
inline std::unique_ptr<Venda> abrirVenda()
{
    // Built without a parent; the unique_ptr owns the window and destroys it when the test drops
    // it.
    auto v = std::make_unique<Venda>(nullptr);
    AcessoTesteVenda::pararPoll(*v);
    return v;
}
// The window's order-entry page, which holds the order being entered.
inline PaginaAtendimento *pagina(Venda &v)
{
    // Looked up by object name; findChild returns null when no child has that name and type.
    return v.findChild<PaginaAtendimento *>(QStringLiteral("atendimento"));
}
inline qint64 agora()
{
    // The program clock's current moment in epoch seconds, for comparison with stored hora values.
    return Relogio::agora().toSecsSinceEpoch();
}
inline int contar(const QString &sql)
{
    // The first column of the first row as an int, for count queries.
    return BancoTeste::valor(sql).toInt();
}

// Saturday 15/06/2024 11:00:00 in São Paulo.
inline QDateTime sabado()
{
    return QDateTime(QDate(2024, 6, 15), QTime(11, 0, 0));
}

inline void logar(int id, int tipo, const QString &usuario)
{
    // Changes only the user fields of the session; the station and its nickname are set
    // separately.
    alterarSessao([&](Sessao &s) {
        s.idUsuario = id;
        s.tipo = tipo;
        s.usuario = usuario;
    });
}
// Puts back every program-wide value these tests touch, as a fresh start has them, so nothing set
// by one test reaches the next. It is meant to run before a window is opened.
inline void reiniciarGlobais()
{
    logar(2, 4, QStringLiteral("maria"));
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
    configuracoes().tipoEstabelecimento = 0;
    configuracoes().quantidadeMesas = 0;
    configuracoes().consignacaoLigada = false;
    configuracoes().controleIngredientes.clear();
    configuracoes().baseComanda = 9999;
    configuracoes().qtdeComanda = 0;
    configuracoes().configLoja = 0;
    modoSatDeTeste(0);
    configuracoes().imprimeCupom = false;
    configuracoes().printModo = 1;
    servidorAtivo = false;
    portaServidor = 0;
    Ifood::cliente().ativo = false;
    Ifood::cliente().hostname.clear();
    configuracoes().ifoodStatusLoja.clear();
    configuracoes().ifoodVersaoApi.clear();
    Ifood::cliente().merchantOk = false;
    Ifood::cliente().statusTexto.clear();
    Plataforma::cliente().hostAtivo.clear();
    Plataforma::cliente().idLoja = 0;
    Plataforma::cliente().apiIniciada = false;
    Plataforma::cliente().integracaoAtiva = false;
    Plataforma::cliente().recebimentoLigado = false;
    Plataforma::cliente().erroBase = 0;
    estadoIntegracao = 0;
    Plataforma::cliente().alertaPedido = false;
    Plataforma::cliente().novoPedido = false;
    Plataforma::cliente().estado = 0;
    filaImpressaoErro = 0;
    avisoServidorImpressao = false;
    impressoraDesligada.clear();
    flagImprimir = false;
    alarmeLigado = false;
    configuracoes().auditoriaLigada = false;
    // The program's start moment is pinned to the fixed Saturday.
    inicioPrograma = sabado();
    Integracoes &api = Integracoes::instancia();
    // Each integration hook is cleared to nullptr.
    api.escolherCliente = nullptr;
    api.escolherMesa = nullptr;
    api.atualizaStatusApi = nullptr;
    api.updateWait = nullptr;
    api.updateTakeOff = nullptr;
    api.apiTeste = nullptr;
    api.ifoodLigaDesliga = nullptr;
    api.ifoodProdutos = nullptr;
    api.enviarCuponsMes = nullptr;
    api.abrirVenda = nullptr;
    api.apiStatusPedido = nullptr;
    api.ifoodToken = nullptr;
    api.ifoodDespacha = nullptr;
    api.ifoodProntoRetirar = nullptr;
    api.dividirPagamento = nullptr;
    configuracoes().numVias = 1;
    configuracoes().telegramToken.clear();
    alterarSessao([&](Sessao &s) { s.apelidoEstacao = QStringLiteral("Caixa 1"); });
    configuracoes().tempoDelivery = 40;
    configuracoes().tempoBalcao = 15;
    Plataforma::cliente().listaPedidos.clear();
}
// The server drops the program's connection, as a restart or a cut cable would.
inline void derrubarConexao()
{
    // Reads this connection's own server id before opening a second one.
    const QString id = BancoTeste::valor("select connection_id()").toString();
    {
        // The kill comes from a separate connection cloned from the default one. The inner scope
        // ends its handles before removeDatabase, which Qt expects when a named connection is
        // removed.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), "matador");
        QVERIFY(outra.open());
        QVERIFY(QSqlQuery(outra).exec(QStringLiteral("kill connection %1").arg(id)));
    }
    QSqlDatabase::removeDatabase("matador");
}
inline void definirMesas(int n)
{
    // Keeps the configured count equal to the rows: tables 1 to n, named M1 to Mn, with a blank
    // nickname.
    configuracoes().quantidadeMesas = n;
    QVERIFY(BancoTeste::exec("delete from defmesa"));
    for (int i = 1; i <= n; ++i)
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into defmesa (numero, nummesa, apelido) values (%1, 'M%1', '')").arg(i)));
}
inline QStringList entradas(QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}
inline QString celula(QTableWidget *t, int r, int c)
{
    QTableWidgetItem *i = t->item(r, c);
    // Cells that were never set read as an empty string.
    return i ? i->text() : QString();
}
inline int linhasCart(const QString &onde = QString())
{
    // onde is appended as it is, so it must start with a space, e.g. " where hostname='caixa1'".
    return BancoTeste::valor(QStringLiteral("select count(*) from cart") + onde).toInt();
}
inline void cart(int id, int cardapio, qint64 hora, double qde, double preco, int frac = 1,
                 const QString &host = QStringLiteral("caixa1"), int usuario = 2)
{
    // Defaults put the row on station caixa1 for user 2 at fraction 1, with an empty obs.
    QVERIFY(BancoTeste::exec(QStringLiteral("insert into cart (id_cart, id_usuario, id_cardapio, qde, obs, hora, "
                                            "preco, hostname, vendafrac) values (%1, %2, %3, %4, '', %5, %6, '%7', %8)")
                                 .arg(id)
                                 .arg(usuario)
                                 .arg(cardapio)
                                 .arg(qde)
                                 .arg(hora)
                                 .arg(preco)
                                 .arg(host)
                                 .arg(frac)));
}
// Two flavours 40/50 with an edge on promotion, and 0.5 of a drink at 30.00.
inline void carrinhoPadrao()
{
    // Puts price 4, the edge, on promotion at 10.00.
    QVERIFY(BancoTeste::exec("update preco set promoligado=1, promocao=10.00 where id_preco=4"));
    cart(1, 1, 1000, 1, 40);
    cart(2, 2, 1000, 1, 50);
    cart(3, 4, 1000, 1, 8);
    // The drink line has fraction 0, half a unit, and the later moment 2000.
    cart(4, 3, 2000, 0.5, 30, 0);
}
inline void selecionarLinhas(QTableWidget *t, const QList<int> &linhas)
{
    // Drops the old selection, then switches to MultiSelection so that each select adds cells.
    // Every column of each row listed gets selected.
    t->clearSelection();
    t->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int r : linhas)
        for (int c = 0; c < t->columnCount(); ++c)
            t->selectionModel()->select(t->model()->index(r, c), QItemSelectionModel::Select);
}
template <typename T>
T *w(Venda &v, const char *nome)
{
    return filho<T>(&v, nome);
}
// Chooses an entry as the user does: the combo's activation signals with its index and text.
inline void ativar(QComboBox *c, int indice)
{
    // Sets the index first, then emits both activated overloads, so slots connected to either
    // signature run.
    c->setCurrentIndex(indice);
    QMetaObject::invokeMethod(c, "activated", Q_ARG(int, indice));
    QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, c->itemText(indice)));
}
inline void ativar(QComboBox *c, const QString &texto)
{
    // When the text is missing, findText gives -1, so the combo is cleared and both signals carry
    // index -1.
    ativar(c, c->findText(texto));
}

} // namespace ApoioVenda
