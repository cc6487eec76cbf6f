#include "tables/instalar.h"

#include "mainwindow/integracoes.h"
#include "tables/mesa.h"

void instalarMesas()
{
    Integracoes::instancia().escolherMesa = [](Login *login, int numero, const QString &nome) {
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
}
