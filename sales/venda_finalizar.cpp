// Finishing an order: the cart becomes one order with its lines, payments, instalments,
// stock, cashback, voucher and print jobs, in one transaction, then its fiscal coupon; and
// the quantity-promotion discount of a table's order.
#include "sales/venda.h"
#include "ui_venda.h"

#include "core/globais.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_auditoria.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "data/qu_fidelidade.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "data/qu_promocao.h"
#include "loyalty/regracashback.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "sales/regrasvenda.h"
#include "tables/calculoconta.h"
#include "tables/cupompedido.h"
#include "tables/fechamentoconta.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QUuid>
#include <memory>
#include <optional>

namespace {

// One function-local static holds the finish observer, so every Venda shares the same one; an
// empty function means nobody is told.
std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> f;
    return f;
}

// Reports a named checkpoint of FinalizarVenda ("transacao", "pedido", "linhas", "commit") to the
// shared observer, and does nothing when none is set.
void passo(const char *nome)
{
    if (observador())
        observador()(QString::fromLatin1(nome));
}

// Columns of the cart model (QueryUtility::LerCart).
enum : int { CartId = 0, CartCardapio = 1, CartTipoMenu = 2, CartHora = 3, CartQde = 4, CartNome = 5, CartObs = 8,
             CartPreco = 9 };

// Reads the display data of row r, column c of a cart model; an index out of range gives an
// invalid QVariant, which converts to 0 or an empty string.
QVariant celula(const QSqlQueryModel *m, int r, int c)
{
    return m->index(r, c).data();
}

// Why a finish did not go through.
enum class Falha { Nenhuma, Comando, Estoque, MesaFechada, ConsignadoFechado, Voucher, Cashback, Carrinho, Impressora };

// Title of every message about a failed or unconfirmed write of an order.
const QString TITULO_FALHA = QStringLiteral("Falha ao gerar pedido");

} // namespace

// Replaces the observer shared by all windows; an empty function turns the reports off.
void Venda::setObservadorFinalizar(std::function<void(const QString &)> f)
{
    observador() = std::move(f);
}

// Looks the current chaveVenda up: a negative result leaves the sale uncertain and keeps the key;
// zero means no order holds the key, so the sale is known unwritten but the key stays for the next
// try; a positive result is the stored order, and the key is dropped.
int Venda::resolverVendaIncerta()
{
    const int id = QueryUtility::LerChaveVenda(chaveVenda);
    if (id >= 0)
        vendaIncerta = false;
    if (id > 0)
        chaveVenda.clear();
    return id;
}

