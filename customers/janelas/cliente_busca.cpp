// The customer window's search tick, the customer list and the loading of one customer.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/janelas/calendario.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/texto.h"
#include "data/qu_clientes.h"
#include "data/qu_fidelidade.h"

#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// A birthday nobody entered (0) shows the empty day and month, not the epoch's date.
QString textoAniversario(qint64 nascimento)
{
    return nascimento == 0 ? QStringLiteral("dd/mm")
                           : QDateTime::fromSecsSinceEpoch(nascimento).toString(QStringLiteral("dd/MM"));
}

const char *const kOnlineNovo = "QPushButton{ background-color: yellow }";
const char *const kOnlineNormal = "QPushButton{ background-color: green }";
} // namespace

void Cliente::SearchData()
{
    const QString cor = QLatin1String(Plataforma::cliente().novoPedido ? kOnlineNovo : kOnlineNormal);
    if (ui->pushButton_online->styleSheet() != cor)
        ui->pushButton_online->setStyleSheet(cor);
    if (ocupado)
        return;
    // Each Task_ function compares its field with the last text it ran, passed by pointer, and
    // updates that copy when it searches.
    Ocupado o(this);
    Task_SearchCliente(&procuraNome);
    Task_SearchAddress(&procuraEndereco, &procuraBairroTexto, &procuraCep);
    Task_SearchCondo(&procuraCondo);
}

void Cliente::Task_SearchCliente(QString *procuranome)
{
    const QString texto = ui->lineEdit_buscacliente->text();
    // An unchanged text costs only this comparison; no query runs.
    if (texto == *procuranome)
        return;
    qCDebug(lcCustomers) << "Task_SearchCliente exec" << *procuranome << resumoDocumento(texto);
    // Kept before the search: a notice the loading shows serves the next ticks, which
    // must find the text unchanged.
    *procuranome = texto;
    procuraCliente(texto);
    MostrarClientes();
    // Clearing the search text also clears the customer record, after the list has been refreshed
    // with an empty search.
    if (texto.isEmpty())
        on_pushButton_fechar_clicked();
}

void Cliente::procuraCliente(const QString &procura)
{
    QueryUtility::LerClientes(nullptr, procura, modelClientes);
}

void Cliente::MostrarClientes()
{
    const char *const titulos[] = {"Nome", "Fone", "Celular", "E-mail", "Obs."};
    // Columns 1 to 5 are shown; columns 0 (id) and 6 to 9 (RG, CPF, birthday, edit version) are
    // hidden but are read by AtualizaDados.
    for (int c = 1; c <= 5; ++c)
        modelClientes->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c - 1]));
    QTableView *v = ui->tableView_clientes;
    if (v->model() != modelClientes)
        v->setModel(modelClientes);
    for (int c : {0, 6, 7, 8, 9})
        v->setColumnHidden(c, true);
    // The widths are indexed by column number; entry 0 is not used.
    const int larguras[] = {0, 150, 120, 120, 100, 150};
    for (int c = 1; c <= 5; ++c)
        v->setColumnWidth(c, larguras[c]);
    v->setWordWrap(true);
    v->resizeRowsToContents();

    const int linhas = modelClientes->rowCount();
    for (int r = 0; r < linhas; ++r) {
        // The row of the current customer is selected and loaded; a list of one row is loaded even
        // when it holds a different customer, and the click handler then resets the address.
        if (modelClientes->index(r, 0).data().toInt() == idCliente || linhas == 1) {
            v->selectRow(r);
            on_tableView_clientes_clicked(modelClientes->index(r, 0));
        }
    }
}

