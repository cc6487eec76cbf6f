#include "delivery/cadastropostal.h"
#include "core/registro.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace CadastroPostal {

int segundosEspera = 10;

namespace {

// One name for every postal key: a registration draws a district key and a street key.
const char *const kNomeTrava = "zelquor.chaves_postais";

FaixaCep lerFaixa(QSqlDatabase db, const char *sql, int chave, bool *existe, bool *leu = nullptr)
{
    QSqlQuery q(db);
    q.prepare(QLatin1String(sql));
    q.bindValue(QStringLiteral(":chave"), chave);
    FaixaCep f;
    const bool rodou = q.exec();
    const bool achou = rodou && q.next();
    if (achou) {
        f.ini = q.value(0).toInt() * 1000 + q.value(1).toInt();
        f.fim = q.value(2).toInt() * 1000 + q.value(3).toInt();
    } else if (!rodou) {
        qCWarning(lcDelivery) << "lerFaixa" << textoErro(q.lastError());
    }
    if (existe)
        *existe = achou;
    if (leu)
        *leu = rodou;
    return f;
}

bool gravaFaixa(QSqlDatabase db, const char *insercao, const char *atualizacao, bool inserir, int chave,
                const FaixaCep &f, const char *tag)
{
    QSqlQuery q(db);
    q.prepare(QLatin1String(inserir ? insercao : atualizacao));
    q.bindValue(QStringLiteral(":chave"), chave);
    q.bindValue(QStringLiteral(":radini"), f.ini / 1000);
    q.bindValue(QStringLiteral(":sufini"), f.ini % 1000);
    q.bindValue(QStringLiteral(":radfim"), f.fim / 1000);
    q.bindValue(QStringLiteral(":suffim"), f.fim % 1000);
    if (!q.exec()) {
        qCWarning(lcDelivery) << tag << textoErro(q.lastError());
        return false;
    }
    return true;
}

FaixaCep lerFaixaRuas(QSqlDatabase db, const char *coluna, int chave)
{
    // cep is text: its numeric value orders "01305000" below "13025000" as the range does.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select min(cep + 0), max(cep + 0) from log_logradouro where %1=:chave and cep + 0 > 0")
                  .arg(QLatin1String(coluna)));
    q.bindValue(QStringLiteral(":chave"), chave);
    FaixaCep f;
    if (q.exec() && q.next()) {
        f.ini = q.value(0).toInt();
        f.fim = q.value(1).toInt();
    } else {
        qCWarning(lcDelivery) << "lerFaixaRuas" << textoErro(q.lastError());
    }
    return f;
}

// Reads the range row, widens it (or starts it from the streets already there) and writes
// it when it changed.
bool ampliaFaixa(QSqlDatabase db, const char *leitura, int chave, int cep,
                 const std::function<FaixaCep()> &ruas,
                 const std::function<bool(bool, const FaixaCep &)> &gravar)
{
    bool existe = false;
    bool leu = false;
    FaixaCep faixa = lerFaixa(db, leitura, chave, &existe, &leu);
    if (!leu)
        return false;
    if (!existe) {
        faixa = ruas();
        amplia(faixa, cep);
        return gravar(true, faixa);
    }
    return !amplia(faixa, cep) || gravar(false, faixa);
}

const char *const kLeFaixaBairro = "select fcb_rad_ini, fcb_suf_ini, fcb_rad_fim, fcb_suf_fim from log_faixa_bairro "
                                   "where bai_nu_sequencial=:chave";
const char *const kLeFaixaLocalidade = "select loc_rad1_ini, loc_suf1_ini, loc_rad1_fim, loc_suf1_fim from "
                                       "log_faixa_localidade where loc_nu_sequencial=:chave";

} // namespace

TravaChaves::~TravaChaves()
{
    if (!m_obtida)
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("select release_lock(:nome)"));
    q.bindValue(QStringLiteral(":nome"), QLatin1String(kNomeTrava));
    if (!q.exec())
        qCWarning(lcDelivery) << "TravaChaves" << textoErro(q.lastError());
}

bool TravaChaves::obter()
{
    if (m_obtida)
        return true;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("select get_lock(:nome, :espera)"));
    q.bindValue(QStringLiteral(":nome"), QLatin1String(kNomeTrava));
    q.bindValue(QStringLiteral(":espera"), segundosEspera);
    m_obtida = q.exec() && q.next() && q.value(0).toInt() == 1;
    if (!m_obtida)
        qCWarning(lcDelivery) << "TravaChaves: sem a trava" << textoErro(q.lastError());
    return m_obtida;
}

