// The lists the windows read by column: each name of a list's column enum stands where its
// statement puts that field, so a column added in the middle of a select without its enum
// (or the other way round) reads no wrong field in any window.
#include "support/bancoteste.h"
#include "core/codigos.h"
#include "data/qu_acompanhamento.h"
#include "data/qu_analise.h"
#include "data/qu_buscacatalogo.h"
#include "data/qu_caixa.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_contas.h"
#include "data/qu_despesas.h"
#include "data/qu_estoque.h"
#include "data/qu_fechamento.h"
#include "data/qu_fidelidade.h"
#include "data/qu_financeiro.h"
#include "data/qu_fiscal.h"
#include "data/qu_geral.h"
#include "data/qu_ibpt.h"
#include "data/qu_ifood.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_modopag.h"
#include "data/qu_online.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "data/qu_plataforma.h"
#include "data/qu_promocao.h"
#include "data/qu_relatorios.h"
#include "data/qu_resumo.h"
#include "data/qu_usuarios.h"
#include "data/qu_venda.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

namespace {

using Leitura = std::function<void(QSqlQueryModel *)>;

// One data row of cadaNomeNaSuaColuna. It pairs a label with a call that runs one window's query
// into a model, and with the column enum that window reads the model through. The enum is given
// twice: as its Quantas, and as the full set of its names, each with the field it must find.
struct Lista
{
    // Used as the QtTest data tag, so a failing row names its list. The same query can appear
    // under two labels, as the postal lists do once per base.
    const char *nome;
    // Fills the model it is handed with the list's real query and fixed arguments. Values a lambda
    // needs, such as a day or a base name, are captured by copy, so each Lista still works after
    // the function that built it has returned.
    Leitura ler;
    // Must equal the number of pairs in colunas, and the statement must return at least this many
    // fields.
    int quantas;                             // the enum's Quantas
    // Pair order is free, because the test looks each pair up by its enum value; shared layouts
    // can therefore be appended to in any order. A nullptr name skips only the name check for that
    // position.
    QList<QPair<int, const char *>> colunas; // every name of the enum, with its field
};

// Builds the order, table, settlement, stock, analysis, loyalty, instalment-debtor and customer
// lists. QSqlQueryModel::record() describes the fields of a query that ran even when no row
// matched. The ids and empty filters passed below therefore only need to yield a valid statement,
// not data.
QList<Lista> listasDosPedidosEClientes()
{
    // Order fields that every order list places at the same positions, from Id to Couvert. The six
    // money fields are appended per layout below, because their field names differ between the
    // formatted and the numeric statements.
    const QList<QPair<int, const char *>> pedido = {{ColunaPedido::Id, "id_pedido"},
                                                    {ColunaPedido::Status, "status"},
                                                    {ColunaPedido::UserEntrada, "user_entrada"},
                                                    {ColunaPedido::UserCaixa, "user_caixa"},
                                                    {ColunaPedido::UserEntrega, "user_entrega"},
                                                    {ColunaPedido::Total, "valor"},
                                                    {ColunaPedido::HorarioEntrega, "horario_entrega"},
                                                    {ColunaPedido::Horario, "horario"},
                                                    {ColunaPedido::Limite, "limite"},
                                                    {ColunaPedido::Cliente, "nome"},
                                                    {ColunaPedido::Bairro, "bairro"},
                                                    {ColunaPedido::Troco, "troco"},
                                                    {ColunaPedido::Pagamento, "pagamento"},
                                                    {ColunaPedido::Embalagem, "embalagem"},
                                                    {ColunaPedido::IdCaixa, "id_caixa"},
                                                    {ColunaPedido::IdEndereco, "id_endereco"},
                                                    {ColunaPedido::Nickname, "nickname"},
                                                    {ColunaPedido::Cpf, "cpf"},
                                                    {ColunaPedido::CorrelationId, "correlationid"},
                                                    {ColunaPedido::ObsFinal, "obsfinal"},
                                                    {ColunaPedido::IdCliente, "id_cliente"},
                                                    {ColunaPedido::IdMesa, "id_mesa"},
                                                    {ColunaPedido::Pessoas, "num_pessoas"},
                                                    {ColunaPedido::Target, "target"},
                                                    {ColunaPedido::OldStatus, "oldstatus"},
                                                    {ColunaPedido::DadosUser, "dadosUser"},
                                                    {ColunaPedido::Couvert, "Couvert"}};
    // The money the screens show formatted; the online queue reads it as numbers.
    QList<QPair<int, const char *>> formatado = pedido;
    // The expected name of an unaliased expression is the expression text itself, qualifier
    // included. Rewriting one of these expressions in the statement without an alias changes the
    // field name and fails the row, even though the value read is the same.
    formatado << QList<QPair<int, const char *>>{{ColunaPedido::Entrega, "format(pedido.entrega,2)"},
                                                 {ColunaPedido::Desconto, "format(pedido.desconto,2)"},
                                                 {ColunaPedido::Voucher, "format(pedido.voucher,2)"},
                                                 {ColunaPedido::IfoodValor, "format(pedido.ifoodvalor,2)"},
                                                 {ColunaPedido::MerchantValor, "format(pedido.merchantvalor,2)"},
                                                 {ColunaPedido::Servico, "format(pedido.servico,2)"}};
    // The search and the picker are both read through ColunaCliente, so they must return the same
    // ten fields at the same positions. tst_clientes pins the same names for the search, in the
    // same order.
    const QList<QPair<int, const char *>> cliente = {
        {ColunaCliente::Id, "id_cliente"},   {ColunaCliente::Nome, "nome"},   {ColunaCliente::Fone, "fone"},
        {ColunaCliente::Celular, "celular"}, {ColunaCliente::Email, "email"}, {ColunaCliente::Obs, "obscliente"},
        {ColunaCliente::Rg, "rg"},           {ColunaCliente::Cpf, "cpf"},     {ColunaCliente::Nascimento, "nasc"},
        {ColunaCliente::Edicao, "edicao"}};
    // The online queue's copy of the order layout: the same shared fields, with the money columns
    // under their bare names. The copy leaves the shared list untouched.
    QList<QPair<int, const char *>> numerico = pedido;
    numerico << QList<QPair<int, const char *>>{{ColunaPedido::Entrega, "entrega"},
                                                {ColunaPedido::Desconto, "desconto"},
                                                {ColunaPedido::Voucher, "voucher"},
                                                {ColunaPedido::IfoodValor, "ifoodvalor"},
                                                {ColunaPedido::MerchantValor, "merchantvalor"},
                                                {ColunaPedido::Servico, "servico"}};
    // Each entry runs its query with fixed arguments, mostly empty text filters and small ids.
    // Values such as 0xffff or the status constants are passed as they stand. Only the shape of
    // the result is checked, never its rows.
    return {
        {"pedidos",
         [](QSqlQueryModel *m) {
             // The general order list passes false as its last argument. The entry below passes
             // true with the open status and is held to the same formatted layout, so neither
             // argument may add or move a field.
             QueryUtility::Pedidos::LerPedidos(StatusPedido::Todos, "", "", "", "", 0xffff, 0, 1, m, false);
         },
         ColunaPedido::Quantas, formatado},
        {"pedidos de entrega",
         [](QSqlQueryModel *m) {
             QueryUtility::Pedidos::LerPedidos(StatusPedido::Abertos, "", "", "", "", 0xffff, 0, 1, m, true);
         },
         ColunaPedido::Quantas, formatado},
        {"pedidos online", [](QSqlQueryModel *m) { QueryUtility::Pedidos::LerPedidosOnline(1, m); },
         ColunaPedido::Quantas, numerico},
        {"mesas abertas",
         [](QSqlQueryModel *m) { QueryUtility::Mesas::LerMesasAbertas(m, 0); },
         ColunaMesaAberta::Quantas,
         {{ColunaMesaAberta::IdMesa, "id_mesa"},
          {ColunaMesaAberta::Numero, "num_mesa"},
          {ColunaMesaAberta::Abertura, "abertura_mesa"},
          {ColunaMesaAberta::Pessoas, "num_pessoas"},
          {ColunaMesaAberta::IdPedido, "id_pedido"},
          {ColunaMesaAberta::Total, "total"},
          {ColunaMesaAberta::Desconto, "desconto"},
          {ColunaMesaAberta::Cpf, "cpf"},
          {ColunaMesaAberta::ObsFinal, "obsfinal"},
          {ColunaMesaAberta::Voucher, "voucher"},
          {ColunaMesaAberta::Conta, "Conta"},
          {ColunaMesaAberta::Nome, "Nome Mesa"}}},
        {"consignados",
         [](QSqlQueryModel *m) { QueryUtility::Pedidos::LerPedidosPagamento(0, m); },
         ColunaConsignado::Quantas,
         {{ColunaConsignado::IdPedido, "id_pedido"},
          {ColunaConsignado::Horario, "horario"},
          {ColunaConsignado::Nome, "nome"},
          {ColunaConsignado::Total, "total"},
          {ColunaConsignado::Desconto, "desconto"},
          {ColunaConsignado::IdCliente, "id_cliente"},
          {ColunaConsignado::IdEndereco, "id_endereco"}}},
        {"contas em aberto",
         [](QSqlQueryModel *m) { QueryUtility::Fechamento::LerContasAberto(1, m); },
         ColunaContaAberto::Quantas,
         {{ColunaContaAberto::IdPedido, "id_pedido"},
          {ColunaContaAberto::Total, "total"},
          {ColunaContaAberto::Horario, "horario"},
          {ColunaContaAberto::Fone, "fone"},
          {ColunaContaAberto::Celular, "celular"},
          {ColunaContaAberto::UserCaixa, "user_caixa"},
          {ColunaContaAberto::Parcial, "Parcial"},
          {ColunaContaAberto::Voucher, "Voucher"},
          {ColunaContaAberto::Desconto, "Desconto"},
          {ColunaContaAberto::Servico, "Serviços"}, // read by this name
          {ColunaContaAberto::Entrega, "Entrega"},
          {ColunaContaAberto::Couvert, "Couvert"}}},
        {"clientes com conta em aberto",
         [](QSqlQueryModel *m) { QueryUtility::Fechamento::LerClientesContaAberto("", m); },
         ColunaClienteContaAberto::Quantas,
         {{ColunaClienteContaAberto::Nome, "nome"},
          {ColunaClienteContaAberto::Devido, nullptr}, // a sum, named by its expression
          {ColunaClienteContaAberto::IdCliente, "id_cliente"}}},
        {"pedidos num status",
         [](QSqlQueryModel *m) { QueryUtility::Pedidos::LerPedidosStatus(StatusPedido::Pronto, m); },
         ColunaPedidoStatus::Quantas,
         {{ColunaPedidoStatus::Id, "id_pedido"},
          {ColunaPedidoStatus::Limite, "limite"},
          {ColunaPedidoStatus::Nickname, "nickname"},
          {ColunaPedidoStatus::IdEndereco, "id_endereco"}}},
        {"estoque",
         [](QSqlQueryModel *m) { QueryUtility::Estoque::LerEstoque(m, "", "", "", 1); },
         ColunaEstoque::Quantas,
         {{ColunaEstoque::IdEstoque, "id_estoque"},
          {ColunaEstoque::IdPreco, "id_preco"},
          {ColunaEstoque::Codigo, "id"},
          {ColunaEstoque::Item, "item_nome"},
          {ColunaEstoque::Tipo, "tipo"},
          {ColunaEstoque::Tamanho, "tamanho"},
          {ColunaEstoque::Qmin, "qmin"},
          {ColunaEstoque::Qopt, "qopt"},
          {ColunaEstoque::Quant, "quant"},
          {ColunaEstoque::IdTipo, "id_tipo"},
          {ColunaEstoque::IdTamanho, "id_tamanho"},
          {ColunaEstoque::IdItem, "id_item"},
          {ColunaEstoque::Preco, "preco"},
          {ColunaEstoque::CodigoBarras, "cbarraspreco"},
          {ColunaEstoque::Embalagem, "embalagem"}}},
        {"fechamento de caixa",
         [](QSqlQueryModel *m) { QueryUtility::Turnos::LerFechamentoCaixa(1, m); },
         ColunaFechamentoCaixa::Quantas,
         {{ColunaFechamentoCaixa::Usuario, "username"},
          {ColunaFechamentoCaixa::HorAbertura, "hor_abertura"},
          {ColunaFechamentoCaixa::Horario, "horario"},
          {ColunaFechamentoCaixa::TotalCartao, "total_cartao"},
          {ColunaFechamentoCaixa::VendaCartao, "venda_cartao"},
          {ColunaFechamentoCaixa::TotalDinheiro, "total_dinheiro"},
          {ColunaFechamentoCaixa::VendaDinheiro, "venda_dinheiro"},
          {ColunaFechamentoCaixa::UserGerente, "user_gerente"},
          {ColunaFechamentoCaixa::IdUsuario, "id_usuario"},
          {ColunaFechamentoCaixa::TotalPix, "totalpix"},
          {ColunaFechamentoCaixa::VendaPix, "vendapix"}}},
        {"pedidos a acertar",
         [](QSqlQueryModel *m) {
             // Two instants one second apart at the start of the epoch bound the period. An empty
             // result still carries its fields, which is all the check needs.
             QueryUtility::Acompanhamento::LerPedidosAcerto(1, m, QDateTime::fromSecsSinceEpoch(0),
                                                            QDateTime::fromSecsSinceEpoch(1));
         },
         ColunaPedidoAcerto::Quantas,
         {{ColunaPedidoAcerto::Id, "id_pedido"},
          {ColunaPedidoAcerto::NomeEntregador, "nome"},
          {ColunaPedidoAcerto::IdEndereco, "id_endereco"},
          {ColunaPedidoAcerto::IdCaixa, "id_caixa"},
          {ColunaPedidoAcerto::IdEntregador, "id_entrega"},
          {ColunaPedidoAcerto::CorrelationId, "correlationid"},
          {ColunaPedidoAcerto::Total, "total"},
          {ColunaPedidoAcerto::Status, "status"},
          {ColunaPedidoAcerto::Pagamento, "pagamento"}}},
        {"pagamentos a acertar",
         [](QSqlQueryModel *m) { QueryUtility::Acompanhamento::LerPagamentosAcerto(1, m); },
         ColunaPagamentoAcerto::Quantas,
         {{ColunaPagamentoAcerto::Valor, "valor"},
          {ColunaPagamentoAcerto::TrocoPara, "troco"},
          {ColunaPagamentoAcerto::Troco, "valor"}, // the transfer's
          {ColunaPagamentoAcerto::Modo, "modopagto"},
          {ColunaPagamentoAcerto::Bandeira, "nomebandeira"},
          {ColunaPagamentoAcerto::IdTransf, "id_transf"}}},
        {"taxas dos entregadores",
         [](QSqlQueryModel *m) { QueryUtility::Acompanhamento::LerTaxasEntregadores(0, m); },
         ColunaTaxaEntregador::Quantas,
         {{ColunaTaxaEntregador::IdUsuario, "id_usuario"},
          {ColunaTaxaEntregador::Nome, "nome"},
          {ColunaTaxaEntregador::Total, "Total"}}},
        {"transferencias dos entregadores",
         [](QSqlQueryModel *m) { QueryUtility::Acompanhamento::LerTransfEntregadores(1, 0, 0, 0, m); },
         ColunaTransfEntregador::Quantas,
         {{ColunaTransfEntregador::Nome, "nome"},
          {ColunaTransfEntregador::Transferido, "transferido"},
          {ColunaTransfEntregador::IdUsuario, "id_usuario"}}},
        {"fechamentos a assinar",
         [](QSqlQueryModel *m) { QueryUtility::Acompanhamento::LerFechamentosCaixa(m, 0, 0); },
         ColunaFechamentos::Quantas,
         {{ColunaFechamentos::Nome, "nome"},
          {ColunaFechamentos::Horario, "horario"},
          {ColunaFechamentos::Abertura, "abertura"},
          {ColunaFechamentos::TotalCartao, "total_cartao"},
          {ColunaFechamentos::VendaCartao, "venda_cartao"},
          {ColunaFechamentos::TotalDinheiro, "total_dinheiro"},
          {ColunaFechamentos::VendaDinheiro, "venda_dinheiro"},
          {ColunaFechamentos::IdUsuario, "id_usuario"},
          {ColunaFechamentos::Id, "id_fechacaixa"},
          {ColunaFechamentos::IdGerente, "id_gerente"},
          {ColunaFechamentos::UserGerente, "user_gerente"},
          {ColunaFechamentos::HorAbertura, "hor_abertura"},
          {ColunaFechamentos::TotalPix, "format(totalpix,2)"},
          {ColunaFechamentos::VendaPix, "format(vendapix,2)"}}},
        {"precos do catalogo",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerPrecosCatalogo("", "", "", m); },
         ColunaPrecoCatalogo::Quantas,
         {{ColunaPrecoCatalogo::IdPreco, "id_preco"},
          {ColunaPrecoCatalogo::Codigo, "id"},
          {ColunaPrecoCatalogo::Item, "item_nome"},
          {ColunaPrecoCatalogo::Descricao, "item_descricao"},
          {ColunaPrecoCatalogo::Tipo, "tipo"},
          {ColunaPrecoCatalogo::Tamanho, "tamanho"},
          {ColunaPrecoCatalogo::Preco, "preco"},
          {ColunaPrecoCatalogo::PrecoOnline, "preco_online"},
          {ColunaPrecoCatalogo::Promocao, "promocao"},
          {ColunaPrecoCatalogo::CodigoBarras, "cbarraspreco"},
          {ColunaPrecoCatalogo::PromoLigada, "promoligado"},
          {ColunaPrecoCatalogo::Uuid, "uuid"}}},
        {"media dos pedidos de entrega",
         [](QSqlQueryModel *m) { QueryUtility::Analise::LerMediaFone(0, 1, m); },
         ColunaMediaPedidos::Quantas,
         {{ColunaMediaPedidos::Media, "AVG(total-desconto)"}, {ColunaMediaPedidos::Pedidos, "COUNT(id_pedido)"}}},
        {"media dos pedidos",
         [](QSqlQueryModel *m) { QueryUtility::Analise::LerMediaGeral(0, 1, m); },
         ColunaMediaPedidos::Quantas,
         {{ColunaMediaPedidos::Media, "AVG(total-desconto)"}, {ColunaMediaPedidos::Pedidos, "COUNT(id_pedido)"}}},
        {"somas das mesas",
         [](QSqlQueryModel *m) { QueryUtility::Analise::LerMediaMesa(100, 0, 1, m); },
         ColunaSomaMesas::Quantas,
         {{ColunaSomaMesas::Ocorrencias, "COUNT(id_pedido)"},
          {ColunaSomaMesas::Soma, "SUM(total-desconto)"},
          {ColunaSomaMesas::Pessoas, "SUM(mesa.num_pessoas)"}}},
        {"somas das comandas",
         [](QSqlQueryModel *m) { QueryUtility::Analise::LerMediaComanda(100, 0, 1, m); },
         ColunaSomaComandas::Quantas,
         {{ColunaSomaComandas::Ocorrencias, "COUNT(id_pedido)"}, {ColunaSomaComandas::Soma, "SUM(total-desconto)"}}},
        {"vouchers",
         [](QSqlQueryModel *m) { QueryUtility::Fidelidade::LerVoucherbyNome(nullptr, "", m); },
         ColunaVoucher::Quantas,
         {{ColunaVoucher::Id, "idVoucher"},
          {ColunaVoucher::IdCliente, "id_cliente"},
          {ColunaVoucher::Nome, "nome"},
          {ColunaVoucher::Valor, "valor"},
          {ColunaVoucher::Data, "data"},
          {ColunaVoucher::Uso, "uso"},
          {ColunaVoucher::Usuario, "nome"}}},
        {"clientes bloqueados",
         [](QSqlQueryModel *m) { QueryUtility::Fidelidade::LerBloqueadobyNome(nullptr, "", m); },
         ColunaClienteBloqueado::Quantas,
         {{ColunaClienteBloqueado::Id, "id_cliente"},
          {ColunaClienteBloqueado::Nome, "nome"},
          {ColunaClienteBloqueado::Fone, "fone"},
          {ColunaClienteBloqueado::Celular, "celular"},
          {ColunaClienteBloqueado::Email, "email"},
          {ColunaClienteBloqueado::Obs, "obscliente"},
          {ColunaClienteBloqueado::Rg, "rg"},
          {ColunaClienteBloqueado::Cpf, "cpf"},
          {ColunaClienteBloqueado::Nascimento, "nasc"},
          {ColunaClienteBloqueado::Data, "data"},
          {ColunaClienteBloqueado::Motivo, "motivo"},
          {ColunaClienteBloqueado::Usuario, "nome"},
          {ColunaClienteBloqueado::IdBloqueado, "idBloqueados"}}},
        {"clientes em atraso",
         [](QSqlQueryModel *m) { QueryUtility::Parcelas::listarClientesAtraso(m, ""); },
         ColunaClienteAtraso::Quantas,
         {{ColunaClienteAtraso::Data, "Data"},
          {ColunaClienteAtraso::Total, "Total"},
          {ColunaClienteAtraso::Cliente, "Cliente"},
          {ColunaClienteAtraso::Celular, "Celular"},
          {ColunaClienteAtraso::Fone, "Fone"},
          {ColunaClienteAtraso::IdCliente, "id_cliente"}}},
        {"clientes em cobranca judicial",
         [](QSqlQueryModel *m) { QueryUtility::Clientes::LerJudicial("", m); },
         ColunaJudicial::Quantas,
         {{ColunaJudicial::Data, "Data"},
          {ColunaJudicial::Cliente, "Cliente"},
          {ColunaJudicial::Total, "Total"},
          {ColunaJudicial::IdCliente, "id_cliente"}}},
        {"usuarios da venda",
         [](QSqlQueryModel *m) { QueryUtility::Usuarios::LerUsuariosVenda(m); },
         ColunaUsuarioVenda::Quantas,
         {{ColunaUsuarioVenda::Id, "id_usuario"},
          {ColunaUsuarioVenda::Username, "username"},
          {ColunaUsuarioVenda::Nome, "nome"},
          {ColunaUsuarioVenda::Tipo, "tipo"},
          {ColunaUsuarioVenda::Email, "email"}}},
        {"busca de clientes", [](QSqlQueryModel *m) { QueryUtility::Clientes::LerClientes(nullptr, "ana", m); },
         ColunaCliente::Quantas, cliente},
        {"cliente escolhido", [](QSqlQueryModel *m) { QueryUtility::Clientes::LerClientePicker(1, m); },
         ColunaCliente::Quantas, cliente},
        {"enderecos do cliente",
         [](QSqlQueryModel *m) { QueryUtility::Clientes::LerEnderecosCliente(1, m); },
         ColunaEnderecoCliente::Quantas,
         {{ColunaEnderecoCliente::Id, "id_endereco"},
          {ColunaEnderecoCliente::IdCliente, "id_cliente"},
          {ColunaEnderecoCliente::Rua, "rua"},
          {ColunaEnderecoCliente::Numero, "numero"},
          {ColunaEnderecoCliente::Bloco, "bloco"},
          {ColunaEnderecoCliente::Apto, "apto"},
          {ColunaEnderecoCliente::Bairro, "bairro"},
          {ColunaEnderecoCliente::Cep, "cep"},
          {ColunaEnderecoCliente::Cidade, "cidade"},
          {ColunaEnderecoCliente::Estado, "estado"},
          {ColunaEnderecoCliente::BaiNu, "bai_nu_sequencial"},
          {ColunaEnderecoCliente::LogNu, "log_nu_sequencial"},
          {ColunaEnderecoCliente::Ativo, "ativo"},
          {ColunaEnderecoCliente::IdRuaCondo, "id_ruacondo"},
          {ColunaEnderecoCliente::NomeRua, "nomerua"},
          {ColunaEnderecoCliente::NumRuaCondo, "numruacondo"},
          {ColunaEnderecoCliente::NomeCondominio, "nome_condo"},
          {ColunaEnderecoCliente::ValorCondominio, "valor"},
          {ColunaEnderecoCliente::IdCondominio, "id_condominio"},
          {ColunaEnderecoCliente::Km, "km"},
          {ColunaEnderecoCliente::Coord, "coord"}}},
    };
}

