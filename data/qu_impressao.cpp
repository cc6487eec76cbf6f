/*
 * Stores and reads the data behind printing: the print queue (fila_impressao), the printers and
 * servers, each station's choice of printer per button (lugar_prt), and the menu and catalogue
 * lists used to route items to printers. Producers queue jobs with GravarFilaImpressao or
 * GravarFilaImpressaoLote, which also set the global ultimaImpressao stamp. A station then lists
 * its host's jobs in id order with LerFilaImpressao and claims each one through
 * ApagarFilaImpressao. The listing functions fill a QSqlQueryModel whose columns follow the
 * Coluna* enums, checked against the tables below at compile time. Printer names may arrive as
 * "system name:host", and every lookup by name strips the host part first.
 */
#include "data/qu_impressao.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {

using QueryUtility::Interno::ColunaSelect;
using QueryUtility::Interno::colunasSelect;

// Each entry's position must equal its ColunaFilaImpressao value, because colunasSelect joins the
// expressions in array order and callers read model columns by enum. "pedido.nickname" comes
// through a left join, so it is NULL for a job with no matching order.
constexpr ColunaSelect COLUNAS_FILA_IMPRESSAO[] = {
    {ColunaFilaImpressao::Pedido, "pedido"},
    {ColunaFilaImpressao::IdEndereco, "id_endereco"},
    {ColunaFilaImpressao::Path, "path"},
    {ColunaFilaImpressao::Fabricante, "fabricante"},
    {ColunaFilaImpressao::Arquivo, "arquivo"},
    {ColunaFilaImpressao::Tipo, "tipo"},
    {ColunaFilaImpressao::NomeSistema, "nome_sistema"},
    {ColunaFilaImpressao::NumMesa, "nummesa"},
    {ColunaFilaImpressao::Comanda, "comanda"},
    {ColunaFilaImpressao::Id, "id_filaimpressao"},
    {ColunaFilaImpressao::Nickname, "pedido.nickname"},
    {ColunaFilaImpressao::Texto, "texto"},
};
// Breaks the build when an entry is added, removed or moved without the matching enum change, so
// the column numbers callers read from the model stay correct; the checks below do the same for
// their tables.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FILA_IMPRESSAO, ColunaFilaImpressao::Quantas),
              "COLUNAS_FILA_IMPRESSAO: one expression per name of ColunaFilaImpressao, in its order");

// Columns of the printer list, in ColunaListaImpressora order.
constexpr ColunaSelect COLUNAS_LISTA_IMPRESSORAS[] = {{ColunaListaImpressora::NomeSistema, "nome_sistema"},
                                                      {ColunaListaImpressora::PrinterName, "printer_name"},
                                                      {ColunaListaImpressora::Id, "id_impressora"},
                                                      {ColunaListaImpressora::Hostname, "hostname"},
                                                      {ColunaListaImpressora::Path, "path"},
                                                      {ColunaListaImpressora::Fabricante, "fabricante"},
                                                      {ColunaListaImpressora::Modelo, "modelo"},
                                                      {ColunaListaImpressora::Gaveta, "gaveta"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LISTA_IMPRESSORAS, ColunaListaImpressora::Quantas),
              "COLUNAS_LISTA_IMPRESSORAS: one expression per name of ColunaListaImpressora, in its order");

// The aliases become the model's column names, so "Servidor", "IP" and "Porta" are the names the
// model reports instead of the raw column names.
constexpr ColunaSelect COLUNAS_SERVIDORES[] = {{ColunaServidor::Id, "idServer"},
                                               {ColunaServidor::Servidor, "hostname as Servidor"},
                                               {ColunaServidor::Ip, "ip as IP"},
                                               {ColunaServidor::Porta, "porta as Porta"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_SERVIDORES, ColunaServidor::Quantas),
              "COLUNAS_SERVIDORES: one expression per name of ColunaServidor, in its order");

constexpr ColunaSelect COLUNAS_MENUS_ROTEAMENTO[] = {{ColunaMenuRoteamento::Nome, "itemmenu"},
                                                     {ColunaMenuRoteamento::Tipo, "tipomenu"},
                                                     {ColunaMenuRoteamento::Id, "id_menu"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_MENUS_ROTEAMENTO, ColunaMenuRoteamento::Quantas),
              "COLUNAS_MENUS_ROTEAMENTO: one expression per name of ColunaMenuRoteamento, in its order");

