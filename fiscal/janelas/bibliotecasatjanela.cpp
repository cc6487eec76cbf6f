/*
 * Turns the SAT library's search and its return codes into message boxes. carregarBibliotecaSat
 * runs the search and, in SAT mode 1, the framework's communication check. MensagemRetornoSat
 * turns a framework return code into a notice.
 */
#include "fiscal/janelas/bibliotecasatjanela.h"

#include "core/globais.h"
#include "core/registro.h"
#include "fiscal/bibliotecasat.h"

#include <QLibrary>
#include <QMessageBox>
#include "core/sessao.h"

void carregarBibliotecaSat(QWidget *parent)
{
    if (procurarBibliotecaSat()) {
        // Only mode 1 runs the communication check; every other mode stops after the search.
        if (sessao().modoSat == 1)
            rVerificarComunicacao_SAT_Daruma();
    } else {
        QMessageBox caixa(QMessageBox::Warning, QStringLiteral("AVISO - BIBLIOTECA"),
                          QStringLiteral("A Biblioteca SAT não foi encontrada "), QMessageBox::Ok, parent);
        caixa.exec();
    }
    // This is logged after either branch; the file name is empty when no library object exists.
    qCDebug(lcFiscal) << "LibSAT carregada " << sessao().modoSat
                      << (g_bibliotecaSat ? g_bibliotecaSat->fileName() : QString());
}

int MensagemRetornoSat(QWidget *janela, int codigo, const QString &titulo)
{
    qCDebug(lcFiscal) << "iRetorno " << titulo << codigo;
    const QString texto = textoRetornoDaruma(codigo);
    if (!texto.isEmpty()) {
        QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::Ok, janela);
        caixa.exec();
    }
    return 0;
}
