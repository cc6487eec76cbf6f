/*
 * Lists condominiums, either one by id or those matching a typed name, and edits or deletes the
 * one clicked. A click copies the row into the fields and keeps its id in m_idCondominio. Saving
 * only updates an existing row through ServicoCondominio::atualizar, after checking the name and
 * the three numbers. Deleting goes through ServicoCondominio::apagar, which refuses a condominium
 * that a client's address uses. After each change the list is read again and redrawn by
 * MostraCondominio.
 */
#include "delivery/janelas/condominio.h"
#include "ui_condominio.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "delivery/servicocondominio.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const char *const kTitulo = "Cadastro de Condomínios";

bool numero(const QString &texto, double *valor)
{
    bool ok = false;
    *valor = texto.toDouble(&ok);
    return ok;
}

} // namespace

Condominio::Condominio(QWidget *parent) : QDialog(parent), ui(new Ui::Condominio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    m_modelo = new QSqlQueryModel(this);
    m_formato = new NumberFormatDelegate(this);
    // The CEP base is read once here. It decides which postal-base query each listing uses.
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, m_baseCep);
    ui->pushButton_gravar->setEnabled(false);
    ui->pushButton_apagar->setEnabled(false);
}

Condominio::~Condominio()
{
    delete ui;
}

void Condominio::iniciarTela(int contexto, int idCondominio)
{
    // m_contexto is only stored here.
    m_contexto = contexto;
    m_idCondominio = idCondominio;
    // A non-zero id lists just that condominium. With 0 and an empty name, the list depends on
    // LerListaCondominios.
    consultaCondominios(m_idCondominio, QString());
    MostraCondominio();
}

void Condominio::consultaCondominios(int idCondominio, const QString &nome)
{
    QueryUtility::Cep::LerListaCondominios(idCondominio, nome, usaCepNovo(m_baseCep), m_modelo);
}

void Condominio::MostraCondominio()
{
    using namespace ColunaListaCondominio;
    // Titles are set by column position in ColunaListaCondominio. Id and ChaveRua get none because
    // they are hidden below.
    const QPair<int, const char *> titulos[] = {{Nome, "Nome do Condomínio"}, {Rua, "Rua"},          {Numero, "Número"},
                                                {Bairro, "Bairro"},           {Valor, "Valor (R$)"}, {Percentual, "%"},
                                                {Extra, "Taxa Extra (R$)"}};
    for (const auto &t : titulos)
        m_modelo->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    ui->tableView_condominio->setModel(m_modelo);
    ui->tableView_condominio->hideColumn(Id);
    ui->tableView_condominio->hideColumn(ChaveRua);
    ui->tableView_condominio->resizeColumnsToContents();
    // Only the two money columns get the number format. The percentage shows as read.
    ui->tableView_condominio->setItemDelegateForColumn(Valor, m_formato);
    ui->tableView_condominio->setItemDelegateForColumn(Extra, m_formato);
}

void Condominio::on_pushButton_procurar_clicked()
{
    m_nome = ui->lineEdit_buscacondo->text();
    // The id is 0 here, so the typed name alone filters the list.
    consultaCondominios(0, m_nome);
    MostraCondominio();
}

void Condominio::on_pushButton_mostrartodos_clicked()
{
    // Clear empties m_nome first, so the following query is made with an empty name rather than
    // the last search.
    Clear();
    consultaCondominios(0, m_nome);
    MostraCondominio();
}

void Condominio::Clear()
{
    // Unlike limparEdicao, this also drops the name filter and the search box, and labels the
    // button "Novo".
    m_idCondominio = 0;
    m_nome.clear();
    for (QLabel *l : {ui->label_rua, ui->label_bairro})
        l->clear();
    for (QLineEdit *e : {ui->lineEdit_nome, ui->lineEdit_numero, ui->lineEdit_valor, ui->lineEdit_perc,
                         ui->lineEdit_extra, ui->lineEdit_buscacondo})
        e->clear();
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    ui->pushButton_gravar->setEnabled(false);
    ui->pushButton_apagar->setEnabled(false);
}

