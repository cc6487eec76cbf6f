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
// The window is split over several sources: cliente.cpp (construction, the pick and the
// buttons that open other windows), cliente_busca.cpp (the customer search and loading),
// cliente_gravacao.cpp (saving, deleting addresses, phone and CPF entry),
// cliente_distancia.cpp (distances, coordinates, km and route), cliente_taxa.cpp (the
// fee), cliente_enderecos.cpp (stored addresses and the street search) and
// cliente_condominio.cpp (condominium streets).
#pragma once

#include "delivery/taxaentrega.h"

#include <QDialog>
#include <QJsonDocument>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>
#include <optional>

class Login;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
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

    int getIdCliente() const { return idClienteEscolhido; }
    int getIdEndereco() const { return idEnderecoEscolhido; }
    std::optional<Dinheiro> getTaxaEntrega() const { return taxaEscolhida; }
    QString getNome() const { return nome; }
    QString getCelular() const { return celular; }
    QString getFone() const { return fone; }
    QString getRua() const { return rua; }
    QString getNumero() const { return numero; }
    QString getBairro() const { return bairro; }

    // The customer search of the list (at most 20 rows); the save runs it too.
    void procuraCliente(const QString &procura);

private slots:
    bool updateKm(int logNu, const QString &km);
    std::optional<Dinheiro> procuraBairro(int bai_nu, const QString &cep);
    QString montaRua(const QString &rua);
    void on_pushButton_fechar_clicked();
    void on_pushButton_gravar_clicked();
    void on_tableView_clientes_doubleClicked(const QModelIndex &index);
    void on_comboBox_estados_activated(const QString &arg1);
    void on_comboBox_cidade_activated(const QString &arg1);
    void on_pushButton_apagar_clicked();
    void on_tableView_clientes_clicked(const QModelIndex &index);
    void on_tableView_endcadast_clicked(const QModelIndex &index);
    void on_tableView_enderecos_clicked(const QModelIndex &index);
    void MostrarRuas();
    void on_pushButton_fechar_2_clicked();
    void MostrarClientes();
    void SelecionaEndereco(int linha);
    void AtualizaDados();
    void SearchData();
    void Task_SearchCliente(QString *procuranome);
    void Task_SearchAddress(QString *procuraendereco, QString *procurabairro, QString *cep);
    void LimparEndereco(bool flag);
    void SelLinhaEndereco(int linha);
    void LimparCliente(bool flag);
    void on_pushButton_endereco_clicked();
    void MostrarEnderecos(bool novo);
    void LerRuasEntrega(const QString &rua, const QString &bairro, const QString &cep, const QString &bdCep);
    bool ChecaEndereco(int linha, QSqlQueryModel *model);
    void on_pushButton_novocondo_clicked();
    void on_tableView_condominio_clicked(const QModelIndex &index);
    void MostrarRuasCondominio();
    void on_pushButton_novarua_clicked();
    void on_tableView_condominio_activated(const QModelIndex &index);
    void Task_SearchCondo(QString *procuracondo);
    void on_tableView_endcadast_doubleClicked(const QModelIndex &index);
    void on_pushButton_calendario_clicked();
    void on_pushButton_clicked();
    void on_pushButton_voucher_clicked();
    void on_pushButton_online_clicked();
    bool buscaGoogleMaps(const QString &busca);
    void on_pushButton_coord_clicked();
    void on_pushButton_mapa_clicked();
    void on_pushButton_celular_clicked();
    void on_pushButton_fone_clicked();
    void entradaFone(QString valor, QLineEdit *botao, const QString &msg);
    void entradaCPF(QString *valor, QPushButton *botao, const QString &msg);
    void on_pushButton_cpf_clicked();
    void on_pushButton_km_clicked();
    void on_tableView_enderecos_doubleClicked(const QModelIndex &index);
    void on_pushButton_ranking_clicked();
    void on_pushButton_alterarTaxas_clicked();

