/*
 * Reads a report project from an XML file into ProjetoRelatorios and refuses any malformed or
 * out-of-range content with an EReportError that names the file, the report and the line.
 * LeProjetoRelatorios opens the file with a size cap and hands it to Leitor. Leitor walks
 * <projeto>, each <relatorio>, its sections, each <banda> and each <texto> or <regua>, in document
 * order. leRelatorio sets Leitor's per-report state (the name for messages, the usable page size
 * and the element count) before any band is read, so each element is checked against its own
 * report's page. InterpretaTexto splits each text into literal pieces and references: page
 * numbers, program values, connection fields and Menor/Maior aggregates.
 */
#include "reports/leitorprojeto.h"
#include "config/arquivocompartilhado.h"
#include "config/erros.h"
#include "reports/desenhorelatorio.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QXmlStreamReader>
#include <limits>

namespace {
// A project error carries the file, the report and the line so the person
// editing it finds the place.
[[noreturn]] void falha(const QString &arquivo, const QString &relatorio, const QXmlStreamReader &xml,
                        const QString &motivo)
{
    const QString onde = relatorio.isEmpty() ? QString() : QStringLiteral(", report %1").arg(relatorio);
    // lineNumber is where the reader stands when the error is raised. After readElementText that
    // is the element's end.
    throw EReportError(QStringLiteral("Report project %1, line %2%3: %4")
                           .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()))
                           .arg(xml.lineNumber())
                           .arg(onde, motivo));
}

