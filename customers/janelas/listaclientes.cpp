// The customer list: the search, the customers found and the stored addresses of the one
// chosen, the pick ("Pedido"), deleting addresses, and the windows opened from the list.
#include "customers/janelas/listaclientes.h"
#include "ui_cliente.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/lerstring.h"
#include "access/janelas/password.h"
#include "access/servicoauditoria.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "customers/enderecomapa.h"
#include "customers/janelas/bloqueioclientes.h"
#include "customers/janelas/cliente_interno.h"
#include "customers/ruasentrega.h"
#include "customers/servicocliente.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_fidelidade.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/janelas/entrega.h"
#include "delivery/janelas/novocondominio.h"
#include "delivery/servicoruas.h"
#include "loyalty/janelas/voucher.h"
#include "platform/cliente.h"
#include "platform/online/janelas/pedidoonline.h"
#include "reports/janelas/ranking.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include "customers/janelas/buscaenderecos.h"

using namespace ClienteInterno;

ListaClientes::ListaClientes(QWidget *parent) : QGroupBox(parent) { }

// Every other method dereferences ui and d without a check, so this must run before the list
// receives any signal.
void ListaClientes::montar(Ui::Cliente *ui_, DadosCliente *dados)
{
    ui = ui_;
    d = dados;
}

// The pick. When confeccao() holds, the fee is set to zero and the pick goes on; otherwise an
// empty fee (taxaEntrega false) stops it with a message. Both ids must be non-zero; they and the
// fee are copied to the chosen fields before accept(), so the result is the state at this moment.
void ListaClientes::on_pushButton_fechar_2_clicked()
{
    Ocupado o(d);
    if (d->confeccao()) {
        d->taxaEntrega = Dinheiro();
    } else if (!d->taxaEntrega) {
        QMessageBox::information(this, QStringLiteral("Taxa de Entrega"),
                                 QStringLiteral("Taxa de Entrega não encontrada"));
        return;
    }
    // A blocked customer has idCliente 0 here (the click on the list resets it), so it can never
    // be picked.
    if (d->idCliente != 0 && d->idEndereco != 0) {
        d->idClienteEscolhido = d->idCliente;
        d->idEnderecoEscolhido = d->idEndereco;
        d->taxaEscolhida = d->taxaEntrega;
        d->janela->accept();
        return;
    }
    QMessageBox::information(this, QStringLiteral("Cliente"), QStringLiteral("Selecionar Cliente e Endereço"));
}

void ListaClientes::on_pushButton_clicked()
{
    Ocupado o(d);
    // The block window gets the name of the last loaded row, as copied by AtualizaDados, not the
    // list's current selection.
    BloqueioClientes janela;
    janela.setCliente(d->conexao, d->nome);
    janela.setModal(true);
    janela.exec();
}

void ListaClientes::on_pushButton_voucher_clicked()
{
    Ocupado o(d);
    // The voucher window opens only when autorizaUsuario accepts the user for the listed ids; a
    // refusal returns with nothing else done.
    if (!autorizaUsuario({1, 2}, d->conexao, this))
        return;
    Voucher janela;
    janela.iniciar(d->conexao, d->nome);
    janela.setModal(true);
    janela.exec();
}

void ListaClientes::on_pushButton_online_clicked()
{
    Ocupado o(d);
    // Each opening of the online orders window is written to the audit log first.
    ServicoAuditoria::registrar(QStringLiteral("Cliente::on_pushButton_online_clicked"));
    PedidoOnline janela;
    janela.setOrigem(d->conexao, 0);
    janela.setModal(true);
    janela.exec();
}

void ListaClientes::on_pushButton_ranking_clicked()
{
    Ocupado o(d);
    Ranking janela;
    janela.iniciar();
    janela.setModal(true);
    janela.exec();
}

// procuranome holds the text of the last search and is kept by the caller between ticks; an
// unchanged box returns at once, so calling this on every tick costs nothing until the user types.
void ListaClientes::Task_SearchCliente(QString *procuranome)
{
    const QString texto = ui->lineEdit_buscacliente->text();
    if (texto == *procuranome)
        return;
    qCDebug(lcCustomers) << "Task_SearchCliente exec" << *procuranome << resumoDocumento(texto);
    // Kept before the search: a notice the loading shows serves the next ticks, which
    // must find the text unchanged.
    *procuranome = texto;
    d->procuraCliente(texto);
    MostrarClientes();
    // The record is cleared after the list was refreshed, so with an empty box even a customer
    // that MostrarClientes just loaded (say the only row) is wiped from the form.
    if (texto.isEmpty())
        d->limparFicha();
}

