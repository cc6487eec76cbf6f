/*
 * Names each step for the command line, and logs a user in for the steps that start at the login
 * window.
 */
#include "etapas.h"

namespace Manual {

// The keys are the ETAPA argument; QMap keeps them sorted, so listing them gives alphabetical
// order, not the order written here.
QMap<QString, Etapa> etapas()
{
    return {
        {QStringLiteral("abrir"), instalarEAbrir},
        {QStringLiteral("explorar"), explorar},
        {QStringLiteral("loja"), loja},
        {QStringLiteral("usuarios"), usuarios},
        {QStringLiteral("pagamentos"), pagamentos},
        {QStringLiteral("impressoras"), impressoras},
        {QStringLiteral("cardapio"), cardapio},
        {QStringLiteral("mesas"), mesas},
        {QStringLiteral("entrega"), entrega},
        {QStringLiteral("caixa-abrir"), caixaAbrir},
        {QStringLiteral("balcao"), balcao},
        {QStringLiteral("meia-a-meia"), meiaAMeia},
        {QStringLiteral("delivery"), delivery},
        {QStringLiteral("mesa"), mesa},
        {QStringLiteral("cozinha"), cozinha},
        {QStringLiteral("despacho"), despacho},
        {QStringLiteral("sangria"), sangria},
        {QStringLiteral("fechamento"), fechamento},
        {QStringLiteral("aprovacao"), aprovacao},
        {QStringLiteral("relatorios"), relatorios},
        {QStringLiteral("fiscal-online"), fiscalOnline},
        {QStringLiteral("falhas"), falhas},
        {QStringLiteral("cluster"), cluster},
    };
}

// Types user and password, presses Login and returns the main window once it appears, passing
// 60000 to r.janela for it; callers then switch its tabs.
Janela entrar(Roteiro &r, const QString &usuario, const QString &senha)
{
    Janela login = r.janela(QStringLiteral("Login"));
    r.digitar(login, "lineEdit_user", usuario);
    r.digitar(login, "lineEdit_pass", senha);
    r.clicar(login, QStringLiteral("Login"));
    return r.janela(QStringLiteral("Principal"), 60000);
}

} // namespace Manual
