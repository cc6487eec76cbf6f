/*
 * Registers an old customer debt as a run of monthly instalments. A customer chosen in the
 * customer window, a first due date from the calendar, an instalment value from the keypad and a
 * count from the spin box are confirmed. They are then handed to
 * ServicoCliente::lancarContaAntiga, whose returned sale number has its booklet printed. The table
 * lists the customer's open instalments; a click picks a sale for deletion and a double click
 * reprints its booklet. chaveConta keeps one write key across presses while an outcome is
 * uncertain, so the next press reuses it.
 */
#include "customers/janelas/cadastrocliente.h"
#include "ui_cadastrocliente.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/pintores.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "customers/janelas/cliente.h"
#include "customers/servicocliente.h"
#include "data/qu_parcelas.h"
#include "printing/janelas/impressorasistema.h"
#include "tables/servicoconta.h"

#include <QDateTime>
#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// Uses the login's connection, or the default connection when no login was given.
QSqlDatabase banco(Login *contexto)
{
    return contexto ? contexto->db : QSqlDatabase::database();
}

} // namespace

// n counts from 1: instalment 1 falls on the first date and instalment n falls n-1 months later,
// at local midnight. For example, a first date of 31/01 with n = 2 gives the last day of February,
// because QDate::addMonths clamps the day.
qint64 vencimentoParcela(const QDate &primeiro, int n)
{
    return QDateTime(primeiro.addMonths(n - 1), QTime(0, 0)).toSecsSinceEpoch();
}

CadastroCliente::CadastroCliente(QWidget *parent) : QDialog(parent), ui(new Ui::CadastroCliente)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // At least one instalment.
    ui->spinBox_numparcelas->setMinimum(1);
    modelParcelas = new QSqlQueryModel(this);
    ui->tableView_cliente->verticalHeader()->hide();
}

CadastroCliente::~CadastroCliente()
{
    delete ui;
}

void CadastroCliente::setContexto(Login *login)
{
    contexto = login;
}

void CadastroCliente::erroGravacao()
{
    QMessageBox::critical(this, QStringLiteral("Cadastro de conta antiga"),
                          QStringLiteral("Erro na gravação de dados!"));
}

