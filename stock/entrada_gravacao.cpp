// "Ok" of the stock entry: a stock adjustment, an addition to an existing price, or a new
// catalogue price with its stock; and the sale price from a mark-up range.
#include "stock/entrada.h"
#include "ui_entrada.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_catalogo.h"
#include "data/qu_relatorios.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// This title is used by every message box here, and the next text is used for any failed write in
// the transactions below.
const QString TITULO = QStringLiteral("Entrada de dados");
const QString ERRO_ESTOQUE = QString::fromUtf8("Erro na atualização de estoque");
// New items are routed to every printer, as the catalogue makes them.
const QString MASCARA_IMPRESSAO = QStringLiteral("255");

// Runs a prepared query and logs the driver error under tag on failure, so callers can chain the
// plain boolean result.
bool executar(QSqlQuery &q, const char *tag)
{
    if (q.exec())
        return true;
    qCWarning(lcStock) << tag << textoErro(q.lastError());
    return false;
}
} // namespace

// The range's data is a percentage added to the cost: 30 with cost 10 gives (30+100)*10/100 = 13,
// which arredonda rounds before mostrarVenda shows it. Data that is not a number reads as 0, which
// leaves the price equal to the cost.
void Entrada::on_comboBox_faixa_activated(int index)
{
    const float percentual = ui->comboBox_faixa->itemData(index).toFloat();
    const float x = float((double(percentual) + 100.0) * double(custo) / 100.0);
    precoVenda = arredonda(true, x);
    ui->label_precocusto->setText(QStringLiteral("R$%1").arg(Dinheiro::reais(double(custo)).texto()));
    mostrarVenda();
}

bool Entrada::updateItem(int idItem, const QString &nome, int idTipo, const QString &cbarras)
{
    // The item's cean is its print routing: the supplier's code never goes there.
    QSqlQuery q(banco());
    // The name is written to both item_nome and item_descricao. The query runs on banco(), the
    // same connection that ajustarEstoque's Transacao is given.
    q.prepare(QStringLiteral("update item set item_nome=:nome, item_descricao=:nome, id_tipo=:idTipo, "
                             "cbarras=:cbarras where id_item=:idItem"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":idTipo"), idTipo);
    q.bindValue(QStringLiteral(":cbarras"), cbarras);
    q.bindValue(QStringLiteral(":idItem"), idItem);
    return executar(q, "updateItem");
}

bool Entrada::updatePreco(int idPreco, int idTamanho, const QString &codigo, double preco, const QString &cbarras)
{
    QSqlQuery q(banco());
    // The typed code goes to column id, and the price is converted through Dinheiro before
    // binding.
    q.prepare(QStringLiteral("update preco set id_tamanho=:idTam, id=:id, preco=:preco, cbarraspreco=:cBarras "
                             "where id_preco=:idPreco"));
    q.bindValue(QStringLiteral(":idTam"), idTamanho);
    q.bindValue(QStringLiteral(":id"), codigo);
    q.bindValue(QStringLiteral(":preco"), Dinheiro::reais(preco).paraVariant());
    q.bindValue(QStringLiteral(":cBarras"), cbarras);
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    return executar(q, "updatePreco");
}

bool Entrada::updateEstoque(int idPreco, double quant)
{
    QSqlQuery q(banco());
    // Overwrites quant with the given value, unlike SomarEstoque, which the other paths use. An
    // update that matches no row still succeeds.
    q.prepare(QStringLiteral("update estoque set quant=:quant where id_preco=:idPreco"));
    q.bindValue(QStringLiteral(":quant"), quant);
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    return executar(q, "updateEstoque");
}

void Entrada::concluir()
{
    // Re-reads the invoice with the last filter so the posted line shows as done, then clears the
    // form.
    mostrarNotaFiscal(ultimoFiltroNota);
    on_pushButton_limpar_clicked();
}

void Entrada::falhar(Transacao &transacao, const QString &texto)
{
    // The rollback happens before the message box, so the transaction is not left open while the
    // box waits.
    transacao.rollback();
    QMessageBox::critical(this, TITULO, texto);
}