// Codigo reads preco.id and Impressoras reads item.cean; the enum names differ from the columns,
// so keep this mapping when changing either side. Stock columns are NULL for prices without an
// estoque row.
constexpr ColunaSelect COLUNAS_CARDAPIO_ROTEAMENTO[] = {{ColunaCardapioRoteamento::IdCardapio, "cardapio.id_cardapio"},
                                                        {ColunaCardapioRoteamento::Codigo, "preco.id"},
                                                        {ColunaCardapioRoteamento::Item, "item.item_nome"},
                                                        {ColunaCardapioRoteamento::Tipo, "tipo.tipo"},
                                                        {ColunaCardapioRoteamento::Tamanho, "tamanho.tamanho"},
                                                        {ColunaCardapioRoteamento::Preco, "preco.preco"},
                                                        {ColunaCardapioRoteamento::IdMenu, "cardapio.id_menu"},
                                                        {ColunaCardapioRoteamento::IdPreco, "cardapio.id_preco"},
                                                        {ColunaCardapioRoteamento::Descricao, "item.item_descricao"},
                                                        {ColunaCardapioRoteamento::IdItem, "item.id_item"},
                                                        {ColunaCardapioRoteamento::VendaFrac, "preco.vendafrac"},
                                                        {ColunaCardapioRoteamento::Validade, "preco.validade"},
                                                        {ColunaCardapioRoteamento::Variavel, "preco.variavel"},
                                                        {ColunaCardapioRoteamento::CodigoBarras, "preco.cbarraspreco"},
                                                        {ColunaCardapioRoteamento::IdEstoque, "estoque.id_estoque"},
                                                        {ColunaCardapioRoteamento::Quant, "estoque.quant"},
                                                        {ColunaCardapioRoteamento::PrecoOnline, "preco.preco_online"},
                                                        {ColunaCardapioRoteamento::Impressoras, "item.cean"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CARDAPIO_ROTEAMENTO, ColunaCardapioRoteamento::Quantas),
              "COLUNAS_CARDAPIO_ROTEAMENTO: one expression per name of ColunaCardapioRoteamento, in its order");

// Producers name a printer "system name:host"; lookups use the name alone.
QString nomeSistema(const QString &impressora)
{
    // Keeps the text before the first colon, or the whole string when there is none:
    // "Cozinha:caixa1" gives "Cozinha", and ":caixa1" gives an empty name, which the lookups below
    // treat as no printer.
    return impressora.section(QLatin1Char(':'), 0, 0);
}

} // namespace

bool QueryUtility::Impressao::GravarFilaImpressao(int idImpressora, int pedido, const QString &arquivo, int tipo,
                                                  int mesa, qint64 comanda, const QString &texto,
                                                  const QSqlDatabase &db)
{
    // Printer id 0 is what LerIdImpressora returns for an unknown or empty name, so a job without
    // a printer is refused rather than queued.
    if (idImpressora == 0)
        return false;
    QSqlQuery q(db);
    // The placeholders :path and :rel carry `arquivo` and `tipo`; the placeholder names differ
    // from the columns they fill.
    q.prepare(QStringLiteral("insert into fila_impressao (id_prt, pedido, arquivo, tipo, nummesa, comanda, texto ) "
                             "values (:id_prt, :pedido, :path, :rel, :mesa, :comanda, :texto)"));
    q.bindValue(QStringLiteral(":id_prt"), idImpressora);
    q.bindValue(QStringLiteral(":pedido"), pedido);
    q.bindValue(QStringLiteral(":path"), arquivo);
    q.bindValue(QStringLiteral(":rel"), tipo);
    q.bindValue(QStringLiteral(":mesa"), mesa);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.bindValue(QStringLiteral(":texto"), texto);
    if (!q.exec())
        return false;
    // The last-print stamp is left untouched in print mode 2 and is set only after the insert
    // succeeded.
    if (configuracoes().printModo != 2)
        ultimaImpressao = Relogio::agora();
    return true;
}

bool QueryUtility::Impressao::GravarFilaImpressaoLote(const QList<LinhaFilaImpressao> &jobs, const QSqlDatabase &db)
{
    // An empty batch succeeds without a statement and without touching the stamp.
    if (jobs.isEmpty())
        return true;
    QVariantList prt, pedido, arquivo, tipo, mesa, comanda, texto;
    for (const LinhaFilaImpressao &j : jobs) {
        // A single job without a printer rejects the whole batch before anything is written, so a
        // batch is never partly queued for this reason.
        if (j.idImpressora == 0)
            return false;
        prt << j.idImpressora;
        pedido << j.pedido;
        // Batched jobs always store an empty file name; only the single-job insert records one.
        arquivo << QString(QLatin1String(""));
        tipo << j.tipo;
        mesa << j.mesa;
        comanda << j.comanda;
        texto << j.texto;
    }
    // Seven parallel lists, one per named column and in the same order, each holding one value per
    // job in the order of `jobs`.
    if (!Interno::inserirLinhas(
            QStringLiteral("insert into fila_impressao (id_prt, pedido, arquivo, tipo, nummesa, comanda, texto)"),
            {prt, pedido, arquivo, tipo, mesa, comanda, texto}, "GravarFilaImpressaoLote", nullptr, db))
        return false;
    if (configuracoes().printModo != 2)
        ultimaImpressao = Relogio::agora();
    return true;
}

