/*
 * Records goods a customer brings back. The search box is checked every second, and only a change
 * of its text reruns the catalogue search; picking a filter in any combo also reruns it. A click
 * on a result row picks the item. "Devolver" then sends that item to ServicoPedidos::devolver with
 * the quantity, the session's user and station and a repeat key, and on success clears the search
 * and the filters.
 */
#include "orders/janelas/devolucao.h"
#include "ui_devolucao.h"

#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "orders/janelas/buscacardapio.h"
#include "orders/servicopedidos.h"

#include <QMessageBox>
#include <QSqlQueryModel>

Devolucao::Devolucao(QWidget *parent) : QDialog(parent), ui(new Ui::Devolucao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    m_cardapio = new QSqlQueryModel(this);
    ui->lineEdit_troca->setFocusPolicy(Qt::StrongFocus);
    // Focus starts in the search box, so typing can begin at once.
    ui->lineEdit_troca->setFocus();

    BuscaCardapio::preencheFiltros(ui->comboBox_menu, ui->comboBox_tamanho, ui->comboBox_tipo);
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
    // Unchanged text runs no query. After a save the box is cleared, and the next tick finds ""
    // different from the last search and runs it again.
    if (ui->lineEdit_troca->text() == m_ultimaBusca)
        return;
    m_ultimaBusca = ui->lineEdit_troca->text();
    AtualizaCardapio();
}

void Devolucao::AtualizaCardapio()
{
    // Any new search or filter drops the pick, since the old row number would point into the new
    // results.
    m_linha = -1;
    BuscaCardapio::mostra(m_ultimaBusca, ui->comboBox_menu, ui->comboBox_tamanho, ui->comboBox_tipo, m_cardapio,
                          ui->tableView_troca, true);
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
    const qint64 agora = Relogio::agora().toSecsSinceEpoch();
    if (m_linha < 0) {
        QMessageBox::information(this, QStringLiteral("Selecionar item"),
                                 QStringLiteral("Selecione o item para devolução"));
        return;
    }
    const int quantidade = ui->spinBox_troca->value();
    // Only a quantity of 0 is refused here.
    if (quantidade == 0) {
        QMessageBox::information(this, QStringLiteral("Quantidade"), QStringLiteral("Selecione a quantidade de peças"));
        return;
    }
    ItemDevolvido item;
    item.idCardapio = m_cardapio->index(m_linha, ColunaCardapio::IdCardapio).data().toInt();
    item.idPreco = m_cardapio->index(m_linha, ColunaCardapio::IdPreco).data().toInt();
    item.quantidade = quantidade;
    item.usuario = sessao().usuario;
    item.idUsuario = sessao().idUsuario;
    item.estacao = sessao().apelidoEstacao;
    item.momento = agora;
    item.chave = m_chave.para(item.idCardapio);
    const QSqlDatabase db = Login::bancoDe(m_login);
    const ResultadoPedidos r = ServicoPedidos::devolver(db, item);
    // Kept only while the outcome is unknown: the next press looks the return up first.
    m_chave.concluir(r.incerta);
    // On failure the item, quantity and search stay as they were, so the same return can be
    // pressed again.
    if (!r.gravado()) {
        QMessageBox::information(this, QStringLiteral("Devolução de item"),
                                 !r.mensagem.isEmpty() ? r.mensagem
                                                       : textoFalha(db, QStringLiteral("Erro na gravação de dados")));
        return;
    }
    // When the service reports the return as already recorded, its message is shown, and the form
    // is still cleared as after a new save.
    if (r.jaGravado)
        QMessageBox::information(this, QStringLiteral("Devolução de item"), r.mensagem);
    ui->comboBox_menu->setCurrentIndex(0);
    ui->comboBox_tamanho->setCurrentIndex(0);
    ui->comboBox_tipo->setCurrentIndex(0);
    ui->lineEdit_troca->clear();
    AtualizaCardapio();
}
