#include "reports/saidapdf.h"
#include "config/erros.h"
#include "reports/urm.h"
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
[[noreturn]] void FalhaGravacao(const QString &arquivo, const QString &motivo)
{
    throw EInOutError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()), motivo));
}
}

void GravaPdf(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
              const std::function<void(QPagedPaintDevice &)> &desenha)
{
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly))
        FalhaGravacao(arquivo, destino.errorString());
    if (!destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        FalhaGravacao(arquivo, destino.errorString());
    {
        QPdfWriter pdf(&destino);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("Receituário Médico Geral"));
        pdf.setResolution(configuracao.MetafileDPI);
        desenha(pdf);
    }
    // A write the disk refused (full, a file-size limit) is told as such,
    // before the check below could take it for an empty painting.
    if (!destino.flush() || destino.error() != QFileDevice::NoError) {
        const QString motivo = destino.errorString();
        destino.cancelWriting();
        FalhaGravacao(arquivo, QStringLiteral("não foi possível gravar o arquivo (%1); confira o espaço livre no "
                                              "disco.")
                                   .arg(motivo));
    }
    // Painting that stopped before its first page wrote nothing: not a book.
    if (destino.size() == 0) {
        destino.cancelWriting();
        FalhaGravacao(arquivo, QStringLiteral("nenhuma página foi gravada"));
    }
    if (!destino.commit())
        FalhaGravacao(arquivo, destino.errorString());
}
