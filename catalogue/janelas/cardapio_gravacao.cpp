// The catalogue hub's edit panel: field editors, the promotion switch, the code suggestion,
// the three save paths and the price sends to the platform and to iFood.
#include "catalogue/janelas/avisocatalogo.h"
#include "catalogue/janelas/cardapio.h"
#include "ui_cardapio.h"

#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_catalogo.h"
#include "core/integracoes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <cmath>

namespace {

// The fallback text for a failed save, shown when the result carries no message of its own (quick
// price change) or when the iFood price could not be stored locally.
const char *const ERRO_GRAVACAO = "Erro na gravação de dados!";

// The stock fields hold whole numbers.
double inteiro(double v)
{
    // The value is truncated toward zero, so a typed 2.9 is kept as 2 and -1.5 as -1.
    return std::trunc(v);
}

} // namespace

// --- Field editors -------------------------------------------------------------------

void Cardapio::on_pushButton_promocao_clicked()
{
    // The promotion value is kept only in the field; it reaches the database with the next quick
    // price change (atualizaPreco) or entry save (gravarEntrada).
    promocao = digitaNovoValor(promocao);
    ui->pushButton_promocao->setText(QStringLiteral("R$ %1").arg(promocao.texto()));
}

void Cardapio::on_pushButton_vlandesto_clicked()
{
    // The platform price reaches the database with the next quick price change or entry save; the
    // field is only editable while checkBox_vlandesto is ticked.
    precoVlandesto = digitaNovoValor(precoVlandesto);
    ui->pushButton_vlandesto->setText(QStringLiteral("R$ %1").arg(precoVlandesto.texto()));
}

void Cardapio::on_pushButton_quant_clicked()
{
    // Quantity, minimum and optimum all pass through inteiro, so the stock fields never hold
    // fractions.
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

// Ticking or clearing the box resets the platform price to the counter price, so a separate
// platform price always starts equal to it, e.g. preco 10,00 gives precoVlandesto 10,00.
void Cardapio::on_checkBox_vlandesto_clicked(bool estado)
{
    flagVlandesto = estado;
    ui->pushButton_vlandesto->setEnabled(estado);
    precoVlandesto = preco;
    ui->pushButton_vlandesto->setText(QStringLiteral("R$ ") + precoVlandesto.texto());
}

void Cardapio::on_checkBox_promocao_clicked(bool estado)
{
    // idPreco 0 means no catalogue or price row was picked, so there is nothing to switch; the box
    // is cleared again.
    if (idPreco == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Promoção"),
                              QString::fromUtf8("Selecione um item para promocção"));
        ui->checkBox_promocao->setChecked(false);
        return;
    }
    // The comparison is taken before the swap. With the promotion on, preco holds the promotional
    // value and promocao the original, so clearing the box with promo 12,00 over an original of
    // 10,00 is refused and the swap undone.
    const bool precoNaoMenor = preco >= promocao;
    // Switching on swaps the two values: preco 10,00 with promocao 8,00 becomes preco 8,00 and
    // promocao 10,00; switching off swaps them back.
    std::swap(preco, promocao);
    if (!estado && precoNaoMenor) {
        QMessageBox::critical(this, QString::fromUtf8("Promoção"), QString::fromUtf8("Corrija o valor da promoção"));
        ui->checkBox_promocao->setChecked(false);
        std::swap(preco, promocao);
        return;
    }
    mostrarPrecos();
    promoLigada = estado;
    // While the promotion is on, promocao holds the original price, so its editor is disabled.
    ui->pushButton_promocao->setEnabled(!promoLigada);
}

void Cardapio::on_pushButton_sugestao_clicked()
{
    const QString titulo = QString::fromUtf8("Sugestão Cód. Ref.");
    // A typed code is never overwritten by the suggestion.
    if (!ui->lineEdit_id->text().isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Já existe um código digitado"));
        return;
    }
    const int sugestao = sugereCodigo();
    // sugereCodigo gives 0 when none of the 21 numbers above the highest item id is free.
    if (sugestao == 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Não consegui achar um código!"));
        return;
    }
    ui->lineEdit_id->setText(QString::number(sugestao));
}

// --- Quick price change --------------------------------------------------------------

void Cardapio::on_tableView_menu_doubleClicked(const QModelIndex &)
{
    // ocupado is set for the whole platform send, wait box and result message included, so a
    // second double-click cannot start another save meanwhile.
    if (ocupado) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Preço"),
                              QString::fromUtf8("Aguarde. Operação pendente..."));
        return;
    }
    // The double-click is the path that saves; the button click passes false and only edits the
    // field.
    on_pushButton_alterarpreco_clicked(true);
}

