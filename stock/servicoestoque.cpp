/*
 * Carries out the stock writes. Each public call first checks its figures or permission, then
 * hands a unit of work to repetida, either directly or through naUnidade, or to gravarComChave
 * when a key must stop a retried write from landing twice. Inside a keyed unit the escrita returns
 * an int: the row taken in, 0 for failure, or -1 with a StatusEstoque left in a pointer for a
 * refusal. comChave turns that int back into a StatusEstoque. In the keyed writes, stock is added
 * before the invoice line is marked, in the same unit, so a line another station took meanwhile
 * leaves nothing kept.
 */
#include "stock/servicoestoque.h"

#include "catalogue/servicocatalogo.h"
#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_estoque.h"
#include "data/qu_interno.h"
#include "data/qu_relatorios.h"

#include <QSqlError>
#include <cmath>
#include <QSqlQuery>
#include <QVector>

namespace {

// New items are routed to every printer, as the catalogue makes them.
const QString MASCARA_IMPRESSAO = QStringLiteral("255");

void dizer(QString *mensagem, const QString &texto)
{
    // Callers pass null when they want only the status.
    if (mensagem)
        *mensagem = texto;
}

// The figures of an entry no shop means: a quantity that is not a number (or not above 0
// where it is added), a negative or absurd sale price.
QString recusaEntrada(const EntradaEstoque &l, bool somada)
{
    // Only the first refusal is reported, so the sale price is checked only once the quantity
    // passes. An adjustment goes through recusaQuantidadeContada, so 0 is allowed there, while an
    // addition must be above 0.
    QString recusa = somada ? recusaQuantidade(l.quantidade) : recusaQuantidadeContada(l.quantidade);
    if (recusa.isEmpty())
        recusa = recusaValor(l.precoVenda, QStringLiteral("O preço de venda"));
    return recusa;
}

// A 0 for each id: the figures a new row starts with.
QVariantList zerosPara(const QVariantList &ids)
{
    // Three ids give [0, 0, 0]. Callers build this list once, outside the unit, so each rerun
    // binds the same list.
    return QVector<QVariant>(ids.size(), 0).toList();
}

} // namespace

ServicoEstoque::ServicoEstoque(const QSqlDatabase &db) : m_db(db) { }

template <typename Unidade>
StatusEstoque ServicoEstoque::repetida(Unidade &&unidade)
{
    // Only a Falhou that conflitoEntreEstacoes confirms counts as meeting another station; Mudou,
    // Recusado and the other statuses are never treated as conflicts.
    const auto conflito = [this](StatusEstoque s) { return s == StatusEstoque::Falhou && conflitoEntreEstacoes(m_db); };
    const StatusEstoque s = repetirUnidade(unidade, conflito);
    // If the last run still ended in such a conflict, the caller sees Conflito rather than a plain
    // Falhou.
    return conflito(s) ? StatusEstoque::Conflito : s;
}

StatusEstoque ServicoEstoque::ajustar(const EntradaEstoque &l, QString *mensagem)
{
    const QString recusa = recusaEntrada(l, false);
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusEstoque::Recusado;
    }
    // No key is used here: the stock is set, not added, so running the unit twice leaves the same
    // figures.
    return repetida([&] { return ajustarUmaVez(l); });
}

StatusEstoque ServicoEstoque::somarAoPreco(const EntradaEstoque &l, QString *mensagem)
{
    const QString recusa = recusaEntrada(l, true);
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusEstoque::Recusado;
    }
    // The quantity adds to stock, so the write goes under l.chave. A press repeated after a lost
    // answer then finds the earlier commit (JaGravado) instead of adding again.
    return comChave(l, mensagem, [&](StatusEstoque *s) { return somarAoPrecoNaUnidade(l, s); });
}

StatusEstoque ServicoEstoque::cadastrarPreco(const EntradaEstoque &l, QString *mensagem)
{
    const QString recusa = recusaEntrada(l, true);
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusEstoque::Recusado;
    }
    return comChave(l, mensagem, [&](StatusEstoque *s) { return cadastrarPrecoNaUnidade(l, s); });
}

