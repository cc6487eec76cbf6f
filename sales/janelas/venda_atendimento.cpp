// Attendance modes (counter, delivery, table or tab, consignment, credit) and the customer
// panel.
#include "sales/janelas/venda.h"
#include "ui_venda.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_auditoria.h"
#include "data/qu_clientes.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "sales/regrasvenda.h"
#include "sales/servicoconsignacao.h"

#include <QMessageBox>
#include <QSqlQueryModel>

// Handles a new choice of attendance mode: it logs it, clears the consigned order, sets the
// customer, address, table, fee and coupon tick for the mode, then totals the cart again.
// voltaBalcao and SetarTabDefault call it too, so it can run nested, for example table mode with
// no table chosen leads to voltaBalcao and back here with the counter's index.
void Venda::on_comboBox_atendimento_activated(int index)
{
    QueryUtility::GravarAuditoria(QStringLiteral("comboBox_atendimento:%1").arg(index));
    // Programmatic callers pass an index without the combo having moved, so it is set here.
    ui->comboBox_atendimento->setCurrentIndex(index);
    ui->checkBox_viagem->setEnabled(true);
    // The mode comes from the item's data, not its position, so the list can differ by role.
    const int modo = ui->comboBox_atendimento->currentData().toInt();

    // Every switch starts with no consigned order; only the consignment and credit branch sets one
    // again.
    idConsignado = 0;
    valorConsignado = Dinheiro();
    ui->pushButton_historico->hide();
    // Only where the shop gives cashback.
    ui->pushButton_cashback->setVisible(modo == Atendimento::Balcao && cashbackLigado);

    if (modo == Atendimento::Balcao) {
        tipoAtendimento = Atendimento::Balcao;
        ui->pushButton_alterarcadastro->setEnabled(false);
        // With SAT the coupon tick follows the store setting and stays editable; without it the
        // tick is off and locked.
        if (g_modoSat != 0) {
            impressoras.imprimirCupom = configuracoes().imprimeCupom;
            ui->checkBox_imprimircupom->setEnabled(true);
            ui->checkBox_imprimircupom->setChecked(impressoras.imprimirCupom);
        } else {
            impressoras.imprimirCupom = false;
            ui->checkBox_imprimircupom->setChecked(false);
            ui->checkBox_imprimircupom->setEnabled(false);
        }
        idCliente = 0;
        idEndereco = 0;
        idMesa = 0;
        numeroMesa = 0;
        taxaEntrega = Dinheiro();
        MostrarCliente(0, modeloCliente);
        MostrarEndereco(0, modeloEndereco, taxaEntrega);
        ui->label_nomecliente_3->setText(QStringLiteral("Balcão"));
        ui->comboBox_atendimento->setCurrentIndex(ui->comboBox_atendimento->findText(QStringLiteral("Balcão")));
        // Counter to counter keeps the take-away tick; arriving from another mode clears it.
        if (atendimentoAnterior != Atendimento::Balcao)
            ui->checkBox_viagem->setChecked(false);
    } else if (modo == Atendimento::Mesa) {
        tipoAtendimento = Atendimento::Mesa;
        ui->pushButton_alterarcadastro->setEnabled(false);
        ui->checkBox_imprimircupom->setEnabled(false);
        MesaEscolhida mesa;
        // With no table chooser registered, mesa stays as default-constructed and its fields are
        // copied as they are.
        if (const auto &escolher = Integracoes::instancia().escolherMesa)
            mesa = escolher(conexao, numeroMesa, nomeMesa);
        idCliente = 0;
        idEndereco = 0;
        taxaEntrega = Dinheiro();
        idMesa = mesa.idMesa;
        numPessoas = mesa.pessoas;
        numeroMesa = mesa.numero;
        nomeMesa = mesa.nome;
        MostrarCliente(0, modeloCliente);
        MostrarEndereco(0, modeloEndereco, taxaEntrega);
        // Shows "Mesa 7" for a table, or "Comanda 7 (name)" when the number falls in the tab
        // range.
        ui->label_nomecliente_3->setText(!configuracoes().ehComanda(numeroMesa)
                                             ? QStringLiteral("Mesa %1").arg(numeroMesa)
                                             : QStringLiteral("Comanda %1 (%2)").arg(numeroMesa).arg(nomeMesa));
        // Table number 0 means nothing was chosen, so the order goes back to the counter.
        if (numeroMesa == 0)
            voltaBalcao();
    } else {
        tipoAtendimento = modo;
        LerFichaCliente(modo);
        ui->pushButton_historico->show();
        // Closed without a customer: the nested counter mode has taken over, and customer
        // 0 would read every customer's consignments.
        if (idCliente != 0) {
            // Both sums are read for every customer mode, but only consignment and credit use them
            // below.
            const Dinheiro abertas = QueryUtility::LerSomaParcelasCliente(idCliente, 0);
            const Dinheiro atrasadas = QueryUtility::LerSomaAtrasoCliente(idCliente);
            if (modo == Atendimento::Consignacao || modo == Atendimento::Crediario) {
                const ServicoConsignacao::Consignado aberto = ServicoConsignacao::consignadoAberto(idCliente);
                idConsignado = aberto.idPedido;
                valorConsignado = aberto.valor;
                QString mensagem;
                if (idConsignado != 0) {
                    // For credit the refusal also clears the customer and switches to the counter,
                    // running this method again, before the box is shown.
                    if (modo == Atendimento::Crediario) {
                        mensagem = QStringLiteral("Esta ficha já possui um consignado aberto no valor de R$%1.\n\n"
                                                  "Não é permitido a abertura de novo crediário")
                                       .arg(valorConsignado.texto());
                        idConsignado = 0;
                        idCliente = 0;
                        SetarTabDefault();
                    } else {
                        mensagem = QStringLiteral("Esta ficha já possui um consignado aberto no valor de R$%1")
                                       .arg(valorConsignado.texto());
                    }
                    // Instalment lines appear only when open instalments exceed zero, and overdue
                    // ones only within that; for example, R$100 open with R$40 overdue gives both
                    // lines.
                    if (abertas > Dinheiro()) {
                        mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas abertas.")
                                        .arg(abertas.texto());
                        if (atrasadas > Dinheiro())
                            mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas atrasadas.")
                                            .arg(atrasadas.texto());
                    }
                    QMessageBox::critical(this, QStringLiteral("Consignado aberto"), mensagem);
                } else if (abertas > Dinheiro()) {
                    mensagem = QStringLiteral("\n\nEsta ficha já possui um total de R$%1 em parcelas abertas.")
                                   .arg(abertas.texto());
                    if (atrasadas > Dinheiro())
                        mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas atrasadas.")
                                        .arg(atrasadas.texto());
                    QMessageBox::critical(this, QStringLiteral("Novo Crediário"), mensagem);
                }
            }
        }
        AtualizaUltimosPedidos(idCliente);
    }

    // Store type 1 never allows the take-away tick.
    if (configuracoes().tipoEstabelecimento == 1)
        ui->checkBox_viagem->setEnabled(false);
    // The totals are recomputed for the new mode, so a delivery fee set or cleared above is
    // reflected.
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
    // Stored last, so the next counter choice can tell whether it came from another mode.
    atendimentoAnterior = modo;
}

