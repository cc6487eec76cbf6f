// The catalogue hub: puts prices on sale in menu sections, takes them off, deletes prices,
// edits one catalogue entry in a panel (item, price, promotion, platform and iFood prices,
// stock, weekdays) and opens the other catalogue windows.
#pragma once

#include "catalogue/servicocatalogo.h"
#include "core/dinheiro.h"
#include "core/repeticao.h"

#include <QDialog>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QTimer>

class Login;
class QCheckBox;
class QComboBox;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class Cardapio;
}

class Cardapio : public QDialog
{
    Q_OBJECT
public:
    explicit Cardapio(Login *login, QWidget *parent = nullptr);
    ~Cardapio() override;

    // The platform store id; 0 when the platform is not set up.
    void conectarOnline(int idLoja);

    // The catalogue rows of the chosen section, filtered (27 columns by position).
    void lercardapio();
    // True when the item already has a price in that size.
    bool checaItem(int idItem, int idTamanho);
    // The quick price change: counter, promotion and platform prices (not the iFood one).
    bool atualizaPreco(int idPreco, Dinheiro preco, Dinheiro promocao, int promoLigada, Dinheiro precoVlandesto,
                       int flagVlandesto);
    void lerTipoTamanho(QComboBox *tipoPreco, QComboBox *tipoItens, QComboBox *tipo, QComboBox *tamanho,
                        QComboBox *tamanhoItens, QComboBox *tamanhoPreco);
    // The first number above the highest item id that no price uses as its code; 0 when
    // none of the next 21 is free.
    int sugereCodigo();

    // The body of the iFood merchant price call for one product.
    static QJsonDocument corpoPrecoIfood(const QString &codigo, Dinheiro preco);

public slots:
    void MostrarPreco();
    void MostrarCardapio();
    void FiltrarPreco();
    void FiltrarCardapio();
    void SearchItem();
    void EditaCampos(bool editavel);

private slots:
    void on_pushButton_inserircardapio_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_novo_clicked();
    void on_pushButton_limpar_clicked();
    void on_pushButton_copiar_clicked();
    void on_pushButton_alterarprecoonline_clicked();
    void on_pushButton_apagarpreco_clicked();
    void on_pushButton_promocao_clicked();
    void on_pushButton_vorlandestino_clicked();
    void on_pushButton_checarID_clicked();
    void on_pushButton_cadastrarpreco_clicked();
    void on_pushButton_cadastrarproduto_clicked();
    void on_pushButton_cadastrarmenu_clicked();
    void on_pushButton_defMesas_clicked();
    void on_pushButton_configimpressao_clicked();
    void on_pushButton_promocoes_clicked();
    void on_pushButton_complementos_clicked();
    void on_pushButton_ingredientes_clicked();
    void on_pushButton_relacionamento_clicked();
    void on_pushButton_controlados_clicked();
    void on_pushButton_ifoodUUID_clicked();
    void on_pushButton_vlandesto_clicked();
    void on_pushButton_quant_clicked();
    void on_pushButton_qtmin_clicked();
    void on_pushButton_qtotima_clicked();
    void on_pushButton_sugestao_clicked();
    void on_pushButton_alterarpreco_clicked(bool salvar = false);

    void on_checkBox_promocao_clicked(bool estado);
    void on_checkBox_todos_clicked(bool estado);
    void on_checkBox_vlandesto_clicked(bool estado);
    void on_checkBox_dom_stateChanged(int estado);
    void on_checkBox_seg_stateChanged(int estado);
    void on_checkBox_ter_stateChanged(int estado);
    void on_checkBox_qua_stateChanged(int estado);
    void on_checkBox_qui_stateChanged(int estado);
    void on_checkBox_sex_stateChanged(int estado);
    void on_checkBox_sab_stateChanged(int estado);

    void on_comboBox_tipo_activated(const QString &texto);
    void on_comboBox_tamanho_activated(const QString &texto);
    void on_comboBox_tipoitem_itens_activated(const QString &texto);
    void on_comboBox_tipoitem_preco_activated(const QString &texto);
    void on_comboBox_tamanhoitem_preco_activated(const QString &texto);
    void on_comboBox_tamanhoitem_itens_activated(const QString &texto);
    void on_comboBox_menu_activated(int linha);

    void on_tableView_menu_clicked(const QModelIndex &index);
    void on_tableView_menu_doubleClicked(const QModelIndex &index);
    void on_tableView_itens_clicked(const QModelIndex &index);

private:
    friend class TstCardapio;
    friend class TstCardapioGravacao;

    void lerSecoes();
    QList<QCheckBox *> caixasDias() const;
    void mostrarPrecos();
    // True when some price carries the code (whatever its size).
    static bool codigoEmUso(const QString &codigo);
    void enviarPrecoPromo(const QString &codigoEnviado);
    // After a save refused for another station's: the list read again and the entry loaded
    // as stored now (the panel cleared when it is gone).
    void mostrarEntradaGuardada();

    Ui::Cardapio *ui;
    Login *login = nullptr;
    QSqlDatabase db;
    QSqlQueryModel *modelMenu = nullptr;
    QSqlQueryModel *modelPreco = nullptr;
    QSortFilterProxyModel *proxyPreco = nullptr;
    QSqlQueryModel *modelCardapio = nullptr;
    QSortFilterProxyModel *proxyCardapio = nullptr;
    QSqlQueryModel *modelTipo = nullptr;
    QSqlQueryModel *modelTamanho = nullptr;

    int idMenu = 0;
    int idTipo = 0;
    int idTamanho = 0;
    // The entry loaded by the last catalogue-row click; all 0 after "Limpar" or a save.
    int idCardapio = 0;
    int idPrecoEntrada = 0;
    int idItem = 0;
    int idEstoque = 0;
    // The item's and the price's edicao as the entry was read (-1: none loaded).
    int edicaoItem = -1;
    int edicaoPreco = -1;
    ChaveDoFormulario chaveEntrada;
    ChaveDoFormulario chavePreco;
    ResultadoCatalogo ultimoPreco; // what the last quick price change came to
    // The price picked last (catalogue or price row), for the promotion switch.
    int idPreco = 0;
    QString filtroCardapio;
    QString filtroTipo;
    QString filtroTamanho;
    QString ultimaBuscaPreco;

    Dinheiro preco;
    Dinheiro precoOnline;
    Dinheiro promocao;
    Dinheiro precoVlandesto;
    bool promoLigada = false;
    bool flagVlandesto = false;
    QString codigo;
    int diaSemana = 127;
    double quant = 0;
    double qmin = 0;
    double qopt = 0;
    bool copiar = false;
    bool ocupado = false;
    int idLoja = 0;
    QTimer timer;
};
