// The fiscal coupon (CF-e SAT) of one order: issue, print and cancel it. The order view
// shows the window; the sale, the table bill and the online-order confirmation hand it
// the order with automatic emission and read cupomEmitido without showing it; the
// cancellations call Cancelar after setPedido.
//
// The coupon files are "<coupon folder>/<CF-e Id>.xml", holding the device's document
// byte for byte; every coupon issued or cancellation made adds a sat_venda row.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QString>

class Login;
class QDomDocument;
class QSqlQueryModel;

namespace Ui {
class EmitirNotaFiscal;
}

class EmitirNotaFiscal : public QDialog
{
    Q_OBJECT
public:
    explicit EmitirNotaFiscal(Login *conexao, QWidget *parent = nullptr);
    ~EmitirNotaFiscal() override;

    // Coupon state of an order, from its sat_venda rows in the order they were written:
    // none, or the newest row's status (1 issued, 0 cancelled).
    enum class EstadoCupom { NaoEmitido, Emitido, Cancelado };
    static EstadoCupom estadoCupom(const QSqlQueryModel *cupons);
    // nomearquivo of the newest row; empty without rows.
    static QString ultimoCupom(const QSqlQueryModel *cupons);

    void setPedido(int idPedido, float valor, const QString &impressora, bool imprimir, const QString &documento,
                   bool emitir, bool avisarServidor = true);
    // True once an emission was asked for and got past the busy and document checks (also
    // when the order already had its coupon in force), whatever the device answered.
    bool cupomEmitido() const { return emissaoSolicitada; }

    // True only for a coupon issued and recorded.
    bool emitirCupom(int idPedido, const QString &impressora, bool imprimir);
    bool EmitirSat(int idPedido);
    bool EmitirDaruma(int idPedido);
    void imprimirCupom(int idPedido, const QString &impressora);
    // -1 when the SAT is busy or the coupon file cannot be read, else 0.
    int Cancelar(int idPedido, const QString &impressora);

    QString xmlVendaV08(int idPedido);
    QString xmlVendaV07(int idPedido);
    // Value of the item entered at `hora`: valorItem of its flavours, priced by the
    // store's rule (average or highest), and its add-ons.
    static Dinheiro valorGrupoItem(qint64 hora, const QSqlQueryModel *linhas);
    // The CFeCanc request for a coupon key; semDeclaracao leaves out the XML declaration.
    // documento is the sale's CPF (11 digits) or CNPJ (14), carried in dest as in the sale.
    QString XmlCancelamento(bool semDeclaracao, const QString &chave, const QString &documento = QString()) const;
    // A coupon key as the device must give it: "CFe" and 44 digits, nothing else.
    static bool chaveValida(const QString &chave);
    // "<code>-<text>" for a reply code of the standard interface.
    static QString MensagemErroSat(const QString &codigo);

    static const QString CNPJ_TESTE;
    static const QString ASSINATURA_TESTE;
    static const QString CODIGO_ATIVACAO_TESTE;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_fechar_clicked();
    void on_checkBox_imprimir_clicked();
    void on_pushButton_imprimir_clicked();
    void on_pushButton_cancelar_clicked();

private:
    // The order's payment row, lines and the store row into the window's models.
    void lerPedido(int idPedido);
    QString xmlVenda(int idPedido, bool layout07);
    QString configSat(const char *coluna) const;
    QString codigoAtivacao() const;
    // A document the device returned: its bytes up to the first zero, which are what is
    // kept, and its key (the Id of its infCFe).
    struct CfeDevolvido
    {
        QByteArray bytes;
        QString chave;
    };
    static CfeDevolvido lerCfeDevolvido(const QString &base64);
    // Writes the document byte for byte into the coupon folder, else into the working
    // directory, telling the cashier; false when it could not be written anywhere.
    bool gravarArquivoCfe(const CfeDevolvido &cfe, QString *caminho);
    // The file, then the row; the cashier is told what could not be kept. True only with both.
    // A coupon whose row cannot be written is cancelled on the device.
    // A document whose key is not "CFe" and 44 digits is refused: nothing written or recorded.
    bool registrarCfe(int idPedido, const CfeDevolvido &cfe, const QString &data);
    // What became of an issue of the order whose answer never came, asked of the device
    // (ConsultarNumeroSessao): none pending, its coupon now registered, or still unknown
    // (told to the cashier; nothing may be issued).
    enum class SessaoPendente { Nenhuma, Registrada, Incerta };
    SessaoPendente resolverSessaoPendente(int idPedido);
    // Cancels the coupon just issued (standard interface); true when done.
    bool cancelarNaoRegistrado(const CfeDevolvido &venda);
    // Queues the coupon file for the printer; its id, or 0 (told to the cashier) when it
    // could not be queued.
    int enfileirarCupom(int idPedido, const QString &impressora, const QString &caminho, int tipo);
    void mostrarFalha(const QString &titulo, const QString &texto);
    // The device is still busy with a call that did not end in time: told to the cashier,
    // and nothing is asked of it.
    bool semRespostaDoSat(int idPedido);
    // A refused key as the cashier sees it: quoted and cut short, or "(nenhuma)".
    static QString textoChaveRecusada(const QString &chave);

    Ui::EmitirNotaFiscal *ui;
    QSqlQueryModel *modelItens;
    QSqlQueryModel *modelPagamento;
    QSqlQueryModel *modelLoja;
    QSqlQueryModel *modelSatConfig;
    QSqlQueryModel *modelSatVenda;
    Login *conexao;
    int tipoDocumento = 0;
    int idPedido = 0;
    QString documento;
    QString impressora;
    bool emissaoSolicitada = false;
    bool imprimir = false;
    bool avisarServidor = true;
};