bool QueryUtility::Impressao::LerIdsImpressoras(const QStringList &impressoras, QHash<QString, int> *ids)
{
    // Cleared first, so a caller never sees entries left over from an earlier call, even when the
    // query fails.
    ids->clear();
    QStringList nomes, marcas;
    for (const QString &i : impressoras) {
        const QString nome = nomeSistema(i);
        // Deduplicates names and adds one placeholder each: {"A:h1", "A:h2", "B"} gives the names
        // A and B and "in (?, ?)", with values bound in that same order.
        if (!nome.isEmpty() && !nomes.contains(nome)) {
            nomes << nome;
            marcas << QStringLiteral("?");
        }
    }
    // When every name is empty, no query runs and the result is true with an empty hash.
    if (nomes.isEmpty())
        return true;
    // Runs on the default connection, unlike the queue functions that take `db`.
    QSqlQuery q;
    q.prepare(QStringLiteral("select nome_sistema, id_impressora from impressoras where nome_sistema in (%1)")
                  .arg(marcas.join(QStringLiteral(", "))));
    for (const QString &n : qAsConst(nomes))
        q.addBindValue(n);
    if (!Interno::executar(q, "LerIdsImpressoras"))
        return false;
    // When several printers share a system name, the first row returned wins.
    while (q.next())
        if (!ids->contains(q.value(0).toString()))
            ids->insert(q.value(0).toString(), q.value(1).toInt());
    return true;
}

bool QueryUtility::Impressao::LerFilaImpressao(const QString &host, QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Inner join on impressoras limits the list to printers of `host`; ordering by id hands jobs
    // out in insertion order when ids increase.
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_FILA_IMPRESSAO)
              + QStringLiteral(" from fila_impressao "
                               "inner join impressoras on fila_impressao.id_prt=impressoras.id_impressora "
                               "left join pedido on fila_impressao.pedido=pedido.id_pedido where hostname=:host "
                               "order by id_filaimpressao"));
    q.bindValue(QStringLiteral(":host"), host);
    if (!q.exec()) {
        qCWarning(lcData) << " não leu fila " << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

int QueryUtility::Impressao::ContarFilaImpressao(const QString &host, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from fila_impressao "
                             "inner join impressoras on fila_impressao.id_prt=impressoras.id_impressora "
                             "where hostname=:host"));
    q.bindValue(QStringLiteral(":host"), host);
    // Returns -1 on failure so that an error is never mistaken for an empty queue (0).
    if (!q.exec() || !q.next()) {
        qCWarning(lcData) << "ContarFilaImpressao" << textoErro(q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

bool QueryUtility::Impressao::ApagarFilaImpressao(int idFila, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from fila_impressao where id_filaimpressao=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), idFila);
    // Another station (or a second run) may have taken the job already: only the
    // caller whose delete removed the row owns it.
    return q.exec() && q.numRowsAffected() > 0;
}

// On failure the model is cleared, so a view never shows a stale printer list.
void QueryUtility::Impressao::LerImpressoras(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from impressoras"));
    if (q.exec())
        model->setQuery(q);
    else
        model->clear();
}

bool QueryUtility::Impressao::TemImpressoraHost(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id_impressora FROM impressoras where hostname=:hostname limit 1"));
    q.bindValue(QStringLiteral(":hostname"), host);
    // False both when the host has no printer and when the query fails.
    return q.exec() && q.next();
}

int QueryUtility::Impressao::LerIdImpressora(const QString &impressora)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_impressora, nome_sistema from impressoras where nome_sistema=:printer"));
    q.bindValue(QStringLiteral(":printer"), nomeSistema(impressora));
    // Returns 0 when no printer has the name or the query fails; with duplicate names, the first
    // row returned is used.
    if (!q.exec() || !q.next())
        return 0;
    // A row whose stored name is empty yields 0, so an empty name never resolves to a printer id.
    if (q.value(1).toString().isEmpty())
        return 0;
    return q.value(0).toInt();
}

