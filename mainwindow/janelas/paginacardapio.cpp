/*
 * Runs the menu page's buttons. Each slot opens a catalogue window modally with the login lent by
 * setContexto, which must be called first. Price, catalogue and platform-link windows also get the
 * platform client's current store id, read at the moment of the click. comoCatalogo only renames
 * one button for the catalogue mode.
 */
#include "mainwindow/janelas/paginacardapio.h"
#include "ui_paginacardapio.h"

#include "catalogue/janelas/cardapio.h"
#include "catalogue/janelas/menu.h"
#include "catalogue/janelas/preco.h"
#include "catalogue/janelas/produto.h"
#include "catalogue/janelas/submenu.h"
#include "platform/cliente.h"
#include "platform/online/janelas/ligarcardapio.h"
#include "stock/janelas/percvenda.h"

PaginaCardapio::PaginaCardapio(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaCardapio)
{
    ui->setupUi(this);
}

PaginaCardapio::~PaginaCardapio()
{
    delete ui;
}

void PaginaCardapio::setContexto(Login *l)
{
    // Held, not owned. Every slot passes it on to the window it opens.
    login = l;
}

void PaginaCardapio::comoCatalogo()
{
    ui->pushButton_montarcardapio->setText(QString::fromUtf8("Montar Catálogo"));
}

void PaginaCardapio::on_pushButton_cadastrarmenu_clicked()
{
    Menu janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_precoitem_clicked()
{
    Preco janela;
    janela.iniciar(login);
    // The store id is read at each click, so an id that arrives after login reaches the windows
    // opened later.
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_produto_clicked()
{
    Produto janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_montarcardapio_clicked()
{
    Cardapio janela(login);
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_submenu_clicked()
{
    Submenu janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_ligar_clicked()
{
    LigarCardapio janela;
    janela.lerMenus(login);
    // Menus are read first and the platform link second, the same order the other windows use.
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
}

void PaginaCardapio::on_pushButton_percvenda_clicked()
{
    PercVenda janela;
    janela.setModal(true);
    janela.exec();
}