void Cardapio::on_pushButton_alterarpreco_clicked(bool salvar)
{
    preco = digitaNovoValor(preco);
    ui->pushButton_alterarpreco->setText(QStringLiteral("R$ %1").arg(preco.texto()));
    // The platform price follows the counter price unless a separate one is ticked: typing 15,00
    // with the box clear sets both to 15,00.
    if (!flagVlandesto)
        precoVlandesto = preco;
    // In copy mode the price is only kept for the copy's save through "Novo".
    if (!salvar || copiar)
        return;

    if (!atualizaPreco(idPrecoEntrada, preco, promocao, promoLigada ? 1 : 0, precoVlandesto, flagVlandesto ? 1 : 0)) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Preço"),
                              ultimoPreco.mensagens.value(0, QString::fromUtf8(ERRO_GRAVACAO)));
        // Mudou means another station changed the entry since it was read; the panel is reloaded
        // as now stored so the maintainer's edit is not applied over it.
        if (ultimoPreco.status == StatusCatalogo::Mudou)
            mostrarEntradaGuardada();
        return;
    }
    // A success may still carry a note in jaGravado, shown as information rather than as an error.
    if (ultimoPreco.jaGravado)
        QMessageBox::information(this, QString::fromUtf8("Gravação de Preço"), ultimoPreco.mensagens.value(0));
    FiltrarPreco();
    FiltrarCardapio();

    // With a separate platform price ticked, typing the counter price left precoVlandesto
    // unchanged, so nothing new is sent; no store or no code also skip the send.
    if (idLoja == 0 || codigo.isEmpty() || flagVlandesto)
        return;
    ocupado = true;
    bool enviado = false;
    {
        AvisoEspera aviso(QStringLiteral("Atualizando Vorlandestino"), QStringLiteral("Aguarde um momento..."), this,
                          Qt::WindowModal);
        const Integracoes &api = Integracoes::instancia();
        // An unset hook counts as a failed send through the short-circuit.
        enviado = api.apiPrecoPdv && api.apiPrecoPdv(idLoja, codigo, precoVlandesto);
        // The wait box is closed before the result box opens.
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
    if (ocupado)
        return recusar(titulo, "Aguarde. Operação pendente...");
    if (idMenu == 0)
        return recusar(titulo, "Selecione um Menu!");
    if (idTipo == 0)
        return recusar(titulo, "Selecione um tipo!");
    if (idTamanho == 0)
        return recusar(titulo, "Selecione um tamanho!");
    // diaSemana 0 means no weekday box is ticked.
    if (diaSemana == 0)
        return recusar(titulo, "Selecione dias da semana!!!");
    // An empty code is filled from sugereCodigo; the save is refused only when no code is free.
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

    // The in-use check is skipped when the code is the one loaded, so an entry can be saved under
    // its own code.
    if (codigoNovo != codigo && codigoEmUso(codigoNovo))
        return recusar(QStringLiteral("Item"), "ID já cadastrado!");
    if (nome.isEmpty())
        return recusar(titulo, "Nome não pode ser vazio");
    // With tipoEstabelecimento 0, a copy is refused when the item already has a price in the
    // chosen size.
    if (configuracoes().tipoEstabelecimento == 0 && copiar && checaItem(idItem, idTamanho))
        return recusar(QStringLiteral("Item"), "Item já cadastrado!");
    if (descricao.isEmpty())
        descricao = nome;

    EntradaCardapio e;
    // Copy wins over the other modes; otherwise idCardapio 0, as after "Limpar" or a save, gives a
    // new entry and any other value an update of the loaded one.
    e.modo = copiar       ? EntradaCardapio::Modo::Copia
        : idCardapio == 0 ? EntradaCardapio::Modo::Novo
                          : EntradaCardapio::Modo::Atualizacao;
    e.confeccao = configuracoes().tipoEstabelecimento == 1;
    e.idMenu = idMenu;
    e.idTipo = idTipo;
    e.idTamanho = idTamanho;
    e.idItem = idItem;
    e.idPreco = idPrecoEntrada;
    e.idEstoque = idEstoque;
    e.codigo = codigoNovo;
    e.nome = nome;
    e.descricao = descricao;
    e.cbarras = cbarras;
    e.fracionado = fracionado;
    e.variavel = variavel;
    e.controle = controle;
    e.diaSemana = diaSemana;
    e.quantPromo = ui->spinBox_qdepromo->value();
    e.preco = preco;
    e.promocao = promocao;
    e.promoLigada = promoLigada;
    e.precoVlandesto = precoVlandesto;
    e.flagVlandesto = flagVlandesto;
    e.quant = quant;
    e.qmin = qmin;
    e.qopt = qopt;
    // The edicao values read with the entry let the service tell when another station saved in
    // between (status Mudou).
    e.edicaoItem = edicaoItem;
    e.edicaoPreco = edicaoPreco;
    // Only an update ties the form key to the loaded entry; new entries and copies use 0.
    e.chave = chaveEntrada.para(e.modo == EntradaCardapio::Modo::Atualizacao ? idCardapio : 0);
    const ResultadoCatalogo r = ServicoCatalogo(db).gravarEntrada(e);
    chaveEntrada.concluir(r.incerta);
    // The unit has ended before anyone is told: a box must not hold its locks.
    for (const QString &m : r.mensagens) {
        if (r.jaGravado)
            QMessageBox::information(this, titulo, m);
        else
            QMessageBox::critical(this, titulo, m);
    }
    // On Mudou the panel is reloaded, not cleared, and nothing is sent to the platform.
    if (r.status == StatusCatalogo::Mudou) {
        mostrarEntradaGuardada();
        return;
    }
    // A failed save keeps the panel filled, so it can be corrected and saved again.
    if (!r.gravado())
        return;
    // Only an update sends price and promotion to the platform; new entries and copies are just
    // shown in the refreshed lists.
    if (e.modo == EntradaCardapio::Modo::Atualizacao) {
        FiltrarCardapio();
        FiltrarPreco();
        enviarPrecoPromo(codigoNovo);
    } else {
        FiltrarPreco();
        FiltrarCardapio();
    }
    // After a good save the panel is cleared, which returns idCardapio to 0.
    on_pushButton_limpar_clicked();
}

