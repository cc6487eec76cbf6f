/*
 * Database side of the iFood link: the account's tokens, imported orders with their items and
 * external ids, the catalogue codes an order refers to, the account settings and the store list.
 * Most functions take the connection, so the iFood work can run on a connection of its own.
 * GravarIdExterno and GravarLinhasPedido take an order id such as GravarPedidoIfood returns.
 * GravarIdExterno tells a repeated external id apart from a failure, and LerAvisosPedidos reads
 * the notes kept with those ids. GravarLojasIfood is the one function here that opens its own
 * transaction.
 */
#include "data/qu_ifood.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "data/qu_interno.h"
#include "data/qu_resumo.h"

#include <QSqlDatabase>

using QueryUtility::Interno::executar;
using QueryUtility::Interno::marcadores;

using QueryUtility::Interno::ColunaSelect;
// The Loja column turns ativa 0 and 1 into labels; any other value gives NULL. IdLinha is the row
// key that GravarLojaIfoodAtiva takes.
constexpr ColunaSelect COLUNAS_LOJA_IFOOD[] = {
    {ColunaLojaIfood::Nome, "name as Nome"},
    {ColunaLojaIfood::Empresa, "corporateName as Empresa"},
    {ColunaLojaIfood::Id, "id as ID"},
    {ColunaLojaIfood::Loja, "case when ativa=0 then 'INATIVA' when ativa=1 then 'ATIVA' end as 'Loja'"},
    {ColunaLojaIfood::IdLinha, "id_ifoodlojas"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LOJA_IFOOD, ColunaLojaIfood::Quantas),
              "COLUNAS_LOJA_IFOOD: one expression per name of ColunaLojaIfood, in its order");

namespace {

// Text form in which GravarTokenIfood writes both expiry times.
const QString FORMATO = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// MariaDB's "Duplicate entry" for a unique key.
const QString CHAVE_DUPLICADA = QStringLiteral("1062");
// Placeholders per statement stay far below the server's limit.
constexpr int LINHAS_POR_COMANDO = 500;

} // namespace

QJsonObject QueryUtility::Ifood::LerTokenIfood(const QString &clientId, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select token, tk_expire, rftoken, rftk_expire from ifood where client_id=:id"));
    q.bindValue(QStringLiteral(":id"), clientId);
    QJsonObject o;
    // Anything but exactly one row for the client id, including a failed statement, gives an empty
    // object.
    if (!executar(q, "LerTokenIfood") || q.size() != 1 || !q.next())
        return o;
    o.insert(QStringLiteral("token"), q.value(0).toString());
    o.insert(QStringLiteral("tkExpiresIn"), q.value(1).toString());
    o.insert(QStringLiteral("refreshToken"), q.value(2).toString());
    o.insert(QStringLiteral("rfExpiresIn"), q.value(3).toString());
    return o;
}

int QueryUtility::Ifood::GravarTokenIfood(const QString &clientId, int expiresIn, const QString &accessToken,
                                          const QString &refreshToken, const QDateTime &agora,
                                          const QString *refreshAnterior, const QSqlDatabase &db)
{
    QString sql = QStringLiteral("update ifood set token=:token,tk_expire=:tk_expire,rftoken=:rftoken,"
                                 "rftk_expire=:rftk_expire where client_id=:id");
    // With refreshAnterior, the update only lands while the stored refresh token is still that
    // one, so a token another writer already replaced is not overwritten.
    if (refreshAnterior)
        sql += QStringLiteral(" and rftoken=:anterior");
    QSqlQuery q(db);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":token"), Interno::textoNaoNulo(accessToken));
    // The access token is marked expired 600 s early, so expiresIn 21600 gives a time 21000 s
    // after agora. The refresh token is given seven days.
    q.bindValue(QStringLiteral(":tk_expire"), agora.addSecs(expiresIn - 600).toString(FORMATO));
    q.bindValue(QStringLiteral(":rftoken"), Interno::textoNaoNulo(refreshToken));
    q.bindValue(QStringLiteral(":rftk_expire"), agora.addDays(7).toString(FORMATO));
    q.bindValue(QStringLiteral(":id"), clientId);
    if (refreshAnterior)
        q.bindValue(QStringLiteral(":anterior"), Interno::textoNaoNulo(*refreshAnterior));
    if (!executar(q, "GravarTokenIfood"))
        return -1;
    // Returns -1 on failure, else the rows the server reports as changed. With refreshAnterior, 0
    // means the stored token had already moved on.
    return q.numRowsAffected();
}