// The lists of the state, city, district and street lists of the postal base.
QList<Lista> listasCep()
{
    // Base names for the condominium calls. The (log_) entries capture antiga and the (cepbr_)
    // entries capture nova. Each base has its own field names, and for the condominium streets its
    // own enum with its own count.
    const QString antiga = QStringLiteral("CEPORG"), nova = QStringLiteral("CEPBR");
    // Postal lists, each given once per base. Where both bases share an enum, as with
    // ColunaEstado, ColunaCidade, ColunaCidadeChave, ColunaBairro and ColunaCondominio, the two
    // statements must put their differently named fields at the same positions. For example, the
    // state name is ufe_no in one base and estado in the other, both at ColunaEstado::Nome. Where
    // the layouts differ, as for the streets and the store streets, each base has its own enum.
    return {
        {"estados (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerEstados(m); },
         ColunaEstado::Quantas,
         {{ColunaEstado::Nome, "ufe_no"}, {ColunaEstado::Sigla, "ufe_sg"}}},
        {"estados (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerEstadosV2(m); },
         ColunaEstado::Quantas,
         {{ColunaEstado::Nome, "estado"}, {ColunaEstado::Sigla, "uf"}}},
        {"cidades (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidades("SP", m); },
         ColunaCidade::Quantas,
         {{ColunaCidade::Nome, "loc_nosub"}, {ColunaCidade::Uf, "ufe_sg"}, {ColunaCidade::Id, "loc_nu_sequencial"}}},
        {"cidades (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesV2("SP", m); },
         ColunaCidade::Quantas,
         {{ColunaCidade::Nome, "cidade"}, {ColunaCidade::Uf, "uf"}, {ColunaCidade::Id, "id_cidade"}}},
        {"cidades do estado (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesUf("SP", m); },
         ColunaCidadeChave::Quantas,
         {{ColunaCidadeChave::Nome, "loc_nosub"}, {ColunaCidadeChave::Id, "loc_nu_sequencial"}}},
        {"cidades do estado (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesUfV2("SP", m); },
         ColunaCidadeChave::Quantas,
         {{ColunaCidadeChave::Nome, "cidade"}, {ColunaCidadeChave::Id, "id_cidade"}}},
        {"cidades com taxa de bairro (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesEntrega(m); },
         ColunaCidadeChave::Quantas,
         {{ColunaCidadeChave::Nome, "loc_nosub"}, {ColunaCidadeChave::Id, "loc_nu_sequencial"}}},
        {"cidades com taxa de bairro (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesEntregaV2(m); },
         ColunaCidadeChave::Quantas,
         {{ColunaCidadeChave::Nome, "cidade"}, {ColunaCidadeChave::Id, "id_cidade"}}},
        {"cidades com taxa de rua",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerCidadesEntregaRuas(m); },
         ColunaCidadeChave::Quantas,
         {{ColunaCidadeChave::Nome, "cidade"}, {ColunaCidadeChave::Id, "id_cidade"}}},
        {"bairros (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerBairros("", 1, m, 10); },
         ColunaBairro::Quantas,
         {{ColunaBairro::Nome, "Bairro"}, {ColunaBairro::Id, "bai_nu_sequencial"}}},
        {"bairros (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerBairrosV2("", 1, m, 10); },
         ColunaBairro::Quantas,
         {{ColunaBairro::Nome, "Bairro"}, {ColunaBairro::Id, "id_bairro"}}},
        {"ruas da cidade (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("", 1, m); },
         ColunaRuaLog::Quantas,
         {{ColunaRuaLog::Tipo, "Tipo"},
          {ColunaRuaLog::Logradouro, "Logradouro"},
          {ColunaRuaLog::Bairro, "Bairro"},
          {ColunaRuaLog::Cep, "Cep"},
          {ColunaRuaLog::NumLog, "NumLog"},
          {ColunaRuaLog::NumBai, "NumBai"},
          {ColunaRuaLog::Cidade, "loc_nosub"}}},
        {"ruas da cidade (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2("", 1, m); },
         ColunaRuaCepbr::Quantas,
         {{ColunaRuaCepbr::Tipo, "Tipo"},
          {ColunaRuaCepbr::Logradouro, "Logradouro"},
          {ColunaRuaCepbr::Bairro, "Bairro"},
          {ColunaRuaCepbr::Cep, "Cep"},
          {ColunaRuaCepbr::NumLog, "NumLog"},
          {ColunaRuaCepbr::NumBai, "NumBai"},
          {ColunaRuaCepbr::Cidade, "Cidade"},
          {ColunaRuaCepbr::Estado, "Estado"},
          {ColunaRuaCepbr::IdCidade, "id_cidade"}}},
        {"ruas de condominio (log_)",
         [antiga](QSqlQueryModel *m) { QueryUtility::Cep::LerRuasCondominioBase("", 0, m, antiga); },
         ColunaRuaCondominioLog::Quantas,
         {{ColunaRuaCondominioLog::Id, "id_ruacondo"},
          {ColunaRuaCondominioLog::IdCondominio, "id_condominio"},
          {ColunaRuaCondominioLog::NomeRua, "nomerua"},
          {ColunaRuaCondominioLog::NomeCondominio, "nome_condo"},
          {ColunaRuaCondominioLog::Logradouro, "log_nome"},
          {ColunaRuaCondominioLog::Cep, "cep"},
          {ColunaRuaCondominioLog::Estado, "ufe_sg"},
          {ColunaRuaCondominioLog::Bairro, "bai_no"},
          {ColunaRuaCondominioLog::Cidade, "loc_nosub"},
          {ColunaRuaCondominioLog::LogNu, "log_nu_sequencial"},
          {ColunaRuaCondominioLog::BaiNu, "bai_nu_sequencial"},
          {ColunaRuaCondominioLog::LocNu, "loc_nu_sequencial"},
          {ColunaRuaCondominioLog::Numero, "numero"},
          {ColunaRuaCondominioLog::Valor, "valor"}}},
        {"ruas de condominio (cepbr_)",
         [nova](QSqlQueryModel *m) { QueryUtility::Cep::LerRuasCondominioBase("", 0, m, nova); },
         ColunaRuaCondominioCepbr::Quantas,
         {{ColunaRuaCondominioCepbr::Id, "id_ruacondo"},
          {ColunaRuaCondominioCepbr::IdCondominio, "id_condominio"},
          {ColunaRuaCondominioCepbr::NomeRua, "nomerua"},
          {ColunaRuaCondominioCepbr::NomeCondominio, "nome_condo"},
          {ColunaRuaCondominioCepbr::Logradouro, "logradouro"},
          {ColunaRuaCondominioCepbr::Cep, "cep"},
          {ColunaRuaCondominioCepbr::Numero, "numero"},
          {ColunaRuaCondominioCepbr::Valor, "valor"}}},
        {"condominios (log_)",
         [antiga](QSqlQueryModel *m) { QueryUtility::Cep::LerCondominios("", m, antiga); },
         ColunaCondominio::Quantas,
         {{ColunaCondominio::Nome, "nome_condo"},
          {ColunaCondominio::Id, "id_condominio"},
          {ColunaCondominio::LogNu, "log_nu_sequencial"},
          {ColunaCondominio::Logradouro, "log_nome"},
          {ColunaCondominio::Numero, "numero"},
          {ColunaCondominio::Bairro, "bai_no"},
          {ColunaCondominio::Cidade, "loc_no"},
          {ColunaCondominio::Estado, "ufe_sg"},
          {ColunaCondominio::Cep, "cep"},
          {ColunaCondominio::BaiNu, "bai_nu_sequencial"},
          {ColunaCondominio::Valor, "valor"}}},
        {"condominios (cepbr_)",
         [nova](QSqlQueryModel *m) { QueryUtility::Cep::LerCondominios("", m, nova); },
         ColunaCondominio::Quantas,
         {{ColunaCondominio::Nome, "nome_condo"},
          {ColunaCondominio::Id, "id_condominio"},
          {ColunaCondominio::LogNu, "log_nu_sequencial"},
          {ColunaCondominio::Logradouro, "logradouro"},
          {ColunaCondominio::Numero, "numero"},
          {ColunaCondominio::Bairro, "bairro"},
          {ColunaCondominio::Cidade, "logradouro"},
          {ColunaCondominio::Estado, "uf"},
          {ColunaCondominio::Cep, "cep"},
          {ColunaCondominio::BaiNu, "id_bairro"},
          {ColunaCondominio::Valor, "valor"}}},
        {"ruas da loja (log_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerRuasLoja(false, 1, "", m, QSqlDatabase::database()); },
         ColunaRuaLoja::Quantas,
         {{ColunaRuaLoja::Rua, "log_nome"}, {ColunaRuaLoja::Bairro, "bai_no"}, {ColunaRuaLoja::Cep, "cep"}}},
        {"ruas da loja (cepbr_)",
         [](QSqlQueryModel *m) { QueryUtility::Cep::LerRuasLoja(true, 1, "", m, QSqlDatabase::database()); },
         ColunaRuaLojaCepbr::Quantas,
         {{ColunaRuaLojaCepbr::Rua, "log_nome"},
          {ColunaRuaLojaCepbr::Bairro, "bairro"},
          {ColunaRuaLojaCepbr::Cep, "cep"},
          {ColunaRuaLojaCepbr::Cidade, "Cidade"}}},
    };
}

