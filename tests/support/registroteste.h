// The tests of one subsystem are linked into one program (two where some run without
// widgets), which saves a link and a moc run per test file. Each file stays a plain QtTest
// file: this header, included before it by the build, turns its QTEST_MAIN (or
// QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN) into the registration of its class, and the
// program's main runs the class named by its first argument:
//   tests/testes_sales tst_venda [QtTest options and functions]
#pragma once

#include <QStringList>
#include <QtTest/QtTest>
#include <memory>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

namespace RegistroTeste {

enum class Aplicacao { Janelas, SemJanelas, Nenhuma };

using Execucao = int (*)(int argc, char **argv);

struct Registro
{
    Registro(const char *arquivo, Aplicacao aplicacao, Execucao executar);
};

// The arguments that start the running test again in a child process: the test's name
// first, then `argumentos`.
QStringList argumentosDoFilho(const QStringList &argumentos);

template <typename T>
int executar(int argc, char **argv, Aplicacao aplicacao, const char *arquivo)
{
    QTest::Internal::callInitMain<T>();
    std::unique_ptr<QCoreApplication> app;
#ifdef QT_WIDGETS_LIB
    if (aplicacao == Aplicacao::Janelas) {
        app = std::make_unique<QApplication>(argc, argv);
#ifdef QT_KEYPAD_NAVIGATION
        QApplication::setNavigationMode(Qt::NavigationModeNone);
#endif
    }
#endif
    if (aplicacao == Aplicacao::SemJanelas)
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (app)
        app->setAttribute(Qt::AA_Use96Dpi, true);
    T teste;
    QTest::setMainSourcePath(arquivo);
    return QTest::qExec(&teste, argc, argv);
}

} // namespace RegistroTeste

#define ZQ_REGISTRAR_TESTE(Classe, tipo)                                                                               \
    namespace {                                                                                                        \
    const RegistroTeste::Registro registro##Classe(__FILE__, tipo, [](int argc, char **argv) {                         \
        return RegistroTeste::executar<Classe>(argc, argv, tipo, __FILE__);                                            \
    });                                                                                                                \
    }

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(Classe) ZQ_REGISTRAR_TESTE(Classe, RegistroTeste::Aplicacao::Janelas)
#define QTEST_GUILESS_MAIN(Classe) ZQ_REGISTRAR_TESTE(Classe, RegistroTeste::Aplicacao::SemJanelas)
#define QTEST_APPLESS_MAIN(Classe) ZQ_REGISTRAR_TESTE(Classe, RegistroTeste::Aplicacao::Nenhuma)
