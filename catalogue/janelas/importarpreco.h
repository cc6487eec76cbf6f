// Price import: a ";" file in the price window's export layout (id_preco, code, name,
// description, category, size, price, online price) is previewed and, once confirmed,
// the listed price rows whose price or code differ take the file's values, in one
// transaction. Rows whose price is not a number are left out and named. The prices are
// written off the screen's thread under a progress bar; "Cancelar" (or closing) meanwhile
// stops the import and nothing of it is written.
#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QVariantList>

#include <atomic>
#include <memory>

class Login;
class QSqlQueryModel;
class QStandardItemModel;

namespace Ui {
class ImportarPreco;
}

class ImportarPreco : public QDialog
{
    Q_OBJECT
public:
    explicit ImportarPreco(QWidget *parent = nullptr);
    ~ImportarPreco() override;

    // The opener's connection holder and the price list it shows (columns of the price
    // window: 0 id_preco, 4 code, 8 price as formatted by the database).
    void setFlag(Login *conexao, const QSqlQueryModel *precos);
    void conectarOnline(int idLoja);
    // How many price rows the import wrote (0 before, after a failure or a cancel).
    int getFlag() const { return contador; }

    // Appends the lines of a file to the preview; what the file button does once a file
    // is chosen.
    void lerArquivo(const QString &arquivo);

public slots:
    void reject() override;

private slots:
    void on_pushButton_cancelar_clicked();
    void on_pushButton_lercsv_clicked();
    void on_pushButton_importarcsv_clicked();
    bool AlteraPreco(QVariantList *id, QVariantList *preco, QVariantList *sku);
    bool VD_AlteraPreco(QSqlDatabase *db, QVariantList *id_pizzaria, QVariantList *sku, QVariantList *preco);

private:
    friend class TstImportarPreco;

    // What the worker has written, and the window's request to stop it.
    struct Andamento
    {
        std::atomic<int> feitas{0};
        std::atomic<bool> cancelar{false};
    };

    Ui::ImportarPreco *ui;
    Login *conexao = nullptr;
    const QSqlQueryModel *precos = nullptr;
    QStandardItemModel *previa;
    QString arquivo;
    int contador = 0;
    QSqlDatabase baseOnline;
    int idLoja = 0;
    std::shared_ptr<Andamento> m_andamento; // while prices are written
    bool m_cancelado = false;
};
