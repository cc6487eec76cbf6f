// Saving the customer and the address being edited, deleting addresses, and the phone and
// CPF/CNPJ entry on the keypad.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/servicoauditoria.h"

#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "customers/servicocliente.h"
#include "data/qu_clientes.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// Counts only the digits, so formatting and the "Clique" placeholder do not matter. It accepts no
// number at all, or 8 to 11 digits. For example, "(11) 98765-4321" has 11 digits and passes, while
// "1234-567" has 7 and fails.
bool validaFone(const QString &texto)
{
    const int n = somenteNumeros(texto).size();
    return n == 0 || (n >= 8 && n <= 11);
}

} // namespace

// Checks the form in a fixed order, and the first check that fails shows its box and leaves
// without saving. Otherwise it builds a FichaCliente, hands it to ServicoCliente::gravar and acts
// on the outcome: it reloads the list on a change underneath, shows the error, or rereads the
// lists and shows the saved customer.
void Cliente::on_pushButton_gravar_clicked()
{
    // Every message box below runs a nested event loop, and this keeps the search tick idle until
    // the slot returns.
    Ocupado o(this);
    const QString nomeCliente = ui->lineEdit_nome->text().toUpper();
    const QString email = ui->lineEdit_email->text();
    // A field showing "Clique" holds no digits, so it reads as an empty phone here.
    QString foneCliente = somenteNumeros(ui->lineEdit_fone->text().trimmed());
    QString celularCliente = somenteNumeros(ui->lineEdit_celular->text().trimmed());
    const QString obs = ui->lineEdit_obs->text();
    bool decimalOk = false;
    const QString rgCliente = validaDecimal(decimalOk, ui->lineEdit_rg->text().trimmed());
    // The CPF/CNPJ is the member filled by entradaCPF from the keypad, not a text field.
    const QString cpfCliente = cpf;
    // An idCliente of 0 means no customer is loaded, so this save creates one.
    const bool novoCliente = idCliente == 0;

    // recusa returns void, so each "return recusa(...)" shows the box and ends the slot in one
    // step.
    auto recusa = [this](const char *titulo, const char *texto) {
        QMessageBox::critical(this, QString::fromUtf8(titulo), QString::fromUtf8(texto));
    };
    if (!taxaEntrega)
        return recusa("Gravar Dados", "A taxa de entrega não foi preenchida para esse bairro!!!");
    if (foneCliente.isEmpty() && celularCliente.isEmpty())
        return recusa("Gravar Dados", "Favor preencher FONE ou CELULAR!!!");
    if (!validaFone(foneCliente) || !validaFone(celularCliente))
        return recusa("Gravar Dados", "Favor corrigir FONE/CELULAR!!!");
    if (nomeCliente.isEmpty())
        return recusa("Gravar Dados", "Favor completar NOME!!!");
    // The address needs a chosen street, or a hand-typed district that is served by name, or
    // coordinates.
    if (!enderecoSelecionado && !bairroDigitado && coordenadas.isEmpty())
        return recusa("Gravar Endereço", "Favor selecionar rua!!!");
    // Only with establishment type 1 are RG and CPF/CNPJ required, validated and checked for
    // duplicates.
    if (configuracoes().tipoEstabelecimento == 1) {
        if (rgCliente.isEmpty())
            return recusa("RG", "Favor corrigir RG!");
        if (cpfCliente.isEmpty() || (!validaCPF(cpfCliente) && !validaCNPJ(cpfCliente)))
            return recusa("CPF", "Erro na digitação de CPF/CNPJ!");
        // A new customer is refused if either document is already on file.
        if (novoCliente && QueryUtility::ExisteClienteRgCpf(rgCliente, cpfCliente) != 0)
            return recusa("Documentos já cadastrados", "RG ou CPF já cadastrado!");
        // An existing customer is checked only when the RG differs from the rg member, so an
        // unchanged RG is not looked up against itself.
        if (!novoCliente && rgCliente != rg && QueryUtility::ExisteClienteRg(rgCliente) != 0)
            return recusa("RG já cadastrados", "RG já cadastrado!");
    }

    // An empty field is stored as empty text, never as NULL.
    auto texto = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    const QString ruaEndereco = ui->lineEdit_rua->text();
    const QString cep = texto(ui->label_cep->text());
    const QString bairroEndereco = ui->lineEdit_bairro->text();
    const QString cidadeEndereco = texto(ui->label_cidade->text());
    const QString numeroEndereco = ui->lineEdit_numero->text();
    const QString bloco = ui->lineEdit_bloco->text();
    const QString apto = ui->lineEdit_numapto->text();
    QString estado = texto(ui->label_estado->text());
    // A state text longer than two characters is not an abbreviation and is stored empty.
    if (estado.size() > 2)
        estado = QStringLiteral("");

    if (numeroEndereco.isEmpty() || ruaEndereco.isEmpty())
        return recusa("Gravar Endereço", "Favor completar endereço");
    // Formatting comes after validaFone, so the digit checks above ran on bare digits.
    foneCliente = formataFone(foneCliente);
    celularCliente = formataFone(celularCliente);
    // A condominium street needs its number inside the condominium, and a condominium with no
    // street chosen is refused.
    if ((idRuaCondo != 0 && ui->lineEdit_numruacondo->text().isEmpty()) || (idRuaCondo == 0 && idCondominio != 0))
        return recusa("Gravar Endereço", "Favor completar rua ou número condomínio");
    // With a map key, the fee goes by distance. The district is then required, and a new customer
    // also needs a km (below 0 means none was found).
    const bool comChave = !chaveMapa().isEmpty();
    if (comChave && bairroEndereco.isEmpty())
        return recusa("Gravar Endereço", "Favor completar Bairro");
    if (comChave && km < 0 && novoCliente)
        return recusa("Gravar Endereço", "Favor completar Km");

    FichaCliente f;
    f.idCliente = idCliente;
    f.nome = nomeCliente;
    f.email = email;
    f.fone = foneCliente;
    f.celular = celularCliente;
    f.obs = obs;
    f.rg = rgCliente;
    f.cpf = cpfCliente;
    f.nascimento = nascimento;
    f.idEndereco = idEndereco;
    f.rua = ruaEndereco;
    f.numero = numeroEndereco;
    f.bloco = bloco;
    f.apto = apto;
    f.bairro = bairroEndereco;
    f.cep = cep;
    f.cidade = cidadeEndereco;
    f.estado = estado;
    f.baiNu = baiNu;
    f.logNu = logNu;
    f.idRuaCondo = idRuaCondo;
    f.numRuaCondo = ui->lineEdit_numruacondo->text();
    f.coordenadas = coordenadas;
    f.km = km;
    // The key survives only while the same customer and address are saved. If a save for (5, 12)
    // has an unknown outcome, the next press on (5, 12) sends the same key, but moving to address
    // 13 makes a new one.
    if (chaveGravacao.isEmpty() || alvoChave != qMakePair(idCliente, idEndereco)) {
        chaveGravacao = novaChaveGravacao();
        alvoChave = qMakePair(idCliente, idEndereco);
    }
    f.chave = chaveGravacao;
    // A new customer sends -1; an existing one sends the edicao the list read, which gravar
    // receives with the record.
    f.edicao = idCliente != 0 ? edicaoCliente : -1;
    // A save that does not reach its commit leaves the window on the customer it had.
    const ResultadoCliente r = ServicoCliente(banco()).gravar(f);
    // The key is dropped once the outcome is known. An uncertain outcome keeps it for the retry.
    if (!r.incerta)
        chaveGravacao.clear();
    if (r.mudou) {
        // The customer and the addresses as stored now, to be checked and saved again.
        QMessageBox::critical(this, r.titulo, r.mensagem);
        QueryUtility::LerClientePicker(idCliente, modelClientes);
        MostrarClientes();
        return;
    }
    if (!r.gravado) {
        QMessageBox::critical(this, r.titulo, r.mensagem);
        return;
    }
    // This is only a notice: the save still counts as done and the window goes on to show the
    // stored customer.
    if (r.jaGravado)
        QMessageBox::information(this, r.titulo, r.mensagem);
    idCliente = r.idCliente;
    // Taken before the lists are reread; 0 means this save added a new address, which
    // MostrarEnderecos is told.
    const bool novoEndereco = idEndereco == 0;
    const bool atualizacao = r.atualizacao;
    procuraCliente(nomeCliente);
    lerEnderecosCliente(idCliente);
    ui->tableView_endcadast->setModel(modelEnderecos);
    MostrarEnderecos(novoEndereco);
    ui->lineEdit_nome->setText(nomeCliente);
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    MostrarClientes();
    if (atualizacao)
        QMessageBox::information(this, QStringLiteral("Atualizar"), QStringLiteral("Dados atualizados"));
}