// The lists of the delivery windows.
QList<Lista> listasEntrega()
{
    return {};
}

// The lists of the cash windows.
QList<Lista> listasCaixa()
{
    // Expense layout shared by the day list and both interval lists. The line-by-line call and the
    // per-item sum must therefore return the same six fields in the same places. Headers with
    // accents are compared after QString::fromUtf8, so these literals must stay UTF-8 encoded.
    const QList<QPair<int, const char *>> despesa = {
        {ColunaDespesa::Id, "idDespesa"},        {ColunaDespesa::Data, "Data"},
        {ColunaDespesa::Descricao, "Descrição"}, {ColunaDespesa::Quantidade, "Qtde"},
        {ColunaDespesa::Valor, "Valor R$"},      {ColunaDespesa::ValorExato, "valor_exato"}};
    // Account layout shared by the accounts falling due and the registered accounts. The paid
    // accounts use the shorter ColunaContaPaga, and all three keep valor_exato at a named
    // position.
    const QList<QPair<int, const char *>> conta = {
        {ColunaConta::Id, "id_conta"},           {ColunaConta::Vencimento, "Data"},
        {ColunaConta::Descricao, "Descrição"},   {ColunaConta::Valor, "Valor(R$)"},
        {ColunaConta::Periodo, "Período"},       {ColunaConta::Pagamento, "Pagamento"},
        {ColunaConta::ValorExato, "valor_exato"}};
    // One fixed day feeds the three date-bound expense lists and the paid accounts. Only the
    // columns are checked, so it does not matter whether any row falls on that day.
    const QDate dia(2024, 3, 1);
    // Cash, user, expense, account, supplier, withdrawal, salary and courier-payment lists.
    // Several fields are display headers with spaces, accents or a currency mark, and the test
    // compares them exactly. Renaming a header in a statement needs the same change here.
    return {
        {"fundos de abertura",
         [](QSqlQueryModel *m) { QueryUtility::Turnos::LerAberturasCaixa(m); },
         ColunaAberturaCaixa::Quantas,
         {{ColunaAberturaCaixa::IdCaixa, "id_caixa"},
          {ColunaAberturaCaixa::Nome, "nome"},
          {ColunaAberturaCaixa::Data, "data"},
          {ColunaAberturaCaixa::Valor, "valor_abertura"},
          {ColunaAberturaCaixa::IdUsuario, "id_usuario"}}},
        {"fechamento assinado",
         [](QSqlQueryModel *m) { QueryUtility::Turnos::LerFechamentoCaixaAssinatura(1, m); },
         ColunaFechamentoAssinado::Quantas,
         {{ColunaFechamentoAssinado::Nome, "nome"},
          {ColunaFechamentoAssinado::Horario, "horario"},
          {ColunaFechamentoAssinado::TotalCartao, "total_cartao"},
          {ColunaFechamentoAssinado::VendaCartao, "venda_cartao"},
          {ColunaFechamentoAssinado::TotalDinheiro, "total_dinheiro"},
          {ColunaFechamentoAssinado::VendaDinheiro, "venda_dinheiro"},
          {ColunaFechamentoAssinado::UserGerente, "user_gerente"},
          {ColunaFechamentoAssinado::HorAbertura, "hor_abertura"},
          {ColunaFechamentoAssinado::TotalPix, "totalpix"}}},
        {"pagamentos do turno",
         [](QSqlQueryModel *m) { QueryUtility::Turnos::LerFechamentoCaixaPagamentos(1, 1, m, 0, 1); },
         ColunaPagamentoTurno::Quantas,
         {{ColunaPagamentoTurno::Pedido, "Pedido"},
          {ColunaPagamentoTurno::Pagamento, "Pagamento"},
          {ColunaPagamentoTurno::Valor, "Valor (R$)"},
          {ColunaPagamentoTurno::Caixa, "Caixa"},
          {ColunaPagamentoTurno::IdFechamento, "id_fechacaixa"},
          {ColunaPagamentoTurno::Bandeira, "Bandeira"},
          {ColunaPagamentoTurno::Modo, "modo"},
          {ColunaPagamentoTurno::ValorExato, "valor"}}},
        {"vendas por bandeira",
         [](QSqlQueryModel *m) { QueryUtility::Turnos::LerVendasBandeira(0, 1, m); },
         ColunaVendaBandeira::Quantas,
         {{ColunaVendaBandeira::Bandeira, "nomebandeira"}, {ColunaVendaBandeira::Total, "sum(valor)"}}},
        {"administradores",
         [](QSqlQueryModel *m) { QueryUtility::Usuarios::LerAdministradores(m); },
         ColunaAdministrador::Quantas,
         {{ColunaAdministrador::Nome, "nome"},
          {ColunaAdministrador::Username, "username"},
          {ColunaAdministrador::Email, "email"}}},
        {"emails dos gerentes",
         [](QSqlQueryModel *m) { QueryUtility::Usuarios::LerEmailsUsuarios(m); },
         ColunaEmailUsuario::Quantas,
         {{ColunaEmailUsuario::Username, "username"}, {ColunaEmailUsuario::Email, "email"}}},
        {"itens de despesa",
         [](QSqlQueryModel *m) { QueryUtility::Financeiro::LerItensDespesa("", m); },
         ColunaItemDespesa::Quantas,
         {{ColunaItemDespesa::Id, "idItem"}, {ColunaItemDespesa::Descricao, "Descrição"}}},
        {"despesas do dia", [dia](QSqlQueryModel *m) { QueryUtility::Financeiro::LerDespesasDoDia(dia, m); },
         ColunaDespesa::Quantas, despesa},
        {"despesas linha a linha",
         [dia](QSqlQueryModel *m) { QueryUtility::Financeiro::LerDespesasIntervalo(dia, dia, 0, m); },
         ColunaDespesa::Quantas, despesa},
        {"despesas somadas por item",
         [dia](QSqlQueryModel *m) { QueryUtility::Financeiro::LerDespesasIntervalo(dia, dia, 1, m); },
         ColunaDespesa::Quantas, despesa},
        {"contas a vencer",
         [](QSqlQueryModel *m) { QueryUtility::Financeiro::LerContasAVencer(QDateTime::fromSecsSinceEpoch(0), m); },
         ColunaConta::Quantas, conta},
        {"contas cadastradas", [](QSqlQueryModel *m) { QueryUtility::Financeiro::LerContasCadastradas(m); },
         ColunaConta::Quantas, conta},
        {"contas pagas",
         [dia](QSqlQueryModel *m) { QueryUtility::Financeiro::LerContasPagas(dia, m); },
         ColunaContaPaga::Quantas,
         {{ColunaContaPaga::Data, "Data"},
          {ColunaContaPaga::Descricao, "Descrição"},
          {ColunaContaPaga::Valor, "Valor(R$)"},
          {ColunaContaPaga::ValorExato, "valor_exato"}}},
        {"fornecedores",
         [](QSqlQueryModel *m) { QueryUtility::Financeiro::ProcurarFornecedores("", m); },
         ColunaFornecedor::Quantas,
         {{ColunaFornecedor::IdCliente, "id_cliente"},
          {ColunaFornecedor::Nome, "nome"},
          {ColunaFornecedor::Fone, "fone"},
          {ColunaFornecedor::Celular, "celular"},
          {ColunaFornecedor::Email, "email"},
          {ColunaFornecedor::Cnpj, "cnpj"},
          {ColunaFornecedor::InscricaoEstadual, "insc_est"}}},
        {"pagamentos de um pedido",
         [](QSqlQueryModel *m) { QueryUtility::Pagamentos::LerPagamentosPedido(1, m); },
         ColunaPagamentoPedido::Quantas,
         {{ColunaPagamentoPedido::Data, "data"},
          {ColunaPagamentoPedido::Valor, "valor"},
          {ColunaPagamentoPedido::Modo, "modopagto"}}},
        {"retiradas",
         [](QSqlQueryModel *m) { QueryUtility::Despesas::LerRetirada(1, 0, m, 1); },
         ColunaRetirada::Quantas,
         {{ColunaRetirada::Id, "id_retirada"},
          {ColunaRetirada::Hora, "data"},
          {ColunaRetirada::Nome, "nome"},
          {ColunaRetirada::Descricao, "descricao"},
          {ColunaRetirada::Valor, "valor"}}},
        {"salarios",
         [](QSqlQueryModel *m) { QueryUtility::Despesas::LerUsuariosSalario(m, 1); },
         ColunaUsuarioSalario::Quantas,
         {{ColunaUsuarioSalario::Username, "username"},
          {ColunaUsuarioSalario::Senha, "password"},
          {ColunaUsuarioSalario::IdUsuario, "id_usuario"},
          {ColunaUsuarioSalario::Nome, "nome"},
          {ColunaUsuarioSalario::Tipo, "tipo"},
          {ColunaUsuarioSalario::Salario, "salario"},
          {ColunaUsuarioSalario::IdSalario, "id_salario"}}},
        {"pagamentos de entregadores",
         [](QSqlQueryModel *m) { QueryUtility::Despesas::LerPagamentosEntregadores(0, m); },
         ColunaPagamentoEntregador::Quantas,
         {{ColunaPagamentoEntregador::IdUsuario, "id_usuario"},
          {ColunaPagamentoEntregador::IdCaixa, "id_caixa"},
          {ColunaPagamentoEntregador::Nome, "nome"},
          {ColunaPagamentoEntregador::Valor, "valor"},
          {ColunaPagamentoEntregador::UserCaixa, "user_caixa"},
          {ColunaPagamentoEntregador::IdEntregador, "id_entregador"},
          {ColunaPagamentoEntregador::Id, "id_pagtoentregador"}}},
    };
}

