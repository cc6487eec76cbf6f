/*
 * A dialog for staff salary advances. The constructor fills m_usuarios once, and that model feeds
 * the member box, the payroll tab and the name look-up of each advance row. Choosing a member sets
 * m_idColab and reads that member's salary and the advances of the month in m_inicioMes. The value
 * button hands a new advance and its receipt to SaidasCaixa::registrarVale under the retry key
 * m_chave. Stored changes are followed by lerVales, which redraws the table and the totals.
 */
#include "cash/janelas/vales.h"
#include "ui_vales.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "cash/saidascaixa.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "data/qu_despesas.h"
#include "data/qu_geral.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace {

// The same place number reads this station's printer choice in preencheImpressoras and stores it
// when the box changes, so both refer to one setting.
constexpr int kLugarVales = 13;

// The columns of the month's advances the window fills.
namespace ColunaVale {
// Quantas is the number of columns before it and sets the table's column count in mostrarVales.
enum : int { Data, Colaborador, Gerente, Valor, Quantas };
} // namespace ColunaVale

} // namespace

Vales::Vales(Login *login, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Vales),
      m_login(login),
      m_usuarios(new QSqlQueryModel(this)),
      m_impressoras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The window opens on the month holding today, as the local start of its first day, and
    // lerVales reads from that instant.
    m_inicioMes = SaidasCaixa::inicioDoMes(Relogio::agora().date());
    ui->pushButton_data->setText(m_inicioMes.toString(QStringLiteral("MM/yyyy")));

    QueryUtility::Despesas::LerUsuariosSalario(m_usuarios, 1);
    QueryUtility::Impressao::LerImpressoras(m_impressoras);
    // Index 0 is a placeholder carrying id 0. The activation slot reads no salary for it, and the
    // value button refuses an advance while m_idColab is 0.
    ui->comboBox_colaborador->addItem(QStringLiteral("Escolha o Colaborador"), 0);
    for (int r = 0; r < m_usuarios->rowCount(); ++r)
        ui->comboBox_colaborador->addItem(m_usuarios->index(r, ColunaUsuarioSalario::Nome).data().toString(),
                                          m_usuarios->index(r, ColunaUsuarioSalario::IdUsuario).data().toInt());
    ui->label_folha->setText(
        QStringLiteral("Folha de Pagamento: ")
        + QueryUtility::Despesas::LerSomaSalarios(1, nullptr, Login::bancoDe(m_login)).textoReais());
    preencheImpressoras();
    ui->tableView_folha->setItemDelegateForColumn(ColunaUsuarioSalario::Tipo, new JobFunctionColumnDelegate(this));
    ui->tableView_folha->setItemDelegateForColumn(ColunaUsuarioSalario::Salario, new NumberFormatDelegate(this));
    mostrarFolha();
    ui->tabWidget->setCurrentIndex(0);
}

Vales::~Vales()
{
    delete ui;
}

// A linear scan of the users model by id. It serves both the member and the manager of each
// advance, so a manager absent from the model shows an empty cell.
QString Vales::nomeuser(int id_user, const QSqlQueryModel *users) const
{
    for (int r = 0; r < users->rowCount(); ++r)
        if (users->index(r, ColunaUsuarioSalario::IdUsuario).data().toInt() == id_user)
            return users->index(r, ColunaUsuarioSalario::Nome).data().toString();
    return QString();
}

void Vales::preencheImpressoras()
{
    m_impressora = preencheComboImpressoras(kLugarVales, m_impressoras, ui->comboBox_impressora);
}

void Vales::mostrarFolha()
{
    using namespace ColunaUsuarioSalario;
    m_usuarios->setHeaderData(Username, Qt::Horizontal, QStringLiteral("Username"));
    m_usuarios->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Nome"));
    m_usuarios->setHeaderData(Tipo, Qt::Horizontal, QString::fromUtf8("Função"));
    m_usuarios->setHeaderData(Salario, Qt::Horizontal, QString::fromUtf8("Salário (R$)"));
    ui->tableView_folha->setModel(m_usuarios);
    ui->tableView_folha->hideColumn(Senha);
    ui->tableView_folha->hideColumn(IdUsuario);
    ui->tableView_folha->hideColumn(IdSalario);
    ui->tableView_folha->resizeColumnToContents(Nome);
    ui->tableView_folha->resizeColumnToContents(Tipo);
}

