/*
 * Writes customers, their addresses, imported customer-file lines and old accounts taken in as
 * booklet instalments, and deletes addresses and booklet sales. A save from the customer window
 * goes through gravar, which repeats gravarUmaVez. Each try opens a transaction, looks up the save
 * key, checks the customer's edicao, writes the customer and then its address, stores the key and
 * commits. lancarContaAntiga uses the same key steps around the order and its instalments. The
 * static methods run one query-layer call inside gravarNumaUnidade on the default connection.
 */
#include "customers/servicocliente.h"

#include "core/codigos.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "customers/ruasentrega.h"
#include "data/qu_cep.h"
#include "data/qu_chaves.h"
#include "data/qu_clientes.h"
#include "data/qu_fidelidade.h"
#include "data/qu_parcelas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVariantList>
#include <cmath>

namespace {

// Generic message for any failure that has no more specific text.
const QString ERRO_GRAVACAO = QStringLiteral("Erro na gravação de dados!");

// An empty field is stored as empty text, never as NULL.
QString texto(const QString &t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

// Only a name and a phone come from the file, so the phone fills both fone and celular, and the
// other text columns get empty text. Returns the new customer's id, or 0 when the insert fails;
// importar treats 0 as a failed line.
int inserirClienteImportado(const QSqlDatabase &db, const QString &nome, const QString &fone)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into cliente (nome, email, fone, celular, cadastro, obscliente, rg, cpf, nasc)"
                             "values (:nome, :email, :fone, :celular, :cadastro, :obs, :rg, :cpf, :nasc) "));
    const QString vazio = QStringLiteral("");
    q.bindValue(QStringLiteral(":cadastro"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":nome"), texto(nome));
    q.bindValue(QStringLiteral(":email"), vazio);
    q.bindValue(QStringLiteral(":fone"), texto(fone));
    q.bindValue(QStringLiteral(":celular"), texto(fone));
    q.bindValue(QStringLiteral(":obs"), vazio);
    q.bindValue(QStringLiteral(":rg"), vazio);
    q.bindValue(QStringLiteral(":cpf"), vazio);
    q.bindValue(QStringLiteral(":nasc"), 0);
    if (!q.exec()) {
        qCWarning(lcCustomers) << "inserirCliente" << textoErro(q.lastError());
        return 0;
    }
    return q.lastInsertId().toInt();
}

// Takes the street, district, postal code and keys from the street search result. The loop binds
// every row and the last one wins, which is why importar calls this only when exactly one street
// came back. Returns the new address id, or 0 on failure.
int inserirEnderecoImportado(const QSqlDatabase &db, int idCliente, const LinhaClienteImportado &l,
                             const QSqlQueryModel &ruas)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into endereco (rua, numero, bloco, apto, bairro, cep, cidade, estado, id_cliente, bai_nu_sequencial, "
        "log_nu_sequencial, id_ruacondo, numruacondo, ativo)values (:nomerua, :numero, :bloco, :apto, :bairro, :cep, "
        ":cidade, :estado, :id_cliente, :bai_nu, :log_nu, :idruacondo, :numruacondo, 1) "));
    const QString vazio = QStringLiteral("");
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    // The streets come by district: in the new edition a street's key is its postal code.
    using namespace ColunaRuaEntrega;
    // Both editions read the other columns through the ColunaRuaEntrega names. In the new edition
    // the Cep column text is converted to an int for log_nu, so an eight-digit code such as
    // 01310100 is stored as 1310100.
    const int colunaChave = l.cepNovo ? int(ColunaRuaBairroCepbr::Cep) : int(ChaveRua);
    for (int r = 0; r < ruas.rowCount(); ++r) {
        const auto col = [&ruas, r](int c) { return ruas.index(r, c).data(); };
        q.bindValue(QStringLiteral(":nomerua"), col(Nome).toString());
        q.bindValue(QStringLiteral(":bairro"), col(Bairro).toString());
        q.bindValue(QStringLiteral(":cep"), col(Cep).toString());
        q.bindValue(QStringLiteral(":bai_nu"), col(ChaveBairro).toInt());
        q.bindValue(QStringLiteral(":log_nu"), col(colunaChave).toInt());
    }
    q.bindValue(QStringLiteral(":numero"), texto(l.numero));
    q.bindValue(QStringLiteral(":bloco"), vazio);
    q.bindValue(QStringLiteral(":numruacondo"), vazio);
    q.bindValue(QStringLiteral(":apto"), 0);
    q.bindValue(QStringLiteral(":idruacondo"), 0);
    q.bindValue(QStringLiteral(":cidade"), texto(l.cidadeNome));
    q.bindValue(QStringLiteral(":estado"), texto(l.estado));
    if (!q.exec()) {
        qCWarning(lcCustomers) << "nao inseriru " << textoErro(q.lastError());
        return 0;
    }
    qCDebug(lcCustomers) << "inseriru " << textoErro(q.lastError());
    return q.lastInsertId().toInt();
}

} // namespace