QString QueryUtility::Impressao::LerHostImpressora(const QString &impressora)
{
    const QString nome = nomeSistema(impressora);
    // An empty name returns an empty host without touching the database.
    if (nome.isEmpty())
        return QString();
    QSqlQuery q;
    q.prepare(QStringLiteral("select hostname from impressoras where nome_sistema=:printer"));
    q.bindValue(QStringLiteral(":printer"), nome);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

// The QObject argument is ignored; the result is exactly LerIdImpressora's.
int QueryUtility::Impressao::LerIdImpressora2(QObject *, const QString &impressora)
{
    return LerIdImpressora(impressora);
}

QString QueryUtility::Impressao::LerIpPortaImpressora(int idImpressora, int &porta)
{
    // Reset first so that every failure path leaves the port at 0.
    porta = 0;
    QSqlQuery q;
    // Left join: a printer whose host has no servidores row still matches, giving an empty IP and
    // port 0.
    q.prepare(QStringLiteral("SELECT ip,porta FROM `impressoras` left join servidores "
                             "on impressoras.hostname=servidores.hostname WHERE id_impressora=:id"));
    q.bindValue(QStringLiteral(":id"), idImpressora);
    if (!q.exec() || !q.next())
        return QString();
    porta = q.value(1).toInt();
    return q.value(0).toString();
}

int QueryUtility::Impressao::LerPortaServidor(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT porta FROM servidores where hostname=:hostname"));
    q.bindValue(QStringLiteral(":hostname"), host);
    // 0 when the host has no server row or the query fails.
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

QString QueryUtility::Impressao::LerLugarPrt(int codigo, const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select impressoras.nome_sistema from lugar_prt left join impressoras "
                             "on lugar_prt.id_impressora=impressoras.id_impressora "
                             "where lugar_prt.cod_botao=:codigo and lugar_prt.hostname=:host"));
    q.bindValue(QStringLiteral(":codigo"), codigo);
    q.bindValue(QStringLiteral(":host"), host);
    // A failed query returns empty, meaning no printer, without trying the single-printer
    // fallback.
    if (!q.exec())
        return QString();
    // Chosen: a printer, or none ("Não Imprimir", or a printer deleted since).
    if (q.next())
        return q.value(0).toString();
    // Never chosen, at a station that owns a single printer: that one, except for the
    // second printer of a pair (a use's "Comanda" beside its "Cupom+Comanda").
    static const QList<int> segundas{18, 19, 20, 21, 22};
    if (segundas.contains(codigo))
        return QString();
    QSqlQuery unica;
    // Fetching at most two rows is enough: one row returns that printer, two mean the host has
    // several and returns empty. Example: host with only "Balcao" gives "Balcao", host with
    // "Balcao" and "Cozinha" gives "".
    unica.prepare(QStringLiteral("select nome_sistema from impressoras where hostname=:host limit 2"));
    unica.bindValue(QStringLiteral(":host"), host);
    if (!unica.exec() || !unica.next())
        return QString();
    const QString nome = unica.value(0).toString();
    return unica.next() ? QString() : nome;
}

bool QueryUtility::Impressao::GravarImpressora(int codigo, int idImpressora, const QString &host)
{
    qCDebug(lcData) << "GravarImpressora" << codigo << idImpressora;
    QSqlQuery busca;
    busca.prepare(QStringLiteral("select id_lugarprt from lugar_prt where cod_botao=:codigo and hostname=:host"));
    busca.bindValue(QStringLiteral(":codigo"), codigo);
    busca.bindValue(QStringLiteral(":host"), host);
    const bool leu = busca.exec();
    // Logged at warning level on every call; size() can be -1 where the driver cannot report a row
    // count.
    qCWarning(lcData) << "registros " << (leu ? busca.size() : 0) << textoErro(busca.lastError());
    if (!leu)
        return false;

    QSqlQuery q;
    // One lugar_prt row per button and host: an existing row is updated in place, otherwise a new
    // row is inserted.
    if (busca.next()) {
        // "Não Imprimir" stays a choice (printer 0): a station with one printer would
        // otherwise be given that printer back.
        q.prepare(QStringLiteral("update lugar_prt set id_impressora=:id_impressora where id_lugarprt=:id"));
        q.bindValue(QStringLiteral(":id_impressora"), idImpressora);
        q.bindValue(QStringLiteral(":id"), busca.value(0).toInt());
    } else {
        qCDebug(lcData) << "insert " << idImpressora << codigo << host;
        q.prepare(QStringLiteral("insert into lugar_prt (cod_botao, hostname, id_impressora  ) "
                                 "values (:codigo, :hostname, :id_impressora )"));
        q.bindValue(QStringLiteral(":codigo"), codigo);
        q.bindValue(QStringLiteral(":hostname"), host);
        q.bindValue(QStringLiteral(":id_impressora"), idImpressora);
    }
    // The result is only that of the update or insert, since the lookup already succeeded.
    return q.exec();
}

