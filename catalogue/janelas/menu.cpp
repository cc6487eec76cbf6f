/*
 * Edits menu sections of every kind. iniciar must run first: it creates the query model and fills
 * the table from it. MostraMenu turns each model row into table text, converting the kind to its
 * name, the start and end moments to dates, and the weekday mask to day abbreviations. Clicking a
 * row loads it into the editor and sets idMenu. "Novo" builds a SecaoMenu from the editor and
 * saves it through ServicoCatalogo. Deleting sends the ids of the selected rows. After any
 * successful write the model is reread, the table is redrawn and the editor is reset.
 */
#include "catalogue/janelas/menu.h"
#include "ui_menu.h"

#include "access/janelas/calendario.h"
#include "catalogue/janelas/avisocatalogo.h"
#include "catalogue/servicocatalogo.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"

#include <QCheckBox>
#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QVariantList>

namespace {
const char *const FORMATO_DATA = "dd/MM/yyyy";
// Every kind of section (Menu, Adicional, Opcional, Ingredientes, Observação).
const int TODOS_OS_TIPOS = 31;
} // namespace

Menu::Menu(QWidget *parent) : QDialog(parent), ui(new Ui::Menu)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Menu::~Menu()
{
    delete ui;
}

// Must be called before any slot, since modelo is null until here. The model is parented to the
// dialog, and the editor starts in its "new section" state.
void Menu::iniciar(Login *l)
{
    login = l;
    modelo = new QSqlQueryModel(this);
    lerMenus();
    MostraMenu();
    on_pushButton_atualizar_clicked();
}

QSqlDatabase Menu::banco() const
{
    return Login::bancoDe(login);
}

// QSqlQueryModel hands out rows in batches. The fetch loop makes rowCount cover every section,
// because MostraMenu sizes the table by it.
void Menu::lerMenus()
{
    QueryUtility::Catalogo::LerMenu(modelo, TODOS_OS_TIPOS);
    while (modelo->canFetchMore())
        modelo->fetchMore();
}

// Bit i selects dias[i]. For example, mask 5 (bits 0 and 2) gives "SEG QUA", with the trailing
// space trimmed. Mask 0 gives an empty text, and bits above 6 are never looked at.
QString Menu::diaSemana(int mascara)
{
    static const char *const dias[] = {"SEG ", "TER ", "QUA ", "QUI ", "SEX ", "SAB ", "DOM "};
    QString texto;
    for (int i = 0; i < 7; ++i) {
        if (mascara & (1 << i))
            texto += QLatin1String(dias[i]);
    }
    return texto.trimmed();
}

// Kinds are single bits; any other value, e.g. 3, is shown as its number.
QString Menu::nomeTipo(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("Menu");
    case 2:
        return QStringLiteral("Adicional");
    case 4:
        return QStringLiteral("Opcional");
    case 8:
        return QStringLiteral("Ingredientes");
    case 16:
        return QString::fromUtf8("Observação");
    default:
        return QString::number(tipo);
    }
}

