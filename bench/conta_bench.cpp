// The bill window's money paths on the loopback server: a table of 30 lines closed with two
// payment modes (cash and card, split), and a consigned sale settled with a plan of three
// instalments. Each step's window is set up untimed before it; only the closing is timed
// and counted, and the set-up of a table bill is measured on its own.
#include "bench/comum.h"
#include "access/janelas/keypad.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "printing/janelas/impressorasistema.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/fechamentoconta.h"
#include "tables/janelas/parcelas.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTextStream>
#include <QTimer>
#include <memory>

namespace {

// Runs of each measured step. It is also the number of tables, orders and consigned sales built,
// since each run r gets ids of its own.
constexpr int RODADAS = 20;
constexpr int LINHAS = 30;

// Table 100 + r, open for four people, with its order of 30 lines: 1000 + r.
bool montarMesa(int r)
{
    // Offsetting by r keeps the runs apart: run 3 gets mesa 1003, table number 103 and pedido
    // 10003.
    const int mesa = 1000 + r;
    const int pedido = 10000 + r;
    QStringList linhas;
    double total = 0;
    for (int i = 0; i < LINHAS; ++i) {
        // Prices cycle from 12.50 to 18.50 by i % 7. Over 30 lines, i % 7 sums to 85, so the total
        // is 375 + 85 = 460.00.
        const double preco = 12.5 + i % 7;
        total += preco;
        // Each tuple holds the order, item 3, an hour one second apart per line, quantity 1,
        // fraction 1, the price, an empty note, the same number again as comanda, and user 4.
        linhas
            << QStringLiteral("(%1, 3, %2, 1, 1, %3, '', %2, 4)").arg(pedido).arg(1770760800 + i).arg(preco, 0, 'f', 2);
    }
    // The three inserts are chained with &&, so a failed one skips the rest. The order's total is
    // the sum of its lines.
    return BancoTeste::exec(QStringLiteral("insert into mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, "
                                           "num_pessoas, block, taxaservico, couvert) values (%1, %2, 1770760800, 0, "
                                           "4, 0, 0, 0)")
                                .arg(mesa)
                                .arg(100 + r))
        && BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, id_mesa, status, total, desconto, voucher, "
                                           "horario, cpf, user_entrada) values (%1, %2, 1, %3, 0, 0, 1770760800, '', "
                                           "'pedro')")
                                .arg(pedido)
                                .arg(mesa)
                                .arg(total, 0, 'f', 2))
        && BancoTeste::exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, "
                                           "preco, obs, comanda, id_usuario) values ")
                            + linhas.join(QLatin1Char(',')));
}

// Ana's consigned sale 2000 + r of 100.00.
bool montarConsignado(int r)
{
    // Earlier consigned sales (pagamento 8) are removed first, so the list read in preparation
    // holds this run's sale at row 0, which is the row IniciarFechamento is given.
    return BancoTeste::exec("delete from pedido where pagamento=8")
        && BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, id_cliente, id_endereco, status, total, "
                                           "desconto, pagamento, horario) values (%1, 1, 1, 64, 100.00, 0, 8, "
                                           "1765368000)")
                                .arg(2000 + r));
}

void escolherModo(FechamentoConta &f, const QString &modo)
{
    auto *c = filho<QComboBox>(&f, "comboBox_modopagamento");
    const int i = c->findText(modo);
    c->setCurrentIndex(i);
    // activated is invoked directly because setting the index does not emit it. The direct
    // connection makes the mode's handler run before escolherModo returns.
    QMetaObject::invokeMethod(c, "activated", Qt::DirectConnection, Q_ARG(int, i));
}

// The split: 100.00 in cash typed on the keypad, the rest by Visa card, then Ok.
Tratador divisaoDinheiroECartao()
{
    auto passo = std::make_shared<int>(0);
    return [passo](QWidget *w) {
        // The keypad is answered with 100 and Enter.
        if (auto *k = qobject_cast<Keypad *>(w)) {
            k->setTexto(QStringLiteral("100"));
            filho<QPushButton>(k, "pushButtonKeyEnter")->click();
            return true;
        }
        // Any other widget returns false, leaving it to other handlers.
        auto *d = qobject_cast<DividirPagamento *>(w);
        if (!d)
            return false;
        *passo = 0;
        auto *modos = filho<QComboBox>(d, "comboBox_modopagto");
        modos->setCurrentIndex(modos->findText(QStringLiteral("Dinheiro")));
        emit modos->activated(modos->currentIndex());
        // The clicks are deferred to the event loop, so they land once the dialog is running. With
        // d as context, the call is dropped if d is destroyed first.
        QTimer::singleShot(0, d, [d] {
            // Cash is inserted first, then card is chosen for the remainder, and only then Ok.
            filho<QPushButton>(d, "pushButton_valor")->click();
            filho<QPushButton>(d, "pushButton_inserir")->click();
            auto *m = filho<QComboBox>(d, "comboBox_modopagto");
            m->setCurrentIndex(m->findText(QString::fromUtf8("Cartão")));
            emit m->activated(m->currentIndex());
            auto *b = filho<QComboBox>(d, "comboBox_bandeiras");
            b->setCurrentIndex(b->findText(QStringLiteral("Visa")));
            filho<QPushButton>(d, "pushButton_inserir")->click();
            filho<QPushButton>(d, "pushButton_ok")->click();
        });
        return true;
    };
}