bool Entrada::marcarLinha(Transacao &transacao, double q)
{
    // Only posting an invoice line (idEntradaAtual nonzero) marks anything. A positive
    // MarcarEntrada result is success. 0 means another station posted the line first, so the
    // invoice is re-read. A negative result is a write error. Every failure has already rolled
    // back, so callers only return.
    if (idEntradaAtual == 0)
        return true;
    const int r = QueryUtility::MarcarEntrada(idEntradaAtual, descricao, q);
    if (r > 0)
        return true;
    if (r == 0) {
        falhar(transacao, QString::fromUtf8("Este item da nota fiscal já foi lançado em outra estação!"));
        mostrarNotaFiscal(ultimoFiltroNota);
    } else {
        falhar(transacao, ERRO_ESTOQUE);
    }
    return false;
}

void Entrada::on_pushButton_ajuste_clicked()
{
    // A loaded stock row means its values are overwritten. Otherwise, after the checks, an
    // existing idPreco gets stock added and a zero idPreco gets a new price.
    if (idEstoqueAtual != 0) {
        ajustarEstoque();
        return;
    }
    if (!conferirPrecos())
        return;
    if (idPreco != 0)
        somarAoPreco();
    else
        cadastrarPreco();
}

void Entrada::ajustarEstoque()
{
    // The same choices as for a new price: an empty category or size would be written.
    if (ui->comboBox_tamanho->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar tamanho"));
        return;
    }
    if (ui->comboBox_tipo->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar categoria"));
        return;
    }
    const QString cbarras = ui->lineEdit_cbarras->text();
    Transacao transacao(banco());
    // The writes are chained with &&: a Transacao that tests false, or the first failing write,
    // skips the rest and the commit. The stock is set to quantidade, not increased by it.
    const bool ok = transacao
        && updateItem(idItem, ui->lineEdit_descricao_2->text(), ui->comboBox_tipo->currentData().toInt(), cbarras)
        && updatePreco(idPreco, ui->comboBox_tamanho->currentData().toInt(), ui->lineEdit_codigo->text(), precoVenda,
                       cbarras)
        && updateEstoque(idPreco, quantidade) && transacao.commit();
    if (!ok) {
        falhar(transacao, ERRO_ESTOQUE);
        return;
    }
    concluir();
}

// The checks before an addition or a new price; false when one stopped "Ok".
bool Entrada::conferirPrecos()
{
    // If no prices are loaded yet, the typed code is upper-cased and looked up. A hit picks a
    // price and fills the combos. A miss zeroes the four ids so that cadastrarPreco creates the
    // item and the price anew.
    if (modelPrecos->rowCount() == 0) {
        codigo = ui->lineEdit_codigo->text().toUpper();
        QueryUtility::LerProdutoByCodigo(codigo, modelPrecos);
        if (modelPrecos->rowCount() > 0) {
            escolherPreco();
            AjustaComboBox();
        } else {
            idTipo = idTamanho = idItem = idPreco = 0;
        }
        if (ui->lineEdit_descricao_2->text().isEmpty()) {
            QMessageBox::information(this, TITULO, QString::fromUtf8("Favor selecionar descrição do item"));
            return false;
        }
    }
    // A markup range is required only when there is a cost; with cost 0, index 0 is accepted.
    if (ui->comboBox_faixa->currentIndex() == 0 && custo > 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar Faixa de %"));
        return false;
    }
    if (ui->comboBox_tamanho->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar tamanho"));
        return false;
    }
    if (ui->comboBox_tipo->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar categoria"));
        return false;
    }
    // The description is read again because the lookup above may have filled it.
    descricao = ui->lineEdit_descricao_2->text();
    if (descricao.isEmpty()) {
        QMessageBox::information(this, TITULO, QString::fromUtf8("Descrição do item em branco"));
        return false;
    }
    // The ids come from the combos last, overriding whatever escolherPreco set.
    idTipo = ui->comboBox_tipo->currentData().toInt();
    idMenu = ui->comboBox_menu->currentData().toInt();
    idTamanho = ui->comboBox_tamanho->currentData().toInt();
    return true;
}