void Vales::lerVales()
{
    const SaidasCaixa::ValesDoMes v = SaidasCaixa::lerVales(Login::bancoDe(m_login), m_idColab,
                                                            m_inicioMes.toSecsSinceEpoch());
    m_vales = v.vales;
    m_total = v.total;
    mostrarVales();
}

// clear() drops the header labels as well as the items, so they are set again each time. Row 0 is
// inserted before the loop and the loop inserts from row 1, so three advances give rows 0, 1 and
// 2, and a month without advances still shows one empty row.
void Vales::mostrarVales()
{
    QTableWidget *t = ui->tableWidget_colab;
    t->clear();
    t->setRowCount(0);
    t->insertRow(0);
    t->setColumnCount(ColunaVale::Quantas);
    t->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Colaborador"), QStringLiteral("Gerente"),
                                  QStringLiteral("Valor (R$)")});
    for (int r = 0; r < m_vales.size(); ++r) {
        if (r > 0)
            t->insertRow(r);
        const QueryUtility::Despesas::Vale &vale = m_vales.at(r);
        t->setItem(
            r, ColunaVale::Data,
            new QTableWidgetItem(QDateTime::fromSecsSinceEpoch(vale.data).toString(QStringLiteral("dd/MM/yyyy"))));
        t->setItem(r, ColunaVale::Colaborador, new QTableWidgetItem(nomeuser(vale.idUsuario, m_usuarios)));
        t->setItem(r, ColunaVale::Gerente, new QTableWidgetItem(nomeuser(vale.idCaixa, m_usuarios)));
        t->setItem(r, ColunaVale::Valor, new QTableWidgetItem(vale.valor.texto()));
    }
    t->resizeColumnsToContents();
    ui->pushButton_salario->setText(m_salario.texto());
    ui->label_total->setText(QStringLiteral("Vales: ") + m_total.textoReais());
}

// The salary and its row id are reset before any read. The placeholder, or a member without a
// salary row, therefore leaves an empty amount and an m_idSalario of 0, and that 0 is what
// gravarSalario later receives.
void Vales::on_comboBox_colaborador_activated(int index)
{
    const int escolhido = ui->comboBox_colaborador->itemData(index).toInt();
    // Another member's advance is another write: an uncertain try's key stays with its member.
    if (escolhido != m_idColab)
        m_chave.clear();
    m_idColab = escolhido;
    m_salario = Dinheiro();
    m_idSalario = 0;
    if (index > 0)
        QueryUtility::Despesas::LerSalario(m_idColab, &m_salario, &m_idSalario, Login::bancoDe(m_login));
    lerVales();
    ui->pushButton_salario->setText(m_salario.textoReais());
}

void Vales::on_pushButton_data_clicked()
{
    Calendario cal;
    cal.dataDeSegundos(0);
    cal.setModal(true);
    cal.exec();
    // The picked date only chooses the month: any day in it gives the same first-day start.
    m_inicioMes = SaidasCaixa::inicioDoMes(cal.selectedDate());
    ui->pushButton_data->setText(m_inicioMes.toString(QStringLiteral("MM/yyyy")));
    lerVales();
}

