/*
 * Turns a user's cart rows, read into a query model with the ColunaCarrinho columns, into display
 * lines and a total, and writes the changes to the cart table. Rows entered at the same moment
 * (Hora) form one item: main lines (menu kind 1) are its flavours, priced together through
 * precoSabores, and the other rows are add-ons with their own quantity and price. The delete
 * functions remove rows in a transaction and then reread the model for the host. gravaItemCarrinho
 * checks whether a changed price needs permission, deletes the rows being replaced and inserts
 * every new line at one free moment, all in one transaction.
 */
#include "orders/carrinho.h"

#include "catalogue/precosabores.h"
#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVariant>

using namespace ColunaCarrinho;

namespace {

// An index outside the model is invalid and its data is an invalid QVariant, so a missing cell
// reads as 0 or as an empty string.
QVariant celula(const QAbstractItemModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

// As the cart table shows numbers: "50", "22.5".
QString geral(Dinheiro valor)
{
    return QStringLiteral("%1").arg(valor.emReais());
}

Dinheiro preco(const QAbstractItemModel *m, int linha)
{
    return Dinheiro::deVariant(celula(m, linha, Preco));
}

} // namespace

// Only the unbroken run of rows from `inicio` that share its moment is scanned, and the scan stops
// at the first row with another moment. Add-ons inside the run are skipped. Example: at moment
// 100, a flavour at 40, a flavour at 50 and an add-on at 5 give 2 flavours and the unit price
// precoSabores({40, 50}, rule).
GrupoSabores grupoSabores(const QAbstractItemModel *cart, int inicio)
{
    const qint64 hora = celula(cart, inicio, Hora).toLongLong();
    QList<Dinheiro> precos;
    for (int r = inicio; r < cart->rowCount() && celula(cart, r, Hora).toLongLong() == hora; ++r)
        if (celula(cart, r, TipoMenu).toInt() == 1)
            precos << preco(cart, r);
    return {precos.size(), precoSabores(precos, regraSabores())};
}

// A new flavour group starts at each main line whose moment differs from the last main line's
// moment. horaGrupo starts at -1 so that the first main line always starts one.
QList<LinhaCarrinho> linhasCarrinho(const QAbstractItemModel *cart)
{
    QList<LinhaCarrinho> r;
    qint64 horaGrupo = -1;
    GrupoSabores grupo;
    for (int i = 0; i < cart->rowCount(); ++i) {
        const double qde = celula(cart, i, Qde).toDouble();
        const QString nome = celula(cart, i, ItemNome).toString();
        LinhaCarrinho l;
        l.obs = celula(cart, i, Obs).toString();
        if (celula(cart, i, TipoMenu).toInt() != 1) {
            // The quantity is shown with three decimals, so 1 shows as "1.000".
            l.qde = QString::number(qde, 'f', 3);
            l.codigo = celula(cart, i, Codigo).toString();
            l.item = nome;
            l.precoUnitario = preco(cart, i);
            l.valorLinha = l.precoUnitario.vezes(qde);
            l.unitario = geral(l.precoUnitario);
            l.valor = geral(l.valorLinha);
            l.tipo = celula(cart, i, Tipo).toString();
            r << l;
            continue;
        }
        const qint64 hora = celula(cart, i, Hora).toLongLong();
        // Only main lines update horaGrupo, so an add-on row placed between the flavours of one
        // moment does not restart the group.
        const bool primeira = hora != horaGrupo;
        if (primeira) {
            horaGrupo = hora;
            grupo = grupoSabores(cart, i);
        }
        // Every flavour line of a group with several flavours gets the fraction, so two flavours
        // show as "1/2 Calabresa" and "1/2 Mussarela".
        l.item = (grupo.sabores > 1 ? QStringLiteral("1/%1 ").arg(grupo.sabores) : QString()) + nome;
        // Only the first flavour line carries the quantity, the price and the value. The later
        // lines keep empty text and zero Dinheiro, so adding up valorLinha counts the group once.
        if (primeira) {
            l.qde = QString::number(qde, 'f', 3);
            l.codigo = celula(cart, i, Codigo).toString();
            l.precoUnitario = grupo.unitario;
            l.valorLinha = grupo.unitario.vezes(qde);
            l.unitario = geral(l.precoUnitario);
            l.valor = geral(l.valorLinha);
            l.tamanho = celula(cart, i, Tamanho).toString();
            l.tipo = celula(cart, i, Tipo).toString();
        }
        r << l;
    }
    return r;
}

// Unlike grupoSabores, rows are grouped through a hash on the moment, so rows of one moment join
// the same item even when they are not adjacent. Items keep the order of their first row.
Dinheiro somaCarrinho(const QAbstractItemModel *cart)
{
    // The lines of one entry moment make one item, its quantity that of its first main line.
    struct Item
    {
        QList<Dinheiro> sabores;
        double quantidade = 0;
        QList<AdicionalItem> adicionais;
    };
    QList<Item> itens;
    QHash<qint64, int> porHora;
    for (int r = 0; r < cart->rowCount(); ++r) {
        const qint64 hora = celula(cart, r, Hora).toLongLong();
        auto it = porHora.constFind(hora);
        if (it == porHora.cend()) {
            // The index stored is the size before the append, so it points at the Item that is
            // appended on the next line.
            it = porHora.insert(hora, itens.size());
            itens.append(Item());
        }
        Item &item = itens[*it];
        const double qde = celula(cart, r, Qde).toDouble();
        if (celula(cart, r, TipoMenu).toInt() != 1) {
            item.adicionais.append({qde, preco(cart, r)});
            continue;
        }
        // The item's quantity is taken from its first main line, and later flavours' quantities
        // are ignored. A moment that has only add-ons keeps quantity 0 and no flavours, and is
        // passed to valorItem that way.
        if (item.sabores.isEmpty())
            item.quantidade = qde;
        item.sabores << preco(cart, r);
    }
    const RegraSabores regra = regraSabores();
    Dinheiro soma;
    for (const Item &item : qAsConst(itens))
        soma += valorItem(item.sabores, item.quantidade, item.adicionais, regra);
    return soma;
}

// The positions in `linhas` are resolved against the model as it is now, before any reread. An
// empty list only rereads the model. `erro` must point at a string; its text is kept when it is
// not empty.
bool apagaLinhasCarrinho(QSqlDatabase db, const QString &host, const QList<int> &linhas, QSqlQueryModel *cart,
                         QString *erro)
{
    if (linhas.isEmpty()) {
        QueryUtility::Itens::LerCart(host, cart);
        return true;
    }
    Transacao transacao(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from cart where id_cart=:id_cart"));
    const auto apaga = [&](const QVariant &id) {
        q.bindValue(QStringLiteral(":id_cart"), id);
        if (q.exec())
            return true;
        *erro = q.lastError().text();
        return false;
    };
    // If the transaction did not open, ok is false, no statement runs, and the code falls through
    // to the rollback path.
    bool ok = transacao.aberta();
    for (int i = 0; ok && i < linhas.size(); ++i)
        ok = apaga(celula(cart, linhas.at(i), IdCart));
    if (ok) {
        // The model is reread so that the orphan scan sees the rows left after the deletes.
        QueryUtility::Itens::LerCart(host, cart);
        qint64 horaAnterior = 0;
        bool orfao = false;
        for (int r = 0; ok && r < cart->rowCount(); ++r) {
            const qint64 hora = celula(cart, r, Hora).toLongLong();
            // Whether a run is orphaned is decided by the first row of each run of one moment. If
            // that row is not a main line, every row of the run is deleted. Example: a moment
            // whose rows are two add-ons loses both.
            if (hora != horaAnterior) {
                horaAnterior = hora;
                orfao = celula(cart, r, TipoMenu).toInt() != 1;
            }
            if (orfao)
                ok = apaga(celula(cart, r, IdCart));
        }
    }
    if (ok && transacao.commit()) {
        QueryUtility::Itens::LerCart(host, cart);
        return true;
    }
    // A statement's own message takes priority. Otherwise the connection's error is used, which
    // covers a failed commit or a transaction that never opened. The model is reread after the
    // rollback so that it matches the table.
    if (erro->isEmpty())
        *erro = db.lastError().text();
    transacao.rollback();
    QueryUtility::Itens::LerCart(host, cart);
    return false;
}

bool apagaLinhaCarrinho(int idCart)
{
    // The three helpers below each wrap one QueryUtility call in gravarNumaUnidade on the default
    // connection and return its result.
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::Geral::DeleteIdTable(idCart, QStringLiteral("cart"), QStringLiteral("id_cart"));
    });
}

