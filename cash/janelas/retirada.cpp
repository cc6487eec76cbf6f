/*
 * Runs the drawer-withdrawal dialog. setModo stores the login, the shift start, the cashier and
 * the printer, then loads the list. A new withdrawal reads its value from a keypad and writes it
 * through SaidasCaixa::registrarRetirada with a write key, queuing a free-text receipt from a
 * callback. A double click deletes the row's withdrawal after a confirmation, and the list is
 * reloaded after each change.
 */
#include "cash/janelas/retirada.h"
#include "ui_retirada.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "cash/saidascaixa.h"
#include "access/janelas/login.h"
#include "data/qu_despesas.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace {
// The column holds 50 characters; the receipt says what the row keeps.
constexpr int kTamanhoDescricao = 50;
} // namespace

Retirada::Retirada(QWidget *parent) : QDialog(parent), ui(new Ui::Retirada), m_modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Retirada::~Retirada()
{
    delete ui;
}

void Retirada::setModo(Login *login, qint64 inicio, int idUsuario, const QString &impressora)
{
    m_login = login;
    m_inicio = inicio;
    m_idUsuario = idUsuario;
    m_impressora = impressora;
    mostraLista();
}

void Retirada::mostraLista()
{
    // Refills m_modelo in place with the cashier's withdrawals since the shift start.
    QueryUtility::Despesas::LerRetirada(m_idUsuario, int(m_inicio), m_modelo, 1);
    using namespace ColunaRetirada;
    m_modelo->setHeaderData(Hora, Qt::Horizontal, QStringLiteral("Hora"));
    m_modelo->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Nome"));
    m_modelo->setHeaderData(Descricao, Qt::Horizontal, QString::fromUtf8("Descrição"));
    m_modelo->setHeaderData(Valor, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    // Delegates are attached only on the first load, so reloads don't add more.
    if (ui->tableView_retirada->model() != m_modelo) {
        ui->tableView_retirada->setModel(m_modelo);
        ui->tableView_retirada->setItemDelegateForColumn(Hora, new FormatHourColumn(this));
        ui->tableView_retirada->setItemDelegateForColumn(Valor, new NumberFormatDelegate(this));
    }
    ui->tableView_retirada->hideColumn(Id);
    ui->tableView_retirada->resizeColumnsToContents();
}

QString Retirada::textoRecibo(const QString &loja, Dinheiro valor, const QString &descricao, const QDate &data)
{
    // Six lines, each followed by CR LF; the last line is empty, so the text ends in two CR LF
    // pairs.
    const QStringList linhas = {
        loja,
        QString(),
        QStringLiteral("Retirada: %1").arg(valor.textoReais()),
        QStringLiteral("Obs: %1").arg(descricao),
        QStringLiteral("Data:%1").arg(data.toString(QStringLiteral("dd/MM/yy"))),
        QString(),
    };
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    return texto;
}

void Retirada::on_pushButton_nova_clicked()
{
    Dinheiro retirada;
    Keypad teclado;
    teclado.setValor(&retirada);
    teclado.setModal(true);
    teclado.exec();
    // A keypad left at zero or below cancels the withdrawal.
    if (retirada <= Dinheiro())
        return;

    // Cut to the column's width, so the stored description and the printed one are the same.
    const QString descricao = ui->lineEdit_obs->text().left(kTamanhoDescricao);
    // A key is reused only after a Falhou result and is cleared after any other result.
    if (m_chave.isEmpty())
        m_chave = novaChaveGravacao();
    const SaidasCaixa::Resultado r = SaidasCaixa::registrarRetirada(
        Login::bancoDe(m_login), {m_idUsuario, retirada, descricao, m_chave}, [&](int) {
            return enfileiraImpressao(
                m_login, 0, m_impressora, TipoTextoLivre, 0, 0,
                textoRecibo(configuracoes().nomeLoja, retirada, descricao, Relogio::agora().date()));
        });
    if (r.status != SaidasCaixa::Resultado::Status::Falhou)
        m_chave.clear();
    // An earlier try was already stored. The reload shows it, and the description field is kept.
    if (r.status == SaidasCaixa::Resultado::Status::JaGravado) {
        mostraLista();
        QMessageBox::information(this, QStringLiteral("Retirada do Caixa"), r.mensagem);
        return;
    }
    // Any status other than Gravado is shown as an error, and the description field is kept.
    if (r.status != SaidasCaixa::Resultado::Status::Gravado) {
        QMessageBox::critical(this, QStringLiteral("Retirada do Caixa"), r.mensagem);
        return;
    }
    // The description field is cleared only after a new withdrawal is stored.
    mostraLista();
    ui->lineEdit_obs->clear();
}

void Retirada::on_tableView_retirada_doubleClicked(const QModelIndex &index)
{
    if (!confirma(QStringLiteral("Retirada de Valores do Caixa"), QStringLiteral("Confirma apagar retirada?")))
        return;
    // Deletes by the row's Id column. The list is reloaded whether or not the delete worked.
    const SaidasCaixa::Resultado r = SaidasCaixa::apagarRetirada(
        Login::bancoDe(m_login), m_modelo->index(index.row(), ColunaRetirada::Id).data().toInt());
    if (r.status != SaidasCaixa::Resultado::Status::Gravado)
        QMessageBox::critical(this, QStringLiteral("Retirada do Caixa"), r.mensagem);
    mostraLista();
}
