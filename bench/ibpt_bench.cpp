// The fiscal settings window on a big shop: the IBPT import of a 15,000-record file (as the
// user runs it, and its database part alone, with the statements it sends), and the item
// list over the 5,000 prices of the shared catalogue, reloaded as after each save.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "core/globais.h"
#include "fiscal/janelas/satconfig.h"
#include "core/utilitarios.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

const int REGISTROS = 15000;
const int RECARGAS = 20;

QString arquivoIbpt(const QString &pasta)
{
    QByteArray texto = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                       "vigenciainicio;vigenciafim;chave;versao;fonte\n";
    for (int i = 1; i < REGISTROS; ++i)
        texto += QByteArray::number(10000000 + i) + ";;0;\"Produto " + QByteArray::number(i)
            + "; descrição\";4.20;13.45;18.00;0.00;20/01/2025;31/07/2025;0A8A6A;25.1.B;IBPT/empresometro.com.br\n";
    QFile f(pasta + "/ibpt.csv");
    f.open(QIODevice::WriteOnly);
    f.write(texto);
    return f.fileName();
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final) || !montarCatalogo())
        return 1;
    // Half of the prices classified, with an NCM of the table.
    BancoTeste::exec(
        QStringLiteral("insert into sat_item (id_preco, origem, cst_icms, csosn, cst_pis, cst_cofins, ncm) "
                       "select id_preco, 0, 0, -9999, 1, 1, concat('1', lpad(id_preco, 7, '0')) "
                       "from preco where id_preco % 2 = 0"));
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("bench"); });

    SatConfig janela(nullptr);
    const QString csv = arquivoIbpt(banco.diretorio());

    // As the user runs it: "Ler CSV", then "Importar Dados" answered "Sim".
    RespondeDialogos r;
    r.setTratador([csv](QWidget *d) {
        auto *f = qobject_cast<QFileDialog *>(d);
        if (!f)
            return false;
        f->selectFile(csv);
        QMetaObject::invokeMethod(f, "accept");
        return true;
    });
    QElapsedTimer t;
    t.start();
    janela.findChild<QPushButton *>("pushButton_csv")->click();
    const qint64 leitura = t.elapsed();
    r.responder("Sim");
    const qlonglong antes = questions();
    t.restart();
    janela.findChild<QPushButton *>("pushButton_importar")->click();
    const qint64 importacao = t.elapsed();
    const qlonglong comandos = questions() - antes - 1;
    out << QStringLiteral("IBPT, %1 registros: leitura do CSV %2 ms; importação (botão, com as duas caixas e a "
                          "recarga das listas) %3 ms, %4 comandos ao servidor; linhas gravadas %5; %6\n")
               .arg(REGISTROS)
               .arg(leitura)
               .arg(importacao)
               .arg(comandos)
               .arg(BancoTeste::valor("select count(*) from sat_ncm").toInt())
               .arg(r.textos().last());

    // The database part alone: the delete and the blocks of 1000 in one transaction.
    QStandardItemModel modelo;
    lerCSV(csv, &modelo);
    QSqlDatabase db = QSqlDatabase::database();
    t.restart();
    db.transaction();
    bool ok = false;
    QMetaObject::invokeMethod(&janela, "ApagaIBPT", Q_RETURN_ARG(bool, ok));
    for (int d = 0; ok && d < modelo.rowCount(); d += 1000)
        QMetaObject::invokeMethod(&janela, "GravaIBPT", Q_RETURN_ARG(bool, ok), Q_ARG(int, d), Q_ARG(int, d + 1000),
                                  Q_ARG(QStandardItemModel *, &modelo));
    db.commit();
    out << QStringLiteral("IBPT, só o banco (apagar e 15 blocos numa transação): %1 ms (%2)\n")
               .arg(t.elapsed())
               .arg(ok ? "ok" : "falhou");

    // The item list, reloaded as after each save (query, layout, delegate, fitting).
    const MedidaRodadas recarga = medir(RECARGAS, [&](int) { QMetaObject::invokeMethod(&janela, "AtualizarTela"); });
    out << QStringLiteral("Lista de itens, %1 preços (%2 linhas): recarga mínima %3 ms, mediana %4 ms, pior %5 ms\n")
               .arg(ENTRADAS)
               .arg(janela.findChild<QTableView *>("tableView")->model()->rowCount())
               .arg(recarga.minimo, 0, 'f', 1)
               .arg(recarga.mediana, 0, 'f', 1)
               .arg(recarga.pior, 0, 'f', 1);
    out.flush();
    return 0;
}
