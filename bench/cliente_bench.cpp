// The customer window on a national-size postal base and 100,000 customers, in each postal
// edition and fee mode: opening it (with the statements it sends), a street search tick in
// an ordinary city and in the 50,000-street city, a customer search tick, and an idle tick.
#include "bench/basecep.h"
#include "bench/basecliente.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "customers/janelas/cliente.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void tique(Cliente &c)
{
    QMetaObject::invokeMethod(&c, "SearchData", Qt::DirectConnection);
}

bool servir()
{
    // By district: every district of the big city (old key 9668, new 1) and of the ordinary
    // one (10001, new 3). By street: every street of the ordinary city and one in ten of the
    // big city's (a street's key is its number in the old edition and its postal code in the
    // new one: the same number here), with the new edition's copy of the street.
    const char *const sql[] = {
        "insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) select bai_nu_sequencial, "
        "loc_nu_sequencial, 5 + bai_nu_sequencial %% 7, 1 from log_bairro where loc_nu_sequencial in (9668, 10001)",
        "insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) select id_bairro, id_cidade, "
        "5 + id_bairro %% 7, 1 from cepbr_bairro where id_cidade in (1, 3)",
        "insert into entrega_ruas (log_nu_sequencial, valor, ativo, tipo_log, log_no, log_nome, id_bairro, bairro, "
        "cidade, id_cidade, uf) select l.log_nu_sequencial, (l.log_nu_sequencial %% 150) / 10, 1, 'Rua', l.log_no, "
        "l.log_nome, b.bai_nu_sequencial, b.bai_no, c.loc_nosub, if(c.loc_nu_sequencial = 9668, 1, 3), 'SP' from "
        "log_logradouro l join log_bairro b on b.bai_nu_sequencial=l.bai_nu_sequencial_ini join log_localidade c on "
        "c.loc_nu_sequencial=l.loc_nu_sequencial where l.loc_nu_sequencial=10001 or (l.loc_nu_sequencial=9668 and "
        "l.log_nu_sequencial %% 200 = 0)",
        "insert into faixakm (km, preco) values (3, 5), (6, 8), (10, 12)",
        "insert into config (tag, valor) values (55, '1.50'), (65, '5'), (66, '1')",
        "analyze table entrega, entrega_ruas",
    };
    for (const char *s : sql)
        if (!BancoTeste::exec(QString::fromLatin1(s).replace(QLatin1String("%%"), QLatin1String("%"))))
            return false;
    return true;
}

bool loja(const char *cidade)
{
    return BancoTeste::exec("delete from loja")
        && BancoTeste::exec(QStringLiteral("insert into loja (id_loja, nome, endereco, numero, bairro, cidade, estado, "
                                           "facebook, coord, config) values (1, 'Loja', 'Rua Brasil 1', '10', "
                                           "'Bairro 1', '%1', 'SP', 'CHAVE', '-23.5,-46.6', 0)")
                                .arg(QLatin1String(cidade)));
}

void medirJanela(const char *cidade, bool completo)
{
    const int vezes = 10;
    std::unique_ptr<Cliente> janela;
    medirVezes(qPrintable(QStringLiteral("abrir em %1 (meta < 200 ms)").arg(QLatin1String(cidade))), vezes,
               [&] { janela = std::make_unique<Cliente>(nullptr); });
    auto *rua = janela->findChild<QLineEdit *>(QStringLiteral("lineEdit_rua"));
    std::printf("  busca de rua em %s (meta < 50 ms):\n", cidade);
    for (const char *texto : {"flores", "brasil 1", "tiradentes", "00010001", ""}) {
        // Each timed tick follows a tick on another text, so that it searches.
        const MedidaRodadas m = medir(
            5,
            [&](int) {
                rua->setText(QString::fromUtf8(texto));
                tique(*janela);
            },
            Contagem::Sessao,
            [&](int) {
                rua->setText(QStringLiteral("x"));
                tique(*janela);
            });
        std::printf("    %-12s %s\n", qPrintable(QStringLiteral("\"%1\"").arg(QString::fromUtf8(texto))),
                    descrever(m).toUtf8().constData());
    }
    if (!completo)
        return;
    auto *busca = janela->findChild<QLineEdit *>(QStringLiteral("lineEdit_buscacliente"));
    const QStringList nomes = {"maria silva", "zuleica", "2345-0001", "costa ana"};
    int i = 0;
    medirVezes("busca de cliente", vezes, [&] {
        busca->setText(nomes.at(i++ % nomes.size()));
        tique(*janela);
    });
    medirVezes("um tique sem mudança (meta: 0 comandos)", vezes, [&] { tique(*janela); });
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int ruas = BaseCep::ruasPedidas(argc, argv);

    BancoTeste banco;
    QElapsedTimer t;
    if (!BaseCep::abrir(banco, ruas, t) || !BaseClientes::montar(100000) || !servir())
        return 1;
    std::printf("%d ruas em cada edição e 100.000 clientes, gerados em %.1f s\n", ruas, t.elapsed() / 1000.0);
    alterarSessao([&](Sessao &s) { s.tipo = 1; });
    configuracoes().tipoEstabelecimento = 0;
    for (const bool cepNovo : {false, true}) {
        BancoTeste::exec("delete from config where tag=63");
        if (cepNovo)
            BancoTeste::exec("insert into config (tag, valor) values (63, 'CEPNOVO')");
        for (const bool porBairro : {true, false}) {
            configuracoes().configLoja = porBairro ? 0x4 : 0;
            std::printf("\nedição %s, taxa por %s:\n", cepNovo ? "nova (cepbr_)" : "antiga (log_)",
                        porBairro ? "bairro" : "distância da rua");
            loja("Cidade 2");
            medirJanela("cidade comum", true);
            loja("Cidade 0");
            medirJanela("cidade de 50.000 ruas", false);
            if (porBairro) {
                // A garment workshop lists every street of the city.
                std::printf("  confecção:\n");
                configuracoes().tipoEstabelecimento = 1;
                medirJanela("cidade de 50.000 ruas", false);
                configuracoes().tipoEstabelecimento = 0;
            }
        }
    }
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
