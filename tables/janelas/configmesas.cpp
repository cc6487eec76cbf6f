/*
 * Maintains the table definitions. On opening it fills gaps up to the configured table count and
 * lists every definition sorted by number through a proxy. Clicking a row loads its name and
 * nickname, and Ok saves them through ServicoMesas, rejecting an empty name or one already in use.
 * The other buttons send every definition to the online platform or run
 * ServicoMesas::renovarLivres.
 */
#include "tables/janelas/configmesas.h"
#include "ui_configmesas.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "data/qu_mesas.h"
#include "tables/servicomesas.h"
#include "core/integracoes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

ConfigMesas::ConfigMesas(QWidget *parent)
    : QDialog(parent), ui(new Ui::ConfigMesas), modelo(new QSqlQueryModel(this)), proxy(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    // The definitions are read here and read again only when completarDefinicoes reports that it
    // added some, so the list also holds the new rows.
    lerDefinicoes();

    // Every table number gets a definition, gaps included: a number without one shows
    // no name and online orders for it find no table. The new name is the number, unless
    // another table already has that name.
    if (ServicoMesas::completarDefinicoes(configuracoes().quantidadeMesas) > 0)
        lerDefinicoes();
    MostrarMesas();
    // A new shop has no tables yet: say where their number is set.
    if (modelo->rowCount() == 0)
        ui->label_mesa->setText(QString::fromUtf8("Nenhuma mesa: informe a \"Quantidade de Mesas\" em Configuração da "
                                                  "Loja › Regras e abra esta janela de novo."));
}

ConfigMesas::~ConfigMesas()
{
    delete ui;
}

bool ConfigMesas::lerDefinicoes()
{
    return QueryUtility::Mesas::LerDefinicoesMesas(modelo);
}

void ConfigMesas::MostrarMesas()
{
    // Reapplied after each save: the view is sorted by number again, the id column hidden and the
    // column widths refitted to the refilled model.
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(modelo);
    ui->tableView_mesas->setModel(proxy);
    ui->tableView_mesas->setSortingEnabled(true);
    ui->tableView_mesas->sortByColumn(ColunaDefinicaoMesa::Numero, Qt::AscendingOrder);
    ui->tableView_mesas->hideColumn(ColunaDefinicaoMesa::Id);
    ui->tableView_mesas->resizeColumnsToContents();
}

void ConfigMesas::on_tableView_mesas_clicked(const QModelIndex &index)
{
    // The clicked proxy index is mapped back to the source row because the view may be sorted
    // differently from the model. idDefMesa records which definition Ok will save.
    const int r = proxy->mapToSource(index).row();
    using namespace ColunaDefinicaoMesa;
    idDefMesa = modelo->index(r, Id).data().toInt();
    ui->lineEdit_nome->setText(modelo->index(r, Nome).data().toString());
    ui->lineEdit_apelido->setText(modelo->index(r, Apelido).data().toString());
    ui->label_mesa->setText(QStringLiteral("Mesa: %1").arg(modelo->index(r, Numero).data().toString()));
}

void ConfigMesas::on_pushButton_limpar_clicked()
{
    // With idDefMesa cleared, Ok does nothing until another row is clicked.
    idDefMesa = 0;
    ui->lineEdit_nome->clear();
    ui->lineEdit_apelido->clear();
    ui->label_mesa->setText(QStringLiteral("Selecione a mesa na tabela abaixo"));
}

void ConfigMesas::on_pushButton_ok_clicked()
{
    if (idDefMesa == 0)
        return;
    // Online orders find their table by this name: it must exist and be one table's only.
    const QString titulo = QStringLiteral("Mesas");
    const QString nome = ui->lineEdit_nome->text().trimmed();
    if (nome.isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Digite o nome da mesa!"));
        return;
    }
    switch (ServicoMesas::nomear(QSqlDatabase::database(), idDefMesa, nome, ui->lineEdit_apelido->text())) {
    case StatusNomeMesa::NomeEmUso:
        QMessageBox::information(this, titulo, QString::fromUtf8("Já existe uma mesa com o nome %1!").arg(nome));
        return;
    case StatusNomeMesa::Falhou:
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    case StatusNomeMesa::Gravado:
        break;
    }
    // After a save the list is refilled and the fields cleared, so a second Ok without a new click
    // does nothing.
    lerDefinicoes();
    MostrarMesas();
    on_pushButton_limpar_clicked();
}

void ConfigMesas::on_pushButton_online_clicked()
{
    const QString titulo = QStringLiteral("Atualizar Online");
    // An idLoja of 0 means the platform client was not set up, so nothing is sent.
    if (Plataforma::cliente().idLoja == 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Vorlandestino não inicializado"));
        return;
    }
    // Every definition, in number order whatever the view's sorting.
    QJsonArray mesas;
    // Each entry sends the definition's name, not its number, under nummesa, with the nickname and
    // the store id repeated for every table.
    for (int r = 0; r < modelo->rowCount(); ++r)
        mesas.append(
            QJsonObject{{QStringLiteral("nummesa"), modelo->index(r, ColunaDefinicaoMesa::Nome).data().toString()},
                        {QStringLiteral("apelido"), modelo->index(r, ColunaDefinicaoMesa::Apelido).data().toString()},
                        {QStringLiteral("idPizzaria"), Plataforma::cliente().idLoja}});
    const QJsonObject corpo{{QStringLiteral("idPizzaria"), Plataforma::cliente().idLoja},
                            {QStringLiteral("mesas"), mesas}};
    qCDebug(lcTables) << "obj" << QJsonDocument(corpo).toJson(QJsonDocument::Compact);

    // When no apiAtualizaMesas hook is installed, the send counts as a failure and the error is
    // shown.
    const auto &envio = Integracoes::instancia().apiAtualizaMesas;
    if (envio && envio(corpo))
        QMessageBox::information(this, titulo, QStringLiteral("Mesas em Vorlandestino atualizado!"));
    else
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na atualização em Vorlandestino!"));
}

void ConfigMesas::on_pushButton_corrigir_clicked()
{
    const QString titulo = QStringLiteral("Limpeza Mapa Celular");
    // A failed renovarLivres stops with an error; on success the user is told to check the tables
    // on the phone.
    if (!ServicoMesas::renovarLivres()) {
        QMessageBox::critical(this, titulo, QStringLiteral("Erro na Limpeza dos mapas"));
        return;
    }
    QMessageBox::information(this, titulo, QStringLiteral("Verifique as mesas no celular"));
}
