#include "data/qu_clientes.h"

#include "core/leituraparalela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <algorithm>

namespace {

// The rows a search reads as before until it turns to the index.
constexpr int LEITURA_CURTA = 3000;

using namespace QueryUtility::Interno;

// A piece of the customers a search reads on a worker holds at least this many numbers.
constexpr qint64 PEDACO_MINIMO = 5000;

// The first `faltam` customers numbered `de` to `ate` that the comparisons take, in number
// order: the rows a table read over those numbers gives. The range is read in pieces, as
// many at a time as there are workers, the first pieces first; the read stops as soon as
// the pieces from the start hold `faltam`. False when a piece could not be read.
bool lerEmPedacos(const QString &condicao, const QVariantMap &valores, qint64 de, qint64 ate, int faltam,
                  int trabalhadores, QList<int> *ids)
{
    const qint64 numeros = ate - de + 1;
    const int pedacos = int(qBound<qint64>(trabalhadores, numeros / PEDACO_MINIMO, 6 * trabalhadores));
    QVector<QVariantMap> porPedaco;
    for (int i = 0; i < pedacos; ++i) {
        QVariantMap v = valores;
        v.insert(QStringLiteral(":pedaco_de"), de + numeros * i / pedacos);
        v.insert(QStringLiteral(":pedaco_ate"), de + numeros * (i + 1) / pedacos - 1);
        v.insert(QStringLiteral(":pedaco_limite"), faltam);
        porPedaco << v;
    }
    LeituraParalela leitura;
    if (!leitura.iniciar(QStringLiteral("select id_cliente from cliente where id_cliente between :pedaco_de and "
                                        ":pedaco_ate and (")
                             + condicao + QStringLiteral(") order by id_cliente limit :pedaco_limite"),
                         porPedaco, trabalhadores))
        return false;
    ids->clear();
    for (int i = 0; i < pedacos; ++i) {
        QVector<QVariantList> linhas;
        if (!leitura.esperarParte(i, &linhas))
            return false;
        for (const QVariantList &linha : linhas) {
            *ids << linha.value(0).toInt();
            // The pieces not read yet are dropped with the read.
            if (ids->size() == faltam)
                return true;
        }
    }
    return true;
}

bool buscarClientes(QSqlQuery &q, const QString &procura, const QString &sufixo, int limite = -1)
{
    // The comparisons that decide: every word of the text in the name; a text without
    // letters may also be in the phone or the mobile (phone numbers hold no letters). A
    // text without letters has no case or accent to fold, so its comparisons are made on
    // the bytes.
    const bool temLetra = std::any_of(procura.cbegin(), procura.cend(), [](QChar c) { return c.isLetter(); });
    const FiltroLike nome = filtroLike(
        procura, temLetra ? QStringLiteral("cliente.nome") : QStringLiteral("cast(cliente.nome as binary)"));
    QString condicao = QStringLiteral("( ") + nome.condicao;
    if (temLetra)
        condicao += QStringLiteral(" ) ");
    else
        condicao += QStringLiteral(" ) or       (cast(cliente.fone as binary) like :procura escape '!' ) or       "
                                   "(cast(cliente.celular as binary) like :procura escape '!' ) ");
    const QString colunas = QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, "
                                           "cliente.email, cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc "
                                           "FROM cliente ");
    QVariantMap valores;
    for (const auto &v : nome.valores)
        valores.insert(v.first, v.second);
    if (!temLetra)
        valores.insert(QStringLiteral(":procura"), padraoContem(procura));
    const auto ligar = [&] {
        vincularValores(q, valores);
        if (limite >= 0)
            q.bindValue(QStringLiteral(":limite"), limite);
    };

