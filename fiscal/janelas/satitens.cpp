// The "Itens" and "Modo de Pagamento" tabs of the fiscal settings: every price's tax
// classification, and the SAT codes of the payment modes and card companies.
#include "fiscal/janelas/satconfig.h"
#include "ui_satconfig.h"

#include "access/janelas/pintores.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_fiscal.h"
#include "fiscal/servicosat.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// Reads the entry's data as text and converts it to a whole number. With no current entry, or text
// that is not a number, the result is 0. Data "0102" gives 102.
int codigoEscolhido(const QComboBox *combo)
{
    return combo->currentData().toString().toInt();
}

// Selects the entry whose code, as a whole number, is the stored one; none when no entry has it.
void selecionarCodigo(QComboBox *combo, int valor)
{
    // Codes are compared as whole numbers, so an entry with data "01" matches a stored 1.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().toInt() == valor) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // Index -1 shows an empty combo. The save checks treat it like index 0, meaning nothing
    // chosen.
    combo->setCurrentIndex(-1);
}

// A rate or value as the user typed it: a comma also separates the decimals; empty is 0.
bool lerNumero(const QLineEdit *campo, double &valor)
{
    QString t = campo->text().trimmed();
    valor = 0;
    if (t.isEmpty())
        return true;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valor = t.toDouble(&ok);
    return ok;
}

// The NCM as its eight digits: typed with dots, dashes or blanks between them it is still
// the same code. Empty when the text is not an eight-digit code.
QString ncmDigitado(const QString &texto)
{
    // Both expressions are static, so they are built once and shared by every call.
    static const QRegularExpression separadores(QStringLiteral("[.\\s-]"));
    static const QRegularExpression oitoDigitos(QStringLiteral("\\A[0-9]{8}\\z"));
    QString ncm = texto;
    // "1905.90.90" becomes "19059090" and is returned. "1905-90" leaves 6 digits and gives an
    // empty string. Letters anywhere also give an empty string.
    ncm.remove(separadores);
    return oitoDigitos.match(ncm).hasMatch() ? ncm : QString();
}

// Chooses which of the rate and per-unit value fields can be edited for a CST. Codes 1, 2 and 5
// enable only the rate. Code 3 enables only the value. Codes 4, 6 to 9 and 49 enable neither. Any
// other code, such as 99, enables both, and the save then refuses both being filled.
void habilitarPisCofins(int cst, QWidget *aliquota, QWidget *valor)
{
    switch (cst) {
    case 1:
    case 2:
    case 5:
        aliquota->setEnabled(true);
        valor->setEnabled(false);
        break;
    case 3:
        aliquota->setEnabled(false);
        valor->setEnabled(true);
        break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 49:
        aliquota->setEnabled(false);
        valor->setEnabled(false);
        break;
    default:
        aliquota->setEnabled(true);
        valor->setEnabled(true);
        break;
    }
}

} // namespace

// --- Item list -------------------------------------------------------------------------

void SatConfig::carregarItens()
{
    // The list is read again with the category chosen in the combo and the text of the product
    // filter.
    QueryUtility::Fiscal::LerSatItens(modelItens, ui->comboBox_filtrartipo->currentData().toString(),
                                      ui->lineEdit_filtroProdutos->text());
    // Every row, so a click on a header sorts the whole list.
    while (modelItens->canFetchMore())
        modelItens->fetchMore();
    // Headers are set after the read, because the read replaces the model's query and with it the
    // header labels.
    modelItens->setHeaderData(ColunaSatItens::Nome, Qt::Horizontal, QStringLiteral("Item"));
    modelItens->setHeaderData(ColunaSatItens::Tipo, Qt::Horizontal, QStringLiteral("Categoria"));
    modelItens->setHeaderData(ColunaSatItens::Tamanho, Qt::Horizontal, QStringLiteral("Tamanho"));
    modelItens->setHeaderData(ColunaSatItens::Cean, Qt::Horizontal, QStringLiteral("CEAN"));
    modelItens->setHeaderData(ColunaSatItens::Ncm, Qt::Horizontal, QStringLiteral("NCM"));
    modelItens->setHeaderData(ColunaSatItens::Cfop, Qt::Horizontal, QStringLiteral("CFOP"));
}

