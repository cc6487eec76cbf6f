// Finishing an order from the order-entry page: the finish button gathers the bill, the page
// fills one EntradaVenda from its widgets and figures, and FinalizarVenda hands it to
// ServicoVenda, then issues the fiscal coupon, tells the print server and shows what the
// service said.
#include "sales/janelas/paginaatendimento.h"
#include "core/driverbanco.h"
#include "core/papel.h"
#include "core/repeticao.h"
#include "core/dinheiro.h"
#include "ui_paginaatendimento.h"

#include "access/servicoauditoria.h"
#include "sales/janelas/escolhaimpressoras.h"

#include "catalogue/precosabores.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/leituraconfig.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "printing/filaimpressao.h"
#include "sales/regrasvenda.h"
#include "sales/servicovenda.h"
#include "tables/calculoconta.h"
#include "tables/janelas/cupompedido.h"
#include "tables/janelas/fechamentoconta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QUuid>

namespace {

const QString TITULO_FALHA = QStringLiteral("Falha ao gerar pedido");

} // namespace

void PaginaAtendimento::setObservadorFinalizar(std::function<void(const QString &)> f)
{
    ServicoVenda::setObservador(std::move(f));
}

int PaginaAtendimento::resolverVendaIncerta()
{
    const int id = QueryUtility::Pedidos::LerChaveVenda(chaveVenda);
    if (id >= 0)
        vendaIncerta = false;
    if (id > 0)
        chaveVenda.clear();
    return id;
}

void PaginaAtendimento::carrinhoGravado(int atendimento)
{
    QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
    SomaCarrinho();
    if (modeloSelecao)
        modeloSelecao->clear();
    LimparValores(atendimento, ui->label_valor_2, ui->label_total_2, ui->label_valorentrega_2, ui->lineEdit_obsfinal);
}

