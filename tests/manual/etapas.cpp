#include "etapas.h"

namespace Manual {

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
    };
}

QWidget *entrar(Roteiro &r, const QString &usuario, const QString &senha)
{
    QWidget *login = r.janela(QStringLiteral("Login"));
    r.digitar(login, "lineEdit_user", usuario);
    r.digitar(login, "lineEdit_pass", senha);
    r.clicar(login, QStringLiteral("Login"));
    return r.janela(QStringLiteral("Principal"), 60000);
}

} // namespace Manual
