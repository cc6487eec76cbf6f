// The sales window of a cashier over the shared catalogue (5,000 sale entries), 30 tables
// and 200 tabs: opening it until it is ready (also with every internet service silent, as
// on a shop whose internet is down), a changed search tick, and the idle poll.
// Prints time (median and worst of several runs), the statements each step sends and the
// share of one core the idle poll takes at its 100 ms rate.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "customers/janelas/instalar.h"
#include "delivery/viacep.h"
#include "fiscal/janelas/instalar.h"
#include "ifood/pedidos/instalar.h"
#include "ifood/rede.h"
#include "messaging/enderecos.h"
#include "platform/online/instalar.h"
#include "platform/rede.h"
#include "printing/tickets/instalar.h"
#include "sales/janelas/instalar.h"
#include "sales/janelas/venda.h"
#include "support/respondedialogos.h"
#include "tables/janelas/instalar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <memory>

namespace {

const int POLLS = 3000;

bool montarLoja()
{
    QStringList mesas;
    for (int i = 1; i <= 30; ++i)
        mesas << QStringLiteral("(%1,'Mesa %1','')").arg(i);
    return montarCatalogo()
        && BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                            "(1,'admin','Admin','',1,1),(2,'maria','Maria','',4,1),(3,'joao','Joao','',16,1)")
        && BancoTeste::exec("update item set cean='4'")
        && BancoTeste::exec("insert into config (tag, valor) values (26, '100:200')")
        && inserirEmBlocos("insert into defmesa (numero, nummesa, apelido) values ", mesas);
}

// The internet down as a station sees it at its worst: every service's address takes the
// connection and never answers (a refused connection would fail at once).
class ServicoMudo : public QTcpServer
{
public:
    ServicoMudo()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                s->setParent(this);
        });
    }
};

// The program's integrations as main installs them, every service pointed at the silent
// one, and the online features switched on, so that any call on the way would wait.
void internetFora(ServicoMudo &mudo)
{
    instalarFiscal();
    instalarIfood();
    instalarImpressao();
    instalarPlataforma();
    instalarVendas();
    instalarClientes();
    instalarMesas();
    const QString local = QStringLiteral("127.0.0.1");
    Ifood::hostMerchant = Ifood::hostPos = ViaCep::host = hostTelegram = Plataforma::cliente().host = local;
    Ifood::porta = ViaCep::porta = portaTelegram = Plataforma::portaHttps = mudo.serverPort();
    Plataforma::baseLocal = QStringLiteral("http://127.0.0.1:%1").arg(mudo.serverPort());
    Ifood::cliente().ativo = true;
    Ifood::cliente().hostname = sessao().estacao;
    configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
    Plataforma::cliente().hostAtivo = sessao().estacao;
    Plataforma::cliente().idLoja = 1;
    Plataforma::cliente().integracaoAtiva = true;
    Plataforma::cliente().recebimentoLigado = true;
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
    if (!abrirBancoMontado(banco, out, montarLoja, "falha ao montar a loja"))
        return 1;
    entrarComoCaixa();
    configuracoes().quantidadeMesas = 30;
    // Any box would stop a run; it is answered and counted.
    RespondeDialogos caixas;

    out << QStringLiteral("Venda, catálogo de %1 entradas, 30 mesas e 200 comandas, %2 rodadas\n")
               .arg(ENTRADAS)
               .arg(20);
    cabecalho(out);

    imprimir(out, "abrir a janela de vendas", medir(20, [](int) {
                 Venda v(nullptr);
                 v.show();
             }));

    // Opened, shown and its first second of polls run, with no service answering.
    {
        ServicoMudo mudo;
        internetFora(mudo);
        imprimir(out, "abrir sem internet (1 s de tiques)", medir(10, [](int) {
                     Venda v(nullptr);
                     v.show();
                     for (int i = 0; i < 10; ++i)
                         v.SearchItem();
                 }));
        Ifood::cliente().ativo = false;
        Ifood::cliente().hostname.clear();
        Plataforma::cliente().hostAtivo.clear();
        Plataforma::cliente().idLoja = 0;
        Plataforma::cliente().integracaoAtiva = false;
        Plataforma::cliente().recebimentoLigado = false;
    }

    Venda v(nullptr);
    v.show();
    auto *busca = v.findChild<QLineEdit *>(QStringLiteral("lineEdit_filtrar_2"));
    const QStringList textos{"calab", "frango", "00123", "quatro queijos", "789000000", "xyzzy"};
    imprimir(out, "busca mudada (6 tiques)", medir(20, [&](int r) {
                 busca->setText(textos.at(r % textos.size()));
                 for (int i = 0; i < 6; ++i)
                     v.SearchItem();
             }));

    const qint64 antes = perguntasSessao();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < POLLS; ++i)
        v.SearchItem();
    const double porTique = t.nsecsElapsed() / 1e6 / POLLS;
    const qint64 instrucoes = perguntasSessao() - antes - 1;
    out << QStringLiteral("  tique sem mudança: %1 ms, %2 instruções em %3 tiques; %4 % de um núcleo a 10 tiques/s\n")
               .arg(porTique, 0, 'f', 4)
               .arg(instrucoes)
               .arg(POLLS)
               .arg(porTique / 100.0 * 100.0, 0, 'f', 3);
    out << QStringLiteral("  caixas mostradas: %1\n").arg(caixas.quantidade());
    banco.destruir();
    return 0;
}
