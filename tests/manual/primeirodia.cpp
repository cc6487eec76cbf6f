// The shop's set-up, as its owner does it on the first day at the main window.
#include "etapas.h"

#include <QTableWidget>
#include <QtGlobal>

namespace Manual {

namespace {

// The owner's login: usuarios registers this pair as its first collaborator and entrarComoDono
// signs in with it, so every stage that uses entrarComoDono needs usuarios to have saved it first.
const QString kAdmin = QStringLiteral("dono");
const QString kSenhaAdmin = QStringLiteral("dono123");

// Brings the main window's tab forward, presses the button with that visible text and waits in
// janela for a window with that title, so a wrong title fails here, naming the title, instead of
// at the next step.
Janela abrirDoPrincipal(Roteiro &r, Janela principal, const QString &aba, const QString &botao, const QString &titulo)
{
    r.aba(principal, aba);
    r.clicar(principal, botao);
    return r.janela(titulo);
}

// A file stands for each printer: the walk needs no paper, and the tickets can be read.
QString impressora(const char *nome)
{
    // Joins the station folder from ZQ_MANUAL_ESTACAO, the name and ".bin"; with a folder /tmp/e
    // and "caixa" the printer path is /tmp/e/caixa.bin.
    return qEnvironmentVariable("ZQ_MANUAL_ESTACAO") + QLatin1Char('/') + QString::fromLatin1(nome)
        + QStringLiteral(".bin");
}

// Returns -1 when the window has no table with that object name, so the caller's n != 1 check
// fails with -1 in its message instead of reading a missing table.
int filhoTabela(Janela j)
{
    auto *t = j->findChild<QTableWidget *>(QStringLiteral("tableWidget_impressoras"));
    return t ? t->rowCount() : -1;
}

} // namespace

// Works only after usuarios has saved kAdmin with kSenhaAdmin; an earlier call ends in whatever
// entrar does with a refused login.
Janela entrarComoDono(Roteiro &r)
{
    return entrar(r, kAdmin, kSenhaAdmin);
}

// Unlike the later stages, signs in as ADMIN with an empty password rather than through
// entrarComoDono.
void loja(Roteiro &r)
{
    r.etapa(QStringLiteral("a loja"));
    Janela principal = entrar(r, QStringLiteral("ADMIN"), QString());
    Janela loja = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Configuração da Loja"),
                                   QStringLiteral("Loja"));
    // The first picture is taken on the page that opens first, before the Endereço page is brought
    // forward.
    r.foto(QStringLiteral("loja-regras"));
    r.aba(loja, QStringLiteral("Endereço"));
    r.digitar(loja, "lineEdit_nomeloja", QStringLiteral("Pizzaria Bella Massa"));
    r.digitar(loja, "lineEdit_nomerua", QStringLiteral("Rua das Acácias"));
    r.digitar(loja, "lineEdit_numero", QStringLiteral("150"));
    r.digitar(loja, "textEdit_fone", QStringLiteral("(11) 4000-1234"));
    // The state is picked before the city is typed; Tab then takes the focus out of the city box,
    // as a person leaving the field would, before the picture and the save.
    r.escolher(loja, "comboBox_estados", QStringLiteral("São Paulo"));
    r.digitar(loja, "comboBox_cidades", QStringLiteral("São Paulo"));
    r.tecla(loja, "comboBox_cidades", Qt::Key_Tab);
    r.foto(QStringLiteral("loja-endereco"));
    // Salvar must raise a box containing this text; any other box makes caixa fail once 3 s have
    // passed.
    r.clicar(loja, QStringLiteral("Salvar"));
    r.caixa(QStringLiteral("Dados alterados com sucesso!"), QStringLiteral("OK"));
    // Cancelar closes the window after the save; fechada then waits for the title to go, so the
    // next stage opens with no Loja window left.
    r.clicar(loja, QStringLiteral("Cancelar"));
    r.fechada(QStringLiteral("Loja"));
}

