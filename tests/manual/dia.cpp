// The shop's day at the cashier's station: the shift, the sales of every kind, the kitchen,
// the dispatch, the withdrawal and the shift's close.
#include "etapas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QStyledItemDelegate>

namespace Manual {

namespace {

Janela abrirVendas(Roteiro &r, const QString &usuario, const QString &senha)
{
    Janela principal = entrar(r, usuario, senha);
    r.aba(principal, QStringLiteral("Caixa"));
    r.clicar(principal, QStringLiteral("F1 - Venda"));
    return r.janela(QStringLiteral("Vendas"), 60000);
}

// The number of the first order at the pass that has no delivery address ("" when none):
// the pass lists the delivery's ready orders too.
QString primeiroDoBalcao(Roteiro &r, Janela passe)
{
    r.pausa(300);
    // Held in a QPointer, the view reads as null inside the lambda if it was destroyed meanwhile,
    // and the lambda then returns an empty string, the same as when nothing matches.
    QPointer<QAbstractItemView> v = r.como<QAbstractItemView>(r.widget(passe, "tableView_lista"));
    return r.tela([v]() -> QString {
        if (!v || !v->model())
            return QString();
        const QAbstractItemModel *m = v->model();
        // Column 3 is read as a number, so an empty or non-numeric cell also counts as 0; column 0
        // gives the order's number. Only the first match is returned; cozinha calls again after
        // each Finalizar.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 3).data().toInt() == 0)
                return m->index(i, 0).data().toString();
        return QString();
    });
}

// What the list shows, under the column headed cabecalho, in the row that holds chave ("" when
// there is no such row or column).
QString celulaNaLinha(Roteiro &r, Janela janela, const char *vista, const QString &chave, const QString &cabecalho)
{
    QPointer<QAbstractItemView> v = r.como<QAbstractItemView>(r.widget(janela, vista));
    return r.tela([v, chave, cabecalho]() -> QString {
        if (!v || !v->model())
            return QString();
        const QAbstractItemModel *m = v->model();
        // The header search keeps the last column whose header equals cabecalho, and -1 when none
        // does, which stops the row loop at once.
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == cabecalho)
                coluna = c;
        // chave may sit in any column: a row matches as soon as one of its cells reads the same as
        // chave, and the first such row wins; in despacho, the row holding BEATRIZ COSTA gives its
        // cell under Status.
        for (int i = 0; coluna >= 0 && i < m->rowCount(); ++i)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(i, c).data().toString() == chave) {
                    const QModelIndex celula = m->index(i, coluna);
                    // The cell goes through the view's delegate when that is a
                    // QStyledItemDelegate, so the result is the text on screen in the view's
                    // locale rather than the raw model data.
                    auto *d = qobject_cast<QStyledItemDelegate *>(v->itemDelegate(celula));
                    return d ? d->displayText(celula.data(), v->locale()) : celula.data().toString();
                }
        return QString();
    });
}

} // namespace

// Waits until the printer's file holds every text (the walk's printers are files).
void impresso(Roteiro &r, const char *impressora, const QStringList &textos)
{
    // The file is ZQ_MANUAL_ESTACAO/<impressora>.bin, e.g. .../caixa.bin for "caixa", the same
    // path falhas removes and creates again.
    QFile f(qEnvironmentVariable("ZQ_MANUAL_ESTACAO") + QLatin1Char('/') + QString::fromLatin1(impressora)
            + QStringLiteral(".bin"));
    QStringList faltam = textos;
    // Up to 100 tries, each after r.pausa(100); the loop stops early once no text is missing.
    for (int i = 0; i < 100 && !faltam.isEmpty(); ++i) {
        r.pausa(100);
        // A file that cannot be opened leaves faltam as it was, so a file that never appears fails
        // with every text listed.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        f.close();
        // Each try checks the whole file anew, so the texts may come in any order and over several
        // writes; each is compared as Latin-1 bytes.
        faltam.clear();
        for (const QString &t : textos)
            if (!bytes.contains(t.toLatin1()))
                faltam << t;
    }
    // The failure names the printer and every missing text, joined as "a", "b".
    if (!faltam.isEmpty())
        r.falhar(QStringLiteral("a impressora %1 não imprimiu \"%2\"")
                     .arg(QString::fromLatin1(impressora), faltam.join(QStringLiteral("\", \""))));
}

