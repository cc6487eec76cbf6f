#include "access/servicousuarios.h"
#include "core/repeticao.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/senhas.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"

#include <QtTest>
#include <functional>

// The users' passwords, the login and the rules of who changes which user, through the
// service the users window and the login call.
class TstServicoUsuarios : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    int m_admin = 0, m_gerente = 0, m_caixa = 0, m_outroCaixa = 0;

    static void logar(int id, int tipo)
    {
        alterarSessao([&](Sessao &s) {
            s.idUsuario = id;
            s.tipo = tipo;
            s.usuario = QStringLiteral("u%1").arg(id);
            s.semUsuarios = false;
        });
    }
    // A user as a station of the previous version stored it: the bare MD5 of the password.
    static int inserirAntigo(const QString &username, int tipo, const QString &senha)
    {
        if (!BancoTeste::exec(QStringLiteral("insert into usuario (username, nome, password, tipo, ativo, fone, email) "
                                             "values ('%1', 'Nome %1', '%2', %3, 1, '', '')")
                                  .arg(username, Senhas::formaAntiga(senha))
                                  .arg(tipo)))
            return 0;
        return BancoTeste::valor(QStringLiteral("select id_usuario from usuario where username='%1'").arg(username))
            .toInt();
    }
    static QString guardada(int id)
    {
        return BancoTeste::valor(QStringLiteral("select password from usuario where id_usuario=%1").arg(id)).toString();
    }
    static QString linha(int id)
    {
        return BancoTeste::valor(
                   QStringLiteral("select concat_ws('|', username, nome, tipo) from usuario where id_usuario=%1")
                       .arg(id))
            .toString();
    }
    // The row as the users window sends it back unchanged.
    static ContaUsuario conta(int id)
    {
        ContaUsuario c;
        c.idUsuario = id;
        const QStringList campos = linha(id).split(QLatin1Char('|'));
        c.username = campos.value(0);
        c.nome = campos.value(1);
        c.tipo = campos.value(2).toInt();
        return c;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::LojaNova));
        m_admin = inserirAntigo("admin", 1, "a1");
        m_gerente = inserirAntigo("gerente", 2, "g1");
        m_caixa = inserirAntigo("caixa", 4, "c1");
        m_outroCaixa = inserirAntigo("caixa2", 4, "c2");
        Permissoes::esquecerAprovacao();
    }
    void cleanup()
    {
        logar(0, 0);
        m_banco.destruir();
    }

    // Salted and slow: two equal passwords store different values, neither holds the
    // password's MD5, and only the right password matches.
    void senhaGuardada()
    {
        const QString um = Senhas::guardar(QStringLiteral("pizza123"));
        const QString dois = Senhas::guardar(QStringLiteral("pizza123"));
        QVERIFY(um.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(um != dois);
        QVERIFY(!um.contains(Senhas::formaAntiga(QStringLiteral("pizza123"))));
        QCOMPARE(Senhas::conferir(um, QStringLiteral("pizza123")), Senhas::Conferencia::Certa);
        QCOMPARE(Senhas::conferir(dois, QStringLiteral("pizza123")), Senhas::Conferencia::Certa);
        QCOMPARE(Senhas::conferir(um, QStringLiteral("pizza124")), Senhas::Conferencia::Errada);
        QCOMPARE(Senhas::conferir(um, QString()), Senhas::Conferencia::Errada);
        const QString acento = Senhas::guardar(QString::fromUtf8("pão"));
        QCOMPARE(Senhas::conferir(acento, QString::fromUtf8("pão")), Senhas::Conferencia::Certa);
        QCOMPARE(Senhas::conferir(acento, QStringLiteral("pao")), Senhas::Conferencia::Errada);
    }

    // The stored figures are the ones a login can afford (19 MiB, two passes); a value kept
    // with other figures, as the earlier 64 MiB, still matches and is to be stored again.
    void figurasDaSenha()
    {
        QVERIFY(Senhas::guardar(QStringLiteral("x")).startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$")));
        const QString de64 = QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$/hLYVXLgTCQQxr3alN+KJA$doA31wj2XBtiveju5BPCbdSdZxYyWblsnqPNRnehMq8");
        QCOMPARE(Senhas::conferir(de64, QStringLiteral("pizza123")), Senhas::Conferencia::CertaRefazer);
        QCOMPARE(Senhas::conferir(de64, QStringLiteral("pizza12")), Senhas::Conferencia::Errada);
    }

    // The previous version's value is right once more, and to be replaced; anything that is
    // neither form never matches.
    void formaAntiga_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("esperado");
        const int errada = int(Senhas::Conferencia::Errada), refazer = int(Senhas::Conferencia::CertaRefazer);
        // clang-format off
        QTest::newRow("md5 certa") << Senhas::formaAntiga("pizza123") << "pizza123" << refazer;
        QTest::newRow("md5 errada") << Senhas::formaAntiga("pizza123") << "pizza12" << errada;
        QTest::newRow("md5 vazia") << Senhas::formaAntiga("") << "" << refazer;
        QTest::newRow("md5 em maiusculas") << Senhas::formaAntiga("k").toUpper() << "k" << errada;
        QTest::newRow("guardada vazia") << "" << "" << errada;
        QTest::newRow("texto qualquer") << "pizza123" << "pizza123" << errada;
        QTest::newRow("argon2 estragado") << "$argon2id$v=19$m=1,t=1,p=1$xx$yy" << "x" << errada;
        // clang-format on
    }
    void formaAntiga()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, senha);
        QFETCH(int, esperado);
        QCOMPARE(int(Senhas::conferir(guardada, senha)), esperado);
    }

    // A shop's database of the previous version: its users log in, and their passwords are
    // then stored in the current form; a wrong password changes nothing.
    void loginSubstituiMd5()
    {
        const QString antes = guardada(m_caixa);
        QCOMPARE(ServicoUsuarios::entrar("caixa", "errada").status, ResultadoLogin::Status::NaoEncontrado);
        QCOMPARE(guardada(m_caixa), antes);

        const ResultadoLogin r = ServicoUsuarios::entrar("caixa", "c1");
        QCOMPARE(r.status, ResultadoLogin::Status::Entrou);
        QCOMPARE(r.usuario.id, m_caixa);
        QCOMPARE(r.usuario.tipo, 4);
        QVERIFY(r.usuario.senhaGuardada.isEmpty());
        QVERIFY(guardada(m_caixa).startsWith(QLatin1String("$argon2id$")));
        QCOMPARE(ServicoUsuarios::entrar("caixa", "c1").status, ResultadoLogin::Status::Entrou);
        QCOMPARE(ServicoUsuarios::entrar("caixa", Senhas::formaAntiga("c1")).status,
                 ResultadoLogin::Status::NaoEncontrado);
        QCOMPARE(ServicoUsuarios::entrar("ninguem", "c1").status, ResultadoLogin::Status::NaoEncontrado);

        // The approval prompt's check replaces it too.
        QVERIFY(ServicoUsuarios::conferirSenha(m_gerente, "g1"));
        QVERIFY(guardada(m_gerente).startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!ServicoUsuarios::conferirSenha(m_gerente, "g2"));
        QVERIFY(BancoTeste::exec(QStringLiteral("update usuario set ativo=0 where id_usuario=%1").arg(m_gerente)));
        QVERIFY(!ServicoUsuarios::conferirSenha(m_gerente, "g1"));
    }

    // The first login on a database not yet upgraded (the column still holds only the old
    // form): the user enters, nothing is cut short, and the main window stores the new form
    // once the upgrade has run.
    void loginAntesDaAtualizacao()
    {
        QVERIFY(BancoTeste::exec("alter table usuario modify password varchar(64) default ''"));
        const QString antes = guardada(m_caixa);
        QCOMPARE(ServicoUsuarios::entrar("caixa", "c1").status, ResultadoLogin::Status::Entrou);
        QCOMPARE(guardada(m_caixa), antes);
        QVERIFY(BancoTeste::exec("alter table usuario modify password varchar(255) default ''"));
        ServicoUsuarios::regravarSenhaPendente();
        QVERIFY(guardada(m_caixa).startsWith(QLatin1String("$argon2id$")));
        QCOMPARE(ServicoUsuarios::entrar("caixa", "c1").status, ResultadoLogin::Status::Entrou);
        // Once only.
        ServicoUsuarios::regravarSenhaPendente();
        QCOMPARE(ServicoUsuarios::entrar("caixa", "c1").status, ResultadoLogin::Status::Entrou);
    }

    // The first login's ADMIN is a new shop's only: once the shop had a user (whoever added
    // it, and however), an empty user table lets nobody in.
    void primeiroAcesso()
    {
        QVERIFY(BancoTeste::exec("delete from usuario"));
        QVERIFY(BancoTeste::exec("update loja set usuarios_cadastrados=0"));
        QCOMPARE(ServicoUsuarios::entrar("qualquer", "coisa").status, ResultadoLogin::Status::PrimeiroAcesso);

        // The first user, given at the first login, must be an administrator.
        logar(1, 1);
        alterarSessao([&](Sessao &s) { s.semUsuarios = true; });
        ContaUsuario c;
        c.username = QStringLiteral("dona");
        c.nome = QStringLiteral("Dona");
        c.senha = QStringLiteral("d1");
        c.tipo = 4;
        QString erro;
        QVERIFY(!ServicoUsuarios::gravar(c, &erro));
        QCOMPARE(erro, QString::fromUtf8("O primeiro usuário da loja deve ser ADMIN."));
        QCOMPARE(BancoTeste::valor("select usuarios_cadastrados from loja").toInt(), 0);
        c.tipo = 1;
        QVERIFY2(ServicoUsuarios::gravar(c, &erro), qPrintable(erro));
        QCOMPARE(BancoTeste::valor("select usuarios_cadastrados from loja").toInt(), 1);
        QCOMPARE(ServicoUsuarios::entrar("dona", "d1").status, ResultadoLogin::Status::Entrou);

        QVERIFY(BancoTeste::exec("delete from usuario"));
        QCOMPARE(ServicoUsuarios::entrar("qualquer", "coisa").status, ResultadoLogin::Status::SemUsuarios);

        // A user added by an older station, straight into the table, counts as well.
        QVERIFY(BancoTeste::exec("update loja set usuarios_cadastrados=0"));
        inserirAntigo("velho", 4, "v");
        QVERIFY(BancoTeste::exec("delete from usuario"));
        QCOMPARE(ServicoUsuarios::entrar("qualquer", "coisa").status, ResultadoLogin::Status::SemUsuarios);
    }

    // Who changes which user: (the logged-in role, what is done, allowed).
    void quemAlteraQuem_data()
    {
        QTest::addColumn<int>("quem");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<bool>("permitido");
        // clang-format off
        QTest::newRow("caixa cria admin")                 << 4 << "criar admin" << false;
        QTest::newRow("caixa cria caixa")                 << 4 << "criar caixa" << false;
        QTest::newRow("caixa se promove a admin")         << 4 << "promover a si" << false;
        QTest::newRow("caixa troca a senha do admin")     << 4 << "senha do admin" << false;
        QTest::newRow("caixa troca a propria senha")      << 4 << "propria senha" << true;
        QTest::newRow("caixa troca o proprio nome")       << 4 << "proprio nome" << false;
        QTest::newRow("caixa manda so a propria senha")   << 4 << "so a propria senha" << true;
        QTest::newRow("caixa apaga outro caixa")          << 4 << "apagar caixa" << false;
        QTest::newRow("caixa inativa outro caixa")        << 4 << "inativar caixa" << false;
        QTest::newRow("gerente cria admin")               << 2 << "criar admin" << false;
        QTest::newRow("gerente cria caixa")               << 2 << "criar caixa" << true;
        QTest::newRow("gerente troca a senha do admin")   << 2 << "senha do admin" << false;
        QTest::newRow("gerente se promove a admin")       << 2 << "promover a si" << false;
        QTest::newRow("gerente troca a propria senha")    << 2 << "propria senha" << true;
        QTest::newRow("gerente apaga caixa")              << 2 << "apagar caixa" << true;
        QTest::newRow("gerente apaga admin")              << 2 << "apagar admin" << false;
        QTest::newRow("gerente inativa caixa")            << 2 << "inativar caixa" << true;
        QTest::newRow("gerente inativa admin")            << 2 << "inativar admin" << false;
        QTest::newRow("admin cria admin")                 << 1 << "criar admin" << true;
        QTest::newRow("admin troca a senha do gerente")   << 1 << "senha do gerente" << true;
        QTest::newRow("admin apaga gerente")              << 1 << "apagar gerente" << false;
        QTest::newRow("admin troca o proprio nome")       << 1 << "proprio nome" << false;
        QTest::newRow("garcom troca a propria senha")     << 64 << "propria senha" << true;
        // clang-format on
    }
    void quemAlteraQuem()
    {
        QFETCH(int, quem);
        QFETCH(QString, operacao);
        QFETCH(bool, permitido);
        const int eu = quem == 1 ? m_admin : quem == 2 ? m_gerente : quem == 4 ? m_caixa : inserirAntigo("g", 64, "x");
        logar(eu, quem);
        const QString antes = BancoTeste::valor("select group_concat(concat_ws('|', id_usuario, username, nome, tipo, "
                                                "ativo, password) order by id_usuario) from usuario")
                                  .toString();
        QString erro;
        bool feito = false;
        const auto gravar = [&](ContaUsuario c) { return ServicoUsuarios::gravar(c, &erro); };
        if (operacao.startsWith(QLatin1String("criar"))) {
            ContaUsuario c;
            c.username = QStringLiteral("novo");
            c.nome = QStringLiteral("Novo");
            c.senha = QStringLiteral("n1");
            c.tipo = operacao.endsWith(QLatin1String("admin")) ? 1 : 4;
            feito = gravar(c);
        } else if (operacao == "promover a si") {
            ContaUsuario c = conta(eu);
            c.tipo = 1;
            feito = gravar(c);
        } else if (operacao.startsWith(QLatin1String("senha do"))) {
            ContaUsuario c = conta(operacao.endsWith(QLatin1String("admin")) ? m_admin : m_gerente);
            c.senha = QStringLiteral("tomada");
            feito = gravar(c);
        } else if (operacao == "propria senha") {
            ContaUsuario c = conta(eu);
            c.senha = QStringLiteral("nova");
            feito = gravar(c);
            if (feito)
                QCOMPARE(ServicoUsuarios::entrar(c.username, "nova").status, ResultadoLogin::Status::Entrou);
        } else if (operacao == "so a propria senha") {
            // Only the password given: the rest of the row stays as it is.
            const QString dados = linha(eu);
            ContaUsuario c;
            c.idUsuario = eu;
            c.senha = QStringLiteral("nova");
            feito = gravar(c);
            QCOMPARE(linha(eu), dados);
        } else if (operacao == "proprio nome") {
            ContaUsuario c = conta(eu);
            c.nome = QStringLiteral("Outro Nome");
            c.senha = QStringLiteral("nova");
            feito = gravar(c);
        } else if (operacao.startsWith(QLatin1String("apagar"))) {
            const int alvo = operacao.endsWith(QLatin1String("caixa")) ? m_outroCaixa
                : operacao.endsWith(QLatin1String("admin"))            ? m_admin
                                                                       : m_gerente;
            feito = ServicoUsuarios::apagar(alvo, &erro);
        } else if (operacao.startsWith(QLatin1String("inativar"))) {
            const int alvo = operacao.endsWith(QLatin1String("caixa")) ? m_outroCaixa : m_admin;
            bool recusou = false;
            QVERIFY(ServicoUsuarios::mudarAtivo({alvo}, 0, eu, &recusou) || recusou);
            feito = !recusou;
        } else {
            QFAIL(qPrintable(operacao));
        }
        QCOMPARE(feito, permitido);
        const QString depois = BancoTeste::valor("select group_concat(concat_ws('|', id_usuario, username, nome, "
                                                 "tipo, ativo, password) order by id_usuario) from usuario")
                                   .toString();
        if (!permitido) {
            QVERIFY(!erro.isEmpty() || operacao.startsWith(QLatin1String("inativar")));
            QCOMPARE(depois, antes);
        } else {
            QVERIFY(depois != antes);
        }
    }

    // A user name is one user's: a new user, or a user renamed, with a name another has (in
    // any letter case) is refused with the name; a name given at the same moment by another
    // station (its key already taken) too. The name of a deleted user is free again.
    void nomeDeUmSoUsuario()
    {
        logar(m_admin, 1);
        const QString caixa = linha(m_caixa);
        const auto novo = [](const QString &nome, QString *erro) {
            ContaUsuario c;
            c.username = nome;
            c.nome = QStringLiteral("Novo");
            c.senha = QStringLiteral("s1");
            c.tipo = 4;
            c.chave = novaChaveGravacao();
            StatusUsuario st = StatusUsuario::Falhou;
            return ServicoUsuarios::gravar(c, erro, &st) && st == StatusUsuario::Gravado;
        };
        QString erro;
        QVERIFY(!novo(QStringLiteral("CAIXA"), &erro));
        QCOMPARE(erro, QStringLiteral("Já existe um usuário com o nome \"CAIXA\". Escolha outro nome de usuário."));
        QCOMPARE(linha(m_caixa), caixa);

        ContaUsuario renomeado = conta(m_outroCaixa);
        renomeado.username = QStringLiteral("caixa");
        QVERIFY(!ServicoUsuarios::gravar(renomeado, &erro));
        QCOMPARE(linha(m_outroCaixa), QStringLiteral("caixa2|Nome caixa2|4"));

        // Another station gave the name a moment ago: its key is there, its row not yet seen.
        QVERIFY(BancoTeste::exec("insert into usuario_nome (username, id_usuario) values ('BIA', 999)"));
        const int antes = BancoTeste::valor("select count(*) from usuario").toInt();
        QVERIFY(!novo(QStringLiteral("BIA"), &erro));
        QVERIFY(erro.contains(QStringLiteral("\"BIA\"")));
        QCOMPARE(BancoTeste::valor("select count(*) from usuario").toInt(), antes);

        QVERIFY(novo(QStringLiteral("CARLA"), &erro));
        const int carla = BancoTeste::valor("select id_usuario from usuario where username='CARLA'").toInt();
        QCOMPARE(BancoTeste::valor("select id_usuario from usuario_nome where username='CARLA'").toInt(), carla);
        QVERIFY(ServicoUsuarios::apagar(carla, &erro));
        QVERIFY(novo(QStringLiteral("CARLA"), &erro));
    }
};

QTEST_GUILESS_MAIN(TstServicoUsuarios)
#include "tst_servicousuarios.moc"
