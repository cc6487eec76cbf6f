/*
 * Runs the bills-to-pay dialog over three query models, one per tab, each shown through its own
 * sort proxy. Switching tabs empties the other two models and reloads the current one, then
 * MostrarCadastroContas rebinds every proxy and view. Paying a bill, saving one from the form and
 * deleting one all go through ServicoGastos. Each write that can be retried carries a key that is
 * dropped unless the result is Falhou. The form state (date, amount, period, id) is shared by the
 * register table's click, the calendar, the radio buttons and the save button, and the clear
 * button returns it to a new bill.
 */
#include "cash/janelas/contasapagar.h"
#include "ui_contasapagar.h"

#include "access/servicoloja.h"

#include "access/janelas/calendario.h"
#include "access/janelas/keypad.h"
#include "cash/servicogastos.h"
#include "core/repeticao.h"
#include "core/janelas/dialogos.h"
#include "core/permissoes.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_config.h"
#include "data/qu_contas.h"
#include "data/qu_financeiro.h"
#include "data/qu_usuarios.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QTextStream>

namespace {

// Config tag of the chosen manager: the constructor reads it to preselect the combo, and
// activating the combo writes it back.
constexpr int kTagGerente = 30;
const char *const kTitulo = "Contas a pagar";

// Local midnight of the day.
QDateTime meiaNoite(const QDate &dia)
{
    return dia.startOfDay(Qt::LocalTime);
}

// One error box for this dialog; the default text is used when a caller has no message of its own.
void erroGravacao(QWidget *pai, const QString &texto = QString::fromUtf8("Erro na gravação de dados!"))
{
    QMessageBox::critical(pai, QString::fromUtf8(kTitulo), texto);
}

// The refusal text comes from Permissoes for the ContasAPagar action and is shown in the same
// critical box.
void recusado(QWidget *pai)
{
    erroGravacao(pai, Permissoes::recusa(Acao::ContasAPagar));
}

} // namespace

ContasaPagar::ContasaPagar(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::ContasaPagar),
      m_contas(new QSqlQueryModel(this)),
      m_cadastro(new QSqlQueryModel(this)),
      m_pagas(new QSqlQueryModel(this)),
      m_gerentes(new QSqlQueryModel(this)),
      m_proxyContas(new QSortFilterProxyModel(this)),
      m_proxyCadastro(new QSortFilterProxyModel(this)),
      m_proxyPagas(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Rows are re-fitted whenever a column is resized, so wrapped text in a narrowed column stays
    // readable.
    for (QTableView *v : {ui->tableView_contas, ui->tableView_pagas, ui->tableView_contasapagar})
        connect(v->horizontalHeader(), &QHeaderView::sectionResized, v, &QTableView::resizeRowsToContents);

    QueryUtility::Usuarios::LerEmailsUsuarios(m_gerentes);
    // The first entry carries empty data, so choosing it stores an empty manager; every other
    // entry shows a username and carries that user's e-mail as its data.
    ui->comboBox_mgr->addItem(QStringLiteral("Gerente/Adm"), QString());
    for (int r = 0; r < m_gerentes->rowCount(); ++r)
        ui->comboBox_mgr->addItem(m_gerentes->index(r, ColunaEmailUsuario::Username).data().toString(),
                                  m_gerentes->index(r, ColunaEmailUsuario::Email).data().toString());

    const QDateTime agora = Relogio::agora();
    // Today is the earliest date the calendar offers, so a due date cannot be picked in the past
    // from the calendar.
    ui->calendarWidget->setMinimumDate(agora.date());
    ui->calendarWidget->setSelectedDate(agora.date());

    QString gerente;
    QueryUtility::Config::LerConfig(kTagGerente, gerente);
    // The stored e-mail is matched exactly, case included, against the combo's item data.
    if (!gerente.isEmpty())
        ui->comboBox_mgr->setCurrentIndex(
            ui->comboBox_mgr->findData(gerente, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));

    // The paid list starts at the moment the dialog opens, until the date button changes it.
    m_inicioPagas = agora;
    ui->pushButton_datapagas->setText(QStringLiteral("A partir de ")
                                      + agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));

    // setCurrentIndex emits currentChanged only when the index really changes, so the slot is
    // called by hand when tab 0 is already current; either way the first tab's list is loaded.
    if (ui->tabWidget->currentIndex() != 0)
        ui->tabWidget->setCurrentIndex(0);
    else
        on_tabWidget_currentChanged(0);
}

