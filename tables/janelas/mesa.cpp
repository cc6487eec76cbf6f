/*
 * Table and comanda chooser. On construction it loads the comanda numbering from configuration,
 * reads the open tables into modeloMesas, builds one combo entry per table number and per comanda
 * number, and preselects the number passed in. Choosing an entry either copies the open row's ids,
 * time, stay and total into members through mostraLinha, or clears them through LimparDados for a
 * free number or a bill in closing. The opener runs the window modally and reads the choice from
 * the getters afterwards. OK writes a changed guest count, and the print button queues the bill
 * and reloads the lists.
 */
#include "tables/janelas/mesa.h"
#include "core/papel.h"
#include "ui_mesa.h"

#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "tables/servicomesas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// This station's table-bill printer.
constexpr int kLugarConta = 14;

QString horaMinuto(const QDateTime &m)
{
    return QStringLiteral("%1:%2").arg(m.toString(QStringLiteral("hh")), m.toString(QStringLiteral("mm")));
}
} // namespace

Mesa::Mesa(Login *conexao_, int numero, const QString &nome, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Mesa),
      conexao(conexao_),
      modeloMesas(new QSqlQueryModel(this)),
      modeloImpressoras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // The same numbering as the sales window: a malformed text keeps the one there was.
    QueryUtility::Config::LerConfig(TagConfig::Comanda, tagComanda);
    // lerPartesComanda writes into the global configuration, so the base and count used by the
    // comanda combo and by ehComanda come from this read.
    lerPartesComanda(tagComanda, &configuracoes().baseComanda, &configuracoes().qtdeComanda);
    // A shop without tabs sees only its tables.
    ui->frame_comanda->setVisible(configuracoes().qtdeComanda > 0);

    // The lists must exist before the preselection below, because findData searches the combos
    // built here. LimparDados runs again once momento is set, so the time label shows the window's
    // opening moment and not an unset time.
    on_pushButton_atualizar_clicked();
    ui->spinBox_pessoas->setMinimum(1);
    momento = Relogio::agora();
    LimparDados();

    // A number the configuration counts as a comanda preselects the comanda combo; any other
    // number goes to the table combo. The name set here is cleared by the comanda handler right
    // after, so only an open comanda's stored name ends up shown.
    if (!configuracoes().ehComanda(numero)) {
        ui->comboBox_mesa->setCurrentIndex(ui->comboBox_mesa->findData(numero));
        on_comboBox_mesa_activated(ui->comboBox_mesa->currentIndex());
    } else {
        ui->comboBox_comanda->setCurrentIndex(ui->comboBox_comanda->findData(numero));
        ui->lineEdit_nome->setText(nome);
        on_comboBox_comanda_activated(ui->comboBox_comanda->currentIndex());
    }

    QueryUtility::Impressao::LerImpressoras(modeloImpressoras);
    // Reads this station's bill printer for place kLugarConta; unless ehGerencia holds, the combo
    // is disabled and the printer cannot be changed here.
    impressoraConta = preencheComboImpressoras(kLugarConta, modeloImpressoras, ui->comboBox_prtmesa);
    if (!ehGerencia())
        ui->comboBox_prtmesa->setEnabled(false);
}

Mesa::~Mesa()
{
    delete ui;
}

int Mesa::getNumero()
{
    // Index 0 of the table combo is its placeholder, so a real table wins over the comanda combo.
    // With neither chosen, the comanda placeholder's data 0 is returned.
    const QVariant dado = ui->comboBox_mesa->currentIndex() > 0 ? ui->comboBox_mesa->currentData()
                                                                : ui->comboBox_comanda->currentData();
    numeroCache = dado.toInt();
    return numeroCache;
}

int Mesa::getNumPessoas()
{
    pessoasCache = ui->spinBox_pessoas->value();
    return pessoasCache;
}

QString Mesa::getNome() const
{
    return ui->lineEdit_nome->text();
}

int Mesa::linhaAberta(int numero) const
{
    // A linear scan in which a row with opening 0 or no opening does not count as open. Example:
    // rows for number 5 with openings 0 and then 120 return the second row.
    for (int r = 0; r < modeloMesas->rowCount(); ++r)
        if (modeloMesas->index(r, ColunaMesaAberta::Numero).data().toInt() == numero
            && modeloMesas->index(r, ColunaMesaAberta::Abertura).data().toLongLong() > 0)
            return r;
    return -1;
}

