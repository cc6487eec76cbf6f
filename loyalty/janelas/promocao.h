// The store's time-bound offers: quantity promotions for tables and tabs, happy hours
// (mirrored on the online platform), free delivery and the holidays that suspend happy
// hours. Every change is written as the user acts.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QDialog>
#include <QModelIndexList>

class Login;
class QCheckBox;
class QComboBox;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class Promocao;
}

class Promocao : public QDialog
{
    Q_OBJECT
public:
    explicit Promocao(QWidget *parent = nullptr);
    ~Promocao() override;

    // The opener's connection holder; loads the lists and the settings. Call once, right
    // after construction.
    void init(Login *login);

    // The weekday mask of the boxes (Monday 1 ... Sunday 64).
    static int mascaraDias(const QList<QCheckBox *> &caixas);

    // The price rows of a menu section with their quantity promotion (kind 1) or none.
    bool lerprecos(const QString &procura, const QString &tipo, const QString &tamanho, QSqlQueryModel *modelo,
                   int idMenu);
    // The same with their happy hour (kind 2) or none; prices as formatted text.
    bool lerhappyhour(const QString &procura, const QString &tipo, const QString &tamanho, QSqlQueryModel *modelo,
                      int idMenu);
    // Promotion id 0 inserts one for the price row, any other updates it.
    bool gravarPromo(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana, int nItens, Dinheiro preco);
    bool gravarHH(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana);
    // With price row 0 nothing runs.
    bool apagarPromo(int idPreco, int tipo);

public slots:
    void AtualizarTipoTamanho();
    void showFeriado();

private slots:
    // Filters of the two lists.
    void on_pushButton_filtrar_clicked();
    void on_comboBox_menu_activated(int index);
    void on_comboBox_tipo_activated(const QString &texto);
    void on_comboBox_tamanho_activated(const QString &texto);
    void on_pushButton_filtrarHH_clicked();
    void on_comboBox_menuHH_activated(int index);
    void on_comboBox_tipoHH_activated(const QString &texto);
    void on_comboBox_tamanhoHH_activated(const QString &texto);
    void on_tabWidget_currentChanged(int index);

    // Quantity promotions.
    void on_tableView_promo_clicked(const QModelIndex &index);
    void on_pushButton_ini_clicked();
    void on_pushButton_fim_clicked();
    void on_pushButton_preco_clicked();
    void on_pushButton_gravar_clicked();
    void on_pushButton_apagarPromo_clicked();

    // Happy hour.
    void on_tableView_hh_clicked(const QModelIndex &index);
    void on_pushButton_inihh_clicked();
    void on_pushButton_fimhh_clicked();
    void on_pushButton_gravar_hh_clicked();
    void on_tableView_hh_doubleClicked(const QModelIndex &index);
    void on_pushButton_copiarHH_clicked();
    void on_pushButton_colarHH_clicked();
    void on_pushButton_apagarHH_clicked();

    // Free delivery.
    void on_pushButton_entrGratisIni_clicked();
    void on_pushButton_entrGratisFim_clicked();
    void on_timeEdit_entrIni_userTimeChanged(const QTime &hora);
    void on_timeEdit_entrFim_userTimeChanged(const QTime &hora);
    void on_pushButton_valEntrGratis_clicked();
    void on_checkBox_entrGrseg_stateChanged(int estado);
    void on_checkBox_entrGrter_stateChanged(int estado);
    void on_checkBox_entrGrqua_stateChanged(int estado);
    void on_checkBox_entrGrqui_stateChanged(int estado);
    void on_checkBox_entrGrsex_stateChanged(int estado);
    void on_checkBox_entrGrsab_stateChanged(int estado);
    void on_checkBox_entrGrdom_stateChanged(int estado);

    // Holidays.
    void on_calendarWidget_feriado_clicked(const QDate &data);
    void on_pushButton_inserir_clicked();
    void on_tableView_feriado_doubleClicked(const QModelIndex &index);

private:
    // One price row of the happy-hour list, as paste and delete work on it.
    struct LinhaHH
    {
        int idPreco = 0;
        QString codigo;
        Dinheiro preco;
        Dinheiro precoHH;
    };

    void showPromocao();
    void showHappyHour();
    void mostrarLista(QTableView *vista, QSqlQueryModel *modelo, QSortFilterProxyModel *proxy);
    void limparSelecao();
    void mostrarDatas(class QPushButton *ini, class QPushButton *fim, const QDateTime &inicio, const QDateTime &final);
    bool escolherInicio(QDateTime &inicio, const QDateTime &final);
    bool escolherFim(QDateTime &final, const QDateTime &inicio);
    void resetHappyHour();
    QList<LinhaHH> linhasSelecionadas();
    // Deletes the items' happy hours (and with colar stores the copied period for each) in
    // one transaction; a failure is told, the busy flag cleared, and false returned.
    bool gravarLinhasHH(const QList<LinhaHH> &linhas, bool colar);
    void contador(const QString &texto);
    bool recusarOcupado();
    void carregarEntregaGratis();
    void gravarTag(int tag, const QString &valor);
    void diaEntrega(int estado, int bit);

    Ui::Promocao *ui;
    Login *m_login = nullptr;
    QSqlQueryModel *m_promo;
    QSortFilterProxyModel *m_proxyPromo;
    QSqlQueryModel *m_hh;
    QSortFilterProxyModel *m_proxyHH;
    QSqlQueryModel *m_feriados;
    QSortFilterProxyModel *m_proxyFeriados;
    QSqlQueryModel *m_tipos;
    QSqlQueryModel *m_tamanhos;
    QSqlQueryModel *m_menus;

    QString m_procura;
    QString m_filtroTipo;
    QString m_filtroTamanho;
    int m_idMenu = 0;
    int m_idPreco = 0;
    int m_idPromocao = 0;
    int m_tipoPromo = 0;

    QDateTime m_inicioPromo;
    QDateTime m_fimPromo;
    Dinheiro m_precoPromo;

    QDateTime m_inicioHH;
    QDateTime m_fimHH;
    int m_mascaraHH = 0;
    QString m_codigo;
    Dinheiro m_precoNormal;
    Dinheiro m_precoHH;
    QDateTime m_copiaInicio;
    QDateTime m_copiaFim;
    int m_copiaMascara = 0;
    bool m_copiado = false;

    QDateTime m_inicioEntrega;
    QDateTime m_fimEntrega;
    Dinheiro m_valorMinimo = Dinheiro::centavos(10000 * 100);
    int m_mascaraEntrega = 0;

    bool m_ocupado = false;
};
