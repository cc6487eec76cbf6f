// The street search of "Cadastro de Cliente": the streets (or served districts) of the
// chosen city that hold the typed text, with their fees, and the condominium streets; a
// street chosen fills the address and its fee.
#pragma once

#include <QFrame>

class QModelIndex;
class QSqlQueryModel;
struct DadosCliente;
namespace Ui {
class Cliente;
}

class BuscaEnderecos : public QFrame
{
    Q_OBJECT
public:
    explicit BuscaEnderecos(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the parts share.
    void montar(Ui::Cliente *ui, DadosCliente *d);
    // The street and condominium searches, when their texts changed since the last tick.
    void Task_SearchAddress(QString *procuraendereco, QString *procurabairro, QString *cep);
    void Task_SearchCondo(QString *procuracondo);
    void LerRuasEntrega(const QString &rua, const QString &bairro, const QString &cep, const QString &bdCep);
    void MostrarRuas();
    void MostrarRuasCondominio();
    // "Novo Endereço": the address cleared, the condominiums listed again.
    void novoEndereco();

private slots:
    void on_comboBox_estados_activated(const QString &arg1);
    void on_comboBox_cidade_activated(const QString &arg1);
    void on_tableView_enderecos_clicked(const QModelIndex &index);
    void on_tableView_enderecos_doubleClicked(const QModelIndex &index);
    void on_tableView_condominio_clicked(const QModelIndex &index);
    void on_tableView_condominio_activated(const QModelIndex &index);
    void on_pushButton_novarua_clicked();
    void on_pushButton_novocondo_clicked();
    void on_pushButton_alterarTaxas_clicked();

private:
    void recarregaCondominios(const QString &filtro);
    bool leruas_rua(const QString &rua, const QString &bairro, const QString &cep);
    bool leruas_ruaV2(const QString &rua, const QString &bairro, const QString &cep);
    void leruas_bairro(const QString &rua, const QString &bairro, const QString &cep, int tipo);
    void leruas_bairroV2(const QString &rua, const QString &bairro, const QString &cep, int tipo);
    QString montaRua(const QString &rua);
    // The street key of a street row: the street's number, or in the new edition's
    // district search (whose column 6 is the city) its postal code.
    int chaveRua(int linha) const;
    void SelLinhaEndereco(int linha);

    Ui::Cliente *ui = nullptr;
    DadosCliente *d = nullptr;
    QString nomeCondominio;
    QString textoKmRua;
};
