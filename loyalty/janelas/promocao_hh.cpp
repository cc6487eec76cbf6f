// The happy-hour tab of the promotions window: its list, saving a period, the happy-hour
// price, and copying a period onto many items or deleting theirs. Every change goes to
// the online platform after it is stored here.
#include "loyalty/janelas/promocao.h"
#include "ui_promocao.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/integracoes.h"
#include "catalogue/servicocatalogo.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_contas.h"
#include "data/qu_promocao.h"
#include "loyalty/servicopromocao.h"

#include <QDebug>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

// Title shared by every error and notice box on this tab.
const QString kErroHappyHour = QStringLiteral("Erro");
const QString kSiteOnline = QString::fromUtf8("Erro na atualização do site online!");

// Returns false when no happy-hour integration is registered, so a store without the online
// platform sees the site error after a local save. Otherwise it passes the store's id along with
// the item code.
bool enviarHappyHour(const QString &codigo, qint64 inicio, qint64 fim, Dinheiro preco, int dias)
{
    const auto &f = Integracoes::instancia().apiHappyHour;
    return f ? f(Plataforma::cliente().idLoja, codigo, inicio, fim, preco, dias) : false;
}

bool enviarPrecoHH(const QString &codigo, Dinheiro preco)
{
    const auto &f = Integracoes::instancia().apiPrecoHH;
    return f ? f(Plataforma::cliente().idLoja, codigo, preco) : false;
}

// The order sets the weekday bits: box i stands for bit 1 << i, so Monday is 1 and Sunday is 64,
// as mascaraDias expects.
QList<QCheckBox *> diasHH(Ui::Promocao *ui)
{
    return {ui->checkBox_seg_hh, ui->checkBox_ter_hh, ui->checkBox_qua_hh, ui->checkBox_qui_hh,
            ui->checkBox_sex_hh, ui->checkBox_sab_hh, ui->checkBox_dom_hh};
}

} // namespace

// Reloads the list for the menu chosen in the happy-hour combo, using the shared text, type and
// size filters. It then relabels the columns and hides the id and exact-money columns.
void Promocao::showHappyHour()
{
    m_idMenu = ui->comboBox_menuHH->currentData().toInt();
    lerhappyhour(m_procura, m_filtroTipo, m_filtroTamanho, m_hh, m_idMenu);
    using namespace ColunaHappyHour;
    const QList<QPair<int, QString>> titulos = {{Codigo, QStringLiteral("ID")},
                                                {Item, QStringLiteral("Item")},
                                                {Tipo, QStringLiteral("Tipo")},
                                                {Tamanho, QStringLiteral("Tamanho")},
                                                {Preco, QString::fromUtf8("Preço (R$)")},
                                                {PrecoHH, QStringLiteral("Happy Hour (R$)")},
                                                {Inicio, QString::fromUtf8("Hora Início")},
                                                {Fim, QStringLiteral("Hora Final")},
                                                {DiaSemana, QStringLiteral("Dias Semana")}};
    for (const auto &t : titulos)
        m_hh->setHeaderData(t.first, Qt::Horizontal, t.second);
    // Delegates are installed only while the view is not yet showing the proxy. Later refreshes
    // therefore do not stack a new set of delegates on each call.
    if (ui->tableView_hh->model() != m_proxyHH) {
        ui->tableView_hh->setItemDelegateForColumn(Inicio, new DateFormatDelegate(this));
        ui->tableView_hh->setItemDelegateForColumn(Fim, new DateFormatDelegate(this));
        ui->tableView_hh->setItemDelegateForColumn(DiaSemana, new WeekDayDelegate(this));
    }
    mostrarLista(ui->tableView_hh, m_hh, m_proxyHH);
    for (int c : {IdPreco, IdItem, IdTipo, IdTamanho, Descricao, IdPromocao, TipoPromocao})
        ui->tableView_hh->hideColumn(c);
    ocultarColuna(ui->tableView_hh, m_hh, "preco_exato");
    ocultarColuna(ui->tableView_hh, m_hh, "promocao_exato");
}

// Any failure ends here with a message box. The text is the service's own error, or a generic one
// when the service leaves it empty.
bool Promocao::gravarHH(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana)
{
    QString erro;
    if (ServicoPromocao::gravarHappyHour(idPreco, idPromocao, inicio, fim, diaSemana, &erro))
        return true;
    QMessageBox::critical(this, kErroHappyHour,
                          erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : erro);
    return false;
}

// Returns true when a save is still waiting, after telling the user so. Every caller returns at
// once on true, so message boxes shown mid-save cannot start a second save.
bool Promocao::recusarOcupado()
{
    if (!m_ocupado)
        return false;
    QMessageBox::information(this, QStringLiteral("Aguarde"), QStringLiteral("Aguarde...aguardando resposta!!!"));
    return true;
}