// The lists of the catalogue and iFood windows.
QList<Lista> listasCardapio()
{
    // Catalogue lists. Queries from Catalogo and Cardapio that share an enum must give the same
    // fields in the same order. This covers the three category lists on ColunaTipo, the two size
    // lists on ColunaTamanho and the two section lists on ColunaMenuTipo. Numbers passed as
    // section or type ids are taken as they stand.
    return {
        {"categorias",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerTipos(m); },
         ColunaTipo::Quantas,
         {{ColunaTipo::Nome, "tipo"}, {ColunaTipo::Id, "id_tipo"}}},
        {"todas as categorias",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerTiposTodos(m); },
         ColunaTipo::Quantas,
         {{ColunaTipo::Nome, "tipo"}, {ColunaTipo::Id, "id_tipo"}}},
        {"categorias do cadastro",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerTiposCadastro(m); },
         ColunaTipo::Quantas,
         {{ColunaTipo::Nome, "tipo"}, {ColunaTipo::Id, "id_tipo"}}},
        {"tamanhos",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerTamanhos(m); },
         ColunaTamanho::Quantas,
         {{ColunaTamanho::Nome, "tamanho"}, {ColunaTamanho::Id, "id_tamanho"}}},
        {"tamanhos do cadastro",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerTamanhosCadastro(m); },
         ColunaTamanho::Quantas,
         {{ColunaTamanho::Nome, "tamanho"}, {ColunaTamanho::Id, "id_tamanho"}}},
        {"secoes de um tipo",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerMenuByTipo(m, 31); },
         ColunaMenuTipo::Quantas,
         {{ColunaMenuTipo::Nome, "itemmenu"}, {ColunaMenuTipo::Id, "id_menu"}, {ColunaMenuTipo::Opcoes, "opcoes"}}},
        {"secoes de adicionais",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerSecoesAdicionais(m); },
         ColunaMenuTipo::Quantas,
         {{ColunaMenuTipo::Nome, "itemmenu"}, {ColunaMenuTipo::Id, "id_menu"}, {ColunaMenuTipo::Opcoes, "opcoes"}}},
        {"secoes por nome",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerMenus(m); },
         ColunaMenus::Quantas,
         {{ColunaMenus::Nome, "itemmenu"}, {ColunaMenus::Id, "id_menu"}}},
        {"secoes inteiras",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerMenu(m, 31); },
         ColunaMenu::Quantas,
         {{ColunaMenu::Id, "id_menu"},
          {ColunaMenu::Nome, "itemmenu"},
          {ColunaMenu::Tipo, "tipomenu"},
          {ColunaMenu::Opcoes, "opcoes"},
          {ColunaMenu::Sequencia, "sequencia"},
          {ColunaMenu::MinSel, "minsel"},
          {ColunaMenu::Cozinha, "cozinha"},
          {ColunaMenu::Inicio, "inicio"},
          {ColunaMenu::Final, "final"},
          {ColunaMenu::DiaSemana, "diasemana"}}},
        {"entradas de uma secao por nome",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerCardapioByIdMenu(1, m); },
         ColunaCardapioMenu::Quantas,
         {{ColunaCardapioMenu::Item, "item_nome"},
          {ColunaCardapioMenu::Descricao, "item_descricao"},
          {ColunaCardapioMenu::Codigo, "id"},
          {ColunaCardapioMenu::IdMenu, "id_menu"},
          {ColunaCardapioMenu::Preco, "preco"}}},
        {"secoes do catalogo",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerSecoesCatalogo(m); },
         ColunaSecaoCatalogo::Quantas,
         {{ColunaSecaoCatalogo::Nome, "itemmenu"},
          {ColunaSecaoCatalogo::Tipo, "tipomenu"},
          {ColunaSecaoCatalogo::Id, "id_menu"}}},
        {"entradas de uma secao do catalogo",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerCatalogoSecao(1, "", "", "", m); },
         ColunaCatalogoSecao::Quantas,
         {{ColunaCatalogoSecao::IdCardapio, "id_cardapio"},
          {ColunaCatalogoSecao::Codigo, "id"},
          {ColunaCatalogoSecao::Item, "item_nome"},
          {ColunaCatalogoSecao::Tipo, "tipo"},
          {ColunaCatalogoSecao::Tamanho, "tamanho"},
          {ColunaCatalogoSecao::Preco, "preco"},
          {ColunaCatalogoSecao::IdMenu, "id_menu"},
          {ColunaCatalogoSecao::IdPreco, "id_preco"},
          {ColunaCatalogoSecao::Descricao, "item_descricao"},
          {ColunaCatalogoSecao::IdItem, "id_item"},
          {ColunaCatalogoSecao::VendaFrac, "vendafrac"},
          {ColunaCatalogoSecao::Validade, "validade"},
          {ColunaCatalogoSecao::Variavel, "variavel"},
          {ColunaCatalogoSecao::CodigoBarras, "cbarraspreco"},
          {ColunaCatalogoSecao::IdEstoque, "id_estoque"},
          {ColunaCatalogoSecao::Quant, "quant"},
          {ColunaCatalogoSecao::PrecoOnline, "preco_online"},
          {ColunaCatalogoSecao::Promocao, "promocao"},
          {ColunaCatalogoSecao::PromoLigada, "promoligado"},
          {ColunaCatalogoSecao::DiaSemana, "diasemana"},
          {ColunaCatalogoSecao::Uuid, "uuid"},
          {ColunaCatalogoSecao::PrecoVlandesto, "Preço VLande"},
          {ColunaCatalogoSecao::FlagVlandesto, "Online"},
          {ColunaCatalogoSecao::QMin, "Qtde Min."},
          {ColunaCatalogoSecao::QOtima, "Qtde Ótima"},
          {ColunaCatalogoSecao::Controle, "Controle"},
          {ColunaCatalogoSecao::QuantPromo, "Qte Promo"},
          {ColunaCatalogoSecao::VlandestoExato, "vlandesto_exato"},
          {ColunaCatalogoSecao::EdicaoItem, "edicao_item"},
          {ColunaCatalogoSecao::EdicaoPreco, "edicao_preco"}}},
        {"itens da janela de precos",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerItensPreco("", "", m); },
         ColunaItemPreco::Quantas,
         {{ColunaItemPreco::Id, "id_item"},
          {ColunaItemPreco::Nome, "item_nome"},
          {ColunaItemPreco::Descricao, "item_descricao"},
          {ColunaItemPreco::Tipo, "tipo"}}},
        {"precos da janela de precos",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerPrecosJanela("", "", m); },
         ColunaPrecoJanela::Quantas,
         {{ColunaPrecoJanela::IdPreco, "id_preco"},
          {ColunaPrecoJanela::IdItem, "id_item"},
          {ColunaPrecoJanela::IdTipo, "id_tipo"},
          {ColunaPrecoJanela::IdTamanho, "id_tamanho"},
          {ColunaPrecoJanela::Codigo, "id"},
          {ColunaPrecoJanela::Item, "item_nome"},
          {ColunaPrecoJanela::Tipo, "tipo"},
          {ColunaPrecoJanela::Tamanho, "tamanho"},
          {ColunaPrecoJanela::Preco, "Preço(R$)"},
          {ColunaPrecoJanela::Descricao, "item_descricao"},
          {ColunaPrecoJanela::VendaFrac, "vendafrac"},
          {ColunaPrecoJanela::Validade, "validade"},
          {ColunaPrecoJanela::PrecoOnline, "preco_online"},
          {ColunaPrecoJanela::Promocao, "Promoção(R$)"},
          {ColunaPrecoJanela::PrecoExato, "preco_exato"},
          {ColunaPrecoJanela::Edicao, "edicao"}}},
        {"tamanhos dos produtos",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerTamanhosProduto(m); },
         ColunaTamanhoProduto::Quantas,
         {{ColunaTamanhoProduto::Id, "id_tamanho"},
          {ColunaTamanhoProduto::CodPdv, "Código PDV"},
          {ColunaTamanhoProduto::Nome, "Nome"}}},
        {"itens dos produtos",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerItensProduto("", m); },
         ColunaItemProduto::Quantas,
         {{ColunaItemProduto::Id, "id_item"},
          {ColunaItemProduto::Nome, "item_nome"},
          {ColunaItemProduto::Descricao, "item_descricao"},
          {ColunaItemProduto::Tipo, "tipo"},
          {ColunaItemProduto::Edicao, "edicao"}}},
        {"entradas para adicionais",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerCardapioParaAdicionais(1, "", "", "", m); },
         ColunaCardapioAdicional::Quantas,
         {{ColunaCardapioAdicional::IdCardapio, "id_cardapio"},
          {ColunaCardapioAdicional::Item, "item_nome"},
          {ColunaCardapioAdicional::Descricao, "item_descricao"},
          {ColunaCardapioAdicional::Tipo, "tipo"},
          {ColunaCardapioAdicional::IdItem, "id_item"},
          {ColunaCardapioAdicional::Tamanho, "tamanho"}}},
        {"ligacoes de adicionais",
         [](QSqlQueryModel *m) { QueryUtility::Cardapio::LerLinksAdicionais("", "", "", m); },
         ColunaLinkAdicional::Quantas,
         {{ColunaLinkAdicional::Id, "id_submenu"},
          {ColunaLinkAdicional::Item, "item_nome"},
          {ColunaLinkAdicional::Tipo, "tipo"},
          {ColunaLinkAdicional::Tamanho, "tamanho"},
          {ColunaLinkAdicional::Secao, "itemmenu"},
          {ColunaLinkAdicional::Max, "max"},
          {ColunaLinkAdicional::TipoMenu, "tipomenu"}}},
        {"unidades de estoque",
         [](QSqlQueryModel *m) { QueryUtility::Estoque::LerEstTam(m); },
         ColunaEstTam::Quantas,
         {{ColunaEstTam::Id, "id_esttam"},
          {ColunaEstTam::Nome, "nome_unidade"},
          {ColunaEstTam::QtdePac, "qtde_pac"},
          {ColunaEstTam::Unidade, "unidade"},
          {ColunaEstTam::UnidStr, "unidstr"}}},
        {"lojas do ifood",
         [](QSqlQueryModel *m) { QueryUtility::Ifood::LerLojasIfood(m); },
         ColunaLojaIfood::Quantas,
         {{ColunaLojaIfood::Nome, "Nome"},
          {ColunaLojaIfood::Empresa, "Empresa"},
          {ColunaLojaIfood::Id, "ID"},
          {ColunaLojaIfood::Loja, "Loja"},
          {ColunaLojaIfood::IdLinha, "id_ifoodlojas"}}},
    };
}