// Answers the authorization window as carla with her password, photographs it filled in when foto
// is given, and waits for it to close.
void autorizar(Roteiro &r, const QString &foto)
{
    Janela a = r.janela(QStringLiteral("Autorização"));
    r.pausa(300);
    r.escolher(a, "comboBox_user", QStringLiteral("carla"));
    r.digitar(a, "lineEdit_pass", QStringLiteral("carla1"));
    if (!foto.isEmpty())
        r.foto(foto);
    r.clicar(a, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Autorização"));
}

// Each character of valor is clicked as the key with that label, so "62,50" presses 6, 2, the
// comma, 5 and 0; the photo, if named, shows the keypad filled before Enter.
void teclado(Roteiro &r, const QString &valor, const QString &foto)
{
    Janela k = r.janela(QStringLiteral("Entrada de Valores"));
    for (const QChar c : valor)
        r.clicar(k, QString(c));
    if (!foto.isEmpty())
        r.foto(foto);
    r.clicar(k, QStringLiteral("Enter"));
    r.fechada(QStringLiteral("Entrada de Valores"));
}

// Every sales step enters as maria, so the whole day's sales fall on the shift she opens.
Janela vendasDaCaixa(Roteiro &r)
{
    return abrirVendas(r, QStringLiteral("maria"), QStringLiteral("maria1"));
}

// Opens the shift: the Caixa button in the control panel asks to confirm the opening, answered Sim
// and photographed as caixa-abertura; the sales steps after it rely on this open shift.
void caixaAbrir(Roteiro &r)
{
    r.etapa(QStringLiteral("o caixa do dia: abrir"));
    Janela v = vendasDaCaixa(r);
    r.foto(QStringLiteral("vendas"));
    r.aba(v, QStringLiteral("Painel de Controle"));
    r.foto(QStringLiteral("painel-de-controle"));
    r.clicar(v, QStringLiteral("Caixa"));
    r.caixa(QStringLiteral("Confirma abertura de Caixa?"), QStringLiteral("Sim"), QStringLiteral("caixa-abertura"));
    r.pausa(1000);
    r.foto(QStringLiteral("caixa-aberto"));
}

void balcao(Roteiro &r)
{
    r.etapa(QStringLiteral("venda no balcão"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Atendimento"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Pizzas"));
    // A pizza row needs F9 Inserir before its Extras window appears; the drink row below brings
    // Extras up on its own.
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("202"), true);
    r.foto(QStringLiteral("balcao-sabor"));
    r.clicar(v, QStringLiteral("F9 Inserir"));
    Janela extras = r.janela(QStringLiteral("Extras"));
    r.foto(QStringLiteral("extras"));
    r.clicar(extras, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Extras"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Bebidas"));
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("501"), true);
    extras = r.janela(QStringLiteral("Extras"));
    r.clicar(extras, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Extras"));
    r.foto(QStringLiteral("balcao-carrinho"));
    r.clicar(v, QStringLiteral("F7 Enviar Dados"));
    Janela conta = r.janela(QStringLiteral("Pagamento de Conta"));
    r.escolher(conta, "comboBox_modopagamento", QStringLiteral("Dinheiro"));
    // The customer pays 70 in cash, and the ticket's change line checks it: 70 less 58.00 for the
    // pizza and 6.00 for the drink gives R$6.00.
    teclado(r, QStringLiteral("70"), QStringLiteral("teclado"));
    r.foto(QStringLiteral("pagamento-dinheiro"));
    r.clicar(conta, QStringLiteral("Fechar Venda"));
    r.fechada(QStringLiteral("Pagamento de Conta"));
    // The cashier's station prints the customer's ticket, then the kitchen's and the drinks'.
    impresso(r, "caixa",
             {QStringLiteral("Pizzaria Bella Massa"), QStringLiteral("Calabresa(Grande) 1x58.00"),
              QStringLiteral("Troco p/ R$70.00 (R$6.00)"), QStringLiteral("Itens Preparo: COZINHA"),
              QStringLiteral("itens Preparo: BEBIDAS")});
}

} // namespace Manual

