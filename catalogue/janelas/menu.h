// The menu sections: sale sections (kind Menu) and the option groups offered with an entry
// (add-ons, options, ingredients, remarks), each with its limits, order, kitchen flag,
// validity dates and weekdays.
#pragma once

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

class Login;
class QCheckBox;
class QSqlQueryModel;
namespace Ui {
class Menu;
}

class Menu : public QDialog
{
    Q_OBJECT
public:
    explicit Menu(QWidget *parent = nullptr);
    ~Menu() override;

    void iniciar(Login *login);

    // "SEG TER ..." for the bits of a weekday mask (Monday bit 0 ... Sunday bit 6).
    static QString diaSemana(int mascara);
    static QString nomeTipo(int tipo);

public slots:
    void MostraMenu();

private slots:
    void on_pushButton_novo_clicked();
    void on_pushButton_atualizar_clicked();
    void on_pushButton_apagar_clicked();
    void on_radioButton_menu_clicked();
    void on_radioButton_adicional_clicked();
    void on_radioButton_opcional_clicked();
    void on_radioButton_ingredientes_clicked();
    void on_radioButton_observacao_clicked();
    void on_tableWidget_menu_clicked(const QModelIndex &index);
    void on_pushButton_inicio_clicked();
    void on_pushButton_final_clicked();

private:
    QSqlDatabase banco() const;
    void lerMenus();
    // Monday first: bit i of the weekday mask.
    QList<QCheckBox *> caixasDias() const;
    void liberarCampos(bool maxMin, bool ordem, bool cozinha);
    QDate escolherData(const QDate &atual);
    void mostrarDatas();

    Ui::Menu *ui;
    Login *login = nullptr;
    QSqlQueryModel *modelo = nullptr;
    int idMenu = 0;
    QDate dataInicio;
    QDate dataFinal;
};
