// The program as the shop runs it, with the manual's walk playing its staff:
//     zelquor-manual ETAPA [PASTA-DAS-IMAGENS]
// started by scripts/manual.sh in a folder whose config.conf names the shop's database.
// Exits 0 when the step went as the manual tells it, 1 with what the screen showed when a
// window, box or button was not there.
#include "programa/instalacao.h"
#include "access/janelas/login.h"
#include "etapas.h"
#include "mainwindow/myserver.h"
#include "roteiro.h"

#include <QApplication>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QMap<QString, Manual::Etapa> etapas = Manual::etapas();
    if (args.size() < 2 || !etapas.contains(args.at(1))) {
        QTextStream(stderr) << "uso: zelquor-manual ETAPA [PASTA-DAS-IMAGENS]; etapas: "
                            << QStringList(etapas.keys()).join(QLatin1Char(' ')) << Qt::endl;
        return 2;
    }
    const Manual::Etapa etapa = etapas.value(args.at(1));
    const QString pasta = args.size() > 2 ? args.at(2) : QString();

    // As the program's main does.
    instalarPrograma(&app);

    // The program keeps running windows and threads of its own after the last press: the
    // step ends the process once it has walked, as pulling the plug would, with every
    // write already committed by the press that made it.
    QThread *passeio = QThread::create([etapa, pasta] {
        Manual::Roteiro r(pasta);
        int rc = 0;
        try {
            etapa(r);
        } catch (const Manual::Falha &f) {
            QTextStream(stderr) << "FALHA: " << f.texto << Qt::endl;
            if (!pasta.isEmpty()) {
                try {
                    r.foto(QStringLiteral("falha"));
                } catch (const Manual::Falha &) {
                }
            }
            rc = 1;
        }
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(rc);
    });

    Login login;
    login.show();
    MyServer servidor;
    servidor.startServer();
    passeio->start();
    return app.exec();
}
