/*
 * Runs two tabs over the payment tables. Modes each have a caption, a position and one payment
 * code from tiposPagamento. Card brands each have a name, a position, a code from codigosIfood and
 * a fee. Each tab keeps one query model per active state, reloaded by ShowModos or ShowBandeiras
 * after a change. The ids of the last clicked rows (m_idModo, m_idBandeira, m_idBandeiraInativa)
 * say what a save, toggle or delete acts on, and the clear buttons set them back to 0. A brand
 * file is read into m_csv, stripped of codes already stored in either state, then imported with a
 * key that is dropped only once the import succeeds.
 */
#include "cash/janelas/modopag.h"
#include "ui_modopag.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/texto.h"
#include "cash/servicobandeiras.h"
#include "cash/tipospagamento.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_geral.h"
#include "data/qu_modopag.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace {

// Modes are loaded at start into tables of this size.
constexpr int kMaxModos = 16;

// Window titles shared by the error boxes and by the brand-file messages.
const QString kErro = QStringLiteral("Erro!");
const QString kNovasBandeiras = QStringLiteral("Novas bandeiras!");

// The fields of a line of the brands' file, as read.
namespace ColunaCsv {
// Codigo is matched against stored brand codes. Descricao becomes the brand's name on import.
enum : int { Codigo, Descricao, Nome };
} // namespace ColunaCsv

} // namespace

const QList<QPair<QString, QString>> &ModoPag::codigosIfood()
{
    // Built once, on the first call, and then returned by reference. Entries keep the table's
    // order, which is the order of the tag box.
    static const QList<QPair<QString, QString>> codigos = [] {
        static const char *const tabela[][2] = {
            {"", "Tag"},
            {"PIX", "PIX"},
            {"VR_SMA", "VALE - VR SMART (CARTÃO)"},
            {"DNREST", "CRÉDITO - DINERS (MÁQUINA)"},
            {"MEREST", "DÉBITO - MASTERCARD (MÁQUINA)"},
            {"TRE", "VALE - TICKET RESTAURANTE (CARTÃO)"},
            {"VIREST", "DÉBITO - VISA (MÁQUINA)"},
            {"VVREST", "VALE - ALELO REFEIÇÃO / VISA VALE (CARTÃO)"},
            {"VOUCHER", "VOUCHER"},
            {"DNR", "DINERS"},
            {"DIN", "DINHEIRO"},
            {"VIS", "VISA"},
            {"CHE", "CHEQUE"},
            {"AM", "AMEX"},
            {"MC", "MASTERCARD"},
            {"BON", "DESCONTO"},
            {"RAM", "CRÉDITO - AMERICAN EXPRESS (MÁQUINA)"},
            {"GRNCAR", "VALE - GREEN CARD (CARTÃO)"},
            {"RSODEX", "VALE - SODEXO (CARTÃO)"},
            {"VSREST", "CRÉDITO - VISA (MÁQUINA)"},
            {"RDREST", "CRÉDITO - MASTERCARD (MÁQUINA)"},
            {"RHIP", "CRÉDITO - HIPERCARD (MÁQUINA)"},
            {"REC", "CRÉDITO - ELO (MÁQUINA)"},
            {"RED", "DÉBITO - ELO (MÁQUINA)"},
            {"ELO", "ELO"},
            {"VALECA", "VALE - VALE CARD"},
            {"TVER", "VALE - VEROCARD (CARTÃO)"},
            {"RSELE", "VALE - REFEISUL (CARTÃO)"},
            {"BANRC", "CRÉDITO - BANRICOMPRAS (MÁQUINA)"},
            {"BANRD", "DÉBITO - BANRICOMPRAS (MÁQUINA)"},
            {"GOODC", "CRÉDITO - GOODCARD (MÁQUINA)"},
            {"VERDEC", "CRÉDITO - VERDECARD (MÁQUINA)"},
            {"PAY", "PAYPAL"},
            {"CPRCAR", "VALE - COOPER CARD CARTÃO)"},
            {"GER_CT", "TERMINAL BANCARIA - PAGO CONTRA ENTREGA"},
            {"GRNCPL", "VALE - GREEN CARD (PAPEL)"},
            {"IFE", "IFOOD OFFICE"},
            {"VRO", "VR ONLINE"},
            {"IFOOD_ONLINE", "IFOOD ONLINE"},
            {"ALA", "CARTÃO REFEIÇÃO ALELO"},
            {"ALR", "CARTÃO REFEIÇÃO ALELO"},
            {"APL_MC", "Apple Pay Master"},
            {"APL_VIS", "Apple Pay Visa"},
            {"BENVVR", "BEN VISA REFEIÇÃO"},
            {"CARNET", "CARNET"},
            {"CHF", "CHEF CARD"},
            {"CRE", "CREDITO"},
            {"ELOD", "ELO DÉBITO"},
            {"GER_CC", "GER_CC CRÉDITO (MÁQUINA)"},
            {"GER_DC", "DÉBITO (MÁQUINA)"},
            {"GPY_ELO", "Google Pay Elo"},
            {"GPY_MC", "Google Pay Master"},
            {"GPY_MXMC", "Google Pay Master"},
            {"GPY_MXVIS", "Google Pay Visa"},
            {"GPY_VIS", "Google Pay Visa"},
            {"HIPER", "HIPERCARD ONLINE"},
            {"LPCLUB", "LOOP CLUB"},
            {"MCMA", "MASTERCARD MAESTRO"},
            {"MOVPAY_AM", "Movile Pay Amex"},
            {"MOVPAY_DNR", "Movile Pay Diners"},
            {"MOVPAY_ELO", "Movile Pay Elo"},
            {"MOVPAY_HIPER", "Movile Pay Hipercard"},
            {"MOVPAY_MC", "Movile Pay Master"},
            {"MOVPAY_VIS", "Movile Pay Visa"},
            {"MPAY", "Movile Pay"},
            {"MXAM", "American Express"},
            {"MXMC", "MASTERCARD"},
            {"MXVIS", "VISA"},
            {"NUGO", "CRÉDITO - NUGO (MÁQUINA)"},
            {"NUTCRD", "NUTRICARD REFEICÃO E ALIMENTAÇÃO"},
            {"PSE", "PSE"},
            {"QRC", "QR Code"},
            {"SRP", "CARTÃO REFEIÇÃO SODEXO"},
            {"TAO", "Ticket Alimentação ONLINE"},
            {"TOD", "TODITO CASH"},
            {"TRO", "Ticket Restaurante ONLINE"},
            {"VA_OFF", "VA Offline"},
            {"VA_ON", "VA Online"},
            {"VISAVR", "VISA REFEIÇÃO"},
            {"VISE", "VISA ELECTRON"},
            {"PIX", "PIX"},
        };
        QList<QPair<QString, QString>> l;
        for (const auto &par : tabela)
            l.append({QString::fromUtf8(par[0]), QString::fromUtf8(par[1])});
        return l;
    }();
    return codigos;
}

