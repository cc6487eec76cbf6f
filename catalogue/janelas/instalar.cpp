#include "catalogue/janelas/instalar.h"

#include "catalogue/janelas/inserirextras.h"
#include "catalogue/janelas/retirartamref.h"
#include "core/integracoes.h"

void instalarCatalogo()
{
    Integracoes &api = Integracoes::instancia();
    api.escolherExtras = [](Login *login, QWidget *pai, int atendimento, int idCliente, int idEndereco,
                            const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                            QSqlQueryModel *secoes, QSqlQueryModel *extras) {
        int maxSelecao = 0;
        InserirExtras dialogo(login, pai);
        dialogo.setModal(true);
        dialogo.setDados(atendimento, idCliente, idEndereco);
        dialogo.iniciar(&maxSelecao, ids, quantidades, observacoes, secoes, extras, false);
        dialogo.exec();
    };
    api.escolherParteCodigo = [](const QString &codigo) {
        retirartamref dialogo;
        dialogo.setCodigo(codigo);
        dialogo.setModal(true);
        dialogo.exec();
        return dialogo.getValor();
    };
}
