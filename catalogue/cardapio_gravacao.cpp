// The catalogue hub's edit panel: field editors, the promotion switch, the code suggestion,
// the three save paths and the price sends to the platform and to iFood.
#include "catalogue/cardapio.h"
#include "ui_cardapio.h"

#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_catalogo.h"
#include "core/integracoes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlError>
#include <cmath>

namespace {

// Shared generic failure text. It is converted with fromUtf8 at each use because it holds accented
// characters.
const char *const ERRO_GRAVACAO = "Erro na gravação de dados!";

// The stock fields hold whole numbers.
double inteiro(double v) { return std::trunc(v); }

} // namespace

// --- Field editors -------------------------------------------------------------------

void Cardapio::on_pushButton_promocao_clicked()
{
    // Rounded to the cent and shown in the button's R$ text. It is stored only by a later save.
    promocao = arredondaCentavo(digitaNovoValor(promocao));
    ui->pushButton_promocao->setText(QStringLiteral("R$ %1").arg(Dinheiro::reais(promocao).texto()));
}

void Cardapio::on_pushButton_vlandesto_clicked()
{
    precoVlandesto = arredondaCentavo(digitaNovoValor(precoVlandesto));
    ui->pushButton_vlandesto->setText(QStringLiteral("R$ %1").arg(Dinheiro::reais(precoVlandesto).texto()));
}

void Cardapio::on_pushButton_quant_clicked()
{
    // The stock editors truncate toward zero: 3.9 becomes 3 and -2.7 becomes -2.
    quant = inteiro(digitaNovoValor(quant));
    ui->pushButton_quant->setText(QStringLiteral("Quant:%1").arg(quant));
}

void Cardapio::on_pushButton_qtmin_clicked()
{
    qmin = inteiro(digitaNovoValor(qmin));
    ui->pushButton_qtmin->setText(QString::fromUtf8("Mínima:%1").arg(qmin));
}

void Cardapio::on_pushButton_qtotima_clicked()
{
    qopt = inteiro(digitaNovoValor(qopt));
    ui->pushButton_qtotima->setText(QString::fromUtf8("Ótima:%1").arg(qopt));
}

void Cardapio::on_checkBox_vlandesto_clicked(bool estado)
{
    // Whether the box is checked or unchecked, the separate price restarts from the current price.
    // Its edit button is enabled only while the box is checked.
    flagVlandesto = estado;
    ui->pushButton_vlandesto->setEnabled(estado);
    precoVlandesto = preco;
    ui->pushButton_vlandesto->setText(QStringLiteral("R$ ") + Dinheiro::reais(precoVlandesto).texto());
}

void Cardapio::on_checkBox_promocao_clicked(bool estado)
{
    // idPreco 0 means no item is selected, so the box is unchecked again.
    if (idPreco == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Promoção"), QString::fromUtf8("Selecione um item para promocção"));
        ui->checkBox_promocao->setChecked(false);
        return;
    }
    // While the promotion is on, preco holds the promotional price and promocao the regular one,
    // and the swap exchanges them. Turning the promotion off is refused, and the swap undone, when
    // the current price is not below promocao: 15 against 20 passes and becomes 20 and 15, while
    // 20 against 20 is refused. Turning it on is not refused here.
    const bool precoNaoMenor = preco >= promocao;
    std::swap(preco, promocao);
    if (!estado && precoNaoMenor) {
        QMessageBox::critical(this, QString::fromUtf8("Promoção"), QString::fromUtf8("Corrija o valor da promoção"));
        ui->checkBox_promocao->setChecked(false);
        std::swap(preco, promocao);
        return;
    }
    mostrarPrecos();
    promoLigada = estado;
    // The promotion value can be edited only while the promotion is off.
    ui->pushButton_promocao->setEnabled(!promoLigada);
}

