#include "reports/desenhorelatorio.h"
#include "config/erros.h"
#include "reports/dadosrelatorio.h"
#include "reports/modelorelatorio.h"
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <climits>

namespace {
constexpr double kFolga = 0.01; // units: rounding of line positions

double unidades(double cm) { return cm * kPontosPorPolegada / 2.54; }
double cm(double unidades) { return unidades * 2.54 / kPontosPorPolegada; }

// A device that only measures: fonts resolved on it have the same metrics
// wherever the report is painted afterwards.
class DispositivoMedida : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kPontosPorPolegada;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmWidth:
        case PdmHeight:
            return int(unidades(100));
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

const QPaintDevice &Medida()
{
    static const DispositivoMedida dispositivo;
    return dispositivo;
}

// A text or a rule of a band on the current rows. Only the text is kept: its
// lines are laid out again, the same way, when the page is painted, so that
// a long book does not hold every page's glyphs at once.
struct CelulaDisposta {
    const ElementoRelatorio *elemento = nullptr;
    QString texto;                    // empty for a rule
    QFont fonte;                      // resolved on the measuring device
    double x = 0, y = 0, largura = 0; // units, in the band
};

struct BandaDisposta {
    const BandaRelatorio *banda = nullptr;
    std::vector<CelulaDisposta> celulas;
    double altura = 0;     // units of content
    double alturaFixa = 0; // what cannot be split: the minimum height, rules, first lines
    double espacoApos = 0; // units
    // Top and bottom of each line of text, where the band may be cut; kept
    // only while the band is being placed.
    std::vector<std::pair<double, double>> linhas;
    // The lines of each text cell as a reader sees them, in the cells' order,
    // kept only while the band is being placed: the page summaries take them.
    struct LinhaDeTexto {
        double y = 0, altura = 0; // units, in the band
        QString texto;
    };
    std::vector<std::vector<LinhaDeTexto>> textos;
};

// Room between a framed cell's border and its text.
constexpr double kFolgaMolduraXCm = 0.08;
double FolgaX(const BandaRelatorio &b) { return b.moldura ? unidades(kFolgaMolduraXCm) : 0; }
double FolgaY(const BandaRelatorio &b) { return b.moldura ? unidades(0.04) : 0; }

// A font of the layout, resolved on the measuring device.
QFont FonteDeMedida(const FonteRelatorio &fonte)
{
    QFont f(fonte.familia);
    f.setPointSizeF(fonte.tamanho);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFont(f, &Medida());
}

// The lines of a text cell, positioned within the cell. The same text, font
// and width always give the same lines. A text that would need more than
// kMaximoLinhasPorTexto lines is refused before they are all made.
std::unique_ptr<QTextLayout> DispoeTexto(const CelulaDisposta &c, const BandaRelatorio &banda, const QString &relatorio)
{
    auto layout = std::make_unique<QTextLayout>(c.texto, c.fonte, &Medida());
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Advances as the font designs them, not rounded to a device's pixels.
    opcao.setUseDesignMetrics(true);
    switch (c.elemento->alinhamento) {
    case AlinhamentoTexto::Esquerda: opcao.setAlignment(Qt::AlignLeft); break;
    case AlinhamentoTexto::Centro: opcao.setAlignment(Qt::AlignHCenter); break;
    case AlinhamentoTexto::Direita: opcao.setAlignment(Qt::AlignRight); break;
    case AlinhamentoTexto::Justificado: opcao.setAlignment(Qt::AlignJustify); break;
    }
    layout->setTextOption(opcao);
    const double folgaX = FolgaX(banda);
    double y = FolgaY(banda);
    layout->beginLayout();
    for (QTextLine linha = layout->createLine(); linha.isValid(); linha = layout->createLine()) {
        if (linha.lineNumber() >= kMaximoLinhasPorTexto)
            throw EReportError(QStringLiteral("A text of %1 needs more than %2 lines in its %3 cm cell: \"%4...\"")
                                   .arg(relatorio)
                                   .arg(kMaximoLinhasPorTexto)
                                   .arg(cm(c.largura), 0, 'f', 2)
                                   .arg(c.texto.left(40)));
        linha.setLineWidth(std::max(1.0, c.largura - 2 * folgaX));
        linha.setPosition(QPointF(folgaX, y));
        y += linha.height();
    }
    layout->endLayout();
    return layout;
}

// The paper, orientation and margins of the layout, in millimetres.
QPageLayout PaginaDoLayout(const LayoutRelatorio &layout)
{
    return QPageLayout(QPageSize(layout.papel), layout.orientacao, layout.margens * 10.0, QPageLayout::Millimeter);
}
} // namespace