void SatConfig::AtualizarTela()
{
    // Reloads the rows, then fits the view to them.
    carregarItens();
    proxyItens->setSourceModel(modelItens);
    QTableView *t = ui->tableView;
    // The proxy is attached only once. Later refreshes keep the view's sort state and do not rerun
    // ordenarPeloCabecalho.
    if (t->model() != proxyItens) {
        t->setModel(proxyItens);
        // In the list's own order until a header is clicked.
        ordenarPeloCabecalho(t);
    }
    t->setColumnWidth(ColunaSatItens::Nome, 200);
    t->setColumnWidth(ColunaSatItens::Tipo, 150);
    t->setColumnWidth(ColunaSatItens::Tamanho, 150);
    t->setColumnWidth(ColunaSatItens::Cean, 150);
    t->setColumnWidth(ColunaSatItens::Ncm, 150);
    t->setColumnWidth(ColunaSatItens::Cfop, 30);
    for (int c = 0; c < modelItens->columnCount(); ++c)
        t->setColumnHidden(c, c < ColunaSatItens::Nome || c > ColunaSatItens::Cfop);
    // The delegate is checked by type, so repeated refreshes do not create a new delegate each
    // time.
    if (!qobject_cast<NCMSatDelegate *>(t->itemDelegate()))
        t->setItemDelegate(new NCMSatDelegate(t, ColunaSatItens::Ncm));
    t->resizeColumnsToContents();
    t->setWordWrap(true);
}

void SatConfig::on_pushButton_filtrar_clicked()
{
    AtualizarTela();
}

// Reloading may change the rows, so the open form is cleared and no row stays open.
void SatConfig::on_comboBox_filtrartipo_activated(const QString &)
{
    carregarItens();
    LimparTela();
    // linhaItem -1 marks that no item is open. Save and copy check it before using any row.
    linhaItem = -1;
}

QVariant SatConfig::celulaItem(int linha, int coluna) const
{
    // The row is a row of modelItens, not of the sorted view. View rows must be mapped through
    // proxyItens first.
    return modelItens->index(linha, coluna).data();
}

// --- Item form -------------------------------------------------------------------------

void SatConfig::LimparTela()
{
    // Every combo goes back to index 0, which the save checks treat as not chosen.
    ui->label_produto->setText(QStringLiteral("Produto"));
    for (QLineEdit *e :
         {ui->lineEdit_cean, ui->lineEdit_ncm, ui->lineEdit_cfop, ui->lineEdit_picms, ui->lineEdit_aliqpercpis,
          ui->lineEdit_aliqvalpis, ui->lineEdit_aliqperccofins, ui->lineEdit_aliqvalcofins})
        e->clear();
    for (QComboBox *c :
         {ui->comboBox_icms, ui->comboBox_csosn, ui->comboBox_origem, ui->comboBox_piscst, ui->comboBox_cstcofins})
        c->setCurrentIndex(0);
}

