/*
 * A dialog that moves an open table's order to a free table. setMesa lists the free tables,
 * skipping comanda numbers. OK asks for confirmation and runs mudaMesa, which repeats its
 * transaction when it meets another station's work on the same tables. mudaNaTransacao locks both
 * table rows and refuses if the old table changed. It then opens the new table, drops that table's
 * empty placeholder order, reassigns the order and advances, deletes the old table row and reopens
 * its number.
 */
#include "tables/mudarmesa.h"
#include "ui_mudarmesa.h"

#include "core/repeticao.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_geral.h"
#include "data/qu_mesas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// Runs the statement and logs its error on failure, so callers only need the boolean.
bool executa(QSqlQuery &q)
{
    if (q.exec())
        return true;
    qCWarning(lcTables) << "mudaMesa error:" << textoErro(q.lastError());
    return false;
}
} // namespace

MudarMesa::MudarMesa(QWidget *parent) : QDialog(parent), ui(new Ui::MudarMesa), modelMesasLivres(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

MudarMesa::~MudarMesa()
{
    delete ui;
}

// The combo is cleared first, so calling again does not duplicate entries. Column 1 is the table
// number and column 0 its id.
void MudarMesa::setMesa(Login *login, int idMesa_, int numMesa_)
{
    conexao = login;
    idMesa = idMesa_;
    numMesa = numMesa_;
    ui->label_mesaorg->setText(QStringLiteral("Mesa %1").arg(numMesa));
    QueryUtility::LerMesasLivres(modelMesasLivres);
    ui->comboBox_mesalivre->clear();
    // The prompt carries id 0, which OK treats as "no table chosen".
    ui->comboBox_mesalivre->addItem(QStringLiteral("Escolher Mesa Livre"), 0);
    // Tables only: comanda numbers are never offered.
    for (int r = 0; r < modelMesasLivres->rowCount(); ++r) {
        const int numero = modelMesasLivres->index(r, 1).data().toInt();
        if (!configuracoes().ehComanda(numero))
            ui->comboBox_mesalivre->addItem(QStringLiteral("Mesa %1").arg(numero), modelMesasLivres->index(r, 0).data());
    }
}

// The dialog closes after the confirmation step, whether the move succeeded, failed or was
// declined. It stays open only when no table was chosen.
void MudarMesa::on_pushButton_ok_clicked()
{
    const int idNova = ui->comboBox_mesalivre->currentData().toInt();
    if (idNova == 0) {
        QMessageBox::information(this, QStringLiteral("Mudança de Mesa"), QStringLiteral("Favor selecionar nova mesa!"));
        return;
    }
    if (confirma(QStringLiteral("Mudança de mesa"), QString::fromUtf8("Confirma mudança de mesa?"))) {
        // The combo text, such as "Mesa 12", is what the order records as its delivery target.
        if (mudaMesa(idMesa, numMesa, idNova, ui->comboBox_mesalivre->currentText()))
            QMessageBox::information(this, QStringLiteral("Mudança de Mesa"), QString::fromUtf8("Mudança de mesa confirmada!"));
        else
            QMessageBox::critical(this, QStringLiteral("Mudança de Mesa"),
                                  textoFalha(conexao ? conexao->db : QSqlDatabase::database(),
                                             QString::fromUtf8("Erro na Mudança de mesa!")));
    }
    close();
}

bool MudarMesa::mudaMesa(int idMesaVelha, int numMesaVelha, int idMesaNova, const QString &mesaNova)
{
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    // Met by another station's unit on the same tables, it runs again and reads them anew.
    return repetirEmConflito(db, [&] {
        Transacao transacao(db);
        return transacao && mudaNaTransacao(idMesaVelha, numMesaVelha, idMesaNova, mesaNova) && transacao.commit();
    });
}

// Every refusal returns false, so mudaMesa skips the commit.
bool MudarMesa::mudaNaTransacao(int idMesaVelha, int numMesaVelha, int idMesaNova, const QString &mesaNova)
{
    // Both rows locked, lower id first, and read as they are now.
    QHash<int, QueryUtility::EstadoMesa> estados;
    if (idMesaVelha == idMesaNova || !QueryUtility::TravarMesas({idMesaVelha, idMesaNova}, &estados))
        return false;
    const auto velha = estados.constFind(idMesaVelha);
    // The old table must still be open with its own order, not blocked, and still carry the number
    // this dialog showed.
    if (velha == estados.constEnd() || !velha->abertaCom(velha->idPedido) || velha->block == 1
        || velha->numMesa != numMesaVelha)
        return false;
    const int idPedido = velha->idPedido;

    QSqlQuery q;
    // The new table must still be free: another station may have opened it meanwhile.
    q.prepare(QStringLiteral("update mesa set num_pessoas=:numPessoas, abertura_mesa=:abertura "
                             "where id_mesa=:idmesa and abertura_mesa=0 and fechamento_mesa=0"));
    // The new table takes over the old one's guests and opening time.
    q.bindValue(QStringLiteral(":numPessoas"), velha->pessoas);
    q.bindValue(QStringLiteral(":abertura"), velha->abertura);
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    // Exactly one row must change. Zero rows means another station opened the table after the list
    // was read.
    if (!executa(q) || q.numRowsAffected() != 1)
        return false;

    // Only the empty order a free table carries goes; anything else on it refuses.
    q.prepare(QStringLiteral("delete from pedido where id_mesa=:idmesa and status=0 "
                             "and not exists (select 1 from pedido_detalhe where pedido_detalhe.id_pedido=pedido.id_pedido) "
                             "and not exists (select 1 from formapagto where formapagto.id_pedido=pedido.id_pedido)"));
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    if (!executa(q))
        return false;
    q.prepare(QStringLiteral("select count(*) from pedido where id_mesa=:idmesa"));
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    // Any order still on the new table, meaning one with lines or payments, refuses the move.
    if (!executa(q) || !q.next() || q.value(0).toInt() != 0)
        return false;

    // The order keeps its id and moves to the new table.
    q.prepare(QStringLiteral("update pedido set user_entrega=:entrega, id_mesa=:idmesa where id_pedido=:idPedido"));
    q.bindValue(QStringLiteral(":entrega"), mesaNova);
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    q.bindValue(QStringLiteral(":idPedido"), idPedido);
    // Each step runs only if the previous one succeeded. Advances move before the old table row is
    // deleted, and the old number is reopened last.
    return executa(q) && QueryUtility::MoverAdiantamentosMesa(idMesaVelha, idMesaNova)
           && QueryUtility::DeleteIdTable(idMesaVelha, QStringLiteral("mesa"), QStringLiteral("id_mesa"))
           && QueryUtility::AbrirMesa(numMesaVelha);
}