// Brings the window in line with a cart that already became an order: rereads this host's cart,
// redraws and sums it, clears the selection and resets the value labels for the given service
// type.
void Venda::carrinhoGravado(int atendimento)
{
    QueryUtility::LerCart(hostname, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
    SomaCarrinho();
    if (modeloSelecao)
        modeloSelecao->clear();
    LimparValores(atendimento, ui->label_valor_2, ui->label_total_2, ui->label_valorentrega_2, ui->lineEdit_obsfinal);
}

// Checks the role, settles an earlier uncertain commit, takes the payment from the bill window,
// then calls FinalizarVenda up to three times while it answers 3, and turns its result into a
// message.
void Venda::on_pushButton_finalizarcompra_2_clicked()
{
    QueryUtility::GravarAuditoria(QStringLiteral("Finalizar Compra on_pushButton_finalizarcompra_2_clicked"));
    // Roles compared for equality: a role not named, ADMIN included, is refused.
    const auto recusa = [this](const char *texto) {
        // Returns void, so each check can refuse with "return recusa(...)" in one statement.
        QMessageBox::critical(this, QStringLiteral("Enviar Dados"), QString::fromUtf8(texto));
    };
    // In establishment type 1 only roles 2 and 4 may finish, whatever the service type.
    if (tipoEstabelecimento == 1) {
        if (tipoUsuario != 2 && tipoUsuario != 4)
            return recusa("Somente Caixa pode enviar dados para venda!");
    } else if (tipoAtendimento == Atendimento::Balcao || tipoAtendimento == Atendimento::Mesa) {
        // A table must be chosen before the role is even checked.
        if (tipoAtendimento == Atendimento::Mesa && numeroMesa == 0)
            return recusa("Favor escolher uma mesa!");
        if (tipoUsuario != 4 && tipoUsuario != 64)
            return recusa("Somente Caixa e Garçom pode enviar dados!");
    } else if (tipoAtendimento == Atendimento::Telefone && tipoUsuario != 4 && idEndereco == 0) {
        // A telephone order is refused only when the user is not role 4 and no address is chosen:
        // with an address, any role may finish it.
        return recusa("Somente Caixa pode enviar dados para atendimento BALCÃO!");
    }

    // A sale whose commit got no answer is looked up by its key before anything is asked
    // or written again.
    if (vendaIncerta) {
        // A negative answer stops here with nothing written; zero falls through to a normal finish
        // that keeps the same key.
        const int id = resolverVendaIncerta();
        if (id < 0) {
            QMessageBox::critical(this, TITULO_FALHA,
                                  QStringLiteral("Sem conexão com o banco de dados: ainda não foi possível conferir se "
                                                 "a venda anterior foi gravada. Tente de novo em instantes."));
            return;
        }
        // The earlier sale is stored, so this press only refreshes the cart, reports the order
        // number and resets the window.
        if (id > 0) {
            carrinhoGravado(tipoAtendimento);
            QMessageBox::information(this, QStringLiteral("Venda já gravada"),
                                     QStringLiteral("A venda anterior foi gravada no pedido %1 e não foi gravada de novo.")
                                         .arg(numeroCurto(id)));
            prontaParaNovaVenda();
            return;
        }
    }

    // Money is taken only into an open shift (a table's order is paid when its bill closes).
    if (tipoAtendimento != Atendimento::Mesa && !turnoAbertoParaVenda())
        return;

    // The payment of this try only: nothing of an earlier bill window carries over.
    for (QVariantList *l : {&valores, &trocos, &modos, &bandeiras, &caixas, &datas})
        l->clear();
    // Defaults of a one-part sale; a table sale keeps them, since it skips the bill window, and
    // its payment lists stay empty.
    modoPagto = 1;
    numParcelas = 1;
    comEntrada = false;
    desconto = 0;
    idBandeira = 0;
    valorParcela = valorPago = valorEntrada = 0;
    contaAberto = false;
    idVoucher = 0;
    cashbackAplicado = 0;
    valoresParcelas.clear();
    // Stays 0 for a table sale and for a bill that applied no advance.
    double voucher = 0;

    // A table's order is paid when its bill closes.
    if (tipoAtendimento != Atendimento::Mesa) {
        // An empty model stands for the order's stored lines, since a new order has none.
        QSqlQueryModel vazio;
        FechamentoConta conta(conexao);
        // The type comes from the combo's data: Consignacao gives ConsignacaoNova, Crediario gives
        // CrediarioNovo, anything else PedidoNovo.
        const int dado = ui->comboBox_atendimento->currentData().toInt();
        const TipoFechamento tipo = dado == Atendimento::Consignacao ? TipoFechamento::ConsignacaoNova
            : dado == Atendimento::Crediario                              ? TipoFechamento::CrediarioNovo
                                                                          : TipoFechamento::PedidoNovo;
        conta.IniciarFechamento(0, &vazio, tipo, total, idCliente, cpf, imprimirCupom);
        conta.setModal(true);
        conta.exec();
        // The CPF typed in the bill window is kept even when the bill is cancelled.
        cpf = conta.getCpf();
        // A bill closed without payment ends the finish with nothing written.
        if (!conta.getFechado())
            return;
        numParcelas = conta.getNumParcelas();
        modoPagto = conta.getModoPagto();
        desconto = conta.getDesconto();
        comEntrada = conta.getComEntrada();
        valorPago = conta.getValorPago();
        idBandeira = conta.getIdBandeira();
        valorParcela = conta.getValorParcela();
        imprimirCupom = conta.getImprimirCupom();
        valorEntrada = conta.getValorEntrada();
        voucher = conta.getValorAntecipado();
        contaAberto = conta.getContaAberto();
        dataParcela = conta.getDataParcela();
        idVoucher = conta.getIdVoucher();
        cashbackAplicado = conta.getCashbackAplicado();
        valoresParcelas = conta.getValoresParcelas();
        // Only an open account brings back its own customer and address; otherwise the window's
        // choice stands.
        if (contaAberto) {
            idCliente = conta.getIdCliente();
            idEndereco = conta.getIdEndereco();
        }
        // The bill window's rows: what it charged, capped and in whole cents.
        valores = conta.getValores();
        trocos = conta.getTrocos();
        modos = conta.getModos();
        bandeiras = conta.getBandeiras();
        caixas = conta.getParcelas();
        datas = conta.getDatas();
        // With no rows from the bill window, one row is built: a credit sale records its entry,
        // any other sale the total less discount and voucher in whole cents, e.g. 50.00 - 5.00 -
        // 10.00 = 35.00, with the amount paid as change, this user as cashier and the current
        // time.
        if (valores.isEmpty()) {
            const bool crediario = dado == Atendimento::Crediario;
            valores << (crediario ? valorEntrada : arredondaCentavo(total - desconto - voucher));
            trocos << valorPago;
            modos << modoPagto;
            bandeiras << idBandeira;
            caixas << idUsuario;
            datas << Relogio::agora().toSecsSinceEpoch();
        }
    }
    // The count of payment rows; 0 for a table sale.
    numPagamentos = valores.size();

    // Checked on the displayed cart, after the bill window has closed.
    if (ui->tableWidget_carrinho_2->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Carrinho de compras"), QStringLiteral("Carrinho de compras vazio!"));
        return;
    }

    // One key for the cart's sale, kept by every try and press until its outcome is known:
    // a try that committed is never written again.
    if (chaveVenda.isEmpty())
        chaveVenda = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // 3 is the retryable failure: the loop makes at most three tries and stops at the first other
    // answer, so 3, 3, 0 ends as 0 after the third.
    int resultado = 3;
    for (int tentativa = 0; tentativa < 3 && resultado == 3; ++tentativa)
        resultado = FinalizarVenda(tipoAtendimento, impressoraAtendimento, ui->tableWidget_carrinho_2, ui->label_total_2,
                                   ui->label_valorentrega_2, valorPago, ui->label_valor_2, modeloSelecao, idMesa,
                                   numeroMesa, numPessoas, numPagamentos, valores, trocos, modos, bandeiras,
                                   ui->checkBox_viagem->isChecked(), ui->lineEdit_obsfinal, cpf, caixas, datas,
                                   valorEntrada, voucher, contaAberto, descontoPromocao, impressoraAtendimento2,
                                   entregaIsenta, ui->checkBox_retirarBalcao->isChecked(), dataParcela);
    // After three failures with a commit whose answer was lost, the key is looked up once more: a
    // stored order counts as success, zero leaves the failure message, and a negative answer keeps
    // the key and returns.
    if (resultado == 3 && vendaIncerta) {
        const int id = resolverVendaIncerta();
        if (id > 0) {
            carrinhoGravado(tipoAtendimento);
            resultado = 0;
        } else if (id < 0) {
            // The key stays with the cart: the next press looks the sale up before writing.
            QMessageBox::critical(this, TITULO_FALHA,
                                  QStringLiteral("A conexão com o banco de dados caiu ao confirmar a venda: ela pode ter "
                                                 "sido gravada.\nConfira antes de vender de novo: ao finalizar outra vez, "
                                                 "o sistema verifica se ela já foi gravada."));
            return;
        }
    }
    // The outcome is now known, stored or never committed, so the next cart gets a fresh key.
    chaveVenda.clear();

    // 0 stored, 1 no address, 2 no payment mode, 3 write failed, 5 bad instalments; 4 means
    // FinalizarVenda already showed its own message, so the default case is silent.
    switch (resultado) {
    case 0:
        break;
    case 1:
        QMessageBox::critical(this, QStringLiteral("Endereço"), QStringLiteral("Favor Selecionar um endereço!"));
        return;
    case 2:
        QMessageBox::critical(this, QStringLiteral("Modo de pagamento"), QStringLiteral("Selecione modo de pagamento!"));
        return;
    case 3:
        QMessageBox::critical(this, TITULO_FALHA, QStringLiteral("Falha ao gravar pedido!!!"));
        return;
    case 5:
        QMessageBox::critical(this, QStringLiteral("Erro no parcelamento"),
                              QStringLiteral("Favor selecionar número de parcelas"));
        return;
    default:
        return;
    }
    // Reached only after a stored sale.
    avisaImpressaoDaVenda(tipoAtendimento);
    prontaParaNovaVenda();
}

// Clears the customer, address, table, filter, pickup, travel and CPF of the finished sale and
// resets the payment count, so the next sale starts blank.
void Venda::prontaParaNovaVenda()
{
    idCliente = 0;
    idEndereco = 0;
    idMesa = 0;
    numeroMesa = 0;
    nomeMesa.clear();
    ui->lineEdit_filtrar_2->clear();
    ui->checkBox_retirarBalcao->setChecked(false);
    // Role 64 goes back to table service; every other role goes to the default tab.
    if (tipoUsuario == 64)
        on_comboBox_atendimento_activated(ui->comboBox_atendimento->findData(Atendimento::Mesa));
    else
        SetarTabDefault(-1);
    ui->checkBox_viagem->setChecked(false);
    // With g_modoSat set the coupon box takes the configured default; without it the coupon is off
    // and the box cannot be changed.
    if (g_modoSat != 0) {
        imprimirCupom = imprimeCupom;
        ui->checkBox_imprimircupom->setChecked(imprimirCupom);
    } else {
        imprimirCupom = false;
        ui->checkBox_imprimircupom->setChecked(false);
        ui->checkBox_imprimircupom->setEnabled(false);
    }
    // In establishment type 1 the travel box stays disabled.
    if (tipoEstabelecimento == 1)
        ui->checkBox_viagem->setEnabled(false);
    numPagamentos = 0;
    cpf.clear();
}

// Writes the cart as one order inside one transaction and returns 0 when stored (or found already
// stored by its key), 1 for no address, 2 for no payment mode, 3 for a database failure the caller
// may retry, 4 after showing its own message, and 5 for a bad instalment choice.
int Venda::FinalizarVenda(int atendimento, const QString &impressora, QTableWidget *carrinho, QLabel *rotuloTotal,
                          QLabel *rotuloEntrega, double pago, QLabel *rotuloValor, QSqlQueryModel *selecao, int mesa,
                          int numMesa, int pessoas, int, const QVariantList &listaValores,
                          const QVariantList &listaTrocos, const QVariantList &listaModos,
                          const QVariantList &listaBandeiras, bool viagem, QLineEdit *obsFinal,
                          const QString &documento, const QVariantList &listaCaixas, const QVariantList &listaDatas,
                          double entrada, double voucher, bool aberto, double promocao, const QString &impressora2,
                          double descontoEntrega, bool retirada, QDateTime &primeiroVencimento)
{
    // The checks run before any write, in this order, so the first one that fails decides the
    // code.
    if (atendimento == Atendimento::Telefone && idEndereco == 0)
        return 1;
    // A credit sale of a single instalment with an entry is refused with 5.
    if (atendimento == Atendimento::Crediario && numParcelas == 1 && comEntrada)
        return 5;
    // Mode 0 means no payment was chosen, for any sale but a table's.
    if (atendimento != Atendimento::Mesa && modoPagto == 0)
        return 2;
    // The message is shown here, so the 4 makes the caller show nothing more.
    if (atendimento == Atendimento::Mesa && numMesa == 0) {
        QMessageBox::critical(this, QStringLiteral("Enviar Dados"), QStringLiteral("Favor escolher uma mesa!"));
        return 4;
    }

    // One moment for everything this finish stores.
    const qint64 agora = Relogio::agora().toSecsSinceEpoch();
    // A call made without a key still records one, but it is a fresh key that chaveVenda does not
    // keep.
    const QString chave = chaveVenda.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : chaveVenda;

    QueryUtility::GravarAuditoria(QStringLiteral("FinalizarVenda"));
    // Uses the window's connection when it has one, else the default database.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    Transacao transacao(db);
    // A failed begin returns 3, so the caller's loop tries again.
    if (!transacao) {
        qCWarning(lcSales) << "FinalizarVenda transaction" << textoErro(db.lastError());
        return 3;
    }
    passo("transacao");

    // Shared by the lambda and the code after it: falha picks the message, indisponiveis and
    // faltaIngrediente come from the stock step, and erroPedido is only logged.
    Falha falha = Falha::Nenhuma;
    QStringList indisponiveis;
    bool faltaIngrediente = false;
    QString erroPedido;
    int idPedido = 0;
    // A new order's batch is this second; a table with earlier batches moves it past the last one.
    qint64 comanda = agora;

    // Every path that returns 4 sets falha first, and the code after the lambda rolls back and
    // maps it; 0 comes only after a commit, or when the key shows the sale stored already.
    const auto finaliza = [&]() -> int {
        // A try that committed before (its answer lost): the order exists, the cart is gone.
        const auto concluida = [&] {
            QueryUtility::LerCart(hostname, modeloCarrinho);
            AtualizaCarrinho(modeloCarrinho, carrinho);
            SomaCarrinho();
            if (selecao)
                selecao->clear();
            LimparValores(atendimento, rotuloValor, rotuloTotal, rotuloEntrega, obsFinal);
        };

        // The answer of an earlier try's commit was lost: looked up by the key first.
        if (vendaIncerta) {
            // The retry loop can reach here after a lost commit; a negative answer becomes a
            // retryable 3.
            const int gravado = resolverVendaIncerta();
            if (gravado < 0) {
                falha = Falha::Comando;
                return 4;
            }
            // The order exists already, so the still-empty transaction is rolled back and only the
            // window is refreshed.
            if (gravado > 0) {
                transacao.rollback();
                concluida();
                return 0;
            }
        }

        // A pickup zeroes the fee and its discount for this order, and also the member
        // taxaEntrega, which stays 0 afterwards.
        double taxa = taxaEntrega;
        double descEntrega = descontoEntrega;
        if (retirada) {
            taxaEntrega = 0;
            taxa = 0;
            descEntrega = 0;
        }

        // The order: a table's or a consignment's own, or a new one.
        int idMesaPedido = 0;
        if (atendimento == Atendimento::Mesa) {
            bool aberta = false;
            // TravarMesa returns the table's id under a lock, 0 when the table is closed or
            // closing, and a negative value on error.
            idMesaPedido = QueryUtility::TravarMesa(mesa, numMesa, &aberta);
            if (idMesaPedido <= 0) {
                falha = idMesaPedido == 0 ? Falha::MesaFechada : Falha::Comando;
                return 4;
            }
            // A table not yet open records its opening with the number of people.
            if (!aberta && !QueryUtility::AtualizarMesaAbertura(idMesaPedido, pessoas)) {
                falha = Falha::Comando;
                return 4;
            }
            QSqlQueryModel pedidos;
            lerPedidosMesa(idMesaPedido, &pedidos);
            if (pedidos.lastError().isValid()) {
                falha = Falha::Comando;
                return 4;
            }
            // The first row is the table's order; when its third column is 0, atualizaPedidoMesa
            // is run first.
            if (pedidos.rowCount() > 0) {
                idPedido = pedidos.index(0, 0).data().toInt();
                if (pedidos.index(0, 2).data().toInt() == 0
                    && !atualizaPedidoMesa(idPedido, numMesa, 1, usuarioLogado)) {
                    falha = Falha::Comando;
                    return 4;
                }
                // Added to what is stored, under the table's lock: another station's batch
                // is never lost.
                QSqlQuery q;
                // Only the total is added to; the packing flag and the final note are replaced by
                // this batch's values.
                q.prepare(QStringLiteral("update pedido set total=total+:total, embalagem=:embalagem, "
                                         "obsfinal=:obsfinal where id_pedido=:idpedido"));
                q.bindValue(QStringLiteral(":total"), subtotal);
                q.bindValue(QStringLiteral(":embalagem"), viagem ? 1 : 0);
                q.bindValue(QStringLiteral(":obsfinal"), nomeMesa);
                q.bindValue(QStringLiteral(":idpedido"), idPedido);
                // Two batches of one second would print as one.
                QSqlQuery c;
                c.prepare(QStringLiteral("select ifnull(max(comanda), 0) from pedido_detalhe where id_pedido=:id"));
                c.bindValue(QStringLiteral(":id"), idPedido);
                if (!q.exec() || !c.exec() || !c.next()) {
                    erroPedido = q.lastError().text() + c.lastError().text();
                    falha = Falha::Comando;
                    return 4;
                }
                // E.g. agora 1000 and a stored batch 1000 give 1001, so a second batch in the same
                // second gets its own number.
                comanda = qMax(agora, c.value(0).toLongLong() + 1);
            }
        } else if (atendimento == Atendimento::Consignacao && idConsignado != 0) {
            QSqlQuery q;
            // The update matches only an order with pagamento 8, so one order that is no longer in
            // that state matches no row.
            q.prepare(QStringLiteral("update pedido set total=total+:total where id_pedido=:idpedido and "
                                     "pagamento=8"));
            q.bindValue(QStringLiteral(":total"), subtotal);
            q.bindValue(QStringLiteral(":idpedido"), idConsignado);
            if (!q.exec()) {
                erroPedido = q.lastError().text();
                falha = Falha::Comando;
                return 4;
            }
            // Any count but one affected row is read as a consignment already settled elsewhere.
            if (q.numRowsAffected() != 1) {
                falha = Falha::ConsignadoFechado;
                return 4;
            }
            idPedido = idConsignado;
        }
        // Neither an existing table order nor a consignment was found, so a new order is written.
        if (idPedido == 0) {
            // The cashier is recorded for role 4 at the counter without an address, for a credit
            // sale, and for an open account.
            const bool doCaixa = (tipoUsuario == 4 && idEndereco == 0) || atendimento == Atendimento::Crediario || aberto;
            // A delivery gets no delivery person yet, a table is named "Mesa N", and counter sales
            // and pickups are "Balcão".
            QString entregador = QStringLiteral("Balcão");
            if (atendimento == Atendimento::Telefone && !retirada)
                entregador.clear();
            else if (atendimento == Atendimento::Mesa)
                entregador = QStringLiteral("Mesa %1").arg(numMesa);
            // The ready time is agora plus the wait in minutes, e.g. tempoDelivery 40 gives agora
            // + 2400 seconds; a pickup uses the counter wait.
            const int espera = (idEndereco != 0 && !retirada) ? tempoDelivery : tempoBalcao;
            // The discount field sums voucher, discount and delivery discount in cents (10.00 +
            // 5.00 + 2.00 = 17.00); the last field uses the promotion in place of the voucher.
            idPedido = QueryUtility::GravarPedido(
                usuarioLogado, doCaixa ? usuarioLogado : QString(), QString(), entregador, idEndereco,
                arredondaCentavo(voucher + desconto + descEntrega), taxa, subtotal, agora, agora + 60 * qint64(espera),
                statusNovoPedido(controleIngredientes.toInt() != 0, atendimento, idEndereco, retirada), modoPagto, pago,
                idCliente, QString(), idMesaPedido, idUsuario, doCaixa ? idUsuario : 0, viagem ? 1 : 0,
                idMesaPedido != 0 ? nomeMesa : obsFinal->text(), apelidoEstacao, documento, QString(), QJsonDocument(),
                voucher, arredondaCentavo(promocao + desconto + descEntrega));
            // Id 0 means the order row was not written.
            if (idPedido == 0) {
                falha = Falha::Comando;
                return 4;
            }
        }
        passo("pedido");

        // 0 means the key already belongs to an order, so the sale is treated as stored before; 1
        // means the key was recorded with this order and batch; anything else is a failure.
        switch (QueryUtility::GravarChaveVenda(chave, idPedido, comanda)) {
        case 0:
            transacao.rollback();
            concluida();
            return 0;
        case 1:
            break;
        default:
            falha = Falha::Comando;
            return 4;
        }

        // The customer's voucher the bill used goes with the order, not before it exists.
        if (idVoucher != 0 && !FechamentoConta::fechaVoucher(idVoucher)) {
            falha = Falha::Voucher;
            return 4;
        }

        // Cashback of counter and delivery sales: the credit the bill applied is spent, the
        // order's credit is earned.
        if (atendimento == Atendimento::Telefone || atendimento == Atendimento::Balcao) {
            // Cashback applies only to telephone and counter sales, and only when its active
            // setting is a nonzero number.
            const QHash<int, QString> tags = QueryUtility::LerConfigs(
                {TagConfig::CashbackAtivo, TagConfig::CashbackDias, TagConfig::CashbackPercentual});
            const QString ligado = tags.value(TagConfig::CashbackAtivo);
            if (ligado.toInt() != 0) {
                // Credit goes to the chosen customer, or to the customers LerClienteCash returns
                // when none is chosen.
                const QList<int> clientes = idCliente != 0 ? QList<int>{idCliente} : QueryUtility::LerClienteCash(0, ligado);
                // The credit earned is reckoned from the sale total and the configured percentage.
                const Dinheiro credito =
                    creditoCashback(Dinheiro::reais(total), tags.value(TagConfig::CashbackPercentual).toInt());
                bool faltou = false;
                // Spends what the bill applied; faltou means the customer no longer has enough
                // credit, which asks the cashier to finish again.
                if (!QueryUtility::UsarCashback(tags.value(TagConfig::CashbackDias), clientes, ligado, cashbackAplicado,
                                                &faltou)) {
                    falha = faltou ? Falha::Cashback : Falha::Comando;
                    return 4;
                }
                // The earned credit is recorded against the order, then apagarEntradaCash runs;
                // either failure undoes the whole sale.
                if (!QueryUtility::GravarCashback(idPedido, credito, clientes, ligado)
                    || !QueryUtility::apagarEntradaCash(0, ligado)) {
                    falha = Falha::Comando;
                    return 4;
                }
            }
        }

        // The lines, as the cart holds them.
        QVariantList pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios, idsCart;
        QList<LinhaFracao> grupos;
        QList<QueryUtility::LinhaBaixa> baixas;
        // fracoesLinhas takes every row's menu type and time and gives one fraction per row, read
        // back by row index below.
        for (int r = 0; r < modeloCarrinho->rowCount(); ++r)
            grupos.append({celula(modeloCarrinho, r, CartTipoMenu).toInt(), celula(modeloCarrinho, r, CartHora).toLongLong()});
        const QList<int> fracao = fracoesLinhas(grupos);
        // One entry per cart row in parallel lists; every line shares the order, the batch and the
        // user.
        for (int r = 0; r < modeloCarrinho->rowCount(); ++r) {
            pedidos << idPedido;
            cardapios << celula(modeloCarrinho, r, CartCardapio);
            horas << celula(modeloCarrinho, r, CartHora);
            qtdes << celula(modeloCarrinho, r, CartQde).toDouble();
            obs << celula(modeloCarrinho, r, CartObs).toString();
            precos << celula(modeloCarrinho, r, CartPreco).toDouble();
            fracoes << fracao.at(r);
            comandas << comanda;
            usuarios << idUsuario;
            idsCart << celula(modeloCarrinho, r, CartId);
            baixas.append({celula(modeloCarrinho, r, CartCardapio).toInt(), celula(modeloCarrinho, r, CartQde).toDouble(),
                           celula(modeloCarrinho, r, CartNome).toString()});
        }
        // An empty cart model fails as a stock failure, which shows the ingredient message.
        if (pedidos.isEmpty()) {
            falha = Falha::Estoque;
            return 4;
        }
        // The database error is audited before the failure is reported.
        if (!QueryUtility::InsertDetalhe(pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios)) {
            QueryUtility::GravarAuditoria(QStringLiteral("Erro na gravacao de pedido_detalhe:") + db.lastError().text());
            falha = Falha::Comando;
            return 4;
        }
        passo("linhas");

        // A short stock fills indisponiveis or faltaIngrediente for the message; a failed update
        // is a retryable 3.
        switch (QueryUtility::BaixarEstoqueVenda(baixas, &indisponiveis, &faltaIngrediente)) {
        case QueryUtility::Baixa::Feita:
            break;
        case QueryUtility::Baixa::Curta:
            falha = Falha::Estoque;
            return 4;
        case QueryUtility::Baixa::Falhou:
            falha = Falha::Comando;
            return 4;
        }

        // Instalments of a credit sale, adding up to what is owed to the cent: the bill
        // window's plan, or the same rule over the amount due.
        if (atendimento == Atendimento::Crediario) {
            // The bill window's plan is used when its size matches numParcelas; otherwise the same
            // rule splits total less discount and voucher.
            const QList<Dinheiro> plano = valoresParcelas.size() == numParcelas
                ? valoresParcelas
                : ::valoresParcelas(Dinheiro::reais(total - desconto - voucher), numParcelas, comEntrada,
                                    Dinheiro::reais(entrada));
            QVariantList ids, clientes, valores, datas, pagos, numeros, modos;
            for (int k = 1; k <= numParcelas; ++k) {
                // With an entry, instalment 1 is paid now and instalment 2 falls on the first due
                // date; e.g. 3 instalments give now, first date, first date plus one month;
                // without an entry instalment 1 falls on the first date.
                const bool paga = comEntrada && k == 1;
                const Dinheiro valor = plano.value(k - 1);
                const int mesesDepois = comEntrada ? k - 2 : k - 1;
                ids << idPedido;
                clientes << idCliente;
                valores << valor.paraVariant();
                datas << (paga ? agora : primeiroVencimento.addMonths(mesesDepois).toSecsSinceEpoch());
                pagos << (paga ? 1 : 0);
                numeros << k;
                // Only the first instalment carries the payment mode.
                modos << (k == 1 ? modoPagto : 0);
            }
            if (!QueryUtility::GravaParcelamento(ids, clientes, valores, datas, pagos, numeros, modos)) {
                falha = Falha::Comando;
                return 4;
            }
        }

        // Payments are written for telephone, counter and credit sales, never for an open account,
        // and for a credit sale only when it has an entry.
        const bool comPagamento = (atendimento == Atendimento::Telefone || atendimento == Atendimento::Balcao
                                   || atendimento == Atendimento::Crediario)
            && !aberto && !(atendimento == Atendimento::Crediario && !comEntrada);
        if (comPagamento) {
            // A part of nothing (a sale paid wholly by cashback or voucher) is no payment.
            QList<LinhaPagamento> linhas;
            for (const LinhaPagamento &l : linhasPagamento(listaValores, listaTrocos, listaModos, listaBandeiras,
                                                            listaCaixas, listaDatas))
                if (l.valor > Dinheiro())
                    linhas << l;
            const ListasPagamento l = listasPagamento(linhas);
            // The six raw lists must have one size or the sale fails; GravaFormaPagto runs only
            // when a nonzero part remains.
            if (listaValores.size() != listaTrocos.size() || listaValores.size() != listaModos.size()
                || listaValores.size() != listaBandeiras.size() || listaValores.size() != listaCaixas.size()
                || listaValores.size() != listaDatas.size()
                || (!linhas.isEmpty()
                    && !QueryUtility::GravaFormaPagto(idPedido, l.valores, l.trocos, l.modos, l.bandeiras, l.caixas,
                                                      l.datas))) {
                falha = Falha::Comando;
                return 4;
            }
        }

        {
            // One placeholder per cart id, e.g. three ids give "in (?, ?, ?)", each bound in the
            // same order.
            QStringList marcas;
            for (int i = 0; i < idsCart.size(); ++i)
                marcas << QStringLiteral("?");
            QSqlQuery q;
            q.prepare(QStringLiteral("delete FROM cart where id_cart in (%1)").arg(marcas.join(QStringLiteral(", "))));
            for (const QVariant &id : qAsConst(idsCart))
                q.addBindValue(id);
            if (!q.exec()) {
                QueryUtility::GravarAuditoria(QStringLiteral("Erro na gravacao de cart- finalizapedido:")
                                              + q.lastError().text());
                falha = Falha::Comando;
                return 4;
            }
            // Lines the cart no longer holds were sold already (or taken out meanwhile): the
            // window's cart is stale and nothing of it is written.
            if (q.numRowsAffected() != idsCart.size()) {
                falha = Falha::Carrinho;
                return 4;
            }
        }

        // The drawer, then the tickets: the customer's and, for each further copy, the
        // preparation tickets (a table's only for this batch).
        QList<TrabalhoFila> trabalhos;
        // The drawer job is queued only when the station has a printer and it has a drawer.
        if (temImpressoraEstacao && impressoraTemGaveta(impressora))
            trabalhos.append({impressora, TipoGaveta, 0, agora, QString()});
        // Outside a table, copy 0 is the customer ticket and each further copy adds a preparation
        // ticket on each printer; e.g. numVias 2 gives three tickets. A table gets only
        // preparation tickets from copy 1 on, marked with its number and batch.
        for (int v = 0; v < numVias; ++v) {
            if (atendimento != Atendimento::Mesa) {
                if (v == 0) {
                    trabalhos.append({impressora, TipoPedido, 0, 0, QString()});
                } else {
                    trabalhos.append({impressora, TipoPedido | FlagPreparo, 0, 0, QString()});
                    trabalhos.append({impressora2, TipoPedido | FlagPreparo, 0, 0, QString()});
                }
            } else if (v > 0) {
                trabalhos.append({impressora, TipoPedidoMesa | FlagPreparo, numMesa, comanda, QString()});
                trabalhos.append({impressora2, TipoPedidoMesa | FlagPreparo, numMesa, comanda, QString()});
            }
        }
        // The jobs are queued inside the transaction, so a missing printer undoes the whole sale.
        if (!enfileiraImpressoes(conexao, idPedido, trabalhos)) {
            falha = Falha::Impressora;
            return 4;
        }

        // A table's quantity promotion is reckoned over the whole order, after this batch's lines
        // are stored.
        if (atendimento == Atendimento::Mesa && !AtualizaVoucherPromocao(idPedido)) {
            falha = Falha::Comando;
            return 4;
        }

        passo("commit");
        // A failed commit may still have stored the sale: vendaIncerta makes every later call look
        // the key up before writing.
        if (!transacao.commit()) {
            // Sent, but no answer: the sale may be stored. The key tells, before any rewrite.
            vendaIncerta = true;
            erroPedido = db.lastError().text();
            falha = Falha::Comando;
            return 4;
        }

        // The coupon once the sale is stored: no lock is held while the device works.
        if (g_modoSat != 0 && !aberto && atendimento != Atendimento::Mesa)
            emitirCupomDoPedido(conexao, this, idPedido, subtotal, impressora, imprimirCupom, documento, false);

        // The coupon is emitted before the print servers are told; the second printer's server is
        // told only when its host differs.
        avisaServidorImpressao(impressora);
        if (hostsDiferentes(impressora, impressora2))
            avisaServidorImpressao(impressora2);
        // Credit sales print their instalment booklet.
        if (atendimento == Atendimento::Crediario)
            imprimeCarne(idPedido);
        concluida();
        return 0;
    };

    // The lambda runs once; when it set no failure, its answer (0, or 4 for a closed table) is
    // returned as it stands.
    const int resultado = finaliza();
    if (falha == Falha::Nenhuma)
        return resultado;

    // The error text is logged without personal data.
    qCDebug(lcSales) << "insert pedido" << semDadosPessoais(erroPedido);
    qCDebug(lcSales) << "lista indisponiveis" << QStringLiteral("(%1)").arg(indisponiveis.join(QStringLiteral(", ")));
    // What follows may need the session again, and tells the cashier: the unit ends first.
    transacao.rollback();
    switch (falha) {
    case Falha::Comando:
        // Only this case returns 3, the one the caller retries.
        return 3;
    case Falha::Estoque:
        // An empty cart has nothing to check and fails like a short ingredient.
        if (faltaIngrediente || indisponiveis.isEmpty())
            QMessageBox::critical(this, QStringLiteral("Ingredientes"),
                                  QStringLiteral("Falta de ingredientes controlados"));
        if (!indisponiveis.isEmpty()) {
            QString texto;
            for (const QString &nome : qAsConst(indisponiveis))
                texto += nome + QLatin1Char('\n');
            QMessageBox::critical(this, QStringLiteral("Itens fora de estoque"), texto);
        }
        return 4;
    case Falha::MesaFechada:
        QMessageBox::critical(this, QStringLiteral("Mesa"),
                              QStringLiteral("Esta mesa foi fechada ou está em fechamento em outra estação!"));
        return 4;
    case Falha::ConsignadoFechado:
        QMessageBox::critical(this, QStringLiteral("Consignação"),
                              QStringLiteral("Este consignado foi acertado em outra estação!"));
        return 4;
    case Falha::Voucher:
        QMessageBox::critical(this, QStringLiteral("Voucher"), QStringLiteral("Este voucher já foi utilizado!"));
        return 4;
    case Falha::Cashback:
        QMessageBox::critical(this, QStringLiteral("CashBack"),
                              QStringLiteral("O cashback do cliente foi usado em outra conta: nada foi gravado.\n"
                                             "Finalize de novo para ver o novo total."));
        return 4;
    case Falha::Carrinho:
        // The window rereads the cart so it shows what remains.
        QueryUtility::LerCart(hostname, modeloCarrinho);
        AtualizaCarrinho(modeloCarrinho, carrinho);
        SomaCarrinho();
        QMessageBox::critical(this, QStringLiteral("Carrinho de compras"),
                              QStringLiteral("Os itens deste carrinho já foram gravados ou retirados em outra tentativa: "
                                             "nada foi gravado.\nConfira a lista de pedidos e o carrinho."));
        return 4;
    case Falha::Impressora:
        QMessageBox::critical(this, QStringLiteral("Impressão"),
                              QStringLiteral("Impressora do pedido não encontrada: escolha outra no Painel de Controle!"));
        return 4;
    // No failure returned above already, so this case only completes the switch.
    case Falha::Nenhuma:
        return 4;
    }
    return 4;
}

// Sums the order's quantity per price group and asks descontoPromocaoQuantidade for a discount at
// the current time; with one, it becomes the order's voucher. False only on a query error; no
// promotion or no discount leaves the order unchanged and returns true.
bool Venda::AtualizaVoucherPromocao(int idPedido)
{
    QSqlQueryModel promocoes;
    QueryUtility::lerPromocao(&promocoes);
    if (promocoes.lastError().isValid())
        return false;
    if (promocoes.rowCount() == 0)
        return true;
    QList<PromocaoQuantidade> lista;
    // Columns 0 and 1 are ints, 2 a number, and 3 and 4 seconds since the epoch turned into
    // date-times.
    for (int r = 0; r < promocoes.rowCount(); ++r)
        lista.append({promocoes.index(r, 0).data().toInt(), promocoes.index(r, 1).data().toInt(),
                      promocoes.index(r, 2).data().toDouble(),
                      QDateTime::fromSecsSinceEpoch(promocoes.index(r, 3).data().toLongLong()),
                      QDateTime::fromSecsSinceEpoch(promocoes.index(r, 4).data().toLongLong())});

    QSqlQuery q;
    q.prepare(QStringLiteral(
        "SELECT preco.id_preco, sum(pedido_detalhe.qtde) as soma, pedido_detalhe.preco, preco.id from pedido_detalhe "
        "inner join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio inner join preco on "
        "cardapio.id_preco=preco.id_preco where pedido_detalhe.id_pedido=:id group by preco.id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qCWarning(lcSales) << "AtualizaVoucherPromocao" << textoErro(q.lastError());
        return false;
    }
    QList<GrupoPreco> grupos;
    // Each group carries its price id, the summed quantity and the line price.
    while (q.next())
        grupos.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
    // Only the time of day is passed.
    const std::optional<double> voucher = descontoPromocaoQuantidade(grupos, lista, Relogio::agora().time());
    if (!voucher)
        return true;
    // The stored discount includes the voucher: the old voucher leaves it, the new one enters.
    QSqlQuery u;
    // E.g. discount 12.00 with voucher 2.00 and a new voucher of 5.00 becomes discount 15.00,
    // voucher 5.00.
    u.prepare(QStringLiteral("update pedido set desconto=desconto-voucher+:total, voucher=:total where "
                             "id_pedido=:id"));
    u.bindValue(QStringLiteral(":total"), *voucher);
    u.bindValue(QStringLiteral(":id"), idPedido);
    if (!u.exec()) {
        qCWarning(lcSales) << "AtualizaVoucherPromocao" << textoErro(u.lastError());
        return false;
    }
    return true;
}