ContasaPagar::~ContasaPagar()
{
    delete ui;
}

void ContasaPagar::setContexto(Login *login)
{
    m_login = login;
}

// codigo gets 0, 1 or 2, the same codes marcarPeriodo uses for Único, Semanal and Mensal; a weekly
// bill due on the 10th gives the 17th with code 1, and any other text returns the date as given
// with code 0.
QDate ContasaPagar::proximoVencimento(const QDate &vencimento, const QString &periodo, int *codigo)
{
    int c = 0;
    QDate proximo = vencimento;
    if (periodo == QLatin1String("Semanal")) {
        proximo = vencimento.addDays(7);
        c = 1;
    } else if (periodo == QLatin1String("Mensal")) {
        // addMonths keeps the day, or takes the shorter month's last day.
        proximo = vencimento.addMonths(1);
        c = 2;
    }
    if (codigo)
        *codigo = c;
    return proximo;
}

QString ContasaPagar::textoCsv(const QSqlQueryModel *pagas, const QDate &inicio)
{
    // An empty paid list gives an empty text, without even the heading lines.
    if (pagas->rowCount() == 0)
        return QString();
    QString texto;
    texto += QString::fromUtf8("Relatório de contas pagas no período\n");
    // The heading names a span of one calendar month from inicio: a start on the 15th reads up to
    // the 15th of the next month.
    texto += QStringLiteral("De %1 a %2\n")
                 .arg(inicio.toString(QStringLiteral("dd/MM/yy")),
                      inicio.addMonths(1).toString(QStringLiteral("dd/MM/yy")));
    texto += QString::fromUtf8("Data;Descrição;Valor(R$);Pagamento;\n");
    // Each row's date is written as yyyy-MM-dd, unlike the dd/MM/yy of the heading.
    for (int r = 0; r < pagas->rowCount(); ++r) {
        // Amounts in full with their cents: the list shows them with thousands commas.
        texto += QStringLiteral("%1;%2;%3;%4;\n")
                     .arg(pagas->index(r, ColunaContaPaga::Data).data().toDate().toString(QStringLiteral("yyyy-MM-dd")),
                          pagas->index(r, ColunaContaPaga::Descricao).data().toString(),
                          QueryUtility::Contas::dinheiroDaLinha(pagas, r, "valor_exato").texto(), QString());
    }
    return texto;
}

void ContasaPagar::lerContas()
{
    QueryUtility::Financeiro::LerContasAVencer(Relogio::agora(), m_contas);
}

void ContasaPagar::lerCadastro()
{
    QueryUtility::Financeiro::LerContasCadastradas(m_cadastro);
}

void ContasaPagar::lerPagas()
{
    QueryUtility::Financeiro::LerContasPagas(m_inicioPagas.date(), m_pagas);
}

// Only the current tab's model holds rows; the other two are cleared. An index outside 0 to 2
// leaves everything as it is and skips the rebinding.
void ContasaPagar::on_tabWidget_currentChanged(int index)
{
    switch (index) {
    case 0:
        m_pagas->clear();
        m_cadastro->clear();
        lerContas();
        break;
    case 1:
        m_contas->clear();
        m_cadastro->clear();
        lerPagas();
        break;
    case 2:
        m_contas->clear();
        m_pagas->clear();
        lerCadastro();
        break;
    default:
        return;
    }
    MostrarCadastroContas();
}

void ContasaPagar::MostrarCadastroContas()
{
    // Each proxy is pointed at its model again on every call, and dynamic sorting keeps a chosen
    // header sort applied when the model is refilled.
    const QList<QPair<QSortFilterProxyModel *, QSqlQueryModel *>> pares = {
        {m_proxyContas, m_contas}, {m_proxyCadastro, m_cadastro}, {m_proxyPagas, m_pagas}};
    for (const auto &p : pares) {
        p.first->setSourceModel(p.second);
        p.first->setDynamicSortFilter(true);
    }
    ui->tableView_contas->setModel(m_proxyContas);
    ui->tableView_contasapagar->setModel(m_proxyCadastro);
    ui->tableView_pagas->setModel(m_proxyPagas);
    for (QTableView *v : {ui->tableView_contas, ui->tableView_pagas, ui->tableView_contasapagar})
        ordenarPeloCabecalho(v);
    // Id stays in the models because the click and double-click handlers read it from the source
    // row.
    ui->tableView_contas->hideColumn(ColunaConta::Id);
    ui->tableView_contasapagar->hideColumn(ColunaConta::Id);
    // valor_exato likewise stays in each model for dinheiroDaLinha; ocultarColuna takes the model
    // together with the view and the column's name.
    ocultarColuna(ui->tableView_contas, m_contas, "valor_exato");
    ocultarColuna(ui->tableView_contasapagar, m_cadastro, "valor_exato");
    ocultarColuna(ui->tableView_pagas, m_pagas, "valor_exato");
    ui->tableView_contasapagar->setWordWrap(true);
    ui->tableView_contasapagar->resizeColumnsToContents();
    ui->tableView_contas->resizeColumnsToContents();
    ui->tableView_pagas->resizeColumnsToContents();
}