namespace Manual {

// Two flavour rows in a row make one half-and-half pizza: a single Extras window follows, with no
// F9 Inserir, and the ticket lists each half as 1/2 with its flavour.
void meiaAMeia(Roteiro &r)
{
    r.etapa(QStringLiteral("meia a meia"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Atendimento"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Pizzas"));
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("102"), true);
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("302"), true);
    Janela extras = r.janela(QStringLiteral("Extras"));
    r.foto(QStringLiteral("meia-extras"));
    r.clicar(extras, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Extras"));
    r.foto(QStringLiteral("meia-carrinho"));
    r.clicar(v, QStringLiteral("F7 Enviar Dados"));
    Janela conta = r.janela(QStringLiteral("Pagamento de Conta"));
    // Choosing Cartão opens the card-type window at once; picking Crédito closes it and returns to
    // the payment window.
    r.escolher(conta, "comboBox_modopagamento", QStringLiteral("Cartão"));
    Janela bandeira = r.janela(QStringLiteral("Escolher Bandeira"));
    r.foto(QStringLiteral("escolher-bandeira"));
    r.linha(bandeira, "listView_bandeiras", 0, QStringLiteral("Crédito"), true);
    r.fechada(QStringLiteral("Escolher Bandeira"));
    r.clicar(conta, QStringLiteral("Fechar Venda"));
    r.fechada(QStringLiteral("Pagamento de Conta"));
    impresso(r, "caixa", {QStringLiteral("1/2 Margherita"), QStringLiteral("1/2 Portuguesa")});
}