template <typename Escrita>
StatusEstoque ServicoEstoque::comChave(const EntradaEstoque &l, QString *mensagem, Escrita &&escrita)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    // The escrita fills this before returning -1, for example with JaLancado from marcar.
    // gravarComChave then reports Recusado, and this status is passed on in its place.
    StatusEstoque recusada = StatusEstoque::Falhou;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        m_db, l.chave, QStringLiteral("estoque"), [&](QString *) { return escrita(&recusada); });
    switch (g.status) {
    case Status::Gravado:
        return StatusEstoque::Gravado;
    case Status::JaGravado:
        dizer(mensagem, g.mensagem);
        return StatusEstoque::JaGravado;
    case Status::Recusado:
        return recusada;
    case Status::Falhou:
        break;
    }
    // The message reaches the caller in every failing case; the return below only tells a conflict
    // from a plain failure.
    dizer(mensagem, g.mensagem);
    // Still meeting another station at the last try (a lost answer is no conflict).
    return !g.incerta && !g.mensagem.isEmpty() ? StatusEstoque::Conflito : StatusEstoque::Falhou;
}

StatusEstoque ServicoEstoque::marcar(const EntradaEstoque &l)
{
    // A line typed by hand (idEntrada 0) has no invoice line to mark, so it counts as marked.
    if (l.idEntrada == 0)
        return StatusEstoque::Gravado;
    const int r = QueryUtility::Relatorios::MarcarEntrada(l.idEntrada, l.descricao, l.quantidade);
    // MarcarEntrada's answer maps as follows: above 0 means marked now, 0 means the line was
    // already taken in (JaLancado), and below 0 means failure.
    return r > 0 ? StatusEstoque::Gravado : r == 0 ? StatusEstoque::JaLancado : StatusEstoque::Falhou;
}

StatusEstoque ServicoEstoque::ajustarUmaVez(const EntradaEstoque &l)
{
    Transacao t(m_db);
    if (!t)
        return StatusEstoque::Falhou;
    // The item's cean is its print routing: the supplier's code never goes there.
    QSqlQuery q(m_db);
    // edicao rises by one on each adjustment; cbarras is rewritten while cean is left untouched.
    q.prepare(QStringLiteral("update item set item_nome=:nome, item_descricao=:nome, id_tipo=:idTipo, "
                             "cbarras=:cbarras, edicao=edicao+1 where id_item=:idItem"));
    q.bindValue(QStringLiteral(":nome"), l.descricao);
    q.bindValue(QStringLiteral(":idTipo"), l.idTipo);
    q.bindValue(QStringLiteral(":cbarras"), l.cbarras);
    q.bindValue(QStringLiteral(":idItem"), l.idItem);
    // The item is written first, then its price through ServicoCatalogo, then the stock. The first
    // step that fails returns before the commit, so none of the three is kept.
    if (!QueryUtility::Interno::executar(q, "updateItem", lcStock)
        || !ServicoCatalogo::atualizarPrecoCompleto(m_db, l.idPreco, l.idTamanho, l.codigo, l.precoVenda, l.cbarras))
        return StatusEstoque::Falhou;
    QSqlQuery e(m_db);
    // The quantity replaces the stock rather than adding to it.
    e.prepare(QStringLiteral("update estoque set quant=:quant where id_preco=:idPreco"));
    e.bindValue(QStringLiteral(":quant"), l.quantidade);
    e.bindValue(QStringLiteral(":idPreco"), l.idPreco);
    if (!QueryUtility::Interno::executar(e, "updateEstoque", lcStock) || !t.commit())
        return StatusEstoque::Falhou;
    return StatusEstoque::Gravado;
}

int ServicoEstoque::somarAoPrecoNaUnidade(const EntradaEstoque &l, StatusEstoque *s)
{
    // Stock is added first, then the invoice line is marked. A line found already taken returns -1
    // with JaLancado in *s, and the unit keeps nothing.
    if (!QueryUtility::Relatorios::SomarEstoque(l.idPreco, l.quantidade))
        return 0;
    *s = marcar(l);
    if (*s != StatusEstoque::Gravado)
        return *s == StatusEstoque::Falhou ? 0 : -1;
    if (!ServicoCatalogo::atualizarPrecoVenda(m_db, l.idPreco, l.precoVenda, l.cbarras))
        return 0;
    // A success must not look like failure to gravarComChave, so an idPreco of 0 returns 1 rather
    // than 0.
    return qMax(1, l.idPreco);
}

