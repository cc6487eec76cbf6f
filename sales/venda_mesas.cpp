// The tables page's windows that change where a party or its lines are: "Mudar Mesa" and
// "Mover Item". Each re-reads the page afterwards.
#include "sales/venda.h"
#include "ui_venda.h"

#include "tables/moveitem.h"
#include "tables/mudarmesa.h"

#include <QItemSelectionModel>
#include <QMessageBox>

void Venda::on_pushButton_mudarmesa_clicked()
{
    const QAbstractItemModel *mesas = ui->tableView_mesas->model();
    if (!mesas || mesas->rowCount() == 0)
        return;
    // The table of the selected cell itself, whatever row was clicked last.
    const QModelIndexList selecao =
        ui->tableView_mesas->selectionModel() ? ui->tableView_mesas->selectionModel()->selectedIndexes() : QModelIndexList();
    if (selecao.size() != 1) {
        QMessageBox::information(this, QStringLiteral("Mudar mesa"), QStringLiteral("Selecione 1 mesa!"));
        return;
    }
    const int linha = selecao.first().row();
    MudarMesa janela;
    janela.setMesa(conexao, mesas->index(linha, 0).data().toInt(), mesas->index(linha, 1).data().toInt());
    janela.setModal(true);
    janela.exec();
    atualizaPagina(3);
}

void Venda::on_pushButton_moveitem_clicked()
{
    MoveItem janela;
    janela.lerMesas(conexao);
    janela.setModal(true);
    janela.exec();
    atualizaPagina(3);
}