// Each shown column takes its title and its width from one entry of this table; columns not listed
// keep the titles the model gives them.
void ListaClientes::MostrarClientes()
{
    // The shown columns, their titles and widths.
    const struct
    {
        int coluna;
        const char *titulo;
        int largura;
    } mostradas[] = {{ColunaCliente::Nome, "Nome", 150},
                     {ColunaCliente::Fone, "Fone", 120},
                     {ColunaCliente::Celular, "Celular", 120},
                     {ColunaCliente::Email, "E-mail", 100},
                     {ColunaCliente::Obs, "Obs.", 150}};
    for (const auto &m : mostradas)
        d->modelClientes->setHeaderData(m.coluna, Qt::Horizontal, QString::fromUtf8(m.titulo));
    QTableView *v = ui->tableView_clientes;
    if (v->model() != d->modelClientes)
        v->setModel(d->modelClientes);
    // These columns are read into the shared fields by AtualizaDados but are not displayed.
    for (int c :
         {ColunaCliente::Id, ColunaCliente::Rg, ColunaCliente::Cpf, ColunaCliente::Nascimento, ColunaCliente::Edicao})
        v->setColumnHidden(c, true);
    for (const auto &m : mostradas)
        v->setColumnWidth(m.coluna, m.largura);
    v->setWordWrap(true);
    v->resizeRowsToContents();

    // Reloads the customer already loaded, or the only result: a search returning exactly one row
    // loads it through the click handler even when idCliente is 0. With several rows and no id
    // match nothing is loaded and the form keeps its previous contents.
    const int linhas = d->modelClientes->rowCount();
    for (int r = 0; r < linhas; ++r) {
        if (d->modelClientes->index(r, ColunaCliente::Id).data().toInt() == d->idCliente || linhas == 1) {
            v->selectRow(r);
            on_tableView_clientes_clicked(d->modelClientes->index(r, ColunaCliente::Id));
        }
    }
}

// The row is remembered for AtualizaDados, which fills the form from it. Moving to another
// customer clears the address part and labels the save button "Novo", since the old customer's
// address no longer belongs to the form.
void ListaClientes::on_tableView_clientes_clicked(const QModelIndex &index)
{
    Ocupado o(d);
    linhaCliente = index.row();
    AtualizaDados();
    const int id = d->modelClientes->index(linhaCliente, ColunaCliente::Id).data().toInt();
    if (id != d->idCliente) {
        d->LimparEndereco(true);
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        ui->lineEdit_bairro->clear();
        ui->lineEdit_rua->clear();
    }
    d->idCliente = id;
    // A blocked customer keeps the form filled but idCliente is reset to 0, which skips the
    // voucher check and the address reading below and makes the pick refuse it; clicking the same
    // row again counts as a change of customer, since 0 never equals its id.
    if (QueryUtility::Fidelidade::LerBloqueado(d->idCliente)) {
        d->idCliente = 0;
        QMessageBox::information(this, QStringLiteral("BLOQUEADO"), QStringLiteral("Cliente Bloqueado!"));
    }
    Dinheiro valor;
    // A non-zero result shows a notice with the amount read into valor.
    if (d->idCliente != 0 && QueryUtility::Fidelidade::lerVoucherbyId(d->idCliente, valor) != 0)
        QMessageBox::information(this, QStringLiteral("Voucher"),
                                 QStringLiteral("Vc tem um voucher de R$%1").arg(valor.texto()));
    // false: the stored address whose id is idEndereco, or the only one, is loaded, never the last
    // row as after adding an address.
    if (d->idCliente != 0) {
        d->lerEnderecosCliente(d->idCliente);
        MostrarEnderecos(false);
    }
}

