// Tab "Ruas" (distance mode): the postal base's streets of a city, put into the served list at
// -1 km or taken out of it, and the price file of the listed streets.
#include "delivery/janelas/paginaruas.h"
#include "ui_entrega.h"

#include "core/transacao.h"
#include "delivery/servicotaxas.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTextStream>
#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "delivery/janelas/entrega_interno.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

using namespace EntregaInterno;

PaginaRuas::PaginaRuas(QWidget *parent) : QWidget(parent) { }

// Every other method reads `ui` and `d`, so this must run before `abrir` or any slot.
void PaginaRuas::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
}

// The city combo is only filled by the state handler, so the state must be chosen and handled
// before the city can be looked up by name. The handlers are called by hand because `activated`
// comes only from a user's choice.
void PaginaRuas::abrir(const QString &uf, const QString &cidade)
{
    d->escolheEstado(ui->comboBox_ruas_estados, uf);
    on_comboBox_ruas_estados_activated(ui->comboBox_ruas_estados->currentText());
    const int linha = d->escolheCidade(ui->comboBox_ruas_cidade, cidade);
    on_comboBox_ruas_cidade_activated(linha);
}

void PaginaRuas::on_comboBox_ruas_estados_activated(const QString &)
{
    // Refills the city combo for the chosen state and makes row 0 the current city until the user
    // picks another.
    d->lerCidadesDoEstado(ui->comboBox_ruas_estados, ui->comboBox_ruas_cidade, d->modelCidadesEntrega);
    d->cidadeDaLinha(0);
}

void PaginaRuas::on_comboBox_ruas_cidade_activated(int indice)
{
    // The current city is set first because the street listing reads it.
    d->cidadeDaLinha(indice);
    d->mostraRuasCidade();
}

void PaginaRuas::on_pushButton_inserirruas_clicked()
{
    Ocupado o(d);
    // No streets listed for the city: there is nothing to take keys from.
    if (d->modelRuasCidade->rowCount() == 0)
        return;
    QList<qlonglong> chaves;
    // Several selected cells of one row give one row, and rows sharing a street key give one key.
    // For example, rows 3 and 5 with the same key add it once.
    for (int linha : linhasDistintas(ui->tableView_ruascidade)) {
        const qlonglong chave = d->modelRuasCidade->index(linha, ColunaRuaLog::NumLog).data().toLongLong();
        if (!chaves.contains(chave))
            chaves << chave;
    }
    // Any row of the street, switched off or outside the search, counts.
    const QSet<qlonglong> existentes = QueryUtility::Cep::ChavesExistentes(QStringLiteral("entrega_ruas"),
                                                                           QStringLiteral("log_nu_sequencial"), chaves)
                                           .value_or(QSet<qlonglong>());
    // When the lookup gives no value, the set is empty and every key is treated as new.
    QVariantList novas;
    // Each key already present shows its own box; only the rest are written.
    for (qlonglong chave : qAsConst(chaves)) {
        if (existentes.contains(chave))
            QMessageBox::information(this, QStringLiteral("Inserir Rua"),
                                     QString::fromUtf8("Rua já estava na área de entrega!"));
        else
            novas << chave;
    }
    // Every chosen street was already served, so nothing is written and the list is not read
    // again.
    if (novas.isEmpty())
        return;
    const bool ok = inserirRuasEntrega(novas, d->modelRuasCidade);
    // The served list is read again with the last search before the result is reported, whether or
    // not the write worked.
    d->releRuas(d->ultimaBuscaRua, 1);
    if (ok)
        QMessageBox::information(this, QStringLiteral("Inserir Rua"),
                                 QStringLiteral("Rua Inserida. Favor preencher taxa de entrega!"));
    else
        d->erroGravacao(QStringLiteral("Inserir Rua"));
}

