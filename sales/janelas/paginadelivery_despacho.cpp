// Dispatch of orders to a rider or the counter, the records it writes (order status and
// the rider's change transfers), and the "Finalizar" button that settles the cashier's
// dispatched orders.
#include "sales/janelas/paginadelivery.h"
#include "core/papel.h"
#include "ui_paginadelivery.h"

#include "cash/transferencia.h"
#include "core/repeticao.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_contas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/acertopedido.h"
#include "platform/importacao.h"
#include "printing/chaveentrega.h"
#include "printing/descricaopedido.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// Columns of the order list (QueryUtility::LerPedidos) the dispatch reads.
enum : int {
    ColId = 0,
    ColStatus = 1,
    ColEntrada = 2,
    ColCaixa = 3,
    ColEntregador = 4,
    ColHorario = 8,
    ColIdCaixa = 16,
    ColEndereco = 17,
    ColNickname = 18,
    ColCorrelation = 20,
    ColObsFinal = 21,
    ColDadosUser = 31
};

bool mesmoTamanho(std::initializer_list<const QVariantList *> listas)
{
    const int n = (*listas.begin())->size();
    for (const QVariantList *l : listas)
        if (l->size() < n)
            return false;
    return true;
}

// What the outside world hears of one dispatched order, once the dispatch is stored.
struct Aviso
{
    qint64 chatTelegram = 0;
    QString descricao;
    QString correlation;
    bool ifood = false;
    bool ifoodDespacho = true; // false: ready for pickup
    bool plataforma = false;
    QString infoFinal;
};

} // namespace

bool PaginaDelivery::GravarStatusPedido(const QVariantList &ids, const QVariantList &status,
                                        const QVariantList &entregadores, const QVariantList &horarios,
                                        const QVariantList &taxas, const QVariantList &idsEntregador,
                                        const QVariantList &idsCaixa, const QVariantList &caixas,
                                        const QVariantList &enderecos)
{
    if (ids.isEmpty()
        || !mesmoTamanho(
            {&ids, &status, &entregadores, &horarios, &taxas, &idsEntregador, &idsCaixa, &caixas, &enderecos}))
        return false;
    for (int i = 0; i < ids.size(); ++i) {
        QueryUtility::CamposStatus m;
        m.userEntrega = entregadores.at(i).toString();
        m.horarioEntrega = horarios.at(i).toLongLong();
        m.entrega = Dinheiro::deVariant(taxas.at(i));
        m.idEntrega = idsEntregador.at(i).toInt();
        m.idCaixa = idsCaixa.at(i).toInt();
        m.userCaixa = caixas.at(i).toString();
        m.idEndereco = enderecos.at(i);
        QString erro;
        if (QueryUtility::MudarStatusPedido(ids.at(i).toInt(), {QueryUtility::OrigemStatus::Qualquer, 0, std::nullopt},
                                            status.at(i).toInt(), m, QSqlDatabase::database(), &erro)
            < 0) {
            QueryUtility::GravarAuditoria(QStringLiteral("GravarStatusPedido - Entrega:") + erro);
            return false;
        }
    }
    return true;
}

bool PaginaDelivery::GravaTransf(const QVariantList &idsPagto, const QVariantList &idsEntregador,
                                 const QVariantList &idsCaixa, const QVariantList &idsPedido,
                                 const QVariantList &valores, const QVariantList &totais, const QVariantList &horarios)
{
    if (idsPagto.isEmpty())
        return true;
    if (idsCaixa.size() != idsPagto.size()
        || !mesmoTamanho({&idsPagto, &idsEntregador, &idsCaixa, &idsPedido, &valores, &totais, &horarios}))
        return false;
    QString erro;
    if (!QueryUtility::InserirTransferencias(idsPagto, idsEntregador, idsCaixa, idsPedido, valores, totais, horarios,
                                             &erro)) {
        QueryUtility::GravarAuditoria(QStringLiteral("GravaTransf(venda.h):") + erro);
        return false;
    }
    return true;
}

