// "Importar Lista de Clientes": reads customers from a ";" file (name, phone, street,
// house number; no header line), records each one that is not there yet, gives it the
// address of the one street of the chosen city that matches, and writes the rows left
// without an address to "usuarios.txt" in a folder the user picks.
//
// Opened by the main window: construct, setModal(true), exec().
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class ImportarClientes;
}

class ImportarClientes : public QDialog
{
    Q_OBJECT
public:
    explicit ImportarClientes(QWidget *parent = nullptr);
    ~ImportarClientes() override;

private slots:
    // Writes the lines to "usuarios.txt" in a folder the user picks; false when nothing
    // was written (the choice cancelled, or the file would not open).
    bool gravarTexto(const QStringList &linhas);
    void on_pushButton_lercsv_clicked();
    void MostrarCSV();
    void on_pushButton_importar_clicked();
    void on_comboBox_estados_activated(const QString &arg1);
    void on_comboBox_cidades_activated(const QString &arg1);

private:
    bool cepNovo() const;
    QString campo(int linha, int coluna) const;

    Ui::ImportarClientes *ui;
    QStandardItemModel *modelCsv;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelCidades;
    QString baseCep;
    QString estado;
    QString nomeCidade;
    int cidade = 0;
};