void Menu::MostraMenu()
{
    QTableWidget *t = ui->tableWidget_menu;
    // clear() drops items and header labels alike, so the titles are set again below on every
    // redraw.
    t->clear();
    t->setRowCount(modelo->rowCount());
    // The table's columns, in their order: a field of the list each.
    const QList<QPair<int, const char *>> colunas = {
        {ColunaMenu::Nome, "Nome Menu"},  {ColunaMenu::Tipo, "Tipo Menu"}, {ColunaMenu::Opcoes, "Seleções"},
        {ColunaMenu::Sequencia, "Ordem"}, {ColunaMenu::MinSel, "Mínimo"},  {ColunaMenu::Cozinha, "Cozinha"},
        {ColunaMenu::Inicio, "Início"},   {ColunaMenu::Final, "Final"},    {ColunaMenu::DiaSemana, "Dias Semana"}};
    t->setColumnCount(colunas.size());
    QStringList titulos;
    for (const auto &c : colunas)
        titulos << QString::fromUtf8(c.second);
    t->setHorizontalHeaderLabels(titulos);
    for (int r = 0; r < modelo->rowCount(); ++r) {
        for (int coluna = 0; coluna < colunas.size(); ++coluna) {
            // c is the model column and coluna the table column. The two differ, so clicks and
            // deletes must go back to the model through the row index only.
            const int c = colunas.at(coluna).first;
            const QVariant v = modelo->index(r, c).data();
            QString texto;
            // Start and end are stored as moments and shown as dates via Calendario. The kitchen
            // flag reads "Sim" for any non-zero value.
            if (c == ColunaMenu::Tipo)
                texto = nomeTipo(v.toInt());
            else if (c == ColunaMenu::Inicio || c == ColunaMenu::Final)
                texto = Calendario::dataDoMomento(v.toLongLong()).toString(QLatin1String(FORMATO_DATA));
            else if (c == ColunaMenu::DiaSemana)
                texto = diaSemana(v.toInt());
            else if (c == ColunaMenu::Cozinha)
                texto = v.toInt() != 0 ? QStringLiteral("Sim") : QString::fromUtf8("Não");
            else
                texto = v.toString();
            // The table takes ownership of each new item.
            t->setItem(r, coluna, new QTableWidgetItem(texto));
        }
    }
    t->resizeColumnsToContents();
}

// The order is the bit order of the weekday mask, so box i maps to bit i both when loading and
// when saving.
QList<QCheckBox *> Menu::caixasDias() const
{
    return {ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui,
            ui->checkBox_sex, ui->checkBox_sab, ui->checkBox_dom};
}

void Menu::liberarCampos(bool maxMin, bool ordem, bool cozinha)
{
    ui->lineEdit_maxsel->setEnabled(maxMin);
    ui->lineEdit_minsel->setEnabled(maxMin);
    ui->lineEdit_sequencia->setEnabled(ordem);
    ui->checkBox_cozinha->setEnabled(cozinha);
}

void Menu::mostrarDatas()
{
    ui->pushButton_inicio->setText(dataInicio.toString(QLatin1String(FORMATO_DATA)));
    ui->pushButton_final->setText(dataFinal.toString(QLatin1String(FORMATO_DATA)));
}

// Returns the editor to a new section. idMenu 0 is what gravarSecao receives until a row is
// clicked. All days are ticked and the validity runs from 2017-01-01 to 2050-12-31.
void Menu::on_pushButton_atualizar_clicked()
{
    ui->lineEdit_menu->clear();
    ui->lineEdit_maxsel->clear();
    ui->lineEdit_minsel->clear();
    ui->lineEdit_sequencia->clear();
    ui->pushButton_novo->setText(QStringLiteral("Novo"));
    ui->radioButton_menu->setChecked(true);
    idMenu = 0;
    ui->checkBox_cozinha->setChecked(false);
    ui->lineEdit_maxsel->setEnabled(true);
    ui->lineEdit_minsel->setEnabled(true);
    ui->lineEdit_sequencia->setEnabled(true);
    for (QCheckBox *c : caixasDias())
        c->setChecked(true);
    dataInicio = QDate(2017, 1, 1);
    dataFinal = QDate(2050, 12, 31);
    mostrarDatas();
}

void Menu::on_radioButton_menu_clicked()
{
    ui->radioButton_menu->setChecked(true);
    liberarCampos(true, true, true);
}

void Menu::on_radioButton_adicional_clicked()
{
    ui->radioButton_adicional->setChecked(true);
    liberarCampos(true, true, true);
}

void Menu::on_radioButton_observacao_clicked()
{
    ui->radioButton_observacao->setChecked(true);
    liberarCampos(true, true, true);
}

