/*
 * Binds a report layout to its datasets and named values, and turns each piece of text into the
 * string to print. The constructor keeps only the connections the layout names, opens any that are
 * closed, checks every column the layout reads, picks the detail dataset and works out the
 * Menor/Maior aggregates in advance. If any of this fails, it closes what it opened and rethrows.
 * primeiraLinha and proximaLinha then walk the detail, texto reads the current rows, and the
 * destructor closes only the datasets opened here.
 */
#include "reports/dadosrelatorio.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/clientdataset.h"
#include "reports/urm.h"

namespace {
template <typename F> void ParaCadaTrecho(const LayoutRelatorio &layout, F f)
{
    // The pieces are visited as header, footer, detail, then the no-rows bands.
    for (const auto *parte : {&layout.cabecalho, &layout.rodape, &layout.detalhe, &layout.semLinhas})
        for (const BandaRelatorio &b : *parte)
            for (const ElementoRelatorio &e : b.elementos)
                for (const TrechoTexto &t : e.trechos)
                    f(t);
}

// The digits of a text put into a mask whose '9's stand for digits
// (99.999.999/9999-99); a value with another count of digits is left as it is.
QString AplicaMascara(const QString &valor, const QString &mascara)
{
    QString digitos;
    for (const QChar c : valor)
        if (c.isDigit())
            digitos += c;
    // For example, with mask 99.999.999/9999-99, "12345678000190" has 14 digits, as many as the
    // mask's nines, and becomes 12.345.678/0001-90; "123" stays "123".
    if (digitos.size() != mascara.count(QLatin1Char('9')))
        return valor;
    QString s;
    int i = 0;
    for (const QChar c : mascara)
        s += c == QLatin1Char('9') ? digitos[i++] : c;
    return s;
}
}

DadosRelatorio::DadosRelatorio(const LayoutRelatorio &layout, const QList<const ConexaoDadosRelatorio *> &conexoes,
                               const QHash<QString, QVariant> &valores)
    : m_layout(layout), m_valores(valores)
{
    // A connection is skipped when it is null, has no dataset or is not read by the layout. Keys
    // are lowercased so that dataset() matches names in any case, and a repeated name keeps the
    // last one.
    const QStringList usadas = layout.conexoesUsadas();
    for (const ConexaoDadosRelatorio *c : conexoes)
        if (c && c->DataSet && usadas.contains(c->nome, Qt::CaseInsensitive))
            m_datasets.insert(c->nome.toLower(), c->DataSet);
    try {
        for (ClientDataSet *ds : std::as_const(m_datasets)) {
            if (!ds->Active()) {
                ds->Open(); // on its first row
                m_abertosAqui << ds;
            }
        }
        // A layout naming a column the dataset lacks fails before any page is drawn.
        ParaCadaTrecho(layout, [this](const TrechoTexto &t) {
            if (t.tipo == TrechoTexto::Tipo::Campo)
                if (ClientDataSet *ds = dataset(t.conexao))
                    ds->FieldByName(t.coluna);
        });
        // This is null when the layout names no detail or an unknown one; primeiraLinha then
        // returns false.
        m_detalhe = dataset(layout.conexaoDetalhe);
        calculaAgregados();
    } catch (...) {
        for (ClientDataSet *ds : std::as_const(m_abertosAqui))
            ds->Close();
        throw;
    }
}

void DadosRelatorio::calculaAgregados()
{
    ParaCadaTrecho(m_layout, [this](const TrechoTexto &t) {
        if (t.tipo != TrechoTexto::Tipo::Campo || t.agregado == TrechoTexto::Agregado::Nenhum)
            return;
        ClientDataSet *ds = dataset(t.conexao);
        // With no dataset or no rows, no aggregate is stored, so texto falls back to the piece's
        // substituto.
        if (!ds || !ds->Active() || (ds->RecordCount() == 0 && ds->State() == EstadoDataSet::Navegacao))
            return;
        const Campo &c = ds->FieldByName(t.coluna);
        // A row in editing is the only row the report sees.
        if (ds->State() != EstadoDataSet::Navegacao) {
            m_agregados.insert(&t, textoDoCampo(c, t.formato));
            return;
        }
        const int atual = ds->RecNo();
        QVariant extremo;
        int linhaExtremo = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (c.IsNull())
                continue;
            const QVariant v = c.Value();
            // While nothing has been kept, extremo is invalid and the first non-null value is
            // taken. After that only a strict Less or Greater replaces it, so ties keep the
            // earliest row. For Menor over 5, 3, 3 it keeps row 2.
            const QPartialOrdering o = QVariant::compare(v, extremo);
            if (!extremo.isValid()
                || (t.agregado == TrechoTexto::Agregado::Menor ? o == QPartialOrdering::Less : o == QPartialOrdering::Greater)) {
                extremo = v;
                linhaExtremo = ds->RecNo();
            }
        }
        // The winning row is revisited so the aggregate gets the same formatting as an ordinary
        // field. linhaExtremo stays 0 when every value was null, and then nothing is stored.
        if (linhaExtremo > 0) {
            ds->First();
            while (ds->RecNo() < linhaExtremo)
                ds->Next();
            m_agregados.insert(&t, textoDoCampo(c, t.formato));
        }
        // Back where the report found it.
        ds->First();
        // This returns to the row found before, stopping at Eof if that row is gone.
        while (ds->RecNo() < atual && !ds->Eof())
            ds->Next();
    });
}

