// Street registration and the new condominium window on the national-size postal base of
// cep_bench, the store in the biggest city (50,000 streets in 500 districts, every district
// served): opening "Novo Condomínio" by district (its street list is the whole city), an
// idle tick of its search timer, and one street registration in the log_ tables with the
// statements it sends.
#include "bench/basecep.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/janelas/novocondominio.h"
#include "support/falsoviacep.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <memory>

// One benchmark run: it builds the postal base, adds a delivery fee to each district of the big
// city and two street types, times the condominium window, then times the street lookups and one
// registration. Each failed set-up step ends it with exit code 1.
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
    // The store set-up runs first, and the short-circuit skips every later statement once one
    // fails. Each district of the big city gets a row costing 5 plus its id mod 10, so district 17
    // costs 12. The doubled percent becomes SQL's modulo operator only after arg has filled %1.
    if (!BaseCep::lojaNaCidadeGrande(4)
        || !BancoTeste::exec(
            QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) "
                           "select bai_nu_sequencial, %1, 5 + bai_nu_sequencial %% 10, 1 from log_bairro "
                           "where loc_nu_sequencial=%1")
                .arg(BaseCep::kGrande)
                .replace("%%", "%"))
        || !BancoTeste::exec(QStringLiteral("insert into log_tipo_logr (tipologradouro) values ('Rua'), ('Avenida')"))
        || !BancoTeste::exec(QStringLiteral("analyze table entrega")))
        return 1;
    std::printf(
        "%d ruas em cada edição, a loja na cidade de 50.000 ruas com seus 500 bairros atendidos; gerado em %.1f s\n",
        ruas, t.elapsed() / 1000.0);
    configuracoes().configLoja = 0x4; // fees by district
    alterarSessao([&](Sessao &s) { s.tipo = 1; });

    std::printf("Novo Condomínio por bairro (construção e iniciarTela):\n");
    std::unique_ptr<NovoCondominio> janela;
    // One opening runs under listarComandos, apart from the timed runs that follow.
    listarComandos([&] {
        janela = std::make_unique<NovoCondominio>();
        janela->iniciarTela(nullptr, QString());
    });
    // Each run builds a new window, and the assignment destroys the one before it. The window left
    // afterwards is the tenth one opened.
    medirVezes("abrir (meta < 300 ms)", vezes, [&] {
        janela = std::make_unique<NovoCondominio>();
        janela->iniciarTela(nullptr, QString());
    });
    std::printf("  %d ruas listadas (buscadas aos poucos pela tabela)\n",
                janela->findChild<QTableView *>(QStringLiteral("tableView_ruascidade"))->model()->rowCount());
    auto *busca = janela->findChild<QLineEdit *>(QStringLiteral("lineEdit_buscarua"));
    // Every run sets a text different from the previous run's, so each tick sees a new search. The
    // empty text brings back the whole list.
    const QStringList textos = {"tiradentes", "bairro 17", "brasil 1", ""};
    int i = 0;
    medirVezes("um tique com busca nova", vezes, [&] {
        busca->setText(textos.at(i++ % textos.size()));
        // SearchData is reached by name through the meta-object, so it must stay a slot or an
        // invokable method.
        QMetaObject::invokeMethod(janela.get(), "SearchData");
    });
    // The ten timed runs end on "bairro 17" (i = 9, and 9 % 4 = 1). This extra tick repeats that
    // text, so it counts the statements of a tick with nothing changed.
    const qlonglong antes = perguntasSessao();
    QMetaObject::invokeMethod(janela.get(), "SearchData");
    std::printf("  comandos num tique sem mudança: %lld\n", perguntasSessao() - antes - 1);
    // The window is destroyed before the registration part starts.
    janela.reset();

    FalsoViaCep cep;
    if (!cep.iniciar())
        return 1;
    cep.reiniciar(3000);
    RespondeDialogos respostas;
    std::printf("Cadastrar Ruas: uma rua nova de um bairro existente (tabelas log_):\n");
    CadastrarNovaRua cadastro;
    // The city name matches the one the fake lookup returns for every code.
    cadastro.setCidade(nullptr, QString(), QStringLiteral("Cidade 0"));
    int n = 0;
    medirVezes("consultar um CEP e escolher a linha", vezes, [&] {
        // n is padded to two digits, so the third run asks for 99000003 and gets "Rua Nova 3" in
        // the existing "Bairro 17". Each lookup therefore finds a street that is not yet in the
        // base.
        const QString codigo = QStringLiteral("990000%1").arg(++n, 2, 10, QLatin1Char('0'));
        cep.definirEndereco(codigo, QStringLiteral("Rua Nova %1").arg(n), QStringLiteral("Bairro 17"),
                            QStringLiteral("Cidade 0"));
        cadastro.findChild<QLineEdit *>(QStringLiteral("lineEdit_cep"))->setText(codigo);
        cadastro.findChild<QPushButton *>(QStringLiteral("pushButton_consulta"))->click();
    });
    // These labels hold the line chosen by the last lookup, n = 10.
    std::printf("  linha escolhida: %s, %s\n",
                qPrintable(cadastro.findChild<QLabel *>(QStringLiteral("label_rua"))->text()),
                qPrintable(cadastro.findChild<QLabel *>(QStringLiteral("label_ruaCad"))->text()));
    // Only the registration: the look-up that follows it is measured above.
    cep.definirPadrao(ServidorHttpTeste::json(R"({"erro": true})"));
    // The answer is set before the click, because the confirmation box opens during it.
    respostas.responder(QStringLiteral("Sim"));
    // A single registration is timed directly instead of over repeated runs.
    QElapsedTimer r;
    r.start();
    listarComandos([&] { cadastro.findChild<QPushButton *>(QStringLiteral("pushButton_cadastrar"))->click(); });
    // nsecsElapsed divided by 1e6 gives milliseconds with a fraction. The box texts are joined and
    // their newlines flattened so they print on one line.
    std::printf("  cadastro (com as caixas de confirmação e de aviso) em %.1f ms: %s\n", r.nsecsElapsed() / 1e6,
                qPrintable(respostas.textos().join(QStringLiteral(" / ")).replace('\n', ' ')));
    return 0;
}
