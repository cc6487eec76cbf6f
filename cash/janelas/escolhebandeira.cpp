/*
 * Lists the active card brands read by LerBandeiras as names only in the list view. A double click
 * reads the id and name from the same row of the query model and closes. Cancelar sets both back
 * to none before closing.
 */
#include "cash/janelas/escolhebandeira.h"
#include "ui_escolhebandeira.h"

#include "core/registro.h"
#include "data/qu_modopag.h"

#include <QDebug>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringListModel>

EscolheBandeira::EscolheBandeira(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::EscolheBandeira),
      m_bandeiras(new QSqlQueryModel(this)),
      m_nomes(new QStringListModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    QStringList nomes;
    // When LerBandeiras returns false the list stays empty, so nothing can be picked and the id
    // stays 0.
    if (QueryUtility::ModosPagamento::LerBandeiras(1, m_bandeiras))
        for (int r = 0; r < m_bandeiras->rowCount(); ++r)
            nomes << m_bandeiras->record(r).value(QStringLiteral("nomebandeira")).toString();
    m_nomes->setStringList(nomes);
    ui->listView_bandeiras->setModel(m_nomes);
}

EscolheBandeira::~EscolheBandeira()
{
    delete ui;
}

void EscolheBandeira::on_listView_bandeiras_doubleClicked(const QModelIndex &index)
{
    ui->listView_bandeiras->setCurrentIndex(index);
    // The row numbers agree because the name list was built from this model in the same order.
    const QSqlRecord r = m_bandeiras->record(index.row());
    m_idBandeira = r.value(QStringLiteral("id_bandeira")).toInt();
    m_nomeBandeira = r.value(QStringLiteral("nomebandeira")).toString();
    qCDebug(lcCash) << "EscolheBandeira" << m_idBandeira;
    close();
}

void EscolheBandeira::on_pushButton_cancela_clicked()
{
    m_idBandeira = 0;
    m_nomeBandeira.clear();
    close();
}
