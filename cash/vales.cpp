/*
 * Dialog for staff salary advances: it lists the payroll, shows a chosen member's advances for a
 * month, records new advances with the member's salary as the monthly cap, and edits salaries. The
 * user model read in the constructor feeds the combo, the payroll table and the name lookups.
 * Picking a member in the combo sets m_idColab, m_salario and m_idSalario, and later reads and
 * writes use them. A new advance is stored together with its print job in one transaction; after
 * the commit the print server is told and the list is read again. Deleting and salary edits write
 * directly and then read again.
 */
#include "cash/vales.h"
#include "ui_vales.h"

#include "access/calendario.h"
#include "access/formatadores.h"
#include "access/keypad.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_despesas.h"
#include "data/qu_geral.h"
#include "data/qu_impressao.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <cmath>

namespace {

// Place key given both to preencheComboImpressoras and to GravarImpressoraCombo, so the printer
// chosen here is read back under the same key.
constexpr int kLugarVales = 13;

// Midnight, local time, of the first day of the given date's month: day 17 gives day 1 at 00:00.
// It is used both for the month shown and for the month an advance counts against.
QDateTime inicioDoMes(const QDate &dia)
{
    return QDate(dia.year(), dia.month(), 1).startOfDay(Qt::LocalTime);
}

// Money in whole cents, rounded to the nearest: 10.5 gives 1050. Limits are compared in cents so
// that float sums cannot tip a comparison by a fraction of a cent.
qint64 centavos(double valor) { return std::llround(valor * 100.0); }

QString doisDecimais(double valor) { return QString::number(valor, 'f', 2); }

} // namespace

Vales::Vales(Login *login, QWidget *parent)
    : QDialog(parent), ui(new Ui::Vales), m_login(login), m_usuarios(new QSqlQueryModel(this)),
      m_vales(new QSqlQueryModel(this)), m_impressoras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The list opens on the current month, and the button shows it as month/year.
    m_inicioMes = inicioDoMes(Relogio::agora().date());
    ui->pushButton_data->setText(m_inicioMes.toString(QStringLiteral("MM/yyyy")));

    QueryUtility::LerUsuariosSalario(m_usuarios, 1);
    QueryUtility::LerImpressoras(m_impressoras);
    // Item 0 is a placeholder with id 0 and the member items follow in model order, so combo index
    // i is model row i - 1. Column 2 is the user id, 3 the name and 5 the salary.
    ui->comboBox_colaborador->addItem(QStringLiteral("Escolha o Colaborador"), 0);
    m_folha = 0;
    for (int r = 0; r < m_usuarios->rowCount(); ++r) {
        ui->comboBox_colaborador->addItem(m_usuarios->index(r, 3).data().toString(),
                                          m_usuarios->index(r, 2).data().toInt());
        // The payroll total is the sum of every listed salary, computed once here; a later salary
        // edit does not change it.
        m_folha += m_usuarios->index(r, 5).data().toDouble();
    }
    ui->label_folha->setText(QStringLiteral("Folha de Pagamento: R$") + doisDecimais(m_folha));
    preencheImpressoras();
    ui->tableView_folha->setItemDelegateForColumn(4, new JobFunctionColumnDelegate(this));
    ui->tableView_folha->setItemDelegateForColumn(5, new NumberFormatDelegate(this));
    mostrarFolha();
    ui->tabWidget->setCurrentIndex(0);
}

Vales::~Vales()
{
    delete ui;
}

// Linear search of the user model by id. An id not in the list gives an empty name, which is shown
// as a blank cell.
QString Vales::nomeuser(int id_user, const QSqlQueryModel *users) const
{
    for (int r = 0; r < users->rowCount(); ++r)
        if (users->index(r, 2).data().toInt() == id_user)
            return users->index(r, 3).data().toString();
    return QString();
}

