/*
 * Saves the shop's settings behind the ConfigurarLoja role check. gravar writes the store row, its
 * tags and the table-name cleanup as one keyed unit through gravarComChave. It first compares the
 * row's edicao and then maps the unit's outcome onto StatusLoja. Single settings and station
 * choices each go through gravarNumaUnidade on the default connection. The session is rewritten
 * when this station's own nickname changes or when the station opens. carregarChaveEstacoes reads
 * the stations' shared key, or creates it first, and hands it to ComandoEstacao.
 */
#include "access/servicoloja.h"

#include "core/comandoestacao.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_loja.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

bool ServicoLoja::gravar(const DadosLoja &d, QString *erro, const QSqlDatabase &db, StatusLoja *status)
{
    StatusLoja resposta = StatusLoja::Falhou;
    // Stores the outcome in *status when the caller asked for it and turns it into the return
    // value: true only for Gravado and JaGravado.
    const auto dizer = [&](StatusLoja s) {
        if (status)
            *status = s;
        return s == StatusLoja::Gravado || s == StatusLoja::JaGravado;
    };
    // The role is checked before anything touches the database, so a refused user opens no unit at
    // all.
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarLoja);
    if (!a) {
        *erro = a.mensagem;
        return dizer(StatusLoja::Recusado);
    }
    QString falha;
    bool mudou = false;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, d.chave, QStringLiteral("loja"), [&](QString *recusa) {
            falha.clear();
            mudou = false;
            // A new store (idLoja 0) has no edicao to compare, so the check is skipped and the
            // insert goes ahead.
            if (d.idLoja != 0) {
                // The store as the window read it, held until the commit.
                switch (QueryUtility::Chaves::ConferirEdicao(QStringLiteral("loja"), d.idLoja, d.edicao, db)) {
                case QueryUtility::Chaves::Edicao::Igual:
                    break;
                case QueryUtility::Chaves::Edicao::Mudou:
                    // mudou separates a refusal caused by another station's save, reported as
                    // Mudou, from any other refusal the unit raises, reported as Recusado.
                    mudou = true;
                    *recusa = textoAlteradoEmOutraEstacao();
                    return -1;
                case QueryUtility::Chaves::Edicao::Falhou:
                    falha = db.lastError().text();
                    return 0;
                }
            }
            return gravarNaUnidade(d, db, &falha);
        });
    // JaGravado and Recusado pass on the unit's own message. Falhou falls through and picks the
    // most specific text: the unit's message, else the statement error caught in the body, else
    // the generic one.
    switch (g.status) {
    case QueryUtility::Chaves::GravacaoComChave::Status::Gravado:
        return dizer(StatusLoja::Gravado);
    case QueryUtility::Chaves::GravacaoComChave::Status::JaGravado:
        *erro = g.mensagem;
        return dizer(StatusLoja::JaGravado);
    case QueryUtility::Chaves::GravacaoComChave::Status::Recusado:
        *erro = g.mensagem;
        return dizer(mudou ? StatusLoja::Mudou : StatusLoja::Recusado);
    case QueryUtility::Chaves::GravacaoComChave::Status::Falhou:
        break;
    }
    *erro = !g.mensagem.isEmpty() ? g.mensagem
        : !falha.isEmpty()        ? falha
                                  : QString::fromUtf8("Erro na gravação de dados!");
    // resposta is still Falhou here, so this path returns false.
    return dizer(resposta);
}

