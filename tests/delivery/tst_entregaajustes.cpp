/*
 * Runs Qt Test checks on the delivery settings window (Entrega) against a test database that is
 * built fresh for each test function. Each test opens the window through abrir and finds widgets
 * by object name. It types times, clicks buttons or emits view signals, then compares the dialog
 * texts gathered by RespondeDialogos with the rows stored in config, faixakm and extracondo. init
 * creates the schema and sets the session tipo before every test, and cleanup destroys the
 * database, so rows and triggers from one test never reach the next. Keypad answers come from
 * teclado handlers, which must be set before the click that opens the keypad.
 */
#include "support/bancoteste.h"
#include "support/janelaentrega.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "core/globais.h"
#include "data/qu_config.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>
#include <memory>

// The shifts, the distance pricing settings and bands, and the extra fee per district.
class TstEntregaAjustes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Finds the child of type T by object name through filho. The qPrintable buffer lives only
    // until the end of the full expression, which is enough here because filho returns before
    // then.
    template <class T>
    static T *w(QWidget &e, const QString &nome)
    {
        return filho<T>(&e, qPrintable(nome));
    }
    // Returns the caption of a button, which is where the window shows its formatted stored
    // values.
    static QString botao(QWidget &e, const char *nome) { return w<QPushButton>(e, nome)->text(); }
    // Reads config.valor for tag number t. The tests take a null result to mean the window never
    // wrote that tag.
    static QVariant tag(int t)
    {
        return BancoTeste::valor(QStringLiteral("select valor from config where tag=%1").arg(t));
    }
    // Passes porBairro and base straight through to abrirEntrega. Only extrasPorBairro gives a
    // base name.
    static std::unique_ptr<Entrega> abrir(bool porBairro = false, const QString &base = QString())
    {
        return abrirEntrega(porBairro, base);
    }
    // Sets the four time edits in the order start 1, end 1, start 2, end 2, parsing each text as
    // "hh:mm".
    static void horas(Entrega &e, const char *s1, const char *e1, const char *s2, const char *e2)
    {
        const char *nomes[] = {"timeEdit_startTurno1", "timeEdit_endTurno1", "timeEdit_startTurno2",
                               "timeEdit_endTurno2"};
        const char *valores[] = {s1, e1, s2, e2};
        for (int i = 0; i < 4; ++i)
            w<QTimeEdit>(e, nomes[i])->setTime(QTime::fromString(valores[i], "hh:mm"));
    }
    // "N" or "R" per position, from the checked buttons.
    static QString marcados(Entrega &e)
    {
        // Gives 14 characters, two per day from Monday to Sunday, with shift 1 before shift 2. Day
        // k shift 1 sits at position 2k and shift 2 at 2k+1. For example, Wednesday shift 2 is
        // position 5. "?" means both buttons of the pair, or neither, are checked.
        const QStringList dias = {"seg", "ter", "qua", "qui", "sex", "sab", "dom"};
        QString r;
        for (const QString &d : dias)
            for (const QString &sufixo : {QString(), QStringLiteral("_2")}) {
                const bool normal = w<QRadioButton>(e, "radioButton_" + d + "Normal" + sufixo)->isChecked();
                const bool reduzida = w<QRadioButton>(e, "radioButton_" + d + "Red" + sufixo)->isChecked();
                r += normal == reduzida ? QStringLiteral("?") : normal ? QStringLiteral("N") : QStringLiteral("R");
            }
        return r;
    }
    // Creates a trigger named recusa_<momento>_<tabela> that raises SQLSTATE 45000 for each row
    // matching condicao, so the window's write fails. The trigger lasts until cleanup drops the
    // database. Because QVERIFY2 returns only from this helper, a failed create does not stop the
    // calling test.
    static void gatilhoRecusando(const char *tabela, const char *momento, const char *condicao)
    {
        QSqlQuery q;
        QVERIFY2(q.exec(QStringLiteral("create trigger recusa_%2_%1 before %2 on %1 for each row begin if %3 then "
                                       "signal sqlstate '45000' set message_text='recusado'; end if; end")
                            .arg(QLatin1String(tabela), QLatin1String(momento), QLatin1String(condicao))),
                 qPrintable(q.lastError().text()));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Every test runs with session tipo 1.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    // --- Shifts -------------------------------------------------------------------

    void turnosDeBancoNovo()
    {
        RespondeDialogos r;
        auto e = abrir();
        QCOMPARE(r.textos(), QStringList()); // shift 2 off shows as its disabled buttons, no box
        QCOMPARE(w<QTimeEdit>(*e, "timeEdit_endTurno1")->time(), QTime(23, 59));
        QCOMPARE(marcados(*e), QString(14, QLatin1Char('N')));
        QVERIFY(!w<QRadioButton>(*e, "radioButton_domRed_2")->isEnabled());
        QVERIFY(w<QRadioButton>(*e, "radioButton_domRed")->isEnabled());
        clicar(*e, "pushButton_salvar");
        QCOMPARE(r.textos(), QStringList{"Turno 2 desabilitado!"}); // a save says it
        // A new database stores shift 1 as 00:00-23:59 and shift 2 with equal start and end, which
        // is the off state. Every flag is 1, shown as normal.
        QCOMPARE(tag(45).toString(), QStringLiteral("00:00-23:59-00:00-00:00"));
        QCOMPARE(tag(46).toString(), QStringLiteral("1:1:1:1:1:1:1:1:1:1:1:1:1:1"));
    }

    // Each row gives the four typed times, the expected dialog text (empty means no box), and the
    // expected tag 45 text (empty means nothing is saved). Shift 2 may start exactly when shift 1
    // ends, but it is refused if it starts an hour earlier. Equal times for shift 2 still save,
    // with the warning box.
    void paresDeTurnos_data()
    {
        QTest::addColumn<QStringList>("horas");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("gravado");
        // clang-format off
        QTest::newRow("turno 1 vazio") << QStringList{"08:00", "08:00", "00:00", "00:00"}
                                       << QString::fromUtf8("Erro na definição de Turno 1") << QString();
        QTest::newRow("turno 1 invertido") << QStringList{"18:00", "11:00", "00:00", "00:00"}
                                           << QString::fromUtf8("Erro na definição de Turno 1") << QString();
        QTest::newRow("encostados") << QStringList{"11:00", "18:00", "18:00", "23:00"} << QString()
                                    << "11:00-18:00-18:00-23:00";
        QTest::newRow("sobrepostos") << QStringList{"11:00", "18:00", "17:00", "23:00"}
                                     << QString::fromUtf8("Erro na definição de Turno 2") << QString();
        QTest::newRow("turno 2 invertido") << QStringList{"11:00", "18:00", "23:00", "19:00"}
                                           << QString::fromUtf8("Erro na definição de Turno 2") << QString();
        QTest::newRow("turno 2 desligado") << QStringList{"11:00", "18:00", "17:00", "17:00"}
                                           << "Turno 2 desabilitado!" << "11:00-18:00-17:00-17:00";
        // clang-format on
    }
    void paresDeTurnos()
    {
        QFETCH(QStringList, horas);
        QFETCH(QString, aviso);
        QFETCH(QString, gravado);
        RespondeDialogos r;
        auto e = abrir();
        // Drops the texts gathered while opening, so only the boxes raised by saving are compared.
        r.limpar();
        // Needs the class qualifier because the fetched local horas hides the static helper.
        TstEntregaAjustes::horas(*e, qPrintable(horas[0]), qPrintable(horas[1]), qPrintable(horas[2]),
                                 qPrintable(horas[3]));
        // Equal start and end of shift 2 switch its buttons off as they are typed.
        QCOMPARE(w<QRadioButton>(*e, "radioButton_segRed_2")->isEnabled(), horas[2] != horas[3]);
        clicar(*e, "pushButton_salvar");
        QCOMPARE(r.textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        QCOMPARE(tag(45).toString(), gravado);
        // Tag 46 is written exactly when tag 45 is, so both stay null on a refused save.
        QCOMPARE(tag(46).isNull(), gravado.isEmpty());
    }

    void posicaoDaBandeira()
    {
        RespondeDialogos r;
        auto e = abrir();
        horas(*e, "11:00", "18:00", "18:00", "23:00");
        w<QRadioButton>(*e, "radioButton_quaRed_2")->click();
        // Clicking reduced and then normal for Sunday shift 1 checks that the last click in a pair
        // wins.
        w<QRadioButton>(*e, "radioButton_domRed")->click();
        w<QRadioButton>(*e, "radioButton_domNormal")->click();
        clicar(*e, "pushButton_salvar");
        // The sixth value, 2, is Wednesday shift 2 set to reduced. Every other value stays 1.
        QCOMPARE(tag(46).toString(), QStringLiteral("1:1:1:1:1:2:1:1:1:1:1:1:1:1"));
        QCOMPARE(marcados(*e), QStringLiteral("NNNNNRNNNNNNNN"));

        // Reopened: the stored flags show, "3" as reduced too.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, "2:1:1:1:1:2:1:1:1:1:1:1:3:1"));
        e = abrir();
        QCOMPARE(marcados(*e), QStringLiteral("RNNNNRNNNNNNRN"));
    }

    // Texts shorter than the format open with the missing positions at their defaults.
    void turnosCurtos()
    {
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TurnosEntrega, "11:00-18:00"));
        // Only the first three flags are given, so marcados should read "RRN" and then the default
        // "N".
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, "2:2:1"));
        RespondeDialogos r;
        auto e = abrir();
        QCOMPARE(r.textos(), QStringList());
        QCOMPARE(w<QTimeEdit>(*e, "timeEdit_startTurno1")->time(), QTime(11, 0));
        QCOMPARE(w<QTimeEdit>(*e, "timeEdit_endTurno1")->time(), QTime(18, 0));
        QCOMPARE(marcados(*e).left(4), QStringLiteral("RRNN")); // shift 2 off still shows its flags
        clicar(*e, "pushButton_salvar");
        QCOMPARE(tag(45).toString(), QStringLiteral("11:00-18:00-00:00-00:00"));
        // Saving pads both texts to the full 4 times and 14 flags.
        QCOMPARE(tag(46).toString(), QStringLiteral("2:2:1:1:1:1:1:1:1:1:1:1:1:1"));
    }

    void turnosGravamJuntos()
    {
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TurnosEntrega, "10:00-20:00-00:00-00:00"));
        // Refuses only the insert of tag 46. Tag 45 already exists and changes by update, so
        // keeping its old text shows that the two writes fail together.
        gatilhoRecusando("config", "insert", "new.tag=46");
        RespondeDialogos r;
        auto e = abrir();
        horas(*e, "09:00", "20:00", "00:00", "00:00");
        clicar(*e, "pushButton_salvar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(tag(45).toString(), QStringLiteral("10:00-20:00-00:00-00:00"));
        QVERIFY(tag(46).isNull());
    }

    // --- Distance pricing -----------------------------------------------------------

    void ajustesDaDistancia()
    {
        RespondeDialogos r;
        auto e = abrir();
        // Captions on a new database, before any value is stored.
        QCOMPARE(botao(*e, "pushButton_precokm"), QStringLiteral("R$0.00/Km"));
        QCOMPARE(botao(*e, "pushButton_kmminimo"), QStringLiteral("R$0.00 (min)"));
        QCOMPARE(botao(*e, "pushButton_redkm"), QStringLiteral("0% (taxa red)"));

        // The three answers are used in order, one for each keypad opened by the three clicks
        // below.
        r.setTratador(teclado({"2.5", "8", "12.5"}));
        clicar(*e, "pushButton_precokm");
        clicar(*e, "pushButton_kmminimo");
        clicar(*e, "pushButton_redkm");
        QCOMPARE(tag(TagConfig::TaxaKm).toString(), QStringLiteral("2.50"));
        QCOMPARE(tag(TagConfig::TaxaMinimaKm).toString(), QStringLiteral("8.00"));
        // The reduced rate 12.5 is stored and shown as 12, without the fraction.
        QCOMPARE(tag(TagConfig::TaxaReduzida).toString(), QStringLiteral("12"));
        QCOMPARE(botao(*e, "pushButton_precokm"), QStringLiteral("R$2.50/Km"));
        QCOMPARE(botao(*e, "pushButton_kmminimo"), QStringLiteral("R$8.00 (min)"));
        QCOMPARE(botao(*e, "pushButton_redkm"), QStringLiteral("12% (taxa red)"));

        // Reopened with the stored values.
        e = abrir();
        QCOMPARE(botao(*e, "pushButton_precokm"), QStringLiteral("R$2.50/Km"));
        QCOMPARE(botao(*e, "pushButton_redkm"), QStringLiteral("12% (taxa red)"));

        // A keypad closed without Enter writes the value again.
        QVERIFY(BancoTeste::exec("update config set valor='9.99' where tag=55"));
        r.setTratador(teclado({QString()}));
        clicar(*e, "pushButton_precokm");
        QCOMPARE(tag(TagConfig::TaxaKm).toString(), QStringLiteral("2.50"));

        // A write the database refuses: the button keeps what is stored.
        gatilhoRecusando("config", "update", "true");
        r.setTratador(teclado({"3"}));
        clicar(*e, "pushButton_precokm");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(botao(*e, "pushButton_precokm"), QStringLiteral("R$2.50/Km"));
        QCOMPARE(tag(TagConfig::TaxaKm).toString(), QStringLiteral("2.50"));
    }

    void faixasDeKm()
    {
        RespondeDialogos r;
        auto e = abrir();
        auto *lista = w<QTableView>(*e, "tableView_faixakm");

        clicar(*e, "pushButton_faixakm");
        // Saving a band before any km is set gives this box and writes nothing.
        QCOMPARE(r.textos().last(), QStringLiteral("Valor km vazio"));

        // 0 is refused and the limit stays; the same value again does nothing.
        r.setTratador(teclado({"5", "0", "5"}));
        clicar(*e, "pushButton_km");
        QCOMPARE(botao(*e, "pushButton_km"), QStringLiteral("5.0 km"));
        r.limpar();
        clicar(*e, "pushButton_km");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Valor inválido!!!"));
        QCOMPARE(botao(*e, "pushButton_km"), QStringLiteral("5.0 km"));
        r.limpar();
        clicar(*e, "pushButton_km");
        QVERIFY(!r.textos().contains(QString::fromUtf8("Valor inválido!!!")));
        QCOMPARE(botao(*e, "pushButton_km"), QStringLiteral("5.0 km"));

        // A band saved without a fee is (5, 0); the editor starts over.
        clicar(*e, "pushButton_faixakm");
        // concat shows km and preco with two decimals as stored.
        QCOMPARE(BancoTeste::valor("select concat(km, '/', preco) from faixakm").toString(),
                 QStringLiteral("5.00/0.00"));
        QCOMPARE(botao(*e, "pushButton_km"), QStringLiteral("km"));
        QCOMPARE(botao(*e, "pushButton_precokm_2"), QStringLiteral("R$"));
        QCOMPARE(botao(*e, "pushButton_faixakm"), QStringLiteral("Nova"));

        // A fee of 1,000.00 or more is edited from the stored number.
        QVERIFY(BancoTeste::exec("insert into faixakm (km, preco) values (3, 1000.00)"));
        e = abrir();
        lista = w<QTableView>(*e, "tableView_faixakm");
        // Column 2 shows the fee with a thousands separator. The checks assume row 0 is the lowest
        // km, here 3.
        QCOMPARE(lista->model()->index(0, 2).data().toString(), QStringLiteral("1,000.00"));
        // Emitting clicked on a cell selects that band for editing, and the save button turns to
        // "Ok".
        emit filho<QTableView>(*e, "tableView_faixakm")->clicked(lista->model()->index(0, 1));
        QCOMPARE(botao(*e, "pushButton_faixakm"), QStringLiteral("Ok"));
        QCOMPARE(botao(*e, "pushButton_precokm_2"), QStringLiteral("R$1000.00"));
        r.setTratador(teclado({"4"}));
        clicar(*e, "pushButton_km");
        // Saving the edited band replaces km 3 with 4 and keeps its 1000.00 fee.
        clicar(*e, "pushButton_faixakm");
        QCOMPARE(BancoTeste::valor("select concat(km, '/', preco) from faixakm where km=4").toString(),
                 QStringLiteral("4.00/1000.00"));
        QCOMPARE(botao(*e, "pushButton_faixakm"), QStringLiteral("Nova"));

        // Deleting asks first.
        emit filho<QTableView>(*e, "tableView_faixakm")->clicked(lista->model()->index(0, 1));
        r.responder(QString::fromUtf8("Não"));
        clicar(*e, "pushButton_apagafaixakm");
        // Answering "Não" keeps both bands.
        QCOMPARE(BancoTeste::valor("select count(*) from faixakm").toInt(), 2);
        emit filho<QTableView>(*e, "tableView_faixakm")->clicked(lista->model()->index(0, 1));
        r.responder("Sim");
        clicar(*e, "pushButton_apagafaixakm");
        // Row 0 is now km 4, so "Sim" leaves only the band at 5.
        QCOMPARE(BancoTeste::valor("select group_concat(km) from faixakm").toString(), QStringLiteral("5.00"));
        QCOMPARE(lista->model()->rowCount(), 1);
    }

    // --- Extras per district --------------------------------------------------------

    void extrasPorBairro_data()
    {
        // Each row gives the base name passed to abrir and the key expected in extracondo for the
        // first district of that base.
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("chave");
        QTest::newRow("base original") << "CEPORG" << 1001;
        QTest::newRow("base nova") << "CEPNOVO" << 10;
    }
    void extrasPorBairro()
    {
        QFETCH(QString, base);
        QFETCH(int, chave);
        RespondeDialogos r;
        auto e = abrir(false, base);
        auto *bairros = w<QTableView>(*e, "tableView_bairros_2");
        auto *extras = w<QTableView>(*e, "tableView_extrabairros");
        QCOMPARE(bairros->model()->rowCount(), 2);
        const QModelIndex consolacao = bairros->model()->index(0, 0);
        QCOMPARE(consolacao.data().toString(), QString::fromUtf8("Consolação"));
        emit filho<QTableView>(*e, "tableView_bairros_2")->doubleClicked(consolacao);
        emit filho<QTableView>(*e, "tableView_bairros_2")->doubleClicked(consolacao);
        // The second double-click adds no duplicate, so group_concat holds one key.
        QCOMPARE(BancoTeste::valor("select group_concat(bai_nu_sequencial) from extracondo").toInt(), chave);
        QCOMPARE(extras->model()->rowCount(), 1);
        // A new extra starts at 0.00.
        QCOMPARE(extras->model()->index(0, 2).data().toString(), QStringLiteral("0.00"));

        QStringList mostrados;
        // mostrados records the text each keypad opens with. The second answer, an empty string,
        // closes the keypad without a value.
        r.setTratador(teclado({"1250.5", QString()}, &mostrados));
        emit filho<QTableView>(*e, "tableView_extrabairros")->doubleClicked(extras->model()->index(0, 1));
        QCOMPARE(extras->model()->index(0, 2).data().toString(), QStringLiteral("1,250.50"));
        // The keypad opens on the stored amount, not on the shown text; closed, nothing is written.
        emit filho<QTableView>(*e, "tableView_extrabairros")->doubleClicked(extras->model()->index(0, 1));
        QCOMPARE(mostrados, QStringList({QString(), "1250.50"}));
        QCOMPARE(BancoTeste::valor("select extra from extracondo").toDouble(), 1250.5);

        // An extra already in the table counts even when the list does not show it.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into extracondo (bai_nu_sequencial, extra) values (%1, 2)").arg(chave + 1)));
        // Double-clicking that district adds no row, so the count stays 2, and the reloaded list
        // shows both extras.
        emit filho<QTableView>(*e, "tableView_bairros_2")->doubleClicked(bairros->model()->index(1, 0));
        QCOMPARE(BancoTeste::valor("select count(*) from extracondo").toInt(), 2);
        QCOMPARE(extras->model()->rowCount(), 2);

        // Selects both extras so that one delete covers them.
        extras->selectAll();
        r.responder(QString::fromUtf8("Não"));
        clicar(*e, "pushButton_delbairro");
        QCOMPARE(BancoTeste::valor("select count(*) from extracondo").toInt(), 2);
        r.responder("Sim");
        clicar(*e, "pushButton_delbairro");
        QCOMPARE(BancoTeste::valor("select count(*) from extracondo").toInt(), 0);
        r.limpar();
        clicar(*e, "pushButton_delbairro"); // empty list: no question
        // quantidade counts the boxes raised since limpar.
        QCOMPARE(r.quantidade(), 0);
    }
};

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstEntregaAjustes)
#include "tst_entregaajustes.moc"