void Cardapio::on_pushButton_sugestao_clicked()
{
    const QString titulo = QString::fromUtf8("Sugestão Cód. Ref.");
    // A suggestion never overwrites a code that is already typed. sugereCodigo returning 0 means
    // none was found.
    if (!ui->lineEdit_id->text().isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Já existe um código digitado"));
        return;
    }
    const int sugestao = sugereCodigo();
    if (sugestao == 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Não consegui achar um código!"));
        return;
    }
    ui->lineEdit_id->setText(QString::number(sugestao));
}

// --- Quick price change --------------------------------------------------------------

void Cardapio::on_tableView_menu_doubleClicked(const QModelIndex &)
{
    // ocupado is set while a price is being sent to the platform. A double-click then is refused
    // instead of starting a second save.
    if (ocupado) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Preço"),
                              QString::fromUtf8("Aguarde. Operação pendente..."));
        return;
    }
    on_pushButton_alterarpreco_clicked(true);
}

void Cardapio::on_pushButton_alterarpreco_clicked(bool salvar)
{
    // The new price is taken before any check. Without the separate-price flag, the separate price
    // follows it.
    preco = arredondaCentavo(digitaNovoValor(preco));
    ui->pushButton_alterarpreco->setText(QStringLiteral("R$ %1").arg(Dinheiro::reais(preco).texto()));
    if (!flagVlandesto)
        precoVlandesto = preco;
    // With salvar false only the editor changes. In copy mode nothing is written here either,
    // because the copy is stored by the save button.
    if (!salvar || copiar)
        return;

    // The stored price row is idPrecoEntrada. The promotion flag and the separate-price flag are
    // written as 0 or 1.
    if (!atualizaPreco(idPrecoEntrada, preco, promocao, promoLigada ? 1 : 0, precoVlandesto, flagVlandesto ? 1 : 0)) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Preço"), QString::fromUtf8(ERRO_GRAVACAO));
        return;
    }
    FiltrarPreco();
    FiltrarCardapio();

    // The price is sent to the platform only for a store that has a code and only when no separate
    // price is set. In that case precoVlandesto equals preco (see above).
    if (idLoja == 0 || codigo.isEmpty() || flagVlandesto)
        return;
    ocupado = true;
    bool enviado = false;
    {
        AvisoEspera aviso(QStringLiteral("Atualizando Vorlandestino"), QStringLiteral("Aguarde um momento..."), this,
                          Qt::WindowModal);
        const Integracoes &api = Integracoes::instancia();
        // An integration without this function counts as not sent.
        enviado = api.apiPrecoPdv && api.apiPrecoPdv(idLoja, codigo, precoVlandesto);
        aviso.fechar();
        if (enviado)
            QMessageBox::information(this, QString::fromUtf8("Alterar Preço Vorlandestino"),
                                     QString::fromUtf8("Preço Vorlandestino alterado!"));
        else
            QMessageBox::critical(this, QString::fromUtf8("Alterer Preço Vorlandestino"),
                                  QString::fromUtf8("Erro na alteração de preço Vorlandestino!"));
    }
    ocupado = false;
}

// --- Saving --------------------------------------------------------------------------