int proximaChave(TravaChaves &trava, const char *tabela, const char *coluna)
{
    if (!trava.obter())
        return 0;
    QSqlQuery q(trava.banco());
    // A locking read: it sees what another station committed after this transaction began.
    if (!q.exec(QStringLiteral("select max(%2) from %1 for update").arg(QLatin1String(tabela), QLatin1String(coluna)))
        || !q.next()) {
        qCWarning(lcDelivery) << "proximaChave" << tabela << textoErro(q.lastError());
        return 0;
    }
    return q.value(0).toInt() + 1;
}

bool amplia(FaixaCep &faixa, int cep)
{
    if (faixa.vazia()) {
        if (cep == 0)
            return false;
        faixa.ini = faixa.fim = cep;
        return true;
    }
    bool mudou = false;
    if (cep < faixa.ini) {
        faixa.ini = cep;
        mudou = true;
    }
    if (cep > faixa.fim) {
        faixa.fim = cep;
        mudou = true;
    }
    return mudou;
}

int cepNumero(QString cep)
{
    bool ok = false;
    const int n = cep.remove(QLatin1Char('-')).trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

FaixaCep lerFaixaBairro(QSqlDatabase db, int bairro, bool *existe)
{
    return lerFaixa(db, kLeFaixaBairro, bairro, existe);
}

bool gravaFaixaBairro(QSqlDatabase db, bool inserir, int bairro, const FaixaCep &faixa)
{
    return gravaFaixa(db,
                      "insert into log_faixa_bairro (bai_nu_sequencial, fcb_nu_ordem, fcb_rad_ini, fcb_suf_ini, "
                      "fcb_rad_fim, fcb_suf_fim) values(:chave, 1, :radini, :sufini, :radfim, :suffim)",
                      "update log_faixa_bairro set fcb_rad_ini=:radini, fcb_suf_ini=:sufini, fcb_rad_fim=:radfim, "
                      "fcb_suf_fim=:suffim where bai_nu_sequencial=:chave",
                      inserir, bairro, faixa, "GravaFaixaBairro");
}

FaixaCep lerFaixaLocalidade(QSqlDatabase db, int cidade, bool *existe)
{
    return lerFaixa(db, kLeFaixaLocalidade, cidade, existe);
}

bool gravaFaixaLocalidade(QSqlDatabase db, bool inserir, int cidade, const FaixaCep &faixa)
{
    return gravaFaixa(db,
                      "insert into log_faixa_localidade (loc_nu_sequencial,loc_rad1_ini,loc_suf1_ini,loc_rad1_fim,"
                      "loc_suf1_fim) values (:chave,:radini,:sufini,:radfim,:suffim)",
                      "update log_faixa_localidade set loc_rad1_ini=:radini,loc_suf1_ini=:sufini, "
                      "loc_rad1_fim=:radfim, loc_suf1_fim=:suffim where loc_nu_sequencial=:chave",
                      inserir, cidade, faixa, "gravaFaixaLoc");
}

FaixaCep lerFaixaRuasCidade(QSqlDatabase db, int cidade) { return lerFaixaRuas(db, "loc_nu_sequencial", cidade); }

FaixaCep lerFaixaRuasBairro(QSqlDatabase db, int bairro) { return lerFaixaRuas(db, "bai_nu_sequencial_ini", bairro); }

bool ampliaFaixaBairro(QSqlDatabase db, int bairro, int cep)
{
    return ampliaFaixa(
        db, kLeFaixaBairro, bairro, cep, [&] { return lerFaixaRuasBairro(db, bairro); },
        [&](bool inserir, const FaixaCep &f) { return gravaFaixaBairro(db, inserir, bairro, f); });
}

bool ampliaFaixaLocalidade(QSqlDatabase db, int cidade, int cep)
{
    return ampliaFaixa(
        db, kLeFaixaLocalidade, cidade, cep, [&] { return lerFaixaRuasCidade(db, cidade); },
        [&](bool inserir, const FaixaCep &f) { return gravaFaixaLocalidade(db, inserir, cidade, f); });
}

} // namespace CadastroPostal