void usuarios(Roteiro &r)
{
    // Enters the owner and five staff, one per role, in the same form, saving each in turn.
    r.etapa(QStringLiteral("usuários e papéis"));
    Janela principal = entrar(r, QStringLiteral("ADMIN"), QString());
    Janela u = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Colaboradores"),
                                QStringLiteral("Informações de Usuário"));
    // One collaborator: login, full name, phone, role as it appears in comboBox_funcao, and
    // password.
    struct Pessoa
    {
        QString usuario, nome, fone, funcao, senha;
    };
    // The owner comes first with kAdmin and kSenhaAdmin, the pair entrarComoDono uses in every
    // later stage.
    const QList<Pessoa> pessoas{
        {kAdmin, QStringLiteral("Roberto Almeida"), QStringLiteral("11 98888-0001"), QStringLiteral("ADMIN"),
         kSenhaAdmin},
        {QStringLiteral("carla"), QStringLiteral("Carla Nunes"), QStringLiteral("11 98888-0002"),
         QStringLiteral("GERENTE"), QStringLiteral("carla1")},
        {QStringLiteral("maria"), QStringLiteral("Maria Souza"), QStringLiteral("11 98888-0003"),
         QStringLiteral("CAIXA"), QStringLiteral("maria1")},
        {QStringLiteral("ana"), QStringLiteral("Ana Lima"), QStringLiteral("11 98888-0004"), QStringLiteral("COZINHA"),
         QStringLiteral("ana1")},
        {QStringLiteral("joao"), QStringLiteral("João Pereira"), QStringLiteral("11 98888-0005"),
         QStringLiteral("GARÇOM"), QStringLiteral("joao1")},
        {QStringLiteral("pedro"), QStringLiteral("Pedro Santos"), QStringLiteral("11 98888-0006"),
         QStringLiteral("ENTREGADOR"), QStringLiteral("pedro1")},
    };
    // True only on the first pass; it decides both whether the role is picked and whether the form
    // is pictured.
    bool primeiro = true;
    for (const Pessoa &p : pessoas) {
        r.digitar(u, "lineEdit_user", p.usuario);
        r.digitar(u, "lineEdit_nome", p.nome);
        r.digitar(u, "lineEdit_fone", p.fone);
        // The first person's role is left as comboBox_funcao already shows it; from the second
        // person on, escolher picks the role and fails if the list lacks it.
        if (!primeiro)
            r.escolher(u, "comboBox_funcao", p.funcao);
        r.digitar(u, "lineEdit_pass", p.senha);
        if (primeiro)
            r.foto(QStringLiteral("usuarios-primeiro"));
        r.clicar(u, QStringLiteral("Salvar"));
        // Every Salvar must raise this box; a box with other text stops the walk after 3 s inside
        // caixa.
        r.caixa(QStringLiteral("Dados inseridos com sucesso!"), QStringLiteral("OK"));
        primeiro = false;
    }
    r.foto(QStringLiteral("usuarios"));
}

