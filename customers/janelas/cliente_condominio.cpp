// Streets inside condominiums: their search, taking one into the address (with the
// condominium's extra fee), registering a condominium and clearing the address.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "delivery/janelas/novocondominio.h"

#include <QDebug>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

// Called with procuracondo holding the text of the last search. An unchanged search box returns
// early, so repeated calls query only when the text changes, and the new text is stored only after
// the table has been reloaded.
void Cliente::Task_SearchCondo(QString *procuracondo)
{
    // Before searching, an emptied block field while a condominium is still set clears the whole
    // address through the address button. That resets idCondominio to 0, so the erased condominium
    // no longer narrows the search.
    if (ui->lineEdit_bloco->text().isEmpty() && idCondominio != 0)
        on_pushButton_endereco_clicked();
    const QString texto = ui->lineEdit_buscacondo->text();
    if (texto == *procuracondo)
        return;
    // Fills modelRuasCondominio for the typed text and the current condominium id, reading from
    // the postal base named by baseCep.
    QueryUtility::LerRuasCondominioBase(texto, idCondominio, modelRuasCondominio, baseCep);
    MostrarRuasCondominio();
    *procuracondo = texto;
}

void Cliente::recarregaCondominios(const QString &filtro)
{
    QueryUtility::LerRuasCondominioBase(filtro, idCondominio, modelRuasCondominio, baseCep);
    MostrarRuasCondominio();
}

void Cliente::MostrarRuasCondominio()
{
    // The two postal bases give the model different column layouts. The fee sits in column 7 in
    // the new one and in column 13 in the old one, which also has more columns to hide. Only
    // street (2), condominium (3), the fee and any column past it stay visible.
    const bool novo = usaCepNovo(baseCep);
    const int colunaTaxa = novo ? 7 : 13;
    modelRuasCondominio->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuasCondominio->setHeaderData(3, Qt::Horizontal, QStringLiteral("Condomínio"));
    modelRuasCondominio->setHeaderData(colunaTaxa, Qt::Horizontal, QStringLiteral("Taxa Extra(R$)"));
    QTableView *v = ui->tableView_condominio;
    // The view is bound to the model only on the first call. Later calls reuse the same model
    // object after the query has refilled it.
    if (v->model() != modelRuasCondominio)
        v->setModel(modelRuasCondominio);
    const QList<int> escondidas = novo ? QList<int>{0, 1, 4, 5, 6} : QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int c : escondidas)
        v->setColumnHidden(c, true);
    v->setWordWrap(true);
    // The cast check keeps one number delegate on the fee column, owned by the view, instead of
    // adding a new one on each refresh.
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(colunaTaxa)))
        v->setItemDelegateForColumn(colunaTaxa, new NumberFormatDelegate(v));
    v->resizeColumnsToContents();
}

void Cliente::on_tableView_condominio_clicked(const QModelIndex &index)
{
    Ocupado o(this);
    // An empty table has no row to read, so the click leaves the address untouched.
    if (modelRuasCondominio->rowCount() == 0)
        return;
    enderecoSelecionado = true;
    const auto col = [this, &index](int c) { return modelRuasCondominio->index(index.row(), c).data(); };
    idRuaCondo = col(0).toInt();
    idCondominio = col(1).toInt();
    nomeCondominio = col(3).toString();
    if (!usaCepNovo(baseCep)) {
        ui->lineEdit_rua->setText(col(4).toString());
        ui->lineEdit_bairro->setText(col(7).toString());
        ui->label_cep->setText(col(5).toString());
        ui->label_cidade->setText(col(8).toString());
        ui->label_estado->setText(col(6).toString());
        ui->lineEdit_numero->setText(col(12).toString());
        ui->lineEdit_bloco->setText(col(3).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
        ui->lineEdit_numruacondo->clear();
        ui->lineEdit_numapto->setText(col(2).toString());
        // Both codes must differ to count as another address. If only one changes, for example the
        // same district with another street, idEndereco and the button label stay as they were.
        if (baiNu != col(10).toInt() && logNu != col(9).toInt()) {
            baiNu = col(10).toInt();
            logNu = col(9).toInt();
            idEndereco = 0;
            ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        }
        taxaExtra = Dinheiro::deVariant(col(13));
    } else {
        // In the new base the row holds only the postal code and number. The street comes from the
        // gate lookup into modelRuas, and SelLinhaEndereco(0) takes its first row as if clicked.
        const QString cep = col(5).toString();
        ui->label_cep->setText(cep);
        ui->lineEdit_numero->setText(col(6).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
        ui->lineEdit_numruacondo->clear();
        idEndereco = 0;
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
        // The condominium's gate street, in the layout of the street search of the fee mode.
        QueryUtility::LerRuaPortaria(porBairro(), cep, modelRuas);
        // SelLinhaEndereco clears block and apartment and sets its own extra fee, so the block,
        // apartment and extra below must be written after it.
        SelLinhaEndereco(0);
        ui->lineEdit_bloco->setText(col(3).toString());
        ui->lineEdit_numapto->setText(col(2).toString());
        taxaExtra = Dinheiro::deVariant(col(7));
    }
    ui->label_taxaextraentrega->setText(taxaExtra.texto());
    // The condominium's extra is added to the base fee that the street or the address left in
    // taxaBase.
    aplicaTaxa();
    // Reloads with an empty filter, so the list is narrowed by the condominium just taken rather
    // than by the search text.
    recarregaCondominios(QString());
}

void Cliente::on_tableView_condominio_activated(const QModelIndex &)
{
    qCDebug(lcCustomers) << "aqui ";
}

void Cliente::on_pushButton_novocondo_clicked()
{
    Ocupado o(this);
    NovoCondominio janela;
    janela.iniciarTela(conexao, nomeCondominio);
    janela.setModal(true);
    janela.exec();
    // Whatever the dialog holds after exec, accepted or not, replaces idCondominio and the search
    // text.
    idCondominio = janela.getIdCondominio();
    ui->lineEdit_buscacondo->setText(janela.getNomeCondominio());
    recarregaCondominios(QString());
}

void Cliente::on_pushButton_endereco_clicked()
{
    Ocupado o(this);
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    ui->lineEdit_numruacondo->setEnabled(false);
    // LimparEndereco zeroes idCondominio, so the reload below uses only the search text that is
    // left.
    LimparEndereco(true);
    ui->tableView_endcadast->clearSelection();
    recarregaCondominios(ui->lineEdit_buscacondo->text());
}