void Cardapio::on_pushButton_novo_clicked()
{
    const QString titulo = QStringLiteral("Inserir Novo Item");
    auto recusar = [&](const QString &t, const char *texto) {
        QMessageBox::critical(this, t, QString::fromUtf8(texto));
    };
    // The checks run in order: busy, menu, type, size, weekdays. The first missing one is reported
    // and nothing is written.
    if (ocupado)
        return recusar(titulo, "Aguarde. Operação pendente...");
    if (idMenu == 0)
        return recusar(titulo, "Selecione um Menu!");
    if (idTipo == 0)
        return recusar(titulo, "Selecione um tipo!");
    if (idTamanho == 0)
        return recusar(titulo, "Selecione um tamanho!");
    if (diaSemana == 0)
        return recusar(titulo, "Selecione dias da semana!!!");
    // An empty code is filled with a suggestion. If none is found, the save is refused.
    if (ui->lineEdit_id->text().isEmpty()) {
        const int sugestao = sugereCodigo();
        if (sugestao == 0)
            return recusar(QStringLiteral("Item"), "ID não pode ser em branco!");
        ui->lineEdit_id->setText(QString::number(sugestao));
    }

    const QString nome = ui->lineEdit_nome->text();
    QString descricao = ui->lineEdit_descr->text();
    const QString codigoNovo = ui->lineEdit_id->text();
    const QString cbarras = ui->lineEdit_cbarras->text();
    const bool fracionado = ui->checkBox_fracionado->isChecked();
    const bool variavel = ui->checkBox_precovariavel->isChecked();
    const bool controle = ui->checkBox_controle->isChecked();

    // codigo is the code of the item being edited. Keeping it skips the in-use check; a changed
    // code must be free.
    if (codigoNovo != codigo && codigoEmUso(codigoNovo))
        return recusar(QStringLiteral("Item"), "ID já cadastrado!");
    if (nome.isEmpty())
        return recusar(titulo, "Nome não pode ser vazio");
    // Only with tipoEstabelecimento 0 and in copy mode is the same item at the same size refused.
    if (configuracoes().tipoEstabelecimento == 0 && copiar && checaItem(idItem, idTamanho))
        return recusar(QStringLiteral("Item"), "Item já cadastrado!");
    // An empty description takes the name.
    if (descricao.isEmpty())
        descricao = nome;

    // One transaction for the chosen path. Each path commits or rolls back itself and shows its
    // own box.
    Transacao transacao(db);
    if (!transacao)
        return recusar(titulo, ERRO_GRAVACAO);
    // copiar selects a copy of the loaded item, idCardapio 0 selects a new entry, and otherwise
    // the loaded entry is updated.
    if (copiar)
        gravarCopia(transacao, codigoNovo, cbarras, fracionado, variavel, controle);
    else if (idCardapio == 0)
        gravarNovo(transacao, codigoNovo, nome, descricao, cbarras, fracionado, variavel, controle);
    else
        gravarAtualizacao(transacao, codigoNovo, nome, descricao, cbarras, fracionado, variavel, controle);
}

// Returns the new price id, or 0 on failure (logged). %1 and %2 add the quantpromo column and its
// placeholder together, so the column list and the value list stay aligned.
int Cardapio::inserirPreco(int item, const QString &codigoNovo, const QString &cbarras, bool fracionado,
                           bool variavel, bool comQuantPromo)
{
    // A copy carries its promotion quantity; a new entry starts without one.
    QSqlQuery p(db);
    p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, variavel, "
                             "custo, cbarraspreco,diasemana%1) values (:id_item,:id_tamanho,:id, :preco, 1, "
                             ":vendafrac, :validade, :variavel, 0, :cbarras,:diasemana%2)")
                  .arg(comQuantPromo ? QStringLiteral(", quantpromo") : QString(),
                       comQuantPromo ? QStringLiteral(", :quantpromo") : QString()));
    p.bindValue(QStringLiteral(":id_item"), item);
    p.bindValue(QStringLiteral(":id_tamanho"), idTamanho);
    p.bindValue(QStringLiteral(":id"), codigoNovo);
    // preco, idTamanho and diaSemana come from the editor's fields. ativo 1, custo 0 and validade
    // 0 are fixed values.
    p.bindValue(QStringLiteral(":preco"), preco);
    // The flag is stored inverted: a checked fractional box stores 0 and an unchecked one stores
    // 1. gravarAtualizacao writes it the same way.
    p.bindValue(QStringLiteral(":vendafrac"), fracionado ? 0 : 1);
    p.bindValue(QStringLiteral(":validade"), 0);
    p.bindValue(QStringLiteral(":variavel"), variavel ? 1 : 0);
    p.bindValue(QStringLiteral(":cbarras"), cbarras);
    p.bindValue(QStringLiteral(":diasemana"), diaSemana);
    if (comQuantPromo)
        p.bindValue(QStringLiteral(":quantpromo"), ui->spinBox_qdepromo->value());
    const int id = p.exec() ? p.lastInsertId().toInt() : 0;
    if (id == 0)
        qCWarning(lcCatalogue) << "Cardapio::inserirPreco" << textoErro(p.lastError());
    return id;
}