// Reloads the due list and rebinds the views; the payment path calls it after a write.
void ContasaPagar::on_pushButton_3_clicked()
{
    lerContas();
    MostrarCadastroContas();
}

void ContasaPagar::on_tableView_contas_doubleClicked(const QModelIndex &index)
{
    // The view shows the proxy, so the sorted row is mapped back to the model's row before
    // reading; an invalid index maps to -1 and ends here.
    const int r = m_proxyContas->mapToSource(index).row();
    if (r < 0)
        return;
    const int idConta = m_contas->index(r, ColunaConta::Id).data().toInt();
    const QString textoVencimento = m_contas->index(r, ColunaConta::Vencimento).data().toString();
    // The due date is parsed from its dd/MM/yyyy text, and the same text is sent unchanged as
    // p.vencimento.
    const QDate vencimento = QDate::fromString(textoVencimento, QStringLiteral("dd/MM/yyyy"));
    const QString descricao = m_contas->index(r, ColunaConta::Descricao).data().toString();
    const Dinheiro valor = QueryUtility::Contas::dinheiroDaLinha(m_contas, r, "valor_exato");
    int codigo = 0;
    // The next due date and period code are worked out before asking, from the row's Periodo text.
    const QDate proximo = proximoVencimento(vencimento, m_contas->index(r, ColunaConta::Periodo).data().toString(),
                                            &codigo);

    if (!confirma(QStringLiteral("Pagamento de conta?"), QStringLiteral("Confirma pagamento?")))
        return;
    PagamentoConta p;
    p.idConta = idConta;
    p.vencimento = textoVencimento;
    p.descricao = descricao;
    p.valor = valor;
    p.periodo = codigo;
    // The next due date is sent as the seconds since the epoch of its local midnight.
    p.proximo = meiaNoite(proximo).toSecsSinceEpoch();
    // Another bill's payment is another write: an uncertain try's key stays with its bill.
    if (m_chavePagamento.isEmpty() || m_contaDaChave != idConta) {
        // A pending key survives only a Falhou result, so pressing again on the same bill resends
        // it.
        m_chavePagamento = novaChaveGravacao();
        m_contaDaChave = idConta;
    }
    p.chave = m_chavePagamento;
    QString mensagem;
    const StatusGasto s = ServicoGastos::pagarConta(p, &mensagem);
    if (s != StatusGasto::Falhou)
        m_chavePagamento.clear();
    // JaGravado still refreshes the list after its message, since the payment is on record; any
    // other status but Gravado shows an error and leaves the list as it is.
    if (s == StatusGasto::JaGravado) {
        QMessageBox::information(this, QStringLiteral("Pagamento de conta"), mensagem);
        on_pushButton_3_clicked();
        return;
    }
    if (s != StatusGasto::Gravado) {
        erroGravacao(this, mensagem.isEmpty() ? QString::fromUtf8("Erro na gravação de dados") : mensagem);
        return;
    }
    on_pushButton_3_clicked();
}