void Promocao::contador(const QString &texto)
{
    ui->label_contador->setText(texto);
    // Empty text clears both the label and its yellow highlight.
    ui->label_contador->setStyleSheet(texto.isEmpty() ? QStringLiteral("QLabel{ background-color: transparent }")
                                                      : QStringLiteral("QLabel{ background-color: yellow }"));
}

void Promocao::on_tableView_hh_clicked(const QModelIndex &index)
{
    // The view shows the sorted, filtered proxy, so the row is mapped back before the source model
    // is read.
    const int r = m_proxyHH->mapToSource(index).row();
    using namespace ColunaHappyHour;
    auto col = [&](int c) { return m_hh->index(r, c).data(); };
    m_idPreco = col(IdPreco).toInt();
    m_idPromocao = col(IdPromocao).toInt();
    m_tipoPromo = col(TipoPromocao).toInt();
    m_codigo = col(Codigo).toString();
    // Exact amounts come from hidden columns rather than the formatted price text.
    m_precoNormal = QueryUtility::Contas::dinheiroDaLinha(m_hh, r, "preco_exato");
    m_precoHH = QueryUtility::Contas::dinheiroDaLinha(m_hh, r, "promocao_exato");
    qCDebug(lcLoyalty) << "idPromocao " << m_idPromocao;
    ui->label_itemHH->setText(col(Item).toString());
    if (m_idPromocao != 0) {
        m_mascaraHH = col(DiaSemana).toInt();
        m_inicioHH = QDateTime::fromSecsSinceEpoch(col(Inicio).toLongLong());
        m_fimHH = QDateTime::fromSecsSinceEpoch(col(Fim).toLongLong());
    } else {
        m_mascaraHH = 0;
        m_inicioHH = m_fimHH = Relogio::agora();
    }
    mostrarDatas(ui->pushButton_inihh, ui->pushButton_fimhh, m_inicioHH, m_fimHH);
    const QList<QCheckBox *> dias = diasHH(ui);
    for (int i = 0; i < dias.size(); ++i)
        dias.at(i)->setChecked(m_mascaraHH & (1 << i));
    // Only hours and minutes reach the time edits; seconds are dropped.
    ui->timeEdit_ini->setTime(QTime(m_inicioHH.time().hour(), m_inicioHH.time().minute()));
    ui->timeEdit_fim->setTime(QTime(m_fimHH.time().hour(), m_fimHH.time().minute()));
}

void Promocao::on_pushButton_inihh_clicked()
{
    // The picker's result is ignored; the buttons are redrawn either way.
    escolherInicio(m_inicioHH, m_fimHH);
    mostrarDatas(ui->pushButton_inihh, ui->pushButton_fimhh, m_inicioHH, m_fimHH);
}

void Promocao::on_pushButton_fimhh_clicked()
{
    escolherFim(m_fimHH, m_inicioHH);
    mostrarDatas(ui->pushButton_inihh, ui->pushButton_fimhh, m_inicioHH, m_fimHH);
}

void Promocao::resetHappyHour()
{
    m_codigo.clear();
    limparSelecao();
    ui->tableView_hh->clearSelection();
    ui->label_itemHH->clear();
    // The blank form covers all of today, from 00:00:00 to 23:59:59.
    const QDate hoje = Relogio::agora().date();
    m_inicioHH = QDateTime(hoje, QTime(0, 0, 0));
    m_fimHH = QDateTime(hoje, QTime(23, 59, 59));
    mostrarDatas(ui->pushButton_inihh, ui->pushButton_fimhh, m_inicioHH, m_fimHH);
    for (QCheckBox *c : diasHH(ui))
        c->setChecked(false);
    ui->timeEdit_ini->setTime(QTime(0, 0, 0));
    ui->timeEdit_fim->setTime(QTime(23, 59, 59));
}

