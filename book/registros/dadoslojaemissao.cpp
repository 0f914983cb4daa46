/*
 * Records the store's DADOSGER row with a printout and reads it back. Valor turns each declared
 * column into a JSON member, so the record is the same on every workstation. DadosDaLojaDaEmissao
 * fetches what GravaEmissao stored, and ColunasDiferentes compares two recorded forms column by
 * column. DadosDaLojaNoRelatorio turns the JSON back through Bruto into a one-row in-memory
 * dataset, which the report's general-data connection reads for as long as the object lives.
 */
#include "book/registros/dadoslojaemissao.h"
#include "book/registros/emissoes.h"
#include "book/registros/livroloja.h"
#include "config/globais.h"
#include "data/clientdataset.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {
const QString kDadosGer = QStringLiteral("DADOSGER");

// A value as recorded: plain JSON, the same on every workstation whatever its
// regional settings (numbers with a point, dates and times in ISO form).
QJsonValue Valor(const QVariant &v, TipoCampo tipo)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (tipo) {
    case TipoCampo::Inteiro:
        return QJsonValue(v.toLongLong());
    case TipoCampo::Decimal:
    case TipoCampo::Duplo:
        // Kept as text with 17 significant digits, which brings a double back unchanged: 0.1 is
        // recorded as "0.10000000000000001". Bruto reads it with the C locale, so the decimal
        // point never depends on regional settings.
        return QString::number(v.toDouble(), 'g', 17);
    case TipoCampo::Data:
        return v.toDate().toString(Qt::ISODate);
    case TipoCampo::Hora:
        return v.toTime().toString(Qt::ISODateWithMs);
    case TipoCampo::DataHora:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    // Bytes go as base64 text, since JSON holds no binary values.
    case TipoCampo::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    // Text, and any type the switch does not name, leaves the switch and takes the plain string
    // below.
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
        break;
    }
    return v.toString();
}

// The value back in the form the database hands a selection.
QVariant Bruto(const QJsonValue &j, TipoCampo tipo)
{
    if (j.isNull() || j.isUndefined())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Inteiro:
        return QVariant(int(j.toInteger()));
    case TipoCampo::Decimal:
    case TipoCampo::Duplo:
        return QVariant(QLocale::c().toDouble(j.toString()));
    case TipoCampo::Data:
        return QVariant(QDate::fromString(j.toString(), Qt::ISODate));
    case TipoCampo::Hora:
        return QVariant(QTime::fromString(j.toString(), Qt::ISODateWithMs));
    case TipoCampo::DataHora:
        return QVariant(QDateTime::fromString(j.toString(), Qt::ISODateWithMs));
    case TipoCampo::Blob:
        return QVariant(QByteArray::fromBase64(j.toString().toLatin1()));
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
        break;
    }
    return QVariant(j.toString());
}

QJsonObject Objeto(const QByteArray &gravados) { return QJsonDocument::fromJson(gravados).object(); }
} // namespace

QByteArray DadosDaLoja(const LivroDaLoja &livro)
{
    // With no row the record is empty, and GravaEmissao then stores NULL.
    if (!livro.temLinha)
        return QByteArray();
    QJsonObject o;
    for (const DefCampo &c : Tabela(kDadosGer).campos)
        o.insert(c.nome, Valor(livro.valor(c.nome), c.tipo));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray DadosDaLojaAtuais(TDM &dm) { return DadosDaLoja(LeLivroDaLoja(dm)); }

std::optional<QByteArray> DadosDaLojaDaEmissao(TDM &dm, const EmissaoLivro &e)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select DADOS from RMG_DADOSEMISSAO where LOJA = ? and CODLIVRO = ? and FOLHAINICIAL = ?"),
        {CnpjLoja, e.codigoLivro, e.folhaInicial});
    // No record for this first folha gives nothing, which is different from a record made when the
    // store had no row (an empty array).
    if (r.linhas.isEmpty())
        return std::nullopt;
    const QVariant v = r.linhas.first().value(0);
    return v.isValid() ? v.toByteArray() : QByteArray(); // NULL: the store had no row
}

QStringList ColunasDiferentes(const QByteArray &a, const QByteArray &b)
{
    const QJsonObject x = Objeto(a), y = Objeto(b);
    QStringList diferentes;
    // Only the declared columns are compared. A column missing from one form reads as undefined,
    // so it differs from one recorded as null.
    for (const DefCampo &c : Tabela(kDadosGer).campos)
        if (x.value(c.nome) != y.value(c.nome))
            diferentes << c.nome;
    return diferentes;
}

DadosDaLojaNoRelatorio::DadosDaLojaNoRelatorio(TDM &dm, TRM &rm, const QByteArray &gravados)
    : m_rm(rm), m_anterior(rm.rvdsDadosGer.DataSet)
{
    const QList<DefCampo> &campos = Tabela(kDadosGer).campos;
    // Read only: nothing it holds goes back to the table.
    m_gravados = std::make_unique<ClientDataSet>(QStringLiteral("DadosGerImpressos"), dm.sqlcon1, campos,
                                                 Resolvedor{kDadosGer, {}, false, true}, QStringList(), QString());
    QList<ColunaResultado> colunas;
    QList<QVariant> bruta;
    const QJsonObject o = Objeto(gravados);
    // Each column's type, width and scale go with its raw value, and OrigemDasColunas maps them
    // onto the copy's columns.
    for (const DefCampo &c : campos) {
        colunas.append({c.nome, c.tipo, c.tamanho, c.escala});
        bruta.append(Bruto(o.value(c.nome), c.tipo));
    }
    const QList<int> origem = m_gravados->OrigemDasColunas(colunas);
    QList<QByteArray> linhas;
    // An empty record opens the copy with no row, as the store's table would be with no DADOSGER
    // row.
    if (!gravados.isEmpty())
        linhas << m_gravados->LinhaGuardada(bruta, origem);
    m_gravados->AbreComLinhasGuardadas(ComandoDadosGerDaLoja(), {CnpjLoja}, linhas);
    // The report connection switches to the copy only after the copy is open.
    m_rm.rvdsDadosGer.DataSet = m_gravados.get();
}

DadosDaLojaNoRelatorio::~DadosDaLojaNoRelatorio()
{
    // The previous dataset goes back first. Any error while closing the copy is swallowed, so the
    // destructor does not throw.
    m_rm.rvdsDadosGer.DataSet = m_anterior;
    try {
        m_gravados->Close();
    } catch (...) {
    }
}