ModoPag::ModoPag(Login *login, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::ModoPag),
      m_login(login),
      m_modosAtivos(new QSqlQueryModel(this)),
      m_modosInativos(new QSqlQueryModel(this)),
      m_bandeirasAtivas(new QSqlQueryModel(this)),
      m_bandeirasInativas(new QSqlQueryModel(this)),
      m_csv(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ShowModos();
    // Each item's data is the code and its text the caption, so findData on a stored code selects
    // its caption. The first entry carries an empty code.
    for (const auto &c : codigosIfood())
        ui->comboBox_tagifood->addItem(c.second, c.first);
    // Index 0 carries code 0, the placeholder that saving rejects. Only payment types with a
    // non-empty legendaModo are offered after it.
    ui->comboBox_modo->addItem(QStringLiteral("Modo"), 0);
    for (const TipoPagamento &t : tiposPagamento())
        if (!t.legendaModo.isEmpty())
            ui->comboBox_modo->addItem(t.legendaModo, t.codigo);
    ShowBandeiras();
    ui->pushButton_apagar->setEnabled(false);
    ui->tabWidget->setCurrentIndex(0);
}

ModoPag::~ModoPag()
{
    delete ui;
}

int ModoPag::totalModos() const
{
    // Both states count toward the limit, so deactivating a mode frees no slot.
    return m_modosAtivos->rowCount() + m_modosInativos->rowCount();
}

// --- Payment modes -----------------------------------------------------------------