void SatConfig::on_tableView_doubleClicked(const QModelIndex &index)
{
    LimparTela();
    // The view shows the sorted proxy, so the clicked row is mapped to its row in modelItens
    // before any cell is read.
    linhaItem = proxyItens->mapToSource(index).row();
    ui->label_produto->setText(celulaItem(linhaItem, ColunaSatItens::Nome).toString());
    // An item without a classification (id 0) shows only its name, with the form left blank.
    if (celulaItem(linhaItem, ColunaSatItens::IdSatItem).toInt() == 0)
        return;
    ui->lineEdit_cean->setText(celulaItem(linhaItem, ColunaSatItens::Cean).toString());
    ui->lineEdit_ncm->setText(celulaItem(linhaItem, ColunaSatItens::Ncm).toString());
    ui->lineEdit_cfop->setText(celulaItem(linhaItem, ColunaSatItens::Cfop).toString());
    selecionarCodigo(ui->comboBox_icms, celulaItem(linhaItem, ColunaSatItens::CstIcms).toInt());
    selecionarCodigo(ui->comboBox_csosn, celulaItem(linhaItem, ColunaSatItens::Csosn).toInt());
    selecionarCodigo(ui->comboBox_origem, celulaItem(linhaItem, ColunaSatItens::Origem).toInt());
    selecionarCodigo(ui->comboBox_piscst, celulaItem(linhaItem, ColunaSatItens::CstPis).toInt());
    selecionarCodigo(ui->comboBox_cstcofins, celulaItem(linhaItem, ColunaSatItens::CstCofins).toInt());
    ui->lineEdit_picms->setText(QString::number(celulaItem(linhaItem, ColunaSatItens::PercIcms).toDouble()));
    ui->lineEdit_aliqpercpis->setText(QString::number(celulaItem(linhaItem, ColunaSatItens::PercPis).toDouble()));
    ui->lineEdit_aliqvalpis->setText(QString::number(celulaItem(linhaItem, ColunaSatItens::ValiqPis).toDouble()));
    ui->lineEdit_aliqperccofins->setText(QString::number(celulaItem(linhaItem, ColunaSatItens::PercCofins).toDouble()));
    ui->lineEdit_aliqvalcofins->setText(QString::number(celulaItem(linhaItem, ColunaSatItens::ValiqCofins).toDouble()));
    // Runs after the combos are filled, so the enabled fields match the codes just loaded.
    AnaliseCombo();
}

void SatConfig::on_comboBox_icms_activated(const QString &)
{
    AnaliseCombo();
}
void SatConfig::on_comboBox_csosn_activated(const QString &)
{
    AnaliseCombo();
}
void SatConfig::on_comboBox_piscst_activated(const QString &)
{
    AnaliseCombo();
}
void SatConfig::on_comboBox_cstcofins_activated(const QString &)
{
    AnaliseCombo();
}

void SatConfig::AnaliseCombo()
{
    habilitarPisCofins(codigoEscolhido(ui->comboBox_piscst), ui->lineEdit_aliqpercpis, ui->lineEdit_aliqvalpis);
    habilitarPisCofins(codigoEscolhido(ui->comboBox_cstcofins), ui->lineEdit_aliqperccofins,
                       ui->lineEdit_aliqvalcofins);

    // One of ICMS and CSOSN is used.
    ui->comboBox_icms->setEnabled(ui->comboBox_csosn->currentIndex() <= 0);
    // Once one combo has an entry past index 0, the other is disabled. With both at index 0, both
    // stay enabled.
    ui->comboBox_csosn->setEnabled(ui->comboBox_icms->currentIndex() <= 0);
    const int csosn = codigoEscolhido(ui->comboBox_csosn);
    const int icms = codigoEscolhido(ui->comboBox_icms);
    // These CSOSN and ICMS codes disable the ICMS rate field. Whatever text it holds is still read
    // and saved.
    const bool semAliquota = csosn == 102 || csosn == 300 || csosn == 400 || csosn == 500 || icms == 40 || icms == 41
        || icms == 50 || icms == 60;
    ui->lineEdit_picms->setEnabled(!semAliquota);
    qCDebug(lcFiscal) << "comboBox_csosn" << csosn << "comboBox_icms" << icms;
}

