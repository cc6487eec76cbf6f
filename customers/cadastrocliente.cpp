/*
 * Enters a customer's old account as an order paid by carnê, with n equal monthly instalments, and
 * lists that customer's open instalments. The user picks the customer through the Cliente dialog,
 * the first due date on the calendar, the instalment value on the Keypad and the count in the spin
 * box. OK then checks these in order, asks for confirmation, and inside one transaction inserts
 * the order and its instalments before committing. After that it refreshes the table and prints
 * the booklet. In the table, a click stores the row's order id (column 3) for deletion, and a
 * double-click prints that order's booklet. Database work runs on the login context's connection
 * when setContexto gave one, otherwise on the default connection.
 */
#include "customers/cadastrocliente.h"
#include "ui_cadastrocliente.h"

#include "access/formatadores.h"
#include "access/keypad.h"
#include "access/pintores.h"
#include "core/codigos.h"
#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "customers/cliente.h"
#include "data/qu_parcelas.h"
#include "printing/impressorasistema.h"
#include "tables/servicoconta.h"

#include <QDateTime>
#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// With a null context the default Qt connection is used.
QSqlDatabase banco(Login *contexto) { return contexto ? contexto->db : QSqlDatabase::database(); }

} // namespace

// n counts from 1, so n=1 gives the first date itself. The result is local midnight in seconds
// since the epoch. A first date on day 31 gives, for n=2, the last day of a shorter next month,
// since addMonths clamps the day.
qint64 vencimentoParcela(const QDate &primeiro, int n)
{
    return QDateTime(primeiro.addMonths(n - 1), QTime(0, 0)).toSecsSinceEpoch();
}

CadastroCliente::CadastroCliente(QWidget *parent) : QDialog(parent), ui(new Ui::CadastroCliente)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // A minimum of 1 keeps n in OK from ever being zero, so the total and the instalment loop are
    // never empty.
    ui->spinBox_numparcelas->setMinimum(1);
    modelParcelas = new QSqlQueryModel(this);
    ui->tableView_cliente->verticalHeader()->hide();
}

CadastroCliente::~CadastroCliente() { delete ui; }

void CadastroCliente::setContexto(Login *login) { contexto = login; }

void CadastroCliente::erroGravacao()
{
    QMessageBox::critical(this, QStringLiteral("Cadastro de conta antiga"), QStringLiteral("Erro na gravação de dados!"));
}

void CadastroCliente::on_pushButton_procurar_clicked()
{
    // An id of 0 from the dialog means no customer was chosen. All customer fields are then
    // cleared so the labels do not keep the previous customer, and AtualizarDados reloads for the
    // current id.
    Cliente janela(contexto);
    janela.setModal(true);
    janela.exec();
    idCliente = janela.getIdCliente();
    if (idCliente != 0) {
        idEndereco = janela.getIdEndereco();
        nome = janela.getNome();
        celular = janela.getCelular();
        fone = janela.getFone();
        rua = janela.getRua();
        numero = janela.getNumero();
        bairro = janela.getBairro();
    } else {
        idEndereco = 0;
        nome.clear();
        celular.clear();
        fone.clear();
        rua.clear();
        numero.clear();
        bairro.clear();
    }
    ui->label_nome->setText(nome);
    ui->label_celular->setText(celular);
    ui->label_fone->setText(fone);
    ui->label_endereco->setText(rua);
    ui->label_numero->setText(numero);
    ui->label_bairro->setText(bairro);
    AtualizarDados();
}