void ModoPag::ShowModos()
{
    QueryUtility::ModosPagamento::LerModosPagamento(1, m_modosAtivos);
    QueryUtility::ModosPagamento::LerModosPagamento(0, m_modosInativos);
    ui->listView_modopagativo->setModel(m_modosAtivos);
    ui->listView_modopaginativo->setModel(m_modosInativos);
    // With 16 modes, say 12 active and 4 inactive, the button is disabled here. Only a click on an
    // active row or the reset button enables it again.
    if (totalModos() >= kMaxModos) {
        ui->pushButton_novo->setEnabled(false);
        ui->pushButton_novo->setText(QStringLiteral("Novo"));
    }
    // m_idModo and the mode box are left unchanged, so a save right after a reload acts on the
    // same row.
    ui->lineEdit_descricao->clear();
    ui->lineEdit_posicao->clear();
}

void ModoPag::on_listView_modopagativo_clicked(const QModelIndex &index)
{
    // The list shows this model directly, so view rows and model rows are the same.
    const QSqlRecord r = m_modosAtivos->record(index.row());
    ui->lineEdit_descricao->setText(r.value(QStringLiteral("modo_pagamento")).toString());
    ui->lineEdit_posicao->setText(r.value(QStringLiteral("ordem")).toString());
    m_idModo = r.value(QStringLiteral("id_modopag")).toInt();
    // A code this window does not offer shows no item, and saving asks for one.
    ui->comboBox_modo->setCurrentIndex(ui->comboBox_modo->findData(r.value(QStringLiteral("mask")).toInt()));
    // An existing mode can be updated even when the limit of 16 is reached.
    ui->pushButton_novo->setText(QStringLiteral("Atualizar"));
    ui->pushButton_novo->setEnabled(true);
}

bool ModoPag::posicaoDigitada(const QString &texto, int *posicao)
{
    // An empty box puts the row first; anything typed must be a position.
    if (texto.trimmed().isEmpty() || inteiroDigitado(texto, 0, 999, posicao)) {
        // A blank text is accepted before inteiroDigitado can reject it, and the position is then
        // set to 0 here.
        if (texto.trimmed().isEmpty())
            *posicao = 0;
        return true;
    }
    QMessageBox::critical(
        this, kErro, QString::fromUtf8("Posição inválida: \"%1\".\nDigite um número inteiro de 0 a 999.").arg(texto));
    return false;
}

void ModoPag::on_pushButton_novo_clicked()
{
    // No current item (index -1) counts as code 0, like the placeholder, so both are refused.
    const int mascara = ui->comboBox_modo->currentIndex() < 0 ? 0 : ui->comboBox_modo->currentData().toInt();
    if (mascara == 0) {
        QMessageBox::critical(this, kErro, QStringLiteral("Selecione modo de pagamento"));
        return;
    }
    const QString descricao = ui->lineEdit_descricao->text();
    if (descricao.isEmpty()) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Descrição de modo vazia"));
        return;
    }
    int posicao = 0;
    if (!posicaoDigitada(ui->lineEdit_posicao->text(), &posicao))
        return;
    // Checks run in the order code, description, position, so only the first problem is reported.
    if (!ServicoModosPagamento::gravar(m_idModo, descricao, posicao, mascara)) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    ShowModos();
}

void ModoPag::on_pushButton_novo_2_clicked()
{
    ui->pushButton_novo->setText(QStringLiteral("Novo"));
    ui->lineEdit_descricao->clear();
    ui->lineEdit_posicao->clear();
    ui->comboBox_modo->setCurrentIndex(0);
    // Back to 0 with the caption "Novo", so the next save is not tied to the row last clicked.
    m_idModo = 0;
    // The window never makes a 17th mode.
    ui->pushButton_novo->setEnabled(totalModos() < kMaxModos);
}

bool ModoPag::AtivarModos(int ativo, QListView *lista, QSqlQueryModel *modelo)
{
    QVariantList ids;
    // Every selected index is read back to its id. A view with no selection model sends an empty
    // list.
    const QModelIndexList selecionados = lista->selectionModel() ? lista->selectionModel()->selectedIndexes()
                                                                 : QModelIndexList();
    for (const QModelIndex &i : selecionados)
        ids << modelo->record(i.row()).value(QStringLiteral("id_modopag"));
    // Callers pass 0 or 1. Any nonzero value counts as activating.
    return ServicoModosPagamento::ativar(ids, ativo != 0);
}

void ModoPag::on_pushButton_inativar_clicked()
{
    AtivarModos(0, ui->listView_modopagativo, m_modosAtivos);
    ShowModos();
}