void CadastroCliente::on_pushButton_procurar_clicked()
{
    Cliente janela(contexto);
    janela.setModal(true);
    janela.exec();
    // Another customer's account is another write: an uncertain try's key stays with its own.
    if (janela.getIdCliente() != idCliente)
        chaveConta.clear();
    idCliente = janela.getIdCliente();
    // An id of 0 from the window clears every shown field.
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
    // Stored as the seconds of local midnight. 0 means no date was chosen, which
    // on_pushButton_ok_clicked refuses.
    primeiroVencimento = QDateTime(data, QTime(0, 0)).toSecsSinceEpoch();
    ui->label_data->setText(QStringLiteral("Data: %1").arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
}

void CadastroCliente::on_pushButton_alterar_clicked()
{
    Keypad teclado;
    // The keypad is given valorParcela's address, and the label shows whatever it holds once the
    // keypad closes.
    teclado.setValor(&valorParcela);
    teclado.setModal(true);
    teclado.exec();
    ui->label_valor->setText(valorParcela.texto());
}

void CadastroCliente::AtualizarDados()
{
    // Refilled from idCliente each time the customer changes, a sale is stored or one is deleted.
    QueryUtility::Parcelas::LerParcelasAbertasCliente(idCliente, modelParcelas);
    using namespace ColunaParcelaAberta;
    const QPair<int, const char *> titulos[] = {{Data, "Vencimento"}, {Numero, "Parcela"},      {Nome, "Nome"},
                                                {Pedido, "Venda"},    {Venda, "Data da Venda"}, {Valor, "Valor (R$)"}};
    for (const auto &t : titulos)
        modelParcelas->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    QTableView *v = ui->tableView_cliente;
    v->setModel(modelParcelas);
    v->setColumnHidden(Id, true);
    // The delegates are made once, with the Data column's delegate as the marker. The default
    // delegate is told which column holds the due date.
    if (!v->itemDelegateForColumn(Data)) {
        auto *datas = new DateFormatDelegate(v);
        v->setItemDelegateForColumn(Data, datas);
        v->setItemDelegateForColumn(Venda, datas);
        v->setItemDelegateForColumn(Valor, new NumberFormatDelegate(v));
        v->setItemDelegate(new ColorDeadLineDelegate(v, Data));
    }
    v->resizeColumnsToContents();
}

void CadastroCliente::on_pushButton_ok_clicked()
{
    if (idCliente == 0) {
        QMessageBox::critical(this, QStringLiteral("Cadastro não encontrado"),
                              QStringLiteral("Favor Selecionar Cadastro"));
        return;
    }
    if (primeiroVencimento == 0) {
        QMessageBox::critical(this, QStringLiteral("Data não selecionada"),
                              QStringLiteral("Favor Selecionar Data de vencimento"));
        return;
    }
    if (valorParcela <= Dinheiro()) {
        QMessageBox::critical(this, QStringLiteral("Valor da Parcela"),
                              QStringLiteral("Favor digitar valor da parcela"));
        return;
    }
    const int n = ui->spinBox_numparcelas->value();
    const QDate primeiro = QDateTime::fromSecsSinceEpoch(primeiroVencimento).date();
    QString texto = QStringLiteral("Valor da parcela: R$%1\n\n").arg(valorParcela.texto())
        + QStringLiteral("Parcelas restantes: %1\n\n").arg(n);
    // The due dates are computed once, so the ones listed for confirmation are the same ones
    // stored.
    QList<qint64> vencimentos;
    for (int i = 1; i <= n; ++i) {
        const qint64 vencimento = vencimentoParcela(primeiro, i);
        texto += QStringLiteral("Vencimento Parcela %1: %2\n")
                     .arg(i)
                     .arg(QDateTime::fromSecsSinceEpoch(vencimento).toString(QStringLiteral("dd/MM/yyyy")));
        vencimentos << vencimento;
    }
    // Asked before the transaction: nothing waits on a box with a transaction open.
    if (!confirma(QStringLiteral("Confirma Parcelas"), texto)) {
        erroGravacao();
        return;
    }
    // A new key is made only when none survived from an uncertain earlier try.
    if (chaveConta.isEmpty())
        chaveConta = novaChaveGravacao();
    QString aviso;
    const int pedido = ServicoCliente(banco(contexto))
                           .lancarContaAntiga(idCliente, idEndereco, valorParcela, vencimentos, chaveConta, &aviso);
    // Kept only while the outcome is unknown: the next press looks the account up first.
    if (aviso != textoGravacaoIncerta())
        chaveConta.clear();
    // A sale number of 0 means nothing was stored, and aviso says why.
    if (pedido == 0) {
        QMessageBox::critical(this, QStringLiteral("Cadastro de conta antiga"), aviso);
        return;
    }
    AtualizarDados();
    if (!aviso.isEmpty()) {
        // An earlier press stored it: its booklet was printed then.
        QMessageBox::information(this, QStringLiteral("Cadastro de conta antiga"), aviso);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Cadastro de conta antiga"),
                             QStringLiteral("Sucesso na gravação de dados!"));
    // The booklet prints only after a fresh write. A sale stored by an earlier press returned
    // above.
    imprimeCarne(pedido);
}

void CadastroCliente::imprimeCarne(int pedido)
{
    QList<QueryUtility::Parcelas::ParcelaPedido> parcelas;
    QueryUtility::Parcelas::LerParcelasPedido(pedido, &parcelas);
    const QString carne = textoCarne(parcelas, pedido, configuracoes().nomeLoja);
    // Every instalment already paid: no booklet to print.
    if (!carne.isEmpty())
        imprimeTexto(carne, QString(), false, this);
}

void CadastroCliente::on_pushButton_apagar_clicked()
{
    // idPedido stays 0 until a table row is clicked.
    if (idPedido == 0)
        return;
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma apagar venda %1").arg(idPedido)))
        return;
    if (!ServicoCliente(banco(contexto)).apagarVendaCarne(idPedido))
        QMessageBox::critical(this, QStringLiteral("Apagar"), QStringLiteral("Erro na gravação de dados!"));
    // The table is refreshed whether or not the deletion succeeded.
    AtualizarDados();
}

void CadastroCliente::on_tableView_cliente_clicked(const QModelIndex &index)
{
    idPedido = modelParcelas->index(index.row(), ColunaParcelaAberta::Pedido).data().toInt();
}

void CadastroCliente::on_tableView_cliente_doubleClicked(const QModelIndex &)
{
    if (modelParcelas->rowCount() == 0)
        return;
    const QModelIndexList selecao = ui->tableView_cliente->selectionModel()->selectedIndexes();
    // selectedIndexes counts cells, so this requires exactly one selected cell.
    if (selecao.size() != 1) {
        QMessageBox::critical(this, QStringLiteral("Impressão de Carnê"),
                              QStringLiteral("Favor Selecionar um Pedido!"));
        return;
    }
    imprimeCarne(modelParcelas->index(selecao.first().row(), ColunaParcelaAberta::Pedido).data().toInt());
}
