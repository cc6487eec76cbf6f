// Dispatch of orders to a rider or the counter (written by ServicoDespacho; told here to
// the rider, iFood and the platform once stored), and the "Finalizar" button that settles
// the cashier's dispatched orders.
#include "sales/janelas/paginadelivery.h"
#include "core/papel.h"
#include "ui_paginadelivery.h"

#include "core/repeticao.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/acertopedido.h"
#include "platform/online/importacao.h"
#include "orders/chaveentrega.h"
#include "orders/descricaopedido.h"
#include "sales/servicodespacho.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// What the outside world hears of one dispatched order, once the dispatch is stored.
struct Aviso
{
    // A value of 0 means no rider message. It is set only when a Telegram token is configured and
    // the rider's chat is found.
    qint64 chatTelegram = 0;
    QString descricao;
    // This is the order's external id, passed to the iFood calls and converted with toInt for the
    // status call.
    QString correlation;
    bool ifood = false;
    bool ifoodDespacho = true; // false: ready for pickup
    bool plataforma = false;
    // This text is sent with the status call, taken from the order's final note.
    QString infoFinal;
};

// What is told of the order on the list's row `r` sent out with the rider.
Aviso avisoDe(const QAbstractItemModel *pedidos, int r, const QAbstractItemModel *usuarios, int idEntregador)
{
    // It reads column c of the list's row r, a row taken before the list is read again.
    const auto col = [pedidos, r](int c) { return pedidos->index(r, c).data(); };
    const int idPedido = col(ColunaPedido::Id).toInt();
    const ChaveEntrega chave(col(ColunaPedido::ObsFinal).toString());
    Aviso aviso;
    if (!configuracoes().telegramToken.isEmpty()) {
        // The loop scans the staff rows for the rider's id. A matching row whose chat is 0 keeps
        // the scan going, and the first nonzero chat ends it.
        for (int u = 0; u < usuarios->rowCount(); ++u) {
            if (usuarios->index(u, ColunaUsuarioVenda::Id).data().toInt() != idEntregador)
                continue;
            aviso.chatTelegram = Telegram::chatIdDoUsuario(
                usuarios->index(u, ColunaUsuarioVenda::Email).data().toString());
            if (aviso.chatTelegram != 0) {
                aviso.descricao = descricaoPedido(
                    idPedido, col(ColunaPedido::UserEntrega).toString(), col(ColunaPedido::Nickname).toString(),
                    col(ColunaPedido::ObsFinal).toString(), col(ColunaPedido::Horario).toLongLong(), true);
                break;
            }
        }
    }
    // The correlation decides the branch only together with the entry user: "IFOOD" leads to the
    // iFood calls, the other text to the status call. An empty correlation leads to neither.
    aviso.correlation = col(ColunaPedido::CorrelationId).toString();
    const QString entrada = col(ColunaPedido::UserEntrada).toString();
    if (!aviso.correlation.isEmpty() && entrada == QLatin1String("IFOOD")) {
        const QJsonObject dados = QJsonDocument::fromJson(col(ColunaPedido::DadosUser).toString().toUtf8()).object();
        // The mode defaults to "DELIVERY". A non-empty JSON object wins, and one without "modo"
        // yields an empty mode, so pickup. Without JSON, a key of more than 9 fields gives its
        // Area field, and one of 9 fields keeps "DELIVERY".
        QString modo = QStringLiteral("DELIVERY");
        if (!dados.isEmpty())
            modo = dados.value(QStringLiteral("modo")).toString();
        else if (chave.campos() > 9)
            modo = chave.campo(ChaveEntrega::Area);
        aviso.ifood = true;
        aviso.ifoodDespacho = modo == QLatin1String("DELIVERY");
    } else if (!aviso.correlation.isEmpty() && entrada == QLatin1String("VORLANDEST")) {
        aviso.plataforma = true;
        aviso.infoFinal = Plataforma::infoFinal(col(ColunaPedido::ObsFinal).toString());
    }
    return aviso;
}

} // namespace

void PaginaDelivery::on_comboBox_entregador_activated(int)
{
    despachar();
}