void CadastroCliente::on_calendarWidget_clicked(const QDate &data)
{
    // OK treats 0 here as "no date chosen".
    primeiroVencimento = QDateTime(data, QTime(0, 0)).toSecsSinceEpoch();
    ui->label_data->setText(QStringLiteral("Data: %1").arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
}

void CadastroCliente::on_pushButton_alterar_clicked()
{
    // The Keypad writes straight into valorParcela through the pointer; the value is passed
    // through arredondaCentavo afterwards.
    Keypad teclado;
    teclado.setValor(&valorParcela);
    teclado.setModal(true);
    teclado.exec();
    valorParcela = arredondaCentavo(valorParcela);
    ui->label_valor->setText(Dinheiro::reais(valorParcela).texto());
}

void CadastroCliente::AtualizarDados()
{
    QueryUtility::LerParcelasAbertasCliente(idCliente, modelParcelas);
    const char *const titulos[] = {"Vencimento", "Parcela", "Nome", "Venda", "Data da Venda", "Valor (R$)"};
    for (int c = 0; c < 6; ++c)
        modelParcelas->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    QTableView *v = ui->tableView_cliente;
    v->setModel(modelParcelas);
    // Column 3 holds the order id read by both click handlers, and column 6 stays hidden.
    // Delegates are installed once, keyed on column 0 having none. ColorDeadLineDelegate covers
    // the columns without a delegate of their own.
    v->setColumnHidden(6, true);
    if (!v->itemDelegateForColumn(0)) {
        auto *datas = new DateFormatDelegate(v);
        v->setItemDelegateForColumn(0, datas);
        v->setItemDelegateForColumn(4, datas);
        v->setItemDelegateForColumn(5, new NumberFormatDelegate(v));
        v->setItemDelegate(new ColorDeadLineDelegate(v));
    }
    v->resizeColumnsToContents();
}

int CadastroCliente::InserirConta(double total, int idCliente, int idEndereco)
{
    QSqlQuery q;
    // Most fields are bound to empty strings or 0. servico, id_entrega and id_admin are literal 0.
    // horario and limite get the same moment. Returns the new order id, or 0 on failure, which
    // on_pushButton_ok_clicked treats as an error.
    q.prepare(QStringLiteral(
        "insert into pedido (user_caixa, user_entrega, user_cozinha, id_endereco, desconto, entrega, total, horario, "
        "pagamento, troco, status, limite, id_cliente, user_admin, id_mesa, servico, id_caixa, id_entrega, embalagem, "
        "obsfinal, id_admin, user_entrada, id_entrada, nickname, cpf)values (:user_caixa, :user_entrega, "
        ":user_cozinha, :id_endereco, :desconto, :entrega, :total, :horario, :pagamento, :troco, :status, :limite, "
        ":id_cliente, :user_admin, :id_mesa, 0, :idcaixa, 0, :embalagem, :obsfinal, 0, :user_entrada, :identrada, "
        ":nick, :cpf) "));
    const QString vazio = QStringLiteral("");
    const qint64 agora = Relogio::agoraSegundos();
    // Null strings are replaced by empty ones so the column receives '' rather than NULL.
    q.bindValue(QStringLiteral(":user_entrada"), usuarioLogado.isNull() ? vazio : usuarioLogado);
    for (const char *p : {":user_entrega", ":user_cozinha", ":user_admin", ":user_caixa", ":cpf"})
        q.bindValue(QLatin1String(p), vazio);
    q.bindValue(QStringLiteral(":id_endereco"), idEndereco);
    for (const char *p : {":desconto", ":entrega", ":troco", ":id_mesa", ":idcaixa", ":embalagem"})
        q.bindValue(QLatin1String(p), 0);
    q.bindValue(QStringLiteral(":total"), total);
    q.bindValue(QStringLiteral(":horario"), agora);
    q.bindValue(QStringLiteral(":limite"), agora);
    // Sold on the carnê: the instalments are its payments, and no cash shift takes it in.
    q.bindValue(QStringLiteral(":pagamento"), int(ModoPagto::Carne));
    q.bindValue(QStringLiteral(":status"), int(StatusPedido::Carne));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    q.bindValue(QStringLiteral(":identrada"), idUsuario);
    q.bindValue(QStringLiteral(":obsfinal"), QStringLiteral("Conta antiga"));
    q.bindValue(QStringLiteral(":nick"), apelidoEstacao.isNull() ? vazio : apelidoEstacao);
    if (!q.exec()) {
        qCWarning(lcCustomers) << "InserirConta error:" << textoErro(q.lastError());
        return 0;
    }
    return q.lastInsertId().toInt();
}

void CadastroCliente::on_pushButton_ok_clicked()
{
    // Checked in this order: customer, first due date, then instalment value. The first one
    // missing stops here with its message.
    if (idCliente == 0) {
        QMessageBox::critical(this, QStringLiteral("Cadastro não encontrado"), QStringLiteral("Favor Selecionar Cadastro"));
        return;
    }
    if (primeiroVencimento == 0) {
        QMessageBox::critical(this, QStringLiteral("Data não selecionada"),
                              QStringLiteral("Favor Selecionar Data de vencimento"));
        return;
    }
    if (valorParcela <= 0) {
        QMessageBox::critical(this, QStringLiteral("Valor da Parcela"), QStringLiteral("Favor digitar valor da parcela"));
        return;
    }
    const int n = ui->spinBox_numparcelas->value();
    const QDate primeiro = QDateTime::fromSecsSinceEpoch(primeiroVencimento).date();
    // A cents value times n can carry binary noise (10.10 × 3 is 30.299999999999997 in double), so
    // the product goes through arredondaCentavo like the typed value did.
    const double total = arredondaCentavo(valorParcela * n);
    QString texto = QStringLiteral("Valor da parcela: R$%1\n\n").arg(Dinheiro::reais(valorParcela).texto())
        + QStringLiteral("Parcelas restantes: %1\n\n").arg(n);
    // Parallel lists with one entry per instalment, passed together to GravaParcelamento. pedidos
    // is filled only after the order exists, since it needs the new id.
    QVariantList pedidos, clientes, parcelas, datas, pagos, numeros, modos;
    for (int i = 1; i <= n; ++i) {
        const qint64 vencimento = vencimentoParcela(primeiro, i);
        texto += QStringLiteral("Vencimento Parcela %1: %2\n")
                     .arg(i)
                     .arg(QDateTime::fromSecsSinceEpoch(vencimento).toString(QStringLiteral("dd/MM/yyyy")));
        clientes << idCliente;
        parcelas << valorParcela;
        datas << vencimento;
        pagos << false;
        numeros << i;
        modos << 0;
    }
    // Asked before the transaction: nothing waits on a box with a transaction open.
    if (!confirma(QStringLiteral("Confirma Parcelas"), texto)) {
        erroGravacao();
        return;
    }
    QSqlDatabase db = banco(contexto);
    Transacao transacao(db);
    // False when the transaction could not begin; nothing has been written yet.
    if (!transacao) {
        erroGravacao();
        return;
    }
    const int pedido = InserirConta(total, idCliente, idEndereco);
    // The same order id is repeated n times to line up with the other lists. When the id is 0, the
    // || stops before GravaParcelamento runs.
    for (int i = 0; i < n; ++i)
        pedidos << pedido;
    // A failed insert, a failed instalment write or a failed commit all roll back, so neither the
    // order nor any instalment is kept alone.
    if (pedido == 0 || !QueryUtility::GravaParcelamento(pedidos, clientes, parcelas, datas, pagos, numeros, modos)
        || !transacao.commit()) {
        transacao.rollback();
        erroGravacao();
        return;
    }
    AtualizarDados();
    QMessageBox::information(this, QStringLiteral("Cadastro de conta antiga"),
                             QStringLiteral("Sucesso na gravação de dados!"));
    // Printed only after a successful commit, from the stored instalments.
    imprimeCarne(pedido);
}

void CadastroCliente::imprimeCarne(int pedido)
{
    QList<QueryUtility::ParcelaPedido> parcelas;
    // The booklet text is rebuilt from the stored instalments of the order, with the configured
    // store name.
    QueryUtility::LerParcelasPedido(pedido, &parcelas);
    const QString carne = textoCarne(parcelas, pedido, configuracoes().nomeLoja);
    // Every instalment already paid: no booklet to print.
    if (!carne.isEmpty())
        imprimeTexto(carne, QString(), false, this);
}

void CadastroCliente::on_pushButton_apagar_clicked()
{
    // idPedido is set by a click on the table; 0 means no row was picked.
    if (idPedido == 0)
        return;
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma apagar venda %1").arg(idPedido)))
        return;
    // The open instalments go together; the order goes with them when nothing of it was
    // paid and it is an account without sold lines (a sale keeps its order).
    QSqlDatabase db = banco(contexto);
    Transacao transacao(db);
    // If the transaction did not open, ok is false, both deletes are skipped and the error path
    // runs.
    bool ok = transacao.aberta();
    QSqlQuery q(db);
    if (ok) {
        q.prepare(QStringLiteral("delete from parcelamento where id_pedido=:id and pago=0"));
        q.bindValue(QStringLiteral(":id"), idPedido);
        ok = q.exec();
    }
    if (ok) {
        // :id, :id2 and :id3 carry the same order id. Any paid instalment left after the first
        // delete keeps the order.
        q.prepare(QStringLiteral("delete from pedido where id_pedido=:id and not exists (select 1 from parcelamento "
                                 "where parcelamento.id_pedido=:id2) and not exists (select 1 from pedido_detalhe "
                                 "where pedido_detalhe.id_pedido=:id3)"));
        q.bindValue(QStringLiteral(":id"), idPedido);
        q.bindValue(QStringLiteral(":id2"), idPedido);
        q.bindValue(QStringLiteral(":id3"), idPedido);
        ok = q.exec();
    }
    if (!ok || !transacao.commit()) {
        // q holds the last statement run, so the log shows whichever delete failed.
        qCWarning(lcCustomers) << "apagar venda" << textoErro(q.lastError());
        transacao.rollback();
        QMessageBox::critical(this, QStringLiteral("Apagar"), QStringLiteral("Erro na gravação de dados!"));
    }
    // Runs in every outcome, so the table matches what the database holds.
    AtualizarDados();
}

void CadastroCliente::on_tableView_cliente_clicked(const QModelIndex &index)
{
    // The view has no proxy here, so the view row is the model row.
    idPedido = modelParcelas->index(index.row(), 3).data().toInt();
}

void CadastroCliente::on_tableView_cliente_doubleClicked(const QModelIndex &)
{
    if (modelParcelas->rowCount() == 0)
        return;
    // selectedIndexes counts cells, so a selection covering more than one cell is refused like an
    // empty one.
    const QModelIndexList selecao = ui->tableView_cliente->selectionModel()->selectedIndexes();
    if (selecao.size() != 1) {
        QMessageBox::critical(this, QStringLiteral("Impressão de Carnê"), QStringLiteral("Favor Selecionar um Pedido!"));
        return;
    }
    imprimeCarne(modelParcelas->index(selecao.first().row(), 3).data().toInt());
}