void Cliente::on_tableView_clientes_clicked(const QModelIndex &index)
{
    Ocupado o(this);
    // The row is stored first because AtualizaDados reads its cells from linhaCliente.
    linhaCliente = index.row();
    AtualizaDados();
    const int id = modelClientes->index(linhaCliente, 0).data().toInt();
    // Only a change of customer clears the address, street and district; clicking the same
    // customer again keeps what was typed.
    if (id != idCliente) {
        LimparEndereco(true);
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        ui->lineEdit_bairro->clear();
        ui->lineEdit_rua->clear();
    }
    idCliente = id;
    // A blocked customer's fields stay loaded, but idCliente drops to 0, so no voucher or
    // addresses are read for it.
    if (QueryUtility::LerBloqueado(idCliente)) {
        idCliente = 0;
        QMessageBox::information(this, QStringLiteral("BLOQUEADO"), QStringLiteral("Cliente Bloqueado!"));
    }
    Dinheiro valor;
    if (idCliente != 0 && QueryUtility::lerVoucherbyId(idCliente, valor) != 0)
        QMessageBox::information(this, QStringLiteral("Voucher"),
                                 QStringLiteral("Vc tem um voucher de R$%1").arg(valor.texto()));
    if (idCliente != 0) {
        lerEnderecosCliente(idCliente);
        MostrarEnderecos(false);
    }
}

void Cliente::AtualizaDados()
{
    const auto celula = [this](int c) { return modelClientes->index(linhaCliente, c).data(); };
    nome = celula(1).toString();
    fone = celula(2).toString();
    celular = celula(3).toString();
    nascimento = celula(8).toLongLong();
    // When the edit column has no value, the version is -1, the same value the save sends for a
    // new customer.
    edicaoCliente = celula(9).isValid() ? celula(9).toInt() : -1;
    ui->lineEdit_nome->setText(nome);
    ui->lineEdit_fone->setText(formataFone(fone));
    ui->lineEdit_celular->setText(formataFone(celular));
    ui->lineEdit_email->setText(celula(4).toString());
    ui->lineEdit_obs->setText(celula(5).toString());
    // RG and CPF are trimmed and kept so that the save can tell whether the RG was changed.
    rg = celula(6).toString().trimmed();
    cpf = celula(7).toString().trimmed();
    ui->lineEdit_rg->setText(rg);
    ui->pushButton_cpf->setText(cpf);
    ui->label_datanasc->setText(textoAniversario(nascimento));
}

void Cliente::on_tableView_clientes_doubleClicked(const QModelIndex &)
{
    Ocupado o(this);
    // The click before it has loaded the customer; with the fee of an address known, this
    // is the pick (which refuses a customer without an address).
    if (confeccao() || taxaEntrega)
        on_pushButton_fechar_2_clicked();
    else
        QMessageBox::information(this, QStringLiteral("Selecionar Cliente"), QStringLiteral("Clique no endereço!"));
}

void Cliente::on_pushButton_fechar_clicked()
{
    Ocupado o(this);
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    ui->label_datanasc->setText(QStringLiteral("dd/mm"));
    // LimparCliente also clears the save key, so the next customer entered is saved under a fresh
    // key.
    LimparCliente(true);
    LimparEndereco(true);
    modelEnderecos->clear();
    ui->tableView_clientes->clearSelection();
    ui->tableView_endcadast->clearSelection();
}

void Cliente::LimparCliente(bool flag)
{
    // Passing false keeps the name that was typed while the other fields and documents are
    // cleared.
    idCliente = 0;
    chaveGravacao.clear();
    if (flag)
        ui->lineEdit_nome->clear();
    for (QLineEdit *e :
         {ui->lineEdit_fone, ui->lineEdit_celular, ui->lineEdit_email, ui->lineEdit_obs, ui->lineEdit_rg})
        e->clear();
    for (QPushButton *b : {ui->pushButton_celular, ui->pushButton_fone, ui->pushButton_cpf})
        b->setText(QStringLiteral("Clique"));
    rg.clear();
    cpf.clear();
    celular.clear();
    fone.clear();
    nascimento = 0;
}

void Cliente::on_pushButton_calendario_clicked()
{
    Ocupado o(this);
    Calendario calendario;
    calendario.dataDeSegundos(nascimento);
    calendario.setModal(true);
    calendario.exec();
    nascimento = calendario.segundosDaData();
    ui->label_datanasc->setText(textoAniversario(nascimento));
}