bool QueryUtility::Ifood::PedidoCorrelationidRecente(const QString &correlationId, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select correlationid from pedido where correlationid=:id and horario>=:hora"));
    q.bindValue(QStringLiteral(":id"), correlationId);
    // Only orders whose horario lies within Interno::UM_DIA seconds before now count; an older
    // order with the same id is ignored.
    q.bindValue(QStringLiteral(":hora"), Relogio::agoraSegundos() - Interno::UM_DIA);
    return executar(q, "correlationIdExiste") && q.next();
}

QString QueryUtility::Ifood::LerDadosUserCorrelationid(const QString &correlationId, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select dadosUser from pedido where correlationid=:id "
                             "order by id_pedido desc limit 1"));
    q.bindValue(QStringLiteral(":id"), correlationId);
    if (!executar(q, "LerDadosUserCorrelationid") || !q.next())
        return QString();
    return q.value(0).toString();
}

int QueryUtility::Ifood::GravarPedidoIfood(const PedidoImportado &p, QString *erro, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Columns iFood does not supply are fixed in the statement. Columns such as user_caixa,
    // id_endereco, id_cliente and id_mesa get empty or 0, embalagem gets 1, user_entrada gets
    // 'IFOOD' and nickname gets 'iFood'.
    q.prepare(QStringLiteral(
        "insert into pedido (user_caixa, user_entrega, user_cozinha, id_endereco, desconto, entrega, total, "
        "horario, pagamento, troco, status, limite, id_cliente, user_admin, id_mesa, servico, id_caixa, "
        "id_entrega, embalagem, obsfinal, id_admin, user_entrada, id_entrada, nickname, cpf, correlationid, "
        "voucher, target, ifoodvalor, merchantvalor, dadosUser) values ('', :user_entrega, '', 0, :desconto, "
        ":entrega, :total, :horario, :pagamento, :troco, :status, :limite, 0, '', 0, :servico, 0, 0, 1, "
        ":obsfinal, 0, 'IFOOD', :id_entrada, 'iFood', :cpf, :correlationid, :voucher, :target, :ifoodvalor, "
        ":merchantvalor, :dadosuser)"));
    q.bindValue(QStringLiteral(":user_entrega"), Interno::textoNaoNulo(p.userEntrega));
    q.bindValue(QStringLiteral(":desconto"), p.desconto.paraVariant());
    q.bindValue(QStringLiteral(":entrega"), p.entrega.paraVariant());
    q.bindValue(QStringLiteral(":total"), p.total.paraVariant());
    q.bindValue(QStringLiteral(":horario"), p.horario);
    q.bindValue(QStringLiteral(":pagamento"), p.pagamento);
    q.bindValue(QStringLiteral(":troco"), p.troco.paraVariant());
    q.bindValue(QStringLiteral(":status"), p.status);
    q.bindValue(QStringLiteral(":limite"), p.limite);
    q.bindValue(QStringLiteral(":servico"), p.servico.paraVariant());
    q.bindValue(QStringLiteral(":obsfinal"), Interno::textoNaoNulo(p.obsFinal));
    q.bindValue(QStringLiteral(":id_entrada"), p.idEntrada);
    q.bindValue(QStringLiteral(":cpf"), Interno::textoNaoNulo(p.cpf));
    q.bindValue(QStringLiteral(":correlationid"), Interno::textoNaoNulo(p.correlationId));
    q.bindValue(QStringLiteral(":voucher"), p.voucher.paraVariant());
    q.bindValue(QStringLiteral(":target"), Interno::textoNaoNulo(p.target));
    q.bindValue(QStringLiteral(":ifoodvalor"), p.ifoodValor.paraVariant());
    q.bindValue(QStringLiteral(":merchantvalor"), p.merchantValor.paraVariant());
    // A null dadosUser is bound as a null string variant, so the column gets NULL, unlike the
    // other texts, which go through textoNaoNulo.
    q.bindValue(QStringLiteral(":dadosuser"), p.dadosUser.isNull() ? QVariant(QVariant::String) : p.dadosUser);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        qCWarning(lcData) << "GravarPedidoIfood error:" << textoErro(q.lastError());
        return 0;
    }
    // Returns 0 on failure, with the driver's text in *erro when given; otherwise the new
    // id_pedido.
    return q.lastInsertId().toInt();
}