void Condominio::limparEdicao()
{
    for (QLineEdit *e :
         {ui->lineEdit_nome, ui->lineEdit_numero, ui->lineEdit_valor, ui->lineEdit_perc, ui->lineEdit_extra})
        e->clear();
    ui->label_rua->clear();
    ui->label_bairro->clear();
    // Keeps the search text and filter. With no row chosen, save and delete stay disabled until
    // the next click.
    m_idCondominio = 0;
    ui->pushButton_gravar->setText(QStringLiteral("Gravar"));
    ui->pushButton_gravar->setEnabled(false);
    ui->pushButton_apagar->setEnabled(false);
}

void Condominio::on_tableView_condominio_clicked(const QModelIndex &index)
{
    using namespace ColunaListaCondominio;
    // The view shows m_modelo without a proxy, so the clicked row is the model's row. The record
    // still has the hidden Id column.
    const QSqlRecord r = m_modelo->record(index.row());
    m_idCondominio = r.value(Id).toInt();
    m_nome = r.value(Nome).toString();
    ui->lineEdit_nome->setText(r.value(Nome).toString());
    ui->label_rua->setText(r.value(Rua).toString());
    ui->lineEdit_numero->setText(r.value(Numero).toString());
    ui->label_bairro->setText(r.value(Bairro).toString());
    ui->lineEdit_valor->setText(r.value(Valor).toString());
    ui->lineEdit_perc->setText(r.value(Percentual).toString());
    ui->lineEdit_extra->setText(r.value(Extra).toString());
    ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
    ui->pushButton_gravar->setEnabled(true);
    ui->pushButton_apagar->setEnabled(true);
}

void Condominio::on_pushButton_gravar_clicked()
{
    const QString titulo = QString::fromUtf8(kTitulo);
    double valor = 0, extra = 0, perc = 0;
    QString erro;
    // Checks run in this order and only the first failure is shown. A typed name is required,
    // while the number field may be empty.
    if (m_idCondominio == 0)
        erro = QString::fromUtf8("Escolha um Condomínio!!!");
    else if (ui->lineEdit_nome->text().isEmpty())
        erro = QString::fromUtf8("Digite o nome do Condomínio!!!");
    else if (!numero(ui->lineEdit_valor->text(), &valor))
        erro = QString::fromUtf8("Erro na digitação de valor!!!");
    else if (!numero(ui->lineEdit_extra->text(), &extra))
        erro = QString::fromUtf8("Erro na digitação de valor extra!!!");
    else if (!numero(ui->lineEdit_perc->text(), &perc))
        erro = QString::fromUtf8("Erro na digitação de percentual!!!");
    if (!erro.isEmpty()) {
        QMessageBox::information(this, titulo, erro, QMessageBox::Ok);
        return;
    }
    ServicoCondominio::DadosCondominio dados;
    dados.id = m_idCondominio;
    dados.nome = ui->lineEdit_nome->text();
    dados.numero = ui->lineEdit_numero->text();
    // Values typed in reais are converted to Dinheiro. The percentage is passed as a plain double.
    dados.valor = Dinheiro::reais(valor);
    dados.percentual = perc;
    dados.extra = Dinheiro::reais(extra);
    if (!ServicoCondominio::atualizar(QSqlDatabase::database(), dados)) {
        // The typed values stay for another try.
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    // After saving, the list narrows to the condominium just saved.
    consultaCondominios(m_idCondominio, QString());
    MostraCondominio();
    limparEdicao();
}

bool Condominio::apagar(int id, QString *erro)
{
    // Maps the service's three outcomes. Only EmUso fills erro, so the caller shows its generic
    // message when erro stays empty.
    switch (ServicoCondominio::apagar(QSqlDatabase::database(), id)) {
    case StatusCondominio::Gravado:
        return true;
    case StatusCondominio::EmUso:
        *erro = QString::fromUtf8("Condomínio em uso no endereço de um cliente!");
        return false;
    case StatusCondominio::Falhou:
        break;
    }
    return false;
}

void Condominio::on_pushButton_apagar_clicked()
{
    // Runs with whatever m_idCondominio holds, because the delete button is enabled only after a
    // row is clicked.
    if (!confirma(QString::fromUtf8("Apagar Condomínio"), QStringLiteral("Confirma?")))
        return;
    QString recusa;
    if (!apagar(m_idCondominio, &recusa)) {
        QMessageBox::critical(this, QString::fromUtf8("Apagar Condomínio"),
                              recusa.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : recusa);
        return;
    }
    m_idCondominio = 0;
    // After a delete, the list is read again with no id and no name.
    consultaCondominios(0, QString());
    MostraCondominio();
    limparEdicao();
}