// Options always allow exactly one choice, so both limits are forced to 1 and locked.
void Menu::on_radioButton_opcional_clicked()
{
    ui->radioButton_opcional->setChecked(true);
    ui->lineEdit_maxsel->setText(QStringLiteral("1"));
    ui->lineEdit_minsel->setText(QStringLiteral("1"));
    liberarCampos(false, true, true);
}

// Ingredients get fixed limits of 1, order 99 and no kitchen flag. All three fields are locked.
void Menu::on_radioButton_ingredientes_clicked()
{
    ui->radioButton_ingredientes->setChecked(true);
    ui->lineEdit_maxsel->setText(QStringLiteral("1"));
    ui->lineEdit_minsel->setText(QStringLiteral("1"));
    ui->lineEdit_sequencia->setText(QStringLiteral("99"));
    ui->checkBox_cozinha->setChecked(false);
    liberarCampos(false, false, false);
}

void Menu::on_tableWidget_menu_clicked(const QModelIndex &index)
{
    // The table row is used directly as the model row. This holds because MostraMenu fills rows in
    // model order.
    const int r = index.row();
    auto col = [&](int c) { return modelo->index(r, c).data(); };
    idMenu = col(ColunaMenu::Id).toInt();
    ui->lineEdit_menu->setText(col(ColunaMenu::Nome).toString());
    ui->lineEdit_maxsel->setText(col(ColunaMenu::Opcoes).toString());
    ui->lineEdit_sequencia->setText(col(ColunaMenu::Sequencia).toString());
    ui->lineEdit_minsel->setText(col(ColunaMenu::MinSel).toString());
    ui->checkBox_cozinha->setChecked(col(ColunaMenu::Cozinha).toInt() != 0);
    // Each kind runs its radio slot to check the button and lock fields. For options and
    // ingredients this also overwrites the loaded limits (and, for ingredients, order and kitchen
    // flag) with the fixed values.
    switch (col(ColunaMenu::Tipo).toInt()) {
    case 1:
        on_radioButton_menu_clicked();
        break;
    case 2:
        on_radioButton_adicional_clicked();
        ui->lineEdit_minsel->setEnabled(true);
        break;
    case 4:
        on_radioButton_opcional_clicked();
        break;
    case 8:
        on_radioButton_ingredientes_clicked();
        break;
    case 16:
        on_radioButton_observacao_clicked();
        ui->lineEdit_sequencia->setEnabled(true);
        break;
    default:
        break;
    }
    dataInicio = Calendario::dataDoMomento(col(ColunaMenu::Inicio).toLongLong());
    dataFinal = Calendario::dataDoMomento(col(ColunaMenu::Final).toLongLong());
    mostrarDatas();
    const int dias = col(ColunaMenu::DiaSemana).toInt();
    const QList<QCheckBox *> caixas = caixasDias();
    // Box i is ticked when bit i of the stored mask is set.
    for (int i = 0; i < caixas.size(); ++i)
        caixas.at(i)->setChecked(dias & (1 << i));
    ui->pushButton_novo->setText(QStringLiteral("Atualizar"));
}

