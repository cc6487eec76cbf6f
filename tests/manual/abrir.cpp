/*
 * Two steps that start from the login window. One walks the first run (login, the database
 * settings shown and dismissed with Escape, then the ADMIN login) and photographs each screen. The
 * other opens windows named in the environment and photographs every tab of each.
 */
#include "etapas.h"

#include <QTabWidget>
#include <QToolBox>

namespace Manual {

void instalarEAbrir(Roteiro &r)
{
    r.etapa(QStringLiteral("instalar e abrir"));
    Janela login = r.janela(QStringLiteral("Login"));
    r.foto(QStringLiteral("login"));
    r.clicar(login, QStringLiteral("F1-DataBase"));
    Janela banco = r.janela(QStringLiteral("Banco de Dados"));
    r.foto(QStringLiteral("banco-de-dados"));
    r.tecla(banco, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Banco de Dados"));
    entrar(r, QStringLiteral("ADMIN"), QString());
    r.foto(QStringLiteral("principal"));
}

// A look at windows not walked yet, for writing their steps: ZQ_EXPLORAR holds
// "aba>botão>título" paths, separated by ";", each opened from the main window as ADMIN;
// every tab of the window is mapped and photographed.
void explorar(Roteiro &r)
{
    // User and password come from ZQ_USUARIO and ZQ_SENHA; without them it logs in as ADMIN with
    // an empty password, as on the first run.
    Janela principal = entrar(r, qEnvironmentVariable("ZQ_USUARIO", QStringLiteral("ADMIN")),
                              qEnvironmentVariable("ZQ_SENHA"));
    int n = 0;
    for (const QString &caminho : qEnvironmentVariable("ZQ_EXPLORAR").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = caminho.split(QLatin1Char('>'));
        r.etapa(caminho);
        r.aba(principal, p.at(0));
        r.clicar(principal, p.at(1));
        Janela j = r.janela(p.at(2));
        // Tab names are read once, before any tab is switched: enabled QTabWidget tabs first, then
        // every QToolBox page, disabled pages included.
        const QStringList abas = r.tela([j] {
            QStringList l;
            for (QTabWidget *t : j->findChildren<QTabWidget *>())
                for (int i = 0; i < t->count(); ++i)
                    if (t->isTabEnabled(i))
                        l << t->tabText(i);
            for (QToolBox *t : j->findChildren<QToolBox *>())
                for (int i = 0; i < t->count(); ++i)
                    l << t->itemText(i);
            return l;
        });
        r.mapa(j);
        // n runs across all paths, so a first window with two tabs gives explorar-1 to explorar-3
        // and the next path starts at explorar-4.
        r.foto(QStringLiteral("explorar-%1").arg(++n));
        for (const QString &a : abas) {
            r.aba(j, a);
            r.mapa(j);
            r.foto(QStringLiteral("explorar-%1").arg(++n));
        }
        r.tecla(j, nullptr, Qt::Key_Escape);
        r.pausa(500);
        r.caixasOpcionais(QString(), QStringLiteral("Sim"), 500);
    }
}

} // namespace Manual
