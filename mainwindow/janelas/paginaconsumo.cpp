/*
 * Runs the stock and consumption page's buttons. Each slot opens its window modally with the
 * login, and the reports window also gets the Telegram bot through the pointer lent by
 * setContexto. Three buttons are hidden from the start. semIngredientes hides the
 * ingredient-related ones for a store without ingredients, and its call may come in any order
 * after construction.
 */
#include "mainwindow/janelas/paginaconsumo.h"
#include "ui_paginaconsumo.h"

#include "catalogue/janelas/tamanhounidade.h"
#include "reports/janelas/relatorios.h"
#include "stock/janelas/consumivel.h"
#include "stock/janelas/definirestoque.h"
#include "stock/janelas/entrada.h"
#include "stock/janelas/mostrarestoque.h"
#include "stock/janelas/relacionaritensconsumo.h"

PaginaConsumo::PaginaConsumo(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaConsumo)
{
    ui->setupUi(this);
    // Hidden for good; their windows open through their slots.
    ui->pushButton_qtdeinsumos->hide();
    ui->pushButton_mostrarcontrolados->hide();
    ui->pushButton_definirestoque->hide();
}

PaginaConsumo::~PaginaConsumo()
{
    delete ui;
}

void PaginaConsumo::setContexto(Login *l, Telegram::Bot *const *b)
{
    login = l;
    // As on the admin page, this is the address of the main window's bot pointer. It is read at
    // click time and may point to null.
    bot = b;
}

void PaginaConsumo::semIngredientes()
{
    // This button is already hidden by the constructor, so the call hides it again. The change
    // only really affects the other two buttons.
    ui->pushButton_qtdeinsumos->hide();
    ui->pushButton_relacionaritens->hide();
    ui->pushButton_consumiveis->hide();
}

void PaginaConsumo::on_pushButton_relatorios_clicked()
{
    Relatorios janela;
    janela.setContexto(login);
    // Dereferences bot, so setContexto must have run before the reports button is used.
    janela.setBot(*bot);
    janela.setModal(true);
    janela.exec();
}

void PaginaConsumo::on_pushButton_consumiveis_clicked()
{
    Consumivel janela;
    janela.setContexto(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaConsumo::on_pushButton_relacionaritens_clicked()
{
    RelacionarItensConsumo janela;
    janela.AtualizarProdutos(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaConsumo::on_pushButton_entrada_clicked()
{
    Entrada janela;
    janela.setOrigem(login);
    janela.setModal(true);
    janela.exec();
}

// Its button is hidden by the constructor. This slot runs only if something else shows the button
// or calls the slot.
void PaginaConsumo::on_pushButton_definirestoque_clicked()
{
    DefinirEstoque janela;
    janela.setContexto(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaConsumo::on_pushButton_mostrarcontrolados_clicked()
{
    MostrarEstoque janela;
    janela.iniciarModelo(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaConsumo::on_pushButton_qtdeinsumos_clicked()
{
    TamanhoUnidade janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}