// The chosen entry's data (an e-mail, or the first entry's empty string) is saved under
// kTagGerente; on failure ServicoLoja::textoFalha builds the message from the status and the error
// text.
void ContasaPagar::on_comboBox_mgr_activated(int index)
{
    QString erro;
    StatusLoja status = StatusLoja::Gravado;
    if (!ServicoLoja::gravarEtiqueta(kTagGerente, ui->comboBox_mgr->itemData(index).toString(), &erro, &status))
        erroGravacao(this, ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
}

void ContasaPagar::on_pushButton_datapagas_clicked()
{
    // The calendar opens on the current start; whatever it holds after exec becomes the new start,
    // and the label and the paid list follow it.
    Calendario cal;
    cal.dataDeSegundos(m_inicioPagas.toSecsSinceEpoch());
    cal.setModal(true);
    cal.exec();
    m_inicioPagas = QDateTime::fromSecsSinceEpoch(cal.segundosDaData());
    ui->pushButton_datapagas->setText(QStringLiteral("A partir de ")
                                      + m_inicioPagas.date().toString(QStringLiteral("dd/MM/yyyy")));
    lerPagas();
    MostrarCadastroContas();
}

void ContasaPagar::on_pushButton_csv_clicked()
{
    const QString pasta = QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(this, QString::fromUtf8("Procurando diretório para gravar contaspagas.csv"),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly));
    // No folder chosen: nothing is written (never a file at the disk's root).
    if (pasta.isEmpty())
        return;
    // Truncate overwrites any earlier contaspagas.csv in the chosen folder.
    QFile arquivo(QStringLiteral("%1/contaspagas.csv").arg(pasta));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::information(this, QStringLiteral("Gravar CSV"),
                                 QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
        return;
    }
    QTextStream saida(&arquivo);
    // With an empty paid list textoCsv returns an empty text, so an empty file is written and the
    // success box still shows.
    saida << textoCsv(m_pagas, m_inicioPagas.date());
    saida.flush();
    arquivo.close();
    QMessageBox::information(this, QStringLiteral("Gravar CSV"), QStringLiteral("Arquivo gravado com sucesso!"));
}

void ContasaPagar::on_calendarWidget_clicked(const QDate &)
{
    const QDate dia = ui->calendarWidget->selectedDate();
    // The slot's argument is ignored and the date is read back from the widget; %02d pads day and
    // month, so day 5 of month 3 gives "05/03/…", and left(10) keeps only the dd/MM/yyyy part for
    // the label.
    m_textoData = QString::asprintf("%02d/%02d/%04d 00:00:00", dia.day(), dia.month(), dia.year());
    m_vencimento = meiaNoite(dia);
    ui->label_data->setText(m_textoData.left(10));
    // This flag is what lets the save button accept the form.
    m_dataEscolhida = true;
}

void ContasaPagar::on_pushButton_hoje_clicked()
{
    ui->calendarWidget->setSelectedDate(Relogio::agora().date());
    // Runs the click handler so the date fields and the flag are filled exactly as a click would
    // fill them.
    on_calendarWidget_clicked(ui->calendarWidget->selectedDate());
}

void ContasaPagar::on_pushButton_valor_clicked()
{
    digitaValor(&m_valor);
    ui->pushButton_valor->setText(m_valor.textoReais());
}

void ContasaPagar::marcarPeriodo(int codigo)
{
    m_periodo = codigo;
    // All three buttons are set, so exactly one is checked even when the code comes from a table
    // click rather than from the user.
    ui->radioButton_unico->setChecked(codigo == 0);
    ui->radioButton_semanal->setChecked(codigo == 1);
    ui->radioButton_mensal->setChecked(codigo == 2);
}

void ContasaPagar::on_radioButton_unico_clicked()
{
    marcarPeriodo(0);
}
void ContasaPagar::on_radioButton_semanal_clicked()
{
    marcarPeriodo(1);
}
void ContasaPagar::on_radioButton_mensal_clicked()
{
    marcarPeriodo(2);
}

void ContasaPagar::on_tableView_contasapagar_clicked(const QModelIndex &index)
{
    // Same proxy-to-model mapping as the due list; -1 means no row.
    const int r = m_proxyCadastro->mapToSource(index).row();
    if (r < 0)
        return;
    m_dataEscolhida = true;
    const QDate dia = QDate::fromString(m_cadastro->index(r, ColunaConta::Vencimento).data().toString(),
                                        QStringLiteral("dd/MM/yyyy"));
    m_vencimento = meiaNoite(dia);
    const QString periodo = m_cadastro->index(r, ColunaConta::Periodo).data().toString();
    // The row's period text picks the matching radio handler; any other text leaves the previous
    // period in m_periodo.
    if (periodo == QString::fromUtf8("Único"))
        on_radioButton_unico_clicked();
    else if (periodo == QLatin1String("Semanal"))
        on_radioButton_semanal_clicked();
    else if (periodo == QLatin1String("Mensal"))
        on_radioButton_mensal_clicked();
    // A nonzero id is sent with the entry when saving, and the save button reads Atualizar while
    // it is set.
    m_idConta = m_cadastro->index(r, ColunaConta::Id).data().toInt();
    ui->lineEdit_nome->setText(m_cadastro->index(r, ColunaConta::Descricao).data().toString());
    m_valor = QueryUtility::Contas::dinheiroDaLinha(m_cadastro, r, "valor_exato");
    // The button shows the row's displayed Valor text with an R$ prefix, while m_valor holds the
    // exact amount.
    ui->pushButton_valor->setText(QStringLiteral("R$") + m_cadastro->index(r, ColunaConta::Valor).data().toString());
    ui->calendarWidget->setSelectedDate(dia);
    ui->label_data->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
    ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
    // Only the text "Boleto Bancário" ticks the box.
    ui->checkBox_boleto->setChecked(m_cadastro->index(r, ColunaConta::Pagamento).data().toString()
                                    == QString::fromUtf8("Boleto Bancário"));
}