// Links the price to the selected menu as an active entry. Returns false on failure, which is
// logged.
bool Cardapio::inserirCardapio(int idPrecoNovo)
{
    QSqlQuery c(db);
    c.prepare(QStringLiteral("INSERT INTO cardapio (id_menu, id_preco, ativo) VALUES(:id_menu, :id_preco, 1)"));
    c.bindValue(QStringLiteral(":id_menu"), idMenu);
    c.bindValue(QStringLiteral(":id_preco"), idPrecoNovo);
    if (!c.exec()) {
        qCWarning(lcCatalogue) << "Cardapio::inserirCardapio" << textoErro(c.lastError());
        return false;
    }
    return true;
}

// The stock row takes the quantities from the three editors, whole numbers after inteiro, and the
// control flag as 0 or 1.
bool Cardapio::inserirEstoque(int idPrecoNovo, bool controle)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO estoque (id_preco, qmin, qopt, quant, controle) VALUES(:id_preco, :qmin, "
                             ":qopt, :quant, :controle)"));
    q.bindValue(QStringLiteral(":id_preco"), idPrecoNovo);
    q.bindValue(QStringLiteral(":qmin"), qmin);
    q.bindValue(QStringLiteral(":qopt"), qopt);
    q.bindValue(QStringLiteral(":quant"), quant);
    q.bindValue(QStringLiteral(":controle"), controle ? 1 : 0);
    if (!q.exec()) {
        qCWarning(lcCatalogue) << "Cardapio::inserirEstoque" << textoErro(q.lastError());
        return false;
    }
    return true;
}

bool Cardapio::gravarCopia(Transacao &transacao, const QString &codigoNovo, const QString &cbarras, bool fracionado,
                           bool variavel, bool controle)
{
    const QString titulo = QStringLiteral("Inserir Novo Item");
    const QString repetido = QStringLiteral("Item já cadastrado!!!");
    auto falhar = [&](const QString &texto) {
        transacao.rollback();
        QMessageBox::critical(this, titulo, texto);
        return false;
    };
    // With tipoEstabelecimento 1, a copy must carry a barcode that no price uses yet. Otherwise
    // its code must be non-empty and unused.
    if (configuracoes().tipoEstabelecimento == 1) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select id_preco from preco where cbarraspreco=:cbarras"));
        q.bindValue(QStringLiteral(":cbarras"), cbarras);
        if (q.exec() && q.next())
            return falhar(repetido);
    } else if (codigoNovo.isEmpty() || codigoEmUso(codigoNovo)) {
        return falhar(QString::fromUtf8("ID inválido!!!"));
    }

    // The copy reuses the loaded item idItem: only a new price, its menu link and a stock row are
    // written.
    const int novoPreco = inserirPreco(idItem, codigoNovo, cbarras, fracionado, variavel, true);
    if (novoPreco == 0)
        return falhar(repetido);
    // This branch shows the menu-insert error box first and then the repeated-item box from
    // falhar.
    if (!inserirCardapio(novoPreco)) {
        transacao.rollback();
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na inserção de cardápio!"));
        return falhar(repetido);
    }
    if (!inserirEstoque(novoPreco, controle))
        return falhar(repetido);
    // A failed commit shows the generic write error.
    if (!transacao.commit())
        return falhar(QString::fromUtf8(ERRO_GRAVACAO));
    // The lists are refreshed and the form cleared only after a commit.
    FiltrarPreco();
    FiltrarCardapio();
    on_pushButton_limpar_clicked();
    return true;
}