void Promocao::on_pushButton_gravar_hh_clicked()
{
    const QTime horaIni = ui->timeEdit_ini->time();
    const QTime horaFim = ui->timeEdit_fim->time();
    // The days are read from the boxes at the moment of saving, not from m_mascaraHH.
    const int mascara = mascaraDias(diasHH(ui));
    qCDebug(lcLoyalty) << "Dia Semana " << mascara;
    if (recusarOcupado())
        return;
    // m_idPreco is set by a row click or double click; zero means no item has been chosen.
    if (m_idPreco == 0) {
        QMessageBox::critical(this, kErroHappyHour, QStringLiteral("Favor Selecionar Item!"));
        return;
    }
    // Dates come from the picker buttons and times of day from the time edits. For example, a
    // start day picked as some date plus 18:00 in the edit gives that date at 18:00.
    m_inicioHH = QDateTime(m_inicioHH.date(), horaIni);
    m_fimHH = QDateTime(m_fimHH.date(), horaFim);
    m_ocupado = true;
    // The busy flag must be cleared on this path too, or every later action would be refused.
    if (!gravarHH(m_idPreco, m_idPromocao, m_inicioHH.toSecsSinceEpoch(), m_fimHH.toSecsSinceEpoch(), mascara)) {
        m_ocupado = false;
        return;
    }
    // The local store is written and the list reloaded before the platform is told. A platform
    // failure therefore leaves the local change in place and only reports it. The price sent is
    // the happy-hour price loaded by the last row click.
    showHappyHour();
    if (enviarHappyHour(m_codigo, m_inicioHH.toSecsSinceEpoch(), m_fimHH.toSecsSinceEpoch(), m_precoHH, mascara))
        QMessageBox::information(this, QStringLiteral("Salvar Dados"), QString::fromUtf8("Gravação de dados Ok!"));
    else
        QMessageBox::critical(this, kErroHappyHour, kSiteOnline);
    resetHappyHour();
    m_ocupado = false;
}

void Promocao::on_tableView_hh_doubleClicked(const QModelIndex &index)
{
    const int r = m_proxyHH->mapToSource(index).row();
    const Dinheiro antigo = QueryUtility::Contas::dinheiroDaLinha(m_hh, r, "promocao_exato");
    const int idPromocao = m_hh->index(r, ColunaHappyHour::IdPromocao).data().toInt();
    if (recusarOcupado())
        return;
    if (idPromocao == 0) {
        QMessageBox::information(this, kErroHappyHour, QString::fromUtf8("Item não participa da promoção!!!"));
        return;
    }
    // Only a double click on the happy-hour price column edits the price; any other cell just
    // explains this.
    if (m_proxyHH->mapToSource(index).column() != ColunaHappyHour::PrecoHH) {
        QMessageBox::information(this, kErroHappyHour,
                                 QStringLiteral("Clique na coluna do valor de Happy Hour para alterar!!!"));
        return;
    }
    // The double-clicked row replaces the item chosen by the last single click.
    m_idPreco = m_hh->index(r, ColunaHappyHour::IdPreco).data().toInt();
    const QString codigo = m_hh->index(r, ColunaHappyHour::Codigo).data().toString();
    Dinheiro preco = antigo;
    Keypad teclado;
    teclado.setValor(&preco);
    teclado.setModal(true);
    teclado.exec();
    // If the keypad leaves the amount unchanged, nothing is stored or sent.
    if (preco == antigo)
        return;
    m_ocupado = true;
    // The new amount goes through the catalogue service. The platform is told only after that
    // succeeds.
    if (!ServicoCatalogo().alterarPromocao(m_idPreco, preco)) {
        QMessageBox::critical(this, kErroHappyHour, QString::fromUtf8("Erro na gravação de dados!!!"));
    } else {
        showHappyHour();
        if (enviarPrecoHH(codigo, preco))
            QMessageBox::information(this, QStringLiteral("Salvar Dados"), QString::fromUtf8("Gravação de dados Ok!"));
        else
            QMessageBox::critical(this, kErroHappyHour, kSiteOnline);
    }
    m_ocupado = false;
}

void Promocao::on_pushButton_copiarHH_clicked()
{
    // Captures the period and mask currently held, from the last row click or the reset, so Colar
    // can apply them to many rows later.
    m_copiaInicio = m_inicioHH;
    m_copiaFim = m_fimHH;
    m_copiaMascara = m_mascaraHH;
    m_copiado = true;
}

QList<Promocao::LinhaHH> Promocao::linhasSelecionadas()
{
    // Several cells of one row (a row picked by its header), or two rows of one price (it is
    // in the section twice), are one item.
    QList<LinhaHH> linhas;
    QSet<int> vistas;
    // Each selected cell is visited, so a fully selected row of many visible cells still yields
    // one entry, because entries are keyed by price id.
    for (const QModelIndex &i : ui->tableView_hh->selectionModel()->selectedIndexes()) {
        const int r = m_proxyHH->mapToSource(i).row();
        const int idPreco = m_hh->index(r, ColunaHappyHour::IdPreco).data().toInt();
        if (r < 0 || vistas.contains(idPreco))
            continue;
        vistas.insert(idPreco);
        LinhaHH l;
        l.idPreco = idPreco;
        l.codigo = m_hh->index(r, ColunaHappyHour::Codigo).data().toString();
        l.preco = QueryUtility::Contas::dinheiroDaLinha(m_hh, r, "preco_exato");
        l.precoHH = QueryUtility::Contas::dinheiroDaLinha(m_hh, r, "promocao_exato");
        linhas << l;
    }
    return linhas;
}

