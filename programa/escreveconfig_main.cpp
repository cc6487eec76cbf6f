// Writes config.conf in the working directory, the password enciphered as the program
// reads it. Used by scripts/banco.sh:
//     zelquor-config HOST PORT USER DBNAME [SERVIDOR|CLIENTE] < file-holding-the-password
// The password comes on the input, never as an argument: any user of the machine sees a
// program's arguments (ps).
#include "core/configconexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5 || a.size() > 6) {
        QTextStream(stderr) << "uso: zelquor-config HOST PORTA USUARIO BASE [SERVIDOR|CLIENTE] < arquivo-com-a-senha\n";
        return 2;
    }
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly)) {
        QTextStream(stderr) << "zelquor-config: a senha não pôde ser lida da entrada\n";
        return 2;
    }
    ConfigConexao c;
    c.dbHostname = a.at(1);
    c.port = a.at(2);
    c.userName = a.at(3);
    // The first line; its line end is not part of it.
    c.password = QString::fromUtf8(entrada.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    c.dbName = a.at(4);
    c.servidor = a.size() < 6 || a.at(5).toUpper() == QLatin1String("SERVIDOR");
    return gravarConfigConf(c) ? 0 : 1;
}