    // A text most customers hold is found among the first rows read: the search reads a
    // few thousand rows as before and stops (and reads on when enough turned up). A rarer
    // text takes its candidates from the index (customers whose name holds every word, or
    // whose phones hold the whole text) and the comparisons above keep exactly today's
    // rows, in customer number order as the table read gave them. A text with an empty
    // word, or none, takes almost everyone.
    QString texto = procura;
    texto.replace(QLatin1Char('\''), QLatin1Char(' '));
    const QStringList palavras = texto.split(QLatin1Char(' '));
    const bool usaIndice = !procura.isEmpty() && indexavel(procura)
        && std::none_of(palavras.cbegin(), palavras.cend(), [](const QString &p) { return p.isEmpty(); })
        && !semIndice("cliente_busca");
    if (usaIndice) {
        q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo
                  + QStringLiteral(" rows examined %1").arg(LEITURA_CURTA));
        ligar();
        if (!q.exec())
            return false;
        const int faltam = limite >= 0 ? limite : 20;
        if (q.size() >= faltam)
            return true;
        // Found among the first rows often enough that the table read would fill the list
        // within ten times as many rows: sooner than the index.
        const qint64 previstas = q.size() > 0 ? qint64(LEITURA_CURTA) * faltam / q.size() : 0;
        if (q.size() > 0 && palavras.size() == 1 && previstas <= 10 * LEITURA_CURTA) {
            q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo);
            ligar();
            return q.exec();
        }
        // Several words: the index crosses each word's list, which costs about as much as
        // reading a third of the customers. The table read goes first when it should fill
        // the list sooner, but only that far: words that seemed common together in the
        // first rows may hold few customers further on, and the index then answers.
        if (q.size() > 0 && palavras.size() > 1) {
            QSqlQuery numeros;
            const bool lidos = numeros.exec(QStringLiteral("select min(id_cliente), max(id_cliente) from cliente"))
                && numeros.next();
            const qint64 primeiro = lidos ? numeros.value(0).toLongLong() : 0;
            const qint64 ultimo = lidos ? numeros.value(1).toLongLong() : 0;
            const qint64 orcamento = ultimo / 3;
            // Read by the workers, in as many pieces at a time as there are, the table read
            // covers that many times as many customers in the same time: with three or more,
            // all of them, and then it is the answer whatever it finds. The workers would not
            // see what an open unit of the caller wrote: it reads on its own, as before.
            const int trabalhadores = Transacao::abertaEm(QSqlDatabase::database()) ? 1 : LeituraParalela::partes();
            const qint64 alcance = trabalhadores > 1 ? qMin(ultimo - primeiro + 1, trabalhadores * orcamento)
                                                     : orcamento;
            if (previstas <= alcance && trabalhadores > 1) {
                QList<int> achados;
                if (lerEmPedacos(condicao, valores, primeiro, primeiro + alcance - 1, faltam, trabalhadores, &achados)
                    && (achados.size() >= faltam || primeiro + alcance - 1 >= ultimo)) {
                    q.prepare(colunas
                              + (achados.isEmpty() ? QStringLiteral("WHERE 0")
                                                   : QStringLiteral("WHERE id_cliente in (")
                                         + marcadores(achados.size()) + QStringLiteral(") order by id_cliente")));
                    for (int id : achados)
                        q.addBindValue(id);
                    return q.exec();
                }
            } else if (previstas <= alcance) {
                q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo
                          + QStringLiteral(" rows examined %1").arg(orcamento));
                ligar();
                if (!q.exec())
                    return false;
                if (q.size() >= faltam)
                    return true;
            }
        }
        QStringList termos;
        for (const QString &p : palavras)
            termos << QLatin1Char('+') + fraseIndice(p);
        QString candidatos = QStringLiteral("select id_cliente from cliente_busca where match(nome, nome_antes) "
                                            "against (:mr_nome in boolean mode)");
        if (!temLetra)
            candidatos += QStringLiteral(" union select id_cliente from cliente_busca where match(fone, celular, "
                                         "fone_antes, celular_antes) against (:mr_fone in boolean mode)");
        // The server prepares the statement: a missing table shows there.
        if (q.prepare(colunas + QStringLiteral("join (") + candidatos
                      + QStringLiteral(") candidatos using (id_cliente) WHERE ") + condicao
                      + QStringLiteral("order by id_cliente ") + sufixo)) {
            ligar();
            q.bindValue(QStringLiteral(":mr_nome"), termos.join(QLatin1Char(' ')));
            if (!temLetra)
                q.bindValue(QStringLiteral(":mr_fone"), fraseIndice(procura));
            if (q.exec())
                return true;
        }
        // A server without the engine (or without the index table) has no such table.
        if (!faltaIndice(q, "cliente_busca"))
            return false;
    }
    q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo);
    ligar();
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
    if (!buscarClientes(q, procura, QStringLiteral("limit 20")))
        qCWarning(lcData) << " não leu cliente " << textoErro(q.lastError());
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
        qCWarning(lcData) << "ler detalhes error " << textoErro(q.lastError());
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
        q.prepare(
            QStringLiteral("select id_endereco, id_cliente, rua, endereco.numero, bloco, apto, endereco.bairro, cep, "
                           "endereco.cidade, estado, entrega_ruas.valor, entrega_ruas.percentual, entrega_ruas.extra, "
                           "endereco.id_ruacondo, condominio.nome_condo, condominio.valor, condominio.percentual, "
                           "condominio.extra, entrega_ruas.valorred  from endereco "
                           "left join entrega_ruas on endereco.log_nu_sequencial=entrega_ruas.log_nu_sequencial "
                           "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
                           "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
                           "WHERE id_cliente=:id_cliente"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    if (!q.exec()) {
        qCWarning(lcData) << "LerEndereco" << textoErro(q.lastError());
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

// --- The customer windows ---------------------------------------------------------------

void QueryUtility::LerClientePicker(int idCliente, QSqlQueryModel *modelo)
{
    modelo->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, cliente.email, "
                             "cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc FROM cliente "
                             "WHERE id_cliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.exec();
    modelo->setQuery(q);
}

void QueryUtility::LerEnderecosCliente(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select id_endereco, id_cliente, rua, endereco.numero, bloco, apto, bairro, cep, cidade, estado, "
        "endereco.bai_nu_sequencial, endereco.log_nu_sequencial, ativo, rua_condominio.id_ruacondo, nomerua, "
        "numruacondo, condominio.nome_condo, condominio.valor, condominio.id_condominio, km, coord from endereco "
        "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo left join condominio on "
        "rua_condominio.id_condominio=condominio.id_condominio where id_cliente=:id_cliente"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    q.exec();
    qCDebug(lcCustomers) << "endereco aqui " << textoErro(q.lastError());
    modelo->setQuery(q);
}

void QueryUtility::LerRuaPortaria(bool porBairro, const QString &cep, QSqlQueryModel *modelo)
{
    modelo->clear();
    QSqlQuery q;
    if (porBairro) {
        q.prepare(QStringLiteral(
            "select cepbr_endereco.tipo_logradouro, cepbr_endereco.logradouro, "
            "concat(cepbr_endereco.tipo_logradouro,' ',cepbr_endereco.logradouro) as log_nome, cepbr_bairro.bairro, "
            "entrega.valor, cepbr_bairro.id_bairro, cepbr_endereco.id_cidade, cepbr_endereco.cep from cepbr_endereco "
            "left JOIN cepbr_bairro ON cepbr_endereco.id_bairro=cepbr_bairro.id_bairro left JOIN cepbr_cidade ON "
            "cepbr_endereco.id_cidade=cepbr_cidade.id_cidade left join entrega on "
            "entrega.bai_nu_sequencial=cepbr_endereco.id_bairro WHERE ativo=1 and cepbr_endereco.cep=:loc_nu "
            "group by cepbr_endereco.cep order by log_nome asc, cepbr_bairro.bairro asc "));
        q.bindValue(QStringLiteral(":loc_nu"), cep);
    } else {
        q.prepare(QStringLiteral("select tipo_log, log_no, log_nome, bairro, entrega_ruas.valor, id_bairro, "
                                 "log_nu_sequencial, log_nu_sequencial, entrega_ruas.id_entregaruas from "
                                 "entrega_ruas where entrega_ruas.ativo=1 and log_nu_sequencial=:cep"));
        q.bindValue(QStringLiteral(":cep"), cep.toInt());
    }
    q.exec();
    qCDebug(lcCustomers) << "lerruas_bairrobyid" << textoErro(q.lastError());
    modelo->setQuery(q);
}

bool QueryUtility::LerExtraCondominio(int baiNu, Dinheiro *extra)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select extra from extracondo where bai_nu_sequencial=:bai_nu"));
    q.bindValue(QStringLiteral(":bai_nu"), baiNu);
    if (!q.exec() || !q.next())
        return false;
    *extra = Dinheiro::deVariant(q.value(0));
    return true;
}

std::optional<Dinheiro> QueryUtility::LerTaxaBairroServido(int baiNu)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select valor from entrega where bai_nu_sequencial=:bainu and ativo=1 "));
    q.bindValue(QStringLiteral(":bainu"), baiNu);
    const bool ok = q.exec() && q.next();
    qCDebug(lcCustomers) << "procuraBairro" << textoErro(q.lastError()) << baiNu;
    if (!ok)
        return std::nullopt;
    return Dinheiro::deVariant(q.value(0));
}

int QueryUtility::LerBairroServidoPorNome(const QString &nome, int cidade, bool cepNovo, Dinheiro *valor)
{
    QSqlQuery q;
    q.prepare(cepNovo ? QStringLiteral("select b.id_bairro, e.valor from entrega e join cepbr_bairro b on "
                                       "b.id_bairro=e.bai_nu_sequencial where e.ativo=1 and b.id_cidade=:cidade and "
                                       "b.bairro=:nome limit 2")
                      : QStringLiteral("select b.bai_nu_sequencial, e.valor from entrega e join log_bairro b on "
                                       "b.bai_nu_sequencial=e.bai_nu_sequencial where e.ativo=1 and "
                                       "b.loc_nu_sequencial=:cidade and b.bai_no=:nome limit 2"));
    q.bindValue(QStringLiteral(":cidade"), cidade);
    q.bindValue(QStringLiteral(":nome"), nome);
    if (!q.exec() || !q.next()) {
        qCDebug(lcCustomers) << "bairroServidoPorNome" << textoErro(q.lastError());
        return 0;
    }
    const int chave = q.value(0).toInt();
    const Dinheiro v = Dinheiro::deVariant(q.value(1));
    if (q.next())
        return 0;
    if (valor)
        *valor = v;
    return chave;
}

bool QueryUtility::AtualizarKmRua(int logNu, double km)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update entrega_ruas set valor=:km where log_nu_sequencial=:lognu"));
    q.bindValue(QStringLiteral(":km"), km);
    q.bindValue(QStringLiteral(":lognu"), logNu);
    return q.exec();
}

