// The bill window ("Pagamento de Conta"): settles one bill of eight kinds — a table (0), a
// consigned order (1), one instalment (2), a new order (3), a new consignment (4), a new
// credit sale (5), several instalments (6) and a customer's open-account orders (7). The
// opener constructs it, calls one set-up operation, runs exec() and reads the getters.
// For the new orders (3 to 5) it writes nothing: the opener writes the order from the
// getters. For the others it writes the closing in one transaction.
#pragma once

#include "core/transacao.h"
#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"

#include <QDateTime>
#include <QDialog>
#include <QModelIndexList>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariantList>

class Login;
class QAbstractButton;
class QAbstractItemModel;
class QSqlQueryModel;
class QTimer;
namespace Ui { class FechamentoConta; }

class FechamentoConta : public QDialog
{
    Q_OBJECT
public:
    explicit FechamentoConta(Login *conexao, QWidget *parent = nullptr);
    ~FechamentoConta() override;

    // Kinds 0 to 2: the clicked row of the opener's list (open tables, consigned orders,
    // instalments); kinds 3 to 5: row 0 of an empty model, the order's total, customer,
    // CPF and coupon choice.
    void IniciarFechamento(int linha, QAbstractItemModel *modelo, int tipo, double total, int idCliente,
                           const QString &cpf, bool imprimirCupom);
    // Kind 6: one index per selected instalment of the instalments list.
    void PagarParcelas(const QModelIndexList &indices, QAbstractItemModel *modelo, int tipo);
    // Kind 7: the selected cells of the open-account list (QueryUtility::LerContasAberto);
    // several cells of one order count once.
    void PagarContasAberto(const QModelIndexList &indices, QAbstractItemModel *modelo);

    bool getFechado() const { return fechado; }
    int getNumParcelas() const { return numParcelas; }
    int getModoPagto() const { return modoPagto; }
    QString getNomeModoPagto() const { return nomeModoPagto; }
    int getIdBandeira() const { return idBandeira; }
    QString getCpf();
    double getValorPago() const { return valorPago; }
    // The discount taken off the bill, the cashback applied included, never above what was due.
    double getDesconto() const { return descontoAplicado; }
    // The voucher taken off the bill.
    double getValorAntecipado() const { return voucherAplicado; }
    double getValorParcela() const { return valorParcela; }
    bool getComEntrada() const { return comEntrada; }
    bool getImprimirCupom() const { return imprimirCupom; }
    double getValorEntrada() const { return valorEntrada; }
    bool getContaAberto() const { return contaAberto; }
    int getIdEndereco() const { return idEndereco; }
    int getIdCliente() const { return idCliente; }
    QDateTime getDataParcela() const { return dataParcela; }
    QVariantList getValores() const { return listasPagamento(pagamentos).valores; }
    QVariantList getTrocos() const { return listasPagamento(pagamentos).trocos; }
    QVariantList getModos() const { return listasPagamento(pagamentos).modos; }
    QVariantList getBandeiras() const { return listasPagamento(pagamentos).bandeiras; }
    // The cashier of each payment row.
    QVariantList getParcelas() const { return listasPagamento(pagamentos).caixas; }
    QVariantList getDatas() const { return listasPagamento(pagamentos).datas; }
    // The customers' cashback the bill used: what the opener spends (0 when a coupon
    // replaced the discount).
    double getCashbackAplicado() const { return cashbackAplicado; }
    // The customer's voucher the bill used (0 when none was used): the opener marks it used
    // in its own transaction with fechaVoucher.
    int getIdVoucher() const;
    // Each instalment of the plan, adding up to what is paid in instalments (the remainder
    // cent on the first).
    QList<double> getValoresParcelas() const;

    // Marks an unused voucher as used now ("dd/MM/yy hh:mm"); false when it was used
    // already or does not exist. Runs on the default connection, inside the caller's
    // transaction if one is open.
    static bool fechaVoucher(int idVoucher);

