// Finishing a counter order of 30 lines paid in two parts, cashback off, over the shared
// catalogue: the statements one finish sends (its transaction and the cart read again
// afterwards) and its time on the loopback server, without stock and with five lines whose
// stock is controlled. The statements of one finish are listed once.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "sales/regrasvenda.h"
#include "sales/janelas/paginaatendimento.h"
#include "sales/janelas/venda.h"
#include "support/respondedialogos.h"

#include <QApplication>
#include <QTextStream>

namespace {

bool montarLoja()
{
    return montarCatalogo()
        && BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                            "(2,'maria','Maria','',4,1)")
        && BancoTeste::exec("update item set cean='4'")
        && BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                            "values (1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1'), "
                            "(2, 'cozinha', 'Cozinha', 'cozinha1', 'usbcozinha:14')")
        // Plenty of every controlled stock: no run falls short.
        && BancoTeste::exec("update estoque set quant=1000000");
}

} // namespace

class BenchFinalizar
{
public:
    explicit BenchFinalizar(Venda &v)
        : m_v(v), m_p(*v.findChild<PaginaAtendimento *>(QStringLiteral("atendimento"))) { }

    // The cart read into the window, as it is before F7.
    void preparar() { m_p.atualizaCarrinho(); }

    int finalizar()
    {
        m_p.modoPagto = 1;
        m_v.impressoras.definir(EscolhaImpressoras::Atendimento, QStringLiteral("cupom:caixa1"));
        m_v.impressoras.definir(EscolhaImpressoras::Atendimento2, QStringLiteral("cozinha:caixa1"));
        EntradaVenda e = m_p.entradaDaVenda();
        e.atendimento = TipoAtendimento::Balcao;
        e.pago = Dinheiro();
        const qint64 agora = QDateTime::currentSecsSinceEpoch();
        for (const double valor : {500.0, 300.0}) {
            LinhaPagamento p;
            p.valor = p.troco = Dinheiro::reais(valor);
            p.modo = e.pagamentos.size() + 1;
            p.caixa = 2;
            p.data = agora;
            e.pagamentos << p;
        }
        return m_p.FinalizarVenda(e);
    }

private:
    Venda &m_v;
    PaginaAtendimento &m_p;
};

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
    configuracoes().numVias = 1;
    RespondeDialogos caixas;

    Venda v(nullptr);
    BenchFinalizar b(v);
    out << QStringLiteral("Fechar um pedido de balcão de 30 linhas, dois pagamentos, sem cashback, 20 rodadas\n");
    cabecalho(out);

    // Odd prices keep no stock; every fourth price keeps a controlled one.
    int falhas = 0;
    const auto carrinho = [&](bool controlados) {
        QStringList linhas;
        for (int i = 0; i < 30; ++i) {
            const int entrada = controlados && i < 5 ? 4 * (i + 1) : 2 * i + 1;
            // Ten pizzas of two flavours, then ten items of their own.
            const qint64 hora = i < 20 ? 1000 + i / 2 : 2000 + i;
            linhas << QStringLiteral("(2, %1, 1, '', %2, %3, 'caixa1', 1)").arg(entrada).arg(hora).arg(25 + i % 5);
        }
        if (!inserirEmBlocos("insert into cart (id_usuario, id_cardapio, qde, obs, hora, preco, hostname, vendafrac) "
                             "values ",
                             linhas))
            ++falhas;
        b.preparar();
    };
    carrinho(false);
    listarComandos([&] { b.finalizar(); });
    // Only the finish is timed and counted: filling the cart is not part of it.
    const auto medirFim = [&](bool controlados) {
        return medir(
            20,
            [&](int) {
                if (b.finalizar() != 0)
                    ++falhas;
            },
            Contagem::Sessao, [&](int) { carrinho(controlados); });
    };
    imprimir(out, "30 linhas sem estoque", medirFim(false));
    imprimir(out, "30 linhas, 5 de estoque controlado", medirFim(true));
    out << QStringLiteral("  pedidos não gravados: %1; caixas de mensagem: %2\n").arg(falhas).arg(caixas.quantidade());
    return falhas == 0 ? 0 : 1;
}
