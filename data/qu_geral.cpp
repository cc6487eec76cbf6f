#include "data/qu_geral.h"

#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "data/qu_interno.h"

#include <QSet>

namespace {

// Every (table, key) pair the windows delete by; the names are pasted into the
// statement, so nothing else may pass.
const QSet<QString> &paresPermitidos()
{
    static const QSet<QString> pares = {
        "bloqueados.idBloqueados",
        "mesa.id_mesa",
        "pedido.id_pedido",
        "formapagto.id_pedido",
        "transferencia.id_pedido",
        "parcelamento.id_pedido",
        "parcelamento.id_parcela",
        "cart.id_usuario",
        "cart.id_cart",
        "pedido_detalhe.id_pedidodetalhe",
        "extracondo.bai_nu_sequencial",
        "contasapagar.id_conta",
        "modo_pag.id_modopag",
        "bandeira_cartaocredito.id_bandeira",
        "quant_ingrediente.id_quantingr",
        "relacaoconsumiveis.id_relconsumiveis",
        "rua_condominio.id_ruacondo",
        "vale.id_vale",
        "voucher.idVoucher",
    };
    return pares;
}

const QSet<QString> &paresPermitidosLista()
{
    static const QSet<QString> pares = {
        "est_tam.id_esttam",
        "consumivel.id_consumivel",
        "estoque.id_estoque",
        "entrada.id_entrada",
    };
    return pares;
}

} // namespace

bool QueryUtility::DeleteIdTable(int id, const QString &tabela, const QString &coluna)
{
    if (!paresPermitidos().contains(tabela + QLatin1Char('.') + coluna)) {
        qCWarning(lcData) << "DeleteIdTable error: tabela ou coluna não permitida" << tabela << coluna;
        return false;
    }
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from %1 where %2=%3").arg(tabela, coluna, QString::number(id)));
    return Interno::executar(q, "DeleteIdTable");
}

bool QueryUtility::DeleteListIdTable(const QVariantList &ids, const QString &coluna, const QString &tabela)
{
    if (!paresPermitidosLista().contains(tabela + QLatin1Char('.') + coluna)) {
        qCWarning(lcData) << "DeleteListIdTable error: tabela ou coluna não permitida" << tabela << coluna;
        return false;
    }
    if (ids.isEmpty())
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from %1 where %2=:apagar").arg(tabela, coluna));
    q.bindValue(QStringLiteral(":apagar"), ids);
    return Interno::executarLote(q, "DeleteListIdTable");
}

void QueryUtility::ConectarBancoOnline(const QString &, const QString &, const QString &,
                                       const QString &, const QString &, QSqlDatabase &)
{
    Plataforma::cliente().erroBase = 0;
}

namespace {
// Savepoint names are the program's own identifiers, never text from outside.
bool nomeSavepointValido(const QString &nome)
{
    if (nome.isEmpty())
        return false;
    for (const QChar c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

bool comandoSavepoint(const char *comando, const QString &nome, const char *tag, const QSqlDatabase &db)
{
    if (!nomeSavepointValido(nome)) {
        qCWarning(lcData) << tag << "error: nome inválido" << nome;
        return false;
    }
    // Plain text protocol: not every server prepares savepoint statements.
    QSqlQuery q(db);
    if (q.exec(QLatin1String(comando) + nome))
        return true;
    qCWarning(lcData) << tag << "error:" << textoErro(q.lastError());
    return false;
}
} // namespace

bool QueryUtility::MarcarSavepoint(const QString &nome, const QSqlDatabase &db)
{
    return comandoSavepoint("SAVEPOINT ", nome, "MarcarSavepoint", db);
}

bool QueryUtility::VoltarSavepoint(const QString &nome, const QSqlDatabase &db)
{
    return comandoSavepoint("ROLLBACK TO SAVEPOINT ", nome, "VoltarSavepoint", db);
}