bool Cardapio::gravarNovo(Transacao &transacao, const QString &codigoNovo, const QString &nome,
                          const QString &descricao, const QString &cbarras, bool fracionado, bool variavel,
                          bool controle)
{
    const QString titulo = QStringLiteral("Inserir Novo Item");
    auto falhar = [&](const char *especifico) {
        // The unit ends before anyone is told: a box must not hold its locks.
        transacao.rollback();
        // With a specific text two boxes follow, the specific one and then the generic one. With
        // nullptr only the generic one is shown.
        if (especifico)
            QMessageBox::critical(this, titulo, QString::fromUtf8(especifico));
        QMessageBox::critical(this, titulo, QString::fromUtf8(ERRO_GRAVACAO));
        return false;
    };
    // The code is checked again here, inside the transaction.
    if (codigoEmUso(codigoNovo)) {
        transacao.rollback();
        QMessageBox::critical(this, titulo, QStringLiteral("ID existente!!!"));
        return false;
    }

    int item = 0;
    {
        QSqlQuery q(db);
        // An existing item with the same name is reused (the first one found), and the new price
        // attaches to it. A failed lookup leaves item at 0, so a new item is inserted.
        q.prepare(QStringLiteral("select id_item from item where item_nome=:nome limit 1"));
        q.bindValue(QStringLiteral(":nome"), nome);
        if (q.exec() && q.next())
            item = q.value(0).toInt();
    }
    if (item == 0) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO item (id_tipo, item_nome, item_descricao, cean, cbarras) VALUES(:id_tipo, "
                                 ":nome, :descr, :cean, :cbarras)"));
        q.bindValue(QStringLiteral(":id_tipo"), idTipo);
        q.bindValue(QStringLiteral(":nome"), nome);
        q.bindValue(QStringLiteral(":descr"), descricao);
        q.bindValue(QStringLiteral(":cean"), QStringLiteral("255"));
        q.bindValue(QStringLiteral(":cbarras"), cbarras);
        if (!q.exec()) {
            qCWarning(lcCatalogue) << "Cardapio::gravarNovo" << textoErro(q.lastError());
            return falhar("Erro na inserção de item!");
        }
        // The new item's id is taken from the driver's last insert id.
        item = q.lastInsertId().toInt();
    }

    const int novoPreco = inserirPreco(item, codigoNovo, cbarras, fracionado, variavel, false);
    if (novoPreco == 0)
        return falhar("Erro na inserção de preço!");
    if (!inserirCardapio(novoPreco))
        return falhar("Erro na inserção de cardápio!");
    // A failure of the stock row or of the commit shows only the generic box.
    if (!inserirEstoque(novoPreco, controle) || !transacao.commit())
        return falhar(nullptr);
    FiltrarPreco();
    FiltrarCardapio();
    on_pushButton_limpar_clicked();
    return true;
}