bool esvaziaCarrinhoEstacao(int idUsuario, const QString &host)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Itens::ApagarCartEstacao(idUsuario, host); });
}

bool esvaziaCarrinhoUsuario(int idUsuario)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::Geral::DeleteIdTable(idUsuario, QStringLiteral("cart"), QStringLiteral("id_usuario"));
    });
}

namespace {
// What the rows a reopened group replaces already carried: their largest discount and the
// price of each catalogue entry.
struct GrupoGuardado
{
    // The largest discount found among the replaced rows.
    int desconto = 0;
    // Keyed by id_cardapio. A catalogue entry that appears on several rows keeps every price it
    // had.
    QMultiHash<int, Dinheiro> precos;
};
// Ids whose row is missing, or whose query fails, are skipped. An empty list gives discount 0 and
// no prices.
GrupoGuardado grupoGuardado(const QSqlDatabase &db, const QList<int> &ids)
{
    GrupoGuardado g;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select desconto, id_cardapio, preco from cart where id_cart=:id"));
    for (int id : ids) {
        q.bindValue(QStringLiteral(":id"), id);
        if (q.exec() && q.next()) {
            g.desconto = std::max(g.desconto, q.value(0).toInt());
            g.precos.insert(q.value(1).toInt(), Dinheiro::deVariant(q.value(2)));
        }
    }
    return g;
}

// A discount or a price the staff changed at this write, not one the group already had.
// The replaced rows are read only when there is one to weigh.
bool mudaPreco(const QSqlDatabase &db, const ItemParaCarrinho &item)
{
    // Typing exactly the item's own price does not count as a typed price.
    const auto digitado = [](const LinhaItemCarrinho &l) { return l.precoDigitado && l.preco != l.precoProprio; };
    // Returns false without any query when there is no discount and no typed price that differs
    // from the item's own.
    if (item.desconto <= 0 && std::none_of(item.linhas.cbegin(), item.linhas.cend(), digitado))
        return false;
    const GrupoGuardado guardado = grupoGuardado(db, item.substituir);
    // Example: the replaced rows held 10 and the new discount is 10, which is no change; a new
    // discount of 15 is a change. A new item has nothing to replace, so any discount above 0
    // counts.
    if (item.desconto > guardado.desconto)
        return true;
    // A typed price counts as new only if no replaced row of the same catalogue entry had exactly
    // that price.
    for (const LinhaItemCarrinho &l : item.linhas)
        if (digitado(l) && !guardado.precos.contains(l.idCardapio, l.preco))
            return true;
    return false;
}
} // namespace

