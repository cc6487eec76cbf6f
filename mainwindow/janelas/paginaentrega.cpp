/*
 * Opens the delivery page's three dialogs, each modal and living only for one click. The delivery
 * and new-street dialogs get the login lent by setContexto, so it must be called before any click.
 */
#include "mainwindow/janelas/paginaentrega.h"
#include "ui_paginaentrega.h"

#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/janelas/condominio.h"
#include "delivery/janelas/entrega.h"

PaginaEntrega::PaginaEntrega(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaEntrega)
{
    ui->setupUi(this);
}

PaginaEntrega::~PaginaEntrega()
{
    delete ui;
}

// Keeps the pointer only, since the main window owns the login.
void PaginaEntrega::setContexto(Login *l)
{
    login = l;
}

void PaginaEntrega::on_pushButton_entrega_clicked()
{
    Entrega janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaEntrega::on_pushButton_condominio_clicked()
{
    Condominio janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaEntrega::on_pushButton_novasruas_clicked()
{
    CadastrarNovaRua janela;
    janela.setCidade(login, QString(), QString());
    janela.setModal(true);
    janela.exec();
}
