/*
 * Writes the menu catalogue for the windows that edit it: prices, items, categories, sizes,
 * sections, stock rows, unit sizes and add-on links. Most writes first ask the role check in
 * recusa. They then run in one of three ways: as a keyed save through gravarComChaveCatalogo for
 * forms that may be sent twice, as a retried unit through unidadeDoCatalogo or gravarNumaUnidade,
 * or inside one Transacao for lists. Keyed edits compare the row's edicao with what the form read
 * (conferida), and updates raise edicao. A row changed at another station therefore comes back as
 * Mudou instead of being overwritten. Answers are ResultadoCatalogo values carrying a status, the
 * words to show and the driver's error text.
 */
#include "catalogue/servicocatalogo.h"

#include "core/figuras.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_chaves.h"
#include "data/qu_estoque.h"
#include "data/qu_interno.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString ERRO_GRAVACAO = QStringLiteral("Erro na gravação de dados!");
const QString REPETIDO = QStringLiteral("Item já cadastrado!!!");

// Only status, messages and error are set here; jaGravado, incerta and linha keep their defaults
// unless the caller sets them afterwards.
ResultadoCatalogo resultado(StatusCatalogo status, const QStringList &mensagens = {}, const QString &erro = {})
{
    ResultadoCatalogo r;
    r.status = status;
    r.mensagens = mensagens;
    r.erro = erro;
    return r;
}

// The role check before each write (core/permissoes.h): empty when allowed, else the
// refusal to tell.
QString recusa(Acao acao)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(acao);
    if (!a)
        qCWarning(lcCatalogue) << "catálogo: escrita recusada ao papel" << sessao().tipo;
    // Autorizacao converts to true when the role may act, so callers only test the returned text
    // with isEmpty.
    return a ? QString() : a.mensagem;
}

// A single write of a catalogue window as a unit of its own, after the role's check: tried
// again while it meets another station's unit. `escrever` gets the driver's text to fill.
template <typename Escrita>
ResultadoCatalogo unidadeDoCatalogo(const QSqlDatabase &db, Escrita &&escrever)
{
    // The role is checked once, before any retry, so a refused write never opens a unit.
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    QString erro;
    if (gravarNumaUnidade(db, [&] {
            // Cleared at each try, so the text left after the loop is that of the last attempt
            // only.
            erro.clear();
            return escrever(&erro);
        }))
        return resultado(StatusCatalogo::Gravado);
    // Once the retries give up, a conflict with another station is reported with its own text, and
    // the driver's text goes in erro.
    if (conflitoEntreEstacoes(db))
        return resultado(StatusCatalogo::Falhou, {textoConflito()}, erro);
    // When escrever left no text, the connection's last error is used instead.
    return resultado(StatusCatalogo::Falhou, {}, erro.isEmpty() ? db.lastError().text() : erro);
}

// A delete by id (`comando` binds :ids) for each of the ids, in one batch.
bool apagarLista(const QSqlDatabase &db, const char *comando, const QVariantList &ids, QString *erro)
{
    // An empty list counts as done without touching the database, so the enclosing unit still
    // commits.
    if (ids.isEmpty())
        return true;
    QSqlQuery q(db);
    q.prepare(QLatin1String(comando));
    q.bindValue(QStringLiteral(":ids"), ids);
    // The whole list is bound to :ids, so the prepared delete runs as a batch, once per id.
    if (QueryUtility::Interno::executarLote(q, comando))
        return true;
    *erro = q.lastError().text();
    return false;
}

// A copy carries its promotion quantity; a new entry starts without one.
int inserirPrecoEntrada(const QSqlDatabase &db, const EntradaCardapio &e, int idItem, bool comQuantPromo)
{
    QSqlQuery p(db);
    // The quantpromo column and its placeholder are added together through %1 and %2, so the
    // insert has one shape with them and one without.
    p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, variavel, "
                             "custo, cbarraspreco,diasemana%1) values (:id_item,:id_tamanho,:id, :preco, 1, "
                             ":vendafrac, :validade, :variavel, 0, :cbarras,:diasemana%2)")
                  .arg(comQuantPromo ? QStringLiteral(", quantpromo") : QString(),
                       comQuantPromo ? QStringLiteral(", :quantpromo") : QString()));
    p.bindValue(QStringLiteral(":id_item"), idItem);
    p.bindValue(QStringLiteral(":id_tamanho"), e.idTamanho);
    p.bindValue(QStringLiteral(":id"), e.codigo);
    p.bindValue(QStringLiteral(":preco"), e.preco.paraVariant());
    // vendafrac holds the opposite of fracionado: 0 for an entry sold in fractions, 1 otherwise.
    // gravarEntradaNaUnidade and gravarPreco store it the same way.
    p.bindValue(QStringLiteral(":vendafrac"), e.fracionado ? 0 : 1);
    p.bindValue(QStringLiteral(":validade"), 0);
    p.bindValue(QStringLiteral(":variavel"), e.variavel ? 1 : 0);
    p.bindValue(QStringLiteral(":cbarras"), e.cbarras);
    p.bindValue(QStringLiteral(":diasemana"), e.diaSemana);
    if (comQuantPromo)
        p.bindValue(QStringLiteral(":quantpromo"), e.quantPromo);
    // A failed exec and an insert that reports no id both give 0, which every caller reads as
    // failure.
    const int id = p.exec() ? p.lastInsertId().toInt() : 0;
    if (id == 0)
        qCWarning(lcCatalogue) << "Cardapio::inserirPreco" << textoErro(p.lastError());
    return id;
}

bool inserirCardapio(const QSqlDatabase &db, int idMenu, int idPreco)
{
    QSqlQuery c(db);
    // The section link is written already active.
    c.prepare(QStringLiteral("INSERT INTO cardapio (id_menu, id_preco, ativo) VALUES(:id_menu, :id_preco, 1)"));
    c.bindValue(QStringLiteral(":id_menu"), idMenu);
    c.bindValue(QStringLiteral(":id_preco"), idPreco);
    return QueryUtility::Interno::executar(c, "Cardapio::inserirCardapio", lcCatalogue);
}