    // The pieces of the close routine, usable without a window.
    struct Parcela
    {
        int numero = 0;
        double valor = 0.0;
        qint64 vencimento = 0;
        int pago = 0;
        int modo = 0;
    };
    // Schedule A (paid now in cash, card or split) or B (any other code).
    static QList<Parcela> cronograma(bool esquemaA, const QList<double> &valores, bool comEntrada,
                                     int modoPagto, const QDateTime &agora, const QDateTime &dataBase,
                                     const QDateTime &dataParcela);
    // The booklet text of an order's instalments (the model of LerParcelamentoPedido), with
    // the whole order number and "n/highest number": empty when none is still unpaid.
    static QString textoCarne(const QAbstractItemModel *parcelas, int idPedido, const QString &loja);
    // The open-account payment receipt: five lines ending CR LF.
    static QByteArray reciboContaAberto(const QString &loja, double valor, const QDate &dia);

public slots:
    double calcParcela();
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

protected:
    // The commit of a closing; tests put a failing one in its place.
    virtual bool confirmarTransacao();

private:
    ContaCalculo estado() const;
    void mostrarDataParcela();
    void desabilitarParcelas();
    void linhasDePedidoNovo();
    void legenda(QAbstractButton *botao, const QString &texto);
    bool liberaDesconto();
    int modoEscolhido() const;
    QSqlDatabase banco() const;
    // The closing's unit of work: begun here, ended by confirmarTransacao or desfazer.
    bool iniciarTransacao();
    void desfazer();
    void caudaFechamento();
    void iniciarTimer();
    QDateTime dataReferencia() const;
    bool gravarPagamentos(int pedido);
    // One payment of the chosen mode, brand and cashier.
    LinhaPagamento linhaPagamento(double pago, double entregue, qint64 momento) const;
    QList<LinhaPagamento> pagamentosComValor() const;
    bool fecharMesa();
    // Kind 0 under the table's lock, in the open unit: the bill still as shown. On a change
    // the unit is rolled back, the window shows the new figures and the cashier is told.
    bool mesaConfere(const QString &titulo);
    void mostrarMesa(const ContaMesaLida &lida);
    // The customers' cashback read again after another bill spent it.
    void cashbackGasto(const QString &titulo);
    bool fecharConsignado();
    void pagarParcela();
    void pagarVariasParcelas();
    bool pagarContasAberto();

    Ui::FechamentoConta *ui;
    Login *conexao;
    std::optional<Transacao> m_transacao;
    QString impressora;
    QSqlQueryModel *modeloImpressoras;
    QSqlQueryModel *modeloModos;
    QPointer<QAbstractItemModel> modelo;
    QModelIndexList indices;

    int tipoFechamento = 0;
    int idMesa = 0;
    int idPedido = 0;
    int numPessoas = 0;
    int numMesa = 0;
    int idCliente = 0;
    double valor = 0.0;
    double percDesconto = 0.0;
    double desconto = 0.0;
    double valorPago = 0.0;
    double servico = 0.0;
    double couvert = 0.0;
    double voucher = 0.0;
    double cashback = 0.0;
    double cashbackNoDesconto = 0.0;   // the part of desconto that is cashback
    double totalPago = 0.0;
    double servicoRetirado = 0.0;
    double total = 0.0;
    double valorEntrada = 0.0;
    double valorParcela = 0.0;
    double valorBase = 0.0;
    double taxaServico = 0.0;
    double descontoAplicado = 0.0;
    double cashbackAplicado = 0.0;
    double voucherAplicado = 0.0;
    double devido = 0.0;
    bool pagoInsuficiente = false;
    int numParcelas = 0;
    bool comEntrada = true;
    QDateTime dataBase;
    QDateTime dataParcela;
    qint64 vencimento = 0;
    int diasAtraso = 0;
    int idParcela = 0;
    QList<double> parcelasSelecionadas;   // kind 6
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
    bool voucherDoCliente = false;
    int semTaxaServico = 0;
    int semCouvert = 0;
    QList<int> clientesCashback;
    QString cashbackLigado, diasCashback, percCashback;
    int descontoComSenha = 1;
    int descontoEmReais = 0;
    QTimer *timerFechar;

    // What the window showed when it opened, read again under the lock before each write.
    ContaMesaVista vistaMesa;            // kind 0
    double descontoGuardado = 0.0;       // kind 0: the order's stored discount, voucher included
    qint64 totalVisto = 0;               // kind 1, in cents
    qint64 descontoVisto = 0;            // kind 1, in cents
    QList<ParcelaVista> parcelasVistas;  // kinds 2 and 6
    QList<int> pedidosVistos;            // kind 7
    bool cashbackFaltou = false;         // the last atualizaCashBack found the credit spent
};
