// Customer search of the picker windows (LerClientes: every word in the name, or the whole
// text in a phone) over 100,000 customers.
#include "bench/comum.h"
#include "data/qu_clientes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const kNomes = "'Ana','Maria','José','João','Francisco','Antônio','Carlos','Paulo','Pedro','Lucas',"
                           "'Luiz','Marcos','Luís','Gabriel','Rafael','Daniel','Marcelo','Bruno','Eduardo','Felipe',"
                           "'Juliana','Adriana','Márcia','Fernanda','Patrícia','Aline','Sandra','Camila','Amanda',"
                           "'Bruna','Jéssica','Letícia','Júlia','Luciana','Vanessa','Mariana','Gabriela','Vera',"
                           "'Vitória','Larissa'";
const char *const kSobrenomes = "'Silva','Santos','Oliveira','Souza','Rodrigues','Ferreira','Alves','Pereira','Lima',"
                                "'Gomes','Costa','Ribeiro','Martins','Carvalho','Almeida','Lopes','Soares','Fernandes',"
                                "'Vieira','Barbosa','Rocha','Dias','Nascimento','Andrade','Moreira','Nunes','Marques',"
                                "'Machado','Mendes','Freitas','Cardoso','Ramos','Gonçalves','Santana','Teixeira',"
                                "'Araújo','Pinto','Moraes','Campos','Cavalcanti','Correia','Monteiro','Batista',"
                                "'Azevedo','Barros','Reis','Castro','Miranda','Farias','Duarte'";

bool montar(int quantos)
{
    // The sequence engine of the server makes the rows; names mix 40 first names and 50
    // surnames twice, phones are spread over the area code's range.
    return BancoTeste::exec(QStringLiteral(
               "insert into cliente (nome, fone, celular, email, cadastro, obscliente, rg, cpf, nasc) "
               "select concat(elt(1 + seq %% 40, %1), ' ', elt(1 + (seq div 40) %% 50, %2), ' ', "
               "elt(1 + (seq div 2000) %% 50, %2)), "
               "concat('(11) ', 2000 + seq %% 8000, '-', lpad(seq %% 10000, 4, '0')), "
               "concat('(11) 9', lpad((seq * 7919) %% 100000000, 8, '0')), '', 1700000000, '', '', '', 0 "
               "from seq_1_to_%3")
                                .arg(QLatin1String(kNomes), QLatin1String(kSobrenomes))
                                .arg(quantos)
                                .replace(QLatin1String("%%"), QLatin1String("%")))
        && BancoTeste::exec("insert into cliente (nome, fone, celular) values ('Zuleica Prates', '(11) 2345-0001', ''),"
                            "('Zuleica Amaral', '', '(11) 91234-0002')")
        && BancoTeste::exec("analyze table cliente");
}

void medir(const char *nome, const QString &texto, int vezes)
{
    int linhas = 0;
    const MedidaRodadas t = ::medir(vezes, [&](int) {
        QSqlQueryModel m;
        QueryUtility::LerClientes(nullptr, texto, &m);
        linhas = m.rowCount();
    });
    std::printf("%-34s %5d linhas  mín %7.2f  mediana %7.2f  pior %7.2f ms\n", nome, linhas, t.minimo, t.mediana,
                t.pior);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int quantos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vezes = 30;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!montar(quantos))
        return 1;
    std::printf("%d clientes gerados em %.1f s; %d buscas de cada, LerClientes (até 20 linhas):\n",
                BancoTeste::valor("select count(*) from cliente").toInt(), t.elapsed() / 1000.0, vezes);

    medir("palavra comum (ana)", "ana", vezes);
    medir("duas palavras (maria silva)", "maria silva", vezes);
    medir("três palavras (costa silva ana)", "costa silva ana", vezes);
    medir("nome raro (zuleica)", "zuleica", vezes);
    medir("nada encontrado (xyzw)", "xyzw", vezes);
    medir("telefone inteiro (2345-0001)", "2345-0001", vezes);
    medir("pedaço de celular (91234)", "91234", vezes);
    medir("texto vazio", "", vezes);
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
