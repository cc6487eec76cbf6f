/*
 * Checks the user statements of QueryUtility::Usuarios and ServicoUsuarios::conferirSenha against
 * a freshly created database. init rebuilds the schema before each test function and seeds seven
 * users whose tipo values combine role bits, with one inactive user and chat ids that are set,
 * empty or null. cleanup drops the database afterwards, so no test sees another's rows. Passwords
 * are stored with the server's md5, so the application's digest is compared with one it did not
 * compute. Result models are read back one field at a time through coluna.
 */
#include "support/bancoteste.h"
#include "access/servicousuarios.h"
#include "core/senhas.h"
#include "data/qu_usuarios.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// The statements that list users by role and check passwords, against the real schema.
class TstUsuarios : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Inserts a user; the digest is computed by the server so the code's own digest is
    // checked against an independent one.
    static int inserir(const QString &username, const QString &nome, int tipo, int ativo, const QString &senha,
                       const QVariant &email = QString())
    {
        QSqlQuery q;
        // fone is always empty and data is always 0; only the bound fields differ between seeded
        // users.
        q.prepare("insert into usuario (username, nome, fone, email, data, tipo, password, ativo) "
                  "values (:u, :n, '', :e, 0, :t, md5(:s), :a)");
        q.bindValue(":u", username);
        q.bindValue(":n", nome);
        q.bindValue(":e", email);
        q.bindValue(":t", tipo);
        q.bindValue(":s", senha);
        q.bindValue(":a", ativo);
        if (!q.exec()) {
            qWarning() << q.lastError().text();
            // Returning 0 on failure lets callers wrap the call in QVERIFY, which then fails with
            // the server's message already printed.
            return 0;
        }
        return q.lastInsertId().toInt();
    }

    // Collects one named field from every row in the model's own order, so comparisons also check
    // the ORDER BY of the statement under test.
    static QStringList coluna(const QSqlQueryModel &m, const QString &nome)
    {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.record(i).value(nome).toString();
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from usuario"));
        // The trailing comments give the role each tipo stands for; 6 is 2|4, so Ana must show up
        // under both the GERENTE and the CAIXA masks.
        QVERIFY(inserir("zeca", "Zeca", 1, 1, "a"));                                 // ADMIN
        QVERIFY(inserir("bia", "Beatriz", 2, 1, "b", "555"));                        // GERENTE with chat id
        QVERIFY(inserir("caio", "Caio", 4, 1, "c"));                                 // CAIXA
        QVERIFY(inserir("ana", "Ana", 6, 1, "d", "777"));                            // GERENTE and CAIXA
        QVERIFY(inserir("velho", "Antigo", 2, 0, "e", "999"));                       // inactive GERENTE
        QVERIFY(inserir("rui", "Rui", 16, 1, "f"));                                  // ENTREGADOR
        QVERIFY(inserir("adm2", "Adm Dois", 1, 1, "g", QVariant(QVariant::String))); // null chat
    }
    void cleanup() { m_banco.destruir(); }

    void digestDaSenha_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("digest");
        // clang-format off
        QTest::newRow("vazia") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("ascii") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("acentos em utf-8") << QString::fromUtf8("ção")
                                          << "28452896dc8896b5ec91899a8f0c4143";
        // clang-format on
    }
    void digestDaSenha()
    {
        QFETCH(QString, senha);
        QFETCH(QString, digest);
        QCOMPARE(Senhas::formaAntiga(senha), digest);
    }

    void listaPorMascara_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<int>("ativo");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("mascara 0 lista ninguem") << 0 << 1 << QStringList();
        // Mask 3 is 1|2: Zeca and Adm Dois match bit 1, Beatriz matches bit 2, and Ana matches
        // through 6&3=2; Antigo also has bit 2 but is inactive, and the result comes sorted by
        // nome.
        QTest::newRow("gerentes e admins, por nome") << 3 << 1 << QStringList{"Adm Dois", "Ana", "Beatriz", "Zeca"};
        QTest::newRow("caixa inclui quem tem dois papeis") << 4 << 1 << QStringList{"Ana", "Caio"};
        // Mask 20 is 16|4, so Rui matches bit 16 while Ana and Caio match bit 4.
        QTest::newRow("caixa ou entregador") << 20 << 1 << QStringList{"Ana", "Caio", "Rui"};
        // With ativo 0 and every role bit set, only the inactive user is returned.
        QTest::newRow("inativos so com ativo 0") << 127 << 0 << QStringList{"Antigo"};
    }
    void listaPorMascara()
    {
        QFETCH(int, mascara);
        QFETCH(int, ativo);
        QFETCH(QStringList, nomes);
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Usuarios::LerUsuarios(mascara, &m, ativo));
        QCOMPARE(coluna(m, "nome"), nomes);
        // The model keeps a fixed shape of six columns, with username first and the stored digest
        // at index 4, whatever rows match.
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.record().fieldName(0), QStringLiteral("username"));
        QCOMPARE(m.record().fieldName(4), QStringLiteral("password"));
    }

    void conferirSenha_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("aceita");
        // clang-format off
        QTest::newRow("certa") << "caio" << "c" << true;
        QTest::newRow("errada") << "caio" << "x" << false;
        QTest::newRow("senha de outro usuario") << "caio" << "a" << false;
        QTest::newRow("vazia contra digest nao vazio") << "caio" << "" << false;
        QTest::newRow("id sem linha") << "" << "c" << false;
        // clang-format on
    }
    void conferirSenha()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(bool, aceita);
        // An empty name stands for an id that none of the seeded users has, so the check has no
        // row to compare against.
        const int id = usuario.isEmpty()
            ? 9999
            : BancoTeste::valor(QString("select id_usuario from usuario where username='%1'").arg(usuario)).toInt();
        QCOMPARE(ServicoUsuarios::conferirSenha(id, senha), aceita);
    }

    void conferirSenhaFormaGuardada()
    {
        // Only the lower-case hex form matches; the empty password matches only its digest.
        const int id = inserir("vazio", "Vazio", 4, 1, "");
        QVERIFY(ServicoUsuarios::conferirSenha(id, ""));
        const int acento = inserir("acento", "Acento", 4, 1, QString::fromUtf8("pão"));
        QVERIFY(ServicoUsuarios::conferirSenha(acento, QString::fromUtf8("pão")));
        QVERIFY(!ServicoUsuarios::conferirSenha(acento, "pao"));
        // The same digest stored in upper case no longer matches, which shows the comparison is
        // case-sensitive on the stored text.
        QVERIFY(BancoTeste::exec(QString("update usuario set password=upper(md5('k')) where id_usuario=%1").arg(id)));
        QVERIFY(!ServicoUsuarios::conferirSenha(id, "k"));
    }

    void porTipoEEmails()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Usuarios::LerUsuariosByTipo(3, 1, &m));
        QStringList nomes = coluna(m, "username");
        nomes.sort();
        QCOMPARE(nomes, (QStringList{"adm2", "ana", "bia", "zeca"}));
        // LerUsuariosByTipo returns a column layout of its own, with fone at index 3.
        QCOMPARE(m.record().fieldName(3), QStringLiteral("fone"));

        // Chat ids of the managers: empty and null left out, and the inactive one too.
        QSqlQueryModel e;
        // Only managers count here: Ana qualifies through tipo 6, Zeca has no manager bit, Adm
        // Dois's chat is null and Antigo is inactive.
        QueryUtility::Usuarios::LerEmailsUsuarios(&e);
        QStringList emails = coluna(e, "email");
        emails.sort();
        QCOMPARE(emails, (QStringList{"555", "777"}));

        QSqlQueryModel a;
        QVERIFY(QueryUtility::Usuarios::LerAdministradores(&a));
        QStringList adms = coluna(a, "username");
        adms.sort();
        QCOMPARE(adms, (QStringList{"adm2", "zeca"}));
    }

    void falhaDeixaModeloIntacto()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Usuarios::LerUsuarios(127, &m, 1));
        const int antes = m.rowCount();
        QVERIFY(antes > 0);
        // Once the table is renamed, every later statement on usuario fails on the server.
        QVERIFY(BancoTeste::exec("rename table usuario to usuario_fora"));
        QVERIFY(!QueryUtility::Usuarios::LerUsuarios(127, &m, 1));
        // A failed read leaves the rows of the last successful read in the model instead of
        // clearing it.
        QCOMPARE(m.rowCount(), antes);
        QVERIFY(!ServicoUsuarios::conferirSenha(1, "a"));
    }
};

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
