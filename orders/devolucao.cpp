/*
 * Takes a returned item back into stock. The staff member narrows the catalogue by sale section,
 * size, category and a search text, picks a row and a quantity, and confirms. One database
 * transaction then writes an order whose text is "Devolução", a detail line for the chosen item
 * and an increase to that price entry's stock. The list reloads whenever a filter is picked, or
 * when the timer finds that the search text has changed. m_linha holds the picked row and is reset
 * on every reload.
 */
#include "orders/devolucao.h"
#include "ui_devolucao.h"

#include "access/formatadores.h"
#include "core/globais.h"
#include "core/login.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "data/qu_relatorios.h"

#include <QJsonDocument>
#include <QMessageBox>
#include <QSqlQueryModel>

Devolucao::Devolucao(QWidget *parent) : QDialog(parent), ui(new Ui::Devolucao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    m_tamanhos = new QSqlQueryModel(this);
    m_tipos = new QSqlQueryModel(this);
    m_cardapio = new QSqlQueryModel(this);
    m_menus = new QSqlQueryModel(this);
    ui->lineEdit_troca->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_troca->setFocus();

    // Each sale section is added with its name (column 1) as the text and its id (column 0) as the
    // data that AtualizaCardapio passes as the menu filter.
    QueryUtility::LerMenu(m_menus, 1);
    for (int r = 0; r < m_menus->rowCount(); ++r)
        ui->comboBox_menu->addItem(m_menus->index(r, 1).data().toString(), m_menus->index(r, 0).data().toInt());
    // The head entry carries empty data, so while it is current the size filter passed to
    // LeCardapio is an empty string. The category combo below works the same way.
    ui->comboBox_tamanho->addItem(QStringLiteral("Tamanhos"), QString());
    QueryUtility::LerTamanhos(m_tamanhos);
    for (int r = 0; r < m_tamanhos->rowCount(); ++r) {
        const QString t = m_tamanhos->index(r, 0).data().toString();
        ui->comboBox_tamanho->addItem(t, t);
    }
    ui->comboBox_tipo->addItem(QStringLiteral("Categoria"), QString());
    QueryUtility::LerTipos(m_tipos);
    for (int r = 0; r < m_tipos->rowCount(); ++r) {
        const QString t = m_tipos->index(r, 0).data().toString();
        ui->comboBox_tipo->addItem(t, t);
    }
    // The search field is polled once a second instead of reloading on each keystroke, so fast
    // typing costs at most one catalogue query per second.
    connect(&m_timer, &QTimer::timeout, this, &Devolucao::SearchItem);
    m_timer.start(1000);
}

Devolucao::~Devolucao()
{
    delete ui;
}

void Devolucao::on_pushButton_clicked()
{
    m_cardapio->clear();
    close();
}

void Devolucao::SearchItem()
{
    // Nothing is reloaded while the text matches the last search. This also stops the reload from
    // undoing the staff member's row choice.
    if (ui->lineEdit_troca->text() == m_ultimaBusca)
        return;
    m_ultimaBusca = ui->lineEdit_troca->text();
    AtualizaCardapio();
}

