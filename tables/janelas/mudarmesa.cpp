/*
 * Dialog that moves an open table's order to a free table. setMesa must run first: it stores the
 * login and the old table's id and number, and fills the combo with the free tables, each carrying
 * its row id. OK checks that a table was chosen, asks for confirmation, calls ServicoMesas::mudar
 * through mudaMesa and reports success or failure. The dialog then closes, whether the change was
 * confirmed or not; only an empty choice keeps it open.
 */
#include "tables/janelas/mudarmesa.h"
#include "ui_mudarmesa.h"

#include "core/repeticao.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_geral.h"
#include "data/qu_mesas.h"
#include "tables/servicomesas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

MudarMesa::MudarMesa(QWidget *parent)
    : QDialog(parent), ui(new Ui::MudarMesa), modelMesasLivres(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

MudarMesa::~MudarMesa()
{
    delete ui;
}

void MudarMesa::setMesa(Login *login, int idMesa_, int numMesa_)
{
    conexao = login;
    idMesa = idMesa_;
    numMesa = numMesa_;
    ui->label_mesaorg->setText(QStringLiteral("Mesa %1").arg(numMesa));
    QueryUtility::Mesas::LerMesasLivres(modelMesasLivres);
    ui->comboBox_mesalivre->clear();
    ui->comboBox_mesalivre->addItem(QStringLiteral("Escolher Mesa Livre"), 0);
    // Tables only: comanda numbers are never offered.
    for (int r = 0; r < modelMesasLivres->rowCount(); ++r) {
        const int numero = modelMesasLivres->index(r, ColunaMesaLivre::Numero).data().toInt();
        if (!configuracoes().ehComanda(numero))
            ui->comboBox_mesalivre->addItem(QStringLiteral("Mesa %1").arg(numero),
                                            modelMesasLivres->index(r, ColunaMesaLivre::IdMesa).data());
    }
}

void MudarMesa::on_pushButton_ok_clicked()
{
    const int idNova = ui->comboBox_mesalivre->currentData().toInt();
    if (idNova == 0) {
        QMessageBox::information(this, QStringLiteral("Mudança de Mesa"),
                                 QStringLiteral("Favor selecionar nova mesa!"));
        return;
    }
    if (confirma(QStringLiteral("Mudança de mesa"), QString::fromUtf8("Confirma mudança de mesa?"))) {
        // The combo's text, for example "Mesa 7", is passed on as the new table's label.
        if (mudaMesa(idMesa, numMesa, idNova, ui->comboBox_mesalivre->currentText()))
            QMessageBox::information(this, QStringLiteral("Mudança de Mesa"),
                                     QString::fromUtf8("Mudança de mesa confirmada!"));
        else
            QMessageBox::critical(this, QStringLiteral("Mudança de Mesa"),
                                  textoFalha(conexao ? conexao->db : QSqlDatabase::database(),
                                             QString::fromUtf8("Erro na Mudança de mesa!")));
    }
    close();
}

bool MudarMesa::mudaMesa(int idMesaVelha, int numMesaVelha, int idMesaNova, const QString &mesaNova)
{
    // With no login the default Qt connection is used, as in the other table windows.
    return ServicoMesas::mudar(conexao ? conexao->db : QSqlDatabase::database(), idMesaVelha, numMesaVelha, idMesaNova,
                               mesaNova);
}
