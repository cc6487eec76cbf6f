// Payment modes and card brands. The modes are what every payment picker offers (each a
// caption over one payment code, at most 16); the brands are what a card payment records,
// with their iFood payment code and the acquirer's fee, entered here or read from a file.
#pragma once

#include "core/repeticao.h"

#include <QDialog>

class Login;
class QListView;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class ModoPag;
}

class ModoPag : public QDialog
{
    Q_OBJECT
public:
    explicit ModoPag(Login *login, QWidget *parent = nullptr);
    ~ModoPag() override;

    // The iFood payment codes and their captions, in the order the box offers them; the
    // first ("Tag", no code) stands for none.
    static const QList<QPair<QString, QString>> &codigosIfood();

    // Reads a brand file into the import tab, dropping the codes already registered.
    void lerArquivoCSV(const QString &arquivo);
    void RemoverExistentes(QSqlQueryModel *bandeiras, QStandardItemModel *csv);
    // Inserts every row, numbered after posicao, in one transaction; false leaves the
    // table as it was.
    bool GravarBandeirasCSV(int posicao, QStandardItemModel *csv);
    bool AtivarModos(int ativo, QListView *lista, QSqlQueryModel *modelo);

public slots:
    void ShowModos();
    void ShowBandeiras();
    void MostrarCSV();

private slots:
    void on_pushButton_inativar_clicked();
    void on_pushButton_ativar_clicked();
    void on_listView_modopagativo_clicked(const QModelIndex &index);
    void on_pushButton_novo_clicked();
    void on_pushButton_novo_2_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_flagok_clicked();
    void on_pushButton_flagclean_clicked();
    void on_tableView_flag_en_clicked(const QModelIndex &index);
    void on_pushButton_disflag_clicked();
    void on_pushButton_enflag_clicked();
    void on_tableView_flag_dis_clicked(const QModelIndex &index);
    void on_pushButton_apagarbandeira_clicked();
    void on_pushButton_taxa_clicked();
    void on_pushButton_lerCSV_clicked();
    void on_pushButton_importarDados_clicked();

private:
    int totalModos() const;
    // The position typed for a mode or a brand; false, after telling why, when it is none.
    bool posicaoDigitada(const QString &texto, int *posicao);

    Ui::ModoPag *ui;
    Login *m_login;
    int m_idModo = 0;
    QSqlQueryModel *m_modosAtivos;
    QSqlQueryModel *m_modosInativos;
    QSqlQueryModel *m_bandeirasAtivas;
    QSqlQueryModel *m_bandeirasInativas;
    QStandardItemModel *m_csv;
    int m_idBandeira = 0;
    int m_idBandeiraInativa = 0;
    double m_taxa = 0;
    ChaveDoFormulario m_chaveImportacao; // the brand file's import being pressed
};