// Inserts one advance and returns its new id, or 0 when the insert fails; callers treat 0 as
// failure. The error text is logged on success as well.
int Vales::GravarAdiantamento(int id_usuario, int id_caixa, double valor, int modo, qint64 hora)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into vale (id_usuario, id_caixa, valor, data, modo) values (:id_usuario, "
                             ":id_caixa, :valor, :data, :modo)"));
    q.bindValue(QStringLiteral(":id_usuario"), id_usuario);
    q.bindValue(QStringLiteral(":id_caixa"), id_caixa);
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":modo"), modo);
    q.bindValue(QStringLiteral(":data"), hora);
    const bool ok = q.exec();
    qDebug() << q.lastError().text();
    return ok ? q.lastInsertId().toInt() : 0;
}

// Returns 0 on success and 1 on failure. A non-zero id_salario selects an update, but the update
// matches on id_user, so id_salario only decides between update and insert.
int Vales::GravarSalario(int id_salario, int id_user, double novo)
{
    QSqlQuery q;
    if (id_salario != 0)
        q.prepare(QStringLiteral("update salario set salario=:salario where id_user=:id_user"));
    else
        q.prepare(QStringLiteral("insert into salario (id_user, salario) values (:id_user, :salario)"));
    q.bindValue(QStringLiteral(":salario"), novo);
    q.bindValue(QStringLiteral(":id_user"), id_user);
    if (q.exec())
        return 0;
    qDebug() << "GravarSalario" << q.lastError().text();
    return 1;
}

void Vales::preencheImpressoras()
{
    // m_impressora is what preencheComboImpressoras returns for this place. It is the printer the
    // advance's print job is queued for and the one the server is told about.
    m_impressora = preencheComboImpressoras(kLugarVales, m_impressoras, ui->comboBox_impressora);
}

// Columns 1, 2 and 6 are hidden from view, but the code still reads 2 (user id) and 6 (salary row
// id).
void Vales::mostrarFolha()
{
    m_usuarios->setHeaderData(0, Qt::Horizontal, QStringLiteral("Username"));
    m_usuarios->setHeaderData(3, Qt::Horizontal, QStringLiteral("Nome"));
    m_usuarios->setHeaderData(4, Qt::Horizontal, QString::fromUtf8("Função"));
    m_usuarios->setHeaderData(5, Qt::Horizontal, QString::fromUtf8("Salário (R$)"));
    ui->tableView_folha->setModel(m_usuarios);
    ui->tableView_folha->hideColumn(1);
    ui->tableView_folha->hideColumn(2);
    ui->tableView_folha->hideColumn(6);
    ui->tableView_folha->resizeColumnToContents(3);
    ui->tableView_folha->resizeColumnToContents(4);
}

void Vales::lerVales()
{
    // Reads the selected member's advances from the start of the shown month, then rebuilds the
    // table.
    QueryUtility::LerAdiantamentoUsuarios(m_idColab, m_vales, int(m_inicioMes.toSecsSinceEpoch()));
    mostrarVales();
}

void Vales::mostrarVales()
{
    QTableWidget *t = ui->tableWidget_colab;
    // The table is rebuilt from scratch. Row 0 is inserted before the loop, so an empty month
    // still shows one blank row. Table row r always mirrors model row r, and the double-click
    // handler relies on that.
    t->clear();
    t->setRowCount(0);
    t->insertRow(0);
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Colaborador"), QStringLiteral("Gerente"),
                                  QStringLiteral("Valor (R$)")});
    m_total = 0;
    for (int r = 0; r < m_vales->rowCount(); ++r) {
        if (r > 0)
            t->insertRow(r);
        // Model columns: 0 the advance id, 1 the member, 2 a second user id shown under Gerente, 3
        // the date in epoch seconds, 4 the value.
        const QDateTime data = QDateTime::fromSecsSinceEpoch(m_vales->index(r, 3).data().toLongLong());
        const double valor = m_vales->index(r, 4).data().toDouble();
        t->setItem(r, 0, new QTableWidgetItem(data.toString(QStringLiteral("dd/MM/yyyy"))));
        t->setItem(r, 1, new QTableWidgetItem(nomeuser(m_vales->index(r, 1).data().toInt(), m_usuarios)));
        t->setItem(r, 2, new QTableWidgetItem(nomeuser(m_vales->index(r, 2).data().toInt(), m_usuarios)));
        t->setItem(r, 3, new QTableWidgetItem(doisDecimais(valor)));
        m_total += valor;
    }
    // The running sum is rounded to the cent once, after the loop.
    m_total = arredondaCentavo(m_total);
    t->resizeColumnsToContents();
    ui->pushButton_salario->setText(doisDecimais(m_salario));
    ui->label_total->setText(QStringLiteral("Vales: R$") + doisDecimais(m_total));
}