void pagamentos(Roteiro &r)
{
    // Only pictures: both windows are opened, pictured and closed with nothing typed.
    r.etapa(QStringLiteral("formas de pagamento"));
    Janela principal = entrarComoDono(r);
    Janela m = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Modos de pagamento"),
                                QStringLiteral("Modos de Pagamento"));
    r.foto(QStringLiteral("pagamentos-modos"));
    r.aba(m, QStringLiteral("Bandeiras de Cartão de Crédito"));
    r.foto(QStringLiteral("pagamentos-bandeiras"));
    // A null field name makes tecla send Escape to the window itself; fechada then waits for it to
    // close before the next window opens from principal.
    r.tecla(m, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Modos de Pagamento"));
    // A report of what each card brand took, not a register.
    Janela g = abrirDoPrincipal(r, principal, QStringLiteral("Admin"),
                                QStringLiteral("Gestão de Bandeiras Cartão de Crédito"),
                                QStringLiteral("Gestão de Bandeiras"));
    r.foto(QStringLiteral("gestao-de-bandeiras"));
    r.tecla(g, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Gestão de Bandeiras"));
}

void impressoras(Roteiro &r)
{
    // Registers a single printer and checks that the list then holds exactly one row.
    r.etapa(QStringLiteral("impressoras"));
    Janela principal = entrarComoDono(r);
    Janela j = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Impressoras"),
                                QStringLiteral("Impressoras do sistema"));
    // One printer at the cashier's station prints every ticket: the customer's, the
    // kitchen's and the drinks'. The picture shows the path a USB receipt printer has on a
    // shop's computer; the walk's printer is a file of its station folder, typed over it
    // before the press.
    r.digitar(j, "lineEdit_printername", QStringLiteral("Caixa"));
    r.digitar(j, "lineEdit_path", QStringLiteral("/dev/usb/lp0"));
    r.clicar(j, QStringLiteral("HostName"));
    r.escolher(j, "comboBox_modelo", QStringLiteral("Epson TM-T20"));
    // marcar clicks only when the state differs, so each box ends ticked whatever it showed
    // before.
    r.marcar(j, "checkBox_gaveta", true);
    for (const char *caixa : {"checkBox_principal", "checkBox_cozinha", "checkBox_bebidas"})
        r.marcar(j, caixa, true);
    r.foto(QStringLiteral("impressoras-cadastro"));
    r.digitar(j, "lineEdit_path", impressora("caixa"));
    r.clicar(j, QStringLiteral("Gravar"));
    // clicar returns after 200 ms with the click queued; the extra 300 ms give the save and the
    // table's refresh time before the rows are counted.
    r.pausa(300);
    // The row count is read inside tela; 0 means Gravar added nothing, 2 or more that a printer
    // was already listed, -1 that the table is missing.
    const int n = r.tela([j] { return filhoTabela(j); });
    if (n != 1)
        r.falhar(QStringLiteral("a lista de impressoras tem %1 linhas, não 1").arg(n));
}

void mesas(Roteiro &r)
{
    // Saves the table count in the store's rules first, then edits a table in the Config de Mesas
    // window.
    r.etapa(QStringLiteral("mesas e comandas"));
    Janela principal = entrarComoDono(r);
    Janela loja = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Configuração da Loja"),
                                   QStringLiteral("Loja"));
    r.aba(loja, QStringLiteral("Regras"));
    // spinBox_mesas is typed as text: digitar selects the spin box's contents, deletes them and
    // types "10".
    r.digitar(loja, "spinBox_mesas", QStringLiteral("10"));
    r.foto(QStringLiteral("loja-mesas"));
    r.clicar(loja, QStringLiteral("Salvar"));
    r.caixa(QStringLiteral("Dados alterados com sucesso!"), QStringLiteral("OK"));
    r.clicar(loja, QStringLiteral("Cancelar"));
    r.fechada(QStringLiteral("Loja"));

    Janela m = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Config de Mesas"),
                                QStringLiteral("Config de Mesas"));
    // linha searches column 1 only for "10", the count saved just above, retrying for up to 10 s
    // before failing.
    r.linha(m, "tableView_mesas", 1, QStringLiteral("10"));
    r.digitar(m, "lineEdit_nome", QStringLiteral("Varanda"));
    r.digitar(m, "lineEdit_apelido", QStringLiteral("V1"));
    r.foto(QStringLiteral("config-mesas"));
    // The button's text is matched exactly after textoVisivel, so "ok" must keep this lower case.
    r.clicar(m, QStringLiteral("ok"));
    r.pausa(300);
}