void SatConfig::on_pushButton_gravar_clicked()
{
    bool falhou = false;
    // The combo checks accumulate, so the user sees one message for each missing choice before the
    // save stops.
    if (ui->comboBox_icms->currentIndex() <= 0 && ui->comboBox_csosn->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("ICMS"), QString::fromUtf8("Favor escolher modo Tributação ICMS"));
        falhou = true;
    }
    if (ui->comboBox_origem->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("ICMS"), QStringLiteral("Favor escolher origem da Mercadoria"));
        falhou = true;
    }
    if (ui->comboBox_piscst->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("PIS"), QStringLiteral("Favor preencher PIS"));
        falhou = true;
    }
    if (ui->comboBox_cstcofins->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("COFINS"), QStringLiteral("Favor preencher COFINS"));
        falhou = true;
    }
    // A missing item stops at once, even after the combo messages.
    if (linhaItem < 0) {
        QMessageBox::critical(this, QStringLiteral("Item"),
                              QStringLiteral("Favor selecionar um item para preenchimento!"));
        return;
    }
    if (falhou)
        return;

    // Every number is checked before anything is written.
    struct Campo
    {
        QLineEdit *campo;
        const char *nome;
        double valor;
    };
    // The order of this array matters: indexes 0 to 4 feed the PIS and COFINS pairs and the
    // ClasseFiscal fields below.
    Campo campos[] = {{ui->lineEdit_picms, "Alíquota efetiva do imposto %", 0},
                      {ui->lineEdit_aliqpercpis, "Alíquota do PIS", 0},
                      {ui->lineEdit_aliqvalpis, "Valor do PIS (R$)", 0},
                      {ui->lineEdit_aliqperccofins, "Alíquota da COFINS", 0},
                      {ui->lineEdit_aliqvalcofins, "Valor da COFINS (R$)", 0}};
    for (Campo &c : campos) {
        // The first unreadable field stops the save with its label and text, before anything is
        // written.
        if (!lerNumero(c.campo, c.valor)) {
            QMessageBox::critical(this, QStringLiteral("Item"),
                                  QString::fromUtf8("Valor inválido em \"%1\": %2")
                                      .arg(QString::fromUtf8(c.nome), c.campo->text().trimmed()));
            return;
        }
    }

    // Codes 99 and 9999 take either a rate or an amount per unit: the coupon carries one.
    const struct
    {
        QComboBox *combo;
        const char *nome;
        double perc, valiq;
    } pares[] = {{ui->comboBox_piscst, "PIS", campos[1].valor, campos[2].valor},
                 {ui->comboBox_cstcofins, "COFINS", campos[3].valor, campos[4].valor}};
    // With PIS CST 99, a rate of 1.65 plus a value of 0.5 is refused. Either one alone, or both at
    // zero, passes.
    for (const auto &par : pares) {
        const int cst = codigoEscolhido(par.combo);
        if ((cst == 99 || cst == 9999) && par.perc != 0 && par.valiq != 0) {
            QMessageBox::critical(this, QLatin1String(par.nome),
                                  QString::fromUtf8("Informe a alíquota ou o valor por unidade do %1, não os dois.")
                                      .arg(QLatin1String(par.nome)));
            return;
        }
    }
    // The digits-only form is the value that gets stored, whatever separators were typed.
    const QString ncm = ncmDigitado(ui->lineEdit_ncm->text());
    if (ncm.isEmpty()) {
        QMessageBox::critical(
            this, QStringLiteral("NCM"),
            QString::fromUtf8("NCM inválido: \"%1\".\nO NCM tem 8 dígitos, como 19059090 ou 1905.90.90.")
                .arg(ui->lineEdit_ncm->text().trimmed()));
        return;
    }

    int idSatItem = celulaItem(linhaItem, ColunaSatItens::IdSatItem).toInt();
    const int idPreco = celulaItem(linhaItem, ColunaSatItens::IdPreco).toInt();
    // A row read as unclassified may have been classified since the list was loaded. Looking it up
    // by price makes the service update that classification instead of adding a second one.
    if (idSatItem == 0) {
        // Classified meanwhile (another station, a copy): that row is updated, never doubled.
        QSqlQueryModel existente;
        if (QueryUtility::Fiscal::LerSatItemByIdPreco(idPreco, &existente) && existente.rowCount() > 0)
            idSatItem = existente.index(0, ColunaSatItem::IdSatItem).data().toInt();
    }
    double federal = 0, estadual = 0, municipal = 0;
    // The approximate federal, state and municipal rates come from the IBPT table by NCM. An NCM
    // that is not in the table saves zeros.
    if (!QueryUtility::Fiscal::LerSatNcm(ncm, federal, estadual, municipal))
        federal = estadual = municipal = 0;
    qCDebug(lcFiscal) << "icms >> " << codigoEscolhido(ui->comboBox_icms) << codigoEscolhido(ui->comboBox_csosn);
    ClasseFiscal c;
    c.idSatItem = idSatItem;
    c.idPreco = idPreco;
    c.cean = ui->lineEdit_cean->text().trimmed();
    c.ncm = ncm;
    c.cfop = ui->lineEdit_cfop->text().trimmed();
    c.cstIcms = codigoEscolhido(ui->comboBox_icms);
    c.csosn = codigoEscolhido(ui->comboBox_csosn);
    c.origem = codigoEscolhido(ui->comboBox_origem);
    c.percIcms = campos[0].valor;
    c.cstPis = codigoEscolhido(ui->comboBox_piscst);
    c.percPis = campos[1].valor;
    c.valiqPis = campos[2].valor;
    c.cstCofins = codigoEscolhido(ui->comboBox_cstcofins);
    c.percCofins = campos[3].valor;
    c.valiqCofins = campos[4].valor;
    c.tribFed = federal;
    c.tribEst = estadual;
    c.tribMun = municipal;
    QString erro;
    // The outcome is kept and shown after the refresh. The name is read first, because the refresh
    // can change which item sits at linhaItem.
    const bool ok = ServicoSat::classificar(c, &erro);
    const QString nome = celulaItem(linhaItem, ColunaSatItens::Nome).toString();
    AtualizarTela();
    LimparTela();
    linhaItem = -1;
    if (ok)
        QMessageBox::information(this, QStringLiteral("Item"),
                                 QString::fromUtf8("Classificação fiscal de %1 gravada!").arg(nome));
    else
        QMessageBox::critical(this, QStringLiteral("Item"), erro);
}