// The instalment dialog: with a down payment, three parts, Ok.
Tratador planoDeTres()
{
    // Only a Parcelas dialog is answered; every other widget returns false.
    return [](QWidget *w) {
        auto *p = qobject_cast<Parcelas *>(w);
        if (!p)
            return false;
        filho<QRadioButton>(p, "radioButton_comentrada")->click();
        filho<QSpinBox>(p, "spinBox_parcelas")->setValue(3);
        filho<QPushButton>(p, "pushButton_ok")->click();
        return true;
    };
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true)
        || !banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/tables/conta.sql")))) {
        out << "falha ao montar a loja\n";
        return 1;
    }
    entrarComoCaixa();
    // This replaces the station caixa1 set by entrarComoCaixa.
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("hostB"); });
    configuracoes().tipoEstabelecimento = 0;
    modoSatDeTeste(0);
    configuracoes().consignacaoLigada = false;
    // Every printer name gets a null printer.
    setFabricaImpressora([](const QString &) { return std::unique_ptr<QPrinter>(); });
    // It answers the dialogs the closings open with whatever handler setTratador last installed;
    // each preparation installs its own.
    RespondeDialogos dialogos;
    int falhas = 0;

    out << QStringLiteral("Conta de mesa de %1 linhas em dinheiro e cartão; consignado em 3 parcelas; %2 rodadas\n")
               .arg(LINHAS)
               .arg(RODADAS);
    cabecalho(out);

    // One window pointer serves all three steps. Each preparation replaces the window, so no
    // closing sees the state of the one before.
    std::unique_ptr<FechamentoConta> janela;
    QSqlQueryModel mesas;
    int linha = -1;
    // The open tables listed and the window built, as the sales window does before it.
    const auto preparar = [&](int r) {
        if (!montarMesa(r))
            ++falhas;
        QueryUtility::Mesas::LerMesasAbertas(&mesas, 0);
        linha = -1;
        for (int i = 0; i < mesas.rowCount(); ++i)
            if (mesas.index(i, 1).data().toInt() == 100 + r)
                linha = i;
        janela = std::make_unique<FechamentoConta>(nullptr);
    };
    const auto abrir = [&] {
        janela->IniciarFechamento(linha, &mesas, TipoFechamento::Mesa, Dinheiro(), 0, QString(), false);
    };
    // Only IniciarFechamento is timed and counted; building and listing run in preparar.
    imprimir(out, "abrir a conta da mesa",
             medir(
                 RODADAS, [&](int) { abrir(); }, Contagem::Sessao, preparar));
    // The closing step calls preparar again with the same r, so the rows of the opening step are
    // removed to let the same ids be inserted again.
    BancoTeste::exec("delete from pedido_detalhe where id_pedido>=10000");
    BancoTeste::exec("delete from pedido where id_pedido>=10000");
    BancoTeste::exec("delete from mesa where id_mesa>=1000");

    imprimir(out, "fechar a mesa, dinheiro e cartão",
             medir(
                 RODADAS,
                 [&](int) {
                     // One click runs the whole closing, including the split dialog answered by
                     // divisaoDinheiroECartao. A window not closed afterwards counts as a failure.
                     filho<QPushButton>(janela.get(), "pushButton_fecharconta")->click();
                     if (!janela->getFechado())
                         ++falhas;
                 },
                 Contagem::Sessao,
                 [&](int r) {
                     // Table, opened bill, handler and the choice of Vários are all set up untimed
                     // before each click.
                     preparar(r);
                     abrir();
                     dialogos.setTratador(divisaoDinheiroECartao());
                     escolherModo(*janela, QString::fromUtf8("Vários"));
                 }));

    // Each closing wrote its two payments.
    if (BancoTeste::valor("select count(*) from formapagto where id_pedido>=10000 and modopagto in (1, 2)").toInt()
        != 2 * RODADAS)
        ++falhas;

    configuracoes().tipoEstabelecimento = 1;
    BancoTeste::exec("insert into config (tag, valor) values (13, '6')");
    QSqlQueryModel consignados;
    imprimir(out, "consignado em 3 parcelas",
             medir(
                 RODADAS, [&](int) { filho<QPushButton>(janela.get(), "pushButton_fecharconta")->click(); },
                 Contagem::Sessao,
                 [&](int r) {
                     // Each run builds its own consigned sale 2000 + r before the window is made.
                     if (!montarConsignado(r))
                         ++falhas;
                     QueryUtility::Pedidos::LerPedidosPagamento(1, &consignados);
                     janela = std::make_unique<FechamentoConta>(nullptr);
                     janela->IniciarFechamento(0, &consignados, TipoFechamento::Consignado, Dinheiro(), 0, QString(),
                                               false);
                     // Down payment and three parts are set on the window before Crediário is
                     // chosen. The handler then answers either a keypad or the instalment dialog.
                     filho<QRadioButton>(janela.get(), "radioButton_comEntrada")->click();
                     filho<QSpinBox>(janela.get(), "spinBox_parcelas")->setValue(3);
                     dialogos.setTratador(qualquer({teclar({}), planoDeTres()}));
                     escolherModo(*janela, QString::fromUtf8("Crediário"));
                 }));
    janela.reset();
    // Three instalments per run, which is 60 rows for 20 runs.
    if (BancoTeste::valor("select count(*) from parcelamento where id_pedido between 2000 and 2999").toInt()
        != 3 * RODADAS)
        ++falhas;
    out << QStringLiteral("  fechamentos que falharam: %1\n").arg(falhas);
    return falhas == 0 ? 0 : 1;
}
