// What the tests of the printed forms share: the printing fixture on a fresh database,
// the station's program-wide values pinned, the clock at 2024-03-09 19:30, and a job as
// the print run hands it to a builder.
#pragma once

#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "printing/construtores.h"
#include "printing/impressao.h"
#include "printing/tickets/instalar.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"

#include <QDateTime>
#include <QtTest>

namespace formularios {

// 2024-03-09 19:30 in the shop's zone.
inline QDateTime agora()
{
    return QDateTime::fromSecsSinceEpoch(1710023400);
}

inline QByteArray hex(const char *t)
{
    return QByteArray::fromHex(t);
}
inline QByteArray rodape()
{
    return QByteArray(RODAPE_IMPRESSAO);
}

inline bool preparar(BancoTeste &banco)
{
    if (!banco.criar(BancoTeste::Esquema::Final, true)
        || !banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/impressao.sql"))))
        return false;
    Relogio::fixar(agora());
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
    configuracoes().enderecoLoja = QStringLiteral("Rua Augusta,1200");
    configuracoes().foneLoja = QStringLiteral("(11) 3255-0000");
    configuracoes().cnpjLoja = QStringLiteral("12345678000195");
    configuracoes().mensagemTicket.clear();
    configuracoes().tipoEstabelecimento = 0;
    configuracoes().configLoja = 0;
    configuracoes().baseComanda = 100;
    configuracoes().qtdeComanda = 20;
    configuracoes().valorCouvert = Dinheiro();
    configuracoes().colunasImpressora = 255;
    return true;
}

inline void encerrar(BancoTeste &banco)
{
    Relogio::liberar();
    banco.destruir();
}

// This station as a cashier's with the program's print run and one device-file printer
// (a file of that name in the working directory) of the type and path.
inline bool estacaoComImpressora(const QString &path, int fabricante)
{
    instalarImpressao();
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    alterarSessao([&](Sessao &s) { s.tipo = 4; });
    caixaNaEstacao = true;
    temImpressora = true;
    filaImpressaoErro = 0;
    return BancoTeste::exec(QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, "
                                           "hostname, path, fabricante) values (1, 'PRN', 'PRN', 'caixa1', '%1', %2)")
                                .arg(path)
                                .arg(fabricante));
}

// A job of the kind for the document id, as the run reads it from the queue.
inline TrabalhoImpressao trabalho(int tipo, int pedido, int fabricante, bool html = false, int nummesa = 0,
                                  qint64 comanda = 0, const QString &nickname = QStringLiteral("Caixa 1"))
{
    TrabalhoImpressao t;
    t.tipo = tipo;
    t.pedido = pedido;
    t.fabricante = fabricante;
    t.html = html;
    t.nummesa = nummesa;
    t.comanda = comanda;
    t.nickname = nickname;
    t.idFila = 1;
    return t;
}

} // namespace formularios
