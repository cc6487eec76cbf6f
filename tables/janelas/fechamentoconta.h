// The bill window ("Pagamento de Conta"): settles one bill of eight kinds (TipoFechamento)
// — a table, a consigned order, one instalment, a new order, a new consignment, a new
// credit sale, several instalments and a customer's open-account orders. The opener
// constructs it, calls one set-up operation, runs exec() and reads the getters. For the
// new orders it writes nothing: the opener writes the order from the getters. For the
// others ServicoConta writes the closing; the window gathers what it charges, asks the
// service and shows what happened.
#pragma once

#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"
#include "tables/servicoconta.h"

#include <QDateTime>
#include <QDialog>
#include <QModelIndexList>
#include <QSqlDatabase>
#include <QVariantList>

class Login;
class QAbstractButton;
class QSqlQueryModel;
class QTimer;
namespace Ui {
class FechamentoConta;
}

class FechamentoConta : public QDialog
{
    Q_OBJECT
public:
    explicit FechamentoConta(Login *conexao, QWidget *parent = nullptr);
    ~FechamentoConta() override;

    // A table, a consigned order, one instalment: the clicked row of the opener's list
    // (LerMesasAbertas, LerPedidosPagamento, the booklet lists), read by its columns'
    // names; the new orders: row 0 of an empty model, the order's total, customer, CPF and
    // coupon choice.
    void IniciarFechamento(int linha, const QSqlQueryModel *modelo, TipoFechamento tipo, Dinheiro total, int idCliente,
                           const QString &cpf, bool imprimirCupom);
    // Several instalments: one index per selected instalment of a booklet list.
    void PagarParcelas(const QModelIndexList &indices, const QSqlQueryModel *modelo, TipoFechamento tipo);
    // Open-account orders: the selected cells of the open-account list
    // (QueryUtility::Fechamento::LerContasAberto); several cells of one order count once.
    void PagarContasAberto(const QModelIndexList &indices, const QSqlQueryModel *modelo);

    bool getFechado() const { return fechado; }
    int getNumParcelas() const { return numParcelas; }
    int getModoPagto() const { return modoPagto; }
    QString getNomeModoPagto() const { return nomeModoPagto; }
    int getIdBandeira() const { return idBandeira; }
    QString getCpf();
    Dinheiro getValorPago() const { return valorPago; }
    // The discount taken off the bill, the cashback applied included, never above what was due.
    Dinheiro getDesconto() const { return descontoAplicado; }
    // The voucher taken off the bill.
    Dinheiro getValorAntecipado() const { return voucherAplicado; }
    Dinheiro getValorParcela() const { return valorParcela; }
    bool getComEntrada() const { return comEntrada; }
    bool getImprimirCupom() const { return imprimirCupom; }
    Dinheiro getValorEntrada() const { return valorEntrada; }
    bool getContaAberto() const { return contaAberto; }
    int getIdEndereco() const { return idEndereco; }
    int getIdCliente() const { return idCliente; }
    QDateTime getDataParcela() const { return dataParcela; }
    // The payment rows: what it charged, capped and in whole cents.
    QList<LinhaPagamento> getPagamentos() const { return pagamentos; }
    QVariantList getValores() const { return listasPagamento(pagamentos).valores; }
    QVariantList getTrocos() const { return listasPagamento(pagamentos).trocos; }
    QVariantList getModos() const { return listasPagamento(pagamentos).modos; }
    QVariantList getBandeiras() const { return listasPagamento(pagamentos).bandeiras; }
    // The cashier of each payment row.
    QVariantList getParcelas() const { return listasPagamento(pagamentos).caixas; }
    QVariantList getDatas() const { return listasPagamento(pagamentos).datas; }
    // The customers' cashback the bill used: what the opener spends (0 when a coupon
    // replaced the discount).
    Dinheiro getCashbackAplicado() const { return cashbackAplicado; }
    // The customer's voucher the bill used (0 when none was used): the sale's service marks
    // it used in the sale's unit.
    int getIdVoucher() const;
    // The discount or voucher came from a coupon, not typed at F4 or F5.
    bool getDescontoDeCupom() const { return descontoDeCupom; }
    // Each instalment of the plan, adding up to what is paid in instalments (the remainder
    // cent on the last).
    QList<Dinheiro> getValoresParcelas() const;

public slots:
    Dinheiro calcParcela();
    void enviaPrintAmqp(const QString &impressora);
    void AtualizaValores();
    void ComboMdPagto();
    void CloseAll();
    bool atualizaCashBack();

private slots:
    void on_comboBox_impressoras_activated(const QString &texto);
    void on_pushButton_desconto_clicked();
    void on_pushButton_imprimirrecibo_clicked();
    void on_pushButton_fecharconta_clicked();
    void on_checkBox_imprimircupom_clicked();
    void on_comboBox_modopagamento_activated(int index);
    void on_pushButton_voucher_clicked();
    void on_spinBox_parcelas_valueChanged(int n);
    void on_radioButton_comEntrada_clicked();
    void on_radioButton_semEntrada_clicked();
    void on_pushButton_entrada_clicked();
    void on_pushButton_aberto_clicked();
    void on_pushButton_cupom_clicked();
    void on_pushButton_pagtoParcial_clicked();
    void on_pushButton_imprParcial_clicked();
    void on_checkBox_taxaServico_clicked(bool checked);
    void on_pushButton_dataParcela_clicked();
    void on_checkBox_couvert_clicked(bool checked);

private:
    ContaCalculo estado() const;
    void mostrarDataParcela();
    void desabilitarParcelas();
    void linhasDePedidoNovo();
    void legenda(QAbstractButton *botao, const QString &texto);
    bool liberaDesconto();
    int modoEscolhido() const;
    QSqlDatabase banco() const;
    ServicoConta servicoConta();
    // What the bill charges as the service takes it.
    EntradaConta entrada() const;
    // The key of the last write whose outcome is not known (its answer was lost): every
    // press carries it until the service answers anything but a failure.
    EntradaConta comChave(EntradaConta e);
    void guardarChave(const ResultadoConta &r);
    QString chaveTentativa;
    CashbackConta cashbackConta() const;
    void caudaFechamento();
    void iniciarTimer();
    QDateTime dataReferencia() const;
    // One payment of the chosen mode, brand and cashier.
    LinhaPagamento linhaPagamento(Dinheiro pago, Dinheiro entregue, qint64 momento) const;
    // The kinds the service writes: what it answered, shown.
    void fecharNoServico();
    void mostrarMesa(const ContaMesaLida &lida);
    // A write of a table's bill the service did not make: the new figures and why. A
    // failure is told under tituloFalha when one is given.
    void mostrarRecusa(const QString &titulo, const ResultadoConta &r, const QString &tituloFalha = QString());
    // The customers' cashback as it is after another bill spent it.
    void cashbackGasto(const QString &titulo, const ResultadoConta &r);