bool inserirEstoque(const QSqlDatabase &db, int idPreco, const EntradaCardapio &e)
{
    QSqlQuery q(db);
    // The stock row is keyed by the new price's id, not by the item's.
    q.prepare(QStringLiteral("INSERT INTO estoque (id_preco, qmin, qopt, quant, controle) VALUES(:id_preco, :qmin, "
                             ":qopt, :quant, :controle)"));
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    q.bindValue(QStringLiteral(":qmin"), e.qmin);
    q.bindValue(QStringLiteral(":qopt"), e.qopt);
    q.bindValue(QStringLiteral(":quant"), e.quant);
    q.bindValue(QStringLiteral(":controle"), e.controle ? 1 : 0);
    return QueryUtility::Interno::executar(q, "Cardapio::inserirEstoque", lcCatalogue);
}

// Each id once, in the order first given.
QList<int> semRepetir(const QList<int> &ids)
{
    QList<int> r;
    for (int id : ids)
        if (!r.contains(id))
            r << id;
    return r;
}

// A form's save under its key: `escrita(&r)` writes inside the unit and answers the row
// written (0: failed, -1: refused), leaving its words in r.
template <typename Escrita>
ResultadoCatalogo gravarComChaveCatalogo(const QSqlDatabase &db, const QString &chave, const char *tipo,
                                         Escrita &&escrita)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    // Declared outside the lambda so that the words set by the last try can still be returned
    // after gravarComChave ends.
    ResultadoCatalogo detalhe;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, chave, QLatin1String(tipo), [&](QString *) {
            // Reset at each try, so words from an earlier attempt do not leak into the answer.
            detalhe = ResultadoCatalogo();
            return escrita(&detalhe);
        });
    switch (g.status) {
    case Status::Gravado:
        return resultado(StatusCatalogo::Gravado);
    case Status::JaGravado: {
        // A save that gravarComChave reports as already done is answered as a success, marked
        // jaGravado and carrying its message.
        ResultadoCatalogo r = resultado(StatusCatalogo::Gravado, {g.mensagem});
        r.jaGravado = true;
        return r;
    }
    case Status::Recusado:
        // The escrita answered -1. Its own words, a refusal or a Mudou set by conferida, are
        // returned unchanged.
        return detalhe;
    case Status::Falhou:
        break;
    }
    // The words of a lost answer or of a conflict at the last try come before the write's.
    detalhe.status = StatusCatalogo::Falhou;
    // incerta is copied from gravarComChave, so the form can tell that the write's outcome may be
    // unknown.
    detalhe.incerta = g.incerta;
    if (!g.mensagem.isEmpty())
        detalhe.mensagens = QStringList{g.mensagem};
    else if (detalhe.mensagens.isEmpty())
        detalhe.mensagens = QStringList{ERRO_GRAVACAO};
    return detalhe;
}

// The row as the form read it, checked under its lock; false with *r set when it is not.
bool conferida(const QSqlDatabase &db, const char *tabela, int id, int edicao, ResultadoCatalogo *r)
{
    // Callers turn Mudou into -1 and any other failed check into 0, matching the escrita contract
    // of gravarComChaveCatalogo.
    switch (QueryUtility::Chaves::ConferirEdicao(QLatin1String(tabela), id, edicao, db)) {
    case QueryUtility::Chaves::Edicao::Igual:
        return true;
    case QueryUtility::Chaves::Edicao::Mudou:
        *r = resultado(StatusCatalogo::Mudou, {textoAlteradoEmOutraEstacao()});
        return false;
    case QueryUtility::Chaves::Edicao::Falhou:
        break;
    }
    *r = resultado(StatusCatalogo::Falhou, {ERRO_GRAVACAO});
    return false;
}

} // namespace

// Every method writes through m_db, except the ones that receive their own connection.
ServicoCatalogo::ServicoCatalogo(const QSqlDatabase &db) : m_db(db) { }

// --- Prices ------------------------------------------------------------------------------

bool ServicoCatalogo::alterarPreco(const PrecoRapido &p, ResultadoCatalogo *resultado)
{
    const QString negado = recusa(Acao::AlterarPrecos);
    if (!negado.isEmpty()) {
        // The refusal is reported only when the caller passed somewhere to put it; the return
        // value says false either way.
        if (resultado)
            *resultado = ::resultado(StatusCatalogo::Recusado, {negado});
        return false;
    }
    const ResultadoCatalogo r = gravarComChaveCatalogo(m_db, p.chave, "preco", [&](ResultadoCatalogo *d) {
        if (!conferida(m_db, "preco", p.idPreco, p.edicao, d))
            return d->status == StatusCatalogo::Mudou ? -1 : 0;
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("update preco set preco=:preco, promocao=:promocao, promoligado=:liga, "
                                 "preco_vlandesto=:vlande, flag_vlandesto=:flgVD, edicao=edicao+1 "
                                 "where id_preco=:id_preco"));
        // Raising edicao makes any other form still holding the old number get Mudou on its next
        // save.
        q.bindValue(QStringLiteral(":preco"), p.preco.paraVariant());
        q.bindValue(QStringLiteral(":promocao"), p.promocao.paraVariant());
        q.bindValue(QStringLiteral(":vlande"), p.precoVlandesto.paraVariant());
        q.bindValue(QStringLiteral(":liga"), p.promoLigada ? 1 : 0);
        q.bindValue(QStringLiteral(":id_preco"), p.idPreco);
        q.bindValue(QStringLiteral(":flgVD"), p.flagVlandesto ? 1 : 0);
        // A price that is not there changes nothing and is no failure.
        return QueryUtility::Interno::executar(q, "alterarPreco", lcCatalogue) ? qMax(1, p.idPreco) : 0;
    });
    if (resultado)
        *resultado = r;
    return r.gravado();
}

