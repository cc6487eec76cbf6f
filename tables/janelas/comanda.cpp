/*
 * Shows one comanda of an open table. MostrarComanda takes the table number and order from the
 * opener's row, and desenha loads that comanda's lines into the widget. The print button queues
 * one reprint job per distinct comanda printer and then notifies the print servers. A double-click
 * deletes a line, or edits a menu-type-1 line, behind an optional password and through
 * ServicoMesas, and the lines are redrawn only after a write succeeds.
 */
#include "tables/janelas/comanda.h"
#include "core/papel.h"
#include "ui_comanda.h"

#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_geral.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "orders/janelas/linhaspedidojanela.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "tables/janelas/alteraitem.h"
#include "tables/servicomesas.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace {
// This station's two comanda printers.
constexpr int kLugarComanda = 15;
constexpr int kLugarComanda2 = 18;
} // namespace

Comanda::Comanda(QWidget *parent) : QDialog(parent), ui(new Ui::Comanda), modeloComanda(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    // Both printer places are read once, for this station, when the window is built; an empty name
    // means that place has no printer, and the print button checks for that.
    impressoraComanda = QueryUtility::Impressao::LerLugarPrt(kLugarComanda, sessao().estacao);
    impressoraComanda2 = QueryUtility::Impressao::LerLugarPrt(kLugarComanda2, sessao().estacao);
    setWindowFlags(Qt::WindowFlags());
}

Comanda::~Comanda()
{
    delete ui;
}

void Comanda::MostrarComanda(Login *login, int linhaMesa, int comanda_, QSqlQueryModel *mesas, QSqlQueryModel *pedido)
{
    conexao = login;
    modeloMesas = mesas;
    modeloPedido = pedido;
    numMesa = modeloMesas->index(linhaMesa, ColunaMesaAberta::Numero).data().toInt();
    idPedido = modeloMesas->index(linhaMesa, ColunaMesaAberta::IdPedido).data().toInt();
    comanda = comanda_;
    ui->label_mesa->setText(QStringLiteral("Mesa: %1").arg(numMesa));
    // The comanda value is the moment its lines were sent.
    ui->label_comanda->setText(
        QStringLiteral("Comanda %1").arg(QDateTime::fromSecsSinceEpoch(comanda).toString(QStringLiteral("hh:mm"))));
    desenha();
}

void Comanda::desenha()
{
    QueryUtility::Itens::LerItensComandaMesa(idPedido, comanda, modeloComanda);
    montaDetalhePedido(0, modeloComanda, ui->tableWidget_comanda);
    ui->tableWidget_comanda->hideColumn(ColunaDetalhe::Horario);
    ui->tableWidget_comanda->hideColumn(ColunaDetalhe::Usuario);
    ui->tableWidget_comanda->resizeColumnsToContents();
    ui->tableWidget_comanda->resizeRowsToContents();
}

void Comanda::on_pushButton_clicked()
{
    const QString titulo = QStringLiteral("Impressão");
    if (impressoraComanda.isEmpty() && impressoraComanda2.isEmpty()) {
        QMessageBox::information(this, titulo,
                                 QString::fromUtf8("Nenhuma impressora de comanda escolhida nesta estação!"));
        return;
    }
    // Both copies or none: a printer that no longer exists stops the reprint.
    const int tipo = FlagPreparo | TipoPedidoMesa;
    // Both choices naming one printer print one set.
    QList<TrabalhoFila> trabalhos;
    for (const QString &espec : impressorasDistintas({impressoraComanda, impressoraComanda2}))
        trabalhos << TrabalhoFila{espec, tipo, numMesa, comanda, QString()};
    // When queuing fails, no print server is notified: the user sees the error and may press the
    // button again.
    if (!enfileiraImpressoes(conexao, idPedido, trabalhos)) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro ao enviar para as impressoras!"));
        return;
    }
    // One notice per station that owns one of the printers.
    const QString host1 = QueryUtility::Impressao::LerHostImpressora(impressoraComanda);
    const QString host2 = QueryUtility::Impressao::LerHostImpressora(impressoraComanda2);
    // The second printer is notified only when the first place is empty or its host differs. If
    // both places name the same printer, host2 equals host1, so only the first gets a notice.
    if (!impressoraComanda.isEmpty())
        avisaServidorImpressao(impressoraComanda);
    if (!impressoraComanda2.isEmpty() && (impressoraComanda.isEmpty() || host2 != host1))
        avisaServidorImpressao(impressoraComanda2);
    QMessageBox::information(this, titulo, QStringLiteral("Dados enviados para as impressoras!"));
}

