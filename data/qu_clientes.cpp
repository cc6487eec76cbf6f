#include "data/qu_clientes.h"

#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>
#include <algorithm>

namespace {

bool buscarClientes(QSqlQuery &q, const QString &procura, const QString &sufixo, int limite = -1)
{
    // A search that finds few customers reads them all (no index helps "like '%...%'"), so
    // the comparisons are the cost. Phone numbers hold no letters: a text with a letter is
    // looked for in the name only. A text without letters has no case or accent to fold, so
    // its comparisons are made on the bytes, which gives the same answer faster.
    const bool temLetra = std::any_of(procura.cbegin(), procura.cend(), [](QChar c) { return c.isLetter(); });
    const FiltroLike nome = filtroLike(procura, temLetra ? QStringLiteral("cliente.nome")
                                                         : QStringLiteral("cast(cliente.nome as binary)"));
    QString sql = QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, cliente.email, "
                                 "cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc FROM cliente WHERE ( ")
        + nome.condicao;
    if (temLetra)
        sql += QStringLiteral(" ) ");
    else
        sql += QStringLiteral(" ) or       (cast(cliente.fone as binary) like :procura escape '!' ) or       "
                              "(cast(cliente.celular as binary) like :procura escape '!' ) ");
    q.prepare(sql + sufixo);
    nome.aplicar(q);
    if (!temLetra)
        q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
    if (limite >= 0)
        q.bindValue(QStringLiteral(":limite"), limite);
    return q.exec();
}

int contarLinhas(QSqlQuery &q)
{
    return q.exec() ? q.size() : -1;
}

} // namespace

int QueryUtility::LerClientes(QObject *, const QString &procura, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    buscarClientes(q, procura, QStringLiteral("limit 20"));
    qDebug() << " não leu cliente " << q.lastError().text();
    modelo->clear();
    modelo->setQuery(q);
    return 1;
}

void QueryUtility::LerClientesLimite(const QString &procura, QSqlQueryModel *modelo, int limite)
{
    QSqlQuery q;
    buscarClientes(q, procura, QStringLiteral("limit :limite"), qMax(0, limite));
    modelo->clear();
    modelo->setQuery(q);
}

int QueryUtility::LerClienteById(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT cliente.nome, cliente.fone, cliente.celular, id_cliente, obscliente "
                             "FROM cliente WHERE (cliente.id_cliente=:id)"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    if (!q.exec() || !q.first()) {
        qDebug() << "ler detalhes error " << q.lastError().text();
        return 1;
    }
    modelo->setQuery(q);
    return 0;
}

int QueryUtility::ExisteClienteRgCpf(const QString &rg, const QString &cpf)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where rg=:rg or cpf=:cpf"));
    q.bindValue(QStringLiteral(":rg"), rg);
    q.bindValue(QStringLiteral(":cpf"), cpf);
    return contarLinhas(q);
}

int QueryUtility::ExisteClienteRg(const QString &rg)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where rg=:rg"));
    q.bindValue(QStringLiteral(":rg"), rg);
    return contarLinhas(q);
}

int QueryUtility::ExisteClienteCpf(const QString &cpf)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where cpf=:cpf"));
    q.bindValue(QStringLiteral(":cpf"), cpf);
    return contarLinhas(q);
}

void QueryUtility::LerEndereco(int idCliente, bool porBairro, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (porBairro)
        q.prepare(QStringLiteral(
            "select id_endereco, id_cliente, rua, endereco.numero, bloco, apto, bairro, cep, cidade, estado, "
            "entrega.valor, entrega.percentual,  entrega.extra,endereco.id_ruacondo, condominio.nome_condo, "
            "condominio.valor, condominio.percentual, condominio.extra, entrega.valorred from endereco "
            "inner join entrega on endereco.bai_nu_sequencial=entrega.bai_nu_sequencial "
            "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
            "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
            "WHERE id_cliente=:id_cliente"));
    else
        q.prepare(QStringLiteral(
            "select id_endereco, id_cliente, rua, endereco.numero, bloco, apto, endereco.bairro, cep, "
            "endereco.cidade, estado, entrega_ruas.valor, entrega_ruas.percentual, entrega_ruas.extra, "
            "endereco.id_ruacondo, condominio.nome_condo, condominio.valor, condominio.percentual, "
            "condominio.extra, entrega_ruas.valorred  from endereco "
            "left join entrega_ruas on endereco.log_nu_sequencial=entrega_ruas.log_nu_sequencial "
            "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
            "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
            "WHERE id_cliente=:id_cliente"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    if (!q.exec()) {
        qDebug() << "LerEndereco" << q.lastError().text();
        return;
    }
    modelo->setQuery(q);
}

bool QueryUtility::LerEnderecoPedido(QObject *, int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select nome, fone, celular, rua, endereco.numero, bloco, apto, bairro, cidade, nome_condo, nomerua, "
        "numruacondo, obscliente from pedido inner join endereco on pedido.id_endereco=endereco.id_endereco "
        "inner join cliente on endereco.id_cliente=cliente.id_cliente "
        "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
        "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
        "where id_pedido=:id_pedido"));
    q.bindValue(QStringLiteral(":id_pedido"), idPedido);
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::LerEntregaPedido(QObject *, int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select cliente.nome, cliente.fone, cliente.celular,        endereco.rua, endereco.numero, "
        "endereco.bloco, endereco.apto, endereco.bairro, endereco.cidade,        pedido.desconto, "
        "pedido.entrega, pedido.total, pedido.pagamento, pedido.troco, endereco.cep,        endereco.coord, "
        "pedido.dadosUser from pedido left join endereco on pedido.id_endereco=endereco.id_endereco "
        "left join cliente on endereco.id_cliente=cliente.id_cliente where pedido.id_pedido=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return modelo->rowCount() > 0;
}

bool QueryUtility::AtualizarEnderecoKm(int idEndereco, double km)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update endereco set km=:distancia where id_endereco=:id"));
    q.bindValue(QStringLiteral(":distancia"), km);
    q.bindValue(QStringLiteral(":id"), idEndereco);
    return q.exec();
}
