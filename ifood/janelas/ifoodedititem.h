// Creates or changes one iFood item or option. A new one is taken from the local menu
// (section, then entry: name, description, price and the product code that becomes its
// external code); an existing one comes filled from iFood. Saving sends it to the POS API.
#pragma once

#include <QDialog>
#include <QJsonArray>
#include <QJsonValue>

class QCheckBox;
class QSqlQueryModel;
namespace Ui {
class IfoodEditItem;
}

class IfoodEditItem : public QDialog
{
    Q_OBJECT
public:
    explicit IfoodEditItem(QWidget *parent = nullptr);
    ~IfoodEditItem() override;

    // Heading of a new item: the category (or option group) code and its name.
    void setTitulo(const QString &titulo, const QString &subtitulo);
    // Edits an existing entry; idGrupo is the option group's code for an option, empty
    // for an item.
    void setItem(const QString &id, const QString &nome, const QString &descricao, const QString &ordem,
                 const QJsonValue &item, const QJsonValue &preco, const QJsonArray &horarios, const QString &idGrupo);
    // The code and order of the item this window created; empty unless iFood took it.
    QString getItem() const { return codigoCriado; }
    QString getResult() const { return ordemCriada; }

private slots:
    void on_comboBox_itemMenu_activated(int index);
    void on_comboBox_filtroItem_activated(int index);
    void on_pushButton_limparItem_clicked();
    void on_checkBox_promocaoPreco_2_clicked(bool checked);
    void on_pushButton_item_clicked();
    void on_pushButton_foto_clicked();

private:
    QList<QCheckBox *> dias() const;

    Ui::IfoodEditItem *ui;
    QString titulo;
    QString subtitulo;
    QString codigoCriado;
    QString ordemCriada;
    QString caminhoFoto;
    QString idGrupo;
    bool modoEdicao = false;
    QSqlQueryModel *modelMenus;
    QSqlQueryModel *modelItens;
};
