// Maps the shop's sale catalogue onto the store's online catalogue on the platform: the
// local entries of one category and size beside the online menu sections, complement
// groups and the items of the section clicked last. Staff upload local entries into that
// section, delete online items, copy a reference item's complements, and create on the
// platform the categories and sizes it lacks. The local database is only read.
//
// Ids and masks are read from the platform's JSON, never from the shown text (which
// turns large numbers into exponent form). Each operation works on distinct rows and
// takes the section, the reference item and the online lists as they were when it began.
#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariant>

class Login;
class QComboBox;
class QJsonTableModel;
class QModelIndex;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class VdCardapio;
}

class VdCardapio : public QDialog
{
    Q_OBJECT
public:
    explicit VdCardapio(QWidget *parent = nullptr);
    ~VdCardapio() override;

    void lerCardapio(Login *login);
    void lerCardapioLocal(const QString &tipo, const QString &tamanho, const QString &filtro, QSqlQueryModel *model,
                          QTableView *view);
    void lerItensOnline(int idMenu, QJsonTableModel *model, const QString &idTipo, const QString &idTamanho,
                        QTableView *view);
    void limparReferencia();

    // The platform's weekday mask (Sunday 1 .. Saturday 64) of a local one (Monday 1 ..
    // Sunday 64).
    static int diasPlataforma(int diasLocal);
    // An integer of a platform record, given as a JSON number or as text.
    static qint64 inteiroJson(const QJsonValue &v);

    QJsonTableModel *modeloComplementos() const { return m_complementos; }
    QJsonTableModel *modeloItens() const { return m_itens; }
    int secaoSelecionada() const { return m_idSecao; }
    int referencia() const { return m_refIdPreco; }

public slots:
    QString adicionaisPermitidos(int mascara, QJsonTableModel *modelo);
    void lendoTipoOnline(int idLoja, QComboBox *combo);
    void lendoTamanhoOnline(int idLoja, QComboBox *combo);

private slots:
    void on_tableView_menu_clicked(const QModelIndex &index);
    void on_tableView_opcionais_clicked(const QModelIndex &index);
    void on_tableView_vditens_doubleClicked(const QModelIndex &index);
    void on_comboBox_tipoonline_currentIndexChanged(int index);
    void on_comboBox_tamanhoonline_currentIndexChanged(int index);
    void on_comboBox_tipoonline_activated(int index);
    void on_comboBox_tamanhoonline_activated(int index);
    void on_comboBox_tipolocal_currentIndexChanged(int index);
    void on_pushButton_filtrar_clicked();
    void on_comboBox_tipolocal_activated(int index);
    void on_comboBox_tamlocal_activated(int index);
    void on_pushButton_inserir_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_cpCompl_clicked();
    void on_pushButton_editComplemento_clicked();
    void on_pushButton_menuOnline_clicked();

private:
    using ListaOnline = QList<QPair<QString, qint64>>; // text and id of each entry

    bool ocupadoRecusa();
    void comecaOperacao(const QString &progresso);
    void terminaOperacao();
    void recarregaItens();
    void filtraLocal(const QString &tipo);
    static ListaOnline entradas(const QComboBox *combo);
    static qint64 idPorNome(const ListaOnline &lista, const QString &nome);
    void preencheOnline(QComboBox *combo, const QJsonDocument &lista, const char *chaveNome, const char *chaveId,
                        const QString &primeira);
    void novaEntradaOnline(bool tipo, const QString &nome);
    void selecionaSecao(int tipo, const QModelIndex &index);

    Ui::VdCardapio *ui;
    QSqlQueryModel *m_tiposLocais = nullptr;
    QSqlQueryModel *m_local = nullptr;
    QSqlQueryModel *m_tamanhosLocais = nullptr;
    QSortFilterProxyModel *m_proxyLocal = nullptr;
    Login *m_login = nullptr;
    QString m_filtroTamanhoOnline;
    QString m_filtroTipoOnline;
    QString m_tipoLocal;
    QString m_tamanhoLocal;
    int m_idSecao = 0;
    int m_mascaraSecao = 0;
    int m_tipoSelecao = 0; // 0 none, 1 a menu section, 2 a complement group
    QJsonTableModel *m_menus = nullptr;
    QJsonTableModel *m_complementos = nullptr;
    QJsonTableModel *m_itens = nullptr;
    bool m_ocupado = false;
    int m_refMascara = 0;
    int m_refInfo = 0;
    int m_refIdPreco = -1;
};