bool ServicoCatalogo::alterarPrecoOnline(int idPreco, Dinheiro valor)
{
    // The refusal's text is dropped; the caller only learns false.
    if (!recusa(Acao::AlterarPrecos).isEmpty())
        return false;
    QSqlQuery q(m_db);
    // edicao is left as it is, so a price form already open can still save after this change.
    q.prepare(QStringLiteral("update preco set preco_online=:preco where id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":preco"), valor.paraVariant());
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    return QueryUtility::Interno::executar(q, "alterarPrecoOnline", lcCatalogue);
}

bool ServicoCatalogo::alterarPromocao(int idPreco, Dinheiro valor)
{
    QSqlQuery q(m_db);
    // Raising edicao here makes a price form opened before this change answer Mudou.
    q.prepare(QStringLiteral("update preco set promocao=:preco, edicao=edicao+1 where id_preco=:id"));
    q.bindValue(QStringLiteral(":preco"), valor.paraVariant());
    q.bindValue(QStringLiteral(":id"), idPreco);
    return QueryUtility::Interno::executar(q, "precoHH", lcCatalogue);
}

ResultadoCatalogo ServicoCatalogo::gravarEntrada(const EntradaCardapio &e)
{
    // The role is checked outside the keyed save, so a refused entry never writes its key.
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    return gravarComChaveCatalogo(m_db, e.chave, "cardapio",
                                  [&](ResultadoCatalogo *r) { return gravarEntradaNaUnidade(e, r); });
}

int ServicoCatalogo::gravarEntradaNaUnidade(const EntradaCardapio &e, ResultadoCatalogo *r)
{
    // The failure's words go into r. Falhou answers 0 and any other status answers -1, the refusal
    // value in the keyed save's contract.
    const auto falha = [r](StatusCatalogo status, const QStringList &mensagens) {
        *r = resultado(status, mensagens);
        return status == StatusCatalogo::Falhou ? 0 : -1;
    };
    switch (e.modo) {
    // Copia adds a new price, with its section link and stock row, to the existing item e.idItem,
    // and keeps the promotion quantity.
    case EntradaCardapio::Modo::Copia: {
        // Read again inside the unit: another station may have taken the code meanwhile.
        if (e.confeccao) {
            if (QueryUtility::Cardapio::CodigoBarrasEmUso(e.cbarras, m_db))
                return falha(StatusCatalogo::Recusado, {REPETIDO});
        } else if (e.codigo.isEmpty() || QueryUtility::Cardapio::CodigoPrecoEmUso(e.codigo, m_db)) {
            return falha(StatusCatalogo::Recusado, {QStringLiteral("ID inválido!!!")});
        }
        const int novoPreco = inserirPrecoEntrada(m_db, e, e.idItem, true);
        if (novoPreco == 0)
            return falha(StatusCatalogo::Falhou, {REPETIDO});
        if (!inserirCardapio(m_db, e.idMenu, novoPreco))
            return falha(StatusCatalogo::Falhou, {QStringLiteral("Erro na inserção de cardápio!"), REPETIDO});
        if (!inserirEstoque(m_db, novoPreco, e))
            return falha(StatusCatalogo::Falhou, {REPETIDO});
        return novoPreco;
    }
    // Novo refuses a price code already in use, reuses an item of the same name when
    // LerIdItemPorNome finds one (nonzero), and otherwise creates the item.
    case EntradaCardapio::Modo::Novo: {
        if (QueryUtility::Cardapio::CodigoPrecoEmUso(e.codigo, m_db))
            return falha(StatusCatalogo::Recusado, {QStringLiteral("ID existente!!!")});
        int item = QueryUtility::Cardapio::LerIdItemPorNome(e.nome, m_db);
        if (item == 0) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral("INSERT INTO item (id_tipo, item_nome, item_descricao, cean, cbarras) "
                                     "VALUES(:id_tipo, :nome, :descr, :cean, :cbarras)"));
            q.bindValue(QStringLiteral(":id_tipo"), e.idTipo);
            q.bindValue(QStringLiteral(":nome"), e.nome);
            q.bindValue(QStringLiteral(":descr"), e.descricao);
            q.bindValue(QStringLiteral(":cean"), QStringLiteral("255"));
            q.bindValue(QStringLiteral(":cbarras"), e.cbarras);
            if (!QueryUtility::Interno::executar(q, "Cardapio::gravarNovo", lcCatalogue))
                return falha(StatusCatalogo::Falhou, {QStringLiteral("Erro na inserção de item!"), ERRO_GRAVACAO});
            // The new item's id becomes the owner of the price inserted next.
            item = q.lastInsertId().toInt();
        }
        const int novoPreco = inserirPrecoEntrada(m_db, e, item, false);
        if (novoPreco == 0)
            return falha(StatusCatalogo::Falhou, {QStringLiteral("Erro na inserção de preço!"), ERRO_GRAVACAO});
        if (!inserirCardapio(m_db, e.idMenu, novoPreco))
            return falha(StatusCatalogo::Falhou, {QStringLiteral("Erro na inserção de cardápio!"), ERRO_GRAVACAO});
        if (!inserirEstoque(m_db, novoPreco, e))
            return falha(StatusCatalogo::Falhou, {ERRO_GRAVACAO});
        return novoPreco;
    }
    case EntradaCardapio::Modo::Atualizacao:
        // Atualizacao falls through to the checked update of the existing item, price and stock
        // below.
        break;
    }

    // The item and the price as the panel read them, held until the commit.
    if (!conferida(m_db, "item", e.idItem, e.edicaoItem, r) || !conferida(m_db, "preco", e.idPreco, e.edicaoPreco, r))
        return r->status == StatusCatalogo::Mudou ? -1 : 0;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE item set id_tipo=:id_tipo, item_nome=:nome, item_descricao=:descr, "
                             "edicao=edicao+1 where id_item=:id_item"));
    q.bindValue(QStringLiteral(":id_tipo"), e.idTipo);
    q.bindValue(QStringLiteral(":nome"), e.nome);
    q.bindValue(QStringLiteral(":descr"), e.descricao);
    q.bindValue(QStringLiteral(":id_item"), e.idItem);
    // The three updates run in order, and each runs only if the one before succeeded: item, then
    // price, then stock.
    bool ok = q.exec();
    if (ok) {
        // The shelf life is kept as the price window set it.
        q.prepare(QStringLiteral(
            "UPDATE preco set id=:id, id_tamanho=:id_tamanho, preco=:preco, vendafrac=:vendafrac, "
            "variavel=:variavel, cbarraspreco=:cbarras,diasemana=:diasemana, promocao=:promocao,  "
            "preco_vlandesto=:preco_vlandesto, flag_vlandesto=:flag_vlandesto,promoligado=:promo_ligado, "
            "quantpromo=:quantpromo, edicao=edicao+1 where id_preco=:id_preco"));
        q.bindValue(QStringLiteral(":id"), e.codigo);
        q.bindValue(QStringLiteral(":id_tamanho"), e.idTamanho);
        q.bindValue(QStringLiteral(":preco"), e.preco.paraVariant());
        q.bindValue(QStringLiteral(":vendafrac"), e.fracionado ? 0 : 1);
        q.bindValue(QStringLiteral(":variavel"), e.variavel ? 1 : 0);
        q.bindValue(QStringLiteral(":cbarras"), e.cbarras);
        q.bindValue(QStringLiteral(":diasemana"), e.diaSemana);
        q.bindValue(QStringLiteral(":promocao"), e.promocao.paraVariant());
        q.bindValue(QStringLiteral(":preco_vlandesto"), e.precoVlandesto.paraVariant());
        q.bindValue(QStringLiteral(":flag_vlandesto"), e.flagVlandesto ? 1 : 0);
        q.bindValue(QStringLiteral(":promo_ligado"), e.promoLigada ? 1 : 0);
        q.bindValue(QStringLiteral(":quantpromo"), e.quantPromo);
        q.bindValue(QStringLiteral(":id_preco"), e.idPreco);
        ok = q.exec();
    }
    if (ok) {
        // An idEstoque of 0 means the panel read no stock row for this price, so one is inserted
        // instead of updated.
        if (e.idEstoque != 0) {
            q.prepare(QStringLiteral("update estoque set quant=:quant, qmin=:qmin, qopt=:qopt, controle=:controle "
                                     "where id_preco=:id_preco"));
            q.bindValue(QStringLiteral(":quant"), e.quant);
            q.bindValue(QStringLiteral(":qmin"), e.qmin);
            q.bindValue(QStringLiteral(":qopt"), e.qopt);
            q.bindValue(QStringLiteral(":controle"), e.controle ? 1 : 0);
            q.bindValue(QStringLiteral(":id_preco"), e.idPreco);
            ok = q.exec();
        } else {
            ok = inserirEstoque(m_db, e.idPreco, e);
        }
    }
    if (!ok) {
        qCWarning(lcCatalogue) << "Cardapio::gravarAtualizacao" << textoErro(q.lastError());
        return falha(StatusCatalogo::Falhou, {ERRO_GRAVACAO});
    }
    // As in alterarPreco, a price id of 0 still answers 1, so it counts as a success.
    return qMax(1, e.idPreco);
}