struct RelatorioDisposto::Pedaco {
    std::shared_ptr<const BandaDisposta> banda;
    double de = 0, ate = 0; // the part of the band, units from its top
    double topo = 0;        // where that part begins on the page, units
};

// Lays the report out page by page into a RelatorioDisposto.
class RelatorioDisposto::Disposicao {
public:
    Disposicao(RelatorioDisposto &destino, DadosRelatorio &dados, const std::function<void(int)> &aoIniciarPagina)
        : m_destino(destino), m_layout(destino.m_layout), m_dados(dados), m_aoIniciar(aoIniciarPagina)
    {
        const QSizeF papel = PaginaDoLayout(m_layout).fullRect(QPageLayout::Millimeter).size() / 10.0;
        m_altura = unidades(papel.height() - m_layout.margens.top() - m_layout.margens.bottom());
    }

    void dispoe()
    {
        const bool temLinhas = m_dados.primeiraLinha(); // before the first header, which may read the row
        iniciaPagina();
        if (temLinhas) {
            bool primeira = true;
            do {
                if (!primeira && m_layout.novaPaginaPorLinha)
                    iniciaPagina();
                primeira = false;
                m_paginaDaLinha = m_pagina;
                for (const BandaRelatorio &b : m_layout.detalhe)
                    coloca(dispoe(b));
                m_destino.m_paginaDaLinha.push_back(m_pagina);
            } while (m_dados.proximaLinha());
        } else {
            for (const BandaRelatorio &b : m_layout.semLinhas)
                coloca(dispoe(b));
        }
        encerraResumo();
    }

private:
    const QFont &fonte(const ElementoRelatorio &e)
    {
        auto it = m_fontes.find(&e);
        if (it != m_fontes.end())
            return *it;
        return *m_fontes.insert(&e, FonteDeMedida(e.fonte));
    }

    // A line of a text cell as DispoeTexto lays it out.
    struct LinhaMedida {
        double y = 0, altura = 0;
        int inicio = 0, tamanho = 0; // of the cell's text
    };