// The checks run in order: cashier role, a selection, a real choice (index 0 is the placeholder),
// then confirmation. Each failure returns before anything is written.
void PaginaDelivery::despachar()
{
    if (!ehCaixa()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"),
                              QStringLiteral("Somente CAIXA pode fazer essa atribuição!"));
        return;
    }
    const QModelIndexList selecao = ui->tableView_buscapedido->selectionModel()
        ? ui->tableView_buscapedido->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (modeloPedidos->rowCount() == 0 || selecao.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Nenhum pedido Selecionado"));
        return;
    }
    QComboBox *combo = ui->comboBox_entregador;
    if (combo->currentIndex() == 0) {
        QMessageBox::critical(this, QStringLiteral("Entrega"), QStringLiteral("Favor selecionar modo de entrega!"));
        return;
    }
    if (!confirma(QStringLiteral("Sair para entrega"),
                  QStringLiteral("Entregas para %1\nConfirma?").arg(combo->currentText())))
        return;

    const QString escolhido = combo->currentText();
    // A null connection falls back to the default database.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    ServicoDespacho::Entrada entrada;
    entrada.entregador = escolhido;
    // Riders carry their id as data. "Balcão" carries that text, which toInt turns into 0.
    entrada.idEntregador = combo->currentData().toInt();
    entrada.horario = Relogio::agora().toSecsSinceEpoch();
    entrada.idCaixa = sessao().idUsuario;
    entrada.userCaixa = sessao().usuario;
    // Each order once, whatever number of its cells was selected; its row for the notices.
    QHash<int, int> linhas;
    for (const QModelIndex &indice : selecao) {
        const int idPedido = modeloPedidos->index(indice.row(), ColunaPedido::Id).data().toInt();
        if (linhas.contains(idPedido))
            continue;
        linhas.insert(idPedido, indice.row());
        entrada.pedidos << idPedido;
    }
    const ServicoDespacho::Resultado r = ServicoDespacho::despachar(db, entrada);
    // A counter-only order aborts the whole dispatch, without resetting the combo or reloading.
    if (r.status == ServicoDespacho::Status::ParaBalcao) {
        QMessageBox::critical(this, QStringLiteral("Entrega"), QStringLiteral("Pedido para retirada em balcão"));
        return;
    }
    // Each left-out order shows its own box, title first and message second, even when the run
    // later fails.
    for (const auto &d : r.deixados)
        QMessageBox::critical(this, d.first, d.second);
    // After a failed write the combo goes back to the placeholder, so a new activation is needed
    // to retry.
    if (r.status != ServicoDespacho::Status::Gravado) {
        QMessageBox::information(this, QStringLiteral("Entrega"),
                                 textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        combo->setCurrentIndex(0);
        return;
    }
    QList<Aviso> avisos;
    // Only the dispatched orders are told. Their rows come from linhas and must be read now,
    // before the reload at the end replaces the model's rows.
    for (int idPedido : r.despachados)
        avisos << avisoDe(modeloPedidos, linhas.value(idPedido), modeloUsuarios, entrada.idEntregador);

    // Told only now that the dispatch is stored: a run rolled back tells no one.
    Integracoes &api = Integracoes::instancia();
    bool plataformaOk = true;
    bool tokenLido = false;
    for (const Aviso &a : qAsConst(avisos)) {
        if (a.chatTelegram != 0 && bot)
            bot->sendMessage(QString::number(a.chatTelegram), a.descricao);
        if (a.ifood) {
            // The token is read once per dispatch, at the first iFood order. An empty token, or a
            // missing provider, skips every iFood call.
            if (!tokenLido) {
                Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
                tokenLido = true;
            }
            if (!Ifood::cliente().token.isEmpty()) {
                if (a.ifoodDespacho && api.ifoodDespacha)
                    api.ifoodDespacha(a.correlation, Ifood::cliente().token);
                else if (!a.ifoodDespacho && api.ifoodProntoRetirar)
                    api.ifoodProntoRetirar(a.correlation, Ifood::cliente().token);
            }
        }
        if (a.plataforma) {
            // Each platform order queues "status:<store>:<correlation>:3". The store comes from
            // the lent pointer when one was set, otherwise from the client.
            Plataforma::cliente().listaPedidos << QStringLiteral("status:%1:%2:%3")
                                                      .arg(lojaOnline ? *lojaOnline : Plataforma::cliente().idLoja)
                                                      .arg(a.correlation, QStringLiteral("3"));
            // Each platform order overwrites the flag, so the last status call decides whether the
            // error box appears.
            plataformaOk = api.apiStatusPedido && api.apiStatusPedido(a.correlation.toInt(), 3, a.infoFinal);
        }
    }
    // The reload comes after the notices, which need the old rows.
    on_pushButton_buscapedido_clicked();
    if (!plataformaOk)
        QMessageBox::critical(this, QStringLiteral("Entregador"),
                              QStringLiteral("Erro na comunicação com Vorlandestino!!"));
}

// The settling takes only orders whose cashier is this session's user and that are not scheduled.
// Any other selected order is left out with a warning.
void PaginaDelivery::on_pushButton_acertopedido_clicked()
{
    if (!ehCaixa()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Você não tem permissão!"));
        return;
    }
    if (modeloPedidos->rowCount() == 0) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Nenhum pedido para selecionar"));
        return;
    }
    const QModelIndexList selecao = ui->tableView_buscapedido->selectionModel()
        ? ui->tableView_buscapedido->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (selecao.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Nenhum pedido Selecionado"));
        return;
    }
    QList<int> lista;
    bool deixado = false;
    for (const QModelIndex &indice : selecao) {
        const int r = indice.row();
        const int id = modeloPedidos->index(r, ColunaPedido::Id).data().toInt();
        if (modeloPedidos->index(r, ColunaPedido::IdCaixa).data().toInt() == sessao().idUsuario
            && modeloPedidos->index(r, ColunaPedido::Status).data().toInt() != StatusPedido::Agendamento) {
            // An order selected by several of its cells is settled once.
            if (!lista.contains(id))
                lista << id;
        } else {
            deixado = true;
        }
    }
    if (lista.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"),
                              QStringLiteral("Os pedidos selecionados não podem ser finalizados,\npois não tem caixa "
                                             "responsável."));
        return;
    }
    if (deixado)
        QMessageBox::critical(this, QStringLiteral("Seleção"),
                              QStringLiteral("Alguns pedidos selecionados não podem ser finalizados,\npois não tem "
                                             "caixa responsável"));
    AcertoPedido acerto;
    // The order list and both period ends are passed by address. idPedidoBusca is the last clicked
    // order, or 0 after a search.
    acerto.iniciar(conexao, sessao().idUsuario, idPedidoBusca, &lista, &inicioBusca, &fimBusca);
    acerto.setModal(true);
    acerto.exec();
    // The list is read again once the modal dialog closes.
    on_pushButton_buscapedido_clicked();
}
