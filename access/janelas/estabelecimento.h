// The store record and the store-wide rules. Most rules are written the moment their
// widget changes; the store row, option bits, tab range, captions and cashback go
// together with "Salvar".
#pragma once

#include "core/repeticao.h"

#include <QDialog>
#include <QModelIndex>
#include <QSqlQuery>

class Login;
class QLabel;
class QSqlQueryModel;
namespace Ui {
class Estabelecimento;
}

class Estabelecimento : public QDialog
{
    Q_OBJECT
public:
    explicit Estabelecimento(Login *login, QWidget *parent = nullptr);
    ~Estabelecimento() override;

    void MostrarTipo(int tipo);
    void ProcurarRuas(int idCidade, const QString &texto);

private slots:
    void on_comboBox_estados_activated(const QString &texto);
    void on_pushButton_procurar_clicked();
    void on_tableView_activated(const QModelIndex &index);
    void on_pushButton_cancelar_clicked();
    void on_pushButton_salvar_clicked();
    void on_comboBox_cidades_activated(const QString &texto);
    void on_radioButton_entregavalor_clicked();
    void on_radioButton_entregaperc_clicked();
    void on_radioButton_mult_maior_clicked();
    void on_radioButton_mult_media_clicked();
    void on_radioButton_bairro_clicked();
    void on_radioButton_rua_clicked();
    void on_checkBox_obsTam_clicked();
    void on_checkBox_expand_clicked();
    void on_checkBox_notifOnline_clicked();
    void on_checkBox_imprimirtamanho_clicked();
    void on_checkBox_imprimircupomfiscal_clicked();
    void on_spinBox_viasrecibo_editingFinished();
    void on_radioButton_alimentacao_clicked();
    void on_radioButton_confeccao_clicked();
    void on_radioButton_nao_clicked();
    void on_radioButton_sim_clicked();
    void on_radioButton_codbarrasnao_clicked();
    void on_radioButton_codbarrassim_clicked();
    void on_spinBox_parcelas_editingFinished();
    void on_radioButton_consignao_clicked();
    void on_radioButton_consigsim_clicked();
    void on_radioButton_descontosenha_nao_clicked();
    void on_radioButton_descontosenha_sim_clicked();
    void on_comboBox_termpadrao_activated(int index);
    void on_checkBox_justif_stateChanged(int estado);
    void on_checkBox_endexpandido_stateChanged(int estado);
    void on_checkBox_prtidcozinha_stateChanged(int estado);
    void on_checkBox_categoria_stateChanged(int estado);
    void on_radioButton_perc_clicked();
    void on_radioButton_real_clicked();
    void on_radioButton_mesasenha_nao_clicked();
    void on_radioButton_mesasenha_sim_clicked();
    void on_radioButton_contaAberto_nao_clicked();
    void on_radioButton_contaAberto_sim_clicked();
    void on_checkBox_cfiscaltaxaEntr_clicked(bool marcado);
    void on_spinBox_repasse_valueChanged(int valor);
    void on_spinBox_admcartao_valueChanged(int valor);
    void on_radioButton_bdOriginal_clicked();
    void on_radioButton_bdNovo_clicked();
    void on_checkBox_prtQtde_stateChanged(int estado);
    void on_radioButton_arred0_clicked();
    void on_radioButton_arred5_clicked();
    void on_checkBox_beep_clicked(bool marcado);

private:
    void mostrarConfiguracoes();
    // The store row read into the form, with the edicao its save carries.
    void carregarLoja();
    // After a save refused for another station's: the form as stored now.
    void mostrarLojaGuardada();
    void alterarBit(int bit, bool ligado);
    void gravarEstadoCaixa(int tag, int estado, int *copia);
    void preencherEstados(const QString &ufLoja);
    // False when a typed city has no state to go with (told when `avisar`).
    bool aplicarCidadeDigitada(bool avisar);
    void mostrarLocal();

    Ui::Estabelecimento *ui;
    QLabel *m_local = nullptr; // the place as "Salvar" stores it
    Login *m_login;
    QSqlQueryModel *modelLoja;
    int m_edicaoLoja = -1;
    ChaveDoFormulario m_chave;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelRuas;
    QSqlQueryModel *modelCidades;
    QString nomeCidade;
    QString nomeEstado;
    QString siglaEstado;
    QString textoRua;
    int idCidade = 0;
    // The city text was typed, not picked from the list.
    bool cidadeDigitada = false;
    QString baseCep;
    quint32 configBits = 0;
    int tag24 = 0, tag25 = 0, tag27 = 0, tag28 = 0, tag57 = 0;
    QString tag6, tag13, tag22, tag48, tag49, tag64, tag66;
    bool beep = false;
};