// Keeps the connection handle; every instance method runs its statements on it.
ServicoCliente::ServicoCliente(const QSqlDatabase &db) : m_db(db) { }

// Each repeat calls gravarUmaVez afresh, with a new transaction and a new key look-up. The
// predicate marks any result not written as one the repeat may try again.
ResultadoCliente ServicoCliente::gravar(const FichaCliente &f)
{
    return repetirComAviso(
        m_db, [&] { return gravarUmaVez(f); }, [](const ResultadoCliente &r) { return !r.gravado; });
}

// The key is stored last, just before the commit, so it is committed in the same unit as the
// customer and the address; a later try then finds it instead of writing twice.
ResultadoCliente ServicoCliente::gravarUmaVez(const FichaCliente &f)
{
    ResultadoCliente r;
    // Sets the failure fields on r itself, captured by reference, and also returns a copy, so it
    // can be called just for its side effect.
    auto falha = [&r](const QString &titulo, const QString &mensagem) {
        r.gravado = false;
        r.titulo = titulo;
        r.mensagem = mensagem;
        return r;
    };
    // Every early return below leaves without committing, so nothing from this try is kept.
    Transacao transacao(m_db);
    if (!transacao)
        return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
    // An earlier press of the same save committed though its answer was lost.
    const QueryUtility::Chaves::ChaveGravada anterior = QueryUtility::Chaves::LerChaveGravacao(f.chave, m_db);
    if (!anterior.ok)
        return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
    // The key was already committed by an earlier try, so nothing is written. The result reports
    // the stored customer, and atualizacao follows whether the window had an id.
    if (anterior.gravada) {
        transacao.rollback();
        r.gravado = true;
        r.jaGravado = true;
        r.idCliente = anterior.id;
        r.atualizacao = f.idCliente != 0;
        r.titulo = QStringLiteral("Gravar Dados");
        r.mensagem = textoJaGravado(anterior.momento);
        return r;
    }

    const bool novoCliente = f.idCliente == 0;
    // Only a change is checked; a new customer has no edicao to compare.
    if (!novoCliente) {
        // The customer as the window read it, held until the commit.
        switch (QueryUtility::Chaves::ConferirEdicao(QStringLiteral("cliente"), f.idCliente, f.edicao, m_db)) {
        case QueryUtility::Chaves::Edicao::Igual:
            break;
        case QueryUtility::Chaves::Edicao::Mudou:
            r.mudou = true;
            return falha(QStringLiteral("Gravar Dados"), textoAlteradoEmOutraEstacao());
        case QueryUtility::Chaves::Edicao::Falhou:
            return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
        }
    }
    QSqlQuery q(m_db);
    if (novoCliente) {
        q.prepare(QStringLiteral("insert into cliente (nome, email, fone, celular, cadastro, obscliente, rg, cpf, nasc)"
                                 "values (:nome, :email, :fone, :celular, :cadastro, :obs, :rg, :cpf, :nasc) "));
        q.bindValue(QStringLiteral(":cadastro"), Relogio::agoraSegundos());
    } else {
        // edicao=edicao+1 makes any other window still holding the old value get Mudou on its next
        // save.
        q.prepare(QStringLiteral("update cliente set nome=:nome, email=:email, fone=:fone, celular=:celular, "
                                 "obscliente=:obs, rg=:rg, cpf=:cpf, nasc=:nasc, edicao=edicao+1 "
                                 "where id_cliente=:id_cliente "));
        q.bindValue(QStringLiteral(":id_cliente"), f.idCliente);
        r.atualizacao = true;
    }
    q.bindValue(QStringLiteral(":nome"), f.nome);
    q.bindValue(QStringLiteral(":email"), f.email);
    q.bindValue(QStringLiteral(":fone"), f.fone);
    q.bindValue(QStringLiteral(":celular"), f.celular);
    q.bindValue(QStringLiteral(":obs"), f.obs);
    q.bindValue(QStringLiteral(":rg"), f.rg);
    q.bindValue(QStringLiteral(":cpf"), f.cpf);
    q.bindValue(QStringLiteral(":nasc"), f.nascimento);
    if (!q.exec()) {
        qCWarning(lcCustomers) << "gravar cliente" << textoErro(q.lastError());
        return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
    }
    // For a new customer the id comes from the insert. The address below depends on it, so the
    // customer has to be written first.
    r.idCliente = novoCliente ? q.lastInsertId().toInt() : f.idCliente;

    QSqlQuery e(m_db);
    // A window address id of 0 inserts an address bound to the customer just written; otherwise
    // that address row is updated.
    if (f.idEndereco == 0) {
        e.prepare(QStringLiteral(
            "insert into endereco (rua, numero, bloco, apto, bairro, cep, cidade, estado, id_cliente, "
            "bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo, coord, km)values (:nomerua, "
            ":numero, :bloco, :apto, :bairro, :cep, :cidade, :estado, :id_cliente, :bai_nu, :log_nu, :idruacondo, "
            ":numruacondo, 1, :coord, :km) "));
        e.bindValue(QStringLiteral(":id_cliente"), r.idCliente);
    } else {
        e.prepare(QStringLiteral(
            "update endereco set rua=:nomerua, numero=:numero, bloco=:bloco, apto=:apto, bairro=:bairro, "
            "cep=:cep, cidade=:cidade, estado=:estado, bai_nu_sequencial=:bai_nu, log_nu_sequencial=:log_nu, "
            "id_ruacondo=:idruacondo, numruacondo=:numruacondo, coord=:coord, km=:km where id_endereco=:id_endereco "));
        e.bindValue(QStringLiteral(":id_endereco"), f.idEndereco);
        r.atualizacao = true;
    }
    e.bindValue(QStringLiteral(":km"), f.km);
    e.bindValue(QStringLiteral(":nomerua"), f.rua);
    e.bindValue(QStringLiteral(":numero"), f.numero);
    e.bindValue(QStringLiteral(":bloco"), f.bloco);
    e.bindValue(QStringLiteral(":apto"), f.apto);
    e.bindValue(QStringLiteral(":bairro"), f.bairro);
    e.bindValue(QStringLiteral(":cep"), f.cep);
    e.bindValue(QStringLiteral(":cidade"), f.cidade);
    e.bindValue(QStringLiteral(":estado"), f.estado);
    e.bindValue(QStringLiteral(":bai_nu"), f.baiNu);
    e.bindValue(QStringLiteral(":log_nu"), f.logNu);
    e.bindValue(QStringLiteral(":idruacondo"), f.idRuaCondo);
    e.bindValue(QStringLiteral(":numruacondo"), f.numRuaCondo);
    e.bindValue(QStringLiteral(":coord"), f.coordenadas);
    if (!e.exec())
        return falha(QStringLiteral("error::"), e.lastError().text());
    // 1 means the key was stored; 0 means another try stored the same key first; any other value
    // is a failure.
    switch (QueryUtility::Chaves::GravarChaveGravacao(f.chave, QStringLiteral("cliente"), r.idCliente,
                                                      Relogio::agoraSegundos(), m_db)) {
    case 1:
        break;
    case 0:
        // A twin try stored it meanwhile: run again, the look-up answers.
        transacao.rollback();
        // The rerun's LerChaveGravacao now finds the key and returns jaGravado with the stored
        // customer, without writing.
        return gravarUmaVez(f);
    default:
        return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
    }
    // A failed commit with a key, and not caused by another station, may still have been stored.
    // The result is then marked incerta, so the caller can try again and the key will tell.
    // Without a key, or on a conflict, it is a plain failure.
    if (!transacao.commit()) {
        if (!f.chave.isEmpty() && !conflitoEntreEstacoes(m_db)) {
            falha(QStringLiteral("Gravar Dados"), textoGravacaoIncerta());
            r.incerta = true;
            return r;
        }
        return falha(QStringLiteral("Gravar Dados"), ERRO_GRAVACAO);
    }
    r.gravado = true;
    return r;
}