// Runs inside gravar's unit and writes in order: the store row, then each tag, then the table-name
// cleanup. Any failing statement returns 0 at once with its own text in *erro, and the later steps
// are not run.
int ServicoLoja::gravarNaUnidade(const DadosLoja &d, const QSqlDatabase &db, QString *erro)
{
    QSqlQuery q(db);
    // On insert, usuarios_cadastrados is set from whether any user row exists at that moment.
    // lerLogin later relies on this flag to tell a brand-new shop from one whose users were all
    // removed.
    if (d.idLoja == 0) {
        // The first save keeps the coordinates and the cover charge too, as every later one does.
        q.prepare(QStringLiteral(
            "insert into loja (nome, endereco, numero, bairro, cidade, estado, fone, inscrest, cnpj, site, facebook, cep, config, "
            "hora_abertura, inscrmunicipal, qte_mesas, imprimecupom, numvias, taxaextra_condo, taxa_servico, coord, valcouvert, "
            "ligacouvert, usuarios_cadastrados)values "
            "(:nomeloja, :nomerua, :numero, :bairro, :cidade, :estado, :fone, :inscrest,:cnpj,:site,:facebook, :cep, :config, "
            ":hora, :inscrmunic, :qte_mesas, :imprimecupom, :numvias, :taxaextra, :taxaservico, :coord, :valcouvert, "
            ":ligacouvert, exists (select 1 from usuario)) "));
        qCDebug(lcCore) << "insert";
    } else {
        // Every update bumps edicao. A window that read the row before this save will therefore
        // get Mudou when it saves its own copy.
        q.prepare(QStringLiteral("update loja set nome=:nomeloja, endereco=:nomerua, numero=:numero, bairro=:bairro, "
                                 "cidade=:cidade, estado=:estado, fone=:fone, inscrest=:inscrest, cnpj=:cnpj, "
                                 "site=:site, facebook=:facebook, cep=:cep, config=:config, hora_abertura=:hora, "
                                 "inscrmunicipal=:inscrmunic, qte_mesas=:qte_mesas, "
                                 "imprimecupom=:imprimecupom, numvias=:numvias, taxaextra_condo=:taxaextra, "
                                 "taxa_servico=:taxaservico, coord=:coord, "
                                 "valcouvert=:valcouvert, ligacouvert=:ligacouvert, edicao=edicao+1 "
                                 "where id_loja=:id_loja "));
        q.bindValue(QStringLiteral(":id_loja"), d.idLoja);
    }
    // The placeholders are named, so these binds serve both the insert and the update. Only
    // :id_loja is bound in the update's own branch.
    q.bindValue(QStringLiteral(":coord"), d.coord);
    // The cover charge column is text: it keeps the number as it always did ("3.5").
    q.bindValue(QStringLiteral(":valcouvert"), d.couvert.emReais());
    q.bindValue(QStringLiteral(":ligacouvert"), d.couvertLigado ? 1 : 0);
    q.bindValue(QStringLiteral(":nomeloja"), d.nome);
    q.bindValue(QStringLiteral(":nomerua"), d.rua);
    q.bindValue(QStringLiteral(":numero"), d.numero);
    q.bindValue(QStringLiteral(":bairro"), d.bairro);
    q.bindValue(QStringLiteral(":cidade"), d.cidade);
    q.bindValue(QStringLiteral(":estado"), d.estado);
    q.bindValue(QStringLiteral(":cep"), d.cep);
    q.bindValue(QStringLiteral(":fone"), d.fone);
    q.bindValue(QStringLiteral(":inscrest"), d.inscrEstadual);
    q.bindValue(QStringLiteral(":cnpj"), d.cnpj);
    q.bindValue(QStringLiteral(":site"), d.site);
    q.bindValue(QStringLiteral(":facebook"), d.facebook);
    q.bindValue(QStringLiteral(":config"), d.config);
    q.bindValue(QStringLiteral(":hora"), d.horaAbertura);
    q.bindValue(QStringLiteral(":inscrmunic"), d.inscrMunicipal);
    q.bindValue(QStringLiteral(":qte_mesas"), d.mesas);
    q.bindValue(QStringLiteral(":imprimecupom"), d.imprimeCupom ? 1 : 0);
    q.bindValue(QStringLiteral(":numvias"), d.vias);
    // taxaCondominio goes in through paraVariant, while couvert above goes through emReais,
    // because its column is text.
    q.bindValue(QStringLiteral(":taxaextra"), d.taxaCondominio.paraVariant());
    q.bindValue(QStringLiteral(":taxaservico"), d.taxaServico);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return 0;
    }
    // An update keeps the id it was given. An insert takes the new row's id from the driver.
    const int id = d.idLoja != 0 ? d.idLoja : q.lastInsertId().toInt();
    // Tags are written in list order, and the first failure stops the loop, so the remaining tags
    // are not written.
    for (const auto &c : d.etiquetas) {
        // The failing write's own error, not the store row's.
        if (!QueryUtility::Config::GravarConfig(c.first, c.second, erro))
            return 0;
    }
    // Table names above the new count go with the same commit; renamed tables stay.
    QSqlQuery apagar(db);
    apagar.prepare(QStringLiteral(
        "DELETE FROM `defmesa` WHERE nummesa REGEXP '^[0-9]+$' AND CAST(nummesa AS UNSIGNED) > :numMesa"));
    // Example with mesas 10: tables named "11" and "25" are deleted. "10" and "3" stay, and so do
    // "Varanda" and "11a", because only names made only of digits are compared as numbers.
    apagar.bindValue(QStringLiteral(":numMesa"), d.mesas);
    if (!apagar.exec()) {
        *erro = apagar.lastError().text();
        return 0;
    }
    // qMax keeps a successful result at 1 or above, so it can never be mistaken for the 0 that
    // means failure.
    return qMax(1, id);
}