void entrega(Roteiro &r)
{
    // Adds three districts through the search box, gives each a delivery fee, then pictures the
    // shifts page.
    r.etapa(QStringLiteral("área de entrega"));
    Janela principal = entrarComoDono(r);
    Janela e = abrirDoPrincipal(r, principal, QStringLiteral("Entrega"), QStringLiteral("Área de Entrega"),
                                QStringLiteral("Definir Área de Entrega"));
    bool primeiro = true;
    for (const QString &bairro : {QStringLiteral("Centro"), QStringLiteral("Vila Mariana"), QStringLiteral("Moema")}) {
        // The window searches what is typed once a second, as a person types.
        r.digitar(e, "lineEdit_procurabairro", bairro);
        // 1500 ms is longer than the one-second search, so Novo Bairro acts on the name just
        // typed.
        r.pausa(1500);
        r.clicar(e, QStringLiteral("Novo Bairro"));
        // The box names the district and the city; an empty picture name makes caixa skip the
        // photo, so only the first district's box is pictured.
        r.caixa(QStringLiteral("Cadastrar o bairro %1 em São Paulo/SP").arg(bairro), QStringLiteral("Sim"),
                primeiro ? QStringLiteral("entrega-novo-bairro") : QString());
        primeiro = false;
    }
    // The lists show every district again once the search is cleared.
    r.digitar(e, "lineEdit_procurabairro", QString());
    r.pausa(1500);
    r.foto(QStringLiteral("entrega-bairros"));
    r.aba(e, QStringLiteral("Alterar Preços de Bairros"));
    primeiro = true;
    // Fees are typed with the decimal comma, as "5,00".
    for (const auto &t : {qMakePair(QStringLiteral("Centro"), QStringLiteral("5,00")),
                          qMakePair(QStringLiteral("Vila Mariana"), QStringLiteral("7,00")),
                          qMakePair(QStringLiteral("Moema"), QStringLiteral("9,00"))}) {
        // Column -1 makes linha search every column of every row for the district's name.
        r.linha(e, "tableView_precoentrega", -1, t.first);
        r.digitar(e, "lineEdit_valor", t.second);
        if (primeiro)
            r.foto(QStringLiteral("entrega-taxa"));
        primeiro = false;
        r.clicar(e, QStringLiteral("Salvar"));
        // The pause gives the queued Salvar time to act before the next row is picked.
        r.pausa(300);
    }
    r.aba(e, QStringLiteral("Turnos"));
    r.foto(QStringLiteral("entrega-turnos"));
}

} // namespace Manual

