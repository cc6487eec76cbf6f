// The printed forms are written line by line into one block with one printer type and
// one form (bytes or HTML): this holds the three so that each form reads as its layout.
// It only calls the commands of comandos.h.
#pragma once

#include "printing/comandos.h"
#include "printing/impressao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Escrita
{
public:
    Escrita(int tipo, bool html, QByteArray &bloco) : m_tipo(tipo), m_html(html), m_bloco(bloco) { }

    int tipo() const { return m_tipo; }
    bool html() const { return m_html; }
    QByteArray &bloco() { return m_bloco; }

    // One line. A line break inside the text stays a bare LF for the printer; in HTML
    // each part gets its own "<br>", so the break shows on system printers too.
    void texto(const QString &t)
    {
        if (!m_html || !t.contains(QLatin1Char('\n'))) {
            m_bloco = prtTexto(t, m_tipo, std::move(m_bloco), m_html);
            return;
        }
        for (const QString &parte : t.split(QLatin1Char('\n'))) {
            if (parte.isEmpty())
                m_bloco += "<br>";
            else
                m_bloco = prtTexto(parte, m_tipo, std::move(m_bloco), true);
        }
    }
    // Bytes as they are (UTF-8 text the form keeps unchanged).
    void bruto(const QByteArray &b) { m_bloco += b; }

    void pular(int linhas) { m_bloco = prtPularLinha(m_tipo, linhas, std::move(m_bloco), m_html); }
    void inicializar() { m_bloco = prtInicializar(m_tipo, std::move(m_bloco), m_html); }
    void negrito(bool ligado)
    {
        m_bloco = ligado ? prtNegritoOn(m_tipo, std::move(m_bloco), m_html)
                         : prtNegritoOff(m_tipo, std::move(m_bloco), m_html);
    }
    void italico(bool ligado)
    {
        m_bloco = ligado ? prtItalicoOn(m_tipo, std::move(m_bloco), m_html)
                         : prtItalicoOff(m_tipo, std::move(m_bloco), m_html);
    }
    void fonteGrande() { m_bloco = prtFonteGrande(m_tipo, std::move(m_bloco), m_html); }
    void fonteNormal() { m_bloco = prtFonteNormal(m_tipo, std::move(m_bloco), m_html); }
    void dupla(bool ligada) { m_bloco = prtFonteDupla(m_tipo, std::move(m_bloco), ligada, m_html); }
    // 0 left, 1 centre.
    void alinhar(int a) { m_bloco = prtAlinhamento(m_tipo, std::move(m_bloco), a, m_html); }
    void corte() { m_bloco = prtCorte(m_tipo, std::move(m_bloco), m_html); }
    void bip() { m_bloco = prtBip(m_tipo, std::move(m_bloco), m_html); }
    void qrCode(const QString &t) { m_bloco = prtQRCode(t, m_tipo, std::move(m_bloco), m_html); }
    void codigoBarras(const QString &t) { m_bloco = prtCodigoBarras(t, m_tipo, std::move(m_bloco), m_html); }

    // The feed before the cut: one line more on the Epson TM-T20, whose cutter sits higher.
    void avancoFinal(int linhas) { pular(m_tipo == 6 ? linhas + 1 : linhas); }

    // After one empty line, centred: the store's message when it has one, then the
    // maker's web address.
    void rodape(const QString &mensagem)
    {
        pular(1);
        alinhar(1);
        if (!mensagem.isEmpty())
            texto(mensagem);
        texto(QString::fromLatin1(RODAPE_IMPRESSAO));
        alinhar(0);
    }

private:
    int m_tipo;
    bool m_html;
    QByteArray &m_bloco;
};
