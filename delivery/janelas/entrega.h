// "Área de Entrega": where the shop delivers and at what fee. By the store's fee mode it
// works on the districts served with their fees (tabs 0 and 1) or on the streets served
// with their road distance (tabs 2 and 3); the distance pricing, the extra fee per
// district, the two delivery shifts and the measuring of new streets are always there.
//
// Opened by its caller on the stack: construct, iniciar(login), exec().
#pragma once

#include "delivery/servicotaxas.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QVariantList>
#include <functional>

class Login;
class NumberFormatDelegate;
class QFile;
class QComboBox;
class QSqlQueryModel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
namespace Ui {
class Entrega;
}

class Entrega : public QDialog
{
    Q_OBJECT
public:
    explicit Entrega(QWidget *parent = nullptr);
    ~Entrega() override;

    // Second step of opening: the postal base, the store row and the lists of the fee mode.
    void iniciar(Login *login);

    // Fee rows of districts (one status) whose name holds every word of the filter or
    // whose fee holds the text. Columns: id_entrega, district key, city key, district,
    // city, valor, percentual, extra, valorred.
    void leEntregaBairros(const QString &filtro, int status, QSqlQueryModel *modelo);

    // Served streets (one status) whose name or district holds the text. Columns:
    // id_entregaruas, street, district, city, valor (km), ativo, street key, valorred,
    // state, street type, street name without type, district key.
    bool leEntregaRuas(const QString &filtro, int status, QSqlQueryModel *modelo);
    // Inserts every row of the city's street list whose key (column 4) is listed, all or
    // nothing, at -1 km.
    bool inserirRuasEntrega(const QVariantList &chaves, QSqlQueryModel *ruasCidade);

    // Average, smallest and largest distance of the active streets of each district.
    void leKmPorBairro(QSqlQueryModel *modelo);
    // The city's streets in the postal base that hold the text.
    void leRuasBase(const QString &filtro, int cidade, QSqlQueryModel *modelo);
    void lerExtraCondo(QSqlQueryModel *modelo);

public slots:
    bool checkShift();
    void enTurno2(bool ligado);
    void atualizaTela();
    void SearchItem();
    void MostraAtendido();
    void MostraPrecoEntrega();
    void MostraRuas();
    void mostraRuasCidade();

private slots:
    // Districts.
    void on_comboBox_estados_activated(const QString &texto);
    void on_comboBox_cidade_activated(const QString &texto);
    void on_pushButton_inserirbairros_clicked();
    // A district typed by hand into the postal base (the city too, when the base has none)
    // and into the served list at no fee yet: a shop without a postal base starts here.
    void on_pushButton_novobairro_clicked();
    void on_pushButton_apagar_clicked();
    void on_tableView_bairros_activated(const QModelIndex &index);
    void on_tableView_bairros_clicked(const QModelIndex &index);
    void on_tableView_precoentrega_clicked(const QModelIndex &index);
    void on_pushButton_gravar_clicked();
    void on_pushButton_procurar_2_clicked();
    void on_pushButton_ligar_clicked();
    void on_pushButton_desligar_clicked();

    // Streets.
    void on_tableView_ruas_clicked(const QModelIndex &index);
    void on_pushButton_atualizarrua_2_clicked();
    void on_pushButton_atualizarrua_clicked();
    void on_pushButton_desligarrua_clicked();
    void on_pushButton_ligarrua_clicked();
    void on_comboBox_ruas_estados_activated(const QString &texto);
    void on_comboBox_ruas_cidade_activated(int indice);
    void on_pushButton_inserirruas_clicked();
    void on_pushButton_apagarruas_clicked();

