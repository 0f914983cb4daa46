#include "reports/saidapdf.h"
#include "config/arquivocompartilhado.h"
#include "config/erros.h"
#include "reports/urm.h"
#include <QPdfWriter>

namespace {
[[noreturn]] void FalhaGravacao(const QString &arquivo, const QString &motivo)
{
    throw EInOutError(ComCaminho(arquivo, motivo));
}
}

void GravaPdf(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
              const std::function<void(QPagedPaintDevice &)> &desenha)
{
    // The pages go to a new file beside the name (never through a link left
    // there) that replaces the name once complete.
    ArquivoNovo destino(arquivo, AcessoArquivo::Privado);
    const QString recusa = destino.abre();
    if (!recusa.isEmpty())
        FalhaGravacao(arquivo, recusa);
    {
        QPdfWriter pdf(&destino.arquivo());
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("Receituário Médico Geral"));
        pdf.setResolution(configuracao.MetafileDPI);
        desenha(pdf);
    }
    // Painting that stopped before its first page wrote nothing: not a book.
    // (What was handed to the file counts: its size on disk reads 0 when the
    // disk refused the writes.)
    if (destino.arquivo().pos() == 0) {
        destino.descarta();
        FalhaGravacao(arquivo, QStringLiteral("nenhuma página foi gravada"));
    }
    // A write the disk refused (full, a file-size limit) makes the end fail.
    const QString falha = destino.conclui();
    if (!falha.isEmpty())
        FalhaGravacao(arquivo, QStringLiteral("não foi possível gravar o arquivo (%1); confira o espaço livre no disco e "
                                              "a permissão de gravar na pasta.")
                                   .arg(falha));
}