DadosRelatorio::~DadosRelatorio()
{
    // Exceptions are swallowed because a destructor must not throw.
    for (ClientDataSet *ds : std::as_const(m_abertosAqui)) {
        try {
            ds->Close();
        } catch (...) {
            // Closing drops the cached rows; nothing useful to report at the report's end.
        }
    }
}

ClientDataSet *DadosRelatorio::dataset(const QString &conexao) const
{
    // An empty connection name never matches a dataset.
    return conexao.isEmpty() ? nullptr : m_datasets.value(conexao.toLower(), nullptr);
}

bool DadosRelatorio::primeiraLinha()
{
    if (!m_detalhe || !m_detalhe->Active())
        return false;
    const EstadoDataSet estado = m_detalhe->State();
    // A detail row being edited or inserted is printed as the only row: the dataset is not moved,
    // and proximaLinha stops at once.
    m_detalheFixo = estado == EstadoDataSet::Edicao || estado == EstadoDataSet::Insercao;
    if (m_detalheFixo)
        return true;
    m_detalhe->First();
    return !m_detalhe->Eof();
}

bool DadosRelatorio::proximaLinha()
{
    if (!m_detalhe || m_detalheFixo)
        return false;
    m_detalhe->Next();
    return !m_detalhe->Eof();
}

QString DadosRelatorio::texto(const TrechoTexto &t, int pagina) const
{
    QString valor;
    switch (t.tipo) {
    case TrechoTexto::Tipo::Literal:
        return t.texto;
    case TrechoTexto::Tipo::Pagina:
        valor = t.formato.isEmpty() ? QString::number(pagina) : FormataNumero(pagina, t.formato);
        break;
    case TrechoTexto::Tipo::Folha: {
        const QVariant inicial = m_valores.value(QStringLiteral("FolhaInicial"));
        // FolhaInicial 50 on page 3 gives sheet 52.
        const qint64 folha = (inicial.isValid() ? inicial.toLongLong() : 1) + pagina - 1;
        valor = t.formato.isEmpty() ? QString::number(folha) : FormataNumero(double(folha), t.formato);
        break;
    }
    case TrechoTexto::Tipo::Valor: {
        const QVariant v = m_valores.value(t.coluna);
        // A missing or null value leaves the text empty, so the substituto is used.
        if (!v.isValid() || v.isNull())
            break;
        if (v.typeId() == QMetaType::QDate)
            valor = FormataData(v.toDate(), t.formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : t.formato);
        else if (v.typeId() == QMetaType::QString)
            valor = v.toString();
        else
            valor = t.formato.isEmpty() ? QString::number(v.toLongLong()) : FormataNumero(v.toDouble(), t.formato);
        break;
    }
    case TrechoTexto::Tipo::Campo: {
        // Aggregates are keyed by the piece's address, so t must be the layout's own instance that
        // calculaAgregados saw.
        if (t.agregado != TrechoTexto::Agregado::Nenhum) {
            valor = m_agregados.value(&t);
            break;
        }
        ClientDataSet *ds = dataset(t.conexao);
        if (!ds || !ds->Active() || (ds->RecordCount() == 0 && ds->State() == EstadoDataSet::Navegacao))
            break;
        valor = textoDoCampo(ds->FieldByName(t.coluna), t.formato);
        break;
    }
    }
    // An empty result is replaced by the substituto; Literal pieces returned earlier never are.
    return valor.isEmpty() ? t.substituto : valor;
}

QString DadosRelatorio::textoDoCampo(const Campo &c, const QString &formato)
{
    if (c.IsNull())
        return QString();
    QString valor;
    if (formato.isEmpty()) {
        valor = c.AsString();
    } else {
        switch (c.tipo()) {
        case TipoCampo::Data:
        case TipoCampo::DataHora:
            valor = FormataData(c.AsDate(), formato);
            break;
        case TipoCampo::Inteiro:
        case TipoCampo::Decimal:
        case TipoCampo::Duplo:
            valor = FormataNumero(c.AsFloat(), formato);
            break;
        default:
            // Texts given a format are put through the digit mask.
            valor = AplicaMascara(c.AsString().trimmed(), formato);
        }
    }
    // Fixed-length columns come with their trailing blanks.
    while (valor.endsWith(QLatin1Char(' ')))
        valor.chop(1);
    return valor;
}

QString DadosRelatorio::texto(const QList<TrechoTexto> &trechos, int pagina) const
{
    QString s;
    for (const TrechoTexto &t : trechos)
        s += texto(t, pagina);
    return s;
}