bool QueryUtility::Impressao::LerListaImpressoras(QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Runs without prepare because the statement has no parameters.
    if (!q.exec(QStringLiteral("select ") + colunasSelect(COLUNAS_LISTA_IMPRESSORAS)
                + QStringLiteral(" from impressoras"))) {
        qCWarning(lcPrinting) << "Impressoras:" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

bool QueryUtility::Impressao::LerServidores(QSqlQueryModel *model)
{
    QSqlQuery q;
    // The model is given the query whether or not it ran, and failure is reported only through the
    // return value; the next function follows the same pattern.
    const bool ok = q.exec(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_SERVIDORES)
                           + QStringLiteral("  FROM `servidores` "));
    if (!ok)
        qCWarning(lcPrinting) << "atualizaServers:" << textoErro(q.lastError());
    model->setQuery(q);
    return ok;
}

bool QueryUtility::Impressao::LerMenusRoteamento(QSqlQueryModel *model)
{
    QSqlQuery q;
    const bool ok = q.exec(QStringLiteral("select ") + colunasSelect(COLUNAS_MENUS_ROTEAMENTO)
                           + QStringLiteral(" from menu"));
    if (!ok)
        qCWarning(lcPrinting) << "ConfigPrt menu:" << textoErro(q.lastError());
    model->setQuery(q);
    return ok;
}

bool QueryUtility::Impressao::LerCardapioRoteamento(int idMenu, const QString &filtro, const QString &tipo,
                                                    const QString &tamanho, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Only active prices are listed. padraoContem builds the three patterns and '!' is declared as
    // their escape. :filtrar2 matches the item name, size, code or barcode. The inner joins drop
    // prices missing an item, type or size.
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_CARDAPIO_ROTEAMENTO)
        + QStringLiteral(" from cardapio inner join preco on cardapio.id_preco=preco.id_preco "
                         "inner join item on preco.id_item=item.id_item inner join tipo on item.id_tipo=tipo.id_tipo "
                         "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho "
                         "left join estoque on estoque.id_preco=cardapio.id_preco "
                         "where cardapio.id_menu=:id_menu and preco.ativo=1 and tipo.tipo like :filtrar3 escape '!' "
                         "and (item.item_nome like :filtrar2 escape '!' or tamanho.tamanho like :filtrar2 escape '!' "
                         "or preco.id like :filtrar2 escape '!' or preco.cbarraspreco like :filtrar2 escape '!') "
                         "and tamanho.tamanho like :tamanho escape '!' order by preco.id asc"));
    q.bindValue(QStringLiteral(":id_menu"), idMenu);
    q.bindValue(QStringLiteral(":filtrar2"), padraoContem(filtro));
    q.bindValue(QStringLiteral(":filtrar3"), padraoContem(tipo));
    q.bindValue(QStringLiteral(":tamanho"), padraoContem(tamanho));
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcPrinting) << "ConfigPrt::lerCardapio:" << textoErro(q.lastError());
    model->setQuery(q);
    // QSqlQueryModel fetches rows lazily; pulling them all makes rowCount cover the whole result,
    // not just the first batch.
    while (model->canFetchMore())
        model->fetchMore();
    return ok;
}

bool QueryUtility::Impressao::LerCaminhosImpressoras(const QString &host, QStringList *caminhos)
{
    QSqlQuery q;
    // Appends to `caminhos` without clearing it, so earlier contents stay ahead of the new paths.
    q.prepare(QStringLiteral("select path from impressoras where (hostname=:hostname)"));
    q.bindValue(QStringLiteral(":hostname"), host);
    if (!Interno::executar(q, "LerCaminhosImpressoras"))
        return false;
    while (q.next())
        *caminhos << q.value(0).toString();
    return true;
}

bool QueryUtility::Impressao::ApagarTodaFilaImpressao()
{
    QSqlQuery q;
    // Removes every queue row with a positive id, for all hosts, not only this station's.
    q.prepare(QStringLiteral("DELETE FROM `fila_impressao` WHERE id_filaimpressao>0"));
    return Interno::executar(q, "ApagarTodaFilaImpressao");
}