void Devolucao::AtualizaCardapio()
{
    const int idMenu = ui->comboBox_menu->currentData().toInt();
    const QString tipo = ui->comboBox_tipo->currentData().toString();
    const QString tamanho = ui->comboBox_tamanho->currentData().toString();
    // The model is about to be refilled, so a row number picked earlier no longer points at the
    // same item.
    m_linha = -1;
    m_cardapio->clear();
    QueryUtility::LeCardapio(idMenu, m_ultimaBusca, tamanho, tipo, m_cardapio, 1, 100);
    const QList<QPair<int, QString>> titulos = {{1, QStringLiteral("Cod.")},     {2, QStringLiteral("Item")},
                                                {3, QStringLiteral("Descrição")}, {4, QStringLiteral("Tipo")},
                                                {5, QStringLiteral("Preço")},     {8, QStringLiteral("Tamanho")}};
    for (const auto &t : titulos)
        m_cardapio->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_troca->setModel(m_cardapio);
    ui->tableView_troca->setItemDelegateForColumn(5, new NumberFormatDelegate(ui->tableView_troca));
    // Only columns 1, 2, 4, 5 and 8 are shown. Column 0 (the catalogue id) and column 13 (the
    // price id) stay hidden but are still read by on_pushButton_troca_clicked.
    for (int c = 0; c < m_cardapio->columnCount(); ++c)
        ui->tableView_troca->setColumnHidden(c, c == 0 || c == 3 || c == 6 || c == 7 || (c >= 9 && c <= 13));
    ui->tableView_troca->setWordWrap(true);
    ui->tableView_troca->resizeColumnsToContents();
}

void Devolucao::on_comboBox_menu_activated(int)
{
    AtualizaCardapio();
}

void Devolucao::on_comboBox_tipo_activated(int)
{
    AtualizaCardapio();
}

void Devolucao::on_comboBox_tamanho_activated(int)
{
    AtualizaCardapio();
}

void Devolucao::on_tableView_troca_clicked(const QModelIndex &index)
{
    m_linha = index.row();
}

void Devolucao::on_pushButton_troca_clicked()
{
    // One timestamp serves as both order times and as the detail line's time, so all three match.
    const qint64 agora = Relogio::agora().toSecsSinceEpoch();
    if (m_linha < 0) {
        QMessageBox::information(this, QStringLiteral("Selecionar item"),
                                 QStringLiteral("Selecione o item para devolução"));
        return;
    }
    const int quantidade = ui->spinBox_troca->value();
    if (quantidade == 0) {
        QMessageBox::information(this, QStringLiteral("Quantidade"), QStringLiteral("Selecione a quantidade de peças"));
        return;
    }
    const int idCardapio = m_cardapio->index(m_linha, 0).data().toInt();
    const int idPreco = m_cardapio->index(m_linha, 13).data().toInt();

    // The login's own connection is used when one is set, otherwise Qt's default connection. The
    // rollback below must go to the same connection that began the transaction.
    QSqlDatabase db = m_login ? m_login->db : QSqlDatabase::database();
    bool ok = db.transaction();
    const int idPedido = ok ? QueryUtility::GravarPedido(usuarioLogado, usuarioLogado, QString(),
                                                         QStringLiteral("Devolução"), 0, 0, 0, 0, agora, agora, 16, 1,
                                                         0, 0, QString(), 0, idUsuario, idUsuario, 0, QString(),
                                                         apelidoEstacao, QString(), QString(), QJsonDocument())
                            : 0;
    // comanda 0: the line belongs to no tab.
    ok = idPedido > 0
        && QueryUtility::InsertDetalhe({idPedido}, {idCardapio}, {agora}, {quantidade}, {QString()}, {0.0}, {1}, {0},
                                       {0})
        && QueryUtility::SomarEstoque(idPreco, quantidade) && db.commit();
    // Each step of the chain runs only if the one before it succeeded: starting the transaction,
    // the order id, the detail line, the stock increase and the commit. The first failure skips
    // the rest and lands here, and the rollback removes an order that was already written.
    if (!ok) {
        db.rollback();
        QMessageBox::information(this, QStringLiteral("Devolução de item"), QStringLiteral("Erro na gravação de dados"));
        return;
    }
    // The filters go back to their head entries. The reload at 162 still uses the old search text,
    // because m_ultimaBusca is not cleared. The timer sees the emptied field within a second and
    // reloads again.
    ui->comboBox_menu->setCurrentIndex(0);
    ui->comboBox_tamanho->setCurrentIndex(0);
    ui->comboBox_tipo->setCurrentIndex(0);
    ui->lineEdit_troca->clear();
    AtualizaCardapio();
}