// The lists of the customer windows.
QList<Lista> listasClientes()
{
    return {};
}

// The lists of the access windows.
QList<Lista> listasAcesso()
{
    return {};
}

// The lists of the printing windows.
QList<Lista> listasImpressao()
{
    return {};
}

// The lists of the fiscal windows.
QList<Lista> listasFiscal()
{
    return {};
}

// The lists of the stock windows.
QList<Lista> listasEstoque()
{
    return {};
}

// The lists of the report windows.
QList<Lista> listasRelatorios()
{
    return {};
}

// The lists of the sales windows.
QList<Lista> listasVenda()
{
    // Instalment layout shared by six lists: the booklet by text, by customer and up to a date,
    // the instalments, and the whole booklet. The period list below extends it.
    const QList<QPair<int, const char *>> parcela = {
        {ColunaParcela::Data, "data"},        {ColunaParcela::Numero, "numparcela"},
        {ColunaParcela::Nome, "nome"},        {ColunaParcela::Pedido, "id_pedido"},
        {ColunaParcela::Venda, "horario"},    {ColunaParcela::Valor, "parcela"},
        {ColunaParcela::Id, "id_parcela"},    {ColunaParcela::Fone, "fone"},
        {ColunaParcela::Celular, "celular"},  {ColunaParcela::Modo, "modopagto"},
        {ColunaParcela::IdModo, "id_modopag"}};
    // A copy, so appending Caixa leaves the layout of the other six lists unchanged.
    QList<QPair<int, const char *>> parcelaPeriodo = parcela;
    // The period list adds Caixa after the shared fields. Its field is also named nome, like
    // ColunaParcela::Nome. QSqlRecord::fieldName is read by position, so a repeated name passes as
    // long as each field sits where its enum value says.
    parcelaPeriodo << QPair<int, const char *>(ColunaParcelaPeriodo::Caixa, "nome");
    // The 19 positions that both fee sources of LerEndereco fill. valor, percentual and extra each
    // occur twice, first for the fee and then for the condominium. tst_clientes reads the street
    // fee at 10 and the condominium value at 15 from these same positions.
    const QList<QPair<int, const char *>> endereco = {{ColunaEnderecoEntrega::Id, "id_endereco"},
                                                      {ColunaEnderecoEntrega::IdCliente, "id_cliente"},
                                                      {ColunaEnderecoEntrega::Rua, "rua"},
                                                      {ColunaEnderecoEntrega::Numero, "numero"},
                                                      {ColunaEnderecoEntrega::Bloco, "bloco"},
                                                      {ColunaEnderecoEntrega::Apto, "apto"},
                                                      {ColunaEnderecoEntrega::Bairro, "bairro"},
                                                      {ColunaEnderecoEntrega::Cep, "cep"},
                                                      {ColunaEnderecoEntrega::Cidade, "cidade"},
                                                      {ColunaEnderecoEntrega::Estado, "estado"},
                                                      {ColunaEnderecoEntrega::Valor, "valor"},
                                                      {ColunaEnderecoEntrega::Percentual, "percentual"},
                                                      {ColunaEnderecoEntrega::Extra, "extra"},
                                                      {ColunaEnderecoEntrega::IdRuaCondo, "id_ruacondo"},
                                                      {ColunaEnderecoEntrega::NomeCondominio, "nome_condo"},
                                                      {ColunaEnderecoEntrega::ValorCondominio, "valor"},
                                                      {ColunaEnderecoEntrega::PercentualCondominio, "percentual"},
                                                      {ColunaEnderecoEntrega::ExtraCondominio, "extra"},
                                                      {ColunaEnderecoEntrega::ValorReduzido, "valorred"}};
    // Fixed day for the instalments due up to a date and for the period list. The numbers passed
    // beside it are taken as they stand.
    const QDate hoje(2026, 1, 5);
    // Sales-window lists: customer details, delivery addresses, instalments and a single order.
    // ColunaClienteDetalhe matches the five columns tst_clientes reads from LerClienteById, with
    // the id at 3 and the note at 4.
    return {
        {"detalhes do cliente",
         [](QSqlQueryModel *m) { QueryUtility::Clientes::LerClienteById(1, m); },
         ColunaClienteDetalhe::Quantas,
         {{ColunaClienteDetalhe::Nome, "nome"},
          {ColunaClienteDetalhe::Fone, "fone"},
          {ColunaClienteDetalhe::Celular, "celular"},
          {ColunaClienteDetalhe::Id, "id_cliente"},
          {ColunaClienteDetalhe::Obs, "obscliente"}}},
        {"enderecos com a taxa do bairro", [](QSqlQueryModel *m) { QueryUtility::Clientes::LerEndereco(1, true, m); },
         ColunaEnderecoEntrega::Quantas, endereco},
        {"enderecos com a taxa da rua", [](QSqlQueryModel *m) { QueryUtility::Clientes::LerEndereco(1, false, m); },
         ColunaEnderecoEntrega::Quantas, endereco},
        {"carne", [](QSqlQueryModel *m) { QueryUtility::Parcelas::LerCarne("", m, 0); }, ColunaParcela::Quantas,
         parcela},
        {"carne do cliente", [](QSqlQueryModel *m) { QueryUtility::Parcelas::LerCarneCliente(1, m, -1); },
         ColunaParcela::Quantas, parcela},
        {"carne ate a data", [hoje](QSqlQueryModel *m) { QueryUtility::Parcelas::LerCarneUntilDate(hoje, m, 0, 180); },
         ColunaParcela::Quantas, parcela},
        {"parcelas", [](QSqlQueryModel *m) { QueryUtility::Parcelas::LerParcelas("", m, 1); }, ColunaParcela::Quantas,
         parcela},
        {"carne inteiro", [](QSqlQueryModel *m) { QueryUtility::Parcelas::lerTotalCarne("", m); },
         ColunaParcela::Quantas, parcela},
        {"parcelas do periodo",
         [hoje](QSqlQueryModel *m) { QueryUtility::Parcelas::LerParcelasPeriodo(hoje, m, 1, 0); },
         ColunaParcelaPeriodo::Quantas, parcelaPeriodo},
        {"clientes com parcelas",
         [](QSqlQueryModel *m) { QueryUtility::Parcelas::ListarClientesParcelamento(m); },
         ColunaClienteParcelamento::Quantas,
         {{ColunaClienteParcelamento::Data, "data"},
          {ColunaClienteParcelamento::Total, "total"},
          {ColunaClienteParcelamento::Nome, "nome"},
          {ColunaClienteParcelamento::Celular, "celular"},
          {ColunaClienteParcelamento::Fone, "fone"}}},
        {"um pedido",
         [](QSqlQueryModel *m) { QueryUtility::Pedidos::LerPedido(1, m); },
         ColunaUmPedido::Quantas,
         {{ColunaUmPedido::Id, "id_pedido"},
          {ColunaUmPedido::Status, "status"},
          {ColunaUmPedido::UserEntrada, "user_entrada"},
          {ColunaUmPedido::UserCaixa, "user_caixa"},
          {ColunaUmPedido::UserEntrega, "user_entrega"},
          {ColunaUmPedido::Total, "total"},
          {ColunaUmPedido::Entrega, "entrega"},
          {ColunaUmPedido::HorarioEntrega, "horario_entrega"},
          {ColunaUmPedido::Horario, "horario"},
          {ColunaUmPedido::Limite, "limite"},
          {ColunaUmPedido::Cliente, "nome"},
          {ColunaUmPedido::Bairro, "bai_no"},
          {ColunaUmPedido::Troco, "troco"},
          {ColunaUmPedido::Desconto, "desconto"},
          {ColunaUmPedido::Pagamento, "pagamento"},
          {ColunaUmPedido::Embalagem, "embalagem"},
          {ColunaUmPedido::IdCaixa, "id_caixa"},
          {ColunaUmPedido::IdEndereco, "id_endereco"},
          {ColunaUmPedido::Nickname, "nickname"},
          {ColunaUmPedido::Cpf, "cpf"},
          {ColunaUmPedido::CorrelationId, "correlationid"},
          {ColunaUmPedido::ObsFinal, "obsfinal"},
          {ColunaUmPedido::IdCliente, "id_cliente"}}},
    };
}