void Vales::on_comboBox_colaborador_activated(int index)
{
    m_idColab = ui->comboBox_colaborador->itemData(index).toInt();
    if (index > 0) {
        // The offset is index - 1 because of the placeholder: index 3 reads model row 2. Column 6
        // gives the salary row id that GravarSalario uses to choose between update and insert.
        m_salario = m_usuarios->index(index - 1, 5).data().toDouble();
        m_idSalario = m_usuarios->index(index - 1, 6).data().toInt();
    } else {
        m_salario = 0;
        m_idSalario = 0;
    }
    lerVales();
    ui->pushButton_salario->setText(QStringLiteral("R$") + doisDecimais(m_salario));
}

void Vales::on_pushButton_data_clicked()
{
    Calendario cal;
    cal.dataDeSegundos(0);
    cal.setModal(true);
    cal.exec();
    // Whatever date the calendar returns is reduced to the first day of its month.
    m_inicioMes = inicioDoMes(cal.selectedDate());
    ui->pushButton_data->setText(m_inicioMes.toString(QStringLiteral("MM/yyyy")));
    lerVales();
}

// Returns Ok, Excede or Falha. *idVale holds the new advance's id only with Ok and is 0 otherwise.
Vales::Limite Vales::gravarComLimite(double valor, qint64 agora, int *idVale)
{
    *idVale = 0;
    Transacao transacao;
    if (!transacao)
        return Limite::Falha;
    // The salary row stays locked until the commit: advances of the member from two
    // stations are weighed one after the other, each against the other's.
    QSqlQuery salario;
    salario.prepare(QStringLiteral("select salario from salario where id_user=:id for update"));
    salario.bindValue(QStringLiteral(":id"), m_idColab);
    // The month the advance is dated in, whatever month the window shows.
    const QDateTime inicio = inicioDoMes(QDateTime::fromSecsSinceEpoch(agora).date());
    QSqlQuery soma;
    soma.prepare(QStringLiteral("select coalesce(sum(valor), 0) from vale where id_usuario=:id and data>=:inicio and "
                                "data<:fim lock in share mode"));
    soma.bindValue(QStringLiteral(":id"), m_idColab);
    soma.bindValue(QStringLiteral(":inicio"), inicio.toSecsSinceEpoch());
    soma.bindValue(QStringLiteral(":fim"), inicio.addMonths(1).toSecsSinceEpoch());
    if (!salario.exec() || !soma.exec() || !soma.next()) {
        qDebug() << "limiteVale" << salario.lastError().text() << soma.lastError().text();
        transacao.rollback();
        return Limite::Falha;
    }
    // With no salary row the limit is 0, so every positive advance is refused as Excede.
    const double limite = salario.next() ? salario.value(0).toDouble() : 0.0;
    // Refused when what is already advanced plus this advance exceeds the salary. With a salary of
    // 500.00 and 350.00 taken, 150.00 passes (50000 < 50000 is false) but 150.01 is refused.
    if (centavos(limite) < centavos(valor) + centavos(soma.value(0).toDouble())) {
        transacao.rollback();
        return Limite::Excede;
    }
    *idVale = GravarAdiantamento(m_idColab, idUsuario, valor, 0, agora);
    const bool ok = *idVale != 0
        && enfileiraImpressao(m_login, *idVale, m_impressora, TipoVale, 0, agora, QString()) && transacao.commit();
    if (!ok) {
        transacao.rollback();
        *idVale = 0;
        return Limite::Falha;
    }
    return Limite::Ok;
}

