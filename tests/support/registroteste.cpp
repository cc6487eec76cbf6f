// The main of a program of tests: runs the test class registered under the name given as
// the first argument (the file's name: tst_venda), with the rest of the arguments for
// QtTest. With no name, or an unknown one, lists the names.
#include "registroteste.h"

#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Entrada
{
    RegistroTeste::Aplicacao aplicacao;
    RegistroTeste::Execucao executar;
};

// Filled by the files' static registrations before main runs.
std::map<std::string, Entrada> &registros()
{
    static std::map<std::string, Entrada> r;
    return r;
}

std::string nomeDoArquivo(const char *arquivo)
{
    std::string nome(arquivo);
    const auto barra = nome.find_last_of('/');
    if (barra != std::string::npos)
        nome.erase(0, barra + 1);
    const auto ponto = nome.find_last_of('.');
    if (ponto != std::string::npos)
        nome.erase(ponto);
    return nome;
}

std::string &testeAtual()
{
    static std::string nome;
    return nome;
}

} // namespace

RegistroTeste::Registro::Registro(const char *arquivo, Aplicacao aplicacao, Execucao executar)
{
    const std::string nome = nomeDoArquivo(arquivo);
    if (!registros().emplace(nome, Entrada{aplicacao, executar}).second) {
        std::fprintf(stderr, "dois testes registrados como %s\n", nome.c_str());
        std::abort();
    }
}

QStringList RegistroTeste::argumentosDoFilho(const QStringList &argumentos)
{
    return QStringList{QString::fromStdString(testeAtual())} + argumentos;
}

int main(int argc, char **argv)
{
    const auto &r = registros();
    const auto it = argc > 1 ? r.find(argv[1]) : r.end();
    if (it == r.end()) {
        std::fprintf(stderr, "uso: %s <teste> [opções do QtTest]\ntestes:\n", argv[0]);
        for (const auto &e : r)
            std::fprintf(stderr, "  %s\n", e.first.c_str());
        return 2;
    }
    testeAtual() = it->first;
    // QtTest sees the program and the options, without the test's name.
    std::vector<char *> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return it->second.executar(argc - 1, args.data());
}