    // The lines of a text cell. The same text in the same element (its font,
    // width, alignment and band) always gives the same lines: texts that come
    // again (dates, prescribers, the header's) are laid out once.
    const std::vector<LinhaMedida> &mede(const CelulaDisposta &c, const BandaRelatorio &banda)
    {
        const QPair<const ElementoRelatorio *, QString> chave{c.elemento, c.texto};
        if (const auto it = m_medidas.constFind(chave); it != m_medidas.constEnd())
            return *it;
        const auto layout = DispoeTexto(c, banda, m_layout.nome);
        std::vector<LinhaMedida> linhas;
        linhas.reserve(size_t(layout->lineCount()));
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine l = layout->lineAt(i);
            linhas.push_back({l.y(), l.height(), l.textStart(), l.textLength()});
        }
        if (m_medidas.size() >= kMedidasGuardadas)
            m_medidas.clear(); // a long book keeps only the texts of its recent rows
        return *m_medidas.insert(chave, std::move(linhas));
    }

    // The band on the current rows.
    std::shared_ptr<BandaDisposta> dispoe(const BandaRelatorio &banda)
    {
        auto d = std::make_shared<BandaDisposta>();
        d->banda = &banda;
        d->espacoApos = unidades(banda.espacoApos);
        const double folgaY = FolgaY(banda);
        double altura = unidades(banda.alturaMinima);
        double fixa = altura;
        for (const ElementoRelatorio &e : banda.elementos) {
            CelulaDisposta c;
            c.elemento = &e;
            c.x = unidades(e.x);
            c.y = unidades(e.y);
            c.largura = unidades(e.largura);
            if (e.tipo == ElementoRelatorio::Tipo::Regua) {
                altura = std::max(altura, c.y + unidades(e.espessura));
                fixa = std::max(fixa, altura);
                d->celulas.push_back(std::move(c));
                continue;
            }
            c.texto = m_dados.texto(e.trechos, m_pagina);
            c.texto.remove(QLatin1Char('\r'));
            c.texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
            c.fonte = fonte(e);
            const std::vector<LinhaMedida> &medidas = mede(c, banda);
            double base = folgaY;
            auto &textos = d->textos.emplace_back();
            for (const LinhaMedida &l : medidas) {
                d->linhas.push_back({c.y + l.y, c.y + l.y + l.altura});
                textos.push_back({c.y + l.y, l.altura, c.texto.mid(l.inicio, l.tamanho)});
                base = l.y + l.altura;
            }
            altura = std::max(altura, c.y + base + folgaY);
            const double primeira = medidas.empty() ? 0 : medidas.front().altura;
            fixa = std::max(fixa, c.y + primeira + 2 * folgaY);
            d->celulas.push_back(std::move(c));
        }
        d->altura = altura;
        d->alturaFixa = fixa;
        return d;
    }

    // The lowest place at or above `limite` where the band can be cut with no
    // line of text straddling the cut (no lower than the top of the line that
    // straddles `limite`).
    static double corte(const BandaDisposta &b, double limite)
    {
        double c = limite;
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (const auto &[topo, base] : b.linhas) {
                if (topo < c - kFolga && base > c + kFolga) {
                    c = topo;
                    mudou = true;
                }
            }
        }
        return c;
    }

    void poe(const std::shared_ptr<BandaDisposta> &b, double de, double ate, double topo)
    {
        m_destino.m_paginas.back().push_back({b, de, ate, topo});
        resume(*b, de, ate);
    }

    // The page's summary takes the lines of the part [de, ate] of the band,
    // as textoDaPagina lists them: a cell's lines joined by a line feed, the
    // cells (those with a line in the part) one after the other, likewise.
    void resume(const BandaDisposta &b, double de, double ate)
    {
        for (const auto &celula : b.textos)
            for (const BandaDisposta::LinhaDeTexto &l : celula) {
                if (l.y < de - kFolga || l.y + l.altura > ate + kFolga)
                    continue;
                if (m_linhasNaPagina++ > 0)
                    m_resumo.addData(QByteArrayView("\n"));
                m_resumo.addData(l.texto.toUtf8());
            }
    }

    void encerraResumo()
    {
        if (m_destino.m_paginas.empty())
            return;
        m_destino.m_resumos.push_back(QString::fromLatin1(m_resumo.result().toHex()));
        m_resumo.reset();
        m_linhasNaPagina = 0;
    }

    [[noreturn]] void naoCabe(const QString &oque, double altura) const
    {
        throw EReportError(QStringLiteral("%1 of %2 needs %3 cm and page %4 has room for %5 cm: it can never fit")
                               .arg(oque, m_layout.nome)
                               .arg(cm(altura), 0, 'f', 2)
                               .arg(m_pagina)
                               .arg(cm(m_fimCorpo - m_inicioCorpo), 0, 'f', 2));
    }

    void coloca(const std::shared_ptr<BandaDisposta> &b)
    {
        const double corpo = m_fimCorpo - m_inicioCorpo;
        if (b->alturaFixa > corpo + kFolga)
            naoCabe(QStringLiteral("A band"), b->alturaFixa);
        double de = 0;
        for (;;) {
            const double resto = b->altura - de;
            const double livre = m_fimCorpo - m_y;
            if (resto <= livre + kFolga) {
                poe(b, de, b->altura, m_y);
                m_y += resto + b->espacoApos;
                b->linhas = {};
                b->textos = {};
                return;
            }
            const bool paginaVazia = m_y <= m_inicioCorpo + kFolga;
            // A band that fits on an empty page starts one rather than being split.
            if (de == 0 && !paginaVazia && b->altura <= corpo + kFolga) {
                iniciaPagina();
                continue;
            }
            const double c = corte(*b, de + livre);
            if (c <= de + kFolga) {
                // Not even one more line fits here.
                if (paginaVazia)
                    naoCabe(QStringLiteral("A line of text"), b->altura - de);
                iniciaPagina();
                continue;
            }
            poe(b, de, c, m_y);
            iniciaPagina();
            de = c;
        }
    }

    void iniciaPagina()
    {
        if (m_paginaDaLinha > 0 && m_pagina - m_paginaDaLinha >= kMaximoPaginasPorLinha)
            throw EReportError(QStringLiteral("One row of %1 would take more than %2 pages: page %3 and on")
                                   .arg(m_layout.nome)
                                   .arg(kMaximoPaginasPorLinha)
                                   .arg(m_paginaDaLinha));
        encerraResumo();
        m_destino.m_paginas.emplace_back();
        ++m_pagina;
        if (m_aoIniciar)
            m_aoIniciar(m_pagina);
        m_y = 0;
        for (const BandaRelatorio &b : m_layout.cabecalho) {
            const auto d = dispoe(b);
            d->linhas = {};
            poe(d, 0, d->altura, m_y);
            d->textos = {};
            m_y += d->altura + d->espacoApos;
        }
        std::vector<std::shared_ptr<BandaDisposta>> rodape;
        double alturaRodape = 0;
        for (const BandaRelatorio &b : m_layout.rodape) {
            rodape.push_back(dispoe(b));
            rodape.back()->linhas = {};
            alturaRodape += rodape.back()->altura + rodape.back()->espacoApos;
        }
        double y = m_altura - alturaRodape;
        for (const auto &d : rodape) {
            poe(d, 0, d->altura, y);
            d->textos = {};
            y += d->altura + d->espacoApos;
        }
        m_inicioCorpo = m_y;
        m_fimCorpo = m_altura - alturaRodape;
        if (m_fimCorpo - m_inicioCorpo < unidades(0.5))
            throw EReportError(QStringLiteral("The header and footer of %1 leave no room on the page").arg(m_layout.nome));
    }

    RelatorioDisposto &m_destino;
    const LayoutRelatorio &m_layout;
    DadosRelatorio &m_dados;
    std::function<void(int)> m_aoIniciar;
    QHash<const ElementoRelatorio *, QFont> m_fontes;
    static constexpr qsizetype kMedidasGuardadas = 20000;
    QHash<QPair<const ElementoRelatorio *, QString>, std::vector<LinhaMedida>> m_medidas;
    QCryptographicHash m_resumo{QCryptographicHash::Sha1}; // of the page being laid out
    int m_linhasNaPagina = 0;
    double m_altura = 0; // units between the top and bottom margins
    double m_y = 0, m_inicioCorpo = 0, m_fimCorpo = 0;
    int m_pagina = 0;
    int m_paginaDaLinha = 0; // the page the current row of the detail began on
};

