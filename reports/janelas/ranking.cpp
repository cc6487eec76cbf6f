/*
 * Lists the customers ranked over a chosen period that starts at midnight of one picked day and
 * ends at 23:59:59 of another. iniciar must run first: it sets both ends to the current moment and
 * creates the query model, without which listarClientes does nothing. Each date pick or ranking
 * choice rereads the model through LerRankingClientes with both ends in seconds and the m_porValor
 * flag.
 */
#include "reports/janelas/ranking.h"
#include "ui_ranking.h"

#include "access/janelas/calendario.h"
#include "core/codigos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_analise.h"

#include <QDebug>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

Ranking::Ranking(QWidget *parent) : QDialog(parent), ui(new Ui::Ranking)
{
    ui->setupUi(this);
    // Rows are refitted whenever a column is resized, so wrapped text keeps a fitting height.
    connect(ui->tableView->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView,
            &QTableView::resizeRowsToContents);
}

Ranking::~Ranking()
{
    delete ui;
}

void Ranking::iniciar()
{
    m_inicio = Relogio::agora();
    m_fim = m_inicio;
    if (!m_modelo)
        m_modelo = new QSqlQueryModel(this);
    mostraPeriodo();
}

void Ranking::mostraPeriodo()
{
    ui->pushButton_inicio->setText(m_inicio.toString(QStringLiteral("dd/MM/yy")));
    ui->pushButton_final->setText(m_fim.toString(QStringLiteral("dd/MM/yy")));
}

void Ranking::listarClientes()
{
    if (!m_modelo)
        return;
    qCDebug(lcReports) << "lerRanking" << m_inicio.toSecsSinceEpoch() << m_fim.toSecsSinceEpoch();
    QueryUtility::Analise::LerRankingClientes(m_inicio.toSecsSinceEpoch(), m_fim.toSecsSinceEpoch(), m_porValor,
                                              m_modelo);
    ui->tableView->setModel(m_modelo);
    ui->tableView->resizeColumnsToContents();
}

void Ranking::on_pushButton_inicio_clicked()
{
    Calendario c;
    c.setSelectedDate(m_inicio.date());
    c.setModal(true);
    c.exec();
    m_inicio = QDateTime(c.selectedDate(), QTime(0, 0));
    // A start later than the end drags the end along to it, so the period never runs backwards.
    if (m_fim < m_inicio)
        m_fim = m_inicio;
    mostraPeriodo();
    listarClientes();
}

void Ranking::on_pushButton_final_clicked()
{
    Calendario c;
    c.setSelectedDate(m_fim.date());
    c.setModal(true);
    c.exec();
    m_fim = QDateTime(c.selectedDate(), QTime(23, 59, 59));
    // Likewise an end before the start pulls the start back to the new end.
    if (m_inicio > m_fim)
        m_inicio = m_fim;
    mostraPeriodo();
    listarClientes();
}

void Ranking::on_radioButton_valor_clicked()
{
    m_porValor = false;
    listarClientes();
}

void Ranking::on_radioButton_quant_clicked()
{
    m_porValor = true;
    listarClientes();
}