void Venda::voltaBalcao()
{
    // The counter is found by its text; when it exists, the full counter setup runs through the
    // activation handler.
    const int balcao = ui->comboBox_atendimento->findText(QStringLiteral("Balcão"));
    if (balcao >= 0) {
        on_comboBox_atendimento_activated(balcao);
        return;
    }
    // No counter in this list (a waiter's): running the customer mode again would open the
    // customer window over and over; the order is left without customer or table.
    idCliente = 0;
    idEndereco = 0;
    idMesa = 0;
    numeroMesa = 0;
    taxaEntrega = Dinheiro();
    tipoAtendimento = Atendimento::Telefone;
    MostrarCliente(0, modeloCliente);
    MostrarEndereco(0, modeloEndereco, taxaEntrega);
    // Index -1 leaves the combo with no selection while the order falls back to telephone mode
    // with nothing set.
    ui->comboBox_atendimento->setCurrentIndex(-1);
}

void Venda::LerFichaCliente(int atendimento)
{
    ui->pushButton_alterarcadastro->setEnabled(true);
    // Customer modes force take-away on and lock it.
    ui->checkBox_viagem->setChecked(true);
    ui->checkBox_viagem->setEnabled(false);

    ClienteEscolhido escolha;
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, QString(), 0, 0);
    idCliente = escolha.idCliente;
    idEndereco = escolha.idEndereco;
    // A choice without a fee leaves a zero delivery fee.
    taxaEntrega = escolha.taxaEntrega.value_or(Dinheiro());
    idMesa = 0;
    numeroMesa = 0;

    // A customer without an address is not kept; the order returns to the counter.
    if (idEndereco != 0) {
        QueryUtility::LerClienteById(idCliente, modeloCliente);
        MostrarCliente(idCliente, modeloCliente);
        QueryUtility::LerEndereco(idCliente, configuracoes().configLoja & 0x4, modeloEndereco);
        MostrarEndereco(idEndereco, modeloEndereco, taxaEntrega);
        AtualizaUltimosPedidos(idCliente);
    } else {
        voltaBalcao();
    }
    // For credit in store type 1 the coupon and take-away ticks are off, and the take-away tick is
    // hidden.
    if (configuracoes().tipoEstabelecimento == 1 && atendimento == Atendimento::Crediario) {
        ui->checkBox_imprimircupom->setEnabled(false);
        ui->checkBox_viagem->setChecked(false);
        ui->checkBox_viagem->setEnabled(false);
        ui->checkBox_viagem->hide();
    }
}