void Cardapio::enviarPrecoPromo(const QString &codigoEnviado)
{
    // Without a platform store nothing is sent and ocupado is left untouched.
    if (idLoja == 0)
        return;
    ocupado = true;
    {
        AvisoEspera aviso(QStringLiteral("Atualizando Vorlandestino"), QStringLiteral("Aguarde um momento..."), this,
                          Qt::WindowModal);
        const Integracoes &api = Integracoes::instancia();
        // The separate platform price is sent when ticked: preco 10,00 with precoVlandesto 11,00
        // and the box ticked sends 11,00.
        const Dinheiro valor = flagVlandesto ? precoVlandesto : preco;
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

QJsonDocument Cardapio::corpoPrecoIfood(const QString &cod, Dinheiro valor)
{
    // value and originalValue get the same amount, so the body sets a plain price with no discount
    // shown.
    QJsonObject preco;
    preco.insert(QStringLiteral("value"), valor.emReais());
    preco.insert(QStringLiteral("originalValue"), valor.emReais());
    QJsonObject produto;
    // One product is sent for both resources: code "123" at 9,90 gives an array of one object with
    // resources ITEM and OPTION, price 9.9 in both fields and externalCode "123".
    produto.insert(QStringLiteral("resources"), QJsonArray{QStringLiteral("ITEM"), QStringLiteral("OPTION")});
    produto.insert(QStringLiteral("price"), preco);
    produto.insert(QStringLiteral("externalCode"), cod);
    return QJsonDocument(QJsonArray{produto});
}

void Cardapio::on_pushButton_alterarprecoonline_clicked()
{
    const QString titulo = QString::fromUtf8("Alterar preço iFood");
    // The time is taken before the keypad opens: at 14:02 the message reads from 14:07.
    const QString aPartir = Relogio::agora().addSecs(300).toString(QStringLiteral("HH:mm"));
    precoOnline = digitaNovoValor(precoOnline);
    ui->pushButton_alterarprecoonline->setText(QStringLiteral("R$ %1").arg(precoOnline.texto()));

    // The local price is stored first; if that fails no iFood call is made.
    if (!ServicoCatalogo(db).alterarPrecoOnline(idPrecoEntrada, precoOnline)) {
        QMessageBox::critical(this, titulo, QString::fromUtf8(ERRO_GRAVACAO));
        return;
    }
    FiltrarPreco();
    FiltrarCardapio();

    const Integracoes &api = Integracoes::instancia();
    // The token is stored in the shared iFood client before use; an empty one ends here with the
    // local price already saved.
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
    if (Ifood::cliente().token.isEmpty()) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("iFood não configurado!!!"));
        return;
    }
    // The version is compared as text: below "4" the per-code call is used and needs a code,
    // otherwise the products call gets the JSON body.
    if (configuracoes().ifoodVersaoApi < QLatin1String("4")) {
        if (codigo.isEmpty()) {
            QMessageBox::critical(this, titulo, QString::fromUtf8("Código de item em branco!!!"));
            return;
        }
        if (api.ifoodPrecoSku
            && api.ifoodPrecoSku(Ifood::cliente().merchantId, codigo, precoOnline, Ifood::cliente().token))
            QMessageBox::information(
                this, titulo,
                QString::fromUtf8("Aguarde 5 min para Atualização no iFood (a partir das %1)").arg(aPartir));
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
    // The box is application-modal while the product list is read, so no other window takes input.
    AvisoEspera aviso(QStringLiteral("Lista de Produtos iFood"),
                      QStringLiteral("Lendo produtos no iFood, por favor aguarde..."), this, Qt::ApplicationModal);
    QStringList codigos, nomes, ids;
    const Integracoes &api = Integracoes::instancia();
    // With the hook unset the three lists stay empty and nothing is linked.
    if (api.ifoodProdutos)
        api.ifoodProdutos(codigos, nomes, ids);
    aviso.fechar();
    QMessageBox::critical(this, QString::fromUtf8("Itens no iFood sem código PDV"), listaPendentes(nomes, codigos));
    const ResultadoCatalogo r = ServicoCatalogo(db).ligarProdutosIfood(nomes, codigos, ids);
    // When avisoGravacaoCatalogo returns true, the first message of the result is shown as the
    // items not found locally.
    if (avisoGravacaoCatalogo(this, r, QString::fromUtf8("Cardápio")))
        QMessageBox::critical(this, QString::fromUtf8("Itens iFood não encontrados local"), r.mensagens.value(0));
}