// One transaction covers all ids. The loop stops at the first failed delete, so a failure leaves
// every address in place. An empty list commits nothing and returns true.
bool ServicoCliente::apagarEnderecos(const QList<int> &idEnderecos, QString *erro)
{
    const bool apagados = repetirEmConflito(m_db, [&] {
        Transacao transacao(m_db);
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM endereco where id_endereco=:id_endereco"));
        bool ok = transacao.aberta();
        for (int id : idEnderecos) {
            if (!ok)
                break;
            q.bindValue(QStringLiteral(":id_endereco"), id);
            ok = q.exec();
        }
        if (ok && transacao.commit())
            return true;
        *erro = q.lastError().text().isEmpty() ? m_db.lastError().text() : q.lastError().text();
        return false;
    });
    // When the retries end on another station's conflict, the driver text is replaced by the
    // conflict message.
    if (!apagados && conflitoEntreEstacoes(m_db))
        *erro = textoConflito();
    return apagados;
}

ResultadoImportacao ServicoCliente::importar(const LinhaClienteImportado &l)
{
    ResultadoImportacao r;
    // Each line is written whole or not at all.
    Transacao transacao(m_db);
    if (!transacao)
        return r;
    QSqlQueryModel achados;
    // At most 20 customers matching the name are read. Among them, the first whose phone text is
    // exactly equal to the line's is reused: two "Maria" rows with different phones match only on
    // the right phone.
    QueryUtility::Clientes::LerClientesLimite(l.nome, &achados, 20);
    int idCliente = 0;
    for (int i = 0; i < achados.rowCount(); ++i) {
        if (achados.index(i, ColunaCliente::Fone).data().toString() == l.fone) {
            idCliente = achados.index(i, ColunaCliente::Id).data().toInt();
            break;
        }
    }
    r.novo = idCliente == 0;
    if (r.novo)
        idCliente = inserirClienteImportado(m_db, l.nome, l.fone);
    bool ok = idCliente != 0;
    if (ok) {
        QSqlQueryModel ruas;
        if (l.cepNovo)
            RuasEntrega::porBairroV2(l.rua, QString(), QString(), l.cidade, false, &ruas);
        else
            QueryUtility::Cep::LerRuasEntrega(l.rua, QString(), l.cidade, &ruas);
        // With zero or several streets the address is skipped. The customer is still committed,
        // and comEndereco stays false.
        if (ruas.rowCount() == 1) {
            ok = inserirEnderecoImportado(m_db, idCliente, l, ruas) != 0;
            r.comEndereco = ok;
        }
    }
    // gravado is true only when every step succeeded and the commit went through.
    r.gravado = ok && transacao.commit();
    return r;
}

