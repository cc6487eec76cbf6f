// "Cadastro de Cliente": finds or registers a customer and their delivery addresses, and
// hands the chosen customer, address and delivery fee back to the window that opened it.
// The fee comes from the district's fee or from the street's road distance (asked of the
// online platform once and stored), plus the building or condominium extra.
//
// Openers construct it on their stack with their connection holder, optionally call
// SetValues, make it modal and run exec(); getIdCliente, getIdEndereco and getTaxaEntrega
// give 0, 0 and no fee unless the window was closed with "Pedido". The text getters hold the
// last customer loaded and the last address chosen.
//
// The form's customer list (groupBox_4) is a part of its own, ListaClientes
// (listaclientes.h), and so is its street search (frame_3), BuscaEnderecos
// (buscaenderecos.h); each owns its widgets' slots. The window keeps the customer's record
// and the search tick (cliente.cpp); what they share is cliente_interno.h (cliente_dados.cpp).
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class Login;
class QLineEdit;
class QPushButton;
struct DadosCliente;
namespace Ui {
class Cliente;
}

class Cliente : public QDialog
{
    Q_OBJECT
public:
    explicit Cliente(Login *conexao, QWidget *parent = nullptr);
    ~Cliente() override;

    // Reopens the window on a known customer (the search text shown for it) and address.
    void SetValues(const QString &procura, int id, int idEnd);

    int getIdCliente() const;
    int getIdEndereco() const;
    std::optional<Dinheiro> getTaxaEntrega() const;
    QString getNome() const;
    QString getCelular() const;
    QString getFone() const;
    QString getRua() const;
    QString getNumero() const;
    QString getBairro() const;

    // The customer search of the list (at most 20 rows); the save runs it too.
    void procuraCliente(const QString &procura);

private slots:
    // The search tick: the customer, street and condominium searches whose text changed.
    void SearchData();
    void on_pushButton_fechar_clicked();
    void on_pushButton_gravar_clicked();
    void on_pushButton_endereco_clicked();
    void on_pushButton_calendario_clicked();
    void on_pushButton_coord_clicked();
    void on_pushButton_km_clicked();
    void on_pushButton_mapa_clicked();
    void on_pushButton_celular_clicked();
    void on_pushButton_fone_clicked();
    void on_pushButton_cpf_clicked();

private:
    bool buscaGoogleMaps(const QString &busca);
    void entradaFone(QString valor, QLineEdit *botao, const QString &msg);
    void entradaCPF(QString *valor, QPushButton *botao, const QString &msg);

    Ui::Cliente *ui;
    std::unique_ptr<DadosCliente> d;
    QTimer timerBusca;
};