// A measure as the file writes it (a decimal comma is accepted); NaN when it is not a number.
double LeNumero(QString texto)
{
    bool ok = false;
    // The parameter is a copy, so replace does not touch the caller's string; "1,5" reads as 1.5.
    const double v = texto.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // NaN makes every Entre check fail, so callers report a non-number as out of range without a
    // separate test.
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

// Non-finite values fail every comparison, so they are refused here too.
bool Entre(double v, double minimo, double maximo) { return v >= minimo && v <= maximo; }

// Reads one stream once: le consumes the whole document and cannot be called again usefully.
class Leitor {
public:
    Leitor(const QString &arquivo, QIODevice *dispositivo) : m_arquivo(arquivo), m_xml(dispositivo) {}

    ProjetoRelatorios le()
    {
        ProjetoRelatorios projeto;
        projeto.arquivo = m_arquivo;
        // readNextStartElement skips the prolog and comments. It returns false at the end or on
        // malformed XML.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("projeto"))
            erro(QStringLiteral("the root element must be <projeto>"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("relatorio"))
                erro(QStringLiteral("unexpected <%1>").arg(m_xml.name()));
            LayoutRelatorio r = leRelatorio();
            // A name that procura already finds is refused, so each report name is kept once.
            // m_relatorio is already cleared here, so the message carries the name itself.
            if (projeto.procura(r.nome))
                erro(QStringLiteral("report %1 appears twice").arg(r.nome));
            projeto.relatorios.append(std::move(r));
        }
        // A truncated or malformed file also ends the loop. Without this check it would yield a
        // partial project.
        if (m_xml.hasError())
            erro(m_xml.errorString());
        return projeto;
    }

private:
    [[noreturn]] void erro(const QString &motivo) { falha(m_arquivo, m_relatorio, m_xml, motivo); }

    QString atributo(const char *nome, const QString &padrao = QString()) const
    {
        const auto a = m_xml.attributes();
        const QString n = QLatin1String(nome);
        // A present but empty attribute returns the empty string, not padrao.
        return a.hasAttribute(n) ? a.value(n).toString() : padrao;
    }

    // A measure in centimetres: a finite number from 0 to kMedidaMaxima.
    double numero(const char *nome, double padrao)
    {
        const QString t = atributo(nome).trimmed();
        // A blank attribute counts as absent, so altura="" gives the default.
        if (t.isEmpty())
            return padrao;
        const double v = LeNumero(t);
        // Negative values, NaN and anything above kMedidaMaxima stop reading here.
        if (!Entre(v, 0, kMedidaMaxima))
            erro(QStringLiteral("%1=\"%2\" is not a measure from 0 to %3 cm").arg(QLatin1String(nome), t).arg(kMedidaMaxima));
        return v;
    }

    bool sim(const char *nome, bool padrao)
    {
        const QString t = atributo(nome).trimmed().toLower();
        if (t.isEmpty())
            return padrao;
        // Any other word, including "nao" or "yes", reads as false rather than an error.
        return t == QLatin1String("sim") || t == QLatin1String("s") || t == QLatin1String("true");
    }

    // Fonts cascade: the report starts from FonteRelatorio{}, a band from the report, a text from
    // its band. Only the attributes present on the current element override.
    FonteRelatorio fonte(const FonteRelatorio &base)
    {
        FonteRelatorio f = base;
        f.familia = atributo("fonte", f.familia);
        const QString tamanho = atributo("tamanho").trimmed();
        if (!tamanho.isEmpty()) {
            // "10,5" reads as 10.5. A non-number becomes NaN and fails the range check.
            f.tamanho = LeNumero(tamanho);
            if (!Entre(f.tamanho, kFonteMinima, kFonteMaxima))
                erro(QStringLiteral("tamanho=\"%1\" is not a font size from %2 to %3 points")
                         .arg(tamanho)
                         .arg(kFonteMinima)
                         .arg(kFonteMaxima));
        }
        // The inherited value is the default, so a bold band stays bold unless a text says
        // otherwise.
        f.negrito = sim("negrito", f.negrito);
        f.italico = sim("italico", f.italico);
        return f;
    }

    LayoutRelatorio leRelatorio()
    {
        LayoutRelatorio r;
        r.nome = atributo("nome").trimmed();
        if (r.nome.isEmpty())
            erro(QStringLiteral("a <relatorio> without nome"));
        // Set before the remaining attributes and bands are read, so their errors name this
        // report.
        m_relatorio = r.nome;
        r.titulo = atributo("titulo", r.nome);
        // Paper defaults to A4. OFICIO and LEGAL map to the same size, as do CARTA and LETTER.
        const QString papel = atributo("papel", QStringLiteral("A4")).trimmed().toUpper();
        if (papel == QLatin1String("A4"))
            r.papel = QPageSize::A4;
        else if (papel == QLatin1String("OFICIO") || papel == QLatin1String("LEGAL"))
            r.papel = QPageSize::Legal;
        else if (papel == QLatin1String("CARTA") || papel == QLatin1String("LETTER"))
            r.papel = QPageSize::Letter;
        else
            erro(QStringLiteral("unknown paper %1").arg(papel));
        const QString orientacao = atributo("orientacao", QStringLiteral("retrato")).trimmed().toLower();
        if (orientacao == QLatin1String("paisagem"))
            r.orientacao = QPageLayout::Landscape;
        else if (orientacao == QLatin1String("retrato"))
            r.orientacao = QPageLayout::Portrait;
        else
            erro(QStringLiteral("unknown orientation %1").arg(orientacao));
        // simplified collapses runs of blanks, so "1  1\t1 1" still splits into four parts.
        const QStringList m = atributo("margens", QStringLiteral("1 1 1 1")).simplified().split(QLatin1Char(' '));
        if (m.size() != 4)
            erro(QStringLiteral("margens takes four measures: left top right bottom"));
        double v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = LeNumero(m[i]);
            if (!Entre(v[i], 0, kMedidaMaxima))
                erro(QStringLiteral("margens=\"%1\": %2 is not a measure from 0 to %3 cm")
                         .arg(atributo("margens"), m[i])
                         .arg(kMedidaMaxima));
        }
        r.margens = QMarginsF(v[0], v[1], v[2], v[3]);
        // Full paper size in millimetres divided by 10, with orientation applied. A4 portrait with
        // margens "1 1 1 1" leaves 19 by 27.7 cm in m_pagina.
        const QSizeF papelCm =
            QPageLayout(QPageSize(r.papel), r.orientacao, QMarginsF()).fullRect(QPageLayout::Millimeter).size() / 10.0;
        // At least 1 cm must remain across and down, or nothing could be laid out.
        if (papelCm.width() - v[0] - v[2] < 1 || papelCm.height() - v[1] - v[3] < 1)
            erro(QStringLiteral("margens=\"%1\" leave no room on the paper").arg(atributo("margens")));
        m_pagina = QSizeF(papelCm.width() - v[0] - v[2], papelCm.height() - v[1] - v[3]);
        m_elementos = 0;
        // Must run before the loop: once readNextStartElement moves on, attributes() belongs to
        // the child, not to <relatorio>.
        r.fonte = fonte(FonteRelatorio{});

        // Sections may come in any order. A repeated section replaces the earlier one.
        while (m_xml.readNextStartElement()) {
            const auto nome = m_xml.name();
            if (nome == QLatin1String("cabecalho")) {
                r.cabecalho = leBandas(r.fonte);
            } else if (nome == QLatin1String("rodape")) {
                r.rodape = leBandas(r.fonte);
            } else if (nome == QLatin1String("detalhe")) {
                // conexao and novaPagina are read while <detalhe> is still current, before
                // leBandas descends into it.
                r.conexaoDetalhe = atributo("conexao").trimmed();
                if (r.conexaoDetalhe.isEmpty())
                    erro(QStringLiteral("<detalhe> needs conexao"));
                r.novaPaginaPorLinha = sim("novaPagina", false);
                r.detalhe = leBandas(r.fonte);
            } else if (nome == QLatin1String("semLinhas")) {
                r.semLinhas = leBandas(r.fonte);
            } else {
                erro(QStringLiteral("unexpected <%1> in a report").arg(nome));
            }
        }
        // Cleared so that errors after this report, such as an unexpected element, carry no report
        // name.
        m_relatorio.clear();
        return r;
    }

    QList<BandaRelatorio> leBandas(const FonteRelatorio &base)
    {
        QList<BandaRelatorio> bandas;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("banda"))
                erro(QStringLiteral("unexpected <%1>; bands go in <banda>").arg(m_xml.name()));
            BandaRelatorio b;
            // Band attributes are read before the inner loop, which moves the reader onto the
            // band's children.
            b.alturaMinima = numero("altura", 0);
            b.espacoApos = numero("espacoApos", 0);
            b.moldura = sim("moldura", false);
            const FonteRelatorio fonteBanda = fonte(base);
            while (m_xml.readNextStartElement()) {
                // Counted across the header, footer, detail and semLinhas of one report, and reset
                // per report.
                if (++m_elementos > kMaximoElementos)
                    erro(QStringLiteral("more than %1 texts and rules in one report").arg(kMaximoElementos));
                // The band's moldura goes along because a framed cell leaves less width for its
                // text.
                b.elementos.append(leElemento(fonteBanda, b.moldura));
            }
            bandas.append(std::move(b));
        }
        return bandas;
    }

    // Within the page: what starts or ends outside it would never be printed.
    void naPagina(const ElementoRelatorio &e, double altura)
    {
        // The tolerance lets sums such as x plus largura, which float rounding puts a hair past
        // the edge, still pass.
        constexpr double kFolgaCm = 0.001;
        if (e.x + e.largura > m_pagina.width() + kFolgaCm)
            erro(QStringLiteral("<%1 x=\"%2\" largura=\"%3\"> ends at %4 cm, outside the page's %5 cm")
                     .arg(m_xml.name())
                     .arg(e.x)
                     .arg(e.largura)
                     .arg(e.x + e.largura)
                     .arg(m_pagina.width()));
        // A text passes height 0, so only its top must lie on the page. A rule's thickness must
        // fit as well.
        if (e.y + altura > m_pagina.height() + kFolgaCm)
            erro(QStringLiteral("<%1 y=\"%2\"> is below the page's %3 cm").arg(m_xml.name()).arg(e.y).arg(m_pagina.height()));
    }

    ElementoRelatorio leElemento(const FonteRelatorio &base, bool moldura)
    {
        ElementoRelatorio e;
        e.x = numero("x", 0);
        e.y = numero("y", 0);
        e.largura = numero("largura", 0);
        // largura defaults to 0, so an element without it is refused.
        if (e.largura <= 0)
            erro(QStringLiteral("<%1> needs a largura").arg(m_xml.name()));
        if (m_xml.name() == QLatin1String("regua")) {
            e.tipo = ElementoRelatorio::Tipo::Regua;
            e.espessura = numero("espessura", e.espessura);
            naPagina(e, e.espessura);
            // Skips whatever <regua> contains, so the next readNextStartElement in leBandas lands
            // on the following sibling.
            m_xml.skipCurrentElement();
            return e;
        }
        if (m_xml.name() != QLatin1String("texto"))
            erro(QStringLiteral("unexpected <%1>; a band holds <texto> and <regua>").arg(m_xml.name()));
        e.fonte = fonte(base);
        // Texts are checked horizontally and for their top edge only. How tall they grow is known
        // only at layout time.
        naPagina(e, 0);
        // A cell that cannot hold one character would put each on a line of its own.
        const double caractere = LarguraDeUmCaractereCm(e.fonte);
        if (LarguraUtilCm(e.largura, moldura) < caractere)
            erro(QStringLiteral("<texto largura=\"%1\"> cannot hold one character of a %2-point font (%3 cm)")
                     .arg(e.largura)
                     .arg(e.fonte.tamanho)
                     .arg(caractere, 0, 'f', 2));
        // Alignment defaults to esquerda. Case and surrounding blanks are ignored.
        const QString a = atributo("alinhamento", QStringLiteral("esquerda")).trimmed().toLower();
        if (a == QLatin1String("esquerda"))
            e.alinhamento = AlinhamentoTexto::Esquerda;
        else if (a == QLatin1String("centro"))
            e.alinhamento = AlinhamentoTexto::Centro;
        else if (a == QLatin1String("direita"))
            e.alinhamento = AlinhamentoTexto::Direita;
        else if (a == QLatin1String("justificado"))
            e.alinhamento = AlinhamentoTexto::Justificado;
        else
            erro(QStringLiteral("unknown alignment %1").arg(a));
        // Blanks and line breaks of the file's indentation are not part of the text.
        const QString texto = m_xml.readElementText().simplified();
        // readElementText fails, for instance, when a <texto> holds child elements. That is caught
        // here.
        if (m_xml.hasError())
            erro(m_xml.errorString());
        // The limit applies to the simplified text, after indentation is collapsed.
        if (texto.size() > kMaximoCaracteresTexto)
            erro(QStringLiteral("a text of %1 characters; a text holds at most %2")
                     .arg(texto.size())
                     .arg(kMaximoCaracteresTexto));
        try {
            e.trechos = InterpretaTexto(texto);
        } catch (const EReportError &x) {
            // InterpretaTexto's messages carry no location. Rethrowing through erro adds the file,
            // report and line.
            erro(x.mensagem());
        }
        return e;
    }

    QString m_arquivo;
    QString m_relatorio; // the report being read, for the messages
    QSizeF m_pagina;     // cm within the margins of the report being read
    int m_elementos = 0; // of the report being read
    QXmlStreamReader m_xml;
};
}

