// The delivery area window in distance mode on a national-size postal base, the store in
// the biggest city (50,000 streets), 5,000 of them served: the opening (with the
// statements it sends), a search tick, an idle tick and the per-district km summary.
#include "bench/basecep.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int ruas = BaseCep::ruasPedidas(argc, argv);
    const int vezes = 10;

    BancoTeste banco;
    QElapsedTimer t;
    if (!BaseCep::abrir(banco, ruas, t))
        return 1;
    // The store in the big city; 5,000 of its streets served, one in four not measured yet.
    if (!BaseCep::lojaNaCidadeGrande(0)
        || !BancoTeste::exec(
            QStringLiteral("insert into entrega_ruas (log_nu_sequencial, valor, ativo) select seq * 20, "
                           "if(seq %% 4 = 0, -1, (seq %% 150) / 10), if(seq %% 50 = 0, 0, 1) "
                           "from seq_1_to_5000")
                .replace(QLatin1String("%%"), QLatin1String("%")))
        || !BancoTeste::exec(QStringLiteral("insert into faixakm (km, preco) values (3, 5), (6, 8), (10, 12)"))
        // Two valid shifts: the window opens without its notice about the second one.
        || !BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (45, '11:00-18:00-18:00-23:00'), "
                                            "(46, '1:2:1:2:1:2:1:2:1:2:1:1:1:1')"))
        || !BancoTeste::exec(QStringLiteral("analyze table entrega_ruas")))
        return 1;
    std::printf("%d ruas em cada edição, 5.000 atendidas na cidade de 50.000, geradas em %.1f s\n", ruas,
                t.elapsed() / 1000.0);

    configuracoes().configLoja = 0; // fees by street distance
    alterarSessao([&](Sessao &s) { s.tipo = 1; });
    std::printf("abrir a janela no modo por distância (construção e iniciar):\n");
    std::unique_ptr<Entrega> janela;
    listarComandos([&] {
        janela = std::make_unique<Entrega>();
        janela->iniciar(nullptr);
    });
    medirVezes("abrir (meta < 200 ms)", vezes, [&] {
        janela = std::make_unique<Entrega>();
        janela->iniciar(nullptr);
    });

    auto *busca = janela->findChild<QLineEdit *>(QStringLiteral("lineEdit_procurarua"));
    const QStringList textos = {"tiradentes", "bairro 17", "brasil 1", "0001", ""};
    int i = 0;
    medirVezes("um tique com busca nova (meta < 50 ms)", vezes, [&] {
        busca->setText(textos.at(i++ % textos.size()));
        janela->SearchItem();
    });
    medirVezes("um tique sem mudança (meta: 0 comandos)", vezes, [&] { janela->SearchItem(); });

    QSqlQueryModel resumo;
    medirVezes("leKmPorBairro (meta < 50 ms)", vezes, [&] { janela->leKmPorBairro(&resumo); });
    std::printf("  %d bairros no resumo\n", resumo.rowCount());
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        QThread::sleep(3600);
    }
    return 0;
}