void Venda::SetarTabDefault(int)
{
    // Looks the counter up by its data, so it does not depend on the label.
    on_comboBox_atendimento_activated(ui->comboBox_atendimento->findData(Atendimento::Balcao));
}

void Venda::MostrarCliente(int idCliente, QSqlQueryModel *modelo)
{
    // Customer 0 shows "Balcão" and blank contact details.
    if (idCliente == 0) {
        ui->label_nomecliente_3->setText(QStringLiteral("Balcão"));
        ui->label_fonecliente_3->clear();
        ui->label_celularcliente_3->clear();
        ui->label_obscliente->clear();
        return;
    }
    // Column 3 holds the id; a match fills name (upper case), phone, mobile and notes from columns
    // 0, 1, 2 and 4. With no match the labels keep their previous text.
    for (int r = 0; r < modelo->rowCount(); ++r) {
        if (modelo->index(r, 3).data().toInt() != idCliente)
            continue;
        ui->label_nomecliente_3->setText(modelo->index(r, 0).data().toString().toUpper());
        ui->label_fonecliente_3->setText(modelo->index(r, 1).data().toString());
        ui->label_celularcliente_3->setText(modelo->index(r, 2).data().toString());
        ui->label_obscliente->setText(modelo->index(r, 4).data().toString());
        return;
    }
}

void Venda::MostrarEndereco(int idEndereco, QSqlQueryModel *modelo, Dinheiro taxa)
{
    // Labels are cleared first, so an address that is not found leaves them blank.
    ui->label_ruacliente_3->clear();
    ui->label_bairrocliente_3->clear();
    ui->label_condominiocliente->clear();
    // The fee is kept even when there is no address.
    taxaEntregaEndereco = taxa;
    if (idEndereco == 0)
        return;
    for (int r = 0; r < modelo->rowCount(); ++r) {
        if (modelo->index(r, 0).data().toInt() != idEndereco)
            continue;
        // Columns 2 and 3 are joined as "street, number"; column 6 goes to the district label, and
        // column 4 to the block label only when it has text.
        ui->label_ruacliente_3->setText(
            QStringLiteral("%1, %2").arg(modelo->index(r, 2).data().toString(), modelo->index(r, 3).data().toString()));
        ui->label_bairrocliente_3->setText(modelo->index(r, 6).data().toString());
        const QString bloco = modelo->index(r, 4).data().toString();
        if (!bloco.isEmpty())
            ui->label_condominiocliente->setText(bloco);
        return;
    }
}

void Venda::AtualizaUltimosPedidos(int)
{
    // The parameter is not used; the member idCliente is read. Store type 1 shows the balance
    // owed, others the customer's sales total.
    if (configuracoes().tipoEstabelecimento == 1)
        ui->label_totalpedidos_2->setText(QStringLiteral("Parcelas abertas: R$")
                                          + QueryUtility::LerSaldoDevedor(idCliente).texto());
    else
        ui->label_totalpedidos_2->setText(QStringLiteral("Vendas: R$") + TotalPedidosCliente(idCliente).texto());
}

void Venda::on_pushButton_alterarcadastro_clicked()
{
    ClienteEscolhido escolha;
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, ui->label_nomecliente_3->text(), idCliente, idEndereco);
    // A result without a customer keeps the previous customer, address and fee.
    if (escolha.idCliente != 0) {
        idCliente = escolha.idCliente;
        idEndereco = escolha.idEndereco;
        taxaEntrega = escolha.taxaEntrega.value_or(Dinheiro());
    }
    // With no address the order goes back to the counter and no totals are recomputed here.
    if (idEndereco == 0) {
        voltaBalcao();
        return;
    }
    QueryUtility::LerClienteById(idCliente, modeloCliente);
    MostrarCliente(idCliente, modeloCliente);
    QueryUtility::LerEndereco(idCliente, configuracoes().configLoja & 0x4, modeloEndereco);
    MostrarEndereco(idEndereco, modeloEndereco, taxaEntrega);
    AtualizaUltimosPedidos(idCliente);
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}