private:
    // While a slot waits (a box, a keypad, another window, a distance reply) the search
    // tick is served by the nested event loop; it must not change the lists or the fee
    // under the slot, so it does nothing until the slot returns.
    class Ocupado
    {
    public:
        explicit Ocupado(Cliente *c) : m_c(c) { ++m_c->ocupado; }
        ~Ocupado() { --m_c->ocupado; }
        Ocupado(const Ocupado &) = delete;
        Ocupado &operator=(const Ocupado &) = delete;

    private:
        Cliente *m_c;
    };

    QSqlDatabase banco() const;
    bool porBairro() const;
    bool confeccao() const;
    QString chaveMapa() const;
    // The store as the distance service's origin: its coordinates without blanks, else
    // its address.
    QString origemDistancia() const;
    std::optional<Dinheiro> calculaTaxaKm(double km) const;
    std::optional<Dinheiro> somaExtraCondo(int bai_nu, std::optional<Dinheiro> taxa) const;
    // A fee as the settings and the fee tables give it, where below 0 is none.
    static std::optional<Dinheiro> taxaDe(double valor);
    // The key of the one served district of the city whose name is the text (case and
    // accents aside), with its fee; 0 when none or more than one has it.
    int bairroServidoPorNome(const QString &nome, int cidade, Dinheiro *valor) const;
    // Asks the platform for the road distance from the store (a refusal is shown); the
    // second gives the distance in km, -1 when none came back, with a notice meanwhile.
    QJsonDocument pedeDistanciaLoja(const QString &destino);
    double consultaDistancia(const QString &destino);
    // The fee becomes the base fee of the address plus its building or condominium extra
    // (a missing base fee stays missing), and is shown.
    void aplicaTaxa();
    void mostraTaxa();
    // The abbreviation of a state given by name; the text itself when it is an
    // abbreviation already; empty when unknown.
    QString ufDoEstado(const QString &estado) const;
    void lerEnderecosCliente(int id);
    void recarregaCondominios(const QString &filtro);
    bool leruas_rua(const QString &rua, const QString &bairro, const QString &cep);
    bool leruas_ruaV2(const QString &rua, const QString &bairro, const QString &cep);
    void leruas_bairro(const QString &rua, const QString &bairro, const QString &cep, int tipo);
    void leruas_bairroV2(const QString &rua, const QString &bairro, const QString &cep, int tipo);
    // The street key of a street row: the street's number, or in the new edition's
    // district search (whose column 6 is the city) its postal code.
    int chaveRua(int linha) const;

    Login *conexao;
    QSqlQueryModel *modelClientes;
    QSqlQueryModel *modelEnderecos;
    QSqlQueryModel *modelRuasCondominio;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelCidades;
    QSqlQueryModel *modelRuas;
    int idCliente = 0;
    int idEndereco = 0;
    // The key of the last save whose outcome is not known (its answer was lost), for the
    // customer and address it saved: the next press on them carries it.
    QString chaveGravacao;
    QPair<int, int> alvoChave;
    QString cidade;
    QString uf;
    QString nomeCondominio;
    int locNu = 0;
    int baiNu = 0;
    int logNu = 0;
    QSqlQueryModel *modelLoja;
    Ui::Cliente *ui;
    int linhaCliente = 0;
    // The customer's edicao as the list read it with the customer shown (-1: none shown).
    int edicaoCliente = -1;
    int idCondominio = 0;
    int idRuaCondo = 0;
    qint64 nascimento = 0;
    std::optional<Dinheiro> taxaEntrega;
    Dinheiro taxaExtra;
    Dinheiro valorKm;
    double distancia = -1;
    Dinheiro taxaMinima;
    double km = -1;
    QTimer timerBusca;
    QString procuraNome;
    QString procuraEndereco;
    QString procuraBairroTexto;
    QString procuraCondo;
    QString procuraCep;
    QString rg;
    QString cpf;
    QString coordenadas;
    QString textoKm;
    QString textoKmRua;
    int idClienteEscolhido = 0;
    int idEnderecoEscolhido = 0;
    int arredondamento = 0;
    std::optional<Dinheiro> taxaEscolhida;
    bool enderecoSelecionado = false;
    QString nome;
    QString celular;
    QString fone;
    QString rua;
    QString numero;
    QString bairro;
    QString valorConfig;
    QString baseCep;

    // The fee of the address without the building or condominium extra.
    std::optional<Dinheiro> taxaBase;
    // The address was typed by hand (no street of a postal base) in a district served by
    // name: it saves like a chosen street.
    bool bairroDigitado = false;
    RegraTaxaKm regraKm;
    int ocupado = 0;
};
