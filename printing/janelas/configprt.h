// Routes catalogue items to the preparation printers: writes the item's routing mask
// (1 + 2 grill + 4 kitchen + 8 drinks) into item.cean, for the selected entries of a
// menu section or for every item.
#pragma once

#include <QDialog>
#include <QSqlQueryModel>
#include <QTimer>

namespace Ui {
class ConfigPrt;
}

class ConfigPrt : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigPrt(QWidget *parent = nullptr);
    ~ConfigPrt() override;

    void lerCardapio();
    void formataTabela();

public slots:
    void verificaFiltro();

private slots:
    void on_comboBox_menu_activated(int index);
    void on_comboBox_tipo_activated(int index);
    void on_comboBox_tamanho_activated(int index);
    void on_pushButton_impressora_clicked();
    void on_pushButton_allitens_clicked();

private:
    int mascara() const;
    void recarregar();

    Ui::ConfigPrt *ui;
    int m_idMenu = 0;
    QString m_filtro;
    QString m_tipo;
    QString m_tamanho;
    QSqlQueryModel m_menus;
    QSqlQueryModel m_tipos;
    QSqlQueryModel m_tamanhos;
    QSqlQueryModel m_cardapio;
    QTimer m_timer;
};