bool Cardapio::gravarAtualizacao(Transacao &transacao, const QString &codigoNovo, const QString &nome,
                                 const QString &descricao, const QString &cbarras, bool fracionado, bool variavel,
                                 bool controle)
{
    QSqlQuery q(db);
    bool ok = true;
    // Three writes in order (item, price, stock), each run only if the one before succeeded. q is
    // reused, so the error logged on failure is the last statement's.
    q.prepare(QStringLiteral("UPDATE item set id_tipo=:id_tipo, item_nome=:nome, item_descricao=:descr where "
                             "id_item=:id_item"));
    q.bindValue(QStringLiteral(":id_tipo"), idTipo);
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":descr"), descricao);
    q.bindValue(QStringLiteral(":id_item"), idItem);
    ok = q.exec();

    if (ok) {
        // The shelf life is kept as the price window set it.
        q.prepare(QStringLiteral(
            "UPDATE preco set id=:id, id_tamanho=:id_tamanho, preco=:preco, vendafrac=:vendafrac, "
            "variavel=:variavel, cbarraspreco=:cbarras,diasemana=:diasemana, promocao=:promocao,  "
            "preco_vlandesto=:preco_vlandesto, flag_vlandesto=:flag_vlandesto,promoligado=:promo_ligado, "
            "quantpromo=:quantpromo where id_preco=:id_preco"));
        q.bindValue(QStringLiteral(":id"), codigoNovo);
        q.bindValue(QStringLiteral(":id_tamanho"), idTamanho);
        q.bindValue(QStringLiteral(":preco"), preco);
        q.bindValue(QStringLiteral(":vendafrac"), fracionado ? 0 : 1);
        q.bindValue(QStringLiteral(":variavel"), variavel ? 1 : 0);
        q.bindValue(QStringLiteral(":cbarras"), cbarras);
        q.bindValue(QStringLiteral(":diasemana"), diaSemana);
        q.bindValue(QStringLiteral(":promocao"), promocao);
        q.bindValue(QStringLiteral(":preco_vlandesto"), precoVlandesto);
        q.bindValue(QStringLiteral(":flag_vlandesto"), flagVlandesto ? 1 : 0);
        q.bindValue(QStringLiteral(":promo_ligado"), promoLigada ? 1 : 0);
        // Unlike the insert path, the update always writes the promotion fields: the value, the on
        // flag and the quantity.
        q.bindValue(QStringLiteral(":quantpromo"), ui->spinBox_qdepromo->value());
        q.bindValue(QStringLiteral(":id_preco"), idPrecoEntrada);
        ok = q.exec();
    }
    if (ok) {
        // idEstoque 0 means the price has no stock row yet, so one is inserted instead of updated.
        if (idEstoque != 0) {
            q.prepare(QStringLiteral("update estoque set quant=:quant, qmin=:qmin, qopt=:qopt, controle=:controle "
                                     "where id_preco=:id_preco"));
            q.bindValue(QStringLiteral(":quant"), quant);
            q.bindValue(QStringLiteral(":qmin"), qmin);
            q.bindValue(QStringLiteral(":qopt"), qopt);
            q.bindValue(QStringLiteral(":controle"), controle ? 1 : 0);
            q.bindValue(QStringLiteral(":id_preco"), idPrecoEntrada);
            ok = q.exec();
        } else {
            ok = inserirEstoque(idPrecoEntrada, controle);
        }
    }
    // Any failed step, or a failed commit, rolls back and shows the generic box; nothing is sent
    // to the platform then.
    if (!ok || !transacao.commit()) {
        qCWarning(lcCatalogue) << "Cardapio::gravarAtualizacao" << textoErro(q.lastError()) << textoErro(db.lastError());
        transacao.rollback();
        QMessageBox::critical(this, QStringLiteral("Inserir Novo Item"), QString::fromUtf8(ERRO_GRAVACAO));
        return false;
    }
    FiltrarCardapio();
    FiltrarPreco();
    // Sent only after the commit, with the code as saved, and before the form is cleared.
    enviarPrecoPromo(codigoNovo);
    on_pushButton_limpar_clicked();
    return true;
}

void Cardapio::enviarPrecoPromo(const QString &codigoEnviado)
{
    // Without a store id, nothing is sent and no box is shown.
    if (idLoja == 0)
        return;
    ocupado = true;
    {
        AvisoEspera aviso(QStringLiteral("Atualizando Vorlandestino"), QStringLiteral("Aguarde um momento..."), this,
                          Qt::WindowModal);
        const Integracoes &api = Integracoes::instancia();
        // The platform gets the separate price when its flag is set and the price otherwise,
        // together with the promotion value.
        const double valor = flagVlandesto ? precoVlandesto : preco;
        const bool enviado = api.apiPrecoPromo && api.apiPrecoPromo(idLoja, codigoEnviado, valor, promocao);
        aviso.fechar();
        if (enviado)
            QMessageBox::information(this, QString::fromUtf8("Alterar Preço Vorlandestino"),
                                     QStringLiteral("Dados Alterados!"));
        else
            QMessageBox::critical(this, QString::fromUtf8("Alterar Preço Vorlandestino"),
                                  QString::fromUtf8("Erro na alteração de preço Vorlandestino!"));
    }
    ocupado = false;
}

// --- iFood ---------------------------------------------------------------------------

QJsonDocument Cardapio::corpoPrecoIfood(const QString &cod, double valor)
{
    QJsonObject preco;
    preco.insert(QStringLiteral("value"), valor);
    preco.insert(QStringLiteral("originalValue"), valor);
    QJsonObject produto;
    produto.insert(QStringLiteral("resources"), QJsonArray{QStringLiteral("ITEM"), QStringLiteral("OPTION")});
    produto.insert(QStringLiteral("price"), preco);
    produto.insert(QStringLiteral("externalCode"), cod);
    return QJsonDocument(QJsonArray{produto});
}