bool Comanda::liberado()
{
    QString tag;
    QueryUtility::Config::LerConfig(TagConfig::MesaComSenha, tag);
    // No password is asked when the user is management or when the MesaComSenha setting is
    // anything other than exactly "SIM"; otherwise a PassWord window built with 3 must report ok.
    if (ehGerencia() || tag != QLatin1String("SIM"))
        return true;
    PassWord senha(conexao, 3);
    senha.setModal(true);
    senha.exec();
    if (senha.isOk())
        return true;
    QMessageBox::critical(this, QStringLiteral("Alterar itens na mesa"), QStringLiteral("Senha Incorreta"));
    return false;
}

bool Comanda::grava(int linha, double qtde, const QString &obs)
{
    const QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    // The change's key comes from the line's detail id, and concluir is told whether the outcome
    // was uncertain before any message is shown.
    const QString chave = chaveLinha.para(modeloComanda->index(linha, ColunaLinha::IdDetalhe).data().toLongLong());
    const ResultadoPedidoMesa r = ServicoMesas::alterarNaComanda(db, modeloComanda, linha, qtde, obs, chave);
    chaveLinha.concluir(r.incerta);
    // Conflicts, uncertain outcomes and refusals show as errors, while a change already recorded
    // only shows an information message. Only a Gravado status counts as written, so the caller
    // redraws only then.
    if (r.conflito || r.incerta || !r.recusa.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Alterar itens na mesa"), r.texto(QString()));
    else if (r.jaGravado)
        QMessageBox::information(this, QStringLiteral("Alterar itens na mesa"), r.mensagem);
    return r.status == StatusPedidoMesa::Gravado;
}

void Comanda::on_tableWidget_comanda_doubleClicked(const QModelIndex &index)
{
    // Nothing happens when the opener's order has no lines or the clicked row lies outside this
    // comanda's model.
    if (!modeloPedido || modeloPedido->rowCount() == 0)
        return;
    const int r = index.row();
    if (r < 0 || r >= modeloComanda->rowCount())
        return;
    if (!liberado())
        return;

    const QString pergunta =
        QStringLiteral("Confirma apagar %1?").arg(modeloComanda->index(r, ColunaLinha::Nome).data().toString());
    bool gravou = false;
    // A type 1 line opens the quantity editor: a change to quantity 0 asks for delete
    // confirmation, and any other change writes directly. Lines of any other type can only be
    // deleted, after confirming, by writing quantity 0 with an empty remark.
    if (modeloComanda->index(r, ColunaLinha::TipoMenu).data().toInt() == 1) {
        double qtde = 0;
        QString obs;
        if (AlteraItem::editar(conexao, r, modeloComanda, &qtde, &obs)
            && (qtde != 0 || confirma(QStringLiteral("Apagar item"), pergunta))) {
            gravou = grava(r, qtde, obs);
        }
    } else if (confirma(QStringLiteral("Apagar item"), pergunta)) {
        gravou = grava(r, 0, QString());
    }
    if (gravou)
        desenha();
    ui->tableWidget_comanda->hideColumn(ColunaDetalhe::Horario);
    ui->tableWidget_comanda->hideColumn(ColunaDetalhe::Usuario);
    ui->tableWidget_comanda->resizeColumnsToContents();
}