int QueryUtility::Ifood::GravarIdExterno(const QString &origem, const QString &idExterno, int idPedido, qint64 horario,
                                         const QSqlDatabase &db, const QString &aviso)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into pedido_externo (origem, id_externo, id_pedido, horario, aviso) "
                             "values (:origem, :id, :pedido, :horario, :aviso)"));
    q.bindValue(QStringLiteral(":origem"), origem);
    q.bindValue(QStringLiteral(":id"), Interno::textoNaoNulo(idExterno));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    q.bindValue(QStringLiteral(":horario"), horario);
    // The note is cut to 255 characters before binding.
    q.bindValue(QStringLiteral(":aviso"), Interno::textoNaoNulo(aviso).left(255));
    if (q.exec())
        return 1;
    // A duplicate key means the external id is already recorded. That returns 0 with no debug
    // line, so the caller can tell a repeat from a failure (-1).
    if (q.lastError().nativeErrorCode() == CHAVE_DUPLICADA)
        return 0;
    qCWarning(lcData) << "GravarIdExterno error:" << textoErro(q.lastError());
    return -1;
}

bool QueryUtility::Ifood::LerAvisosPedidos(const QList<int> &idsPedido, QHash<int, QString> *avisos)
{
    avisos->clear();
    // An empty list returns at once, since "in ()" would not parse.
    if (idsPedido.isEmpty())
        return true;
    QSqlQuery q;
    // One positional placeholder per id, bound in list order. Only orders with a non-empty aviso
    // come back, so the other orders are absent from *avisos.
    q.prepare(QStringLiteral("select id_pedido, aviso from pedido_externo where aviso<>'' and id_pedido in (%1)")
                  .arg(marcadores(idsPedido.size())));
    for (int id : idsPedido)
        q.addBindValue(id);
    if (!executar(q, "LerAvisosPedidos"))
        return false;
    while (q.next())
        avisos->insert(q.value(0).toInt(), q.value(1).toString());
    return true;
}

bool QueryUtility::Ifood::LerCatalogoCodigos(const QStringList &codigos, QVector<CodigoCatalogo> *linhas,
                                             const QSqlDatabase &db)
{
    linhas->clear();
    QStringList lidos = codigos;
    // Empty codes are dropped before the placeholders are built.
    lidos.removeAll(QString());
    if (lidos.isEmpty())
        return true;
    const QString lista = marcadores(lidos.size());
    QSqlQuery q(db);
    // The first part tags matches on preco.id with 0, and the second tags size codes
    // (tamanho.codpdv) with 1. Both parts use the same placeholder list.
    q.prepare(QStringLiteral("SELECT 0, preco.id, preco.id_tamanho, cardapio.id_cardapio, menu.tipomenu FROM cardapio "
                             "inner join preco on cardapio.id_preco=preco.id_preco inner join menu on "
                             "cardapio.id_menu=menu.id_menu where preco.id in (%1) "
                             "UNION ALL SELECT 1, codpdv, id_tamanho, 0, 0 FROM tamanho where codpdv in (%1)")
                  .arg(lista));
    // The list appears twice in the statement, so it is bound twice: codes A and B bind A, B, A,
    // B.
    for (int vez = 0; vez < 2; ++vez)
        for (const QString &c : qAsConst(lidos))
            q.addBindValue(c);
    if (!executar(q, "LerCatalogoCodigos"))
        return false;
    while (q.next()) {
        CodigoCatalogo l;
        l.tamanho = q.value(0).toInt() == 1;
        l.codigo = q.value(1).toString();
        l.idTamanho = q.value(2).toInt();
        l.idCardapio = q.value(3).toInt();
        // Size rows carry no menu, so they get tipoMenu -1, and the statement gives them
        // idCardapio 0.
        l.tipoMenu = l.tamanho ? -1 : q.value(4).toInt();
        linhas->append(l);
    }
    return true;
}

