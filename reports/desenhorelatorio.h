#pragma once
// Lays out a report once and paints that layout on any paged device: the
// preview, the printer and the PDF file get the same pages, the same line
// breaks and the same page numbers whatever their resolution.
//
// The layout is made in device-independent units (fixed font metrics at
// kPontosPorPolegada, never the device's): the header at the top of every
// page, the footer at its bottom, the detail bands of every row in between. A
// band grows with its texts; a band that does not fit goes to the next page,
// and one taller than a page is split between two lines of text, never across
// a line. A band that cannot fit on an empty page (a fixed part taller than
// the room the header and footer leave, or one line of text taller than it)
// is refused with EReportError instead of starting page after page.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class DadosRelatorio;
class QPagedPaintDevice;
struct LayoutRelatorio;

inline constexpr int kPontosPorPolegada = 1200;

// What one row of the detail may produce: more is refused with EReportError
// naming the report, rather than drawing on without end.
inline constexpr int kMaximoLinhasPorTexto = 500;
inline constexpr int kMaximoPaginasPorLinha = 20;

struct FonteRelatorio;
// The average width of one character of the font, in centimetres, measured
// as the layout measures it.
double LarguraDeUmCaractereCm(const FonteRelatorio &fonte);
// The width a cell of `larguraCm` leaves to its text (a framed cell keeps a
// margin inside its border).
double LarguraUtilCm(double larguraCm, bool moldura);

class RelatorioDisposto {
public:
    // Lays out every page over the rows of `dados` (walking the detail once).
    // `aoIniciarPagina` is told each page number as it begins.
    RelatorioDisposto(const LayoutRelatorio &layout, DadosRelatorio &dados,
                      const std::function<void(int pagina)> &aoIniciarPagina = {});
    ~RelatorioDisposto();
    RelatorioDisposto(const RelatorioDisposto &) = delete;
    RelatorioDisposto &operator=(const RelatorioDisposto &) = delete;

    int paginas() const { return int(m_paginas.size()); }
    // The page on which each row of the detail ends, in the detail's order.
    const std::vector<int> &paginaDeCadaLinha() const { return m_paginaDaLinha; }

    // Sets the device's page from the layout and paints the pages `primeira`
    // to `ultima` (1-based; 0: to the last), scaled to the device's
    // resolution (and down, when a printer keeps margins wider than the
    // layout's).
    void pinta(QPagedPaintDevice &dispositivo, const std::function<void(int pagina)> &aoIniciarPagina = {},
               int primeira = 1, int ultima = 0) const;

    // The texts a page shows (1-based), cell by cell in the order they are
    // painted, each cut where it leaves the page: what a reader of that page
    // sees, to compare two layouts of the same page.
    QString textoDaPagina(int pagina) const;
    // The SHA-1 of textoDaPagina's UTF-8, in hexadecimal, taken while the
    // page was laid out: a page's summary without laying its texts out again.
    QString resumoDaPagina(int pagina) const;

    struct Pedaco; // a part of a laid-out band placed on a page

private:
    class Disposicao; // lays the pages out
    const LayoutRelatorio &m_layout;
    std::vector<std::vector<Pedaco>> m_paginas;
    std::vector<int> m_paginaDaLinha;
    std::vector<QString> m_resumos; // resumoDaPagina of each page
};