    // Shifts.
    void on_timeEdit_startTurno1_userTimeChanged(const QTime &hora);
    void on_timeEdit_endTurno1_userTimeChanged(const QTime &hora);
    void on_timeEdit_startTurno2_userTimeChanged(const QTime &hora);
    void on_timeEdit_endTurno2_userTimeChanged(const QTime &hora);
    void on_pushButton_salvar_clicked();
    void on_radioButton_segNormal_clicked();
    void on_radioButton_segRed_clicked();
    void on_radioButton_segNormal_2_clicked();
    void on_radioButton_segRed_2_clicked();
    void on_radioButton_terNormal_clicked();
    void on_radioButton_terRed_clicked();
    void on_radioButton_terNormal_2_clicked();
    void on_radioButton_terRed_2_clicked();
    void on_radioButton_quaNormal_clicked();
    void on_radioButton_quaRed_clicked();
    void on_radioButton_quaNormal_2_clicked();
    void on_radioButton_quaRed_2_clicked();
    void on_radioButton_quiNormal_clicked();
    void on_radioButton_quiRed_clicked();
    void on_radioButton_quiNormal_2_clicked();
    void on_radioButton_quiRed_2_clicked();
    void on_radioButton_sexNormal_clicked();
    void on_radioButton_sexRed_clicked();
    void on_radioButton_sexNormal_2_clicked();
    void on_radioButton_sexRed_2_clicked();
    void on_radioButton_sabNormal_clicked();
    void on_radioButton_sabRed_clicked();
    void on_radioButton_sabNormal_2_clicked();
    void on_radioButton_sabRed_2_clicked();
    void on_radioButton_domNormal_clicked();
    void on_radioButton_domRed_clicked();
    void on_radioButton_domNormal_2_clicked();
    void on_radioButton_domRed_2_clicked();

    // Distance pricing and extras.
    void on_pushButton_precokm_clicked();
    void on_pushButton_kmminimo_clicked();
    void on_pushButton_km_clicked();
    void on_pushButton_precokm_2_clicked();
    void on_pushButton_limpar_2_clicked();
    void on_pushButton_faixakm_clicked();
    void on_tableView_faixakm_clicked(const QModelIndex &index);
    void on_pushButton_apagafaixakm_clicked();
    void on_comboBox_ruas_estados_2_activated(const QString &texto);
    void on_comboBox_ruas_cidade_2_activated(int indice);
    void on_tableView_bairros_2_doubleClicked(const QModelIndex &index);
    void on_pushButton_delbairro_clicked();
    void on_tableView_extrabairros_doubleClicked(const QModelIndex &index);

    // Measuring and the summary.
    void on_pushButton_googlemaps_clicked();
    void on_tabWidget_currentChanged(int indice);

    // Fee files: the district and street CSVs (read, checked, then written) and the price
    // file "precoentrega.csv" (exported from the listed rows and imported back by id).
    void on_pushButton_csv_clicked();
    void MostrarCSV();
    void ChecarItensCSV();
    void on_pushButton_limpar_clicked();
    void on_pushButton_importar_clicked();
    void on_pushButton_uploadruas_clicked();
    void MostrarCSVRuas();
    void ChecarItensCSVRuas();
    void on_pushButton_limparruas_clicked();
    void on_pushButton_importarruas_clicked();
    void on_pushButton_exportacsv_clicked();
    void on_pushButton_importacsv_clicked();
    void on_pushButton_exportarcsvruas_clicked();
    void on_pushButton_importarcsvruas_clicked();

private:
    friend class Ocupado;
    // Named like slots but bound to no widget of that name (so that the form's automatic
    // connections pass them by): the district search run by SearchItem, the reduced-fee
    // percent connected to pushButton_redkm by hand, and the reduced street fee, which no
    // button reaches.
    void on_pushButton_procurar_clicked();
    void on_pushButton_percred_clicked();
    void on_pushButton_atualizarruared_clicked();