// The list rows of the selected cells, each once, in list order.
static QList<int> linhasEmOrdem(const QTableView *tabela)
{
    // The distinct rows are sorted into ascending order.
    QList<int> r = linhasDistintas(tabela);
    std::sort(r.begin(), r.end());
    return r;
}

void SatConfig::on_pushButton_copiar_clicked()
{
    if (linhaItem < 0)
        return;
    // The open row is kept because the refresh at the end resets linhaItem.
    const int origem = linhaItem;
    if (celulaItem(origem, ColunaSatItens::IdSatItem).toInt() == 0) {
        QMessageBox::information(this, QStringLiteral("Item"),
                                 QString::fromUtf8("O item aberto não tem classificação fiscal para copiar!"));
        return;
    }
    // The template takes every tax field of the open row. It sets neither idSatItem nor idPreco,
    // which come from each target price.
    ClasseFiscal modelo;
    modelo.origem = celulaItem(origem, ColunaSatItens::Origem).toInt();
    modelo.cstIcms = celulaItem(origem, ColunaSatItens::CstIcms).toInt();
    modelo.percIcms = celulaItem(origem, ColunaSatItens::PercIcms).toDouble();
    modelo.csosn = celulaItem(origem, ColunaSatItens::Csosn).toInt();
    modelo.cstPis = celulaItem(origem, ColunaSatItens::CstPis).toInt();
    modelo.percPis = celulaItem(origem, ColunaSatItens::PercPis).toDouble();
    modelo.valiqPis = celulaItem(origem, ColunaSatItens::ValiqPis).toDouble();
    modelo.cstCofins = celulaItem(origem, ColunaSatItens::CstCofins).toInt();
    modelo.percCofins = celulaItem(origem, ColunaSatItens::PercCofins).toDouble();
    modelo.valiqCofins = celulaItem(origem, ColunaSatItens::ValiqCofins).toDouble();
    modelo.cean = celulaItem(origem, ColunaSatItens::Cean).toString();
    modelo.ncm = celulaItem(origem, ColunaSatItens::Ncm).toString();
    modelo.cfop = celulaItem(origem, ColunaSatItens::Cfop).toString();
    modelo.vitem12741 = celulaItem(origem, ColunaSatItens::Vitem12741).toString();
    modelo.tribFed = celulaItem(origem, ColunaSatItens::Federal).toDouble();
    modelo.tribEst = celulaItem(origem, ColunaSatItens::Estadual).toDouble();
    modelo.tribMun = celulaItem(origem, ColunaSatItens::Municipal).toDouble();
    QList<int> precos;
    for (int linha : linhasEmOrdem(ui->tableView)) {
        // The open row and rows that already have a classification are skipped, so copying never
        // overwrites an existing classification.
        if (linha == origem || celulaItem(linha, ColunaSatItens::IdSatItem).toInt() != 0)
            continue;
        qCDebug(lcFiscal) << "linha " << linha;
        precos << celulaItem(linha, ColunaSatItens::IdPreco).toInt();
    }
    QString erro;
    if (!ServicoSat::copiarClassificacao(modelo, precos, &erro))
        QMessageBox::critical(this, QStringLiteral("Item"), erro);
    // The list refreshes whether or not the copy succeeded, so it shows what the database holds.
    AtualizarTela();
    LimparTela();
    linhaItem = -1;
}

