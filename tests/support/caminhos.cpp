/*
 * Each folder comes from its environment variable when that is set and not empty, else from the
 * path compiled in as a macro.
 */
#include "caminhos.h"

namespace {
QString doAmbiente(const char *variavel, const char *compilado)
{
    const QString v = qEnvironmentVariable(variavel);
    return v.isEmpty() ? QString::fromUtf8(compilado) : v;
}
} // namespace

QString Caminhos::fontes()
{
    return doAmbiente("ZQ_SOURCE_DIR", ZQ_SOURCE_DIR);
}

QString Caminhos::build()
{
    return doAmbiente("ZQ_BINARY_DIR", ZQ_BINARY_DIR);
}

QString Caminhos::satFalso()
{
    return doAmbiente("ZQ_SAT_FALSO_DIR", ZQ_SAT_FALSO_DIR);
}