namespace Manual {

// The steps depend on each other's data: types before items, sizes and items before prices,
// sections before the menu is assembled, and price codes before the rows are picked by code.
void cardapio(Roteiro &r)
{
    r.etapa(QStringLiteral("o cardápio"));
    Janela principal = entrarComoDono(r);
    r.aba(principal, QStringLiteral("Configurar Cardápio"));
    r.foto(QStringLiteral("principal-cardapio"));

    Janela p = abrirDoPrincipal(r, principal, QStringLiteral("Configurar Cardápio"),
                                QStringLiteral("Cadastrar Produto"), QStringLiteral("Cadastrar Produto"));
    r.aba(p, QStringLiteral("Tipo"));
    // Each type is typed and inserted in turn; the names must match what comboBox_tipo is later
    // picked by.
    for (const QString &tipo : {QStringLiteral("Pizza"), QStringLiteral("Bebida")}) {
        r.digitar(p, "lineEdit_tipo", tipo);
        r.clicarNome(p, "pushButton_inserirtipo");
    }
    r.foto(QStringLiteral("produto-tipo"));
    r.aba(p, QStringLiteral("Tamanho"));
    // Each pair is a code and a description; the description, as "Média", is what
    // comboBox_tamanhoitem is picked by for each price.
    const QList<QPair<QString, QString>> tamanhos{{QStringLiteral("M"), QStringLiteral("Média")},
                                                  {QStringLiteral("G"), QStringLiteral("Grande")},
                                                  {QStringLiteral("L"), QStringLiteral("Lata")}};
    for (const auto &t : tamanhos) {
        r.digitar(p, "lineEdit_codpdv", t.first);
        r.digitar(p, "lineEdit_desctamanho", t.second);
        r.clicarNome(p, "pushButton_instamanho");
    }
    r.foto(QStringLiteral("produto-tamanho"));
    r.aba(p, QStringLiteral("Itens"));
    struct Item
    {
        QString nome, tipo, descricao;
    };
    // Each item's type must already exist from the Tipo page, since escolher fails when
    // comboBox_tipo lacks the text.
    const QList<Item> itens{
        {QStringLiteral("Margherita"), QStringLiteral("Pizza"),
         QStringLiteral("Molho de tomate, muçarela e manjericão")},
        {QStringLiteral("Calabresa"), QStringLiteral("Pizza"), QStringLiteral("Calabresa fatiada e cebola")},
        {QStringLiteral("Portuguesa"), QStringLiteral("Pizza"), QStringLiteral("Presunto, ovo, cebola e azeitona")},
        {QStringLiteral("Refrigerante"), QStringLiteral("Bebida"), QStringLiteral("350 ml")},
    };
    for (const Item &i : itens) {
        r.digitar(p, "lineEdit_nomeitem", i.nome);
        r.escolher(p, "comboBox_tipo", i.tipo);
        r.digitar(p, "lineEdit_descricaoitem", i.descricao);
        r.clicarNome(p, "pushButton_novoitem");
    }
    r.foto(QStringLiteral("produto-itens"));
    r.tecla(p, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Cadastrar Produto"));

    Janela pr = abrirDoPrincipal(r, principal, QStringLiteral("Configurar Cardápio"),
                                 QStringLiteral("Cadastrar Preço de Item"), QStringLiteral("Cadastrar Preço de Item"));
    struct Preco
    {
        QString item, codigo, tamanho, valor;
    };
    // Each price has a code of its own: the sales window lists a section by code.
    const QList<Preco> precos{
        {QStringLiteral("Margherita"), QStringLiteral("101"), QStringLiteral("Média"), QStringLiteral("40,00")},
        {QStringLiteral("Margherita"), QStringLiteral("102"), QStringLiteral("Grande"), QStringLiteral("55,00")},
        {QStringLiteral("Calabresa"), QStringLiteral("201"), QStringLiteral("Média"), QStringLiteral("42,00")},
        {QStringLiteral("Calabresa"), QStringLiteral("202"), QStringLiteral("Grande"), QStringLiteral("58,00")},
        {QStringLiteral("Portuguesa"), QStringLiteral("301"), QStringLiteral("Média"), QStringLiteral("45,00")},
        {QStringLiteral("Portuguesa"), QStringLiteral("302"), QStringLiteral("Grande"), QStringLiteral("62,00")},
        {QStringLiteral("Refrigerante"), QStringLiteral("501"), QStringLiteral("Lata"), QStringLiteral("6,00")},
    };
    bool primeiro = true;
    for (const Preco &x : precos) {
        // The item is found by name in any column of tableView_itens before its code, price and
        // size are filled in.
        r.linha(pr, "tableView_itens", -1, x.item);
        r.digitar(pr, "lineEdit_id", x.codigo);
        r.digitar(pr, "lineEdit_preco", x.valor);
        r.escolher(pr, "comboBox_tamanhoitem", x.tamanho);
        if (primeiro)
            r.foto(QStringLiteral("preco-item"));
        primeiro = false;
        r.clicar(pr, QStringLiteral("Inserir"));
    }
    r.foto(QStringLiteral("precos"));
    r.tecla(pr, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Cadastrar Preço de Item"));

    Janela m = abrirDoPrincipal(r, principal, QStringLiteral("Configurar Cardápio"),
                                QStringLiteral("Cadastrar Menus e Sub-Menus"), QStringLiteral("Menus"));
    // One menu section: name, minimum and maximum selections, sequence as typed, and whether
    // checkBox_kitchen is ticked.
    struct Secao
    {
        QString nome, min, max, seq;
        bool cozinha;
    };
    for (const Secao &s :
         {Secao{QStringLiteral("Pizzas"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), true},
          Secao{QStringLiteral("Bebidas"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), false}}) {
        r.digitar(m, "lineEdit_menu", s.nome);
        r.digitar(m, "lineEdit_minsel", s.min);
        r.digitar(m, "lineEdit_maxsel", s.max);
        r.digitar(m, "lineEdit_sequencia", s.seq);
        // marcar sets the wanted state either way, so Bebidas unticks the box that Pizzas left
        // ticked.
        r.marcar(m, "checkBox_cozinha", s.cozinha);
        r.marcar(m, "radioButton_menu", true);
        r.clicar(m, QStringLiteral("Novo"));
    }
    r.foto(QStringLiteral("menus"));
    r.tecla(m, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Menus"));

    Janela c = abrirDoPrincipal(r, principal, QStringLiteral("Configurar Cardápio"), QStringLiteral("Montar Cardápio"),
                                QStringLiteral("Montar Cardápio"));
    r.escolher(c, "comboBox_menu", QStringLiteral("Pizzas"));
    // selecionar clears the selection and selects each whole row holding one of these codes; a
    // code found in no cell fails the step.
    r.selecionar(c, "tableView_itens", -1,
                 {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("201"), QStringLiteral("202"),
                  QStringLiteral("301"), QStringLiteral("302")});
    r.foto(QStringLiteral("montar-cardapio-selecao"));
    r.clicar(c, QStringLiteral("Inserir Linhas selecionadas"));
    r.caixa(QStringLiteral("Itens gravados com sucesso!"), QStringLiteral("OK"));
    // Picking Bebidas and selecionar's clearing mean only the drink's row is inserted into that
    // section.
    r.escolher(c, "comboBox_menu", QStringLiteral("Bebidas"));
    r.selecionar(c, "tableView_itens", -1, {QStringLiteral("501")});
    r.clicar(c, QStringLiteral("Inserir Linhas selecionadas"));
    r.caixa(QStringLiteral("Itens gravados com sucesso!"), QStringLiteral("OK"));
    // Pizzas is chosen again so the final picture shows the pizza section.
    r.escolher(c, "comboBox_menu", QStringLiteral("Pizzas"));
    r.foto(QStringLiteral("montar-cardapio"));
    r.tecla(c, nullptr, Qt::Key_Escape);
    r.fechada(QStringLiteral("Montar Cardápio"));

    // Which printer makes each item.
    Janela cp = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Configurar Impressão"),
                                 QStringLiteral("Configuração de impressão de itens"));
    // The three pizzas are set to the kitchen printer, then the drink to the drinks printer.
    r.escolher(cp, "comboBox_menu", QStringLiteral("Pizzas"));
    r.selecionar(cp, "tableView_menu", -1,
                 {QStringLiteral("Margherita"), QStringLiteral("Calabresa"), QStringLiteral("Portuguesa")});
    r.marcar(cp, "checkBox_cozinha", true);
    r.foto(QStringLiteral("configurar-impressao"));
    r.clicar(cp, QStringLiteral("Setar Impressora (itens selec)"));
    // Setar Impressora raises two boxes in turn: the question, answered Sim, then the success
    // message.
    r.caixa(QStringLiteral("Configurar itens selecionados?"), QStringLiteral("Sim"));
    r.caixa(QStringLiteral("Itens gravados com sucesso!"), QStringLiteral("OK"));
    r.escolher(cp, "comboBox_menu", QStringLiteral("Bebidas"));
    r.selecionar(cp, "tableView_menu", -1, {QStringLiteral("Refrigerante")});
    // The kitchen box is unticked before the drinks box is ticked, so the drink is not set to the
    // kitchen too.
    r.marcar(cp, "checkBox_cozinha", false);
    r.marcar(cp, "checkBox_bebidas", true);
    r.clicar(cp, QStringLiteral("Setar Impressora (itens selec)"));
    r.caixa(QStringLiteral("Configurar itens selecionados?"), QStringLiteral("Sim"));
    r.caixa(QStringLiteral("Itens gravados com sucesso!"), QStringLiteral("OK"));
}

} // namespace Manual