void QueryUtility::LerJudicial(const QString &nome, QSqlQueryModel *modelo)
{
    // By customer, so that namesakes stay apart; a customer listed twice (older rows)
    // counts once, since the earliest moment.
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select from_unixtime(j.data,'%H:%i %d/%m/%y') as Data, cliente.nome as Cliente, sum(parcela) as Total, "
        "cliente.id_cliente  from (select idCliente, min(data) as data from judicial group by idCliente) j "
        "inner join cliente on j.idCliente=cliente.id_cliente inner join parcelamento on "
        "j.idCliente=parcelamento.id_cliente where parcelamento.pago=0 and cliente.nome like :nome escape '!' "
        "group by cliente.id_cliente order by Total desc"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    q.exec();
    modelo->setQuery(q);
}

bool QueryUtility::InserirJudicial(int idCliente)
{
    // One row per customer: a second one would count the debt twice.
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into judicial (idCliente,data ) select :id, :data from dual where not exists "
                             "(select 1 from judicial where idCliente=:id2)"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":id2"), idCliente);
    const bool ok = q.exec();
    qCDebug(lcCustomers) << "inserirJudicial" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::ApagarJudicial(int idCliente)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from judicial where idCliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    return q.exec();
}

bool QueryUtility::BloquearCliente(int idCliente, int usuario, const QString &motivo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("INSERT INTO bloqueados (idCliente, data, motivo, usuario) VALUES (:idCliente, :data, "
                             ":motivo, :usuario)"));
    q.bindValue(QStringLiteral(":idCliente"), idCliente);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":motivo"), motivo);
    q.bindValue(QStringLiteral(":usuario"), usuario);
    const bool ok = q.exec();
    qCDebug(lcCustomers) << "bloquearCliente" << textoErro(q.lastError());
    return ok;
}
