/*
 * Fills the hooks of the shared Integracoes instance with lambdas, and each lambda builds one
 * table-service window on the stack and runs it modally. The chooser and the split-payment hooks
 * also turn what their window holds afterwards into a plain result value.
 */
#include "tables/janelas/instalar.h"

#include "core/integracoes.h"
#include "tables/janelas/configmesas.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/mesa.h"
#include "tables/janelas/pagtogarcom.h"

void instalarMesas()
{
    Integracoes &api = Integracoes::instancia();
    // Each call builds a fresh chooser, and its result is read from the getters in whatever state
    // the window was left, whether OK was pressed or not.
    api.escolherMesa = [](Login *login, int numero, const QString &nome) {
        Mesa janela(login, numero, nome);
        janela.setModal(true);
        janela.exec();
        // Read however the window was closed.
        MesaEscolhida escolha;
        escolha.idMesa = janela.getIdMesa();
        escolha.pessoas = janela.getNumPessoas();
        escolha.numero = janela.getNumero();
        escolha.nome = janela.getNome();
        return escolha;
    };
    api.dividirPagamento = [](Dinheiro valor) {
        PagamentoDividido pagamento;
        DividirPagamento divisao(nullptr);
        divisao.setValorTotal(valor);
        divisao.exec();
        // Only a split confirmed with nothing left over pays.
        if (!divisao.getConfirmado())
            return pagamento;
        // Each confirmed line adds one entry to every one of the four parallel lists, so index i
        // of each list describes the same payment line.
        pagamento.modo = divisao.getModoPagto();
        for (const LinhaPagamento &p : divisao.getLinhas()) {
            pagamento.valores << p.valor;
            pagamento.trocos << p.troco;
            pagamento.modos << p.modo;
            pagamento.bandeiras << p.bandeira;
        }
        return pagamento;
    };
    api.pagarGarcons = [](Login *login, qint64 abertura) {
        PagtoGarcom janela;
        // The window gets the login and the opening value before it runs; the hook returns nothing
        // to its caller.
        janela.setAbertura(login, abertura);
        janela.setModal(true);
        janela.exec();
    };
    api.abrirConfigMesas = [] {
        ConfigMesas janela;
        janela.setModal(true);
        janela.exec();
    };
}