void Menu::on_pushButton_novo_clicked()
{
    // Ticked boxes become bits. For example, Monday, Wednesday and Sunday give 1+4+64 = 69.
    int dias = 0;
    const QList<QCheckBox *> caixas = caixasDias();
    for (int i = 0; i < caixas.size(); ++i) {
        if (caixas.at(i)->isChecked())
            dias |= 1 << i;
    }

    const bool comNome = ui->radioButton_menu->isChecked() || ui->radioButton_observacao->isChecked()
        || ui->radioButton_adicional->isChecked() || ui->radioButton_opcional->isChecked();
    // A name is required for every kind except ingredients. An ingredients section with an empty
    // name passes this check.
    if (!((comNome && !ui->lineEdit_menu->text().isEmpty()) || ui->radioButton_ingredientes->isChecked())) {
        QMessageBox::critical(this, QStringLiteral("Selecionar tipo"), QStringLiteral("Favor selecionar um tipo!"));
        return;
    }

    // An empty maximum counts as 1. The minimum's text converts to 0 when it is empty or not a
    // number.
    QString maximo = ui->lineEdit_maxsel->text();
    if (maximo.isEmpty())
        maximo = QStringLiteral("1");
    const int minimo = ui->lineEdit_minsel->text().toInt();

    // The kind stays 1 (Menu) only when the Menu button is the checked one; the check above
    // guarantees one of the five is. Options ignore the typed limits and always save 1/1.
    // Ingredients force only the minimum.
    int tipo = 1;
    int opcoes = maximo.toInt();
    int minsel = minimo;
    if (ui->radioButton_adicional->isChecked()) {
        tipo = 2;
    } else if (ui->radioButton_opcional->isChecked()) {
        tipo = 4;
        opcoes = 1;
        minsel = 1;
        ui->lineEdit_maxsel->setEnabled(true);
        ui->lineEdit_minsel->setEnabled(true);
    } else if (ui->radioButton_ingredientes->isChecked()) {
        tipo = 8;
        minsel = 1;
    } else if (ui->radioButton_observacao->isChecked()) {
        tipo = 16;
    }

    QueryUtility::Cardapio::SecaoMenu secao;
    // 0 after a reset, or the id of the last clicked row.
    secao.idMenu = idMenu;
    secao.nome = ui->lineEdit_menu->text();
    secao.tipo = tipo;
    secao.opcoes = opcoes;
    secao.sequencia = ui->lineEdit_sequencia->text().toInt();
    secao.minsel = minsel;
    secao.cozinha = ui->checkBox_cozinha->isChecked();
    // Both dates are saved as the moment their day begins, the form dataDoMomento reads back on
    // load.
    secao.inicio = Calendario::inicioDoDia(dataInicio);
    secao.final = Calendario::inicioDoDia(dataFinal);
    secao.diasemana = dias;
    // On a failed save the editor keeps what was typed and the table is not reread.
    if (!avisoGravacaoCatalogo(this, ServicoCatalogo(banco()).gravarSecao(secao), QStringLiteral("Menu")))
        return;

    lerMenus();
    MostraMenu();
    on_pushButton_atualizar_clicked();
}

void Menu::on_pushButton_apagar_clicked()
{
    // The selection is taken before the question box opens. selectedIndexes lists cells, so a row
    // with several selected cells adds its id more than once, and an empty selection sends an
    // empty list.
    const QModelIndexList selecao = ui->tableWidget_menu->selectionModel()->selectedIndexes();
    QMessageBox pergunta(QMessageBox::Information, QStringLiteral("Apagar Menu!"), QStringLiteral("Confirma?"),
                         QMessageBox::Yes | QMessageBox::No);
    if (pergunta.exec() != QMessageBox::Yes)
        return;

    QVariantList ids;
    for (const QModelIndex &i : selecao) {
        qCDebug(lcCatalogue) << "Menu::on_pushButton_apagar_clicked" << i.row() << i.column();
        ids << modelo->index(i.row(), ColunaMenu::Id).data();
    }
    if (!avisoGravacaoCatalogo(this, ServicoCatalogo(banco()).apagarSecoes(ids), QStringLiteral("Apagar Menu!")))
        return;

    lerMenus();
    MostraMenu();
    on_pushButton_atualizar_clicked();
}

// The calendar opens on the current date. Its selected date is returned once the modal dialog
// closes.
QDate Menu::escolherData(const QDate &atual)
{
    Calendario calendario;
    calendario.dataDeSegundos(Calendario::inicioDoDia(atual));
    calendario.setModal(true);
    calendario.exec();
    return calendario.selectedDate();
}

void Menu::on_pushButton_inicio_clicked()
{
    dataInicio = escolherData(dataInicio);
    mostrarDatas();
}

void Menu::on_pushButton_final_clicked()
{
    dataFinal = escolherData(dataFinal);
    mostrarDatas();
}
