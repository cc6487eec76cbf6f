// The station's fiscal settings: its SAT row and switch, CF-e layout and environment, the
// device functions, every price's tax classification, the SAT codes of the payment modes
// and card companies, the IBPT table, the coupon folders and the month's package for the
// accountant. The monthly job builds it without showing it.
#pragma once

#include <QDate>
#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class Login;
class QDateTime;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QStandardItemModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class SatConfig;
}

class SatConfig : public QDialog
{
    Q_OBJECT
public:
    explicit SatConfig(Login *login, QWidget *parent = nullptr);
    ~SatConfig() override;

    void setBot(Telegram::Bot *bot);

    // The previous month's coupons, their summary and the package to the accountant.
    bool EnviarCuponsMes(const QDateTime &agora);
    // Zips the named coupons of the folder in parts of 150 and mails them with the extra
    // attachment last. False only when a part could not be zipped.
    bool EnviarEmailCupons(const QString &mes, const QString &baseZip, const QString &pasta, const QString &endereco,
                           const QStringList &arquivos, const QString &anexoExtra);

    // What the last package did, for the message its caller shows.
    struct ResultadoPacote
    {
        int partes = 0;
        bool envioIniciado = false;
        QString semEnvio;     // why nothing was sent, when coupons were zipped
        QStringList faltando; // coupons whose file was not in the folder
    };
    const ResultadoPacote &resultadoPacote() const { return m_pacote; }

private slots:
    // The order of these slots is the window's meta-object contract: keep it.
    bool LerIBPT(QSqlQueryModel *model);
    bool ApagaIBPT();
    bool LerArquivos(int inicio, int fim, QSqlQueryModel *arqs);
    bool GravaIBPT(int init, int step, QStandardItemModel *model);
    void on_comboBox_icms_activated(const QString &);
    void on_comboBox_csosn_activated(const QString &);
    void on_comboBox_piscst_activated(const QString &);
    void on_comboBox_cstcofins_activated(const QString &);
    void on_tableView_doubleClicked(const QModelIndex &index);
    void on_pushButton_gravar_clicked();
    void AnaliseCombo();
    void LimparTela();
    void on_comboBox_filtrartipo_activated(const QString &);
    void on_pushButton_copiar_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_clicked();
    void on_pushButton_cred_clicked();
    void on_pushButton_gravarsat_clicked();
    void on_pushButton_consultarstatus_clicked();
    void on_pushButton_consultarsat_clicked();
    void AtualizarTela();
    void AtualizarModoPagto();
    void AtualizarCartoes();
    void on_pushButton_ibpt_clicked();
    void on_pushButton_csv_clicked();
    void on_pushButton_importar_clicked();
    void on_pushButton_findcupomdir_clicked();
    bool TestaPermissaoEscritaFolder(const QString &diretorio);
    void on_pushButton_gravardir_clicked();
    void on_pushButton_sendfindcupomdir_clicked();
    void EnvioGravarDir();
    void on_calendarWidget_datacupons_clicked(const QDate &date);
    void on_pushButton_copiarcupons_clicked();
    void on_radioButton_nao_clicked();
    void on_radioButton_sim_clicked();
    void SatLigado(int modo);
    void on_pushButton_checaritens_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_filtrar_clicked();
    void on_pushButton_3_clicked();
    void on_radioButton_007_clicked();
    void on_radioButton_008_clicked();
    void on_radioButton_producao_clicked();
    void on_radioButton_desenvolvimento_clicked();
    void on_pushButton_log_clicked();

private:
    // True (told in a box titled so) while a call that ran out of time holds the device.
    bool satOcupadoAgora(const QString &titulo);
    void preencherCombos();
    void lerSatConfig();
    void lerContaEnvio();
    void gravarContaEnvio();
    void ligarSat(int ativo);
    QString codigoAtivacao() const;
    QVariant celulaItem(int linha, int coluna) const;
    void carregarItens();
    void mostrarResultadoPacote(const QString &mes, bool ok, bool automatico);

    Ui::SatConfig *ui;
    QSqlQueryModel *modelItens;
    QSqlQueryModel *modelTipos;
    QSqlQueryModel *modelModoPagto;
    QSqlQueryModel *modelCodPagto;
    QSqlQueryModel *modelCredenciadoras;
    QSqlQueryModel *modelCartoes;
    QSqlQueryModel *modelSatConfig;
    QSqlQueryModel *modelIbpt;
    QSortFilterProxyModel *proxyItens;
    Login *login;
    int linhaItem = -1;
    int idSatConfig = 0;
    QStandardItemModel *modelImportacao;
    QString pastaEnvio;
    QString pastaMes;
    QString mesEscolhido;
    QString emailContador;
    bool mesSelecionado = false;
    qint64 inicioMes = 0;
    qint64 fimMes = 0;
    Telegram::Bot *bot = nullptr;

    // The account that sends the package (shop-wide settings).
    QString smtpServidor;
    int smtpPorta = 0;
    QString smtpUsuario;
    QString smtpSenha;

    QString m_erroIbpt;
    ResultadoPacote m_pacote;
};