int ServicoEstoque::cadastrarPrecoNaUnidade(const EntradaEstoque &l, StatusEstoque *s)
{
    int item = l.idItem;
    // When idItem is 0, a new item is inserted first with MASCARA_IMPRESSAO as its cean, and its
    // id comes from lastInsertId.
    if (item == 0) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("insert into item (item_nome, item_descricao, id_tipo, cean) values (:nome, :nome, "
                                 ":id_tipo, :cean)"));
        q.bindValue(QStringLiteral(":nome"), l.descricao);
        q.bindValue(QStringLiteral(":id_tipo"), l.idTipo);
        q.bindValue(QStringLiteral(":cean"), MASCARA_IMPRESSAO);
        if (!QueryUtility::Interno::executar(q, "insert item", lcStock))
            return 0;
        item = q.lastInsertId().toInt();
    }
    // inserirPrecoNota answers 0 when it fails. Otherwise the new price's id is used for the menu
    // row, the stock and the return value.
    const int preco = ServicoCatalogo::inserirPrecoNota(m_db, item, l.idTamanho, l.codigo, l.precoVenda, l.cbarras);
    if (preco == 0)
        return 0;
    QSqlQuery c(m_db);
    // The new price is put on sale (ativo 1) in the section l.idMenu.
    c.prepare(QStringLiteral("insert into cardapio (id_menu, id_preco, ativo) values (:idmenu, :idpreco, 1)"));
    c.bindValue(QStringLiteral(":idmenu"), l.idMenu);
    c.bindValue(QStringLiteral(":idpreco"), preco);
    // The new price's stock starts from the invoice quantity, added through SomarEstoque.
    if (!QueryUtility::Interno::executar(c, "insert cardapio", lcStock)
        || !QueryUtility::Relatorios::SomarEstoque(preco, l.quantidade))
        return 0;
    *s = marcar(l);
    if (*s != StatusEstoque::Gravado)
        return *s == StatusEstoque::Falhou ? 0 : -1;
    return preco;
}

StatusEstoque ServicoEstoque::atualizarCampos(const CamposEstoque &c)
{
    // The permission is checked before the unit, so a refusal never opens a transaction.
    if (!Permissoes::autorizar(Acao::AjustarEstoque))
        return StatusEstoque::Recusado;
    return repetida([&] {
        Transacao t(m_db);
        if (!t)
            return StatusEstoque::Falhou;
        // The stock typed replaces the one shown: a sale or an entry at another station
        // since then would be undone by it.
        if (c.quant.isValid()) {
            double quant = 0;
            bool existe = false;
            // The stock is read again in the same unit as the write. A missing row, or a figure
            // different from quantVista under exact comparison, gives Mudou: a panel that showed 5
            // after a sale made it 4 writes nothing. Mudou is not a Falhou, so the unit is not run
            // again.
            if (!QueryUtility::Estoque::LerQuantEstoqueTravado(c.idEstoque, &quant, &existe, m_db))
                return StatusEstoque::Falhou;
            if (!existe || quant != c.quantVista)
                return StatusEstoque::Mudou;
        }
        return QueryUtility::Estoque::AtualizarCamposEstoque(c.idEstoque, c.qmin, c.qopt, c.quant) && t.commit()
            ? StatusEstoque::Gravado
            : StatusEstoque::Falhou;
    });
}

StatusEstoque ServicoEstoque::definirEstoque(const QVariantList &idPrecos)
{
    const QVariantList zeros = zerosPara(idPrecos);
    return repetida([&] {
        Transacao t(m_db);
        // The same zeros list goes in for each of the three figure lists, one entry per price.
        return t && QueryUtility::Estoque::GravarEstoque(idPrecos, zeros, zeros, zeros) && t.commit()
            ? StatusEstoque::Gravado
            : StatusEstoque::Falhou;
    });
}

StatusEstoque ServicoEstoque::registrarConsumiveis(const QVariantList &idPrecos)
{
    const QVariantList zeros = zerosPara(idPrecos);
    return repetida([&] {
        Transacao t(m_db);
        return t && QueryUtility::Estoque::GravarConsumivel(idPrecos, zeros) && t.commit() ? StatusEstoque::Gravado
                                                                                           : StatusEstoque::Falhou;
    });
}