// The lists of the table windows.
QList<Lista> listasMesas()
{
    // Table-service lists. Several fields are display headers with accents, spaces or a currency
    // mark, such as the service total, and must match exactly after UTF-8 decoding.
    return {
        {"mesas livres",
         [](QSqlQueryModel *m) { QueryUtility::Mesas::LerMesasLivres(m); },
         ColunaMesaLivre::Quantas,
         {{ColunaMesaLivre::IdMesa, "id_mesa"}, {ColunaMesaLivre::Numero, "num_mesa"}}},
        {"definicoes das mesas",
         [](QSqlQueryModel *m) { QueryUtility::Mesas::LerDefinicoesMesas(m); },
         ColunaDefinicaoMesa::Quantas,
         {{ColunaDefinicaoMesa::Id, "idDefMesa"},
          {ColunaDefinicaoMesa::Numero, "Número"},
          {ColunaDefinicaoMesa::Nome, "Nome"},
          {ColunaDefinicaoMesa::Apelido, "Apelido"}}},
        {"servico dos garcons",
         [](QSqlQueryModel *m) { QueryUtility::Mesas::LerServicoGarcons(0, m); },
         ColunaServicoGarcom::Quantas,
         {{ColunaServicoGarcom::Pedido, "Pedido"},
          {ColunaServicoGarcom::Modo, "Modo"},
          {ColunaServicoGarcom::Total, "Total (R$)"},
          {ColunaServicoGarcom::Servico, "Serviços (R$)"},
          {ColunaServicoGarcom::Pagamento, "Pagto (R$)"}}},
        {"pagamentos dos garcons",
         [](QSqlQueryModel *m) { QueryUtility::Mesas::LerPagamentosGarcons(0, m); },
         ColunaPagamentoGarcom::Quantas,
         {{ColunaPagamentoGarcom::IdUsuario, "id_usuario"},
          {ColunaPagamentoGarcom::Username, "UserName"},
          {ColunaPagamentoGarcom::Nome, "Nome"},
          {ColunaPagamentoGarcom::Caixa, "Caixa"},
          {ColunaPagamentoGarcom::Horario, "Horário"},
          {ColunaPagamentoGarcom::Valor, "Valor (R$)"}}},
        {"garcons",
         [](QSqlQueryModel *m) { QueryUtility::Usuarios::LerNomesUsuariosTipo(64, m); },
         ColunaNomeUsuario::Quantas,
         {{ColunaNomeUsuario::Nome, "nome"}, {ColunaNomeUsuario::Id, "id_usuario"}}},
    };
}