void SatConfig::on_pushButton_apagar_clicked()
{
    if (confirma(QStringLiteral("Apagar Itens selecionados?"), QStringLiteral("Confirma?"))) {
        QVariantList ids;
        for (int linha : linhasEmOrdem(ui->tableView)) {
            // Selected rows without a classification add no id.
            const int id = celulaItem(linha, ColunaSatItens::IdSatItem).toInt();
            if (id != 0)
                ids << id;
        }
        QString erro;
        if (!ServicoSat::apagarClassificacoes(ids, &erro))
            QMessageBox::critical(this, QStringLiteral("Item"), erro);
    }
    // The refresh and form reset run even when the user declines the confirmation.
    AtualizarTela();
    LimparTela();
    linhaItem = -1;
}

void SatConfig::on_pushButton_checaritens_clicked()
{
    QSqlQueryModel semClassificacao;
    // When the read fails, no message is shown.
    if (!QueryUtility::Fiscal::LerItensSemSat(&semClassificacao))
        return;
    if (semClassificacao.rowCount() > 0)
        QMessageBox::information(this, QStringLiteral("SAT Config"),
                                 QString::fromUtf8("Existem itens que não estão com classificação fiscal"));
    else
        QMessageBox::information(this, QStringLiteral("SAT Config"),
                                 QString::fromUtf8("Todos os itens estão com classificação fiscal"));
}

// --- Payment and card codes ------------------------------------------------------------

void SatConfig::AtualizarModoPagto()
{
    using namespace ColunaSatModoPagamento;
    // Only headers and hidden columns are set here. The caller fills the model first, as the
    // code-link button does with LerSatModosPagamento.
    modelModoPagto->setHeaderData(ModoPagamento, Qt::Horizontal, QStringLiteral("Modo de Pagamento"));
    modelModoPagto->setHeaderData(Descricao, Qt::Horizontal, QString::fromUtf8("Classificação"));
    modelModoPagto->setHeaderData(Codigo, Qt::Horizontal, QString::fromUtf8("Código SAT"));
    ui->tableView_modopagto->setModel(modelModoPagto);
    ui->tableView_modopagto->setColumnHidden(IdModoPag, true);
    ui->tableView_modopagto->setColumnHidden(IdSatCodigo, true);
    ui->tableView_modopagto->resizeColumnsToContents();
}

