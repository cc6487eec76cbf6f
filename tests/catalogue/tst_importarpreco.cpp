#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "catalogue/importarpreco.h"
#include "core/globais.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// The price import against the price list as the price window shows it (its statement,
// prices as FORMAT(preco,2)), on catalogo.sql + extras.sql. The list holds the pizzas and
// the inputs (categories "Pizza" and "Insumo"), not the extras.
class TstImportarPreco : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    QTemporaryDir m_dir;
    std::unique_ptr<QSqlQueryModel> m_lista;

    void lerLista()
    {
        m_lista = std::make_unique<QSqlQueryModel>();
        m_lista->setQuery(
            "SELECT preco.id_preco, preco.id_item, tipo.id_tipo, preco.id_tamanho, preco.id, item.item_nome, tipo.tipo, "
            "tamanho.tamanho, format(preco.preco,2) as 'Preço(R$)', item.item_descricao, preco.vendafrac, preco.validade, "
            "preco.preco_online, format(preco.promocao,2) as 'Promoção(R$)' FROM preco INNER JOIN item ON "
            "preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
            "preco.id_tamanho=tamanho.id_tamanho WHERE tipo.tipo in ('Pizza', 'Insumo')");
        QVERIFY(m_lista->rowCount() > 0);
    }
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write((linhas.join('\n') + '\n').toUtf8());
        return caminho;
    }
    std::unique_ptr<ImportarPreco> abrir()
    {
        auto j = std::make_unique<ImportarPreco>();
        j->setFlag(nullptr, m_lista.get());
        j->conectarOnline(42);
        return j;
    }
    static double preco(int id) { return BancoTeste::valor(QString("select preco from preco where id_preco=%1").arg(id)).toDouble(); }
    static QString codigo(int id) { return BancoTeste::valor(QString("select id from preco where id_preco=%1").arg(id)).toString(); }
    static qint64 perguntas()
    {
        QSqlQuery q("show session status like 'Questions'");
        return q.next() ? q.value(1).toLongLong() : -1;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/extras.sql")));
        QVERIFY(BancoTeste::exec("update preco set preco=1234.50 where id_preco=8"));
        recebimentoOnlineLigado = false;
        lerLista();
    }
    void cleanup()
    {
        m_lista.reset();
        m_banco.destruir();
    }

    void importaSoOQueMudou()
    {
        const QString csv = arquivo("preco.csv", {
            "Índice BD;ID;Item;Descrição;Tipo;Tamanho;Preço (R$);Preço iFood (R$)",
            "1;\"P01\";Calabresa Especial;;Pizza;Grande;50.00;",          // unchanged
            "2;\"P02\";Calabresa Especial;;Pizza;Pequena;31,50;",         // decimal comma
            "3;\"P03\";Mussarela;;Pizza;Grande;45.5;",                    // decimal point
            "100;\"PZ41\";Quatro Queijos;;Pizza;Grande;40.00;",          // new code, same price
            "110;\"AD1\";Bacon;;Adicional;Grande;9.99;",                  // not in the list
            "101;\"PZ50\";Frango;;Pizza;Grande;;",                        // no price
            "102;\"PZ45\";Atum;;Pizza;Grande;1.234,56;",                  // thousands point
            "8;\"I02\";Queijo ralado;;Insumo;Kg;1234.5;",                 // listed as 1,234.50
            "9;\"P03\";Mussarela",                                        // short line
        });
        RespondeDialogos respostas;
        respostas.responder("Sim");
        auto j = abrir();
        j->lerArquivo(csv);
        QCOMPARE(j->previa->rowCount(), 10);
        QCOMPARE(j->previa->headerData(6, Qt::Horizontal).toString(), QString("Preço (R$)"));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();

        QCOMPARE(j->getFlag(), 3);
        QCOMPARE(j->result(), int(QDialog::Accepted));
        QCOMPARE(preco(1), 50.0);
        QCOMPARE(preco(2), 31.5);
        QCOMPARE(preco(3), 45.5);
        QCOMPARE(codigo(100), QString("PZ41"));
        QCOMPARE(preco(100), 40.0);
        QCOMPARE(preco(110), 5.0);
        QCOMPARE(preco(101), 50.0);
        QCOMPARE(preco(102), 45.0);
        QCOMPARE(preco(8), 1234.5);
        QCOMPARE(preco(9), 28.0);
        QCOMPARE(respostas.titulos(), (QStringList{"Atualizar preços", "Atualizar preços"}));
        QCOMPARE(respostas.textos().last(), QString("Erro de Preço na linha: 7\nErro de Preço na linha: 8\n"
                                                    "Erro de Preço na linha: 10"));
    }

    void naoConfirmadoNadaMuda()
    {
        RespondeDialogos respostas;
        respostas.responder("Não");
        auto j = abrir();
        j->lerArquivo(arquivo("a.csv", {"2;\"P02\";x;;Pizza;Pequena;99.00;"}));
        j->lerArquivo(arquivo("b.csv", {"3;\"P03\";x;;Pizza;Grande;98.00;"}));
        QCOMPARE(j->previa->rowCount(), 2);   // a second file adds to the first
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        QCOMPARE(j->getFlag(), 0);
        QCOMPARE(j->result(), 0);
        QCOMPARE(preco(2), 30.0);
        j->findChild<QPushButton *>("pushButton_cancelar")->click();
        QCOMPARE(j->result(), int(QDialog::Rejected));
        QCOMPARE(j->getFlag(), 0);
    }

    void falhaDoLoteNaoDeixaMeioGravado()
    {
        QVERIFY(BancoTeste::exec("create trigger falha_preco before update on preco for each row begin "
                                 "if new.id_preco=3 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        auto j = abrir();
        j->lerArquivo(arquivo("c.csv", {"2;\"P02\";x;;Pizza;Pequena;31.00;", "3;\"P03\";x;;Pizza;Grande;46.00;"}));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^AlteraPreco error"));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        QCOMPARE(j->getFlag(), 0);
        QCOMPARE(preco(2), 30.0);
        QCOMPARE(preco(3), 45.0);
        QCOMPARE(respostas.titulos().last(), QString("Atualizar preços"));
        QVERIFY(respostas.textos().last().startsWith("Erro na gravação de dados!"));
    }

    void plataformaNaoRecebeNada()
    {
        // With online reception on, the platform's price update sends no statement at all.
        recebimentoOnlineLigado = true;
        auto j = abrir();
        QVariantList lojas{42}, codigos{"P02"}, valores{31.0};
        const qint64 a = perguntas();
        const qint64 b = perguntas();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^VD_AlteraPreco"));
        QVERIFY(!j->VD_AlteraPreco(&j->baseOnline, &lojas, &codigos, &valores));
        const qint64 c = perguntas();
        QCOMPARE(c - b, b - a);

        RespondeDialogos respostas;
        respostas.responder("Sim");
        j->lerArquivo(arquivo("d.csv", {"2;\"P02\";x;;Pizza;Pequena;31.00;"}));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        QCOMPARE(j->getFlag(), 1);
        QCOMPARE(preco(2), 31.0);
        recebimentoOnlineLigado = false;
    }
};

QTEST_MAIN(TstImportarPreco)
#include "tst_importarpreco.moc"