// The lists of the order windows.
QList<Lista> listasPedidosJanelas()
{
    // Whole-catalogue layout of LeCardapio with section 0. The single-section call returns these
    // fields plus four stock columns, which are built on top of them below.
    const QList<QPair<int, const char *>> cardapio = {{ColunaCardapio::IdCardapio, "id_cardapio"},
                                                      {ColunaCardapio::Codigo, "id"},
                                                      {ColunaCardapio::Item, "item_nome"},
                                                      {ColunaCardapio::Descricao, "item_descricao"},
                                                      {ColunaCardapio::Tipo, "tipo"},
                                                      {ColunaCardapio::Preco, "preco"},
                                                      {ColunaCardapio::IdMenu, "id_menu"},
                                                      {ColunaCardapio::TipoMenu, "tipomenu"},
                                                      {ColunaCardapio::Tamanho, "tamanho"},
                                                      {ColunaCardapio::Opcoes, "opcoes"},
                                                      {ColunaCardapio::MinSel, "minsel"},
                                                      {ColunaCardapio::VendaFrac, "vendafrac"},
                                                      {ColunaCardapio::Variavel, "variavel"},
                                                      {ColunaCardapio::IdPreco, "id_preco"},
                                                      {ColunaCardapio::ItemMenu, "itemmenu"},
                                                      {ColunaCardapio::DiaSemana, "diasemana"},
                                                      {ColunaCardapio::Uuid, "uuid"}};
    // A copy of the whole-catalogue pairs, so appending the stock pairs leaves the list used by
    // the two all-sections entries unchanged.
    QList<QPair<int, const char *>> secao = cardapio;
    // The four ColunaCardapioSecao values must differ from all seventeen ColunaCardapio values, or
    // the duplicate check fails. The two sets together must count ColunaCardapioSecao::Quantas, so
    // the stock fields sit at positions the shared enum leaves free.
    secao << QList<QPair<int, const char *>>{{ColunaCardapioSecao::Quant, "Quant"},
                                             {ColunaCardapioSecao::Min, "Min."},
                                             {ColunaCardapioSecao::Otima, "Ótima"},
                                             {ColunaCardapioSecao::Controle, "controle"}};
    // LeCardapio runs three times: all sections with a last argument of 10 and of 5000, and
    // section 1 with 10. Both all-sections runs are held to one layout, so that argument must not
    // change the columns.
    return {
        {"cardapio de todas as secoes",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LeCardapio(0, "", "", "", m, 1, 10); },
         ColunaCardapio::Quantas, cardapio},
        {"cardapio de todas as secoes sem limite curto",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LeCardapio(0, "", "", "", m, 1, 5000); },
         ColunaCardapio::Quantas, cardapio},
        {"cardapio de uma secao",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LeCardapio(1, "", "", "", m, 1, 10); },
         ColunaCardapioSecao::Quantas, secao},
        {"uma entrada do cardapio",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerCardapioByIdCardapio(1, m); },
         ColunaEntradaCardapio::Quantas,
         {{ColunaEntradaCardapio::IdCardapio, "id_cardapio"},
          {ColunaEntradaCardapio::Codigo, "id"},
          {ColunaEntradaCardapio::Item, "item_nome"},
          {ColunaEntradaCardapio::Descricao, "item_descricao"},
          {ColunaEntradaCardapio::Tipo, "tipo"},
          {ColunaEntradaCardapio::Preco, "preco"},
          {ColunaEntradaCardapio::IdMenu, "id_menu"},
          {ColunaEntradaCardapio::TipoMenu, "tipomenu"},
          {ColunaEntradaCardapio::Tamanho, "tamanho"},
          {ColunaEntradaCardapio::Opcoes, "opcoes"},
          {ColunaEntradaCardapio::IdPreco, "id_preco"}}},
        {"secoes de adicionais da entrada",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerSubmenuByIdCardapio(1, m); },
         ColunaSubmenu::Quantas,
         {{ColunaSubmenu::Nome, "itemmenu"},
          {ColunaSubmenu::IdMenu, "id_menu"},
          {ColunaSubmenu::TipoMenu, "tipomenu"},
          {ColunaSubmenu::Opcoes, "opcoes"},
          {ColunaSubmenu::Max, "max"},
          {ColunaSubmenu::Sequencia, "sequencia"},
          {ColunaSubmenu::MinSel, "minsel"}}},
        {"precos de um codigo",
         [](QSqlQueryModel *m) { QueryUtility::Catalogo::LerProdutoByCodigo("B01", m); },
         ColunaProduto::Quantas,
         {{ColunaProduto::IdPreco, "id_preco"},
          {ColunaProduto::IdTipo, "id_tipo"},
          {ColunaProduto::IdTamanho, "id_tamanho"},
          {ColunaProduto::IdItem, "id_item"},
          {ColunaProduto::Codigo, "id"},
          {ColunaProduto::Item, "item_nome"},
          {ColunaProduto::Descricao, "item_descricao"},
          {ColunaProduto::Tipo, "tipo"},
          {ColunaProduto::Tamanho, "tamanho"},
          {ColunaProduto::CodigoBarras, "cbarraspreco"},
          {ColunaProduto::Preco, "preco"}}},
        {"carrinho",
         [](QSqlQueryModel *m) { QueryUtility::Itens::LerCart("caixa1", m); },
         ColunaCarrinho::Quantas,
         {{ColunaCarrinho::IdCart, "id_cart"},
          {ColunaCarrinho::IdCardapio, "id_cardapio"},
          {ColunaCarrinho::TipoMenu, "tipomenu"},
          {ColunaCarrinho::Hora, "hora"},
          {ColunaCarrinho::Qde, "qde"},
          {ColunaCarrinho::ItemNome, "item_nome"},
          {ColunaCarrinho::Tipo, "tipo"},
          {ColunaCarrinho::Tamanho, "tamanho"},
          {ColunaCarrinho::Obs, "obs"},
          {ColunaCarrinho::Preco, "preco"},
          {ColunaCarrinho::IdPreco, "id_preco"},
          {ColunaCarrinho::Codigo, "id"},
          {ColunaCarrinho::Descricao, "item_descricao"},
          {ColunaCarrinho::VendaFrac, "vendafrac"},
          {ColunaCarrinho::Promocao, "promocao"},
          {ColunaCarrinho::PromoLigado, "promoligado"}}},
        {"carrinho de um item",
         [](QSqlQueryModel *m) { QueryUtility::Itens::LerCartHora(1, 0, m); },
         ColunaCarrinhoHora::Quantas,
         {{ColunaCarrinhoHora::IdCart, "id_cart"},
          {ColunaCarrinhoHora::IdCardapio, "id_cardapio"},
          {ColunaCarrinhoHora::TipoMenu, "tipomenu"},
          {ColunaCarrinhoHora::Hora, "hora"},
          {ColunaCarrinhoHora::Qde, "qde"},
          {ColunaCarrinhoHora::ItemNome, "item_nome"},
          {ColunaCarrinhoHora::Tipo, "tipo"},
          {ColunaCarrinhoHora::Tamanho, "tamanho"},
          {ColunaCarrinhoHora::Obs, "obs"},
          {ColunaCarrinhoHora::Preco, "preco"},
          {ColunaCarrinhoHora::IdPreco, "id_preco"},
          {ColunaCarrinhoHora::Codigo, "id"},
          {ColunaCarrinhoHora::Descricao, "item_descricao"},
          {ColunaCarrinhoHora::VendaFrac, "vendafrac"},
          {ColunaCarrinhoHora::Desconto, "desconto"}}},
        {"estoque de uma entrada",
         [](QSqlQueryModel *m) { QueryUtility::Estoque::LerEstoqueCardapio(1, m); },
         ColunaEstoqueCardapio::Quantas,
         {{ColunaEstoqueCardapio::IdEstoque, "id_estoque"},
          {ColunaEstoqueCardapio::IdPreco, "id_preco"},
          {ColunaEstoqueCardapio::Quant, "quant"},
          {ColunaEstoqueCardapio::Preco, "preco"},
          {ColunaEstoqueCardapio::Qmin, "qmin"},
          {ColunaEstoqueCardapio::Qopt, "qopt"},
          {ColunaEstoqueCardapio::Controle, "controle"}}},
        {"usuarios de uns papeis",
         [](QSqlQueryModel *m) { QueryUtility::Usuarios::LerUsuariosByTipo(3, 1, m); },
         ColunaUsuarioTipo::Quantas,
         {{ColunaUsuarioTipo::Id, "id_usuario"},
          {ColunaUsuarioTipo::Username, "username"},
          {ColunaUsuarioTipo::Nome, "nome"},
          {ColunaUsuarioTipo::Fone, "fone"},
          {ColunaUsuarioTipo::Email, "email"}}},
    };
}