bool Promocao::gravarLinhasHH(const QList<LinhaHH> &linhas, bool colar)
{
    // Every item here first, all or none; the platform hears of them after the commit, so
    // no lock waits on its answers.
    QList<int> precos;
    // Only the price ids go to the service; code and prices stay here for the later platform
    // calls.
    for (const LinhaHH &l : linhas)
        precos << l.idPreco;
    QString erro;
    if (ServicoPromocao::trocarHappyHours(precos, colar, m_copiaInicio.toSecsSinceEpoch(),
                                          m_copiaFim.toSecsSinceEpoch(), m_copiaMascara, &erro))
        return true;
    // On failure the list is reloaded so it shows what is actually stored. The busy flag is then
    // cleared, so callers can simply return.
    showHappyHour();
    QMessageBox::critical(this, kErroHappyHour,
                          erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : erro);
    m_ocupado = false;
    return false;
}

void Promocao::on_pushButton_colarHH_clicked()
{
    if (recusarOcupado())
        return;
    if (!m_copiado) {
        QMessageBox::information(this, QStringLiteral("ERRO"), QStringLiteral("Selecione antes de copiar!!!"));
        return;
    }
    const QList<LinhaHH> linhas = linhasSelecionadas();
    if (linhas.isEmpty()) {
        QMessageBox::critical(this, kErroHappyHour, QStringLiteral("Nenhum item selecionado!"));
        return;
    }
    if (!confirma(QStringLiteral("Confirme"), QStringLiteral("Colar nos itens selecionados?"))) {
        // Declining still refreshes the list and clears the counter.
        showHappyHour();
        contador(QString());
        return;
    }
    m_ocupado = true;
    // The copied period is taken before the write so every platform call uses the same values.
    const qint64 inicio = m_copiaInicio.toSecsSinceEpoch();
    const qint64 fim = m_copiaFim.toSecsSinceEpoch();

    // On failure gravarLinhasHH has already reported the error and cleared the busy flag.
    if (!gravarLinhasHH(linhas, true))
        return;

    ui->progressBar->setValue(0);
    ui->progressBar->show();
    bool siteOk = true;
    for (int n = 0; n < linhas.size(); ++n) {
        // The bar counts rows already sent. With 4 rows it shows 0, 25, 50 and 75, and it is
        // hidden before reaching 100.
        ui->progressBar->setValue(n * 100 / linhas.size());
        contador(QStringLiteral("Copiando %1 de %2").arg(n + 1).arg(linhas.size()));
        // Each item keeps its own happy-hour price; one failure does not stop the remaining calls.
        if (!enviarHappyHour(linhas.at(n).codigo, inicio, fim, linhas.at(n).precoHH, m_copiaMascara))
            siteOk = false;
    }
    ui->progressBar->hide();
    contador(QString());
    // The local write has already succeeded, so this notice appears even when some platform calls
    // failed. The site error follows afterwards.
    QMessageBox::information(this, QString::fromUtf8("Gravação de Dados"),
                             QString::fromUtf8("Gravação de Dados Ok!!!"));
    // The copy is used up, so a further paste needs a new Copiar.
    m_copiaInicio = m_copiaFim = Relogio::agora();
    m_copiaMascara = 0;
    m_copiado = false;
    showHappyHour();
    if (!siteOk)
        QMessageBox::critical(this, kErroHappyHour, kSiteOnline);
    m_ocupado = false;
    contador(QString());
}

void Promocao::on_pushButton_apagarHH_clicked()
{
    // Unlike Colar, the selection is checked before the busy flag.
    const QList<LinhaHH> linhas = linhasSelecionadas();
    if (linhas.isEmpty()) {
        QMessageBox::critical(this, kErroHappyHour, QStringLiteral("Nenhum item selecionado!"));
        return;
    }
    if (recusarOcupado())
        return;
    if (!confirma(QStringLiteral("Confirme"), QString::fromUtf8("Apagar seleção de itens?"))) {
        showHappyHour();
        contador(QString());
        return;
    }
    m_ocupado = true;
    if (!gravarLinhasHH(linhas, false))
        return;
    // The platform clears a happy hour given a period of nothing and no weekday.
    bool siteOk = true;
    for (int n = 0; n < linhas.size(); ++n) {
        contador(QStringLiteral("Apagando %1 de %2...").arg(n + 1).arg(linhas.size()));
        // Each item is sent with its normal price rather than its happy-hour price.
        if (!enviarHappyHour(linhas.at(n).codigo, 10, 10, linhas.at(n).preco, 256))
            siteOk = false;
    }
    showHappyHour();
    if (!siteOk)
        QMessageBox::critical(this, kErroHappyHour, kSiteOnline);
    else
        QMessageBox::information(this, QStringLiteral("Apagar Dados"), QStringLiteral("Os Dados foram apagados!!!"));
    m_ocupado = false;
    contador(QString());
}