void PaginaAtendimento::on_pushButton_finalizarcompra_2_clicked()
{
    ServicoAuditoria::registrar(QStringLiteral("Finalizar Compra on_pushButton_finalizarcompra_2_clicked"));
    // Roles compared for equality: a role not named, ADMIN included, is refused.
    const auto recusa = [this](const char *texto) {
        QMessageBox::critical(this, QStringLiteral("Enviar Dados"), QString::fromUtf8(texto));
    };
    if (configuracoes().tipoEstabelecimento == 1) {
        if (!temPapel({Papel::Gerente, Papel::Caixa}))
            return recusa("Somente Caixa pode enviar dados para venda!");
    } else if (tipoAtendimento == Atendimento::Balcao || tipoAtendimento == Atendimento::Mesa) {
        if (tipoAtendimento == Atendimento::Mesa && numeroMesa == 0)
            return recusa("Favor escolher uma mesa!");
        if (!temPapel({Papel::Caixa, Papel::Garcom}))
            return recusa("Somente Caixa e Garçom pode enviar dados!");
    } else if (tipoAtendimento == Atendimento::Telefone && !ehCaixa() && idEndereco == 0) {
        return recusa("Somente Caixa pode enviar dados para atendimento BALCÃO!");
    }

    // A sale whose commit got no answer is looked up by its key before anything is asked
    // or written again.
    if (vendaIncerta) {
        const int id = resolverVendaIncerta();
        if (id < 0) {
            QMessageBox::critical(this, TITULO_FALHA,
                                  QStringLiteral("Sem conexão com o banco de dados: ainda não foi possível conferir se "
                                                 "a venda anterior foi gravada. Tente de novo em instantes."));
            return;
        }
        if (id > 0) {
            carrinhoGravado(tipoAtendimento);
            QMessageBox::information(
                this, QStringLiteral("Venda já gravada"),
                QStringLiteral("A venda anterior foi gravada no pedido %1 e não foi gravada de novo.")
                    .arg(numeroCurto(id)));
            prontaParaNovaVenda();
            return;
        }
    }

    // Money is taken only into an open shift (a table's order is paid when its bill closes).
    if (tipoAtendimento != Atendimento::Mesa && turnoAbertoParaVenda && !turnoAbertoParaVenda())
        return;

    // The payment of this try only: nothing of an earlier bill window carries over.
    pagamentosConta.clear();
    modoPagto = 1;
    numParcelas = 1;
    comEntrada = false;
    desconto = Dinheiro();
    idBandeira = 0;
    valorPago = valorEntrada = Dinheiro();
    contaAberto = false;
    idVoucher = 0;
    descontoDeCupom = false;
    cashbackAplicado = Dinheiro();
    valoresParcelas.clear();
    voucherConta = Dinheiro();

    // A table's order is paid when its bill closes.
    if (tipoAtendimento != Atendimento::Mesa) {
        QSqlQueryModel vazio;
        FechamentoConta conta(conexao);
        const int dado = ui->comboBox_atendimento->currentData().toInt();
        const TipoFechamento tipo = dado == Atendimento::Consignacao ? TipoFechamento::ConsignacaoNova
            : dado == Atendimento::Crediario                         ? TipoFechamento::CrediarioNovo
                                                                     : TipoFechamento::PedidoNovo;
        conta.IniciarFechamento(0, &vazio, tipo, total, idCliente, cpf, impressoras->imprimirCupom);
        conta.setModal(true);
        conta.exec();
        cpf = conta.getCpf();
        if (!conta.getFechado())
            return;
        numParcelas = conta.getNumParcelas();
        modoPagto = conta.getModoPagto();
        desconto = conta.getDesconto();
        comEntrada = conta.getComEntrada();
        valorPago = conta.getValorPago();
        idBandeira = conta.getIdBandeira();
        impressoras->imprimirCupom = conta.getImprimirCupom();
        valorEntrada = conta.getValorEntrada();
        voucherConta = conta.getValorAntecipado();
        contaAberto = conta.getContaAberto();
        dataParcela = conta.getDataParcela();
        idVoucher = conta.getIdVoucher();
        descontoDeCupom = conta.getDescontoDeCupom();
        cashbackAplicado = conta.getCashbackAplicado();
        valoresParcelas = conta.getValoresParcelas();
        if (contaAberto) {
            idCliente = conta.getIdCliente();
            idEndereco = conta.getIdEndereco();
        }
        // The bill window's rows: what it charged, capped and in whole cents.
        pagamentosConta = conta.getPagamentos();
        if (pagamentosConta.isEmpty()) {
            const bool crediario = dado == Atendimento::Crediario;
            LinhaPagamento p;
            p.valor = crediario ? valorEntrada : total - desconto - voucherConta;
            p.troco = valorPago;
            p.modo = modoPagto;
            p.bandeira = idBandeira;
            p.caixa = sessao().idUsuario;
            p.data = Relogio::agora().toSecsSinceEpoch();
            pagamentosConta << p;
        }
    }

    if (ui->tableWidget_carrinho_2->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Carrinho de compras"),
                                 QStringLiteral("Carrinho de compras vazio!"));
        return;
    }

    // One key for the cart's sale, kept by every try and press until its outcome is known:
    // a try that committed is never written again.
    if (chaveVenda.isEmpty())
        chaveVenda = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A failed try (another station's unit met, a lost answer) runs again under the same key.
    const EntradaVenda entrada = entradaDaVenda();
    int resultado = repetirUnidade([&] { return FinalizarVenda(entrada); }, [](int r) { return r == 3; });
    if (resultado == 3 && vendaIncerta) {
        const int id = resolverVendaIncerta();
        if (id > 0) {
            carrinhoGravado(tipoAtendimento);
            resultado = 0;
        } else if (id < 0) {
            // The key stays with the cart: the next press looks the sale up before writing.
            QMessageBox::critical(
                this, TITULO_FALHA,
                QStringLiteral("A conexão com o banco de dados caiu ao confirmar a venda: ela pode ter "
                               "sido gravada.\nConfira antes de vender de novo: ao finalizar outra vez, "
                               "o sistema verifica se ela já foi gravada."));
            return;
        }
    }
    chaveVenda.clear();

    switch (resultado) {
    case 0:
        break;
    case 1:
        QMessageBox::critical(this, QStringLiteral("Endereço"), QStringLiteral("Favor Selecionar um endereço!"));
        return;
    case 2:
        QMessageBox::critical(this, QStringLiteral("Modo de pagamento"),
                              QStringLiteral("Selecione modo de pagamento!"));
        return;
    case 3:
        QMessageBox::critical(this, TITULO_FALHA,
                              conflitoEntreEstacoes(conexao ? conexao->db : QSqlDatabase::database())
                                  ? textoConflito()
                                  : QStringLiteral("Falha ao gravar pedido!!!"));
        return;
    case 5:
        QMessageBox::critical(this, QStringLiteral("Erro no parcelamento"),
                              QStringLiteral("Favor selecionar número de parcelas"));
        return;
    default:
        return;
    }
    emit vendaGravada(tipoAtendimento);
    prontaParaNovaVenda();
}

void PaginaAtendimento::prontaParaNovaVenda()
{
    idCliente = 0;
    idEndereco = 0;
    idMesa = 0;
    numeroMesa = 0;
    nomeMesa.clear();
    ui->lineEdit_filtrar_2->clear();
    ui->checkBox_retirarBalcao->setChecked(false);
    if (ehGarcom())
        on_comboBox_atendimento_activated(ui->comboBox_atendimento->findData(Atendimento::Mesa));
    else
        SetarTabDefault(-1);
    ui->checkBox_viagem->setChecked(false);
    mostrarCupom();
    if (configuracoes().tipoEstabelecimento == 1)
        ui->checkBox_viagem->setEnabled(false);
    cpf.clear();
}