int ServicoCliente::lancarContaAntiga(int idCliente, int idEndereco, Dinheiro parcela, const QList<qint64> &vencimentos,
                                      const QString &chave, QString *aviso)
{
    // Writes the text only when the caller passed an aviso pointer.
    const auto dizer = [aviso](const QString &texto) {
        if (aviso)
            *aviso = texto;
    };
    // Set first so every later return of 0 without its own text reports the generic error. It is
    // cleared on success.
    dizer(ERRO_GRAVACAO);
    if (idCliente <= 0) {
        dizer(QStringLiteral("Favor Selecionar Cadastro"));
        return 0;
    }
    // Dinheiro() is zero, so a zero or negative instalment is refused before any write.
    if (parcela <= Dinheiro()) {
        dizer(QStringLiteral("O valor da parcela deve ser maior que zero."));
        return 0;
    }
    if (vencimentos.isEmpty()) {
        dizer(QStringLiteral("O número de parcelas deve ser maior que zero."));
        return 0;
    }
    Transacao transacao(m_db);
    if (!transacao)
        return 0;
    const QueryUtility::Chaves::ChaveGravada anterior = QueryUtility::Chaves::LerChaveGravacao(chave, m_db);
    if (!anterior.ok)
        return 0;
    // The key shows an earlier try committed. The order stored then is returned with a message
    // saying when, and nothing is written.
    if (anterior.gravada) {
        dizer(textoJaGravado(anterior.momento));
        return anterior.id;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "insert into pedido (user_caixa, user_entrega, user_cozinha, id_endereco, desconto, entrega, total, horario, "
        "pagamento, troco, status, limite, id_cliente, user_admin, id_mesa, servico, id_caixa, id_entrega, embalagem, "
        "obsfinal, id_admin, user_entrada, id_entrada, nickname, cpf)values (:user_caixa, :user_entrega, "
        ":user_cozinha, :id_endereco, :desconto, :entrega, :total, :horario, :pagamento, :troco, :status, :limite, "
        ":id_cliente, :user_admin, :id_mesa, 0, :idcaixa, 0, :embalagem, :obsfinal, 0, :user_entrada, :identrada, "
        ":nick, :cpf) "));
    const QString vazio = QStringLiteral("");
    const qint64 agora = Relogio::agoraSegundos();
    q.bindValue(QStringLiteral(":user_entrada"), texto(sessao().usuario));
    for (const char *p : {":user_entrega", ":user_cozinha", ":user_admin", ":user_caixa", ":cpf"})
        q.bindValue(QLatin1String(p), vazio);
    q.bindValue(QStringLiteral(":id_endereco"), idEndereco);
    for (const char *p : {":desconto", ":entrega", ":troco", ":id_mesa", ":idcaixa", ":embalagem"})
        q.bindValue(QLatin1String(p), 0);
    // The order total is the instalment times the number of due dates: 50.00 with three dates
    // gives 150.00.
    q.bindValue(QStringLiteral(":total"), parcela.vezes(vencimentos.size()).paraVariant());
    q.bindValue(QStringLiteral(":horario"), agora);
    q.bindValue(QStringLiteral(":limite"), agora);
    // Sold on the carnê: the instalments are its payments, and no cash shift takes it in.
    q.bindValue(QStringLiteral(":pagamento"), int(ModoPagto::Carne));
    q.bindValue(QStringLiteral(":status"), int(StatusPedido::Carne));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    q.bindValue(QStringLiteral(":identrada"), sessao().idUsuario);
    q.bindValue(QStringLiteral(":obsfinal"), QStringLiteral("Conta antiga"));
    q.bindValue(QStringLiteral(":nick"), texto(sessao().apelidoEstacao));
    if (!q.exec()) {
        qCWarning(lcCustomers) << "InserirConta error:" << textoErro(q.lastError());
        return 0;
    }
    const int pedido = q.lastInsertId().toInt();
    QVariantList pedidos, clientes, parcelas, datas, pagos, numeros, modos;
    // One instalment per due date, in the list's order, numbered from 1, unpaid, with mode 0.
    for (int i = 0; i < vencimentos.size(); ++i) {
        pedidos << pedido;
        clientes << idCliente;
        parcelas << parcela.paraVariant();
        datas << vencimentos.at(i);
        pagos << false;
        numeros << i + 1;
        modos << 0;
    }
    // An insert that returned no id writes no instalments.
    if (pedido == 0
        || !QueryUtility::Parcelas::GravaParcelamento(pedidos, clientes, parcelas, datas, pagos, numeros, modos))
        return 0;
    // The key is stored under the conta_antiga kind, in the same unit as the order and its
    // instalments.
    switch (QueryUtility::Chaves::GravarChaveGravacao(chave, QStringLiteral("conta_antiga"), pedido, agora, m_db)) {
    case 1:
        break;
    case 0:
        transacao.rollback();
        // Another try stored the same key first; the rerun finds it and returns that try's order.
        return lancarContaAntiga(idCliente, idEndereco, parcela, vencimentos, chave, aviso);
    default:
        return 0;
    }
    if (!transacao.commit()) {
        // As in gravarUmaVez, a lost commit answer with a key is reported as uncertain rather than
        // as a plain error.
        if (!chave.isEmpty() && !conflitoEntreEstacoes(m_db))
            dizer(textoGravacaoIncerta());
        return 0;
    }
    dizer(QString());
    return pedido;
}