void ContasaPagar::on_pushButton_gravar_clicked()
{
    const QString titulo = QString::fromUtf8(kTitulo);
    // The checks run in the order amount, date, description, and only the first failure is
    // reported.
    if (m_valor.zero()) {
        QMessageBox::information(this, titulo, QStringLiteral("Digite um valor para a conta"));
        return;
    }
    if (!m_dataEscolhida) {
        QMessageBox::information(this, titulo, QStringLiteral("Selecione uma Data"));
        return;
    }
    if (ui->lineEdit_nome->text().isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Corrija Descrição da conta"));
        return;
    }
    EntradaContaAPagar e;
    e.idConta = m_idConta;
    e.vencimento = m_vencimento.toSecsSinceEpoch();
    e.descricao = ui->lineEdit_nome->text();
    e.valor = m_valor;
    e.periodo = m_periodo;
    e.boleto = ui->checkBox_boleto->isChecked();
    // A key is made only when none is pending; it survives only a Falhou result, so saving again
    // after a lost answer sends the same key.
    if (m_chaveConta.isEmpty())
        m_chaveConta = novaChaveGravacao();
    e.chave = m_chaveConta;
    QString mensagem;
    const StatusGasto s = ServicoGastos::gravarConta(e, &mensagem);
    if (s != StatusGasto::Falhou)
        m_chaveConta.clear();
    if (s != StatusGasto::Gravado && s != StatusGasto::JaGravado) {
        // The form keeps what was typed, so nothing is lost.
        if (mensagem.isEmpty())
            erroGravacao(this);
        else
            QMessageBox::information(this, titulo, mensagem);
        return;
    }
    // JaGravado is treated as saved: its message is shown, then the register is reloaded and the
    // form cleared.
    if (s == StatusGasto::JaGravado)
        QMessageBox::information(this, titulo, mensagem);
    lerCadastro();
    MostrarCadastroContas();
    on_pushButton_clicked();
}

void ContasaPagar::on_pushButton_clicked()
{
    // Clearing m_dataEscolhida and m_idConta means the next save needs a new date and is sent with
    // id 0.
    m_dataEscolhida = false;
    ui->lineEdit_nome->clear();
    ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    m_valor = Dinheiro();
    m_idConta = 0;
    // The date label keeps the text of the last calendar pick, while the calendar itself goes back
    // to today.
    ui->label_data->setText(m_textoData.left(10));
    on_radioButton_unico_clicked();
    ui->calendarWidget->setSelectedDate(Relogio::agora().date());
    ui->checkBox_boleto->setChecked(false);
}

void ContasaPagar::on_pushButton_2_clicked()
{
    // m_idConta is set only by a click in the register table and reset to 0 when the form is
    // cleared.
    if (m_idConta == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Conta não encontrada"),
                              QStringLiteral("Favor Selecionar Conta"));
        return;
    }
    const StatusGasto apagado = confirma(QStringLiteral("Apagar Conta?"), QStringLiteral("Confirma apagar conta?"))
        ? ServicoGastos::apagarConta(m_idConta)
        : StatusGasto::Gravado;
    // Any failure also reloads the register, and the form keeps the selected bill.
    if (apagado != StatusGasto::Gravado) {
        if (apagado == StatusGasto::Recusado)
            recusado(this);
        else
            erroGravacao(this);
        lerCadastro();
        MostrarCadastroContas();
        return;
    }
    lerCadastro();
    MostrarCadastroContas();
    on_pushButton_clicked();
}