void Cardapio::on_pushButton_alterarprecoonline_clicked()
{
    const QString titulo = QString::fromUtf8("Alterar preço iFood");
    // Five minutes after the press, taken before the keypad opens and shown as HH:mm in the
    // success box.
    const QString aPartir = Relogio::agora().addSecs(300).toString(QStringLiteral("HH:mm"));
    precoOnline = arredondaCentavo(digitaNovoValor(precoOnline));
    ui->pushButton_alterarprecoonline->setText(QStringLiteral("R$ %1").arg(Dinheiro::reais(precoOnline).texto()));

    // Saved on the default connection, outside any transaction, before iFood is reached, so the
    // local online price stays even when the send fails.
    QSqlQuery q;
    q.prepare(QStringLiteral("update preco set preco_online=:preco where id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":preco"), precoOnline);
    q.bindValue(QStringLiteral(":id_preco"), idPrecoEntrada);
    if (!q.exec()) {
        QMessageBox::critical(this, titulo, QString::fromUtf8(ERRO_GRAVACAO));
        return;
    }
    FiltrarPreco();
    FiltrarCardapio();

    const Integracoes &api = Integracoes::instancia();
    // The token is stored on the shared client. An empty token, which includes an integration
    // without this function, stops here after the local save.
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
    if (Ifood::cliente().token.isEmpty()) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("iFood não configurado!!!"));
        return;
    }
    // The API version is compared as text with "4". Below it, the per-SKU call is used with the
    // merchant id and the loaded code, and an empty code is refused. Otherwise the products call
    // is used with the JSON body.
    if (configuracoes().ifoodVersaoApi < QLatin1String("4")) {
        if (codigo.isEmpty()) {
            QMessageBox::critical(this, titulo, QString::fromUtf8("Código de item em branco!!!"));
            return;
        }
        if (api.ifoodPrecoSku && api.ifoodPrecoSku(Ifood::cliente().merchantId, codigo, precoOnline, Ifood::cliente().token))
            QMessageBox::information(this, titulo,
                                     QString::fromUtf8("Aguarde 5 min para Atualização no iFood (a partir das %1)")
                                         .arg(aPartir));
        else
            QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na atualização de preços do iFood"));
        return;
    }
    const QString tituloApi = QString::fromUtf8("Alterar Preço iFood");
    if (api.ifoodPrecoProdutos && api.ifoodPrecoProdutos(corpoPrecoIfood(codigo, precoOnline), Ifood::cliente().token))
        QMessageBox::information(this, tituloApi, QString::fromUtf8("Preço Alterado"));
    else
        QMessageBox::critical(this, tituloApi, QString::fromUtf8("Erro na atualização de preços do iFood"));
}

void Cardapio::on_pushButton_ifoodUUID_clicked()
{
    // The notice blocks the whole application while the three lists are filled. Without the
    // function the lists stay empty.
    AvisoEspera aviso(QStringLiteral("Lista de Produtos iFood"),
                      QStringLiteral("Lendo produtos no iFood, por favor aguarde..."), this, Qt::ApplicationModal);
    QStringList codigos, nomes, ids;
    const Integracoes &api = Integracoes::instancia();
    if (api.ifoodProdutos)
        api.ifoodProdutos(codigos, nomes, ids);
    aviso.fechar();
    // Two boxes follow, built from the same lists: first listaPendentes over names and codes, then
    // the text that GerarUuidPrecos returns for names, codes and ids.
    QMessageBox::critical(this, QString::fromUtf8("Itens no iFood sem código PDV"), listaPendentes(nomes, codigos));
    QMessageBox::critical(this, QString::fromUtf8("Itens iFood não encontrados local"),
                          QueryUtility::GerarUuidPrecos(nomes, codigos, ids));
}