bool ServicoCliente::apagarVendaCarne(int idPedido)
{
    // The open instalments go together; the order goes with them when nothing of it was
    // paid and it is an account without sold lines (a sale keeps its order).
    Transacao transacao(m_db);
    bool ok = transacao.aberta();
    QSqlQuery q(m_db);
    if (ok) {
        q.prepare(QStringLiteral("delete from parcelamento where id_pedido=:id and pago=0"));
        q.bindValue(QStringLiteral(":id"), idPedido);
        ok = q.exec();
    }
    // The order is deleted only if no instalment remains and it has no detail lines. With three
    // instalments and one paid, the two open ones go and the order stays.
    if (ok) {
        q.prepare(QStringLiteral("delete from pedido where id_pedido=:id and not exists (select 1 from parcelamento "
                                 "where parcelamento.id_pedido=:id2) and not exists (select 1 from pedido_detalhe "
                                 "where pedido_detalhe.id_pedido=:id3)"));
        // Each placeholder name is bound separately, so the same id is given three times.
        q.bindValue(QStringLiteral(":id"), idPedido);
        q.bindValue(QStringLiteral(":id2"), idPedido);
        q.bindValue(QStringLiteral(":id3"), idPedido);
        ok = q.exec();
    }
    if (ok && transacao.commit())
        return true;
    qCWarning(lcCustomers) << "apagar venda" << textoErro(q.lastError());
    return false;
}