// For each key, every row of the city list is scanned, and every row carrying that key becomes one
// street. A key on two rows therefore yields two streets. The whole list goes to `incluirRuas` in
// one call, and only its `ok` flag is returned.
bool PaginaRuas::inserirRuasEntrega(const QVariantList &chaves, QSqlQueryModel *ruasCidade)
{
    // The old base's list carries neither the state nor the city key: they are the
    // current city's, so that the streets' cities can be listed by key.
    const bool semCidade = ruasCidade->columnCount() < ColunaRuaCepbr::Quantas;
    QList<ServicoTaxas::RuaArea> ruas;
    for (const QVariant &chave : chaves) {
        for (int r = 0; r < ruasCidade->rowCount(); ++r) {
            auto col = [ruasCidade, r](int c) { return ruasCidade->index(r, c).data(); };
            // The editions' first columns are alike (ColunaRuaLog); the new one's state and
            // city key follow.
            using namespace ColunaRuaLog;
            // Keys are compared as integers, so a text and a number form of the same key still
            // match.
            if (col(NumLog).toLongLong() != chave.toLongLong())
                continue;
            ServicoTaxas::RuaArea rua;
            rua.chave = col(NumLog).toLongLong();
            rua.tipo = col(Tipo).toString();
            rua.nome = col(Logradouro).toString();
            rua.idBairro = col(NumBai).toInt();
            rua.bairro = col(Bairro).toString();
            rua.cidade = col(Cidade).toString();
            rua.uf = semCidade ? d->ufCidadeAtual : col(ColunaRuaCepbr::Estado).toString();
            rua.idCidade = semCidade ? d->idCidadeAtual : col(ColunaRuaCepbr::IdCidade).toInt();
            ruas << rua;
        }
    }
    return ServicoTaxas::incluirRuas(d->banco(), ruas).ok;
}

void PaginaRuas::on_pushButton_apagarruas_clicked()
{
    // If nothing was deleted, the list and the saved filter stay as they were.
    if (!d->apagaSelecao(ui->tableView_ruasatendidas, d->modelRuasAtivas, ServicoTaxas::Area::Ruas))
        return;
    // The search text is kept so that the import, which rereads with `filtroRuas`, shows the same
    // rows.
    d->filtroRuas = ui->lineEdit_procurarua->text();
    d->releRuas(d->filtroRuas, 1);
}

void PaginaRuas::on_pushButton_exportarcsvruas_clicked()
{
    Ocupado o(d);
    // `out` is declared after `arquivo`, so the stream is destroyed first and flushes its text
    // before the file closes at the end of scope.
    QFile arquivo;
    if (!d->abrirPrecoEntrega(d->modelRuasAtivas, &arquivo))
        return;
    QTextStream out(&arquivo);
    out.setCodec("UTF-8");
    // One line is written per row of the served list, fields joined by ';'.
    for (int r = 0; r < d->modelRuasAtivas->rowCount(); ++r) {
        using namespace ColunaEntregaRua;
        auto col = [this, r](int c) { return d->modelRuasAtivas->index(r, c).data(); };
        // In the file's column order.
        out << QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                   .arg(col(Id).toString(), aspasCsv(col(Nome).toString()), campoCsv(col(Bairro).toString()),
                        campoCsv(col(Cidade).toString()), Dinheiro::deVariant(col(Km)).texto(),
                        Dinheiro::deVariant(col(Reduzida)).texto());
    }
}

void PaginaRuas::on_pushButton_importarcsvruas_clicked()
{
    Ocupado o(d);
    // The parsed file lives on the stack for this method only. The braced list gives the file's
    // column count, the file's id, km and reduced columns, then the list's id, km and reduced
    // columns.
    QStandardItemModel arquivo;
    const QList<QPair<int, int>> mudadas = d->lerPrecoEntrega(
        d->modelRuasAtivas, &arquivo,
        {ColunaArquivoRuas::Quantas, ColunaArquivoRuas::Id, ColunaArquivoRuas::Km, ColunaArquivoRuas::Reduzida,
         ColunaEntregaRua::Id, ColunaEntregaRua::Km, ColunaEntregaRua::Reduzida});
    if (mudadas.isEmpty())
        return;
    QList<ServicoTaxas::ValoresRua> linhas;
    // In each pair, `first` is a row of the file and `second` is the street id it updates.
    for (const auto &m : mudadas) {
        ServicoTaxas::ValoresRua v;
        v.id = m.second;
        v.km = numeroArquivo(celulaCsv(&arquivo, m.first, ColunaArquivoRuas::Km));
        v.reduzido = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, ColunaArquivoRuas::Reduzida)));
        linhas << v;
    }
    QString erro;
    const bool ok = ServicoTaxas::gravarValoresRuas(d->banco(), linhas, &erro);
    // The list is reread before the result is shown, whether the write worked or failed.
    d->releRuas(d->filtroRuas, 1);
    d->terminaPrecoEntrega(ok, erro);
}
