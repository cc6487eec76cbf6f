// The parts of the bill window (FechamentoConta): each owns a group of the form's controls
// and their slots, named on_<control>_<signal> and connected by name when the part is built
// (ligarPorNome). They share the window's form and its DadosFechamento, and show new figures
// through the window's AtualizaValores.
#pragma once

#include "tables/janelas/dadosfechamento.h"

#include <QObject>
#include <QSqlDatabase>

class FechamentoConta;
class Login;
class ModoPagamentoConta;
class ParcelasConta;
class DescontosConta;
class ImpressoraConta;
class QAbstractButton;
class QSqlQueryModel;
class QWidget;
namespace Ui {
class FechamentoConta;
}

namespace ContaJanela {
// A new caption that keeps the button's key.
void legenda(QAbstractButton *botao, const QString &texto);
// The keypad started at the amount given, as staff type it.
Dinheiro valorDoTeclado(Dinheiro inicial = Dinheiro());
// The table's cover charge for that many people, when the store charges one.
Dinheiro couvertDaMesa(int pessoas);
} // namespace ContaJanela

class ParteConta : public QObject
{
public:
    explicit ParteConta(FechamentoConta *janela);

protected:
    ContaCalculo estado() const;
    void atualizar();
    // The window closes itself shortly (the opener reads the getters after exec()).
    void fecharEmInstantes();
    Login *conexao() const;
    QSqlDatabase banco() const;
    ModoPagamentoConta &modo() const;
    ParcelasConta &parcelas() const;
    DescontosConta &descontos() const;
    ImpressoraConta &impressao() const;

    FechamentoConta *janela;
    Ui::FechamentoConta *ui;
    DadosFechamento &c;
};

// "Formas de Pagamento": the store's payment modes; choosing one asks its amount, brand,
// split or plan.
class ModoPagamentoConta : public ParteConta
{
    Q_OBJECT
public:
    explicit ModoPagamentoConta(FechamentoConta *janela);
    int modoEscolhido() const;

public slots:
    void ComboMdPagto();
    void on_comboBox_modopagamento_activated(int index);

private:
    QSqlQueryModel *modeloModos;
};

// The instalment plan: how many, with or without a down payment, the down payment and the
// first instalment's date.
class ParcelasConta : public ParteConta
{
    Q_OBJECT
public:
    explicit ParcelasConta(FechamentoConta *janela);
    void mostrarDataParcela();
    void desabilitar();
    // A new discount or voucher is spread over the plan as its entry mode stands; false when
    // none is chosen.
    bool reaplicarEntrada();

public slots:
    Dinheiro calcParcela();
    void on_radioButton_comEntrada_clicked();
    void on_radioButton_semEntrada_clicked();

private slots:
    void on_spinBox_parcelas_valueChanged(int n);
    void on_pushButton_entrada_clicked();
    void on_pushButton_dataParcela_clicked();
};

// What is taken off or waived: the discount (or fine on a late instalment), the voucher,
// a coupon's code, the service charge and the cover charge; and the customers' cashback.
class DescontosConta : public ParteConta
{
    Q_OBJECT
public:
    explicit DescontosConta(FechamentoConta *janela);
    bool liberaDesconto();

public slots:
    bool atualizaCashBack();
    void on_pushButton_cupom_clicked();

private slots:
    void on_pushButton_desconto_clicked();
    void on_pushButton_voucher_clicked();
    void on_checkBox_taxaServico_clicked(bool checked);
    void on_checkBox_couvert_clicked(bool checked);
};

// The bill printer of this station, the fiscal coupon box and what was paid before on a
// table.
class ImpressoraConta : public ParteConta
{
    Q_OBJECT
public:
    explicit ImpressoraConta(FechamentoConta *janela);
    QString impressora() const { return escolhida; }
    bool temGaveta() const;
    // After a closing: the print server is told its queue has work.
    void caudaFechamento();

public slots:
    void enviaPrintAmqp(const QString &impressora);

private slots:
    void on_comboBox_impressoras_activated(const QString &texto);
    void on_checkBox_imprimircupom_clicked();
    void on_pushButton_imprParcial_clicked();

private:
    QSqlQueryModel *modeloImpressoras;
    QString escolhida;
};

// The buttons the service writes for: the bill printed ("Imprimir Conta"), a partial
// payment, the bill put on a customer's account and the closing itself; what the service
// answered is shown here.
class GravacaoConta : public ParteConta
{
    Q_OBJECT
public:
    explicit GravacaoConta(FechamentoConta *janela);

private slots:
    void on_pushButton_imprimirrecibo_clicked();
    void on_pushButton_pagtoParcial_clicked();
    void on_pushButton_aberto_clicked();
    void on_pushButton_fecharconta_clicked();

private:
    ServicoConta servicoConta();
    // What the bill charges as the service takes it.
    EntradaConta entrada() const;
    // The key of the last write whose outcome is not known (its answer was lost): every
    // press carries it until the service answers anything but a failure.
    EntradaConta comChave(EntradaConta e);
    void guardarChave(const ResultadoConta &r);
    // The kinds the service writes: what it answered, shown.
    void fecharNoServico();
    void mostrarMesa(const ContaMesaLida &lida);
    // A write of a table's bill the service did not make: the new figures and why. A
    // failure is told under tituloFalha when one is given.
    void mostrarRecusa(const QString &titulo, const ResultadoConta &r, const QString &tituloFalha = QString());
    // The customers' cashback as it is after another bill spent it.
    void cashbackGasto(const QString &titulo, const ResultadoConta &r);

    QString chaveTentativa;
};