void Mesa::on_pushButton_atualizar_clicked()
{
    modeloMesas->clear();
    QueryUtility::Mesas::LerMesasAbertas(modeloMesas, 0);

    ui->comboBox_mesa->clear();
    ui->comboBox_mesa->addItem(QStringLiteral("Escolher Mesa"), 0);
    // Table numbers run from 1 to quantidadeMesas right after the placeholder, so each combo index
    // equals its table number. An open table shows its name and bill state; a free one shows
    // "(livre)".
    for (int n = 1; n <= configuracoes().quantidadeMesas; ++n) {
        const int r = linhaAberta(n);
        if (r >= 0)
            ui->comboBox_mesa->addItem(QStringLiteral("Mesa %1 (%2)")
                                           .arg(modeloMesas->index(r, ColunaMesaAberta::Nome).data().toString(),
                                                modeloMesas->index(r, ColunaMesaAberta::Conta).data().toString()),
                                       n);
        else
            ui->comboBox_mesa->addItem(QStringLiteral("Mesa %1 (livre)").arg(n), n);
    }

    ui->comboBox_comanda->clear();
    ui->comboBox_comanda->addItem(QStringLiteral("Escolher Comanda"), 0);
    // Comanda numbers start at baseComanda and there are qtdeComanda of them; with base 100 and
    // count 3 they are 100, 101 and 102. An open comanda shows its number, its holder (ObsFinal)
    // and its bill state.
    for (int n = configuracoes().baseComanda; n < configuracoes().baseComanda + configuracoes().qtdeComanda; ++n) {
        const int r = linhaAberta(n);
        if (r >= 0)
            ui->comboBox_comanda->addItem(QStringLiteral("%1-%2 (%3)")
                                              .arg(n)
                                              .arg(modeloMesas->index(r, ColunaMesaAberta::ObsFinal).data().toString(),
                                                   modeloMesas->index(r, ColunaMesaAberta::Conta).data().toString()),
                                          n);
        else
            ui->comboBox_comanda->addItem(QStringLiteral("Comanda %1 LIVRE").arg(n), n);
    }
    LimparDados();
}

void Mesa::LimparDados()
{
    ui->label_horario->setText(horaMinuto(momento));
    ui->spinBox_pessoas->setValue(1);
    ui->label_permanencia->clear();
    ui->label_despesas->setText(QStringLiteral("R$0,00"));
    // Zeroing the ids here is what makes getIdMesa return 0 after a free choice or a refused one.
    idPedido = 0;
    idMesa = 0;
    numeroCache = 0;
    ui->pushButton_imprimir->setEnabled(false);
}

void Mesa::mostraLinha(int r)
{
    linhaMesa = r;
    const QDateTime abertura = QDateTime::fromSecsSinceEpoch(
        modeloMesas->index(r, ColunaMesaAberta::Abertura).data().toLongLong());
    ui->label_horario->setText(horaMinuto(abertura));
    // The stay counts from the moment the window opened.
    const qint64 minutos = (momento.toSecsSinceEpoch() - abertura.toSecsSinceEpoch()) / 60;
    ui->label_permanencia->setText(QStringLiteral("%1 min").arg(minutos));
    ui->label_despesas->setText(
        Dinheiro::deVariant(modeloMesas->index(r, ColunaMesaAberta::Total).data()).textoReais());
    idMesa = modeloMesas->index(r, ColunaMesaAberta::IdMesa).data().toInt();
    numeroCache = modeloMesas->index(r, ColunaMesaAberta::Numero).data().toInt();
    idPedido = modeloMesas->index(r, ColunaMesaAberta::IdPedido).data().toInt();
    estadoConta = modeloMesas->index(r, ColunaMesaAberta::Conta).data().toString();
}

void Mesa::on_comboBox_mesa_activated(int index)
{
    ui->lineEdit_nome->clear();
    ui->lineEdit_nome->setEnabled(false);
    ui->spinBox_pessoas->setEnabled(true);
    // The label uses the combo index, which is the table number because the entries run 1 to
    // quantidadeMesas after the placeholder.
    ui->label_mesa->setText(QStringLiteral("Mesa %1").arg(index));

    // The index is also used as the number for the lookup; the second test keeps the placeholder
    // from showing a row.
    const int r = linhaAberta(ui->comboBox_mesa->currentIndex());
    if (r >= 0 && ui->comboBox_mesa->currentIndex() > 0) {
        mostraLinha(r);
        ui->spinBox_pessoas->setValue(modeloMesas->index(r, ColunaMesaAberta::Pessoas).data().toInt());
        // A bill already printed ("FECHADA") cannot be chosen: the combo returns to the
        // placeholder and the ids are cleared.
        if (estadoConta == QLatin1String("FECHADA")) {
            ui->comboBox_mesa->setCurrentIndex(0);
            QMessageBox::information(this, QStringLiteral("Fechamento de Conta"),
                                     QStringLiteral("Conta em Fechamento"));
            LimparDados();
        }
    } else {
        linhaMesa = -1;
        ui->label_mesa->clear();
        LimparDados();
    }
    // Printing needs an order; after a refusal or a free table, idPedido is 0 and the button stays
    // off.
    ui->pushButton_imprimir->setEnabled(idPedido != 0);
    // Choosing a table resets the comanda combo, and the comanda handler resets the table combo,
    // so getNumero only ever sees one choice.
    ui->comboBox_comanda->setCurrentIndex(0);
    ui->lineEdit_nome->clear();
}