ResultadoCatalogo ServicoCatalogo::gravarTipo(int idTipo, const QString &nome, const QString &chave)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    // A name of only spaces is refused before any key or unit is opened. The name is saved
    // trimmed.
    if (nome.trimmed().isEmpty())
        return resultado(StatusCatalogo::Recusado, {QString::fromUtf8("Descrição do tipo não pode ser vazia!")});
    // Only a new category (idTipo 0) is saved under the form's key; an edit passes an empty key.
    return gravarComChaveCatalogo(m_db, idTipo == 0 ? chave : QString(), "tipo", [&](ResultadoCatalogo *r) {
        QString erro;
        if (QueryUtility::Cardapio::GravarTipo(idTipo, nome.trimmed(), &erro, m_db))
            return 1;
        *r = resultado(StatusCatalogo::Falhou, {ERRO_GRAVACAO}, erro);
        return 0;
    });
}

ResultadoCatalogo ServicoCatalogo::gravarTamanho(int idTamanho, const QString &nome, const QString &codPdv,
                                                 const QString &chave)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    if (nome.trimmed().isEmpty())
        return resultado(StatusCatalogo::Recusado, {QString::fromUtf8("Tamanho não pode ser vazio!")});
    // Same rule as gravarTipo: the key is used only for a new size. The PDV code is stored trimmed
    // as well.
    return gravarComChaveCatalogo(m_db, idTamanho == 0 ? chave : QString(), "tamanho", [&](ResultadoCatalogo *r) {
        QString erro;
        if (QueryUtility::Cardapio::GravarTamanho(idTamanho, nome.trimmed(), codPdv.trimmed(), &erro, m_db))
            return 1;
        *r = resultado(StatusCatalogo::Falhou, {ERRO_GRAVACAO}, erro);
        return 0;
    });
}

ResultadoCatalogo ServicoCatalogo::gravarItem(int idItem, const QString &nome, const QString &descricao, int idTipo,
                                              int edicao, const QString &chave)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return resultado(StatusCatalogo::Recusado, {QString::fromUtf8("Nome do item não pode ser vazio!")});
    // Without a description of its own the item is described by its name.
    const QString d = descricao.trimmed().isEmpty() ? n : descricao.trimmed();
    return gravarComChaveCatalogo(m_db, chave, "item", [&](ResultadoCatalogo *r) {
        QSqlQuery q(m_db);
        // An edit is checked against the edicao the form read and raises it; an insert starts with
        // an empty cean.
        if (idItem != 0) {
            if (!conferida(m_db, "item", idItem, edicao, r))
                return r->status == StatusCatalogo::Mudou ? -1 : 0;
            q.prepare(QStringLiteral("update item set item_nome=:nome, item_descricao=:descricao, id_tipo=:idtipo, "
                                     "edicao=edicao+1 where id_item=:id_item"));
            q.bindValue(QStringLiteral(":id_item"), idItem);
        } else {
            q.prepare(QStringLiteral("insert into item (item_nome, item_descricao, id_tipo, cean) values "
                                     "(:nome, :descricao, :idtipo, '')"));
        }
        q.bindValue(QStringLiteral(":nome"), n);
        q.bindValue(QStringLiteral(":descricao"), d);
        q.bindValue(QStringLiteral(":idtipo"), idTipo);
        if (!QueryUtility::Interno::executar(q, "gravarItem", lcCatalogue)) {
            *r = resultado(StatusCatalogo::Falhou, {ERRO_GRAVACAO}, q.lastError().text());
            return 0;
        }
        // An edit answers its own id, and an insert answers the new row's id.
        return idItem != 0 ? idItem : q.lastInsertId().toInt();
    });
}