// Copies the row linhaCliente of the customer model into the shared fields and the form. Phones
// are kept raw and only formatted for display, RG and CPF are trimmed of padding, and the birth
// date is kept as a number and shown as text.
void ListaClientes::AtualizaDados()
{
    const auto celula = [this](int c) { return d->modelClientes->index(linhaCliente, c).data(); };
    d->nome = celula(ColunaCliente::Nome).toString();
    d->fone = celula(ColunaCliente::Fone).toString();
    d->celular = celula(ColunaCliente::Celular).toString();
    d->nascimento = celula(ColunaCliente::Nascimento).toLongLong();
    // edicaoCliente is -1 when the cell gives no valid value, so that case is told apart from a
    // real 0.
    d->edicaoCliente = celula(ColunaCliente::Edicao).isValid() ? celula(ColunaCliente::Edicao).toInt() : -1;
    ui->lineEdit_nome->setText(d->nome);
    ui->lineEdit_fone->setText(formataFone(d->fone));
    ui->lineEdit_celular->setText(formataFone(d->celular));
    ui->lineEdit_email->setText(celula(ColunaCliente::Email).toString());
    ui->lineEdit_obs->setText(celula(ColunaCliente::Obs).toString());
    d->rg = celula(ColunaCliente::Rg).toString().trimmed();
    d->cpf = celula(ColunaCliente::Cpf).toString().trimmed();
    ui->lineEdit_rg->setText(d->rg);
    ui->pushButton_cpf->setText(d->cpf);
    ui->label_datanasc->setText(textoAniversario(d->nascimento));
}

void ListaClientes::on_tableView_clientes_doubleClicked(const QModelIndex &)
{
    Ocupado o(d);
    // The click before it has loaded the customer; with the fee of an address known, this
    // is the pick (which refuses a customer without an address).
    if (d->confeccao() || d->taxaEntrega)
        on_pushButton_fechar_2_clicked();
    else
        QMessageBox::information(this, QStringLiteral("Selecionar Cliente"), QStringLiteral("Clique no endereço!"));
}

// novo is true after an address was just added: the last row is then taken as that address.
void ListaClientes::MostrarEnderecos(bool novo)
{
    const QList<QPair<int, const char *>> titulos = {{ColunaEnderecoCliente::Rua, "Rua"},
                                                     {ColunaEnderecoCliente::Numero, "Num"},
                                                     {ColunaEnderecoCliente::Bloco, "Bloco"},
                                                     {ColunaEnderecoCliente::Apto, "Apto"},
                                                     {ColunaEnderecoCliente::Bairro, "Bairro"},
                                                     {ColunaEnderecoCliente::Cep, "CEP"},
                                                     {ColunaEnderecoCliente::Cidade, "Cidade"},
                                                     {ColunaEnderecoCliente::Estado, "Est"},
                                                     {ColunaEnderecoCliente::NomeRua, "Rua\nInterna"},
                                                     {ColunaEnderecoCliente::NumRuaCondo, "Num"},
                                                     {ColunaEnderecoCliente::NomeCondominio, "Condomínio"}};
    for (const auto &t : titulos)
        d->modelEnderecos->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    QTableView *v = ui->tableView_endcadast;
    if (v->model() != d->modelEnderecos)
        v->setModel(d->modelEnderecos);
    // Every column is shown again before the fixed set is hidden, so the hidden state is rebuilt
    // from scratch on each call.
    for (int c = 0; c < d->modelEnderecos->columnCount(); ++c)
        v->setColumnHidden(c, false);
    for (int c :
         {ColunaEnderecoCliente::Id, ColunaEnderecoCliente::IdCliente, ColunaEnderecoCliente::BaiNu,
          ColunaEnderecoCliente::LogNu, ColunaEnderecoCliente::Ativo, ColunaEnderecoCliente::IdRuaCondo,
          ColunaEnderecoCliente::ValorCondominio, ColunaEnderecoCliente::IdCondominio, ColunaEnderecoCliente::Km})
        v->setColumnHidden(c, true);
    v->setWordWrap(true);
    const QList<QPair<int, int>> larguras = {
        {ColunaEnderecoCliente::Rua, 150},          {ColunaEnderecoCliente::Numero, 70},
        {ColunaEnderecoCliente::Bloco, 80},         {ColunaEnderecoCliente::Apto, 60},
        {ColunaEnderecoCliente::Bairro, 80},        {ColunaEnderecoCliente::Cep, 50},
        {ColunaEnderecoCliente::Cidade, 80},        {ColunaEnderecoCliente::Estado, 30},
        {ColunaEnderecoCliente::NomeRua, 130},      {ColunaEnderecoCliente::NumRuaCondo, 70},
        {ColunaEnderecoCliente::NomeCondominio, 90}};
    for (const auto &l : larguras)
        v->setColumnWidth(l.first, l.second);
    v->resizeRowsToContents();

    // Each matching row is loaded in turn, so when several match the last one wins: with novo
    // true, idEndereco on row 0 and 3 rows, row 0 is loaded and then row 2, and the form and fee
    // end up those of row 2. With no match and more than one row nothing is loaded.
    const int linhas = d->modelEnderecos->rowCount();
    for (int r = 0; r < linhas; ++r) {
        const bool atual = d->modelEnderecos->index(r, ColunaEnderecoCliente::Id).data().toInt() == d->idEndereco;
        if (atual || linhas == 1 || (novo && r == linhas - 1)) {
            qCDebug(lcCustomers) << "novoendereco " << (novo ? "true" : "false") << r << d->idEndereco;
            v->selectRow(r);
            SelecionaEndereco(r);
            ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
        }
    }
}

