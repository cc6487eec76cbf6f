/*
 * Records the program's start moment, shows the DataBase window and runs the event loop.
 */
#include "core/database.h"
#include "core/globais.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    inicioPrograma = QDateTime::currentDateTime();
    DataBase janela;
    janela.show();
    return app.exec();
}