void Mesa::on_comboBox_comanda_activated(int)
{
    // A comanda always counts as one person; pessoasCache is set directly because the spinbox is
    // disabled for comandas.
    ui->spinBox_pessoas->setValue(1);
    ui->spinBox_pessoas->setEnabled(false);
    ui->lineEdit_nome->setEnabled(true);
    ui->lineEdit_nome->clear();
    ui->comboBox_mesa->setCurrentIndex(0);
    pessoasCache = 1;

    const int numero = ui->comboBox_comanda->currentData().toInt();
    ui->label_comanda->setText(QStringLiteral("Comanda %1").arg(numero));
    // The placeholder carries data 0 and is never looked up.
    const int r = numero > 0 ? linhaAberta(numero) : -1;
    if (r >= 0) {
        mostraLinha(r);
        ui->lineEdit_nome->setText(modeloMesas->index(r, ColunaMesaAberta::ObsFinal).data().toString());
        if (estadoConta == QLatin1String("FECHADA")) {
            ui->comboBox_comanda->setCurrentIndex(0);
            QMessageBox::information(this, QStringLiteral("Fechamento de Conta"),
                                     QStringLiteral("Comanda em Fechamento"));
            LimparDados();
        }
        // Only an open comanda can enable printing; the free branch leaves the button disabled
        // through LimparDados.
        ui->pushButton_imprimir->setEnabled(idPedido != 0);
    } else {
        linhaMesa = -1;
        ui->label_mesa->clear();
        LimparDados();
    }
}

void Mesa::on_pushButton_ok_clicked()
{
    // A guest count is written only for a shown open row, and only when it differs from the loaded
    // value. With no open row the ids are zeroed, so the opener sees no table.
    if (linhaMesa >= 0) {
        if (idMesa != 0
            && ui->spinBox_pessoas->value()
                != modeloMesas->index(linhaMesa, ColunaMesaAberta::Pessoas).data().toInt()) {
            ServicoMesas::gravarPessoas(idMesa, ui->spinBox_pessoas->value());
        }
    } else {
        idMesa = 0;
        idPedido = 0;
    }
    qCDebug(lcTables) << "fechou";
    close();
}

void Mesa::on_pushButton_imprimir_clicked()
{
    const QString titulo = QStringLiteral("Imprimir Conta/Mesa");
    // The number comes from the last shown row, while the table id and its open order are read
    // again from the database. A table closed in the meantime therefore gets the message instead
    // of a print.
    const int numero = numeroCache;
    const int id = QueryUtility::Mesas::LerIdMesa(numero);
    const int pedido = id ? QueryUtility::Pedidos::LerPedidoMesa(id) : 0;
    if (id == 0 || pedido == 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Mesa não tem comandas em aberto"));
        return;
    }
    // The bill and the block go together: a bill that could not be queued leaves the
    // table open for another try.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    const ResultadoPedidoMesa r = ServicoMesas::imprimirConta(db, id, numero, pedido, impressoraConta);
    if (r.status != StatusPedidoMesa::Gravado) {
        QMessageBox::critical(this, titulo, r.texto(QString::fromUtf8("Erro na gravação de dados!")));
        return;
    }
    // Only after the bill was written is the print server told about that printer. The lists are
    // then reloaded, which also clears the panel.
    avisaServidorImpressao(impressoraConta);
    on_pushButton_atualizar_clicked();
}

void Mesa::on_comboBox_prtmesa_activated(int)
{
    // Saves the chosen printer for this station's place, then refills the combo and reads back the
    // printer now in effect.
    gravaImpressoraCombo(kLugarConta, ui->comboBox_prtmesa, sessao().estacao);
    impressoraConta = preencheComboImpressoras(kLugarConta, modeloImpressoras, ui->comboBox_prtmesa);
}
