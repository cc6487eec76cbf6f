/*
 * Installs the sales side's split-payment hook. The callback opens a modal split window on the
 * total it is given and copies the confirmed split's mode, values, change, modes and brands into
 * the result it returns.
 */
#include "tables/instalar.h"

#include "mainwindow/integracoes.h"
#include "tables/dividirpagamento.h"

void instalarMesas()
{
    Integracoes::instancia().dividirPagamento = [](double valor) {
        PagamentoDividido pagamento;
        DividirPagamento divisao(nullptr);
        divisao.setValorTotal(valor);
        divisao.exec();
        // Only a split confirmed with nothing left over pays.
        if (!divisao.getConfirmado())
            return pagamento;
        pagamento.modo = divisao.getModoPagto();
        pagamento.valores = divisao.getValores();
        pagamento.trocos = divisao.getTrocos();
        pagamento.modos = divisao.getModos();
        pagamento.bandeiras = divisao.getBandeiras();
        return pagamento;
    };
}
