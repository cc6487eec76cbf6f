/*
 * Builds each cash-register window over a seeded test database and saves a screenshot of each to
 * /tmp for viewing by eye; nothing about the pixels is asserted. init recreates the schema, sets
 * the session globals and inserts brands, a till, payments, orders, a transfer, a withdrawal,
 * payment modes, a rider's day rate and a printer. cleanup drops the database after the single
 * slot.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "cash/caixa.h"
#include "cash/aberturacaixa.h"
#include "cash/detalhesdiario.h"
#include "cash/pagtoentregador.h"
#include "cash/retirada.h"
#include "cash/modopag.h"
#include "cash/escolhebandeira.h"
#include "cash/transferenciarecursos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include <QtTest>
#include <QTableView>

class TstOlhar : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Waiting 50 ms after show() lets layout and paint events run before grab(). Each run
    // overwrites the previous image of the same name.
    void salvar(QWidget &w, const QString &nome) { w.show(); QTest::qWait(50); w.grab().save("/tmp/olhar_" + nome + ".png"); }
private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The session globals are set before any window is built.
        idUsuario = 2; tipoUsuario = 4; usuarioLogado = "maria"; nomeUsuario = "Maria Caixa"; hostname = "estacao1";
        ifoodTaxa = 12;
        // Events are timed an hour back. The +10, +20 and +30 offsets place the payments, the
        // transfer and the withdrawal after the closing record, and all of them before now.
        const qint64 t = QDateTime::currentSecsSinceEpoch() - 3600;
        QStringList sql = {
            "insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo, taxa) values (1,'PIX',1,1,'PIX',0),(2,'Visa Crédito',2,1,'VIS',2.5),(3,'Elo',3,1,NULL,4),(4,'Diners',4,0,'DNR',3)",
            "insert into caixa (id_usuario, valor_abertura, data) values (2, 100, 1767300000)",
            QString("insert into fechamentocaixa (id_usuario, horario, hor_abertura, id_gerente, user_gerente) values (2, %1, %1, 0, '')").arg(t),
            QString("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, id_caixa, data) values (1,1,1250,0,2,%1),(2,2,80.5,2,2,%1),(3,2,20,1,2,%1),(4,32,40,2,2,%1)").arg(t+10),
            QString("insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, user_entrega, entrega, user_entrada) values (1,16,2,%1,3,'joao',8,'maria'),(2,16,2,%1,3,'joao',10,'IFOOD'),(3,8,2,%1,3,'joao',7,'maria')").arg(t+10),
            QString("insert into transferencia (id_caixa, id_entrega, id_pedido, valor, total, horario) values (2,3,3,12.5,80,%1)").arg(t+20),
            QString("insert into retirada (id_user, valor, data, modo, descricao) values (2, 30, %1, 1, 'Gás de cozinha')").arg(t+30),
            "insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Dinheiro',1,1,1),('Débito',2,2,1),('Crédito',2,3,1),('Fiado',64,4,0)",
            "insert into diariaentregador (id_usuario, diaria) values (3, 40)",
            "insert into impressoras (nome_sistema, printer_name, hostname) values ('caixa1','Caixa Epson','estacao1')",
        };
        // Any failed statement fails init, so the slot never runs on a half-seeded database.
        for (const QString &s : sql) QVERIFY(BancoTeste::exec(s));
    }
    void cleanup() { m_banco.destruir(); }
    void olhar()
    {
        // The dialog responder lives for the whole slot. Each window sits in its own block, so it
        // is destroyed before the next one is built.
        RespondeDialogos r;
        { Caixa c(nullptr); salvar(c, "caixa"); }
        { AberturaCaixa a(nullptr); salvar(a, "abertura"); }
        { Retirada w; w.setModo(nullptr, 0, 2, ""); salvar(w, "retirada"); }
        { DetalhesDiario d; d.mostrarDiario(nullptr, 2, 1, QDateTime::currentSecsSinceEpoch() - 3600, QDateTime::currentSecsSinceEpoch() - 3600, 0, 0); salvar(d, "detalhes"); }
        { PagtoEntregador p; p.LerValorEntrega(nullptr, QDateTime::currentSecsSinceEpoch() - 7200); p.show();
          // The private click slot is invoked by name on the first row, when one exists, so the
          // screenshot shows a selected rider's details.
          auto *tv = p.findChild<QTableView*>("tableView_entregador"); if (tv->model()->rowCount()) QMetaObject::invokeMethod(&p, "on_tableView_entregador_clicked", Q_ARG(QModelIndex, tv->model()->index(0,1)));
          salvar(p, "pagto"); }
        { ModoPag m(nullptr); salvar(m, "modopag"); auto *tw = m.findChild<QTabWidget*>("tabWidget"); tw->setCurrentIndex(1); salvar(m, "bandeiras"); tw->setCurrentIndex(2); salvar(m, "csv"); }
        { EscolheBandeira e; salvar(e, "escolhe"); }
        { TransferenciaRecursos t; salvar(t, "transf"); }
    }
};
// Widgets need a full QApplication, hence QTEST_MAIN.
QTEST_MAIN(TstOlhar)
#include "tst_olhar.moc"