ResultadoCatalogo ServicoCatalogo::gravarPreco(const EdicaoPreco &e)
{
    const QString negado = recusa(Acao::AlterarPrecos);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    return gravarComChaveCatalogo(m_db, e.chave, "preco", [&](ResultadoCatalogo *r) {
        QSqlQuery q(m_db);
        // An edit cannot move the price to another item: id_item is bound only for an insert,
        // which is written active and with zero cost.
        if (e.idPreco != 0) {
            if (!conferida(m_db, "preco", e.idPreco, e.edicao, r))
                return r->status == StatusCatalogo::Mudou ? -1 : 0;
            q.prepare(QStringLiteral("update preco set id_tamanho=:id_tamanho, preco=:preco, id=:id, "
                                     "vendafrac=:vendafrac, validade=:validade, edicao=edicao+1 "
                                     "where id_preco=:id_preco"));
            q.bindValue(QStringLiteral(":id_preco"), e.idPreco);
        } else {
            q.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, "
                                     "custo) values (:id_item,:id_tamanho,:id, :preco, 1, :vendafrac, :validade, 0)"));
            q.bindValue(QStringLiteral(":id_item"), e.idItem);
        }
        // These binds come after either prepare, so they fill the update and the insert alike.
        q.bindValue(QStringLiteral(":id"), e.codigo);
        q.bindValue(QStringLiteral(":id_tamanho"), e.idTamanho);
        q.bindValue(QStringLiteral(":preco"), e.preco.paraVariant());
        q.bindValue(QStringLiteral(":vendafrac"), e.fracionado ? 0 : 1);
        q.bindValue(QStringLiteral(":validade"), e.validade);
        if (!QueryUtility::Interno::executar(q, "gravarPreco", lcCatalogue)) {
            *r = resultado(StatusCatalogo::Falhou, {}, q.lastError().text());
            return 0;
        }
        return e.idPreco != 0 ? e.idPreco : q.lastInsertId().toInt();
    });
}

ResultadoCatalogo ServicoCatalogo::apagarPrecos(const QList<int> &idPrecos, bool comEstoque)
{
    const QString negado = recusa(Acao::AlterarPrecos);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    // All deletes share one transaction, and a failure returns before the commit.
    Transacao t(m_db);
    if (!t)
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());
    // Each id is deleted once, even when the list repeats it.
    for (int id : semRepetir(idPrecos)) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM preco where id_preco=:id_preco"));
        q.bindValue(QStringLiteral(":id_preco"), id);
        if (!QueryUtility::Interno::executar(q, "apagarPrecos", lcCatalogue))
            return resultado(StatusCatalogo::Falhou, {}, q.lastError().text());
        if (comEstoque)
            QueryUtility::Estoque::ApagarEstoqueProduto(id);
    }
    if (!t.commit())
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());
    return resultado(StatusCatalogo::Gravado);
}

