// The panel's switches for iFood, the SAT device and the platform's order reception, the
// one-time check of the iFood catalogue, and the cash register button.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"

#include "cash/janelas/caixa.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/texto.h"
#include "data/qu_auditoria.h"
#include "data/qu_caixa.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "fiscal/bibliotecasat.h"
#include "core/integracoes.h"

#include <QMessageBox>

namespace {

const QString botaoVerde = QStringLiteral("QPushButton{ background-color: green }");
const QString botaoVermelho = QStringLiteral("QPushButton{ background-color: red }");

} // namespace

void Venda::on_pushButton_ifoodonoff_clicked()
{
    QPushButton *botao = ui->pushButton_ifoodonoff;
    if (!Ifood::cliente().ativo) {
        botao->setText(QStringLiteral("iFood"));
        botao->setEnabled(false);
        botao->setStyleSheet(botaoVermelho);
        return;
    }
    const auto &ligaDesliga = Integracoes::instancia().ifoodLigaDesliga;
    // iFood's own answer does not hold the switch back: the background task polls iFood
    // only while the local state says "AVAILABLE".
    if (configuracoes().ifoodStatusLoja != QLatin1String("AVAILABLE")) {
        if (ligaDesliga)
            ligaDesliga(true);
        botao->setText(QStringLiteral("iFood"));
        botao->setStyleSheet(botaoVerde);
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
    } else {
        if (ligaDesliga)
            ligaDesliga(false);
        botao->setText(QStringLiteral("iFood"));
        botao->setStyleSheet(botaoVermelho);
        configuracoes().ifoodStatusLoja = QStringLiteral("UNAVAILABLE");
    }
    QueryUtility::GravarConfig(TagConfig::IfoodStatusLoja, configuracoes().ifoodStatusLoja);
    QMessageBox::information(this, QStringLiteral("Status iFood"),
                             QStringLiteral("Em alguns minutos seu STATUS será atualizado pelo iFood"));
}

void Venda::on_pushButton_ligasat_clicked()
{
    if (idSatConfig == 0)
        return;
    if (g_modoSat != 0) {
        if (!confirma(QStringLiteral("Confirma Desligar SAT?"),
                      QStringLiteral("O desligamento do SAT deve ser feito somente em caso de problemas técnicos com o "
                                     "SAT.\nTodas as vendas devem fazer a emissão do Cupom Fiscal, onde em caso de "
                                     "impossibilidade, deverá ser feito através do bloco de notas.\nO desligamento do "
                                     "SAT está sendo feito sob única e exclusiva responsabilidade deste "
                                     "estabelecimento comercial")))
            return;
        g_modoSat = 0;
        if (!QueryUtility::AtualizarSatConfigAtivo(idSatConfig, 0))
            return;
        ui->pushButton_ligasat->setText(QStringLiteral("S@T"));
        ui->pushButton_ligasat->setStyleSheet(botaoVermelho);
        return;
    }
    if (!QueryUtility::AtualizarSatConfigAtivo(idSatConfig, 1))
        return;
    g_modoSat = 1;
    if (!procurarBibliotecaSat())
        QMessageBox::warning(this, QStringLiteral("AVISO - BIBLIOTECA"),
                             QStringLiteral("A Biblioteca SAT não foi encontrada "));
    ui->pushButton_ligasat->setText(QStringLiteral("S@T"));
    ui->pushButton_ligasat->setStyleSheet(botaoVerde);
}

void Venda::on_pushButton_vlandeonoff_clicked()
{
    if (!Plataforma::cliente().integracaoAtiva)
        return;
    if (Plataforma::cliente().recebimentoLigado) {
        Plataforma::cliente().estado = 1;
        Plataforma::cliente().recebimentoLigado = false;
        ui->pushButton_vlandeonoff->setText(QStringLiteral("VLande-OFF"));
        ui->pushButton_vlandeonoff->setStyleSheet(botaoVermelho);
    } else {
        Plataforma::cliente().estado = 2;
        Plataforma::cliente().recebimentoLigado = true;
        ui->pushButton_vlandeonoff->setText(QStringLiteral("VLande-ON"));
        ui->pushButton_vlandeonoff->setStyleSheet(botaoVerde);
    }
}

void Venda::checarItensIfood(bool *pendente)
{
    if (!*pendente || !Ifood::cliente().ativo || checarItensIfoodTag == QLatin1String("0")
        || QString::compare(configuracoes().ifoodVersaoApi, QStringLiteral("4")) < 0)
        return;
    // Cleared before the boxes: the poll runs again while they are shown.
    *pendente = false;
    QStringList codigos;
    QStringList nomes;
    QStringList ids;
    if (const auto &produtos = Integracoes::instancia().ifoodProdutos)
        produtos(codigos, nomes, ids);
    QMessageBox::critical(this, QStringLiteral("Itens no iFood sem código PDV"), listaPendentes(nomes, codigos));
    QMessageBox::critical(this, QStringLiteral("Itens iFood não encontrados local"),
                          QueryUtility::GerarUuidPrecos(nomes, codigos, ids));
}

void Venda::on_pushButton_caixa_clicked(bool checked)
{
    const int fechamento = QueryUtility::TemFechamentoAberto(idUsuario);
    // A failed read is not an open shift: nothing may be opened on top of it.
    if (fechamento < 0) {
        QMessageBox::critical(this, QStringLiteral("Caixa"), QStringLiteral("Erro na leitura do caixa!"));
        return;
    }
    if (!checked && fechamento == 0 && !ehAdmin()
        && !confirma(QStringLiteral("Abertura de novo caixa"), QStringLiteral("Confirma abertura de Caixa?")))
        return;
    QueryUtility::GravarAuditoria(QStringLiteral("on_pushButton_caixa_clicked - mostrando tela abertura caixa"));
    abrirJanelaCaixa();
}

void Venda::abrirJanelaCaixa()
{
    Caixa janela(conexao);
    janela.setUsuario(bot, impressoras.impressora(EscolhaImpressoras::Atendimento));
    janela.setModal(true);
    janela.exec();
}

bool Venda::turnoAbertoParaVenda()
{
    if (!ehCaixa())
        return true;
    int fechamento = QueryUtility::TemFechamentoAberto(idUsuario);
    if (fechamento == 0) {
        if (!confirma(QStringLiteral("Abertura de novo caixa"), QStringLiteral("Confirma abertura de Caixa?")))
            return false;
        QueryUtility::GravarAuditoria(QStringLiteral("turnoAbertoParaVenda - mostrando tela abertura caixa"));
        abrirJanelaCaixa();
        fechamento = QueryUtility::TemFechamentoAberto(idUsuario);
    }
    if (fechamento < 0) {
        QMessageBox::critical(this, QStringLiteral("Caixa"), QStringLiteral("Erro na leitura do caixa!"));
        return false;
    }
    return fechamento > 0;
}