void Vales::on_pushButton_valor_clicked()
{
    // The time is read before the keypad opens, so the advance is dated at the press.
    const qint64 agora = Relogio::agoraSegundos();
    if (m_idColab == 0) {
        QMessageBox::critical(this, QStringLiteral("Escolha o Colaborador"), QStringLiteral("Escolha um Colaborador"));
        return;
    }
    // Each advance starts from nothing: a keypad closed without a value records nothing.
    double valor = 0;
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    // A negative entry is taken by its magnitude and rounded to the cent; a zero ends here with
    // nothing written.
    valor = arredondaCentavo(std::fabs(valor));
    if (valor <= 0)
        return;

    int idVale = 0;
    switch (gravarComLimite(valor, agora, &idVale)) {
    case Limite::Excede:
        QMessageBox::critical(this, QStringLiteral("Valor excedeu limite"), QString::fromUtf8("Usuário excede limites para vales"));
        return;
    case Limite::Falha:
        QMessageBox::critical(this, QStringLiteral("Vales"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    case Limite::Ok:
        break;
    }
    // Reached only after a committed write: the print server is told that a job is waiting.
    avisaServidorImpressao(m_impressora);
    lerVales();
}

void Vales::on_tableWidget_colab_doubleClicked(const QModelIndex &index)
{
    // The table row equals the model row (see mostrarVales). The blank row of an empty month reads
    // id 0 and is ignored.
    const int idVale = m_vales->index(index.row(), 0).data().toInt();
    if (idVale == 0)
        return;
    if (!confirma(QStringLiteral("Apagar Vale"), QStringLiteral("Confirma apagar vale?")))
        return;
    // Deleted directly, outside any transaction. The list is read again whether or not the delete
    // worked.
    if (!QueryUtility::DeleteIdTable(idVale, QStringLiteral("vale"), QStringLiteral("id_vale")))
        QMessageBox::critical(this, QStringLiteral("Apagar Vale"), QString::fromUtf8("Erro na gravação de dados!"));
    lerVales();
}

void Vales::on_pushButton_salario_clicked()
{
    double valor = m_salario;
    // Writes only when the keypad returns a value that, rounded to the cent, differs from the
    // current salary.
    if (digitaValor(&valor) && (valor = arredondaCentavo(valor)) != m_salario) {
        if (GravarSalario(m_idSalario, m_idColab, valor) == 0) {
            // The model is reloaded before the loop below looks up the member's salary row id.
            QueryUtility::LerUsuariosSalario(m_usuarios, 1);
            // The row inserted just now is the one every later change updates.
            for (int r = 0; r < m_usuarios->rowCount(); ++r)
                if (m_usuarios->index(r, 2).data().toInt() == m_idColab)
                    m_idSalario = m_usuarios->index(r, 6).data().toInt();
            m_salario = valor;
            mostrarFolha();
            lerVales();
        } else {
            QMessageBox::critical(this, QString::fromUtf8("Salário"), QString::fromUtf8("Erro na gravação de dados!!!"));
        }
    }
    // Set after either outcome, replacing the text that mostrarVales wrote.
    ui->pushButton_salario->setText(QStringLiteral("R$ ") + doisDecimais(m_salario));
}

void Vales::on_comboBox_impressora_activated(const QString &)
{
    // The choice is stored for this host and place, then read back so that m_impressora follows
    // it.
    QueryUtility::GravarImpressoraCombo(kLugarVales, ui->comboBox_impressora, hostname);
    preencheImpressoras();
}