ResultadoCatalogo ServicoCatalogo::importarPrecos(const QStringList &novosTipos, const QStringList &novosTamanhos,
                                                  const QList<LinhaImportacao> &linhas)
{
    const QString negado = recusa(Acao::AlterarPrecos);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    Transacao t(m_db);
    if (!t)
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());

    // Each name becomes one element of the bound array, and execBatch inserts one row per element.
    auto novos = [&](const QStringList &nomes, const char *sql) {
        if (nomes.isEmpty())
            return true;
        QVariantList lista;
        for (const QString &n : nomes)
            lista << n;
        QSqlQuery q(m_db);
        q.prepare(QLatin1String(sql));
        q.bindValue(QStringLiteral(":lista"), lista);
        return q.execBatch();
    };
    if (!novos(novosTipos, "insert into tipo (tipo) values (:lista)"))
        return resultado(StatusCatalogo::Falhou,
                         {QStringLiteral("Erro na gravação de novos Tipos"),
                          QStringLiteral("Favor verificar a coluna de Tipo do CSV")});
    if (!novos(novosTamanhos, "insert into tamanho (tamanho) values (:lista)"))
        return resultado(StatusCatalogo::Falhou,
                         {QStringLiteral("Erro na gravação de novos Tamanhos"),
                          QStringLiteral("Favor verificar a coluna de Tamanho do CSV")});

    // The new categories and sizes are known by name once written; of two names that differ
    // only in letter case, the first the database lists.
    auto porNome = [&](const char *sql) {
        QHash<QString, int> ids;
        QSqlQuery q(m_db);
        if (q.exec(QLatin1String(sql)))
            while (q.next()) {
                const QString nome = q.value(0).toString().toCaseFolded();
                if (!ids.contains(nome))
                    ids.insert(nome, q.value(1).toInt());
            }
        return ids;
    };
    // Both maps are read after the inserts above, so the names just added can be found in them.
    const QHash<QString, int> tipos = porNome("select tipo, id_tipo from tipo");
    const QHash<QString, int> tamanhos = porNome("select tamanho, id_tamanho from tamanho");

    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaImportacao &l = linhas.at(r);
        // A size the database does not know gives 0 from the hash's default.
        const int tamanho = tamanhos.value(l.tamanho.toCaseFolded());
        ResultadoCatalogo falha = resultado(StatusCatalogo::Falhou);
        // linha is the line's position in the list, counted from 1, so the window can point at the
        // row that failed.
        falha.linha = r + 1;

        QSqlQuery q(m_db);
        // The item is matched by its exact name and its category's name. When several match, limit
        // 1 takes one of them.
        q.prepare(QStringLiteral("select id_item from item inner join tipo on item.id_tipo=tipo.id_tipo where "
                                 "(item_nome=:nome) and (tipo.tipo=:tipo) limit 1"));
        q.bindValue(QStringLiteral(":nome"), l.nome);
        q.bindValue(QStringLiteral(":tipo"), l.tipo);
        q.exec();
        int item = 0;
        if (q.next()) {
            item = q.value(0).toInt();
            QSqlQuery p(m_db);
            p.prepare(QStringLiteral("select id_preco from preco where id_item=:id_item and id_tamanho=:id_tamanho "
                                     "limit 1"));
            p.bindValue(QStringLiteral(":id_item"), item);
            p.bindValue(QStringLiteral(":id_tamanho"), tamanho);
            p.exec();
            // An existing price is never changed by the import.
            if (p.next())
                continue;
        } else {
            QSqlQuery i(m_db);
            i.prepare(QStringLiteral("INSERT INTO item (id_tipo, item_nome, item_descricao, cean) VALUES(:id_tipo, "
                                     ":nome, :descr, :cean)"));
            i.bindValue(QStringLiteral(":id_tipo"), tipos.value(l.tipo.toCaseFolded()));
            i.bindValue(QStringLiteral(":nome"), l.nome);
            i.bindValue(QStringLiteral(":descr"), l.descricao);
            i.bindValue(QStringLiteral(":cean"), QString::number(255));
            if (!QueryUtility::Interno::executar(i, "erro em item", lcCatalogue))
                return falha;
            item = i.lastInsertId().toInt();
            // An item insert that reports no id skips the line instead of failing the import.
            if (item == 0)
                continue;
        }

        QSqlQuery p(m_db);
        p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, validade, vendafrac, "
                                 "promocao) values (:id_item,:id_tamanho,:id, :preco, 1, :validade, :fracionado, "
                                 ":promocao )"));
        p.bindValue(QStringLiteral(":id_item"), item);
        p.bindValue(QStringLiteral(":id_tamanho"), tamanho);
        p.bindValue(QStringLiteral(":id"), l.codigo);
        p.bindValue(QStringLiteral(":preco"), l.preco.paraVariant());
        p.bindValue(QStringLiteral(":validade"), l.validade);
        p.bindValue(QStringLiteral(":fracionado"), l.fracionado);
        p.bindValue(QStringLiteral(":promocao"), l.promocao.paraVariant());
        if (!QueryUtility::Interno::executar(p, "erro em preco", lcCatalogue))
            return falha;
        QSqlQuery e(m_db);
        e.prepare(QStringLiteral("insert into estoque (id_preco, qmin, qopt, quant) values (:idpreco, :qmin,:qopt,"
                                 ":quant )"));
        // The stock row is tied to the price just inserted through its lastInsertId.
        e.bindValue(QStringLiteral(":idpreco"), p.lastInsertId());
        e.bindValue(QStringLiteral(":qmin"), l.qmin);
        e.bindValue(QStringLiteral(":qopt"), l.qopt);
        e.bindValue(QStringLiteral(":quant"), l.quant);
        if (!QueryUtility::Interno::executar(e, "erro em preco", lcCatalogue))
            return falha;
    }
    // Nothing from the import is kept unless every line went through and the commit succeeds.
    if (!t.commit())
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());
    return resultado(StatusCatalogo::Gravado);
}

bool ServicoCatalogo::alterarPrecosCodigos(const QVariantList &idPrecos, const QVariantList &precos,
                                           const QVariantList &codigos,
                                           const std::function<bool(int feitas)> &andamento)
{
    if (!recusa(Acao::AlterarPrecos).isEmpty())
        return false;
    // Rows by statement: one statement per row would take minutes on a large list.
    constexpr int LINHAS_POR_COMANDO = 1000;
    // Only as many rows as the shortest of the three lists are used; extra entries are ignored.
    const int n = qMin(idPrecos.size(), qMin(precos.size(), codigos.size()));
    // The later of two rows of one key wins, as a list of single updates would have it.
    QVector<int> ordem;
    {
        // ultima keeps the last index of each id. Example: ids [5, 7, 5] give {5: 2, 7: 1}, so
        // ordem is [1, 2] and row 0 is dropped.
        QHash<int, int> ultima;
        for (int i = 0; i < n; ++i)
            ultima.insert(idPrecos.at(i).toInt(), i);
        for (int i = 0; i < n; ++i)
            if (ultima.value(idPrecos.at(i).toInt()) == i)
                ordem << i;
    }
    Transacao t(m_db);
    if (!t)
        return false;
    int feitas = 0;
    for (int inicio = 0; inicio < ordem.size(); inicio += LINHAS_POR_COMANDO) {
        const int parte = qMin(LINHAS_POR_COMANDO, ordem.size() - inicio);
        QString valores;
        valores.reserve(parte * 32);
        // Each part becomes a derived table: the first select names the columns id_preco, preco
        // and sku, and each further row adds a union all select.
        for (int i = 0; i < parte; ++i)
            valores += i == 0 ? QStringLiteral("select ? as id_preco, ? as preco, ? as sku")
                              : QStringLiteral(" union all select ?, ?, ?");
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("update preco inner join (%1) novo on preco.id_preco=novo.id_preco "
                                 "set preco.preco=novo.preco, preco.id=novo.sku, preco.edicao=preco.edicao+1")
                      .arg(valores));
        // Positional binds follow the placeholders: id, price, code for each row, in ordem's
        // order.
        for (int i = 0; i < parte; ++i) {
            const int k = ordem.at(inicio + i);
            q.addBindValue(idPrecos.at(k).toInt());
            q.addBindValue(precos.at(k));
            q.addBindValue(codigos.at(k).toString());
        }
        if (!q.exec()) {
            qCWarning(lcCatalogue) << "AlteraPreco error:" << textoErro(q.lastError());
            return false;
        }
        // Every row of the file counts, a repeated key too.
        feitas = inicio + parte == ordem.size() ? n : feitas + parte;
        // A false answer from andamento stops the loop before the commit, so none of the parts are
        // kept.
        if (andamento && !andamento(feitas)) {
            qCInfo(lcCatalogue) << "AlteraPreco: importação interrompida; nada gravado";
            return false;
        }
    }
    return t.commit();
}