void ModoPag::on_pushButton_ativar_clicked()
{
    if (AtivarModos(1, ui->listView_modopaginativo, m_modosInativos))
        ShowModos();
    else
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na gravação de dados!"));
}

void ModoPag::on_pushButton_apagar_clicked()
{
    // The button is never enabled: modes are deactivated, not deleted.
    if (!confirma(QStringLiteral("Apagar modo de pagamento"), QStringLiteral("Confirma?")))
        return;
    if (ServicoModosPagamento::apagar(m_idModo))
        ShowModos();
    else
        QMessageBox::critical(this, kErro, QStringLiteral("Erro para apagar dados!"));
}

// --- Card brands -------------------------------------------------------------------

void ModoPag::ShowBandeiras()
{
    QueryUtility::ModosPagamento::LerBandeiras(1, m_bandeirasAtivas);
    // Columns are found by name from the query's fields, so they follow whatever order
    // LerBandeiras returns. A missing name gives -1.
    const QSqlRecord campos = m_bandeirasAtivas->record();
    const int colId = campos.indexOf(QStringLiteral("id_bandeira"));
    const int colNome = campos.indexOf(QStringLiteral("nomebandeira"));
    const int colAtivo = campos.indexOf(QStringLiteral("ativo"));
    const int colPosicao = campos.indexOf(QStringLiteral("posicao"));
    const int colCodigo = campos.indexOf(QStringLiteral("codigo"));
    const int colTaxa = campos.indexOf(QStringLiteral("taxa"));
    m_bandeirasAtivas->setHeaderData(colNome, Qt::Horizontal, QStringLiteral("Bandeira Ativa"));
    m_bandeirasAtivas->setHeaderData(colPosicao, Qt::Horizontal, QString::fromUtf8("Posição no Menu"));
    m_bandeirasAtivas->setHeaderData(colCodigo, Qt::Horizontal, QString::fromUtf8("Código iFood"));
    m_bandeirasAtivas->setHeaderData(colTaxa, Qt::Horizontal, QStringLiteral("Taxa Adm.(%)"));
    // Set only when the model is first attached, so a reload adds no further delegate to the fee
    // column.
    if (ui->tableView_flag_en->model() != m_bandeirasAtivas) {
        ui->tableView_flag_en->setModel(m_bandeirasAtivas);
        ui->tableView_flag_en->setItemDelegateForColumn(colTaxa, new NumberFormatDelegate(this));
    }
    // Hidden again on every reload, since the column positions are looked up again each time.
    ui->tableView_flag_en->hideColumn(colId);
    ui->tableView_flag_en->hideColumn(colAtivo);
    ui->tableView_flag_en->resizeColumnsToContents();
    // For establishment type 1 the code column is hidden and the tag box disabled. Nothing here
    // shows or enables them again.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->tableView_flag_en->hideColumn(colCodigo);
        ui->comboBox_tagifood->setEnabled(false);
    }

    QueryUtility::ModosPagamento::LerBandeiras(0, m_bandeirasInativas);
    const int colNomeInativa = m_bandeirasInativas->record().indexOf(QStringLiteral("nomebandeira"));
    m_bandeirasInativas->setHeaderData(colNomeInativa, Qt::Horizontal, QStringLiteral("Bandeira Inativa"));
    ui->tableView_flag_dis->setModel(m_bandeirasInativas);
    // Every column except the name is hidden, whatever the query returns.
    for (int c = 0; c < m_bandeirasInativas->columnCount(); ++c)
        ui->tableView_flag_dis->setColumnHidden(c, c != colNomeInativa);
    ui->tableView_flag_dis->resizeColumnsToContents();
}

void ModoPag::on_tableView_flag_en_clicked(const QModelIndex &index)
{
    const QSqlRecord r = m_bandeirasAtivas->record(index.row());
    m_idBandeira = r.value(QStringLiteral("id_bandeira")).toInt();
    ui->lineEdit_flag->setText(r.value(QStringLiteral("nomebandeira")).toString());
    ui->lineEdit_flag_pos->setText(r.value(QStringLiteral("posicao")).toString());
    // A stored code missing from the box gives index -1 and an empty box. Saving then sends an
    // empty code.
    ui->comboBox_tagifood->setCurrentIndex(
        ui->comboBox_tagifood->findData(r.value(QStringLiteral("codigo")).toString()));
    m_taxa = r.value(QStringLiteral("taxa")).toDouble();
    ui->pushButton_taxa->setText(QString::number(m_taxa, 'f', 2));
}

