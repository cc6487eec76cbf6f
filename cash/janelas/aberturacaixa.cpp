/*
 * Lists each cashier's change fund and lets a manager change one by clicking its row. The query
 * model feeds a sorting proxy that the table shows, so each click is mapped back to the model
 * before its record is read. A click opens the keypad on the stored value and, when the value
 * changed, asks for confirmation. It then saves the value through TurnoCaixa::gravarFundo and
 * always reloads the list.
 */
#include "cash/janelas/aberturacaixa.h"
#include "ui_aberturacaixa.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "cash/turnocaixa.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/qu_caixa.h"

#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

AberturaCaixa::AberturaCaixa(Login *, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::AberturaCaixa),
      m_modelo(new QSqlQueryModel(this)),
      m_proxy(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Dynamic sorting keeps the view ordered when the model is refilled.
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(m_modelo);
    ui->tableView_caixa->setModel(m_proxy);
    ui->tableView_caixa->setItemDelegateForColumn(ColunaAberturaCaixa::Data, new DateFormatDelegate(this));
    ui->tableView_caixa->setItemDelegateForColumn(ColunaAberturaCaixa::Valor, new NumberFormatDelegate(this));
    ui->tableView_caixa->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mostraLista();
    const QDate hoje = Relogio::agora().date();
    // Day and month are padded to two digits, so day 5 shows as "05".
    ui->label_datasistema->setText(QStringLiteral("%1/%2/%3")
                                       .arg(hoje.day(), 2, 10, QLatin1Char('0'))
                                       .arg(hoje.month(), 2, 10, QLatin1Char('0'))
                                       .arg(hoje.year()));
}

AberturaCaixa::~AberturaCaixa()
{
    delete ui;
}

void AberturaCaixa::mostraLista()
{
    // Refilling the query model replaces its rows, so the headers and hidden columns are set again
    // after each load.
    QueryUtility::Turnos::LerAberturasCaixa(m_modelo);
    m_modelo->setHeaderData(ColunaAberturaCaixa::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    m_modelo->setHeaderData(ColunaAberturaCaixa::Data, Qt::Horizontal, QStringLiteral("Data"));
    m_modelo->setHeaderData(ColunaAberturaCaixa::Valor, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    ui->tableView_caixa->hideColumn(ColunaAberturaCaixa::IdCaixa);
    ui->tableView_caixa->hideColumn(ColunaAberturaCaixa::IdUsuario);
}

void AberturaCaixa::on_tableView_caixa_clicked(const QModelIndex &index)
{
    // The view may be sorted: the clicked line names its row of the query model.
    m_linha = m_proxy->mapToSource(index).row();
    const QSqlRecord r = m_modelo->record(m_linha);
    const Dinheiro anterior = Dinheiro::deVariant(r.value(ColunaAberturaCaixa::Valor));
    Dinheiro valor = anterior;
    // The keypad opens on the stored fund; leaving it unchanged (or closing it) asks nothing.
    digitaValor(&valor);
    if (valor != anterior) {
        // A null stored fund shows as an empty old value in the question.
        const QString pergunta = QStringLiteral("%1\nValor Anterior: R$ %2\nNovo Valor: R$ %3")
                                     .arg(r.value(ColunaAberturaCaixa::Nome).toString(),
                                          r.isNull(ColunaAberturaCaixa::Valor)
                                              ? QString()
                                              : Dinheiro::deVariant(r.value(ColunaAberturaCaixa::Valor)).texto(),
                                          valor.texto());
        QString erro;
        // The fund is saved only when the user confirms; a failed save shows the error it
        // returned.
        if (confirma(QStringLiteral("Alterar valor"), pergunta)
            && !TurnoCaixa::gravarFundo(r.value(ColunaAberturaCaixa::IdCaixa).toInt(),
                                        r.value(ColunaAberturaCaixa::IdUsuario).toInt(), valor, &erro))
            QMessageBox::critical(this, QStringLiteral("Alterar valor"), erro);
    }
    // The list is reloaded whatever the outcome, and m_linha returns to -1 because no row is being
    // edited.
    mostraLista();
    m_linha = -1;
}