RelatorioDisposto::RelatorioDisposto(const LayoutRelatorio &layout, DadosRelatorio &dados,
                                     const std::function<void(int)> &aoIniciarPagina)
    : m_layout(layout)
{
    Disposicao(*this, dados, aoIniciarPagina).dispoe();
}

RelatorioDisposto::~RelatorioDisposto() = default;

void RelatorioDisposto::pinta(QPagedPaintDevice &dispositivo, const std::function<void(int)> &aoIniciarPagina,
                              int primeira, int ultima) const
{
    primeira = std::max(1, primeira);
    ultima = ultima <= 0 ? paginas() : std::min(ultima, paginas());
    // A printer that refuses the margins keeps its own, and the pages are
    // scaled down to fit what is left.
    const QPageLayout pedido = PaginaDoLayout(m_layout);
    if (!dispositivo.setPageLayout(pedido)) {
        dispositivo.setPageSize(QPageSize(m_layout.papel));
        dispositivo.setPageOrientation(m_layout.orientacao);
    }
    const QSizeF papel = pedido.fullRect(QPageLayout::Millimeter).size() / 10.0;
    const double largura = unidades(papel.width() - m_layout.margens.left() - m_layout.margens.right());
    const double altura = unidades(papel.height() - m_layout.margens.top() - m_layout.margens.bottom());
    double ex = double(dispositivo.logicalDpiX()) / kPontosPorPolegada;
    double ey = double(dispositivo.logicalDpiY()) / kPontosPorPolegada;
    // A pixel of slack: the device rounds its page to whole pixels.
    const double cabe = std::min({1.0, (dispositivo.width() + 1) / (largura * ex), (dispositivo.height() + 1) / (altura * ey)});
    ex *= cabe;
    ey *= cabe;

    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw EReportError(QStringLiteral("Unable to start printing %1").arg(m_layout.nome));
    pintor.scale(ex, ey);
    for (int p = primeira - 1; p < ultima; ++p) {
        if (p > primeira - 1 && !dispositivo.newPage())
            throw EReportError(QStringLiteral("Unable to start page %1 of %2").arg(p + 1).arg(m_layout.nome));
        if (aoIniciarPagina)
            aoIniciarPagina(p + 1);
        for (const Pedaco &pedaco : m_paginas[size_t(p)]) {
            const BandaDisposta &b = *pedaco.banda;
            const double de = pedaco.de, ate = pedaco.ate, topo = pedaco.topo;
            const double alturaPedaco = std::min(ate, b.altura) - de;
            for (const CelulaDisposta &cel : b.celulas) {
                if (cel.elemento->tipo == ElementoRelatorio::Tipo::Regua) {
                    if (cel.y >= de - kFolga && cel.y < ate - kFolga)
                        pintor.fillRect(QRectF(cel.x, topo + cel.y - de, cel.largura, unidades(cel.elemento->espessura)),
                                        Qt::black);
                    continue;
                }
                pintor.setPen(Qt::black);
                const auto texto = DispoeTexto(cel, *b.banda, m_layout.nome);
                for (int i = 0; i < texto->lineCount(); ++i) {
                    const QTextLine l = texto->lineAt(i);
                    const double y = cel.y + l.y();
                    if (y >= de - kFolga && y + l.height() <= ate + kFolga)
                        l.draw(&pintor, QPointF(cel.x, topo + cel.y - de));
                }
                if (b.banda->moldura) {
                    pintor.setPen(QPen(Qt::black, unidades(0.015)));
                    pintor.setBrush(Qt::NoBrush);
                    pintor.drawRect(QRectF(cel.x, topo, cel.largura, alturaPedaco));
                }
            }
        }
    }
    pintor.end();
}

