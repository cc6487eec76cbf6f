// "Cadastro de Condomínios": lists the condominiums with their gate street and district,
// searches them by name, edits one and deletes one (with its inner streets, unless a
// customer's address uses them). New ones come from "Novo Condomínio".
//
// Opened on the stack: construct, optionally iniciarTela(0, id) to open on one
// condominium, setModal(true), exec(); then getNomeCondominio() and getIdCondominio().
#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QSqlQuery>

class NumberFormatDelegate;
class QSqlQueryModel;
namespace Ui {
class Condominio;
}

class Condominio : public QDialog
{
    Q_OBJECT
public:
    explicit Condominio(QWidget *parent = nullptr);
    ~Condominio() override;

    // The first number is kept for the openers' sake and not used.
    void iniciarTela(int contexto, int idCondominio);
    int getIdCondominio() const { return m_idCondominio; }
    QString getNomeCondominio() const { return m_nome; }
    // With an id, that condominium; else those whose name holds every word of the text.
    void consultaCondominios(int idCondominio, const QString &nome);

private slots:
    void on_pushButton_procurar_clicked();
    void on_pushButton_mostrartodos_clicked();
    void on_tableView_condominio_clicked(const QModelIndex &index);
    void on_pushButton_gravar_clicked();
    void on_pushButton_apagar_clicked();
    void MostraCondominio();
    void Clear();

private:
    // The edit area back to nothing chosen, after a save or a delete.
    void limparEdicao();
    bool apagar(int id, QString *erro);

    Ui::Condominio *ui;
    QSqlQueryModel *m_modelo;
    NumberFormatDelegate *m_formato;
    QString m_nome;
    int m_idCondominio = 0;
    int m_contexto = 0;
    QString m_baseCep;
};