ResultadoNota ServicoEstoque::lerNota(qint64 momento, const QString &numero,
                                      const QList<QueryUtility::Relatorios::LinhaEntrada> &linhas, const QString &chave)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    ResultadoNota r;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        m_db, chave, QStringLiteral("nota"), [&](QString *) {
            // r is reset on each try, so a rerun does not carry an earlier try's error or line.
            r = ResultadoNota();
            int linha = 0;
            // An empty text means success and the lambda returns 1. Otherwise the line position is
            // kept and the lambda returns 0.
            r.erro = QueryUtility::Relatorios::GravarEntradas(momento, numero, linhas, &linha);
            if (r.erro.isEmpty())
                return 1;
            r.linhaErro = linha;
            return 0;
        });
    switch (g.status) {
    case Status::Gravado:
        // A fresh result is returned, so no text from a failed try comes back with Gravado.
        return ResultadoNota{StatusEstoque::Gravado, -1, QString()};
    case Status::JaGravado:
        return ResultadoNota{StatusEstoque::JaGravado, -1, g.mensagem};
    case Status::Recusado:
    case Status::Falhou:
        break;
    }
    r.status = StatusEstoque::Falhou;
    // A message from gravarComChave covers the whole read, so no single line is blamed.
    if (!g.mensagem.isEmpty()) {
        // The answer lost, or still meeting another station at the last try: no line at fault.
        r.status = g.incerta ? StatusEstoque::Falhou : StatusEstoque::Conflito;
        r.linhaErro = -1;
        r.erro = g.mensagem;
        return r;
    }
    // When the read failed without a text of its own, the connection's last error is used.
    if (r.erro.isEmpty())
        r.erro = m_db.lastError().text();
    if (r.linhaErro >= 0) {
        // Which line the server refused, now that nothing of the invoice stands.
        QString erroLinha;
        // LocalizarEntradaRecusada gets the same moment, number and lines. A negative answer keeps
        // the position and text from GravarEntradas.
        const int recusada = QueryUtility::Relatorios::LocalizarEntradaRecusada(momento, numero, linhas, &erroLinha);
        if (recusada >= 0) {
            r.linhaErro = recusada;
            r.erro = erroLinha;
        }
    }
    return r;
}

bool ServicoEstoque::alterarCodigosNota(const QList<QPair<QVariant, QString>> &linhas)
{
    Transacao t(m_db);
    if (!t)
        return false;
    QSqlQuery q(m_db);
    // One statement is prepared once and rebound for each line.
    q.prepare(QStringLiteral("update entrada set cean=:cean where id_entrada=:id"));
    for (const auto &l : linhas) {
        q.bindValue(QStringLiteral(":cean"), l.second);
        q.bindValue(QStringLiteral(":id"), l.first);
        // The first failure returns before the commit, so no code is changed. An empty list
        // commits nothing and returns true.
        if (!QueryUtility::Interno::executar(q, "alteraEntrada", lcStock))
            return false;
    }
    return t.commit();
}

bool ServicoEstoque::gravarQuantIngrediente(int idQuant, int idConsumivel, double quant, const QString &chave)
{
    // Only an addition goes under the key. An update sets the amount, so repeating it changes
    // nothing and the key is not used.
    if (idQuant == 0)
        return inserirQuantIngrediente(idConsumivel, quant, chave);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("update quant_ingrediente set quant=:qtde where id_quantingr=:id"));
    q.bindValue(QStringLiteral(":id"), idQuant);
    q.bindValue(QStringLiteral(":qtde"), quant);
    // The update runs with exec directly, outside any unit of work, and is logged when it fails.
    if (q.exec())
        return true;
    qCWarning(lcStock) << "quant_ingrediente" << textoErro(q.lastError()) << idQuant << quant << idConsumivel;
    return false;
}

bool ServicoEstoque::duplicarQuantIngrediente(int idConsumivel, const QString &chave)
{
    // The copy starts at 0 for the same ingredient.
    return inserirQuantIngrediente(idConsumivel, 0, chave);
}