QString RelatorioDisposto::resumoDaPagina(int pagina) const
{
    return pagina < 1 || pagina > paginas() ? QString() : m_resumos[size_t(pagina - 1)];
}

QString RelatorioDisposto::textoDaPagina(int pagina) const
{
    if (pagina < 1 || pagina > paginas())
        return QString();
    QStringList textos;
    for (const Pedaco &pedaco : m_paginas[size_t(pagina - 1)]) {
        const BandaDisposta &b = *pedaco.banda;
        for (const CelulaDisposta &cel : b.celulas) {
            if (cel.elemento->tipo == ElementoRelatorio::Tipo::Regua)
                continue;
            const auto texto = DispoeTexto(cel, *b.banda, m_layout.nome);
            QStringList linhas;
            for (int i = 0; i < texto->lineCount(); ++i) {
                const QTextLine l = texto->lineAt(i);
                const double y = cel.y + l.y();
                if (y >= pedaco.de - kFolga && y + l.height() <= pedaco.ate + kFolga)
                    linhas << cel.texto.mid(l.textStart(), l.textLength());
            }
            if (!linhas.isEmpty())
                textos << linhas.join(QLatin1Char('\n'));
        }
    }
    return textos.join(QLatin1Char('\n'));
}

double LarguraDeUmCaractereCm(const FonteRelatorio &fonte)
{
    return cm(QFontMetricsF(FonteDeMedida(fonte), &Medida()).averageCharWidth());
}

double LarguraUtilCm(double larguraCm, bool moldura) { return larguraCm - (moldura ? 2 * kFolgaMolduraXCm : 0); }