bool ServicoCatalogo::atualizarPrecoVenda(const QSqlDatabase &db, int idPreco, Dinheiro preco, const QString &cbarras)
{
    QSqlQuery q(db);
    // Runs on the given connection with no role check, and raises edicao like the form saves do.
    q.prepare(QStringLiteral(
        "update preco set preco=:preco, cbarraspreco=:cbarras, edicao=edicao+1 where id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    q.bindValue(QStringLiteral(":cbarras"), cbarras);
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    return QueryUtility::Interno::executar(q, "AtualizarPreco", lcCatalogue);
}

bool ServicoCatalogo::atualizarPrecoCompleto(const QSqlDatabase &db, int idPreco, int idTamanho, const QString &codigo,
                                             Dinheiro preco, const QString &cbarras)
{
    QSqlQuery q(db);
    // Also moves the price to another size and code, raising edicao as well.
    q.prepare(QStringLiteral("update preco set id_tamanho=:idTam, id=:id, preco=:preco, cbarraspreco=:cBarras, "
                             "edicao=edicao+1 where id_preco=:idPreco"));
    q.bindValue(QStringLiteral(":idTam"), idTamanho);
    q.bindValue(QStringLiteral(":id"), codigo);
    q.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    q.bindValue(QStringLiteral(":cBarras"), cbarras);
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    return QueryUtility::Interno::executar(q, "updatePreco", lcCatalogue);
}

int ServicoCatalogo::inserirPrecoNota(const QSqlDatabase &db, int idItem, int idTamanho, const QString &codigo,
                                      Dinheiro preco, const QString &cbarras)
{
    QSqlQuery p(db);
    // A price written from a purchase note is active, sold whole (vendafrac 1), with validade 0
    // and not variable.
    p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, "
                             "variavel, cbarraspreco) values (:iditem, :idtamanho, :id, :preco, 1, 1, 0, 0, "
                             ":cbarras)"));
    p.bindValue(QStringLiteral(":iditem"), idItem);
    p.bindValue(QStringLiteral(":idtamanho"), idTamanho);
    p.bindValue(QStringLiteral(":id"), codigo);
    p.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    p.bindValue(QStringLiteral(":cbarras"), cbarras);
    // An item id of 0 answers 0 without running the insert.
    if (idItem == 0 || !QueryUtility::Interno::executar(p, "insert preco", lcCatalogue))
        return 0;
    return p.lastInsertId().toInt();
}

// --- Sections, items and add-on links ------------------------------------------------------

QString ServicoCatalogo::porNaSecao(int idMenu, const QList<int> &idPrecos)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return negado;
    QSqlQuery q(m_db);
    // Prepared once and rebound for each id. The rows are not wrapped in a transaction, so the
    // ones written before a failure stay. ativo is left to the table's default.
    q.prepare(QStringLiteral("INSERT INTO cardapio (id_menu, id_preco) VALUES(:id_menu, :id_preco)"));
    for (int id : idPrecos) {
        q.bindValue(QStringLiteral(":id_menu"), idMenu);
        q.bindValue(QStringLiteral(":id_preco"), id);
        if (!QueryUtility::Interno::executar(q, "porNaSecao", lcCatalogue))
            return q.lastError().text();
    }
    return QString();
}

ResultadoCatalogo ServicoCatalogo::tirarDaSecao(const QList<int> &idCardapios)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    Transacao t(m_db);
    if (!t)
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());
    // Each link is deleted once inside one transaction, and the first failure returns before the
    // commit.
    for (int id : semRepetir(idCardapios)) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("delete from cardapio where id_cardapio=:id_cardapio"));
        q.bindValue(QStringLiteral(":id_cardapio"), id);
        if (!QueryUtility::Interno::executar(q, "tirarDaSecao", lcCatalogue))
            return resultado(StatusCatalogo::Falhou, {}, q.lastError().text());
    }
    if (!t.commit())
        return resultado(StatusCatalogo::Falhou, {}, m_db.lastError().text());
    return resultado(StatusCatalogo::Gravado);
}

ResultadoCatalogo ServicoCatalogo::apagarItens(const QList<int> &idItens)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    Transacao t(m_db);
    // An empty list is answered as a failure, with no message.
    if (!t || idItens.isEmpty())
        return resultado(StatusCatalogo::Falhou);
    for (int id : semRepetir(idItens)) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("delete from item where id_item=:id_item"));
        q.bindValue(QStringLiteral(":id_item"), id);
        if (!QueryUtility::Interno::executar(q, "apagarItens", lcCatalogue))
            return resultado(StatusCatalogo::Falhou, {}, QStringLiteral("(item):") + q.lastError().text());
        // The item is deleted first and then its prices; an error text starts with the step that
        // failed.
        q.prepare(QStringLiteral("delete from preco where id_item=:id_item"));
        q.bindValue(QStringLiteral(":id_item"), id);
        if (!QueryUtility::Interno::executar(q, "apagarItens", lcCatalogue))
            return resultado(StatusCatalogo::Falhou, {}, QStringLiteral("(preco):") + q.lastError().text());
    }
    if (!t.commit())
        return resultado(StatusCatalogo::Falhou, {}, QStringLiteral("(commit):") + m_db.lastError().text());
    return resultado(StatusCatalogo::Gravado);
}

bool ServicoCatalogo::ligarAdicionais(const QVariantList &cardapios, const QVariantList &menus,
                                      const QVariantList &maximos)
{
    if (!recusa(Acao::AlterarCardapio).isEmpty())
        return false;
    Transacao t(m_db);
    // The three parallel lists go to InserirLinksAdicionais inside one transaction. Any failure is
    // logged with the connection's last error.
    if (!t || !QueryUtility::Cardapio::InserirLinksAdicionais(cardapios, menus, maximos, m_db) || !t.commit()) {
        qCWarning(lcCatalogue) << "ligarAdicionais" << textoErro(m_db.lastError());
        return false;
    }
    return true;
}

