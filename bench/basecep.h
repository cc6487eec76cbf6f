// A national-size postal base in both editions, for the benchmarks that search or list
// streets: 5,001 cities, 100,500 districts and the given number of streets in each
// edition. One city is as big as the largest capital (one street in 20, 500 districts);
// the others have about 200 streets in 20 districts.
#pragma once

#include "bench/comum.h"
#include "support/bancoteste.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdlib>

namespace BaseCep {

const int kGrande = 9668; // the big city's key in the old edition (1 in the new one)
const int kComum = 10001; // a city of about 190 streets (3 in the new one)

// Old edition keys: big city 9668 ("Cidade 0") with districts 1..500, others 10000..14999
// with 20 each; street n has the key n and the postal code n. New edition keys: big city 1,
// others 2..5001; district ids as in the old edition.
inline bool montar(int ruas)
{
    static const char *const nomes = "'das Flores','Brasil','São João','Santos Dumont','Tiradentes','XV de Novembro',"
                                     "'Sete de Setembro','Getúlio Vargas','Dom Pedro II','das Palmeiras','da Paz',"
                                     "'Rui Barbosa','Castro Alves','Marechal Deodoro','Bela Vista','do Comércio',"
                                     "'Boa Esperança','das Acácias','Independência','Primavera'";
    const QString cidadeVelha = QStringLiteral("if(seq %% 20 = 0, %1, 10000 + seq %% 5000)").arg(kGrande);
    const QString bairroVelho = QStringLiteral(
        "if(seq %% 20 = 0, 1 + (seq div 20) %% 500, 1000 + (seq %% 5000) * 20 + (seq div 5000) %% 20)");
    const QString nome =
        QStringLiteral("concat(elt(1 + (seq + seq div 20) %% 20, %1), ' ', seq %% 997)").arg(QString::fromUtf8(nomes));
    QString sql[] = {
        QStringLiteral("insert into log_faixa_uf (ufe_sg, ufe_no) values ('SP', 'São Paulo')"),
        QStringLiteral("insert into log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) "
                       "select if(seq = 0, %1, 9999 + seq), concat('Cidade ', seq), concat('Cidade ', seq), 'SP' "
                       "from seq_0_to_5000")
            .arg(kGrande),
        QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                       "select seq, 'SP', %1, concat('Bairro ', seq), '' from seq_1_to_500")
            .arg(kGrande),
        QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                       "select 1000 + seq, 'SP', 10000 + seq div 20, concat('Bairro ', seq %% 20), '' "
                       "from seq_0_to_99999"),
        // log_no is the name without its type, log_nome the type and the name.
        QStringLiteral(
            "insert into log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, "
            "log_no, log_nome, log_tipo_logradouro, cep) select seq, 'SP', %1, %2, %3, concat('Rua ', %3), "
            "'Rua', lpad(seq, 8, '0') from seq_1_to_%4")
            .arg(cidadeVelha, bairroVelho, nome)
            .arg(ruas),
        QStringLiteral("insert into cepbr_estado (uf, estado) values ('SP', 'São Paulo')"),
        QStringLiteral("insert into cepbr_cidade (id_cidade, cidade, uf) select seq + 1, concat('Cidade ', seq), 'SP' "
                       "from seq_0_to_5000"),
        QStringLiteral("insert into cepbr_bairro (id_bairro, id_cidade, bairro) select bai_nu_sequencial, "
                       "if(loc_nu_sequencial = %1, 1, loc_nu_sequencial - 9998), bai_no from log_bairro")
            .arg(kGrande),
        QStringLiteral("insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) "
                       "select lpad(seq, 8, '0'), %1, 'Rua', if(seq %% 20 = 0, 1, 10000 + seq %% 5000 - 9998), %2 "
                       "from seq_1_to_%3")
            .arg(nome, bairroVelho)
            .arg(ruas),
        QStringLiteral("analyze table log_localidade, log_bairro, log_logradouro, cepbr_cidade, cepbr_bairro, "
                       "cepbr_endereco"),
    };
    for (QString &s : sql)
        if (!BancoTeste::exec(s.replace(QLatin1String("%%"), QLatin1String("%"))))
            return false;
    return true;
}

// The streets asked on the command line, a million by default.
inline int ruasPedidas(int argc, char **argv)
{
    return argc > 1 ? std::atoi(argv[1]) : 1000000;
}

// A fresh database with the postal base; t times the filling.
inline bool abrir(BancoTeste &banco, int ruas, QElapsedTimer &t)
{
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return false;
    t.start();
    return montar(ruas);
}

// The store, in the big city, with its settings bits (loja.config).
inline bool lojaNaCidadeGrande(int config)
{
    return BancoTeste::exec(QStringLiteral("insert into loja (id_loja, nome, endereco, numero, bairro, cidade, estado, "
                                           "facebook, config) values (1, 'Loja', 'Rua Brasil 1', '10', 'Bairro 1', "
                                           "'Cidade 0', 'SP', 'CHAVE', %1)")
                                .arg(config));
}

} // namespace BaseCep