void ModoPag::on_tableView_flag_dis_clicked(const QModelIndex &index)
{
    // Only the id is kept. The edit fields still describe the active brand last clicked.
    m_idBandeiraInativa = m_bandeirasInativas->record(index.row()).value(QStringLiteral("id_bandeira")).toInt();
}

void ModoPag::on_pushButton_taxa_clicked()
{
    // The keypad writes into m_taxa through the pointer, and exec blocks until it closes.
    Keypad teclado;
    teclado.setValor(&m_taxa);
    teclado.setModal(true);
    teclado.exec();
    // A percentage with two decimals, rounded as money is.
    m_taxa = Dinheiro::reais(m_taxa).emReais();
    ui->pushButton_taxa->setText(QString::number(m_taxa, 'f', 2));
}

void ModoPag::on_pushButton_flagok_clicked()
{
    // No current item gives an empty code, the same as the "Tag" entry whose data is an empty
    // text.
    const QString codigo = ui->comboBox_tagifood->currentIndex() < 0 ? QString()
                                                                     : ui->comboBox_tagifood->currentData().toString();
    int posicao = 0;
    if (!posicaoDigitada(ui->lineEdit_flag_pos->text(), &posicao))
        return;
    // "Tag" is no code: stored as an empty text, not null.
    if (!ServicoBandeiras::gravar(m_idBandeira, ui->lineEdit_flag->text(), posicao, codigo, m_taxa)) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    ShowBandeiras();
    // Clearing after the reload sets m_idBandeira back to 0, so the next save no longer targets
    // the brand just saved.
    on_pushButton_flagclean_clicked();
}

void ModoPag::on_pushButton_flagclean_clicked()
{
    // The fee button goes blank while m_taxa goes to 0. It shows a number again after a row click
    // or the keypad.
    ui->pushButton_taxa->setText(QString());
    ui->lineEdit_flag->clear();
    ui->lineEdit_flag_pos->clear();
    ui->comboBox_tagifood->setCurrentIndex(0);
    m_idBandeira = 0;
    m_taxa = 0;
}

void ModoPag::on_pushButton_disflag_clicked()
{
    if (m_bandeirasAtivas->rowCount() == 0)
        return;
    // Acts on m_idBandeira, the active row last clicked and not cleared since.
    if (ServicoBandeiras::ativar(m_idBandeira, false)) {
        ShowBandeiras();
        on_pushButton_flagclean_clicked();
    }
}

void ModoPag::on_pushButton_enflag_clicked()
{
    // Both checks are needed: the inactive id survives reloads and is set back to 0 only after a
    // successful activation.
    if (m_bandeirasInativas->rowCount() == 0 || m_idBandeiraInativa == 0)
        return;
    if (ServicoBandeiras::ativar(m_idBandeiraInativa, true)) {
        ShowBandeiras();
        on_pushButton_flagclean_clicked();
        m_idBandeiraInativa = 0;
    }
}

void ModoPag::on_pushButton_apagarbandeira_clicked()
{
    // A brand that payments record stays: deleting it would drop them from the card totals.
    if (m_idBandeira != 0) {
        // A positive count is refused as in use and a negative one as an error. Only 0 goes on to
        // the confirmation.
        const int emUso = QueryUtility::ModosPagamento::BandeiraEmUso(m_idBandeira);
        if (emUso != 0) {
            QMessageBox::critical(this, kErro,
                                  emUso > 0 ? QStringLiteral("Bandeira em uso: desative-a!")
                                            : QStringLiteral("Erro para apagar dados!"));
            return;
        }
    }
    if (!confirma(QString::fromUtf8("Apagar Bandeira de Cartão"), QStringLiteral("Confirma?")))
        return;
    // With no brand picked, confirming only reloads the tables and clears the form.
    if (m_idBandeira != 0 && !ServicoBandeiras::apagarSemUso(m_idBandeira)) {
        QMessageBox::critical(this, kErro, QStringLiteral("Erro para apagar dados!"));
        return;
    }
    ShowBandeiras();
    on_pushButton_flagclean_clicked();
}

// --- Brand file --------------------------------------------------------------------

void ModoPag::on_pushButton_lerCSV_clicked()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo CSV"), QDir::currentPath(),
                                                         QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    lerArquivoCSV(arquivo);
}