bool QueryUtility::Ifood::GravarLinhasPedido(int idPedido, const QVector<QueryUtility::Itens::LinhaPedido> &linhas,
                                             QString *erro, const QSqlDatabase &db)
{
    QVariantList pedidos, cardapios, horas;
    for (const QueryUtility::Itens::LinhaPedido &l : linhas) {
        pedidos << idPedido;
        cardapios << l.idCardapio;
        horas << l.hora;
    }
    // Resumo::travarItensDoDia runs first, with one (order, menu item, hora) triple per line. On
    // failure, *erro takes the connection's last error, not a statement's.
    if (!Resumo::travarItensDoDia(pedidos, cardapios, horas, db)) {
        if (erro)
            *erro = db.lastError().text();
        return false;
    }
    // Lines go in chunks of LINHAS_POR_COMANDO, so 1200 lines make inserts of 500, 500 and 200. A
    // failed chunk stops the loop, and the chunks before it stay written unless the caller's unit
    // rolls back.
    for (int inicio = 0; inicio < linhas.size(); inicio += LINHAS_POR_COMANDO) {
        const int n = qMin(LINHAS_POR_COMANDO, linhas.size() - inicio);
        QString sql = QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, obs, "
                                     "preco, fracao, comanda, id_usuario, valorItem) values ");
        for (int i = 0; i < n; ++i)
            sql += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?,?,?)");
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < n; ++i) {
            const QueryUtility::Itens::LinhaPedido &l = linhas.at(inicio + i);
            q.addBindValue(idPedido);
            q.addBindValue(l.idCardapio);
            q.addBindValue(l.hora);
            q.addBindValue(l.qtde);
            q.addBindValue(Interno::textoNaoNulo(l.obs));
            q.addBindValue(l.preco.paraVariant());
            q.addBindValue(l.fracao);
            // A negative comanda takes the line's hora instead.
            q.addBindValue(l.comanda < 0 ? l.hora : l.comanda);
            q.addBindValue(l.idUsuario);
            q.addBindValue(l.valor.paraVariant());
        }
        if (!q.exec()) {
            if (erro)
                *erro = q.lastError().text();
            qCWarning(lcData) << "GravarLinhasPedido error:" << textoErro(q.lastError());
            return false;
        }
    }
    return true;
}

int QueryUtility::Ifood::GravarIfood(const ConfigIfood &c, int id, QString *erro)
{
    QSqlQuery q;
    // A non-zero id updates that row. Id 0 inserts a new account, with token and rftoken set to a
    // single space until GravarTokenIfood fills them.
    if (id != 0) {
        q.prepare(QStringLiteral(
            "update ifood  set client_id=:client_id, client_secret=:client_secret, username=:username, "
            "password=:password, merchant_id=:merchant_id, hostname=:hostname, ativo=:ativo, round_mode=:round, "
            "taxa=:taxa, authCode=:authCode,authCodeVerifier=:authCodeVerifier where id_ifood=:id_ifood"));
        q.bindValue(QStringLiteral(":id_ifood"), id);
    } else {
        q.prepare(QStringLiteral(
            "insert into ifood (client_id, client_secret, username, password, merchant_id, hostname, ativo, "
            "round_mode, taxa, authCode, authCodeVerifier, token, rftoken) values (:client_id, :client_secret, "
            ":username, :password, :merchant_id, :hostname, :ativo, :round, :taxa, :authCode, :authCodeVerifier, "
            "' ', ' ')"));
    }
    q.bindValue(QStringLiteral(":client_id"), Interno::textoNaoNulo(c.clientId));
    q.bindValue(QStringLiteral(":client_secret"), Interno::textoNaoNulo(c.clientSecret));
    q.bindValue(QStringLiteral(":username"), Interno::textoNaoNulo(c.username));
    q.bindValue(QStringLiteral(":password"), Interno::textoNaoNulo(c.password));
    q.bindValue(QStringLiteral(":merchant_id"), Interno::textoNaoNulo(c.merchantId));
    q.bindValue(QStringLiteral(":hostname"), Interno::textoNaoNulo(c.hostname));
    q.bindValue(QStringLiteral(":ativo"), c.ativo ? 1 : 0);
    q.bindValue(QStringLiteral(":round"), c.roundMode);
    q.bindValue(QStringLiteral(":taxa"), c.taxa);
    q.bindValue(QStringLiteral(":authCode"), Interno::textoNaoNulo(c.authCode));
    q.bindValue(QStringLiteral(":authCodeVerifier"), Interno::textoNaoNulo(c.authCodeVerifier));
    const bool ok = q.exec();
    // *erro is cleared on success, so a reused string shows no stale text.
    if (erro)
        *erro = ok ? QString() : q.lastError().text();
    if (!ok) {
        qCWarning(lcData) << "GravarIfood" << textoErro(q.lastError());
        return 0;
    }
    // Returns the given id on update, the new id on insert, and 0 on failure.
    return id != 0 ? id : q.lastInsertId().toInt();
}