ResultadoItemCarrinho gravaItemCarrinho(QSqlDatabase db, const ItemParaCarrinho &item)
{
    ResultadoItemCarrinho r;
    // The window asks a manager's password first; a caller that skipped it is refused here.
    if (mudaPreco(db, item) && QueryUtility::Config::LerConfigLigada(TagConfig::DescontoComSenha)) {
        const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConcederDesconto);
        if (!a) {
            r.falha = a.mensagem;
            r.recusado = true;
            return r;
        }
    }
    Transacao transacao(db);
    if (!transacao) {
        r.falha = QStringLiteral("Erro na gravação de dados:\n%1").arg(db.lastError().text());
        return r;
    }
    QSqlQuery apaga(db);
    apaga.prepare(QStringLiteral("delete from cart where id_cart=:idcart"));
    // The old rows of a reopened group are deleted first. A failed delete returns without a commit
    // and records the text to audit.
    for (int id : item.substituir) {
        apaga.bindValue(QStringLiteral(":idcart"), id);
        if (!apaga.exec()) {
            r.falha = QStringLiteral("Erro na gravação de dados:\n%1").arg(apaga.lastError().text());
            r.auditoria = QStringLiteral("InserirExtras::on_pushButton_ok_clicked:") + apaga.lastError().text();
            return r;
        }
    }
    // All lines get one moment, so grupoSabores and somaCarrinho read them back as one item.
    const qint64 hora = QueryUtility::Itens::HoraLivreCart(item.idUsuario, item.desde);
    QSqlQuery insere(db);
    insere.prepare(QStringLiteral(
        "insert into cart (id_usuario,id_cliente,id_endereco,id_cardapio,qde,obs,hora,preco,hostname,vendafrac,desconto) "
        "values (:id_usuario,:id_cliente,:id_endereco,:id_cardapio,:quantidade,:observacao,:timestamp,:preco,:hostname,"
        ":vendafrac,:desconto) "));
    for (const LinhaItemCarrinho &l : item.linhas) {
        int idEstoque = 0;
        double necessario = 0;
        // r.nivel is overwritten for each line, so it holds the level of the last line checked.
        // idEstoque and necessario are not used here.
        if (!QueryUtility::Estoque::LerEstoqueIngredientesCardapio(l.idCardapio, l.qtde, r.nivel, idEstoque,
                                                                   necessario)) {
            r.falha = QStringLiteral("Ingredientes controlados insuficientes para ordem");
            return r;
        }
        insere.bindValue(QStringLiteral(":id_usuario"), item.idUsuario);
        insere.bindValue(QStringLiteral(":id_cliente"), item.idCliente);
        insere.bindValue(QStringLiteral(":id_endereco"), item.idEndereco);
        insere.bindValue(QStringLiteral(":id_cardapio"), l.idCardapio);
        insere.bindValue(QStringLiteral(":quantidade"), l.qtde);
        insere.bindValue(QStringLiteral(":observacao"), l.obs);
        insere.bindValue(QStringLiteral(":timestamp"), hora);
        insere.bindValue(QStringLiteral(":preco"), l.preco.paraVariant());
        insere.bindValue(QStringLiteral(":hostname"), item.hostname);
        // vendafrac is always 1, and every line of the item carries the same discount.
        insere.bindValue(QStringLiteral(":vendafrac"), 1);
        insere.bindValue(QStringLiteral(":desconto"), item.desconto);
        if (!insere.exec()) {
            r.falha = QStringLiteral("Erro na gravação de dados:\n%1").arg(insere.lastError().text());
            return r;
        }
    }
    if (!transacao.commit())
        r.falha = QStringLiteral("Erro na gravação de dados:\n%1").arg(db.lastError().text());
    return r;
}

bool insereLinhaCarrinho(int idUsuario, int idCardapio, double qtde, const QString &obs, Dinheiro preco,
                         const QString &host, int vendaFrac, QString *recusa)
{
    // The quantity is checked before the price, so only the first refusal is reported. *recusa is
    // also set when it is empty. The write runs only when there is no refusal.
    QString figura = recusaQuantidade(qtde);
    if (figura.isEmpty())
        figura = recusaValor(preco, QStringLiteral("O preço"));
    if (recusa)
        *recusa = figura;
    return figura.isEmpty() && gravarNumaUnidade(QSqlDatabase::database(), [&] {
               return QueryUtility::Itens::InserirCart(idUsuario, idCardapio, qtde, obs, preco, host, vendaFrac);
           });
}