bool ServicoCliente::marcarJudicial(int idCliente, bool judicial)
{
    // Static, so it uses the default connection; the query-layer call runs inside one unit.
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return judicial ? QueryUtility::Clientes::InserirJudicial(idCliente)
                        : QueryUtility::Clientes::ApagarJudicial(idCliente);
    });
}

bool ServicoCliente::bloquear(int idCliente, int idUsuario, const QString &motivo)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        // An already blocked customer short-circuits the ||, so nothing is written and the call
        // returns true.
        return QueryUtility::Fidelidade::LerBloqueado(idCliente)
            || QueryUtility::Clientes::BloquearCliente(idCliente, idUsuario, motivo);
    });
}

bool ServicoCliente::desbloquear(int idBloqueio, QString *erro)
{
    // The authorization is checked before any write; a refusal returns its message in *erro.
    const Permissoes::Autorizacao quem = Permissoes::autorizar(Acao::DesbloquearCliente);
    if (!quem) {
        *erro = quem.mensagem;
        return false;
    }
    if (gravarNumaUnidade(QSqlDatabase::database(), [&] { return QueryUtility::Clientes::ApagarBloqueio(idBloqueio); }))
        return true;
    *erro = textoFalha(QSqlDatabase::database(), QStringLiteral("Erro na gravação de dados!"));
    return false;
}

bool ServicoCliente::gravarDistanciaEndereco(int idEndereco, double km)
{
    // NaN, infinity or a negative distance such as -1 returns false without writing.
    if (!std::isfinite(km) || km < 0)
        return false;
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Clientes::AtualizarEnderecoKm(idEndereco, km); });
}