bool ServicoEstoque::inserirQuantIngrediente(int idConsumivel, double quant, const QString &chave)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        m_db, chave, QStringLiteral("quant_ingrediente"), [&](QString *) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral("insert into quant_ingrediente (id_consumivel, quant) values (:idcons, :qtde)"));
            q.bindValue(QStringLiteral(":idcons"), idConsumivel);
            q.bindValue(QStringLiteral(":qtde"), quant);
            if (q.exec())
                return qMax(1, q.lastInsertId().toInt());
            qCWarning(lcStock) << "quant_ingrediente" << textoErro(q.lastError()) << quant << idConsumivel;
            return 0;
        });
    // JaGravado counts as success: an earlier press whose answer was lost already stored the
    // amount.
    return g.status == Status::Gravado || g.status == Status::JaGravado;
}

template <typename Escrita>
StatusEstoque ServicoEstoque::naUnidade(Escrita &&escrever)
{
    return repetida([&] {
        Transacao t(m_db);
        // escrever runs only once the transaction is open, and the commit runs only if escrever
        // succeeds.
        return t && escrever() && t.commit() ? StatusEstoque::Gravado : StatusEstoque::Falhou;
    });
}

bool ServicoEstoque::apagarIds(const char *comando, const QVariantList &ids)
{
    // With nothing to delete, this returns true without touching the database.
    if (ids.isEmpty())
        return true;
    QSqlQuery q(m_db);
    q.prepare(QLatin1String(comando));
    q.bindValue(QStringLiteral(":ids"), ids);
    // The statement runs for each id in the list bound to :ids, so [4, 9] deletes rows 4 and 9.
    return QueryUtility::Interno::executarLote(q, comando);
}

StatusEstoque ServicoEstoque::apagarEstoques(const QVariantList &idEstoques)
{
    // The permission is checked before any unit runs.
    if (!Permissoes::autorizar(Acao::AjustarEstoque))
        return StatusEstoque::Recusado;
    return naUnidade([&] { return apagarIds("delete from estoque where id_estoque=:ids", idEstoques); });
}

StatusEstoque ServicoEstoque::apagarEntradas(const QVariantList &idEntradas)
{
    if (!Permissoes::autorizar(Acao::AjustarEstoque))
        return StatusEstoque::Recusado;
    return naUnidade([&] { return apagarIds("delete from entrada where id_entrada=:ids", idEntradas); });
}

StatusEstoque ServicoEstoque::apagarConsumiveis(const QVariantList &idConsumiveis)
{
    return naUnidade([&] { return apagarIds("delete from consumivel where id_consumivel=:ids", idConsumiveis); });
}

StatusEstoque ServicoEstoque::mudarEmbalagem(int idConsumivel, double embalagem)
{
    // Any value that recusaQuantidadeContada refuses gives Recusado, and no unit runs.
    if (!recusaQuantidadeContada(embalagem).isEmpty())
        return StatusEstoque::Recusado;
    return naUnidade([&] { return QueryUtility::Estoque::AtualizarConsumivel(idConsumivel, embalagem, m_db); });
}

StatusEstoque ServicoEstoque::apagarQuantIngrediente(int idQuant)
{
    // The single id is wrapped in a list so apagarIds can be reused.
    return naUnidade(
        [&] { return apagarIds("delete from quant_ingrediente where id_quantingr=:ids", QVariantList{idQuant}); });
}

StatusEstoque ServicoEstoque::relacionarConsumo(const QVariantList &idPrecos, const QVariantList &idQuants)
{
    // Prices and amounts are paired by position: idPrecos[i] goes with idQuants[i].
    return naUnidade([&] { return QueryUtility::Estoque::GravarRelacoesConsumo(idPrecos, idQuants, m_db); });
}

StatusEstoque ServicoEstoque::apagarRelacaoConsumo(int idRelacao)
{
    return naUnidade([&] {
        return apagarIds("delete from relacaoconsumiveis where id_relconsumiveis=:ids", QVariantList{idRelacao});
    });
}

StatusEstoque ServicoEstoque::gravarFaixa(int idFaixa, const QString &nome, double percentual)
{
    // NaN or infinity is refused before any unit runs.
    if (!std::isfinite(percentual))
        return StatusEstoque::Recusado;
    return naUnidade([&] { return QueryUtility::Relatorios::GravarFaixa(idFaixa, nome, percentual, m_db); });
}