    bool porBairro() const;
    bool cepNovo() const;
    QSqlDatabase banco() const;
    void erroGravacao(const QString &titulo);
    // Asks, then deletes the rows selected in the view (their id in the model's column 0
    // names the table's row); true when they were deleted.
    bool apagaSelecao(QTableView *tabela, QSqlQueryModel *modelo, ServicoTaxas::Area area);
    // The cities of the state chosen in one combo, shown in the other.
    void lerCidadesDoEstado(QComboBox *estados, QComboBox *cidades, QSqlQueryModel *modelo);
    void cidadeDaLinha(int linha);
    void escolheEstado(QComboBox *estados, const QString &uf);
    int escolheCidade(QComboBox *cidades, const QString &nome);
    void lerBairrosCidade(int limite);
    void releBairros();
    void releRuas(const QString &filtro, int statusAtivas);
    void mudaStatusBairros(QTableView *tabela, QSqlQueryModel *modelo, int status, const QString &texto);
    // Writes one figure typed for the chosen street and reads the streets again.
    void gravaRua(const std::function<bool()> &gravar, const QString &titulo);
    void mudaStatusRuas(QTableView *tabela, QSqlQueryModel *modelo, int status);
    void marcaTurno(int posicao, bool reduzida);
    void carregaTurnos();
    void gravaAjuste(int tag, const QString &valor, const QString &titulo, const std::function<void()> &aplicar);
    void mostraAjustesKm();
    void lerFaixas();
    // Asks the folder and opens its price file for the listed rows; false (after telling
    // why, when there is something to tell) when there is nothing to write.
    bool abrirPrecoEntrega(QSqlQueryModel *lista, QFile *arquivo);
    // Where a price file and its list keep the id's fee (or km) and reduced fee.
    struct ColunasPreco
    {
        int campos;        // the file's width
        int valor;         // file column of the fee (km)
        int reduzido;      // file column of the reduced fee
        int valorLista;    // list column of the stored fee (km)
        int reduzidoLista; // list column of the stored reduced fee
    };
    // Asks, reads the chosen price file into the model and returns (file row, id) of the
    // listed rows it changes; empty (after telling why) when there are none.
    QList<QPair<int, int>> lerPrecoEntrega(QSqlQueryModel *lista, QStandardItemModel *arquivo,
                                           const ColunasPreco &colunas);
    void terminaPrecoEntrega(bool ok, const QString &erro);

    Ui::Entrega *ui;
    Login *m_login = nullptr;
    QString baseCep;
    QSqlQuery query;
    QSqlQuery queryRuas;
    QTimer timer;
    // Slots waiting on a box, a keypad or the platform; the search timer stays out meanwhile.
    int m_ocupado = 0;
    // The stored shifts are being checked as the window opens.
    bool m_abrindo = false;

    QSqlQueryModel *modelLoja = nullptr;
    QSqlQueryModel *modelEstados = nullptr;
    QSqlQueryModel *modelCidadesEntrega = nullptr;
    QString nomeCidadeAtual;
    QString ufCidadeAtual;
    int idCidadeAtual = 0;

    // Districts.
    QSqlQueryModel *modelBairrosCidade = nullptr;
    QSqlQueryModel *modelBairrosAtivos = nullptr;
    QSqlQueryModel *modelBairrosInativos = nullptr;
    QString filtroBairros;
    QString ultimaBuscaBairro;
    QString ultimaBuscaBairro2;
    int idEntregaSelecionada = 0;

    // Streets.
    QSqlQueryModel *modelRuasAtivas = nullptr;
    QSqlQueryModel *modelRuasInativas = nullptr;
    QSqlQueryModel *modelRuasCidade = nullptr;
    QSortFilterProxyModel *proxyRuasAtivas = nullptr;
    QSortFilterProxyModel *proxyRuasInativas = nullptr;
    QString ultimaBuscaRua;
    QString filtroRuas;
    int idRuaSelecionada = 0;
    double kmRuaSelecionada = 0;
    Dinheiro taxaRedRuaSelecionada;

    // Fee-file previews.
    QStandardItemModel *modelCsvBairros = nullptr;
    QStandardItemModel *modelCsvRuas = nullptr;

    // Distance pricing.
    Dinheiro precoKm;
    Dinheiro minimoKm;
    int percReduzido = 0;
    double kmFaixa = 0;
    Dinheiro precoFaixa;
    int idFaixaSelecionada = 0;
    QSqlQueryModel *modelFaixas = nullptr;

    // Extras per district; their city list is their own, so that choosing a state there
    // leaves the city shown on the district and street tabs.
    QSqlQueryModel *modelExtras = nullptr;
    QSqlQueryModel *modelCidadesExtra = nullptr;
    QSqlQueryModel *modelBairrosExtra = nullptr;

    // Shifts.
    QTime inicioTurno1, fimTurno1, inicioTurno2, fimTurno2;
    QString flags[14];
    QStringList horasLidas;
    QStringList flagsLidas;

    // Distance summary and measuring.
    QSqlQueryModel *modelKmBairros = nullptr;
    QSortFilterProxyModel *proxyKmBairros = nullptr;
    bool medindo = false;

    NumberFormatDelegate *formatoNumero = nullptr;
};
