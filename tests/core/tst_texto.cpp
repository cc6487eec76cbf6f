/*
 * Exercises the text, formatting, document-check and money helpers, mostly through data-driven
 * rows whose expected strings fix each rule. Time-dependent helpers read the clock through
 * Relogio: tests pin it with Relogio::fixar and cleanup releases it after each test function. The
 * ambienteSat test changes the shared configuracoes() object and restores it before returning.
 * Money results are compared as Dinheiro, exact to the cent.
 */
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/texto.h"

#include <QtTest>
#include <cmath>

class TstTexto : public QObject
{
    Q_OBJECT

    static QDateTime momento(int a, int m, int d, int h, int mi, int s = 0)
    {
        return QDateTime(QDate(a, m, d), QTime(h, mi, s));
    }
    // Happy-hour prices: 1000 cents normal, 750 promotional.
    static constexpr Dinheiro normal = Dinheiro::centavos(1000);
    static constexpr Dinheiro promocao = Dinheiro::centavos(750);

private slots:
    // Releases the pinned clock so a time set by one test is not seen by the next.
    void cleanup() { Relogio::liberar(); }

    void acentos_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saida");
        // clang-format off
        QTest::newRow("maiusculas e cedilha") << QString::fromUtf8("AÇÃO ção") << "AcAO cao";
        QTest::newRow("todas as vogais") << QString::fromUtf8("ÁÀÂÃ ÉÈÊẼ ÍÌÎĨ ÓÒÔÕ ÚÙÛŨ")
                                         << "AAAA EEEE IIII OOOO UUUU";
        QTest::newRow("minusculas") << QString::fromUtf8("áàâã éèêẽ íìîĩ óòõô úùũû")
                                    << "aaaa eeee iiii oooo uuuu";
        // Only the accents in the rows above are stripped; Ä, ñ, Ü and ß stay.
        QTest::newRow("outras ficam") << QString::fromUtf8("Äñ Ü ß") << QString::fromUtf8("Äñ Ü ß");
        QTest::newRow("vazio") << "" << "";
        // clang-format on
    }
    void acentos()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        QCOMPARE(removeAcentos(entrada), saida);
    }

    void decimais_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        // clang-format off
        QTest::newRow("virgula") << "1,5" << "1.5" << true;
        QTest::newRow("dois pontos") << "1.2.3" << "1.2.3" << false;
        QTest::newRow("letra") << "1a" << "1a" << false;
        QTest::newRow("letra acentuada") << QString::fromUtf8("1é") << QString::fromUtf8("1é") << false;
        QTest::newRow("virgula e ponto") << "1.234,5" << "1.234.5" << false;
        QTest::newRow("sinal e brancos") << "- 3,0 $" << "- 3.0 $" << true;
        // clang-format on
    }
    void decimais()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        // r starts opposite to the expected flag, proving validaDecimal writes it in both cases.
        bool r = !ok;
        QCOMPARE(validaDecimal(r, entrada), texto);
        QCOMPARE(r, ok);
    }

    void textoParaValor_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<double>("valor");
        // The comma is read as a thousands separator and dropped, so "1,5" is 15; unreadable or
        // empty text gives 0.
        QTest::newRow("milhar") << "1,234.50" << 1234.5;
        QTest::newRow("virgula some") << "1,5" << 15.0;
        QTest::newRow("lixo") << "abc" << 0.0;
        QTest::newRow("vazio") << "" << 0.0;
        QTest::newRow("negativo") << "-2.25" << -2.25;
    }
    void textoParaValor()
    {
        QFETCH(QString, entrada);
        QFETCH(double, valor);
        QCOMPARE(::textoParaValor(entrada), valor);
    }

    void filtrosDeCaracteres()
    {
        QCOMPARE(somenteNumeros(QStringLiteral("(11) 98877-6655")), QStringLiteral("11988776655"));
        // The ASCII letter goes but the tab and ç stay, so this does not reduce text to digits
        // alone.
        QCOMPARE(somenteNumeros(QString::fromUtf8("a1\tç2")), QString::fromUtf8("1\tç2"));
        // Characters outside Latin-1 (€ and Ẽ) are dropped while their spaces stay, leaving two
        // spaces before x.
        QCOMPARE(somenteLatin1(QString::fromUtf8("São€ Ẽ x")), QString::fromUtf8("São  x"));
        QCOMPARE(codificaUrl(QString()), QString());
        // ç becomes its two UTF-8 bytes; space and slash are escaped, ~ - . _ are left.
        QCOMPARE(codificaUrl(QString::fromUtf8("a b/ç~-._")), QStringLiteral("a%20b%2F%C3%A7~-._"));
        QCOMPARE(virgulaParaPonto(QStringLiteral("1,2,3")), QStringLiteral("1.2.3"));
    }

    void mascaras_data()
    {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        // The CPF mask needs exactly 11 digits and the CNPJ mask 14; other lengths come back
        // unchanged.
        QTest::newRow("cpf") << formataCpfCnpj("52998224725", true) << "529.982.247-25";
        QTest::newRow("cpf curto fica") << formataCpfCnpj("5299822472", true) << "5299822472";
        QTest::newRow("cnpj") << formataCpfCnpj("11222333000181", false) << "11.222.333/0001-81";
        QTest::newRow("cnpj com 11 fica") << formataCpfCnpj("52998224725", false) << "52998224725";
        // Phone mask by digit count: 8 gives XXXX-XXXX, 9 adds a leading digit and dot, 10 adds
        // the area code in parentheses, 11 does both; blanks and punctuation are stripped first.
        QTest::newRow("fone 8") << formataFone("88776655") << "8877-6655";
        QTest::newRow("fone 9") << formataFone("988776655") << "9.8877-6655";
        QTest::newRow("fone 10") << formataFone("1188776655") << "(11)8877-6655";
        QTest::newRow("fone 11") << formataFone("11988776655") << "(11)9.8877-6655";
        QTest::newRow("fone pontuado") << formataFone(" (11) 98877-6655 ") << "(11)9.8877-6655";
        // Other lengths still go through the mask: 12 digits give empty parentheses, 6 and 3 put
        // the dash four digits from the end.
        QTest::newRow("fone 12") << formataFone("551198877665") << "()1.9887-7665";
        QTest::newRow("fone 6") << formataFone("123456") << "12-3456";
        QTest::newRow("fone 3") << formataFone("123") << "-123";
        // A CEP gets its dash after five digits when 8 digits remain once dots, blanks and dash
        // are dropped; 4 digits come back as given.
        QTest::newRow("cep") << formataCep("49650000") << "49650-000";
        QTest::newRow("cep curto") << formataCep("4965") << "4965";
        QTest::newRow("cep com traço") << formataCep("39825-979") << "39825-979";
        QTest::newRow("cep com brancos") << formataCep(" 39825-979 ") << "39825-979";
        QTest::newRow("cep com ponto") << formataCep("39.825-979") << "39825-979";
        QTest::newRow("cep de oito dígitos") << formataCep("39825979") << "39825-979";
        QTest::newRow("cep vazio") << formataCep("") << "";
        // Padding goes between prefix and value up to the width: 2 + 3 spaces + 5 = 10; a longer
        // value is not cut.
        QTest::newRow("alinha") << alinhaDireita("12,50", "R$", 10) << "R$   12,50";
        QTest::newRow("alinha sem cortar") << alinhaDireita("123456", "R$", 5) << "R$123456";
        // 2.005 to one decimal gives 2.0, written with a dot.
        QTest::newRow("numero") << formataNumero(2.005, 1) << "2.0";
        QTest::newRow("numero2") << formataNumero(1234.5, 2) << "1234.50";
        QTest::newRow("data hora") << formataDataHora("20240315", "134502") << "15/03/2024 - 13:45:02";
    }
    void mascaras()
    {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    void nomesEListas()
    {
        QCOMPARE(textoSe(true, "x"), QStringLiteral("x"));
        QCOMPARE(textoSe(false, "x"), QString());
        const QStringList l = {"a", "b"};
        QCOMPARE(itemLista(1, l), QStringLiteral("b"));
        QCOMPARE(itemLista(2, l), QString());
        // Indexes past the end or negative give empty text.
        QCOMPARE(itemLista(-1, l), QString());
        QCOMPARE(linhaUtf8(QString::fromUtf8("é")), QByteArray("\xc3\xa9\r\n"));
        // Days count from 1 for Monday to 7 for Sunday; 0 and 8 give empty text.
        QCOMPARE(nomeDiaSemana(1), QStringLiteral("Segunda-Feira"));
        QCOMPARE(nomeDiaSemana(6), QString::fromUtf8("Sábado"));
        QCOMPARE(nomeDiaSemana(7), QStringLiteral("Domingo"));
        QCOMPARE(nomeDiaSemana(0), QString());
        QCOMPARE(nomeDiaSemana(8), QString());
    }

    void ambienteSat()
    {
        // The shared setting is saved and put back so other tests see it unchanged.
        const QString antes = configuracoes().ambienteSat;
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        // Uppercase "PRODUCAO" selects the first argument; lowercase "producao" and
        // "DESENVOLVIMENTO" select the second.
        QCOMPARE(selecionaAmbienteSat("p", "t"), QStringLiteral("p"));
        configuracoes().ambienteSat = QStringLiteral("producao");
        QCOMPARE(selecionaAmbienteSat("p", "t"), QStringLiteral("t"));
        configuracoes().ambienteSat = QStringLiteral("DESENVOLVIMENTO");
        QCOMPARE(selecionaAmbienteSat("p", "t"), QStringLiteral("t"));
        configuracoes().ambienteSat = antes;
    }

    void pendentes()
    {
        QStringList nomes, vazios;
        for (int i = 0; i < 12; ++i) {
            nomes << QStringLiteral("n%1").arg(i);
            vazios << QString();
        }
        // Names with an empty value are joined with ", ", and a line break follows the items at
        // input index 0 and 10, here n0 and n10.
        QCOMPARE(listaPendentes(nomes, vazios), QStringLiteral("n0\n, n1, n2, n3, n4, n5, n6, n7, n8, n9, n10\n, n11"));
        QStringList alguns = vazios;
        alguns[0] = "x";
        alguns[1] = "y";
        alguns[10] = "z";
        // With n0, n1 and n10 filled, no listed name sits at index 0 or 10, so no breaks appear.
        QCOMPARE(listaPendentes(nomes, alguns), QStringLiteral("n2, n3, n4, n5, n6, n7, n8, n9, n11"));
    }

    void documentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cpf");
        QTest::addColumn<bool>("valido");
        QTest::newRow("cpf valido") << "52998224725" << true << true;
        QTest::newRow("cpf com brancos") << " 52998224725 " << true << true;
        QTest::newRow("cpf 1o digito errado") << "52998224735" << true << false;
        QTest::newRow("cpf 2o digito errado") << "52998224726" << true << false;
        QTest::newRow("cpf de dez digitos errado") << "1234567891" << true << false;
        // Ten digits get a leading zero, 04135703046, whose check digits are right.
        QTest::newRow("cpf completado com zeros") << "4135703046" << true << true; // 04135703046
        QTest::newRow("cpf vazio recusado") << "" << true << false;
        QTest::newRow("cpf so brancos recusado") << "   " << true << false;
        // Eleven equal digits satisfy the check-digit arithmetic yet are refused.
        QTest::newRow("cpf onze uns recusado") << "11111111111" << true << false;
        QTest::newRow("cpf zero recusado") << "0" << true << false;
        QTest::newRow("cnpj valido") << "11222333000181" << false << true;
        QTest::newRow("cnpj errado") << "11222333000182" << false << false;
        // An empty CNPJ is accepted while an empty CPF is refused.
        QTest::newRow("cnpj vazio passa") << "" << false << true;
    }
    void documentos()
    {
        QFETCH(QString, texto);
        QFETCH(bool, cpf);
        QFETCH(bool, valido);
        QCOMPARE(cpf ? validaCPF(texto) : validaCNPJ(texto), valido);
    }

    void email_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("simples") << "ana@loja.com.br" << true;
        QTest::newRow("maiusculas") << "ANA.S+1@LOJA.COM" << true;
        QTest::newRow("sem arroba") << "ana.loja.com" << false;
        // A five-letter last domain part is refused, and the whole text must be the address, not
        // merely contain one.
        QTest::newRow("dominio longo") << "ana@loja.store" << false;
        QTest::newRow("texto em volta") << "x ana@loja.com" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void email()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(validaEmail(texto), valido);
    }

    void arredondamento_data()
    {
        QTest::addColumn<bool>("inteiro");
        QTest::addColumn<double>("entrada");
        QTest::addColumn<double>("saida");
        // arredonda rounds up to the next half when the flag is false, to the next whole when
        // true; a value already on that step stays.
        QTest::newRow("meio: inteiro fica") << false << 4.0 << 4.0;
        QTest::newRow("meio: 4.1") << false << 4.1 << 4.5;
        QTest::newRow("meio: 4.5 fica") << false << 4.5 << 4.5;
        QTest::newRow("meio: 4.6") << false << 4.6 << 5.0;
        QTest::newRow("meio: 2.3") << false << 2.3 << 2.5;
        QTest::newRow("meio: 2.7") << false << 2.7 << 3.0;
        QTest::newRow("inteiro: 4.1") << true << 4.1 << 5.0;
        QTest::newRow("inteiro: 4.0 fica") << true << 4.0 << 4.0;
        QTest::newRow("inteiro: 4.5") << true << 4.5 << 5.0;
        QTest::newRow("inteiro: 0.01") << true << 0.01 << 1.0;
        QTest::newRow("inteiro: 3.20") << true << 3.20 << 4.0;
        QTest::newRow("meio: 3.20") << false << 3.20 << 3.5;
        QTest::newRow("meio: 3.70") << false << 3.70 << 4.0;
        // Sums of prices carry binary noise past the cent; a sum that is whole or half in
        // cents must not step up because of it.
        QTest::newRow("soma inteira, meio") << false << 68.54 + 92.31 + 5.15 << 166.0;
        QTest::newRow("soma inteira, inteiro") << true << 68.54 + 92.31 + 5.15 << 166.0;
        QTest::newRow("soma inteira 548") << true << 266.99 + 263.66 + 17.35 << 548.0;
        QTest::newRow("soma inteira 433, meio") << false << 245.21 + 136.5 + 51.29 << 433.0;
        QTest::newRow("soma meia fica") << false << 278.86 + 54.29 + 40.35 << 373.5;
        QTest::newRow("soma meia, inteiro") << true << 210.53 + 151.43 + 6.54 << 369.0;
        // 0.1 + 0.2 reads as 0.30 at the cent, not a half or whole, so it steps up to 0.5, or 1.0
        // when whole.
        QTest::newRow("soma com centavo sobe") << false << 0.1 + 0.2 << 0.5;
        QTest::newRow("soma com centavo, inteiro") << true << 0.1 + 0.2 << 1.0;
        // 12.004 is 12.00 at the cent, already whole, so it stays.
        QTest::newRow("abaixo do centavo conta zero") << true << 12.004 << 12.0;
    }
    void arredondamento()
    {
        QFETCH(bool, inteiro);
        QFETCH(double, entrada);
        QFETCH(double, saida);
        const Dinheiro obtido = arredonda(inteiro, entrada);
        // Exact: a price a cent off is still a wrong price.
        QCOMPARE(obtido, Dinheiro::reais(saida));
        QVERIFY(!obtido.texto().startsWith('-') || saida < 0); // never "-0.00" on screen
    }

    void centavos_data()
    {
        QTest::addColumn<double>("entrada");
        QTest::addColumn<double>("saida");
        // Dinheiro::reais rounds to the cent half away from zero as the decimal reads, so 2.675,
        // held in binary just below that, still gives 2.68.
        QTest::newRow("meio centavo sobe") << 1.005 << 1.01;
        QTest::newRow("meio centavo negativo") << -1.005 << -1.01;
        QTest::newRow("2.675 como se lê") << 2.675 << 2.68;
        QTest::newRow("abaixo do meio") << 1.004 << 1.0;
        QTest::newRow("soma inteira com ruído") << 68.54 + 92.31 + 5.15 << 166.0;
        // 3 * 3.335 counts as 10.005, which goes up to 10.01.
        QTest::newRow("produto") << 3 * 3.335 << 10.01;
        QTest::newRow("não é número") << qQNaN() << 0.0;
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3;
        // The tiny negative noise of 0.3 - (0.1 + 0.2) must round to a zero with its sign bit
        // clear.
        QTest::newRow("diferença de ruído") << 0.3 - (0.1 + 0.2) << 0.0;
    }
    void centavos()
    {
        QFETCH(double, entrada);
        QFETCH(double, saida);
        const double obtido = Dinheiro::reais(entrada).emReais();
        QVERIFY2(obtido == saida, qPrintable(QString::number(obtido, 'g', 17)));
        QVERIFY(std::signbit(obtido) == std::signbit(saida)); // never "-0.00" on screen
    }

    void bitsENumeros()
    {
        // setFlag sets or clears the second argument in the third: 0x1 with 0x4 set is 0x5, 0x7
        // with 0x4 cleared is 0x3, clearing an absent bit leaves 0x7.
        QCOMPARE(setFlag(true, 0x4, 0x1), 0x5);
        QCOMPARE(setFlag(false, 0x4, 0x7), 0x3);
        QCOMPARE(setFlag(false, 0x8, 0x7), 0x7);
        // A multi-bit mask works the same: 0x6 set in 0x1 is 0x7, cleared from 0xF is 0x9.
        QCOMPARE(setFlag2(true, 0x6, 0x1), 0x7);
        QCOMPARE(setFlag2(false, 0x6, 0xF), 0x9);
        // numeroCurto keeps the last three digits but turns a remainder of 0 into 1000: 1999 gives
        // 999, while 2000, 1000 and 0 give 1000.
        const QList<QPair<int, int>> curtos = {{1999, 999}, {2000, 1000}, {1000, 1000}, {1001, 1},
                                               {7, 7},      {0, 1000},    {123456, 456}};
        for (const auto &c : curtos)
            QCOMPARE(numeroCurto(c.first), c.second);
    }

    void inicioDoDia_data()
    {
        QTest::addColumn<QString>("abertura");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QDateTime>("inicio");
        // calculaInicioDia returns, in epoch seconds, the latest opening time at or before the
        // pinned now: at 02:30 with opening 18:00 that is 18:00 of the day before.
        QTest::newRow("madrugada conta ontem") << "18:00" << momento(2024, 3, 10, 2, 30) << momento(2024, 3, 9, 18, 0);
        // Seconds are ignored: 18:00:59 lies in the opening minute itself, while 17:59:59 still
        // belongs to the day before.
        QTest::newRow("no minuto da abertura")
            << "18:00" << momento(2024, 3, 10, 18, 0, 59) << momento(2024, 3, 10, 18, 0);
        QTest::newRow("um minuto antes") << "18:00" << momento(2024, 3, 10, 17, 59, 59) << momento(2024, 3, 9, 18, 0);
        // Going back one day crosses into 29 February of the leap year.
        QTest::newRow("virada de mes") << "06:30" << momento(2024, 3, 1, 5, 0) << momento(2024, 2, 29, 6, 30);
        // An empty or unreadable opening falls back to midnight of the current day.
        QTest::newRow("abertura vazia") << "" << momento(2024, 3, 10, 2, 30) << momento(2024, 3, 10, 0, 0);
        QTest::newRow("abertura ilegivel") << "xx" << momento(2024, 3, 10, 2, 30) << momento(2024, 3, 10, 0, 0);
    }
    void inicioDoDia()
    {
        QFETCH(QString, abertura);
        QFETCH(QDateTime, agora);
        QFETCH(QDateTime, inicio);
        Relogio::fixar(agora);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(calculaInicioDia(abertura)), inicio);
    }

    void passou()
    {
        Relogio::fixar(momento(2024, 3, 10, 12, 0));
        const qint64 agora = Relogio::agoraSegundos();
        // True for the pinned now and the second before, false one second later.
        QVERIFY(passouHorario(agora));
        QVERIFY(passouHorario(agora - 1));
        QVERIFY(!passouHorario(agora + 1));
    }

    void happyHour_data()
    {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<int>("dias");
        QTest::addColumn<qint64>("preco");
        // Period 1-31 March 2024, every day from 18:00 to 20:00; 10 March is a Sunday.
        QTest::newRow("domingo com bit 64") << momento(2024, 3, 10, 19, 0) << 64 << qint64(750);
        QTest::newRow("domingo com bit 1") << momento(2024, 3, 10, 19, 0) << 1 << qint64(1000);
        QTest::newRow("segunda com bit 1") << momento(2024, 3, 11, 19, 0) << 1 << qint64(750);
        // The daily window takes the times of inicio and fim and includes both ends to the second:
        // 20:00:00 is in, 20:00:01 is out.
        QTest::newRow("inicio incluido") << momento(2024, 3, 11, 18, 0) << 127 << qint64(750);
        QTest::newRow("fim incluido") << momento(2024, 3, 11, 20, 0) << 127 << qint64(750);
        QTest::newRow("depois do horario") << momento(2024, 3, 11, 20, 0, 1) << 127 << qint64(1000);
        QTest::newRow("antes do horario") << momento(2024, 3, 11, 17, 59) << 127 << qint64(1000);
        // Dates outside the period keep the normal price even inside the daily window; 31 March is
        // still in.
        QTest::newRow("antes do periodo") << momento(2024, 2, 29, 19, 0) << 127 << qint64(1000);
        QTest::newRow("ultimo dia") << momento(2024, 3, 31, 19, 0) << 127 << qint64(750);
        QTest::newRow("depois do periodo") << momento(2024, 4, 1, 19, 0) << 127 << qint64(1000);
    }
    void happyHour()
    {
        QFETCH(QDateTime, agora);
        QFETCH(int, dias);
        QFETCH(qint64, preco);
        Relogio::fixar(agora);
        const qint64 inicio = momento(2024, 3, 1, 18, 0).toSecsSinceEpoch();
        const qint64 fim = momento(2024, 3, 31, 20, 0).toSecsSinceEpoch();
        QCOMPARE(precoHappyHour(normal, promocao, inicio, fim, dias), Dinheiro::centavos(preco));
    }

    void happyHourSemPeriodo()
    {
        Relogio::fixar(momento(2024, 3, 10, 19, 0));
        const qint64 fim = momento(2024, 3, 31, 20, 0).toSecsSinceEpoch();
        // A zero start or a zero end gives the normal price even on a day and hour that would
        // qualify.
        QCOMPARE(precoHappyHour(normal, promocao, 0, fim, 127), normal);
        QCOMPARE(precoHappyHour(normal, promocao, fim, 0, 127), normal);
    }
};

QTEST_GUILESS_MAIN(TstTexto)
#include "tst_texto.moc"
