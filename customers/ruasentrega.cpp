#include "customers/ruasentrega.h"

#include "core/utilitarios.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

struct Busca
{
    QString rua, bairro, cep;
};

// Eight digits in the street field are a postal code, searched alone.
Busca normalizar(const QString &rua, const QString &bairro, const QString &cep)
{
    const QString t = rua.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n > 0 && t.size() == 8)
        return {QString(), QString(), t};
    return {rua, bairro, cep};
}

struct Consulta
{
    const char *abertura;
    const char *colunaRua;
    const char *colunaBairro;
    const char *fecho;
};

bool executar(const Consulta &c, const Busca &b, int cidade, bool comCidade, QSqlQuery &q)
{
    const FiltroLike bairro = filtroLike(b.bairro, QLatin1String(c.colunaBairro), QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(b.rua, QLatin1String(c.colunaRua), QStringLiteral("rua"));
    q.prepare(QLatin1String(c.abertura) + bairro.condicao + QStringLiteral(") and ( (") + rua.condicao
              + QLatin1String(c.fecho));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":cep"), padraoContem(b.cep));
    if (comCidade)
        q.bindValue(QStringLiteral(":loc_nu"), cidade);
    return q.exec();
}

const Consulta kRua = {
    "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_logradouro.log_nome, log_bairro.bai_no, "
    "entrega_ruas.valor, log_bairro.bai_nu_sequencial, log_logradouro.log_nu_sequencial, log_logradouro.cep, "
    "entrega_ruas.id_entregaruas from entrega_ruas inner join log_logradouro on "
    "entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial INNER JOIN log_bairro ON "
    "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial where entrega_ruas.ativo=1 and ( (",
    "log_logradouro.log_nome", "log_bairro.bai_no",
    ") and (log_logradouro.cep like :cep escape '!') ) ) order by log_bairro.bai_no asc, log_logradouro.log_nome asc "
    "limit 50"};

const Consulta kRuaV2 = {
    "select tipo_log, log_no, log_nome, bairro, entrega_ruas.valor,id_bairro, log_nu_sequencial, log_nu_sequencial,"
    "entrega_ruas.id_entregaruas from entrega_ruas where entrega_ruas.ativo=1 and ( (",
    "log_nome", "bairro",
    ") and (log_nu_sequencial like :cep escape '!') ) ) order by bairro asc, log_nome asc limit 50"};

const char *const kBairroSelecao =
    "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_logradouro.log_nome, log_bairro.bai_no, "
    "entrega.valor, log_bairro.bai_nu_sequencial, log_logradouro.log_nu_sequencial, log_logradouro.cep from "
    "log_logradouro left JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial "
    "left join entrega on entrega.bai_nu_sequencial=log_logradouro.bai_nu_sequencial_ini WHERE ";
const char *const kBairroFecho =
    ") and (log_logradouro.cep like :cep escape '!')  ) group by log_logradouro.cep order by log_bairro.bai_no asc, "
    "log_logradouro.log_nome asc limit 50";

const char *const kBairroV2Selecao =
    "select cepbr_endereco.tipo_logradouro, cepbr_endereco.logradouro, concat(cepbr_endereco.tipo_logradouro,' ',"
    "cepbr_endereco.logradouro) as log_nome, cepbr_bairro.bairro, entrega.valor, cepbr_bairro.id_bairro, "
    "cepbr_endereco.id_cidade, cepbr_endereco.cep from cepbr_endereco left JOIN cepbr_bairro ON "
    "cepbr_endereco.id_bairro=cepbr_bairro.id_bairro ";

} // namespace

bool RuasEntrega::porRua(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (!executar(kRua, normalizar(rua, bairro, cep), 0, false, q)) {
        qDebug() << "error " << q.lastError().text();
        return false;
    }
    modelo->clear();
    modelo->setQuery(q);
    return true;
}

bool RuasEntrega::porRuaV2(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo)
{
    qDebug() << "leruas_ruaV2 inicio";
    // The served street's key is its postal code as a number: without leading zeros.
    Busca b = normalizar(rua, bairro, cep);
    while (b.cep.startsWith(QLatin1Char('0')))
        b.cep.remove(0, 1);
    QSqlQuery q;
    if (!executar(kRuaV2, b, 0, false, q)) {
        qDebug() << "leruas_ruaV2 " << q.lastError().text();
        return false;
    }
    modelo->clear();
    modelo->setQuery(q);
    qDebug() << "leruas_ruaV2 fim";
    return true;
}

bool RuasEntrega::porBairro(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
                            QSqlQueryModel *modelo)
{
    const QByteArray abertura = QByteArray(kBairroSelecao) + (todas ? "" : "ativo=1 and ")
        + "log_logradouro.loc_nu_sequencial=:loc_nu and (";
    const Consulta c = {abertura.constData(), "log_logradouro.log_nome", "log_bairro.bai_no", kBairroFecho};
    QSqlQuery q;
    const bool ok = executar(c, normalizar(rua, bairro, cep), cidade, true, q);
    if (!ok)
        qDebug() << "leruas_bairro" << q.lastError().text();
    modelo->clear();
    modelo->setQuery(q);
    return ok;
}

bool RuasEntrega::porBairroV2(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
                              QSqlQueryModel *modelo)
{
    // A food shop orders by street, a garment workshop by district; only the food shop
    // needs the city table (to stay within what it joins).
    const QByteArray abertura = todas
        ? QByteArray(kBairroV2Selecao) + "left join entrega on entrega.bai_nu_sequencial=cepbr_endereco.id_bairro "
                                         "WHERE cepbr_endereco.id_cidade=:loc_nu and ("
        : QByteArray(kBairroV2Selecao) + "left JOIN cepbr_cidade ON cepbr_endereco.id_cidade=cepbr_cidade.id_cidade "
                                         "left join entrega on entrega.bai_nu_sequencial=cepbr_endereco.id_bairro "
                                         "WHERE ativo=1 and cepbr_endereco.id_cidade=:loc_nu and (";
    const char *fecho = todas ? ") and (cepbr_endereco.cep like :cep escape '!')  ) group by cepbr_endereco.cep order by "
                                "cepbr_bairro.bairro asc, log_nome asc limit 50"
                              : ") and (cepbr_endereco.cep like :cep escape '!')  ) group by cepbr_endereco.cep order by "
                                "log_nome asc, cepbr_bairro.bairro asc limit 50";
    const Consulta c = {abertura.constData(), "cepbr_endereco.logradouro", "cepbr_bairro.bairro", fecho};
    QSqlQuery q;
    const bool ok = executar(c, normalizar(rua, bairro, cep), cidade, true, q);
    if (!ok)
        qDebug() << "leruas_bairroV2" << q.lastError().text();
    modelo->clear();
    modelo->setQuery(q);
    return ok;
}

QString RuasEntrega::semTipo(const QString &rua)
{
    QStringList partes = rua.split(QLatin1Char(' '));
    partes.removeFirst();
    QString resto;
    for (const QString &p : partes)
        resto += QLatin1Char(' ') + p;
    return resto.trimmed();
}