// A single click loads and prices the address; picking it takes a double click or the pick button.
void ListaClientes::on_tableView_endcadast_clicked(const QModelIndex &index)
{
    Ocupado o(d);
    SelecionaEndereco(index.row());
}

void ListaClientes::on_tableView_endcadast_doubleClicked(const QModelIndex &)
{
    Ocupado o(d);
    // The click before it took the stored address and worked out its fee: this is the pick.
    on_pushButton_fechar_2_clicked();
}

// Loads one stored address into the form and prices it. Coordinates are read first because an
// address that has them goes on even when ChecaEndereco rejects it; one failing both clears the
// address part and returns, so no field below is set and no fee is worked out.
void ListaClientes::SelecionaEndereco(int linha)
{
    qCDebug(lcCustomers) << "SelecionaEndereco";
    const auto col = [this, linha](int c) { return d->modelEnderecos->index(linha, c).data(); };
    d->coordenadas = col(ColunaEnderecoCliente::Coord).toString().trimmed();
    if (!d->ChecaEndereco(linha, d->modelEnderecos) && d->coordenadas.isEmpty()) {
        qCDebug(lcCustomers) << "if nok SelecionaEndereco";
        d->LimparEndereco(true);
        QMessageBox::critical(this, QStringLiteral("Endereço não Atendido"),
                              QStringLiteral("Não fazemos entrega nesse Endereço!"));
        return;
    }
    ui->lineEdit_rua->setText(col(ColunaEnderecoCliente::Rua).toString());
    ui->lineEdit_numero->setText(col(ColunaEnderecoCliente::Numero).toString());
    ui->lineEdit_bloco->setText(col(ColunaEnderecoCliente::Bloco).toString());
    ui->lineEdit_numapto->setText(col(ColunaEnderecoCliente::Apto).toString());
    ui->lineEdit_bairro->setText(col(ColunaEnderecoCliente::Bairro).toString());
    ui->label_cep->setText(col(ColunaEnderecoCliente::Cep).toString());
    ui->label_cidade->setText(col(ColunaEnderecoCliente::Cidade).toString());
    ui->label_estado->setText(col(ColunaEnderecoCliente::Estado).toString());
    d->procuraCep = col(ColunaEnderecoCliente::Cep).toString();
    d->idEndereco = col(ColunaEnderecoCliente::Id).toInt();
    d->baiNu = col(ColunaEnderecoCliente::BaiNu).toInt();
    d->logNu = col(ColunaEnderecoCliente::LogNu).toInt();
    d->idRuaCondo = col(ColunaEnderecoCliente::IdRuaCondo).toInt();
    d->idCondominio = col(ColunaEnderecoCliente::IdCondominio).toInt();
    // A stored address is a chosen one: saving the customer again needs no street click.
    d->enderecoSelecionado = true;

    // The address keeps its own distance: saving it again writes it back unchanged.
    d->km = col(ColunaEnderecoCliente::Km).isNull() ? -1 : col(ColunaEnderecoCliente::Km).toDouble();
    // Three cases: by distance when a map key is set and the fee is not by district, by district
    // when porBairro() holds, and otherwise taxaBase is left as it was. A stored km is used as is;
    // only a missing one (-1, from a null cell) is measured, and a positive result is written to
    // the address so later selections skip the lookup.
    if (!d->chaveMapa().isEmpty() && !d->porBairro()) {
        double dist = d->km;
        if (dist < 0) {
            // An address typed as coordinates is measured to them, any other to its text.
            const QString destino = !d->coordenadas.isEmpty()
                ? d->coordenadas
                : QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(col(ColunaEnderecoCliente::Rua).toString(), col(ColunaEnderecoCliente::Numero).toString(),
                           col(ColunaEnderecoCliente::Bairro).toString(), col(ColunaEnderecoCliente::Cidade).toString(),
                           col(ColunaEnderecoCliente::Estado).toString(), col(ColunaEnderecoCliente::Cep).toString());
            dist = d->consultaDistancia(destino);
            if (dist > 0) {
                d->km = dist;
                if (!ServicoCliente::gravarDistanciaEndereco(d->idEndereco, dist))
                    QMessageBox::critical(this, QStringLiteral("Google Maps"),
                                          QStringLiteral("Erro na gravação de dados"));
            }
        }
        d->textoKm = col(ColunaEnderecoCliente::Km).toString();
        ui->pushButton_km->setText(d->textoKm + QStringLiteral(" km"));
        d->taxaBase = d->calculaTaxaKm(dist);
    } else if (d->porBairro()) {
        // By district the base fee comes from the address's district key and postal code; distance
        // plays no part.
        d->taxaBase = d->procuraBairro(d->baiNu, d->procuraCep);
    }

    d->rua = col(ColunaEnderecoCliente::Rua).toString();
    d->numero = col(ColunaEnderecoCliente::Numero).toString();
    d->bairro = col(ColunaEnderecoCliente::Bairro).toString();
    qCDebug(lcCustomers) << "if ok SelecionaEndereco" << d->idEndereco;
    // An address on a condominium's internal street (idRuaCondo non-zero) shows that street's name
    // in the apartment field and enables its number field.
    if (d->idRuaCondo != 0) {
        ui->lineEdit_numapto->setText(col(ColunaEnderecoCliente::NomeRua).toString());
        ui->lineEdit_numruacondo->setText(col(ColunaEnderecoCliente::NumRuaCondo).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
    }
    // Extra fee: none without a block; with a block, the row's own condominium value on an
    // internal street, else the configured default. E.g. block "B" with idRuaCondo 0 takes
    // taxaExtraCondominio, block "B" with idRuaCondo 7 takes the row's ValorCondominio.
    if (col(ColunaEnderecoCliente::Bloco).toString().isEmpty())
        d->taxaExtra = Dinheiro();
    else
        d->taxaExtra = d->idRuaCondo != 0 ? Dinheiro::deVariant(col(ColunaEnderecoCliente::ValorCondominio))
                                          : configuracoes().taxaExtraCondominio;
    d->aplicaTaxa();
    ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
    // The street of this address is looked up now rather than at the next tick, so that a
    // pick right after the click has the fee of this address.
    d->procuraBairroTexto.clear();
    d->procuraEndereco.clear();
    ui->frame_3->Task_SearchAddress(&d->procuraEndereco, &d->procuraBairroTexto, &d->procuraCep);
}

// Deleting is refused when the customer has no address, when no row is selected or when the user
// does not confirm. All chosen ids go to one apagarEnderecos call; on failure the error is audited
// and shown and the address list stays as it was read.
void ListaClientes::on_pushButton_apagar_clicked()
{
    Ocupado o(d);
    if (d->modelEnderecos->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Apagar Endereço"),
                                 QStringLiteral("Nenhum endereço cadastrado!"));
        return;
    }
    const QList<int> escolhidos = linhasDistintas(ui->tableView_endcadast);
    if (escolhidos.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Apagar Endereço"), QStringLiteral("Favor selecionar endereço!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar Endereço"), QStringLiteral("Confirma?")))
        return;
    QList<int> enderecos;
    for (int linha : escolhidos)
        enderecos << d->modelEnderecos->index(linha, ColunaEnderecoCliente::Id).data().toInt();
    QString erro;
    if (!ServicoCliente(d->banco()).apagarEnderecos(enderecos, &erro)) {
        ServicoAuditoria::registrar(QStringLiteral("on_pushButton_apagar_clicked:") + erro);
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    // The addresses are read again before the form is cleared; when exactly one remains it is
    // shown and loaded again, so the customer keeps a priced address without another click.
    d->lerEnderecosCliente(d->idCliente);
    QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Endereço(s) apagado(s) com sucesso!"));
    d->LimparEndereco(true);
    ui->lineEdit_numero->clear();
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    if (d->modelEnderecos->rowCount() == 1) {
        MostrarEnderecos(false);
        SelecionaEndereco(0);
    }
}
