// The cash register window's sums of one shift (cash, PIX and card takings, payments per
// mode, vouchers, withdrawals, riders' pay, opening fund) over a year of payments: 600
// payments and 500 orders a day, five cashiers. Then the whole opening of the cash register
// window and of the riders' pay window on that year, with the statements each sends.
#include "bench/comum.h"
#include "cash/janelas/caixa.h"
#include "cash/janelas/detalhesdiario.h"
#include "cash/janelas/pagtoentregador.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_caixa.h"
#include "data/qu_despesas.h"
#include "orders/janelas/pedidos.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QMetaObject>
#include <QTableView>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const qint64 kInicioAno = 1735700400; // 2025-01-01 00:00 in São Paulo
const int kDias = 365;

bool montar()
{
    QString sql[] = {
        QStringLiteral("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo, taxa) "
                       "values (1,'PIX',1,1,'PIX',0),(2,'Visa',2,1,'VISA',2.5),(3,'Master',3,1,'MC',2.5),"
                       "(4,'Elo',4,1,NULL,3)"),
        QStringLiteral("insert into caixa (id_usuario, valor_abertura) values (1,100),(2,150),(3,100),(4,80),(5,50)"),
        // A payment every 144 s of the year, on the five cashiers in turn.
        QStringLiteral(
            "insert into formapagto (id_pedido, valor, modopagto, id_bandeira, id_caixa, data) "
            "select seq div 1.2, 10 + seq %% 90, elt(1 + seq %% 4, 1, 2, 2, 32), "
            "if(seq %% 4 = 0, 0, elt(1 + (seq div 4) %% 4, 1, 2, 3, 4)), 1 + seq %% 5, %1 + seq * 144 from seq_0_to_%2")
            .arg(kInicioAno)
            .arg(kDias * 600 - 1),
        // Every fourth order is a delivery by one of four riders (users 6 to 9), a tenth of
        // them entered by iFood.
        QStringLiteral("insert into pedido (id_pedido, horario, id_caixa, total, voucher, status, desconto, "
                       "id_entrega, user_entrega, entrega, user_entrada) "
                       "select seq + 1, %1 + seq * 864 div 5, 1 + seq %% 5, 50, if((seq div 5) %% 10 = 0, 5, 0), 16, "
                       "if(seq %% 7 = 0, 2, 0), if(seq %% 4 = 0, 6 + (seq div 4) %% 4, 0), "
                       "if(seq %% 4 = 0, concat('moto', (seq div 4) %% 4), ''), if(seq %% 4 = 0, 6, 0), "
                       "if(seq %% 40 = 0, 'IFOOD', 'caixa') from seq_0_to_%2")
            .arg(kInicioAno)
            .arg(kDias * 500 - 1),
        QStringLiteral(
            "insert into usuario (id_usuario, username, nome, tipo, ativo) values (1,'caixa1','Caixa 1',4,1),"
            "(2,'caixa2','Caixa 2',4,1),(3,'caixa3','Caixa 3',4,1),(4,'caixa4','Caixa 4',4,1),"
            "(5,'caixa5','Caixa 5',4,1),(6,'moto0','Moto 0',16,1),(7,'moto1','Moto 1',16,1),"
            "(8,'moto2','Moto 2',16,1),(9,'moto3','Moto 3',16,1)"),
        QStringLiteral("insert into diariaentregador (id_usuario, diaria) values (6, 40), (7, 40)"),
        // One signed shift a day per cashier, from 10:00 to 23:00; the last day's still open.
        QStringLiteral(
            "insert into fechamentocaixa (id_usuario, horario, hor_abertura, id_gerente, user_gerente, aprovado) "
            "select 1 + seq %% 5, %1 + (seq div 5) * 86400 + if(seq div 5 = %2, 36000, 82800), "
            "%1 + (seq div 5) * 86400 + 36000, if(seq div 5 = %2, 0, 1 + seq %% 5), "
            "if(seq div 5 = %2, '', 'caixa'), 1 from seq_0_to_%3")
            .arg(kInicioAno)
            .arg(kDias - 1)
            .arg(kDias * 5 - 1),
        // Transfers of the last day's deliveries by two riders still to be settled.
        QStringLiteral("insert into transferencia (id_caixa, id_entrega, id_pedido, valor, total, horario) "
                       "select id_caixa, id_entrega, id_pedido, 5, total, horario from pedido where id_entrega >= 8 "
                       "and horario >= %1")
            .arg(kInicioAno + (kDias - 1) * 86400),
        QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) select 1 + seq %% 5, 20, "
                       "%1 + seq * 7200, 1 + seq %% 2, 'troco' from seq_0_to_%2")
            .arg(kInicioAno)
            .arg(kDias * 12 - 1),
        QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) "
                       "select 6, 1 + seq %% 5, 'caixa', %1 + seq * 8640, 30 from seq_0_to_%2")
            .arg(kInicioAno)
            .arg(kDias * 10 - 1),
        QStringLiteral("analyze table formapagto, pedido, retirada, pagtoentregador, caixa, bandeira_cartaocredito, "
                       "fechamentocaixa, transferencia, usuario, diariaentregador"),
    };
    for (QString &s : sql)
        if (!BancoTeste::exec(s.replace(QLatin1String("%%"), QLatin1String("%"))))
            return false;
    return true;
}

