// Writes config.conf in the working directory, the password enciphered as the program
// reads it. Used by run.sh: zelquor-config HOST PORT USER PASSWORD DBNAME [SERVIDOR|CLIENTE]
#include "core/configconexao.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        QTextStream(stderr) << "uso: zelquor-config HOST PORTA USUARIO SENHA BASE [SERVIDOR|CLIENTE]\n";
        return 2;
    }
    ConfigConexao c;
    c.dbHostname = a.at(1);
    c.port = a.at(2);
    c.userName = a.at(3);
    c.password = a.at(4);
    c.dbName = a.at(5);
    c.servidor = a.size() < 7 || a.at(6).toUpper() == QLatin1String("SERVIDOR");
    return gravarConfigConf(c) ? 0 : 1;
}