// The role is checked first. If it is refused, gravarEtiquetaLivre is never called and *erro, when
// given, gets the refusal text.
bool ServicoLoja::gravarEtiqueta(int tag, const QString &valor, QString *erro, StatusLoja *status)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarLoja);
    const bool ok = a && gravarEtiquetaLivre(tag, valor, erro);
    if (!a && erro)
        *erro = a.mensagem;
    if (status)
        *status = ok ? StatusLoja::Gravado : !a ? StatusLoja::Recusado : StatusLoja::Falhou;
    return ok;
}

QString ServicoLoja::textoFalha(StatusLoja status, const QString &erro, const QString &falha)
{
    // A refusal shows the role's message. Any other failure shows the caller's own falha text
    // instead of the driver text left in erro.
    return status == StatusLoja::Recusado ? erro : falha;
}

bool ServicoLoja::gravarEtiquetaLivre(int tag, const QString &valor, QString *erro)
{
    const QSqlDatabase db = QSqlDatabase::database();
    // The conflict check runs only after a failure, and only replaces *erro when the caller passed
    // one.
    const bool ok = gravarNumaUnidade(db, [&] { return QueryUtility::Config::GravarConfig(tag, valor, erro); });
    if (!ok && erro && conflitoEntreEstacoes(db))
        *erro = textoConflito();
    return ok;
}

bool ServicoLoja::gravarTerminalPadrao(int tela, const QString &host, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarLoja);
    if (!a) {
        if (erro)
            *erro = a.mensagem;
        return false;
    }
    // The role check happens once, outside the unit. The unit itself only runs the write.
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Config::GravarTerminalPadrao(tela, host); });
}

bool ServicoLoja::gravarApelido(const QString &apelido, const QString &host)
{
    if (!gravarNumaUnidade(QSqlDatabase::database(), [&] { return QueryUtility::Loja::GravarApelido(apelido, host); }))
        return false;
    // The session is rewritten only when the nickname belongs to this station. A nickname set for
    // another host changes the database alone.
    if (host == sessao().estacao) {
        Sessao s = sessao();
        s.apelidoEstacao = apelido;
        abrirSessao(s);
    }
    return true;
}

void ServicoLoja::abrirEstacao(const QString &host)
{
    // Copies the session, changes its station and nickname, and reopens it; every other field
    // stays as it was.
    Sessao s = sessao();
    s.estacao = host;
    s.apelidoEstacao = QueryUtility::Loja::LerApelido(host);
    abrirSessao(s);
}

bool ServicoLoja::ligarSatDaEstacao(const QString &host, bool ligado)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Fiscal::GravarSatLigadoHost(host, ligado); });
}

// Reads the key from the database. When it is empty, a fresh key is written conditionally and then
// read again. The value used afterwards is the one read back, not the key made here.
bool ServicoLoja::carregarChaveEstacoes()
{
    QString chave;
    if (!QueryUtility::Loja::LerChaveEstacoes(&chave))
        return false;
    if (chave.isEmpty()) {
        const QByteArray nova = ComandoEstacao::novaChave();
        // Any failure here returns false and leaves the station without a key: no key was made,
        // the write was refused, or the re-read failed.
        if (nova.isEmpty() || !QueryUtility::Loja::GravarChaveEstacoesSeVazia(QString::fromLatin1(nova.toHex()))
            || !QueryUtility::Loja::LerChaveEstacoes(&chave))
            return false;
    }
    // The column holds the key as hex text, so it is turned back into bytes before ComandoEstacao
    // gets it.
    const QByteArray lida = QByteArray::fromHex(chave.toLatin1());
    ComandoEstacao::definirChave(lida);
    // temChave decides the result, so a stored value that ComandoEstacao did not accept also
    // returns false.
    if (!ComandoEstacao::temChave()) {
        qCWarning(lcAccess) << "a loja não tem a chave das estações";
        return false;
    }
    return true;
}