ResultadoCatalogo ServicoCatalogo::apagarTipo(int idTipo)
{
    // apagarTipo and apagarTamanho pass erro to the query, so its text is what the caller sees.
    // The wrappers below leave erro empty, so the connection's error is shown instead.
    return unidadeDoCatalogo(m_db,
                             [&](QString *erro) { return QueryUtility::Cardapio::ApagarTipo(idTipo, erro, m_db); });
}

ResultadoCatalogo ServicoCatalogo::apagarTamanho(int idTamanho)
{
    return unidadeDoCatalogo(
        m_db, [&](QString *erro) { return QueryUtility::Cardapio::ApagarTamanho(idTamanho, erro, m_db); });
}

ResultadoCatalogo ServicoCatalogo::gravarSecao(const QueryUtility::Cardapio::SecaoMenu &secao)
{
    return unidadeDoCatalogo(m_db, [&](QString *) { return QueryUtility::Cardapio::GravarSecao(secao, m_db); });
}

ResultadoCatalogo ServicoCatalogo::apagarSecoes(const QVariantList &idMenus)
{
    return unidadeDoCatalogo(m_db, [&](QString *) { return QueryUtility::Cardapio::ApagarSecoes(idMenus, m_db); });
}

ResultadoCatalogo ServicoCatalogo::mudarMaximoAdicional(int idSubmenu, int maximo)
{
    // A negative maximum is refused before the role check; 0 is accepted.
    if (maximo < 0)
        return resultado(StatusCatalogo::Recusado,
                         {QStringLiteral("Max. Sel inválido: use um número inteiro, 0 ou mais.")});
    return unidadeDoCatalogo(
        m_db, [&](QString *) { return QueryUtility::Cardapio::AtualizarMaximoAdicional(idSubmenu, maximo, m_db); });
}

ResultadoCatalogo ServicoCatalogo::apagarLinksAdicionais(const QVariantList &idSubmenus)
{
    return unidadeDoCatalogo(
        m_db, [&](QString *) { return QueryUtility::Cardapio::ApagarLinksAdicionais(idSubmenus, m_db); });
}

ResultadoCatalogo ServicoCatalogo::gravarUnidadeTamanho(int idEstTam, const QString &nome, double quantidade,
                                                        int unidade, const QString &nomeUnidade)
{
    // recusaQuantidade answers empty when the quantity is acceptable, and otherwise gives the text
    // shown as the refusal.
    const QString figura = recusaQuantidade(quantidade);
    if (!figura.isEmpty())
        return resultado(StatusCatalogo::Recusado, {figura});
    return unidadeDoCatalogo(m_db, [&](QString *) {
        return QueryUtility::Estoque::GravarEstTam(idEstTam, nome, quantidade, unidade, nomeUnidade, m_db);
    });
}

ResultadoCatalogo ServicoCatalogo::apagarUnidadesTamanho(const QVariantList &idEstTams)
{
    return unidadeDoCatalogo(m_db, [&](QString *erro) {
        // Deletes all the unit sizes in one batch through apagarLista, inside one retried unit.
        return apagarLista(m_db, "delete from est_tam where id_esttam=:ids", idEstTams, erro);
    });
}

bool ServicoCatalogo::ligarPreco(int idPreco, bool ligado, QString *erro)
{
    // Retried as a unit with no role check; erro is filled by AtualizarPrecoAtivo, and replaced by
    // the conflict text when another station held the unit.
    if (gravarNumaUnidade(
            m_db, [&] { return QueryUtility::Catalogo::AtualizarPrecoAtivo(idPreco, ligado ? 1 : 0, erro, m_db); }))
        return true;
    if (conflitoEntreEstacoes(m_db))
        *erro = textoConflito();
    return false;
}

ResultadoCatalogo ServicoCatalogo::ligarProdutosIfood(const QStringList &nomes, const QStringList &codigos,
                                                      const QStringList &uuids)
{
    const QString negado = recusa(Acao::AlterarCardapio);
    if (!negado.isEmpty())
        return resultado(StatusCatalogo::Recusado, {negado});
    // The role is checked here; ligarProdutosIfoodNaVenda runs the same write without that check.
    return ligarProdutosIfoodNaVenda(nomes, codigos, uuids);
}

ResultadoCatalogo ServicoCatalogo::ligarProdutosIfoodNaVenda(const QStringList &nomes, const QStringList &codigos,
                                                             const QStringList &uuids)
{
    QString naoAchados;
    if (gravarNumaUnidade(m_db, [&] {
            // The lambda answers true whatever GerarUuidPrecos returns. Its returned text becomes
            // the only message of a successful answer.
            naoAchados = QueryUtility::Catalogo::GerarUuidPrecos(nomes, codigos, uuids, m_db);
            return true;
        }))
        return resultado(StatusCatalogo::Gravado, {naoAchados});
    // textoFalha chooses the words from the connection's state, with the generic save error as the
    // fallback.
    return resultado(StatusCatalogo::Falhou, {textoFalha(m_db, QString::fromUtf8("Erro na gravação de dados!"))},
                     m_db.lastError().text());
}

// Removes the n-th dot-separated part of a code, counting from 1; an n of 0 returns the code as it
// is. Example: "1.2.3" with n 2 gives "1.3".
QString semParte(const QString &codigo, int n)
{
    if (n == 0)
        return codigo;
    // Empty parts are kept, so positions count every dot.
    const QStringList partes = codigo.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    QString r;
    for (int i = 0; i < partes.size(); ++i) {
        if (i + 1 == n)
            continue;
        // No separator while nothing has been written, so leading empty parts vanish.
        if (!r.isEmpty())
            r += QLatin1Char('.');
        r += partes.at(i);
    }
    return r;
}
