#include "reports/saidapdf.h"
#include "config/erros.h"
#include "reports/urm.h"
#include <QPdfWriter>

namespace {
[[noreturn]] void FalhaGravacao(const QString &arquivo, const QString &motivo)
{
    throw EInOutError(ComCaminho(arquivo, motivo));
}
}

// The pages go to a new file beside the name (never through a link left
// there) that replaces the name once complete.
GravacaoPdf::GravacaoPdf(const QString &arquivo) : m_arquivo(arquivo), m_destino(arquivo, AcessoArquivo::Privado)
{
    const QString recusa = m_destino.abre();
    if (!recusa.isEmpty())
        FalhaGravacao(m_arquivo, recusa);
}

void GravacaoPdf::pinta(const QString &titulo, const SaidaPdf &configuracao,
                        const std::function<void(QPagedPaintDevice &)> &desenha)
{
    QPdfWriter pdf(&m_destino.arquivo());
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Receituário Médico Geral"));
    pdf.setResolution(configuracao.MetafileDPI);
    desenha(pdf);
}

void GravacaoPdf::conclui()
{
    // Painting that stopped before its first page wrote nothing: not a book.
    // (What was handed to the file counts: its size on disk reads 0 when the
    // disk refused the writes.)
    if (m_destino.arquivo().pos() == 0) {
        m_destino.descarta();
        FalhaGravacao(m_arquivo, QStringLiteral("nenhuma página foi gravada"));
    }
    // A write the disk refused (full, a file-size limit) makes the end fail.
    const QString falha = m_destino.conclui();
    if (!falha.isEmpty())
        FalhaGravacao(m_arquivo, QStringLiteral("não foi possível gravar o arquivo (%1); confira o espaço livre no disco e "
                                                "a permissão de gravar na pasta.")
                                     .arg(falha));
}

void GravaPdf(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
              const std::function<void(QPagedPaintDevice &)> &desenha)
{
    GravacaoPdf gravacao(arquivo);
    gravacao.pinta(titulo, configuracao, desenha);
    gravacao.conclui();
}
