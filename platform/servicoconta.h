// The shop's account on the online platform, saved from its window: each write its own unit,
// tried again when it meets another station's; the shop's setting, so Acao::ConfigurarLoja
// (core/permissoes.h). *erro gets the refusal, the conflict's text or nothing.
#pragma once

#include <QString>

namespace ServicoContaPlataforma {

// The settings row (id -1 adds it); its id, -1 when not written.
int gravar(int id, const QString &usuario, const QString &senha, const QString &token, bool ativo, const QString &host,
           QString *erro);
bool apagar(int id, QString *erro);

} // namespace ServicoContaPlataforma