void ModoPag::lerArquivoCSV(const QString &arquivo)
{
    m_chaveImportacao.esquecer(); // another file, another import
    m_csv->clear();
    // The table is emptied first, so a failed read leaves it empty instead of showing the previous
    // file.
    if (!lerCSVJanela(this, arquivo, m_csv))
        return;
    // Codes of active and inactive brands are both removed, so a deactivated brand is not imported
    // a second time.
    RemoverExistentes(m_bandeirasAtivas, m_csv);
    RemoverExistentes(m_bandeirasInativas, m_csv);
    MostrarCSV();
    if (m_csv->rowCount() == 0)
        QMessageBox::information(this, kNovasBandeiras, QString::fromUtf8("Todas as bandeiras já foram adicionadas!"));
}

void ModoPag::RemoverExistentes(QSqlQueryModel *bandeiras, QStandardItemModel *csv)
{
    // A set, since one file row can match several stored brands and must be removed once.
    QSet<int> remover;
    for (int b = 0; b < bandeiras->rowCount(); ++b) {
        const QString codigo = bandeiras->record(b).value(QStringLiteral("codigo")).toString();
        for (int r = 0; r < csv->rowCount(); ++r) {
            const QStandardItem *campo = csv->item(r, ColunaCsv::Codigo);
            // Codes are compared as exact text. A stored empty code removes every file row whose
            // code field is empty or missing.
            if ((campo ? campo->text() : QString()) == codigo)
                remover.insert(r);
        }
    }
    QList<int> linhas = remover.values();
    // Rows are removed from the highest down, so each removal leaves the lower indexes valid. For
    // rows {1, 3}, row 3 goes first, then row 1.
    std::sort(linhas.begin(), linhas.end(), std::greater<int>());
    for (int r : linhas)
        csv->removeRow(r);
}

void ModoPag::MostrarCSV()
{
    m_csv->setHeaderData(ColunaCsv::Codigo, Qt::Horizontal, QString::fromUtf8("Código"));
    m_csv->setHeaderData(ColunaCsv::Descricao, Qt::Horizontal, QString::fromUtf8("Descrição"));
    m_csv->setHeaderData(ColunaCsv::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    ui->tableView_csv->setModel(m_csv);
    ui->tableView_csv->resizeColumnsToContents();
}

bool ModoPag::GravarBandeirasCSV(int posicao, QStandardItemModel *csv)
{
    QList<BandeiraImportada> bandeiras;
    for (int r = 0; r < csv->rowCount(); ++r) {
        const QStandardItem *codigo = csv->item(r, ColunaCsv::Codigo);
        // The brand is named by the file's description; its third field is not stored.
        const QStandardItem *nome = csv->item(r, ColunaCsv::Descricao);
        // A missing cell becomes an empty text; the row is still sent.
        bandeiras.append({codigo ? codigo->text() : QString(), nome ? nome->text() : QString()});
    }
    // Kept until the import is known stored: a press after a lost answer imports nothing twice.
    if (!ServicoBandeiras::importar(Login::bancoDe(m_login), posicao, bandeiras, m_chaveImportacao.para()))
        return false;
    // Dropped only on success, so a retry after a failure reuses the same key.
    m_chaveImportacao.esquecer();
    return true;
}

void ModoPag::on_pushButton_importarDados_clicked()
{
    const int linhas = m_bandeirasAtivas->rowCount();
    // The base is the position of the last active row in the order LerBandeiras returns. With no
    // active brand it is 0.
    const int inicio = linhas > 0 ? m_bandeirasAtivas->record(linhas - 1).value(QStringLiteral("posicao")).toInt() : 0;
    if (m_csv->rowCount() == 0) {
        QMessageBox::information(this, kNovasBandeiras, QString::fromUtf8("Todas as bandeiras já foram adicionadas!"));
        return;
    }
    if (GravarBandeirasCSV(inicio, m_csv)) {
        ShowBandeiras();
        // Cleared only on success. On failure the rows stay shown, so a second press retries the
        // same import with the kept key.
        m_csv->clear();
        QMessageBox::information(this, kNovasBandeiras, QStringLiteral("Novas bandeiras foram adicionadas!"));
    } else {
        MostrarCSV();
        QMessageBox::critical(this, kNovasBandeiras, QString::fromUtf8("erro na gravação de dados!"));
    }
}