EntradaVenda PaginaAtendimento::entradaDaVenda() const
{
    EntradaVenda e;
    e.atendimento = TipoAtendimento(tipoAtendimento);
    e.idCliente = idCliente;
    e.idEndereco = idEndereco;
    e.documento = cpf;
    e.viagem = ui->checkBox_viagem->isChecked();
    e.retirada = ui->checkBox_retirarBalcao->isChecked();
    e.obsFinal = ui->lineEdit_obsfinal->text();
    e.idMesa = idMesa;
    e.numMesa = numeroMesa;
    e.pessoas = numPessoas;
    e.nomeMesa = nomeMesa;
    e.idConsignado = idConsignado;
    e.valorItens = subtotal;
    e.total = total;
    e.taxaEntrega = taxaEntrega;
    e.descontoEntrega = entregaIsenta;
    e.desconto = desconto;
    e.voucher = voucherConta;
    e.promocao = descontoPromocao;
    e.pago = valorPago;
    e.idVoucher = idVoucher;
    e.descontoDeCupom = descontoDeCupom;
    e.cashbackAplicado = cashbackAplicado;
    e.modoPagto = modoPagto;
    e.pagamentos = pagamentosConta;
    e.contaAberto = contaAberto;
    e.numParcelas = numParcelas;
    e.comEntrada = comEntrada;
    e.entrada = valorEntrada;
    e.valoresParcelas = valoresParcelas;
    e.primeiroVencimento = dataParcela;
    e.impressora = impressoras->impressora(EscolhaImpressoras::Atendimento);
    e.impressora2 = impressoras->impressora(EscolhaImpressoras::Atendimento2);
    e.gaveta = impressoras->estacaoTemImpressora() && impressoras->temGaveta(EscolhaImpressoras::Atendimento);
    e.vias = configuracoes().numVias;
    e.sat = sessao().modoSat != 0;
    e.usuario = sessao().usuario;
    e.idUsuario = sessao().idUsuario;
    e.caixa = ehCaixa();
    e.estacao = sessao().apelidoEstacao;
    e.controleIngredientes = controleCozinhaLigado();
    e.regraDosSabores = regraSabores();
    e.esperaEntrega = configuracoes().tempoDelivery;
    e.esperaBalcao = configuracoes().tempoBalcao;
    return e;
}

int PaginaAtendimento::FinalizarVenda(EntradaVenda e)
{
    // A list read on a session lost since has no rows left to read: a try after one that
    // failed sells the cart that try read; otherwise the cart is read again.
    if (!DriverBanco::resultadoVivo(modeloCarrinho->query()) && carrinhoDaTentativa.isEmpty())
        QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
    if (DriverBanco::resultadoVivo(modeloCarrinho->query()))
        carrinhoDaTentativa = itensCarrinho(modeloCarrinho);
    e.carrinho = carrinhoDaTentativa;
    e.chave = chaveVenda;
    e.incerta = vendaIncerta;

    const ResultadoVenda r = ServicoVenda(conexao ? conexao->db : QSqlDatabase::database()).finalizar(e);
    vendaIncerta = r.incerta;
    switch (r.status) {
    case StatusVenda::SemEndereco:
        return 1;
    case StatusVenda::SemModoPagamento:
        return 2;
    case StatusVenda::EntradaSemParcelas:
        return 5;
    default:
        break;
    }
    // A phone order fetched at the counter pays no fee.
    if (e.retirada)
        taxaEntrega = Dinheiro();

    // The sale is stored (by this try or an earlier one): the cart and the figures as the
    // database now has them.
    const auto concluida = [&] {
        carrinhoDaTentativa.clear();
        QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
        AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
        SomaCarrinho();
        if (modeloSelecao)
            modeloSelecao->clear();
        LimparValores(int(e.atendimento), ui->label_valor_2, ui->label_total_2, ui->label_valorentrega_2,
                      ui->lineEdit_obsfinal);
    };

    switch (r.status) {
    case StatusVenda::Gravada:
        // The coupon once the sale is stored: no lock is held while the device works.
        if (r.emitirCupom)
            emitirCupomDoPedido(conexao, this, r.idPedido, subtotal, e.impressora, impressoras->imprimirCupom,
                                e.documento, false);
        for (const QString &espec : r.avisarImpressoras)
            avisaServidorImpressao(espec);
        if (r.imprimirCarne)
            emit carneParaImprimir(r.idPedido);
        concluida();
        return 0;
    case StatusVenda::JaGravada:
        if (e.incerta)
            chaveVenda.clear();
        concluida();
        return 0;
    case StatusVenda::Recusada:
        carrinhoDaTentativa.clear();
        if (r.carrinhoMudou) {
            QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
            AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
            SomaCarrinho();
        }
        for (const AvisoVenda &a : r.avisos)
            QMessageBox::critical(this, a.titulo, a.texto);
        return 4;
    default:
        return 3;
    }
}

bool PaginaAtendimento::AtualizaVoucherPromocao(int idPedido)
{
    return aplicarPromocaoQuantidade(idPedido);
}