    Ui::FechamentoConta *ui;
    Login *conexao;
    QString impressora;
    QSqlQueryModel *modeloImpressoras;
    QSqlQueryModel *modeloModos;

    TipoFechamento tipoFechamento = TipoFechamento::Mesa;
    int idMesa = 0;
    int idPedido = 0;
    int numPessoas = 0;
    int numMesa = 0;
    int idCliente = 0;
    Dinheiro valor;
    double percDesconto = 0.0;
    Dinheiro desconto;
    Dinheiro valorPago;
    Dinheiro servico;
    Dinheiro couvert;
    Dinheiro voucher;
    Dinheiro cashback;
    Dinheiro cashbackNoDesconto; // the part of desconto that is cashback
    Dinheiro totalPago;
    Dinheiro servicoRetirado;
    Dinheiro total;
    Dinheiro valorEntrada;
    Dinheiro valorParcela;
    Dinheiro valorBase;
    double divisorServico = 0.0; // the store's service figure: 10 charges a tenth
    Dinheiro descontoAplicado;
    Dinheiro cashbackAplicado;
    Dinheiro voucherAplicado;
    Dinheiro devido;
    bool pagoInsuficiente = false;
    int numParcelas = 0;
    bool comEntrada = true;
    QDateTime dataBase;
    QDateTime dataParcela;
    qint64 vencimento = 0;
    int diasAtraso = 0;
    int idParcela = 0;
    QList<Dinheiro> parcelasSelecionadas; // several instalments
    int modoPagto = 0;
    QString nomeModoPagto;
    int idBandeira = 0;
    QList<LinhaPagamento> pagamentos;
    bool imprimirCupom = false;
    QString cpf;
    bool fechado = false;
    bool contaAberto = false;
    int idEndereco = 0;
    int idVoucher = 0;
    bool descontoDeCupom = false;
    bool voucherDoCliente = false;
    int semTaxaServico = 0;
    int semCouvert = 0;
    QList<int> clientesCashback;
    QString cashbackLigado, diasCashback, percCashback;
    int descontoComSenha = 1;
    int descontoEmReais = 0;
    QTimer *timerFechar;

    // What the window showed when it opened, read again under the lock before each write.
    ContaMesaVista vistaMesa;           // a table
    Dinheiro descontoGuardado;          // a table: the order's stored discount, voucher included
    Dinheiro totalVisto;                // a consigned order
    Dinheiro descontoVisto;             // a consigned order
    QList<ParcelaVista> parcelasVistas; // instalments
    QList<int> pedidosVistos;           // open-account orders
    bool cashbackFaltou = false;        // the last atualizaCashBack found the credit spent
};