// The lists of the online platform windows.
QList<Lista> listasPlataforma()
{
    return {};
}

// The lists of the loyalty windows.
QList<Lista> listasFidelidade()
{
    // Promotion-by-quantity layout. It names preco twice, at Preco and at PrecoPromocao. Each
    // position is checked through its own enum value, so the statement must return a field of that
    // name at both places.
    const QList<QPair<int, const char *>> precoPromocao = {{ColunaPromocaoQuantidade::IdPreco, "id_preco"},
                                                           {ColunaPromocaoQuantidade::IdItem, "id_item"},
                                                           {ColunaPromocaoQuantidade::IdTipo, "id_tipo"},
                                                           {ColunaPromocaoQuantidade::IdTamanho, "id_tamanho"},
                                                           {ColunaPromocaoQuantidade::Codigo, "id"},
                                                           {ColunaPromocaoQuantidade::Item, "item_nome"},
                                                           {ColunaPromocaoQuantidade::Tipo, "tipo"},
                                                           {ColunaPromocaoQuantidade::Tamanho, "tamanho"},
                                                           {ColunaPromocaoQuantidade::Preco, "preco"},
                                                           {ColunaPromocaoQuantidade::Descricao, "item_descricao"},
                                                           {ColunaPromocaoQuantidade::NumItens, "nitens"},
                                                           {ColunaPromocaoQuantidade::Inicio, "startDate"},
                                                           {ColunaPromocaoQuantidade::Fim, "endDate"},
                                                           {ColunaPromocaoQuantidade::PrecoPromocao, "preco"},
                                                           {ColunaPromocaoQuantidade::DiaSemana, "diaSemana"},
                                                           {ColunaPromocaoQuantidade::IdPromocao, "idPromocao"},
                                                           {ColunaPromocaoQuantidade::TipoPromocao, "tipoPromo"}};
    // Happy-hour layout of the same LerPromocoesSecao call, made with true. Its prices come as
    // format(...,2) expressions and it has no item count, so it uses its own enum rather than
    // ColunaPromocaoQuantidade.
    const QList<QPair<int, const char *>> happyHour = {{ColunaHappyHour::IdPreco, "id_preco"},
                                                       {ColunaHappyHour::IdItem, "id_item"},
                                                       {ColunaHappyHour::IdTipo, "id_tipo"},
                                                       {ColunaHappyHour::IdTamanho, "id_tamanho"},
                                                       {ColunaHappyHour::Codigo, "id"},
                                                       {ColunaHappyHour::Item, "item_nome"},
                                                       {ColunaHappyHour::Tipo, "tipo"},
                                                       {ColunaHappyHour::Tamanho, "tamanho"},
                                                       {ColunaHappyHour::Preco, "format(preco.preco,2)"},
                                                       {ColunaHappyHour::PrecoHH, "format(preco.promocao,2)"},
                                                       {ColunaHappyHour::Descricao, "item_descricao"},
                                                       {ColunaHappyHour::Inicio, "startDate"},
                                                       {ColunaHappyHour::Fim, "endDate"},
                                                       {ColunaHappyHour::DiaSemana, "diaSemana"},
                                                       {ColunaHappyHour::IdPromocao, "idPromocao"},
                                                       {ColunaHappyHour::TipoPromocao, "tipoPromo"}};
    // Loyalty lists: customers for cashback, cashback members, coupons, both promotion kinds and
    // holidays.
    return {
        {"clientes para cashback",
         [](QSqlQueryModel *m) { QueryUtility::Fidelidade::ProcurarClientesCashback("", m); },
         ColunaClienteCashback::Quantas,
         {{ColunaClienteCashback::Nome, "Nome"},
          {ColunaClienteCashback::Fone, "Fone"},
          {ColunaClienteCashback::Celular, "Celular"},
          {ColunaClienteCashback::IdCliente, "id_cliente"}}},
        {"clientes do cashback",
         [](QSqlQueryModel *m) { QueryUtility::Fidelidade::LerClientesCash(0, m); },
         ColunaClienteCash::Quantas,
         {{ColunaClienteCash::Id, "idClienteCash"}, {ColunaClienteCash::Nome, "Nome"}}},
        {"cupons",
         [](QSqlQueryModel *m) { QueryUtility::Fidelidade::LerTodosCupons(m); },
         ColunaCupom::Quantas,
         {{ColunaCupom::Id, "idCupom"},
          {ColunaCupom::Tag, "tag"},
          {ColunaCupom::ModoPag, "modoPag"},
          {ColunaCupom::DiaSemana, "diaSemana"},
          {ColunaCupom::Modo, "modo"},
          {ColunaCupom::ValorMinimo, "minValor"},
          {ColunaCupom::Quant, "quantCupom"},
          {ColunaCupom::Validade, "validade"}}},
        {"promocoes por quantidade",
         [](QSqlQueryModel *m) { QueryUtility::Promocao::LerPromocoesSecao(false, "", "", "", 1, m); },
         ColunaPromocaoQuantidade::Quantas, precoPromocao},
        {"happy hours", [](QSqlQueryModel *m) { QueryUtility::Promocao::LerPromocoesSecao(true, "", "", "", 1, m); },
         ColunaHappyHour::Quantas, happyHour},
        {"feriados",
         [](QSqlQueryModel *m) { QueryUtility::Promocao::LerFeriados(m); },
         ColunaFeriado::Quantas,
         {{ColunaFeriado::Id, "idFeriado"}, {ColunaFeriado::Data, "Data"}, {ColunaFeriado::Descricao, "Descrição"}}},
    };
}

// Joins every group into one list. The data function stores only each entry's index, and the test
// calls listas() again to fetch the entry. The groups and their entries must therefore come out in
// the same order on every call.
QList<Lista> listas()
{
    // Concatenation keeps each group's own order. An entry's index is the total size of the groups
    // before it plus its place inside its group, so adding an entry to an early group shifts every
    // later index. The data rows are rebuilt from this same function on each run, so that shift
    // stays consistent.
    QList<Lista> todas = listasDosPedidosEClientes();
    todas << listasCep();
    todas << listasEntrega();
    todas << listasCaixa();
    todas << listasCardapio();
    todas << listasClientes();
    todas << listasAcesso();
    todas << listasImpressao();
    todas << listasFiscal();
    todas << listasEstoque();
    todas << listasRelatorios();
    todas << listasVenda();
    todas << listasMesas();
    todas << listasPedidosJanelas();
    todas << listasPlataforma();
    todas << listasFidelidade();
    return todas;
}

} // namespace

// Data-driven check over every list. initTestCase builds one database for all rows, and
// cadaNomeNaSuaColuna runs once per entry of listas().
class TstColunasListas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // Runs once before all data rows rather than before each, so every list reads the same
    // database.
    void initTestCase() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    // Runs once after the last data row.
    void cleanupTestCase() { m_banco.destruir(); }

    // Each name of the enum where the statement puts its field, and a name for every column
    // the windows may read: the extra money columns of the formatted lists come after them.
    void cadaNomeNaSuaColuna_data()
    {
        // A row carries only the entry's index. A Lista holds a std::function, which a QTest data
        // column cannot carry unless its type is registered as a metatype.
        QTest::addColumn<int>("indice");
        // Built here only for the labels and the count.
        const QList<Lista> todas = listas();
        for (int i = 0; i < todas.size(); ++i)
            QTest::newRow(todas.at(i).nome) << i;
    }
    // Runs one entry's query and checks the model's fields against its enum. There must be exactly
    // Quantas pairs, no enum value twice, and every named field at its value's position. Any field
    // after Quantas must end in _exato.
    void cadaNomeNaSuaColuna()
    {
        QFETCH(int, indice);
        // Rebuilds all lists and takes this row's entry by the stored index. The index stays valid
        // because listas() yields the same sequence every time.
        const Lista lista = listas().at(indice);
        // A fresh model per row, so no fields from an earlier list remain.
        QSqlQueryModel m;
        lista.ler(&m);
        const QSqlRecord r = m.record();
        // A query that failed or yields no fields leaves an empty record. The message prints the
        // text the model last ran, so the broken statement can be seen.
        QVERIFY2(!r.isEmpty(), qPrintable(m.query().lastQuery()));
        // Ties the pairs to the enum. If ColunaMediaPedidos::Quantas is 2, its two pairs pass; a
        // name added to the enum without a pair here, or a pair without a name, makes the sizes
        // differ.
        QCOMPARE(lista.colunas.size(), lista.quantas);
        // Fewer fields than enum names would leave some name pointing past the last field.
        QVERIFY(r.count() >= lista.quantas);
        QSet<int> vistas;
        for (const auto &c : lista.colunas) {
            // Two pairs on one value would check one position twice and leave another unchecked,
            // while the counts still agreed. The message prints the repeated value.
            QVERIFY2(!vistas.contains(c.first), qPrintable(QString::number(c.first)));
            vistas.insert(c.first);
            // A nullptr name skips only this comparison. The pair still counts toward Quantas and
            // the duplicate check, as for the summed debt column named by its expression.
            if (c.second)
                QCOMPARE(r.fieldName(c.first), QString::fromUtf8(c.second));
        }
        // Extra fields are allowed only after Quantas and only with names ending in _exato. For
        // example, a list with Quantas 5 and six fields passes only if field 5 ends in _exato. A
        // column inserted in the middle instead shifts a named field and fails the name check
        // above.
        for (int c = lista.quantas; c < r.count(); ++c)
            QVERIFY2(r.fieldName(c).endsWith(QLatin1String("_exato")), qPrintable(r.fieldName(c)));
    }
};

// Generates a main that runs the slots without a GUI application. The moc include follows because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstColunasListas)
#include "tst_colunaslistas.moc"