bool QueryUtility::Ifood::LerLojasIfood(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LOJA_IFOOD)
              + QStringLiteral(" from ifood_lojas"));
    return QueryUtility::Interno::preencherModelo(q, model, "LerLojasIfood");
}

bool QueryUtility::Ifood::GravarLojasIfood(const QVector<LojaIfood> &lojas, QString *erro)
{
    QSqlDatabase db = QSqlDatabase::database();
    // The whole sync runs in one transaction: a failure at any store, at the delete or at the
    // commit rolls all of it back.
    Transacao transacao(db);
    auto falhou = [&](QSqlQuery &q) {
        if (erro)
            *erro = q.lastError().text();
        qCWarning(lcData) << "GravarLojasIfood error:" << textoErro(q.lastError());
        transacao.rollback();
        return false;
    };
    // When the transaction did not start, nothing is written and *erro gets the connection's
    // error.
    if (!transacao) {
        if (erro)
            *erro = db.lastError().text();
        return false;
    }
    auto loja = [](QSqlQuery &q, const LojaIfood &l) {
        q.bindValue(QStringLiteral(":name"), Interno::textoNaoNulo(l.nome));
        q.bindValue(QStringLiteral(":corporateName"), Interno::textoNaoNulo(l.empresa));
        q.bindValue(QStringLiteral(":id"), Interno::textoNaoNulo(l.id));
        return q.exec();
    };
    QStringList marcadores;
    for (int i = 0; i < lojas.size(); ++i) {
        const LojaIfood &l = lojas.at(i);
        QSqlQuery existe;
        existe.prepare(QStringLiteral("select count(*) from ifood_lojas where id=:id"));
        existe.bindValue(QStringLiteral(":id"), Interno::textoNaoNulo(l.id));
        if (!existe.exec() || !existe.next())
            return falhou(existe);
        // A store already there keeps its flag; a new one takes the default, active.
        QSqlQuery q;
        q.prepare(
            existe.value(0).toInt() > 0
                ? QStringLiteral("update ifood_lojas set name=:name, corporateName=:corporateName where id=:id")
                : QStringLiteral("insert into ifood_lojas (name,corporateName,id) values(:name, :corporateName, :id)"));
        if (!loja(q, l))
            return falhou(q);
        // Each store gets a named placeholder, :p0, :p1 and so on, for the delete that follows.
        marcadores << QStringLiteral(":p%1").arg(i);
    }
    QSqlQuery del;
    // Rows whose id is not among the given stores are deleted. With an empty list, every row with
    // id_ifoodlojas above 0 goes.
    QString sql = QStringLiteral("delete from ifood_lojas where id_ifoodlojas>0");
    if (!marcadores.isEmpty())
        sql += QStringLiteral(" and id not in (%1)").arg(marcadores.join(QLatin1Char(',')));
    del.prepare(sql);
    // Bound by the same index as the names above, so :p2 holds the third store's id.
    for (int i = 0; i < lojas.size(); ++i)
        del.bindValue(marcadores.at(i), Interno::textoNaoNulo(lojas.at(i).id));
    if (!del.exec())
        return falhou(del);
    // A failed commit still rolls back, and *erro gets the connection's error.
    if (!transacao.commit()) {
        if (erro)
            *erro = db.lastError().text();
        transacao.rollback();
        return false;
    }
    return true;
}

bool QueryUtility::Ifood::GravarLojaIfoodAtiva(int idLinha, bool ativa)
{
    QSqlQuery q;
    // Sets the flag that the Loja column of LerLojasIfood shows.
    q.prepare(QStringLiteral("update ifood_lojas set ativa=:ativa where id_ifoodlojas=:id"));
    q.bindValue(QStringLiteral(":ativa"), ativa ? 1 : 0);
    q.bindValue(QStringLiteral(":id"), idLinha);
    return executar(q, "GravarLojaIfoodAtiva");
}

bool QueryUtility::Ifood::CodigoLocalExiste(const QString &codigo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select count(*) from preco where id=:id"));
    q.bindValue(QStringLiteral(":id"), codigo);
    // A failed statement answers true, as if the code were taken.
    if (!executar(q, "CodigoLocalExiste") || !q.next())
        return true;
    // Compares against preco.id, the same code that the first part of LerCatalogoCodigos matches.
    return q.value(0).toInt() > 0;
}
