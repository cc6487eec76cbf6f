// A test that crashes after its cases (while the program ends) shows no more than
// "SegFault" in the run's log; QtTest's own handler only covers the cases. This one prints
// the stack to stderr, then lets the signal end the process as before.
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace {

void escrever(const char *texto)
{
    (void)!::write(STDERR_FILENO, texto, std::strlen(texto));
}

void aoFalhar(int sinal)
{
    escrever("\n*** sinal fatal fora dos casos de teste: ");
    escrever(strsignal(sinal));
    escrever("; pilha:\n");
    void *quadros[64];
    const int n = backtrace(quadros, 64);
    backtrace_symbols_fd(quadros, n, STDERR_FILENO);
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

const bool instalado = [] {
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(s, aoFalhar);
    // Loads the unwinder now: a first backtrace() inside the handler may allocate.
    void *quadro[1];
    backtrace(quadro, 1);
    return true;
}();

} // namespace