// A phone order: the customer is registered with an address, so the order later waits at the pass
// for dispatch instead of being handed over there.
void delivery(Roteiro &r)
{
    r.etapa(QStringLiteral("entrega"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Atendimento"));
    r.escolher(v, "comboBox_atendimento", QStringLiteral("Telefone"));
    Janela c = r.janela(QStringLiteral("Cadastro de Cliente"));
    r.digitar(c, "lineEdit_nome", QStringLiteral("Beatriz Costa"));
    r.digitar(c, "lineEdit_celular", QStringLiteral("11987654321"));
    r.digitar(c, "lineEdit_rua", QStringLiteral("Rua Domingos de Morais"));
    r.digitar(c, "lineEdit_bairro", QStringLiteral("Vila Mariana"));
    r.digitar(c, "lineEdit_numero", QStringLiteral("1200"));
    // The window looks the district up once a second, as a person types.
    r.pausa(1500);
    r.foto(QStringLiteral("cliente-novo"));
    r.clicar(c, QStringLiteral("Novo"));
    // The new customer is listed in capitals, as the ticket also prints BEATRIZ COSTA.
    r.linha(c, "tableView_clientes", -1, QStringLiteral("BEATRIZ COSTA"));
    r.clicar(c, QStringLiteral("Pedido"));
    r.fechada(QStringLiteral("Cadastro de Cliente"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Pizzas"));
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("301"), true);
    r.clicar(v, QStringLiteral("F9 Inserir"));
    Janela extras = r.janela(QStringLiteral("Extras"));
    r.clicar(extras, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Extras"));
    r.foto(QStringLiteral("delivery-carrinho"));
    r.clicar(v, QStringLiteral("F7 Enviar Dados"));
    Janela conta = r.janela(QStringLiteral("Pagamento de Conta"));
    r.escolher(conta, "comboBox_modopagamento", QStringLiteral("Dinheiro"));
    teclado(r, QStringLiteral("60"));
    r.clicar(conta, QStringLiteral("Fechar Venda"));
    r.fechada(QStringLiteral("Pagamento de Conta"));
    impresso(r, "caixa", {QStringLiteral("BEATRIZ COSTA"), QStringLiteral("Portuguesa(Media)")});
}

// A table order for four at table 5, billed on paper, then paid half in cash and half by debit
// card.
void mesa(Roteiro &r)
{
    r.etapa(QStringLiteral("mesa"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Atendimento"));
    r.escolher(v, "comboBox_atendimento", QStringLiteral("Mesa"));
    Janela m = r.janela(QStringLiteral("Mesas e Comandas"));
    r.escolher(m, "comboBox_mesa", QStringLiteral("Mesa 5 (livre)"));
    r.digitar(m, "spinBox_pessoas", QStringLiteral("4"));
    r.foto(QStringLiteral("mesas-e-comandas"));
    r.clicar(m, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Mesas e Comandas"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Pizzas"));
    for (const QString &codigo : {QStringLiteral("102"), QStringLiteral("202")}) {
        r.linha(v, "tableView_cardapio_2", -1, codigo, true);
        r.clicar(v, QStringLiteral("F9 Inserir"));
        Janela extras = r.janela(QStringLiteral("Extras"));
        r.clicar(extras, QStringLiteral("Ok"));
        r.fechada(QStringLiteral("Extras"));
    }
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Bebidas"));
    // Drinks need no F9: choosing the row brings up Extras, so two passes put two of item 501 in
    // the cart.
    for (int i = 0; i < 2; ++i) {
        r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("501"), true);
        Janela extras = r.janela(QStringLiteral("Extras"));
        r.clicar(extras, QStringLiteral("Ok"));
        r.fechada(QStringLiteral("Extras"));
    }
    r.foto(QStringLiteral("mesa-carrinho"));
    r.clicar(v, QStringLiteral("F7 Enviar Dados"));
    r.pausa(1500);
    r.aba(v, QStringLiteral("Mesas"));
    r.clicar(v, QStringLiteral("Ler Mesas"));
    r.foto(QStringLiteral("mesas-abertas"));
    r.linha(v, "tableView_mesas", 1, QStringLiteral("5"), true);
    Janela conta = r.janela(QStringLiteral("Pagamento de Conta"));
    r.foto(QStringLiteral("mesa-conta"));
    // The bill goes to the table on paper; the window closes, and opens again to be paid.
    r.clicar(conta, QStringLiteral("F12 Imprimir Conta"));
    r.fechada(QStringLiteral("Pagamento de Conta"));
    // With 4 people at the table, R$ 31.25 each means a bill of R$ 125.00, which the two payments
    // of 62,50 below cover.
    impresso(r, "caixa", {QStringLiteral("Fechamento de Conta"), QStringLiteral("Total/pessoa: R$ 31.25")});
    r.clicar(v, QStringLiteral("Ler Mesas"));
    r.foto(QStringLiteral("mesa-conta-impressa"));
    // Reading the tables again and choosing table 5 reopens the same bill for payment.
    r.linha(v, "tableView_mesas", 1, QStringLiteral("5"), true);
    conta = r.janela(QStringLiteral("Pagamento de Conta"));
    // Vários opens the split window; each payment is its kind, then Valor (R$) for the keypad,
    // then Inserir.
    r.escolher(conta, "comboBox_modopagamento", QStringLiteral("Vários"));
    Janela d = r.janela(QStringLiteral("Dividir formas de pagamento"));
    r.escolher(d, "comboBox_modopagto", QStringLiteral("Dinheiro"));
    r.clicar(d, QStringLiteral("Valor (R$)"));
    teclado(r, QStringLiteral("62,50"));
    r.clicar(d, QStringLiteral("Inserir"));
    r.escolher(d, "comboBox_modopagto", QStringLiteral("Cartão"));
    r.escolher(d, "comboBox_bandeiras", QStringLiteral("Débito"));
    r.clicar(d, QStringLiteral("Valor (R$)"));
    teclado(r, QStringLiteral("62,50"));
    r.clicar(d, QStringLiteral("Inserir"));
    r.foto(QStringLiteral("mesa-dividir"));
    r.clicar(d, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Dividir formas de pagamento"));
    r.foto(QStringLiteral("mesa-conta-paga"));
    r.clicar(conta, QStringLiteral("Fechar Venda"));
    r.pausa(1000);
}

} // namespace Manual

namespace Manual {

// Ana's login opens both the kitchen and the pass windows; the kitchen marks the day's orders
// ready, and the pass then hands over the counter's ones.
void cozinha(Roteiro &r)
{
    r.etapa(QStringLiteral("a cozinha"));
    entrar(r, QStringLiteral("ana"), QStringLiteral("ana1"));
    Janela k = r.janela(QStringLiteral("Cozinha"));
    Janela passe = r.janela(QStringLiteral("Fila de Pedidos"));
    r.pausa(1500);
    r.foto(QStringLiteral("cozinha"));
    // Every order of the day is cooked: the first of the entry queue each time.
    int prontos = 0;
    // The loop ends when the entry queue has no first row; only the first order is photographed,
    // before its Pronto.
    while (r.linhaN(k, "tableView_filaentrada", 0)) {
        if (prontos == 0)
            r.foto(QStringLiteral("cozinha-pedido"));
        r.clicar(k, QStringLiteral("Pronto"));
        r.caixa(QStringLiteral("Confirma Pedido Pronto?"), QStringLiteral("Sim"));
        r.pausa(500);
        ++prontos;
    }
    // Fewer than 3 ready orders fails the step; more are accepted.
    if (prontos < 3)
        r.falhar(QStringLiteral("a cozinha mostrou %1 pedidos, não os 3 do dia").arg(prontos));
    // Every ready order waits at the pass; the counter's are handed over there, the
    // delivery's is left ready for the cashier's dispatch.
    r.pausa(1500);
    int entregues = 0;
    QString doBalcao;
    // Each round asks the pass again for the first order without an address, selects it and
    // finalizes it, until none is left; the delivery order stays, as despacho needs it PRONTO.
    while (!(doBalcao = primeiroDoBalcao(r, passe)).isEmpty()) {
        r.linha(passe, "tableView_lista", 0, doBalcao, true);
        r.pausa(500);
        // Only the first hand-over brings the pass forward and photographs it.
        if (entregues == 0) {
            r.frente(passe);
            r.foto(QStringLiteral("passe"));
        }
        r.clicar(passe, QStringLiteral("Finalizar"));
        r.caixa(QStringLiteral("Confirma Finalizar Pedido?"), QStringLiteral("Sim"));
        r.pausa(500);
        ++entregues;
    }
    // At least 2 counter orders must be handed over; fewer fails the step.
    if (entregues < 2)
        r.falhar(QStringLiteral("o passe mostrou %1 pedidos, não os 2 do balcão").arg(entregues));
}

// Checks that the phone order is PRONTO, assigns it to rider pedro, then settles the rider's list
// through that same order's Finalizar.
void despacho(Roteiro &r)
{
    r.etapa(QStringLiteral("despacho e acerto do entregador"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Delivery/Retirada"));
    r.clicar(v, QStringLiteral("Hoje"));
    r.linha(v, "tableView_buscapedido", -1, QStringLiteral("BEATRIZ COSTA"));
    // Ready in the kitchen, the delivery order waits for its rider.
    const QString status = celulaNaLinha(r, v, "tableView_buscapedido", QStringLiteral("BEATRIZ COSTA"),
                                         QStringLiteral("Status"));
    // Any other status, or an empty one when the row or the Status column is missing, fails the
    // step before the rider is chosen.
    if (status != QStringLiteral("PRONTO"))
        r.falhar(QStringLiteral("o pedido de entrega está \"%1\", não \"PRONTO\"").arg(status));
    r.foto(QStringLiteral("delivery-lista"));
    r.escolher(v, "comboBox_entregador", QStringLiteral("pedro"));
    r.caixa(QStringLiteral("Entregas para pedro"), QStringLiteral("Sim"), QStringLiteral("despacho-confirma"));
    r.pausa(1000);
    r.foto(QStringLiteral("despachado"));
    // The row is chosen again after the dispatch, before Finalizar acts on it.
    r.linha(v, "tableView_buscapedido", -1, QStringLiteral("BEATRIZ COSTA"));
    r.clicar(v, QStringLiteral("Finalizar"));
    Janela a = r.janela(QStringLiteral("Acerto de Pedidos"));
    r.foto(QStringLiteral("acerto"));
    r.clicar(a, QStringLiteral("Finalizar Lista de Pedidos"));
    r.caixa(QStringLiteral("Confirma?"), QStringLiteral("Sim"));
    r.pausa(1000);
}

// A withdrawal of 50 from the drawer, which needs carla's authorization before its window opens.
void sangria(Roteiro &r)
{
    r.etapa(QStringLiteral("sangria"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Painel de Controle"));
    r.clicar(v, QStringLiteral("Caixa"));
    Janela c = r.janela(QStringLiteral("Fechamento de Caixa"));
    r.clicar(c, QStringLiteral("Retirada"));
    autorizar(r, QStringLiteral("autorizacao"));
    Janela ret = r.janela(QStringLiteral("Retirada do Caixa"));
    r.digitar(ret, "lineEdit_obs", QStringLiteral("Depósito no banco"));
    r.clicar(ret, QStringLiteral("Retirada"));
    teclado(r, QStringLiteral("50"));
    r.pausa(1000);
    r.foto(QStringLiteral("retirada"));
}

// Pays the riders, types the counted totals and signs the shift; the rider's payment comes before
// the count, which the drawer's cash already reflects.
void fechamento(Roteiro &r)
{
    r.etapa(QStringLiteral("fechamento do caixa"));
    Janela v = vendasDaCaixa(r);
    r.aba(v, QStringLiteral("Painel de Controle"));
    r.clicar(v, QStringLiteral("Caixa"));
    Janela c = r.janela(QStringLiteral("Fechamento de Caixa"));
    r.clicar(c, QStringLiteral("Pagamento Entregador"));
    Janela p = r.janela(QStringLiteral("Pagamento a Entregadores"));
    r.linha(p, "tableView_entregador", -1, QStringLiteral("Pedro Santos"));
    r.foto(QStringLiteral("pagamento-entregador"));
    r.clicar(p, QStringLiteral("Pagamento"));
    r.caixa(QStringLiteral("Confirma pagamento?"), QStringLiteral("Sim"));
    r.pausa(1000);
    r.clicar(p, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Pagamento a Entregadores"));
    // What the drawer holds, counted: the cash sales less the withdrawal and the rider's
    // pay; the card slips.
    r.clicarNome(c, "pushButton_totaldinheiro");
    teclado(r, QStringLiteral("121,50"));
    r.clicarNome(c, "pushButton_totalcartao");
    teclado(r, QStringLiteral("124,50"));
    r.foto(QStringLiteral("caixa-contado"));
    r.clicar(c, QStringLiteral("Assinatura Caixa"));
    r.caixa(QStringLiteral("Confirma a assinatura pelo Caixa?"), QStringLiteral("Sim"), QStringLiteral("assinatura"));
    // The shift is closed: its window goes.
    r.fechada(QStringLiteral("Fechamento de Caixa"));
}

} // namespace Manual

namespace Manual {

// Carla is not logged in as the cashier, so opening sales shows a warning box; she acknowledges it
// with OK, the sales window opens anyway, and from its control panel she approves the shift listed
// under Maria Souza.
void aprovacao(Roteiro &r)
{
    r.etapa(QStringLiteral("aprovação do caixa"));
    Janela principal = entrar(r, QStringLiteral("carla"), QStringLiteral("carla1"));
    r.aba(principal, QStringLiteral("Caixa"));
    r.clicar(principal, QStringLiteral("F1 - Venda"));
    r.caixa(QStringLiteral("não está logado como CAIXA"), QStringLiteral("OK"));
    Janela v = r.janela(QStringLiteral("Vendas"), 60000);
    r.aba(v, QStringLiteral("Painel de Controle"));
    r.clicar(v, QStringLiteral("Aprovar Caixa"));
    Janela p = r.janela(QStringLiteral("Pedidos"));
    r.linha(p, "tableView_fechamentodecaixa", -1, QStringLiteral("Maria Souza"));
    r.foto(QStringLiteral("aprovar-caixa"));
    r.clicar(p, QStringLiteral("Aprovação de Conta"));
    r.caixa(QStringLiteral("Confirma a prestação de contas?"), QStringLiteral("Sim"));
    r.pausa(1500);
    r.foto(QStringLiteral("aprovado"));
}

} // namespace Manual
