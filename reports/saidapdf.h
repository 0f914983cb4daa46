#pragma once
// PDF output without a window: the headless path of the report engine and the
// preview's "save as PDF".
#include "config/arquivocompartilhado.h"
#include <QString>
#include <functional>

class QPagedPaintDevice;
struct SaidaPdf;

// Writes the pages `desenha` paints into `arquivo` as PDF/A-1b (the book is
// kept for years), at the PDF output's resolution. The pages go to a
// temporary file beside `arquivo`, readable by its owner only (the book holds
// patients' names and prescriptions), which replaces `arquivo` only once
// complete: an error while painting leaves an earlier file as it was and no
// partial one. A file that cannot be written raises EInOutError naming it.
void GravaPdf(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
              const std::function<void(QPagedPaintDevice &)> &desenha);

// GravaPdf in its three steps, for a PDF painted apart from where it is
// opened and given its name (reports/pdfantecipado.h paints it on a thread of
// its own): the constructor opens the new file (EInOutError naming it when
// it cannot), `pinta` paints the pages into it, `conclui` gives it the name.
// Its end without `conclui` leaves the name as it was.
class GravacaoPdf {
public:
    explicit GravacaoPdf(const QString &arquivo);
    void pinta(const QString &titulo, const SaidaPdf &configuracao,
               const std::function<void(QPagedPaintDevice &)> &desenha);
    void conclui();

private:
    QString m_arquivo;
    ArquivoNovo m_destino;
};