// Splits a text into pieces in order. E.g. "Page {Pagina} of {Folha}" gives the literal "Page ", a
// Pagina piece, the literal " of " and a Folha piece. "{{" and "}}" stand for literal braces.
QList<TrechoTexto> InterpretaTexto(const QString &texto)
{
    QList<TrechoTexto> trechos;
    QString literal;
    // Flushes the pending literal before each reference so the pieces keep the text's order. An
    // empty literal adds no piece.
    auto fechaLiteral = [&] {
        if (!literal.isEmpty()) {
            TrechoTexto t;
            t.texto = literal;
            trechos << t;
            literal.clear();
        }
    };
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // "}}" becomes one "}". A lone "}" falls to the next branch and is kept as written.
        if (c == QLatin1Char('}') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        // The first "}" after "{" ends the reference, so a reference can never contain "}".
        const int fim = texto.indexOf(QLatin1Char('}'), i + 1);
        if (fim < 0)
            throw EReportError(QStringLiteral("a '{' without '}' in \"%1\"").arg(texto));
        QString ref = texto.mid(i + 1, fim - i - 1);
        i = fim;
        TrechoTexto t;
        // The substitute is split off first, then the format from what remains. "{v.COL:0.00|-}"
        // gives formato "0.00", substituto "-" and ref "v.COL". A ":" inside the substitute stays
        // there.
        const int barra = ref.indexOf(QLatin1Char('|'));
        if (barra >= 0) {
            t.substituto = ref.mid(barra + 1);
            ref = ref.left(barra);
        }
        const int doisPontos = ref.indexOf(QLatin1Char(':'));
        if (doisPontos >= 0) {
            t.formato = ref.mid(doisPontos + 1);
            ref = ref.left(doisPontos);
        }
        ref = ref.trimmed();
        // "{/}" adds a line break to the current literal rather than a piece of its own. Any
        // format or substitute is dropped.
        if (ref == QLatin1String("/")) {
            literal += QLatin1Char('\n');
            continue;
        }
        if (ref.compare(QLatin1String("Pagina"), Qt::CaseInsensitive) == 0) {
            fechaLiteral();
            t.tipo = TrechoTexto::Tipo::Pagina;
        } else if (ref.compare(QLatin1String("Folha"), Qt::CaseInsensitive) == 0) {
            fechaLiteral();
            t.tipo = TrechoTexto::Tipo::Folha;
        } else if (!ref.contains(QLatin1Char('.')) && !ref.contains(QLatin1Char('('))) {
            fechaLiteral();
            t.tipo = TrechoTexto::Tipo::Valor;
            for (const QString &nome : kValoresRelatorio)
                if (nome.compare(ref, Qt::CaseInsensitive) == 0)
                    t.coluna = nome;
            if (t.coluna.isEmpty())
                throw EReportError(QStringLiteral("{%1}: unknown value (the program gives %2)")
                                       .arg(ref, kValoresRelatorio.join(QStringLiteral(", "))));
        } else {
            fechaLiteral();
            // Menor(conexao.COLUNA) / Maior(conexao.COLUNA)
            const int parentese = ref.indexOf(QLatin1Char('('));
            // Treated as an aggregate only when "(" is not first and the reference ends with ")".
            // Otherwise the whole ref goes to field parsing.
            if (parentese > 0 && ref.endsWith(QLatin1Char(')'))) {
                const QString funcao = ref.left(parentese).trimmed();
                if (funcao.compare(QLatin1String("Menor"), Qt::CaseInsensitive) == 0)
                    t.agregado = TrechoTexto::Agregado::Menor;
                else if (funcao.compare(QLatin1String("Maior"), Qt::CaseInsensitive) == 0)
                    t.agregado = TrechoTexto::Agregado::Maior;
                else
                    throw EReportError(QStringLiteral("{%1}: unknown function %2 (Menor, Maior)").arg(ref, funcao));
                // Strips the function and its parentheses. "Maior(vendas.DATA)" has "(" at 5 and
                // length 18, so mid(6, 11) yields "vendas.DATA".
                ref = ref.mid(parentese + 1, ref.size() - parentese - 2).trimmed();
            }
            const int ponto = ref.indexOf(QLatin1Char('.'));
            // Splits at the first "." and needs text on both sides. "a.b.c" gives conexao "a" and
            // coluna "b.c", while ".X" and "a." are refused.
            if (ponto <= 0 || ponto == ref.size() - 1)
                throw EReportError(QStringLiteral("{%1}: a field is written {connection.COLUMN}").arg(ref));
            t.tipo = TrechoTexto::Tipo::Campo;
            t.conexao = ref.left(ponto);
            t.coluna = ref.mid(ponto + 1);
        }
        trechos << t;
    }
    // Emits any trailing literal. An empty text gives an empty list.
    fechaLiteral();
    return trechos;
}

ProjetoRelatorios LeProjetoRelatorios(const QString &arquivo)
{
    // Only a regular file, opened without waiting (it lies in the shared root).
    QFile f(arquivo);
    // A non-empty reason means the file could not be opened. The cap is 64 × 1024 × 1024 bytes.
    if (const QString motivo = AbreParaLeitura(f, 64 * 1024 * 1024); !motivo.isEmpty())
        throw EReportError(QStringLiteral("Unable to open report project file %1 (%2)")
                               .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()), motivo));
    // The Leitor reads f while it is open. f closes when the function returns, after the project
    // has been built.
    Leitor leitor(arquivo, &f);
    return leitor.le();
}