void PaginaDelivery::on_comboBox_entregador_activated(int)
{
    despachar();
}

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
    const bool balcao = escolhido == QStringLiteral("Balcão");
    const int idEntregador = combo->currentData().toInt();
    const QDateTime momento = Relogio::agora();
    const qint64 horario = momento.toSecsSinceEpoch();

    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    QList<Aviso> avisos;
    // Orders left out, told once the unit has ended: no box while it holds its locks.
    QList<QPair<QString, QString>> deixados;
    bool paraBalcao = false;
    // Met by another station's unit on the same orders, it runs again from the start.
    const bool gravado = repetirEmConflito(db, [&] {
        avisos.clear();
        deixados.clear();
        Transacao transacao(db);
        bool ok = transacao.aberta();
        QVariantList ids, status, entregadores, horarios, taxas, idsEntregador, idsCaixa, caixas, enderecos;
        QVariantList tPagto, tEntregador, tCaixa, tPedido, tValor, tTotal, tHorario;
        QList<int> vistos;
        for (const QModelIndex &indice : selecao) {
            if (!ok)
                break;
            const int r = indice.row();
            const auto col = [this, r](int c) { return modeloPedidos->index(r, c).data(); };
            const int idPedido = col(ColId).toInt();
            if (vistos.contains(idPedido))
                continue;
            vistos << idPedido;

            const QString entregadorAntes = col(ColEntregador).toString();
            if (entregadorAntes == QStringLiteral("Balcão") && !balcao) {
                paraBalcao = true;
                return false;
            }
            const ChaveEntrega chave(col(ColObsFinal).toString());
            if (chave.campos() >= 9 && chave.campo(ChaveEntrega::TipoPedido) == QLatin1String("PICKUP") && !balcao) {
                deixados.append({QStringLiteral("Entregador"), QStringLiteral("Pedido para retirada no Balcão!")});
                continue;
            }
            if (col(ColStatus).toInt() == StatusPedido::Agendamento)
                continue;
            const QString caixa = col(ColCaixa).toString();
            if (!caixa.isEmpty() && caixa != usuarioLogado) {
                deixados.append(
                    {QStringLiteral("Entregador"), QStringLiteral("Você não é o caixa responsável por esse pedido!")});
                continue;
            }

            ids << idPedido;
            status << int(balcao ? StatusPedido::Entrada : StatusPedido::SaiuParaEntrega);
            entregadores << (balcao ? QStringLiteral("Balcão") : escolhido);
            horarios << horario;
            taxas << (balcao ? Dinheiro() : QueryUtility::dinheiroDaLinha(modeloPedidos, r, "entrega_exato"))
                         .paraVariant();
            idsEntregador << (balcao ? 0 : idEntregador);
            idsCaixa << idUsuario;
            caixas << usuarioLogado;
            enderecos << col(ColEndereco);

            if (!QueryUtility::ApagarTransferenciasPedido(idPedido)) {
                qCWarning(lcSales) << "ApagarTransf" << idPedido;
                ok = false;
                break;
            }
            QSqlQueryModel pagamentos;
            if (!QueryUtility::LerIdsFormaPagto(idPedido, &pagamentos))
                qCWarning(lcSales) << "LeFormaPagto" << textoErro(pagamentos.lastError());
            else if (idEntregador != 0)
                for (int p = 0; p < pagamentos.rowCount(); ++p) {
                    const LinhaTransferencia t = transferenciaDoPagamento(
                        Dinheiro::deVariant(pagamentos.index(p, 1).data()),
                        Dinheiro::deVariant(pagamentos.index(p, 2).data()));
                    tPagto << pagamentos.index(p, 0).data();
                    tEntregador << idEntregador;
                    tCaixa << idUsuario;
                    tPedido << idPedido;
                    tValor << t.valor.paraVariant();
                    tTotal << t.total.paraVariant();
                    tHorario << horario;
                }

            Aviso aviso;
            if (!configuracoes().telegramToken.isEmpty()) {
                for (int u = 0; u < modeloUsuarios->rowCount(); ++u) {
                    if (modeloUsuarios->index(u, 0).data().toInt() != idEntregador)
                        continue;
                    aviso.chatTelegram = Telegram::chatIdDoUsuario(modeloUsuarios->index(u, 4).data().toString());
                    if (aviso.chatTelegram != 0) {
                        aviso.descricao = descricaoPedido(idPedido, entregadorAntes, col(ColNickname).toString(),
                                                          col(ColObsFinal).toString(), col(ColHorario).toLongLong(),
                                                          true);
                        break;
                    }
                }
            }
            aviso.correlation = col(ColCorrelation).toString();
            const QString entrada = col(ColEntrada).toString();
            if (!aviso.correlation.isEmpty() && entrada == QLatin1String("IFOOD")) {
                const QJsonObject dados = QJsonDocument::fromJson(col(ColDadosUser).toString().toUtf8()).object();
                QString modo = QStringLiteral("DELIVERY");
                if (!dados.isEmpty())
                    modo = dados.value(QStringLiteral("modo")).toString();
                else if (chave.campos() > 9)
                    modo = chave.campo(ChaveEntrega::Area);
                aviso.ifood = true;
                aviso.ifoodDespacho = modo == QLatin1String("DELIVERY");
            } else if (!aviso.correlation.isEmpty() && entrada == QLatin1String("VORLANDEST")) {
                aviso.plataforma = true;
                aviso.infoFinal = Plataforma::infoFinal(col(ColObsFinal).toString());
            }
            avisos << aviso;
        }

        ok = ok
            && GravarStatusPedido(ids, status, entregadores, horarios, taxas, idsEntregador, idsCaixa, caixas,
                                  enderecos)
            && GravaTransf(tPagto, tEntregador, tCaixa, tPedido, tValor, tTotal, tHorario);
        return ok && transacao.commit();
    });
    if (paraBalcao) {
        QMessageBox::critical(this, QStringLiteral("Entrega"), QStringLiteral("Pedido para retirada em balcão"));
        return;
    }
    for (const auto &d : qAsConst(deixados))
        QMessageBox::critical(this, d.first, d.second);
    if (!gravado) {
        QMessageBox::information(this, QStringLiteral("Entrega"),
                                 textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        combo->setCurrentIndex(0);
        return;
    }

    // Told only now that the dispatch is stored: a run rolled back tells no one.
    Integracoes &api = Integracoes::instancia();
    bool plataformaOk = true;
    bool tokenLido = false;
    for (const Aviso &a : qAsConst(avisos)) {
        if (a.chatTelegram != 0 && bot)
            bot->sendMessage(QString::number(a.chatTelegram), a.descricao);
        if (a.ifood) {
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
            Plataforma::cliente().listaPedidos << QStringLiteral("status:%1:%2:%3")
                                                      .arg(lojaOnline ? *lojaOnline : Plataforma::cliente().idLoja)
                                                      .arg(a.correlation, QStringLiteral("3"));
            plataformaOk = api.apiStatusPedido && api.apiStatusPedido(a.correlation.toInt(), 3, a.infoFinal);
        }
    }
    on_pushButton_buscapedido_clicked();
    if (!plataformaOk)
        QMessageBox::critical(this, QStringLiteral("Entregador"),
                              QStringLiteral("Erro na comunicação com Vorlandestino!!"));
}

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
        const int id = modeloPedidos->index(r, ColId).data().toInt();
        if (modeloPedidos->index(r, ColIdCaixa).data().toInt() == idUsuario
            && modeloPedidos->index(r, ColStatus).data().toInt() != 1024) {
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
    acerto.iniciar(conexao, idUsuario, idPedidoBusca, &lista, &inicioBusca, &fimBusca);
    acerto.setModal(true);
    acerto.exec();
    on_pushButton_buscapedido_clicked();
}
