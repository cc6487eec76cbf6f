/*
 * Runs the open-tables page: the table list lives in modeloMesas, and the chosen table's order
 * lines live in modeloAuxiliar, which is drawn into a detail widget. A single click stores the
 * chosen table's row, order id and table id, which the line-change, comanda and
 * delete-after-last-line paths reuse. Reopen, delete, cashback, close and table change instead
 * read the row selected at that moment. Before a table's lines are shown or its bill closed, the
 * order total is checked against its lines, and the list is read again when it was stale. Every
 * change ends by rereading the list and, where lines are shown, redrawing them.
 */
#include "sales/janelas/paginamesas.h"
#include "ui_paginamesas.h"

#include "core/papel.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/password.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "data/qu_config.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "sales/servicovenda.h"
#include "loyalty/janelas/cashback.h"
#include "orders/janelas/linhaspedidojanela.h"
#include "tables/janelas/alteraitem.h"
#include "tables/janelas/comanda.h"
#include "tables/janelas/fechamentoconta.h"
#include "tables/janelas/moveitem.h"
#include "tables/janelas/mudarmesa.h"
#include "tables/servicomesas.h"

#include <QDebug>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlQueryModel>

PaginaMesas::PaginaMesas(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PaginaMesas),
      modeloMesas(new QSqlQueryModel(this)),
      modeloAuxiliar(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaMesas::~PaginaMesas()
{
    delete ui;
}

void PaginaMesas::iniciar(Login *conexao)
{
    this->conexao = conexao;
}

void PaginaMesas::atualizar()
{
    on_pushButton_lermesas_clicked();
}

void PaginaMesas::limpar()
{
    modeloMesas->clear();
    modeloAuxiliar->clear();
}

int PaginaMesas::linhaMesaEscolhida() const
{
    const QItemSelectionModel *s = ui->tableView_mesas->selectionModel();
    // selectedIndexes counts cells, so two selected cells of the same row also give -1. An empty
    // list or a view without a selection model gives -1 too.
    if (!s || s->selectedIndexes().size() != 1 || modeloMesas->rowCount() == 0)
        return -1;
    return s->selectedIndexes().first().row();
}

void PaginaMesas::on_pushButton_lermesas_clicked()
{
    // The lines go, the headers stay: a cleared header shows the bare column numbers.
    ui->tableWidget_mesadetalhe->clearContents();
    ui->tableWidget_mesadetalhe->setRowCount(0);
    QueryUtility::Mesas::LerMesasAbertas(modeloMesas, 0);
    using namespace ColunaMesaAberta;
    const QList<QPair<int, QString>> titulos = {{Numero, QStringLiteral("Mesa")},
                                                {Abertura, QStringLiteral("Abertura")},
                                                {Pessoas, QStringLiteral("Pessoas")},
                                                {Total, QStringLiteral("Total\n(R$)")},
                                                {Desconto, QStringLiteral("Desconto\n(R$)")},
                                                {ObsFinal, QStringLiteral("Nome")},
                                                {Voucher, QStringLiteral("Voucher")}};
    // Header titles are set again after every read of the list.
    for (const auto &t : titulos)
        modeloMesas->setHeaderData(t.first, Qt::Horizontal, t.second);
    QTableView *v = ui->tableView_mesas;
    v->setModel(modeloMesas);
    const QList<int> mostradas = {Numero, Abertura, Pessoas, Total, Desconto, ObsFinal, Voucher, Conta, Nome};
    // Every column outside this list is hidden, including the ids the other methods read from the
    // model.
    for (int c = 0; c < modeloMesas->columnCount(); ++c)
        v->setColumnHidden(c, !mostradas.contains(c));
    // Delegates are installed only on the first read; the Abertura delegate's type marks that this
    // was done. Without the check, every reread would create more delegate objects parented to the
    // view.
    if (!qobject_cast<HourFormatDelegate *>(v->itemDelegateForColumn(ColunaMesaAberta::Abertura))) {
        v->setItemDelegateForColumn(ColunaMesaAberta::Abertura, new HourFormatDelegate(v));
        for (int c : {ColunaMesaAberta::Total, ColunaMesaAberta::Desconto, ColunaMesaAberta::Voucher})
            v->setItemDelegateForColumn(c, new NumberFormatDelegate(v));
    }
    v->resizeColumnsToContents();
}

void PaginaMesas::on_tableView_mesas_clicked(const QModelIndex &index)
{
    if (modeloMesas->rowCount() == 0)
        return;
    // These three fields become the current table for the line, comanda and delete paths until
    // another click. comandaSelecionada is reset because the old choice belonged to the previous
    // lines.
    linhaMesa = index.row();
    idPedidoMesa = modeloMesas->index(linhaMesa, ColunaMesaAberta::IdPedido).data().toInt();
    idMesaSelecionada = modeloMesas->index(linhaMesa, ColunaMesaAberta::IdMesa).data().toInt();
    comandaSelecionada = 0;
    QueryUtility::Itens::LerItensPedido(idPedidoMesa, modeloAuxiliar);
    // When the listed total differed from what the lines are worth, the list is read again. That
    // reread also clears the detail widget, which is why the lines are drawn after it.
    if (AtualizarTotalPedido(Dinheiro::deVariant(modeloMesas->index(linhaMesa, ColunaMesaAberta::Total).data()),
                             idPedidoMesa, modeloAuxiliar))
        on_pushButton_lermesas_clicked();
    montaDetalhePedido(0, modeloAuxiliar, ui->tableWidget_mesadetalhe);
}

bool PaginaMesas::AtualizarTotalPedido(Dinheiro totalMostrado, int idPedido, QSqlQueryModel *linhas)
{
    // The default database is used when there is no login connection.
    const ResultadoPedidoMesa r = ServicoMesas::totalPelasLinhas(conexao ? conexao->db : QSqlDatabase::database(),
                                                                 idPedido, totalMostrado, linhas);
    if (r.status == StatusPedidoMesa::Falhou) {
        QMessageBox::critical(this, QStringLiteral("Mesas"), r.texto(QStringLiteral("Erro na gravação de dados!")));
        return false;
    }
    // Only Mudou means the shown total was stale. Any other non-failing status returns false
    // without a message.
    return r.status == StatusPedidoMesa::Mudou;
}

void PaginaMesas::on_pushButton_reabrirMesa_clicked()
{
    const int r = linhaMesaEscolhida();
    if (r < 0) {
        QMessageBox::information(this, QStringLiteral("Reabrir Mesa"), QStringLiteral("Selecione somente uma mesa!"));
        return;
    }
    if (!confirma(QStringLiteral("Reabrir Mesa"), QStringLiteral("Confirma?")))
        return;
    // The row selected, not the one clicked last: the list may have been read again since.
    if (!ServicoMesas::reabrir(modeloMesas->index(r, ColunaMesaAberta::IdMesa).data().toInt()))
        QMessageBox::critical(this, QStringLiteral("Reabrir Mesa"), QStringLiteral("Erro na gravação de dados!"));
    // The list is read again whether or not the reopen succeeded.
    on_pushButton_lermesas_clicked();
}

void PaginaMesas::on_pushButton_apagarMesa_clicked()
{
    // Without one of these roles the button does nothing and shows no message.
    if (!temPapel({Papel::Admin, Papel::Gerente, Papel::Caixa}))
        return;
    // When MesaComSenha is SIM, the delete also needs autorizaUsuario({1, 2}, conexao) to succeed.
    if (QueryUtility::Config::LerConfigTexto(TagConfig::MesaComSenha) == QLatin1String("SIM")
        && !autorizaUsuario({1, 2}, conexao)) {
        QMessageBox::critical(this, QStringLiteral("Apagar mesa"),
                              QStringLiteral("Senha Incorreta ou Usuário não permitido"));
        return;
    }
    const int r = linhaMesaEscolhida();
    if (r < 0) {
        QMessageBox::information(this, QStringLiteral("Apagar mesas"), QStringLiteral("Selecione somente uma mesa!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar Mesa"), QStringLiteral("Confirma Apagar mesa?")))
        return;
    MesaMostrada mesa;
    mesa.idMesa = modeloMesas->index(r, ColunaMesaAberta::IdMesa).data().toInt();
    mesa.numMesa = modeloMesas->index(r, ColunaMesaAberta::Numero).data().toInt();
    mesa.idPedido = modeloMesas->index(r, ColunaMesaAberta::IdPedido).data().toInt();
    // The service gets the selected row's table id, number and order id. Any status other than
    // Gravado is reported and the list is left unread.
    const ResultadoPedidoMesa apagada = ServicoMesas::apagar(conexao ? conexao->db : QSqlDatabase::database(), mesa);
    if (apagada.status != StatusPedidoMesa::Gravado) {
        QMessageBox::critical(
            this, QStringLiteral("Apagar mesas"),
            apagada.texto(QStringLiteral("Erro ao apagar Mesa!\nUma mesa com pagamentos não pode ser apagada.")));
        return;
    }
    on_pushButton_lermesas_clicked();
    QMessageBox::information(this, QStringLiteral("Apagar mesas"), QStringLiteral("Mesa Apagada!"));
    // The ids stored by the last click are zeroed so they no longer name the deleted table.
    // linhaMesa and modeloAuxiliar keep their old values.
    idPedidoMesa = 0;
    idMesaSelecionada = 0;
}

void PaginaMesas::on_pushButton_cashbackMesa_clicked()
{
    const int r = linhaMesaEscolhida();
    if (r < 0) {
        QMessageBox::information(this, QStringLiteral("Reabrir Mesa"), QStringLiteral("Selecione somente uma mesa!"));
        return;
    }
    Cashback janela;
    // The cashback window gets the selected row's order id and table number. The list is not read
    // again afterwards.
    janela.setModo(conexao, modeloMesas->index(r, ColunaMesaAberta::IdPedido).data().toInt(),
                   modeloMesas->index(r, ColunaMesaAberta::Numero).data().toInt());
    janela.setModal(true);
    janela.exec();
}

void PaginaMesas::on_tableWidget_mesadetalhe_clicked(const QModelIndex &index)
{
    // The widget's row is used as a row of modeloAuxiliar, the model montaDetalhePedido drew it
    // from. A value of 0 means no comanda is chosen, which the comanda button refuses.
    comandaSelecionada = modeloAuxiliar->index(index.row(), ColunaLinha::Comanda).data().toLongLong();
}

void PaginaMesas::on_tableView_mesas_doubleClicked(const QModelIndex &)
{
    // An empty list is read first, so a double click on an empty view can still find tables. The
    // selection check below then picks which message applies.
    if (modeloMesas->rowCount() == 0)
        on_pushButton_lermesas_clicked();
    const int r = linhaMesaEscolhida();
    if (r < 0) {
        if (modeloMesas->rowCount() > 0)
            QMessageBox::information(this, QStringLiteral("Fechar conta"),
                                     QStringLiteral("Favor Selecionar uma mesa!"));
        else
            QMessageBox::information(this, QStringLiteral("Fechar Mesas"),
                                     QStringLiteral("Não temos mesas com conta em aberto!"));
        return;
    }
    // The lines of the table selected, whatever was clicked before.
    QueryUtility::Itens::LerItensPedido(modeloMesas->index(r, ColunaMesaAberta::IdPedido).data().toInt(),
                                        modeloAuxiliar);
    // A stale total stops here: the list is read again and the user told. A second double click
    // then opens the closing window with the fresh figures.
    if (AtualizarTotalPedido(Dinheiro::deVariant(modeloMesas->index(r, ColunaMesaAberta::Total).data()),
                             modeloMesas->index(r, ColunaMesaAberta::IdPedido).data().toInt(), modeloAuxiliar)) {
        on_pushButton_lermesas_clicked();
        QMessageBox::information(this, QStringLiteral("Fechar Mesas"), QStringLiteral("Valores Atualizados!"));
        return;
    }
    FechamentoConta conta(conexao);
    // The closing window is handed the selected row of modeloMesas itself, not an id.
    conta.IniciarFechamento(r, modeloMesas, TipoFechamento::Mesa, Dinheiro(), 0, QString(), false);
    conta.setModal(true);
    conta.exec();
    // Only a closed bill goes through the full reread. The plain LerMesasAbertas after it runs in
    // both cases.
    if (conta.getFechado())
        on_pushButton_lermesas_clicked();
    QueryUtility::Mesas::LerMesasAbertas(modeloMesas, 0);
}

ServicoMesas::Promocao PaginaMesas::promocao()
{
    // Each call makes a new callable that passes the order id to aplicarPromocaoQuantidade and
    // returns its bool.
    return [](int idPedido) { return aplicarPromocaoQuantidade(idPedido); };
}

void PaginaMesas::redesenhaMesa()
{
    // Reads the lines of idPedidoMesa, the order of the last click. The comanda choice is reset
    // because rows may have moved.
    QueryUtility::Itens::LerItensPedido(idPedidoMesa, modeloAuxiliar);
    montaDetalhePedido(0, modeloAuxiliar, ui->tableWidget_mesadetalhe);
    comandaSelecionada = 0;
}

void PaginaMesas::on_tableWidget_mesadetalhe_doubleClicked(const QModelIndex &index)
{
    if (!temPapel({Papel::Admin, Papel::Gerente, Papel::Caixa}))
        return;
    if (modeloAuxiliar->rowCount() == 0)
        return;
    // Management skips the password. Anyone else needs PassWord(conexao, 3) to report ok when
    // MesaComSenha is SIM.
    if (!ehGerencia() && QueryUtility::Config::LerConfigTexto(TagConfig::MesaComSenha) == QLatin1String("SIM")) {
        PassWord senha(conexao, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Alterar itens na mesa"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    const int r = index.row();
    // The question is built before AlteraItem::editar runs, from the line's name at row r of
    // modeloAuxiliar.
    const QString pergunta =
        QStringLiteral("Confirma apagar %1?").arg(modeloAuxiliar->index(r, ColunaLinha::Nome).data().toString());
    double qtde = 0;
    QString obs;
    if (!AlteraItem::editar(conexao, r, modeloAuxiliar, &qtde, &obs))
        return;
    // A quantity of 0 removes the line, so it needs one more confirmation. A cancelled editor
    // returns before anything is written.
    if (qtde == 0 && !confirma(QStringLiteral("Apagar item"), pergunta))
        return;

    AlteracaoLinhaMesa alteracao;
    alteracao.idMesa = idMesaSelecionada;
    alteracao.idPedido = idPedidoMesa;
    alteracao.linha = r;
    alteracao.qtde = qtde;
    alteracao.obs = obs;
    // The key chaveLinha gives for this line's IdDetalhe goes with the change. concluir is called
    // with the result's incerta flag right after, before any branch can return, so each para is
    // followed by exactly one concluir.
    alteracao.chave = chaveLinha.para(modeloAuxiliar->index(r, ColunaLinha::IdDetalhe).data().toLongLong());
    const QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    const ResultadoPedidoMesa alterada = ServicoMesas::alterarLinha(db, alteracao, modeloAuxiliar, promocao());
    chaveLinha.concluir(alterada.incerta);
    // On failure the detail is redrawn from the database, so it shows what is stored and not the
    // edit.
    if (alterada.status != StatusPedidoMesa::Gravado) {
        QMessageBox::critical(this, QStringLiteral("Alterar itens na mesa"),
                              alterada.texto(QStringLiteral("Erro na gravação de dados!")));
        redesenhaMesa();
        return;
    }
    // When jaGravado is set, the service's own message is shown before the normal refresh.
    if (alterada.jaGravado)
        QMessageBox::information(this, QStringLiteral("Alterar itens na mesa"), alterada.mensagem);
    redesenhaMesa();
    // Rereading the list clears the detail widget, so the lines are drawn once more after it.
    on_pushButton_lermesas_clicked();
    redesenhaMesa();

    // With lines left the table stays open. With none, its order is deleted below.
    if (modeloAuxiliar->rowCount() > 0)
        return;
    // The last line went: the table is free again.
    MesaMostrada mesa;
    mesa.idMesa = idMesaSelecionada;
    // The table number comes from the change's result rather than from the list, which was just
    // read again.
    mesa.numMesa = alterada.numMesa;
    mesa.idPedido = idPedidoMesa;
    const ResultadoPedidoMesa apagada = ServicoMesas::apagar(db, mesa);
    if (apagada.status == StatusPedidoMesa::Gravado) {
        on_pushButton_lermesas_clicked();
        QMessageBox::information(this, QStringLiteral("Apagar mesas"), QStringLiteral("Mesa Apagada!"));
        idPedidoMesa = 0;
        idMesaSelecionada = 0;
    } else {
        QMessageBox::critical(this, QStringLiteral("Apagar mesas"),
                              apagada.texto(QStringLiteral("Erro ao apagar Mesa!")));
    }
}

void PaginaMesas::on_pushButton_comanda_clicked()
{
    // Both a table's lines and a clicked comanda line must be present.
    if (modeloAuxiliar->rowCount() == 0 || comandaSelecionada == 0) {
        QMessageBox::information(this, QStringLiteral("Comanda"), QStringLiteral("Selecione mesa e linha da comanda!"));
        return;
    }
    // The row of the table the lines belong to, wherever a reload put it.
    int linha = -1;
    // The table's row is looked up by idMesaSelecionada because a reread may have reordered the
    // list. If the id appears more than once, the last match wins.
    for (int r = 0; r < modeloMesas->rowCount(); ++r)
        if (modeloMesas->index(r, ColunaMesaAberta::IdMesa).data().toInt() == idMesaSelecionada)
            linha = r;
    if (linha < 0) {
        QMessageBox::information(this, QStringLiteral("Comanda"), QStringLiteral("Selecione mesa e linha da comanda!"));
        return;
    }
    Comanda janela;
    janela.MostrarComanda(conexao, linha, int(comandaSelecionada), modeloMesas, modeloAuxiliar);
    janela.setModal(true);
    janela.exec();

    // The order's total is always what all its lines are worth, whatever the window changed.
    ServicoMesas::regravar(conexao ? conexao->db : QSqlDatabase::database(), idMesaSelecionada, idPedidoMesa,
                           modeloAuxiliar, promocao());
    // This is the same redraw, reread, redraw order as after a line change.
    redesenhaMesa();
    on_pushButton_lermesas_clicked();
    redesenhaMesa();
}

void PaginaMesas::on_pushButton_mudarmesa_clicked()
{
    // Uses the view's own model and selection. No tables, or a selection other than exactly one
    // cell, stops before the window opens.
    const QAbstractItemModel *mesas = ui->tableView_mesas->model();
    if (!mesas || mesas->rowCount() == 0)
        return;
    // The table of the selected cell itself, whatever row was clicked last.
    const QModelIndexList selecao = ui->tableView_mesas->selectionModel()
        ? ui->tableView_mesas->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (selecao.size() != 1) {
        QMessageBox::information(this, QStringLiteral("Mudar mesa"), QStringLiteral("Selecione 1 mesa!"));
        return;
    }
    const int linha = selecao.first().row();
    MudarMesa janela;
    // The window gets the selected row's table id and number and does the move itself. atualizar
    // then reads the list again and clears the shown lines.
    janela.setMesa(conexao, mesas->index(linha, ColunaMesaAberta::IdMesa).data().toInt(),
                   mesas->index(linha, ColunaMesaAberta::Numero).data().toInt());
    janela.setModal(true);
    janela.exec();
    atualizar();
}

void PaginaMesas::on_pushButton_moveitem_clicked()
{
    MoveItem janela;
    // The window reads the tables itself through the connection. The page is read again whether or
    // not anything moved.
    janela.lerMesas(conexao);
    janela.setModal(true);
    janela.exec();
    atualizar();
}