void Vales::on_pushButton_valor_clicked()
{
    // This is taken before the keypad opens. That one instant dates the advance and its receipt,
    // and registrarVale weighs the advances of the month it falls in.
    const qint64 agora = Relogio::agoraSegundos();
    if (m_idColab == 0) {
        QMessageBox::critical(this, QStringLiteral("Escolha o Colaborador"), QStringLiteral("Escolha um Colaborador"));
        return;
    }
    // Each advance starts from nothing: a keypad closed without a value records nothing.
    Dinheiro vale;
    Keypad teclado;
    teclado.setValor(&vale);
    teclado.setModal(true);
    teclado.exec();
    // A negative entry counts as its size, so -50 records 50, and zero stops here.
    if (vale < Dinheiro())
        vale = -vale;
    if (vale <= Dinheiro())
        return;

    // A key left by a failed try is sent again, so if that try did commit, the unit answers
    // JaGravado instead of storing a second advance. Any other outcome clears the key below, and
    // the next press then gets a new one.
    if (m_chave.isEmpty())
        m_chave = novaChaveGravacao();
    // The receipt is queued from inside the unit with the new advance's id, before the commit, so
    // a failed queue undoes the advance.
    const SaidasCaixa::Resultado r = SaidasCaixa::registrarVale(
        Login::bancoDe(m_login), {m_idColab, sessao().idUsuario, vale, agora, m_chave},
        [&](int idVale) { return enfileiraImpressao(m_login, idVale, m_impressora, TipoVale, 0, agora, QString()); });
    if (r.status != SaidasCaixa::Resultado::Status::Falhou)
        m_chave.clear();
    switch (r.status) {
    case SaidasCaixa::Resultado::Status::Gravado:
        break;
    case SaidasCaixa::Resultado::Status::JaGravado:
        lerVales();
        QMessageBox::information(this, QStringLiteral("Vales"), r.mensagem);
        return;
    // Recusado comes when the salary is below the month's advances plus this one. A salary of 1000
    // with 700 already advanced refuses 400, since 1000 < 1100.
    case SaidasCaixa::Resultado::Status::Recusado:
        QMessageBox::critical(this, QStringLiteral("Valor excedeu limite"), r.mensagem);
        return;
    default:
        QMessageBox::critical(this, QStringLiteral("Vales"), r.mensagem);
        return;
    }
    // Only a stored advance reaches here: the print server is told about the queued receipt and
    // the table is read again.
    avisaServidorImpressao(m_impressora);
    lerVales();
}

void Vales::on_tableWidget_colab_doubleClicked(const QModelIndex &index)
{
    // Rows beyond m_vales, such as the empty row of a month without advances, give id 0 and do
    // nothing.
    const int idVale = index.row() < m_vales.size() ? m_vales.at(index.row()).id : 0;
    if (idVale == 0)
        return;
    if (!confirma(QStringLiteral("Apagar Vale"), QStringLiteral("Confirma apagar vale?")))
        return;
    const SaidasCaixa::Resultado r = SaidasCaixa::apagarVale(Login::bancoDe(m_login), idVale);
    if (r.status != SaidasCaixa::Resultado::Status::Gravado)
        QMessageBox::critical(this, QStringLiteral("Apagar Vale"), r.mensagem);
    // The list is read again whether the delete succeeded or not.
    lerVales();
}

void Vales::on_pushButton_salario_clicked()
{
    Dinheiro valor = m_salario;
    // Nothing is written when the typed value equals the current salary.
    digitaValor(&valor);
    if (valor != m_salario) {
        const SaidasCaixa::Resultado r = SaidasCaixa::gravarSalario(Login::bancoDe(m_login), m_idSalario, m_idColab,
                                                                    valor);
        if (r.status == SaidasCaixa::Resultado::Status::Gravado) {
            // Reloading the model makes the payroll tab show the new salary.
            QueryUtility::Despesas::LerUsuariosSalario(m_usuarios, 1);
            // The row inserted just now is the one every later change updates.
            for (int r = 0; r < m_usuarios->rowCount(); ++r)
                if (m_usuarios->index(r, ColunaUsuarioSalario::IdUsuario).data().toInt() == m_idColab)
                    m_idSalario = m_usuarios->index(r, ColunaUsuarioSalario::IdSalario).data().toInt();
            m_salario = valor;
            mostrarFolha();
            lerVales();
        } else {
            // A refusal shows the reason recusaValor gave, and any other failure a generic
            // message. m_salario stays unchanged, so the button below shows the stored salary
            // again.
            QMessageBox::critical(this, QString::fromUtf8("Salário"),
                                  r.status == SaidasCaixa::Resultado::Status::Recusado
                                      ? r.mensagem
                                      : QString::fromUtf8("Erro na gravação de dados!!!"));
        }
    }
    ui->pushButton_salario->setText(QStringLiteral("R$ ") + m_salario.texto());
}

void Vales::on_comboBox_impressora_activated(const QString &)
{
    // The choice is stored for this station, then read back through preencheImpressoras so that
    // m_impressora follows the box.
    gravaImpressoraCombo(kLugarVales, ui->comboBox_impressora, sessao().estacao);
    preencheImpressoras();
}