void SatConfig::AtualizarCartoes()
{
    using namespace ColunaSatCartao;
    modelCartoes->setHeaderData(ModoPagamento, Qt::Horizontal, QStringLiteral("Modo de Pagamento"));
    modelCartoes->setHeaderData(Operadora, Qt::Horizontal, QStringLiteral("Nome da Operadora"));
    modelCartoes->setHeaderData(Cnpj, Qt::Horizontal, QStringLiteral("CNPJ"));
    modelCartoes->setHeaderData(CodCred, Qt::Horizontal, QString::fromUtf8("Código SAT da Operadora"));
    QTableView *t = ui->tableView_credcartao;
    t->setModel(modelCartoes);
    // The id and mask columns stay hidden, while their values are still read from the model when
    // linking.
    for (int c : {IdModoPag, IdLink, IdCredenciadora, Mask})
        t->setColumnHidden(c, true);
    t->resizeColumnsToContents();
}

void SatConfig::on_pushButton_clicked()
{
    // The view shows modelModoPagto directly, with no proxy, so the current row is a row of that
    // model.
    const QModelIndex atual = ui->tableView_modopagto->currentIndex();
    if (!atual.isValid()) {
        QMessageBox::information(this, QStringLiteral("Modos de Pagamento"),
                                 QStringLiteral("Favor Selecionar um modo de pagamento!"));
        return;
    }
    // With no code chosen, the click does nothing.
    if (ui->comboBox_codpagto->currentIndex() < 0)
        return;
    const int linha = atual.row();
    qCDebug(lcFiscal) << "modo de pagamento" << linha;
    // A SAT code belongs to one payment mode only.
    const int escolhida = ui->comboBox_codpagto->currentData().toInt();
    // Every row is compared, including the selected one, so choosing the code a mode already has
    // is also refused.
    for (int i = 0; i < modelModoPagto->rowCount(); ++i) {
        if (modelModoPagto->index(i, ColunaSatModoPagamento::IdSatCodigo).data().toInt() == escolhida) {
            QMessageBox::information(this, QStringLiteral("Modos de Pagamento"),
                                     QString::fromUtf8("Classificação já existente!"));
            return;
        }
    }
    QString erro;
    // Passes the mode's id, the SAT code id the row has now, and the newly chosen code id.
    const bool ok = ServicoSat::ligarCodigoPagamento(
        modelModoPagto->index(linha, ColunaSatModoPagamento::IdModoPag).data().toInt(),
        modelModoPagto->index(linha, ColunaSatModoPagamento::IdSatCodigo).data().toInt(),
        ui->comboBox_codpagto->currentData().toInt(), &erro);
    // The model is read again before redisplay whether or not the link succeeded.
    QueryUtility::Fiscal::LerSatModosPagamento(modelModoPagto);
    AtualizarModoPagto();
    if (!ok)
        QMessageBox::critical(this, QStringLiteral("Modos de Pagamento"), erro);
}

void SatConfig::on_pushButton_cred_clicked()
{
    const QModelIndex atual = ui->tableView_credcartao->currentIndex();
    if (!atual.isValid()) {
        QMessageBox::information(this, QStringLiteral("Modos de Pagamento"),
                                 QStringLiteral("Favor Selecionar um modo de pagamento!"));
        return;
    }
    // With no card company chosen, the click does nothing.
    if (ui->comboBox_credenciadores->currentIndex() < 0)
        return;
    const int linha = atual.row();
    QString erro;
    // Passes the row's payment mode id and link id with the chosen company's id. The card list is
    // then read again whatever the outcome.
    const bool ok = ServicoSat::ligarCredenciadora(
        modelCartoes->index(linha, ColunaSatCartao::IdModoPag).data().toInt(),
        modelCartoes->index(linha, ColunaSatCartao::IdLink).data().toInt(),
        ui->comboBox_credenciadores->currentData().toInt(), &erro);
    QueryUtility::Fiscal::LerCartoes(modelCartoes);
    AtualizarCartoes();
    if (!ok)
        QMessageBox::critical(this, QStringLiteral("Modos de Pagamento"), erro);
}