double medir(const char *nome, int vezes, const std::function<double()> &leitura)
{
    double valor = 0;
    const MedidaRodadas m = ::medir(vezes, [&](int) { valor = leitura(); });
    std::printf("  %-36s %12.2f  mín %6.2f  mediana %6.2f  pior %6.2f ms\n", nome, valor, m.minimo, m.mediana, m.pior);
    std::fflush(stdout);
    return m.mediana;
}

// A step of a window that is already open, timed; prints the median, its ratio to the
// floor and the statements of one run. preparar runs before each, untimed.
void medirPasso(const char *nome, int vezes, const std::function<void()> &passo,
                const std::function<void()> &preparar = {})
{
    const MedidaRodadas m = ::medir(
        vezes, [&](int) { passo(); }, Contagem::Servidor,
        preparar ? [&](int) { preparar(); } : std::function<void(int)>());
    std::printf("  %-36s %5lld comandos  mín %6.2f  mediana %6.2f  pior %6.2f ms  (%.1f× o piso de %.2f ms)\n", nome,
                m.instrucoes, m.minimo, m.mediana, m.pior, m.razao(), m.piso);
    std::fflush(stdout);
}

// Opening one window, timed; prints the median and the statements of one opening.
void medirAbertura(const char *nome, int vezes, const std::function<void()> &abrir)
{
    const MedidaRodadas m = ::medir(
        vezes, [&](int) { abrir(); }, Contagem::Servidor);
    std::printf("  %-36s %5lld comandos  mín %6.2f  mediana %6.2f  pior %6.2f ms\n", nome, m.instrucoes, m.minimo,
                m.mediana, m.pior);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int vezes = argc > 1 ? std::atoi(argv[1]) : 30;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!montar())
        return 1;
    std::printf("%d pagamentos e %d pedidos de um ano gerados em %.1f s\n",
                BancoTeste::valor("select count(*) from formapagto").toInt(),
                BancoTeste::valor("select count(*) from pedido").toInt(), t.elapsed() / 1000.0);

    // The shift of cashier 2 that began at 10:00 on the last day.
    const int caixa = 2;
    const int inicio = int(kInicioAno + (kDias - 1) * 86400 + 10 * 3600);
    std::printf("turno do caixa %d desde o último dia às 10:00 (%d leituras de cada):\n", caixa, vezes);
    using namespace QueryUtility::Turnos;
    double total = 0;
    total += medir("LerValorAbertura", vezes, [&] { return LerValorAbertura(caixa).emReais(); });
    total += medir("LerSomaCartaoCaixa dinheiro", vezes,
                   [&] { return LerSomaCartaoCaixa(SomaDinheiro, caixa, inicio).emReais(); });
    total += medir("LerSomaCartaoCaixa PIX", vezes,
                   [&] { return LerSomaCartaoCaixa(SomaPix, caixa, inicio).emReais(); });
    total += medir("LerSomaCartaoCaixa cartão", vezes,
                   [&] { return LerSomaCartaoCaixa(SomaCartao, caixa, inicio).emReais(); });
    total += medir("LerRecebimentosCaixa (linhas)", vezes, [&] {
        QList<PagamentoTurno> somas;
        LerRecebimentosCaixa(caixa, inicio, &somas);
        return double(somas.size());
    });
    total += medir("LerCaixaFormaPagto (linhas)", vezes, [&] {
        QSqlQueryModel m;
        LerCaixaFormaPagto(caixa, &m, inicio);
        return double(m.rowCount());
    });
    total += medir("LerSomaVouchers", vezes, [&] { return LerSomaVouchers(caixa, inicio).emReais(); });
    total += medir("LerSomaRetiradasUsuario", vezes,
                   [&] { return QueryUtility::Despesas::LerSomaRetiradasUsuario(caixa, inicio, 3).emReais(); });
    total += medir("QueryUtility::Despesas::LerSomaPagtoEntregador", vezes,
                   [&] { return QueryUtility::Despesas::LerSomaPagtoEntregador(caixa, inicio).emReais(); });
    std::printf("  %-36s %12s  soma das medianas %6.2f ms\n", "todas as leituras do turno", "", total);

    // The windows, for the cashier of that shift at 22:00 of the last day.
    Relogio::fixar(QDateTime::fromSecsSinceEpoch(kInicioAno + (kDias - 1) * 86400 + 22 * 3600));
    alterarSessao([&](Sessao &s) {
        s.idUsuario = caixa;
        s.tipo = 4;
        s.usuario = QStringLiteral("caixa2");
        s.nome = QStringLiteral("Caixa 2");
    });
    const qint64 turno = kInicioAno + (kDias - 1) * 86400 + 36000;
    std::printf("abertura das janelas (%d de cada):\n", vezes);
    medirAbertura("Caixa (turno aberto)", vezes, [] { Caixa c(nullptr); });
    medirAbertura("PagtoEntregador (e um entregador)", vezes, [turno] {
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, turno);
        auto *lista = p.findChild<QTableView *>(QStringLiteral("tableView_entregador"))->model();
        // The first rider owes nothing: his deliveries are read and summed.
        QMetaObject::invokeMethod(&p, "on_tableView_entregador_clicked", Q_ARG(QModelIndex, lista->index(0, 1)));
    });

    // The closing figures: the counted amounts saved, the shift's detail, the approval
    // board's figures of one closing, and last the signature (it closes the shift).
    std::printf("fechamento do turno (%d de cada):\n", vezes);
    RespondeDialogos respostas;
    {
        Caixa c(nullptr);
        medirPasso("Caixa: contagem gravada", vezes, [&c] { c.on_pushButton_atualizar_clicked(); });
        medirPasso("DetalhesDiario do turno aberto", vezes, [&c, turno] {
            DetalhesDiario d;
            d.mostrarDiario(nullptr, caixa, c.idFechamento(), turno, turno, Dinheiro(), Dinheiro());
        });
    }
    BancoTeste::exec(
        QStringLiteral("update fechamentocaixa set aprovado=0 where hor_abertura>=%1").arg(turno - 4 * 86400));
    {
        Pedidos board(nullptr);
        QMetaObject::invokeMethod(&board, "on_pushButton_atualizar_clicked");
        auto *fechamentos = board.findChild<QTableView *>(QStringLiteral("tableView_fechamentodecaixa"))->model();
        // The latest signed closing: a whole day of one cashier.
        int linha = 0;
        while (linha < fechamentos->rowCount()
               && fechamentos->index(linha, 1).data() == fechamentos->index(linha, 11).data())
            ++linha;
        medirPasso("Pedidos: figuras de um fechamento", vezes, [&] {
            QMetaObject::invokeMethod(&board, "on_tableView_fechamentodecaixa_clicked",
                                      Q_ARG(QModelIndex, fechamentos->index(linha, 0)));
        });
    }
    std::unique_ptr<Caixa> aberto;
    medirPasso(
        "Caixa: assinatura", vezes,
        [&] {
            respostas.responder(QStringLiteral("Sim"));
            QMetaObject::invokeMethod(aberto.get(), "on_pushButton_assinaCaixa_clicked");
        },
        [&] { aberto = std::make_unique<Caixa>(nullptr); });
    return 0;
}