// Deletes every selected address in one service call after a confirmation. A failure is written to
// the audit log and shown, and the lists are left as they were.
void Cliente::on_pushButton_apagar_clicked()
{
    Ocupado o(this);
    if (modelEnderecos->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Apagar Endereço"),
                                 QStringLiteral("Nenhum endereço cadastrado!"));
        return;
    }
    const QList<int> escolhidos = linhasDistintas(ui->tableView_endcadast);
    if (escolhidos.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Apagar Endereço"), QStringLiteral("Favor selecionar endereço!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar Endereço"), QStringLiteral("Confirma?")))
        return;
    QList<int> enderecos;
    // Column 0 of the addresses model holds the address id.
    for (int linha : escolhidos)
        enderecos << modelEnderecos->index(linha, 0).data().toInt();
    QString erro;
    if (!ServicoCliente(banco()).apagarEnderecos(enderecos, &erro)) {
        ServicoAuditoria::registrar(QStringLiteral("on_pushButton_apagar_clicked:") + erro);
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    // Rereads the list before clearing the address fields. When exactly one address remains, it is
    // shown and selected.
    lerEnderecosCliente(idCliente);
    QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Endereço(s) apagado(s) com sucesso!"));
    LimparEndereco(true);
    ui->lineEdit_numero->clear();
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    if (modelEnderecos->rowCount() == 1) {
        MostrarEnderecos(false);
        SelecionaEndereco(0);
    }
}

void Cliente::on_pushButton_fone_clicked()
{
    Ocupado o(this);
    entradaFone(ui->lineEdit_fone->text(), ui->lineEdit_fone, QStringLiteral("Fone"));
}

void Cliente::on_pushButton_celular_clicked()
{
    Ocupado o(this);
    entradaFone(ui->lineEdit_celular->text(), ui->lineEdit_celular, QStringLiteral("Celular"));
}

// valor is a copy, and the keypad edits its digits. The formatted result goes into the field even
// when it is wrong: the box only warns, and the save later refuses it through validaFone. An empty
// entry shows "Clique".
void Cliente::entradaFone(QString valor, QLineEdit *botao, const QString &msg)
{
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(somenteNumeros(valor));
    teclado.setModal(true);
    teclado.exec();
    const QString digitado = teclado.getTexto();
    valor = digitado.isEmpty() ? QString() : formataFone(digitado);
    botao->setText(valor.isEmpty() ? QStringLiteral("Clique") : valor);
    if (!validaFone(valor))
        QMessageBox::critical(this, msg, QStringLiteral("Favor corrigir número!"));
}

void Cliente::on_pushButton_cpf_clicked()
{
    Ocupado o(this);
    entradaCPF(&cpf, ui->pushButton_cpf, QStringLiteral("CPF"));
}

// Writes straight into the string given (cpf for the CPF button), which the save reads. The button
// shows the raw digits.
void Cliente::entradaCPF(QString *valor, QPushButton *botao, const QString &msg)
{
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(somenteNumeros(*valor));
    teclado.setModal(true);
    teclado.exec();
    *valor = teclado.getTexto();
    botao->setText(valor->isEmpty() ? QStringLiteral("Clique") : *valor);
    // An empty number is no wrong number; a CNPJ draws the notice and is accepted later.
    if (!valor->isEmpty() && !validaCPF(*valor))
        QMessageBox::critical(this, msg, QStringLiteral("Favor corrigir CPF!"));
}
