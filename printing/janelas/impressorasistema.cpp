/*
 * Opens Qt printers for the operating system's print queues and prints plain or HTML text on them
 * as one document. A replaceable factory creates the QPrinter. abrirImpressoraSistema sets up the
 * page and shows a dialog when no name is given, and imprimeDocumento lays the text out and prints
 * it. instalarImpressorasSistema gives the print run an opener that wraps the opened printer in
 * ImpressoraQt.
 */
#include "printing/janelas/impressorasistema.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace {

std::unique_ptr<QPrinter> impressoraDoSistema(const QString &nome)
{
    // With no system printers at all, or a name the system does not list, the result is null,
    // which the opening reports as NaoListada.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return nullptr;
    if (!nome.isEmpty() && QPrinterInfo::printerInfo(nome).isNull())
        return nullptr;
    auto p = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!nome.isEmpty())
        p->setPrinterName(nome);
    return p;
}

FabricaImpressora &fabrica()
{
    static FabricaImpressora f = impressoraDoSistema;
    return f;
}

class ImpressoraQt : public ImpressoraSistema
{
public:
    explicit ImpressoraQt(std::unique_ptr<QPrinter> impressora) : m_impressora(std::move(impressora)) { }
    ResultadoSistema imprimir(const QString &texto, bool html) override
    {
        return imprimeDocumento(texto, html, m_impressora.get());
    }

private:
    std::unique_ptr<QPrinter> m_impressora;
};

} // namespace

void setFabricaImpressora(FabricaImpressora f)
{
    // An empty function restores the system factory, and the print run's opener is installed again
    // afterwards.
    fabrica() = f ? std::move(f) : FabricaImpressora(impressoraDoSistema);
    instalarImpressorasSistema();
}

ResultadoSistema abrirImpressoraSistema(const QString &nomeImpressora, QWidget *parent,
                                        std::unique_ptr<QPrinter> &impressora)
{
    impressora = fabrica()(nomeImpressora);
    if (!impressora)
        return ResultadoSistema::NaoListada;
    impressora->setFullPage(true);
    impressora->setResolution(96);
    impressora->setPageSize(QPageSize(QPageSize::A4));
    impressora->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Only an unnamed printer shows the dialog. A cancel drops the printer, so the caller holds
    // none and gets Cancelado.
    if (nomeImpressora.isEmpty()) {
        QPrintDialog dialogo(impressora.get(), parent);
        dialogo.setWindowTitle(QStringLiteral("Imprimir Nota"));
        if (dialogo.exec() != QDialog::Accepted) {
            impressora.reset();
            return ResultadoSistema::Cancelado;
        }
    }
    return ResultadoSistema::Impresso;
}

ResultadoSistema imprimeDocumento(const QString &texto, bool html, QPrinter *impressora)
{
    // Empty text returns Impresso without touching the printer, so no blank page comes out.
    if (texto.isEmpty())
        return ResultadoSistema::Impresso;
    QTextDocument documento;
    documento.setPageSize(impressora->pageRect(QPrinter::DevicePixel).size());
    documento.setDocumentMargin(14.173228346456694);
    if (html)
        documento.setHtml(texto);
    else
        documento.setPlainText(texto);
    documento.print(impressora);
    // Failure is read from the printer's state after printing, and any state other than Error
    // counts as printed.
    return impressora->printerState() == QPrinter::Error ? ResultadoSistema::Falhou : ResultadoSistema::Impresso;
}

ResultadoSistema imprimeTexto(const QString &texto, const QString &nomeImpressora, bool html, QWidget *parent)
{
    if (texto.isEmpty())
        return ResultadoSistema::Impresso;
    std::unique_ptr<QPrinter> impressora;
    const ResultadoSistema r = abrirImpressoraSistema(nomeImpressora, parent, impressora);
    // Any result from the opening other than Impresso is passed on unchanged, and nothing is
    // printed.
    return r == ResultadoSistema::Impresso ? imprimeDocumento(texto, html, impressora.get()) : r;
}

void instalarImpressorasSistema()
{
    // The active window becomes the dialog's parent, and the caller gets a printer only when the
    // opening returns Impresso.
    setAberturaImpressoraSistema([](const QString &nome, std::unique_ptr<ImpressoraSistema> &impressora) {
        std::unique_ptr<QPrinter> p;
        const ResultadoSistema r = abrirImpressoraSistema(nome, QApplication::activeWindow(), p);
        if (r == ResultadoSistema::Impresso)
            impressora = std::make_unique<ImpressoraQt>(std::move(p));
        return r;
    });
}