void Entrada::somarAoPreco()
{
    const double q = quantidade;
    Transacao transacao(banco());
    // The order is: add stock, mark the invoice line, update the price, commit. marcarLinha rolls
    // back and reports its own failures, so only the other steps call falhar here.
    if (!transacao || !QueryUtility::SomarEstoque(idPreco, q)) {
        falhar(transacao, ERRO_ESTOQUE);
        return;
    }
    if (!marcarLinha(transacao, q))
        return;
    if (!QueryUtility::AtualizarPreco(idPreco, Dinheiro::reais(precoVenda).emReais(), ui->lineEdit_cbarras->text())
        || !transacao.commit()) {
        falhar(transacao, ERRO_ESTOQUE);
        return;
    }
    concluir();
    QMessageBox::information(this, TITULO, QString::fromUtf8("Gravação de dados Ok!"));
}

void Entrada::cadastrarPreco()
{
    // Refuses a category and size pair that is already among the loaded prices; columns 1 and 2
    // are compared with idTipo and idTamanho.
    for (int r = 0; r < modelPrecos->rowCount(); ++r) {
        if (modelPrecos->index(r, 1).data().toInt() == idTipo && modelPrecos->index(r, 2).data().toInt() == idTamanho) {
            QMessageBox::information(this, TITULO, QString::fromUtf8("Sistema já possui item cadastrado"));
            modelPrecos->clear();
            return;
        }
    }

    const double q = quantidade;
    const QString cbarras = ui->lineEdit_cbarras->text();
    // Ids made inside the transaction are kept only once it is committed.
    QSqlDatabase db = banco();
    Transacao transacao(db);
    // Every later failure clears the prices, locks the description and rolls back.
    auto desfazer = [&] {
        modelPrecos->clear();
        ui->lineEdit_descricao_2->setEnabled(false);
        falhar(transacao, ERRO_ESTOQUE);
    };
    if (!transacao) {
        desfazer();
        return;
    }
    int item = idItem;
    // An existing item is reused. A new one gets MASCARA_IMPRESSAO as its cean.
    if (item == 0) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into item (item_nome, item_descricao, id_tipo, cean) values (:nome, :nome, "
                                 ":id_tipo, :cean)"));
        q.bindValue(QStringLiteral(":nome"), descricao);
        q.bindValue(QStringLiteral(":id_tipo"), idTipo);
        q.bindValue(QStringLiteral(":cean"), MASCARA_IMPRESSAO);
        if (!executar(q, "insert item")) {
            desfazer();
            return;
        }
        item = q.lastInsertId().toInt();
    }
    int preco = 0;
    {
        QSqlQuery p(db);
        p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, "
                                 "variavel, cbarraspreco) values (:iditem, :idtamanho, :id, :preco, 1, 1, 0, 0, "
                                 ":cbarras)"));
        p.bindValue(QStringLiteral(":iditem"), item);
        p.bindValue(QStringLiteral(":idtamanho"), idTamanho);
        p.bindValue(QStringLiteral(":id"), codigo);
        p.bindValue(QStringLiteral(":preco"), Dinheiro::reais(precoVenda).paraVariant());
        p.bindValue(QStringLiteral(":cbarras"), cbarras);
        // An item of 0 here means the insert produced no id, so no price is inserted.
        if (item == 0 || !executar(p, "insert preco")) {
            desfazer();
            return;
        }
        preco = p.lastInsertId().toInt();
    }
    QSqlQuery c(db);
    // Links the new price to the chosen section, then adds its stock.
    c.prepare(QStringLiteral("insert into cardapio (id_menu, id_preco, ativo) values (:idmenu, :idpreco, 1)"));
    c.bindValue(QStringLiteral(":idmenu"), idMenu);
    c.bindValue(QStringLiteral(":idpreco"), preco);
    if (!executar(c, "insert cardapio") || !QueryUtility::SomarEstoque(preco, q)) {
        desfazer();
        return;
    }
    // marcarLinha has already rolled back and shown its message, so only the form is reset here.
    if (!marcarLinha(transacao, q)) {
        modelPrecos->clear();
        ui->lineEdit_descricao_2->setEnabled(false);
        return;
    }
    if (!transacao.commit()) {
        desfazer();
        return;
    }
    concluir();
}
