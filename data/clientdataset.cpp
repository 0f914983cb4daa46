/*
 * Keeps a selection's rows in memory and lets them be read, moved through, edited and written
 * back. A Campo reads through its dataset, from the edit buffer while editing and from the current
 * cached row otherwise. Edits go to that buffer, and Post turns it into a compacted row marked
 * inserted or modified and listed as pending. ApplyUpdates turns pending rows into INSERT and
 * UPDATE statements, sends them through the connection and folds the returned values back in. A
 * selection can be left unread: the next use closes and reopens the dataset. Navigation needs an
 * open dataset, and assigning values needs Edit or Append first.
 */
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"
#include "config/regional.h"
#include "config/textos.h"
#include <algorithm>
#include <cmath>

namespace {
// Writes 15 significant digits in 'g' form, then puts the regional decimal separator in place of
// the point. For example, 2.5 with ',' gives "2,5". Very large or very small values come out in
// exponent form, such as "1e+20".
QString NumeroRegional(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), Regionais().separadorDecimal);
    return s;
}
}

// ---------------------------------------------------------------- Campo

QVariant Campo::Value() const { return m_ds->valorAtual(m_indice); }

// Two kinds of empty count as null here: an invalid variant, as from an unset buffer slot or a
// missing current row, and a null one.
bool Campo::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

// Null gives an empty string. Numbers use the regional decimal separator, dates go through
// DataCurta, times use the "hh:nn:ss" pattern, and BLOB bytes are decoded as Windows-1252.
QString Campo::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (m_def.tipo) {
    case TipoCampo::Inteiro: return QString::number(v.toLongLong());
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: return NumeroRegional(v.toDouble());
    case TipoCampo::Data: return DataCurta(v.toDate());
    case TipoCampo::Hora: return FormataHora(v.toTime(), QStringLiteral("hh:nn:ss"));
    case TipoCampo::DataHora:
        return DataCurta(v.toDateTime().date()) + QLatin1Char(' ')
               + FormataHora(v.toDateTime().time(), QStringLiteral("hh:nn:ss"));
    case TipoCampo::Blob: return DeWin1252(v.toByteArray());
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo: break;
    }
    return v.toString();
}

int Campo::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Text and BLOB fields go through their string form, so StrToInt accepts leading blanks or a
    // hex prefix. Dates and times reach the exception below.
    switch (m_def.tipo) {
    case TipoCampo::Inteiro: return v.toInt();
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: return int(std::nearbyint(v.toDouble())); // half to even
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
    case TipoCampo::Blob: return StrToInt(AsString());
    default: break;
    }
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be read as an integer").arg(m_def.nome));
}

double Campo::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    // Text is trimmed and its regional decimal separator turned into a point before parsing. With
    // ',' as the separator, " 3,75 " gives 3.75. Other types use QVariant's own conversion.
    if (m_def.tipo == TipoCampo::Texto || m_def.tipo == TipoCampo::TextoFixo) {
        QString t = TiraEspacos(v.toString());
        t.replace(Regionais().separadorDecimal, QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

QDate Campo::AsDate() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QDate();
    // A date-time keeps only its date, and text is parsed with StrToDate.
    if (m_def.tipo == TipoCampo::DataHora)
        return v.toDateTime().date();
    if (m_def.tipo == TipoCampo::Texto || m_def.tipo == TipoCampo::TextoFixo)
        return StrToDate(v.toString());
    return v.toDate();
}

void Campo::setValue(const QVariant &v) { m_ds->defineValor(m_indice, v); }

void Campo::setAsString(const QString &s)
{
    // An empty string clears the field to null, so this path cannot store an empty text.
    if (s.isEmpty()) {
        setValue(QVariant());
        return;
    }
    switch (m_def.tipo) {
    case TipoCampo::Inteiro: setValue(StrToInt(s)); return;
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: {
        QString t = TiraEspacos(s);
        // Thousand separators are removed before the decimal one is replaced. With '.' for
        // thousands and ',' for decimals, "1.234,5" becomes "1234.5" and then 1234.5.
        t.remove(Regionais().separadorMilhar);
        t.replace(Regionais().separadorDecimal, QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
        setValue(d);
        return;
    }
    case TipoCampo::Data: setValue(StrToDate(s)); return;
    case TipoCampo::Hora: {
        // The first attempt turns the regional time separator into ':' and reads hours, minutes
        // and seconds. The fallback reads the trimmed text as typed with hours and minutes only,
        // so "8:05" gives 08:05:00.
        const QTime t = QTime::fromString(TiraEspacos(s).replace(Regionais().separadorHora, QLatin1Char(':')),
                                          QStringLiteral("H:m:s"));
        const QTime t2 = t.isValid() ? t : QTime::fromString(TiraEspacos(s), QStringLiteral("H:m"));
        if (!t2.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(s));
        setValue(t2);
        return;
    }
    case TipoCampo::Blob: setValue(ParaWin1252(s)); return;
    default: break;
    }
    // Text goes through defineValor, whose conversion cuts it to the field's declared size.
    setValue(s);
}

void Campo::setAsInteger(int v) { setValue(v); }
void Campo::setAsFloat(double v) { setValue(v); }
// An invalid date is stored as null rather than as an invalid QDate.
void Campo::setAsDate(const QDate &d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }
void Campo::Clear() { setValue(QVariant()); }

// ---------------------------------------------------------------- ClientDataSet

ClientDataSet::ClientDataSet(QString nome, ConexaoFirebird &conexao, QList<DefCampo> campos, Resolvedor resolvedor,
                             QStringList obrigatorios, QString comandoInicial, QObject *parent)
    : QObject(parent), CommandText(std::move(comandoInicial)), m_nome(std::move(nome)), m_conexao(conexao),
      m_declarados(std::move(campos)), m_resolvedor(std::move(resolvedor)), m_obrigatorios(std::move(obrigatorios))
{
    // With no declared columns, the fields are taken from each selection's own columns when it is
    // read (see leLinhas).
    m_camposDaSelecao = m_declarados.isEmpty();
    for (int i = 0; i < m_declarados.size(); ++i) {
        auto *c = new Campo(this, i, m_declarados[i]);
        c->Required = m_obrigatorios.contains(m_declarados[i].nome, Qt::CaseInsensitive);
        m_campos.append(c);
    }
    // Key column positions are worked out once, by name, from the declared fields.
    for (const QString &k : m_resolvedor.chave)
        m_indicesChave.append(indiceCampo(k));
}

ClientDataSet::~ClientDataSet() { qDeleteAll(m_campos); }

// A linear search in which the first case-insensitive match wins.
int ClientDataSet::indiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i]->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Campo *ClientDataSet::FindField(const QString &nome)
{
    const int i = indiceCampo(nome);
    return i < 0 ? nullptr : m_campos[i];
}

Campo &ClientDataSet::FieldByName(const QString &nome)
{
    if (Campo *c = FindField(nome))
        return *c;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(nome));
}

void ClientDataSet::exigeAtivo() const
{
    if (m_estado == EstadoDataSet::Inativo)
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_nome));
}

// A detail selection left for later (SelecionaDetalhe) runs before any use.
void ClientDataSet::garanteLido() const
{
    if (!m_releituraAdiada)
        return;
    // The flag is cleared before reopening, so a field read from AfterScroll during Open does not
    // start another reread.
    auto *eu = const_cast<ClientDataSet *>(this);
    eu->m_releituraAdiada = false;
    eu->Close();
    eu->Open();
}

bool ClientDataSet::Eof() const
{
    garanteLido();
    return m_eof;
}

int ClientDataSet::RecordCount() const
{
    garanteLido();
    return int(m_linhas.size());
}

int ClientDataSet::RecNo() const
{
    garanteLido();
    // The position is 1-based; 0 means there is no current row.
    return m_atual + 1;
}

void ClientDataSet::DefineComando(const QString &comMarcadores, const ValoresSql &valores)
{
    // The statement with markers and its values are kept for binding. CommandText shows the values
    // written in, and m_textoExibido remembers that text so a later direct assignment to
    // CommandText can be noticed.
    m_marcadores = comMarcadores;
    m_valores = valores;
    CommandText = TextoComValores(comMarcadores, valores);
    m_textoExibido = CommandText;
}

// Values are bound only while CommandText is still the text DefineComando produced. Once it is
// reassigned, the raw text runs with no parameters.
bool ClientDataSet::comandoComValores() const { return !m_marcadores.isEmpty() && CommandText == m_textoExibido; }

// The dataset is open, unchanged, on this very selection: nothing moved.
bool ClientDataSet::mesmaSelecao(const QString &comMarcadores, const ValoresSql &valores) const
{
    // An edit in progress never counts as the same selection. Pending changes rule it out unless a
    // reread is already adiada; the || stops ChangeCount from triggering that reread.
    return Active() && m_estado == EstadoDataSet::Navegacao && comandoComValores() && m_marcadores == comMarcadores
           && m_valores == valores && (m_releituraAdiada || ChangeCount() == 0);
}

void ClientDataSet::SelecionaDetalhe(const QString &comMarcadores, const ValoresSql &valores)
{
    // For the same selection, the reread is only marked and happens on next use, so a master
    // moving back and forth costs one reading when the detail is finally used.
    if (mesmaSelecao(comMarcadores, valores)) {
        m_releituraAdiada = true;
        return;
    }
    Close();
    DefineComando(comMarcadores, valores);
    Open();
}

void ClientDataSet::SelecionaAoUsar(const QString &comMarcadores, const ValoresSql &valores)
{
    if (!mesmaSelecao(comMarcadores, valores)) {
        Close();
        DefineComando(comMarcadores, valores);
        // No rows are read here. Until the first use, the dataset has no current row and Eof is
        // true; garanteLido then closes it and opens it for real.
        m_estado = EstadoDataSet::Navegacao; // open; its rows come with the first use
        m_atual = -1;
        m_eof = true;
    }
    m_releituraAdiada = true;
}

QVariant ClientDataSet::valorNaLinha(int linha, int indice) const
{
    // An out-of-range row, such as -1 on an empty dataset, gives an invalid variant, which Campo
    // reads as null.
    if (linha < 0 || linha >= m_linhas.size())
        return QVariant();
    return ValorCompacto(m_linhas[linha].valores, indice, m_declarados);
}

QVariant ClientDataSet::valorAtual(int indice) const
{
    garanteLido();
    // QList::value returns an invalid variant for a slot beyond the buffer.
    if (m_estado == EstadoDataSet::Edicao || m_estado == EstadoDataSet::Insercao)
        return m_buffer.value(indice);
    return valorNaLinha(m_atual, indice);
}
QVariant ClientDataSet::converte(const QVariant &v, TipoCampo tipo, int tamanho) const
{
    // Brings any value to the field's type. Bytes are decoded from Windows-1252 and cut to the
    // declared size, so "ABCDEF" with size 4 becomes "ABCD". A double is rounded half to even for
    // integers, a date-time keeps its date for dates, and text becomes Windows-1252 bytes for
    // BLOBs.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo: {
        const QString s = v.typeId() == QMetaType::QByteArray ? DeWin1252(v.toByteArray()) : v.toString();
        return tamanho > 0 ? Corta(s, tamanho) : s;
    }
    case TipoCampo::Inteiro:
        return v.typeId() == QMetaType::Double ? QVariant(int(std::nearbyint(v.toDouble()))) : QVariant(v.toInt());
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: return v.toDouble();
    case TipoCampo::Data: return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
    case TipoCampo::Hora: return v.toTime();
    case TipoCampo::DataHora: return v.toDateTime();
    case TipoCampo::Blob: return v.typeId() == QMetaType::QString ? QVariant(ParaWin1252(v.toString())) : QVariant(v.toByteArray());
    }
    return v;
}

void ClientDataSet::defineValor(int indice, const QVariant &v)
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_nome));
    const DefCampo &d = m_declarados[indice];
    // Every assignment marks the buffer as changed, even one that repeats the old value, so the
    // next navigation posts rather than cancels.
    m_buffer[indice] = converte(v, d.tipo, d.tamanho);
    m_bufferAlterado = true;
    emit mudou();
}

QList<ClientDataSet::Linha> ClientDataSet::leLinhas(bool definirCampos)
{
    QList<Linha> linhas;
    QList<int> origem;
    QList<QVariant> valores;
    const bool comValores = comandoComValores();
    // The first callback receives the result's columns once; the second receives each row.
    m_conexao.percorre(
        comValores ? m_marcadores : CommandText, comValores ? m_valores : ValoresSql(),
        [&](const QList<ColunaResultado> &colunas) {
            // Without declared columns every new selection brings its own (a
            // general query is reused with different statements).
            if (definirCampos && m_camposDaSelecao) {
                qDeleteAll(m_campos);
                m_campos.clear();
                m_declarados.clear();
                for (const ColunaResultado &c : colunas)
                    m_declarados.append({c.nome, c.tipo, c.tamanho, c.escala, false});
                for (int i = 0; i < m_declarados.size(); ++i)
                    m_campos.append(new Campo(this, i, m_declarados[i]));
            }
            // Declared columns are found in the selection by name, whatever the case.
            for (const DefCampo &d : m_declarados) {
                int achou = -1;
                for (int j = 0; j < colunas.size(); ++j)
                    if (colunas[j].nome.compare(d.nome, Qt::CaseInsensitive) == 0) {
                        achou = j;
                        break;
                    }
                if (achou < 0)
                    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(d.nome));
                // origem maps each declared field to its position in the result. Declared (ID,
                // NOME) against a selection returning NOME, ID gives [1, 0].
                origem.append(achou);
            }
        },
        [&](const QList<QVariant> &bruta) {
            // Rows are packed in declared order, whatever order the selection returns its columns
            // in.
            valores.resize(m_declarados.size());
            for (int i = 0; i < m_declarados.size(); ++i)
                valores[i] = converte(bruta[origem[i]], m_declarados[i].tipo, m_declarados[i].tamanho);
            Linha l;
            l.valores = CompactaLinha(valores, m_declarados);
            linhas.append(std::move(l));
        });
    return linhas;
}

void ClientDataSet::Open()
{
    // Does nothing on a dataset that is already open; the selection is read only after a Close.
    if (Active())
        return;
    m_linhas = leLinhas(true);
    m_pendentes.clear();
    m_estado = EstadoDataSet::Navegacao;
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_eof = m_linhas.isEmpty();
    emit mudou();
    // AfterScroll runs only when there is a first row to land on.
    if (!m_linhas.isEmpty() && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    m_releituraAdiada = false;
    // BeforeClose runs while the rows are still there. Pending changes that were never applied are
    // dropped without reaching the database.
    if (BeforeClose)
        BeforeClose(*this);
    m_linhas.clear();
    m_pendentes.clear();
    m_buffer.clear();
    m_bufferAlterado = false;
    m_atual = -1;
    m_eof = true;
    m_estado = EstadoDataSet::Inativo;
    emit mudou();
}

void ClientDataSet::finalizaPendente()
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    // A move implicitly posts a changed buffer and cancels an untouched one. A Required field left
    // empty makes Post throw, which stops the move.
    if (m_bufferAlterado)
        Post();
    else
        Cancel();
}

void ClientDataSet::First()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_eof = m_linhas.isEmpty();
    emit mudou();
    // Unlike Open, First calls AfterScroll even when there are no rows.
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::Next()
{
    exigeAtivo();
    garanteLido();
    // Once Eof is set, further calls change nothing and do not call AfterScroll.
    if (m_eof)
        return;
    finalizaPendente();
    if (m_atual + 1 < m_linhas.size())
        ++m_atual;
    else
        m_eof = true; // the last row stays current
    emit mudou();
    if (AfterScroll)
        AfterScroll(*this);
}

bool ClientDataSet::Locate(const QString &campo, const QString &valor)
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    Campo &c = FieldByName(campo);
    const int antes = m_atual;
    // m_atual is moved through each row so that AsString reads that row. The match is exact and
    // case-sensitive against the field's display form; for instance, a date is compared in its
    // DataCurta form.
    for (int i = 0; i < m_linhas.size(); ++i) {
        m_atual = i;
        if (c.AsString() == valor) {
            m_eof = false;
            emit mudou();
            if (AfterScroll)
                AfterScroll(*this);
            return true;
        }
    }
    // On a miss the earlier row comes back silently, with Eof unchanged and no signal.
    m_atual = antes;
    return false;
}

void ClientDataSet::Edit()
{
    exigeAtivo();
    garanteLido();
    if (m_estado == EstadoDataSet::Edicao || m_estado == EstadoDataSet::Insercao)
        return;
    // Editing an empty dataset becomes an append.
    if (m_linhas.isEmpty()) {
        Append();
        return;
    }
    m_buffer = DescompactaLinha(m_linhas[m_atual].valores, m_declarados);
    m_bufferAlterado = false;
    m_estado = EstadoDataSet::Edicao;
    emit mudou();
}

void ClientDataSet::Append()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    // A new buffer holds one invalid, that is null, value per field. Values that AfterInsert
    // assigns mark the buffer changed, so a later move posts the row.
    m_buffer = QList<QVariant>(m_campos.size());
    m_bufferAlterado = false;
    m_estado = EstadoDataSet::Insercao;
    emit mudou();
    if (AfterInsert)
        AfterInsert(*this);
}

void ClientDataSet::Post()
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    for (int i = 0; i < m_campos.size(); ++i) {
        const QVariant &v = m_buffer[i];
        // The check happens before anything is stored. OnPostError sees the error first, and the
        // dataset stays in edit or insert mode.
        if (m_campos[i]->Required && (!v.isValid() || v.isNull())) {
            const EDatabaseError erro(QStringLiteral("Field '%1' must have a value").arg(m_campos[i]->FieldName()));
            if (OnPostError)
                OnPostError(*this, erro);
            throw erro;
        }
    }
    if (m_estado == EstadoDataSet::Insercao) {
        Linha l;
        l.valores = CompactaLinha(m_buffer, m_declarados);
        l.situacao = Situacao::Inserida;
        m_linhas.append(std::move(l));
        // The new row goes to the end and becomes current.
        m_atual = int(m_linhas.size()) - 1;
        m_pendentes.append(m_atual);
    } else {
        Linha &l = m_linhas[m_atual];
        // The originals are kept only on the first edit, so an UPDATE later compares against the
        // values as read. A row that is still Inserida stays so, and is already pending.
        if (l.situacao == Situacao::Inalterada) {
            l.originais = l.valores;
            l.situacao = Situacao::Modificada;
            m_pendentes.append(m_atual);
        }
        l.valores = CompactaLinha(m_buffer, m_declarados);
    }
    m_eof = false;
    m_buffer.clear();
    m_bufferAlterado = false;
    m_estado = EstadoDataSet::Navegacao;
    emit mudou();
    if (AfterPost)
        AfterPost(*this);
}

void ClientDataSet::Cancel()
{
    // An unposted insertion leaves no trace, and the current row stays as it was.
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    m_buffer.clear();
    m_bufferAlterado = false;
    m_estado = EstadoDataSet::Navegacao;
    emit mudou();
}

void ClientDataSet::EmptyDataSet()
{
    exigeAtivo();
    m_releituraAdiada = false;
    Cancel();
    m_linhas.clear();
    m_pendentes.clear();
    m_atual = -1;
    m_eof = true;
    emit mudou();
}

int ClientDataSet::ChangeCount() const
{
    garanteLido();
    // Counts pending rows, inserted or modified, not changed fields.
    return int(m_pendentes.size());
}

// A value as the statement binds it: a decimal as text with exactly its
// scale's digits (the database converts it exactly, as it did the literal),
// a BLOB as its bytes.
QVariant ClientDataSet::valorParaBanco(const QVariant &v, const DefCampo &d) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (d.tipo == TipoCampo::Decimal && d.escala >= 0)
        return QString::number(v.toDouble(), 'f', d.escala);
    if (d.tipo == TipoCampo::Blob)
        return v.toByteArray();
    return v;
}

QString ClientDataSet::condicaoLinha(const QList<QVariant> &valores, bool usaChave, ValoresSql &parametros) const
{
    QStringList partes;
    for (int i = 0; i < m_declarados.size(); ++i) {
        const DefCampo &d = m_declarados[i];
        // With a key, only key columns are matched; without one, every column but BLOBs is.
        if (usaChave ? !m_indicesChave.contains(i) : d.tipo == TipoCampo::Blob)
            continue;
        const QVariant &v = valores[i];
        if (!v.isValid() || v.isNull()) {
            // A null is matched with IS NULL, since "= ?" bound to null matches nothing.
            partes << d.nome + QStringLiteral(" IS NULL");
        } else {
            partes << d.nome + QStringLiteral(" = ?");
            // Parameters are appended after any already in the list, so an UPDATE's SET values
            // keep their place ahead of the WHERE values.
            parametros << valorParaBanco(v, d);
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

// The columns a write brings back: every declared one but the BLOBs, which
// keep the values the cache holds.
QString ClientDataSet::listaRetorno() const
{
    QStringList nomes;
    for (const DefCampo &d : m_declarados)
        if (d.tipo != TipoCampo::Blob)
            nomes << d.nome;
    return nomes.join(QStringLiteral(", "));
}

int ClientDataSet::ApplyUpdates(int maxErros)
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    m_motivoRecusa.clear();
    m_causaRecusa = CausaErro::Outra;
    // A read-only resolver sends nothing and returns 0, and the pending rows stay.
    if (m_resolvedor.somenteLeitura)
        return 0;
    // Keyed rows come back with their writes; rows matched by every column are
    // re-read with the whole selection afterwards.
    const bool retorna = !m_indicesChave.isEmpty();
    const QString retorno = retorna ? QStringLiteral(" RETURNING ") + listaRetorno() : QString();
    QList<ComandoAplicacao> comandos;
    QList<int> linhasDosComandos;
    // Only the pending rows are looked at, in the order of the rows: a post on
    // a large selection (a year's orders, a book's lines) costs no more.
    std::sort(m_pendentes.begin(), m_pendentes.end());
    const QList<int> pendentes = m_pendentes;
    for (int i : pendentes) {
        const Linha &l = m_linhas[i];
        const QList<QVariant> valores = DescompactaLinha(l.valores, m_declarados);
        ComandoAplicacao c;
        if (l.situacao == Situacao::Inserida) {
            QStringList nomes, marcadores;
            for (int k = 0; k < m_declarados.size(); ++k) {
                // Null columns are left out of the INSERT, so the table's defaults apply to them.
                if (!valores[k].isValid() || valores[k].isNull())
                    continue;
                nomes << m_declarados[k].nome;
                marcadores << QStringLiteral("?");
                c.valores << valorParaBanco(valores[k], m_declarados[k]);
            }
            c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_resolvedor.tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")))
                    + retorno;
        } else {
            // With an insert-only resolver, modified rows get no statement and stay pending.
            if (m_resolvedor.somenteInsercao)
                continue;
            const QList<QVariant> originais = DescompactaLinha(l.originais, m_declarados);
            QStringList atribuicoes;
            for (int k = 0; k < m_declarados.size(); ++k) {
                // Nullness is compared as well as the value, so a change to or from null is not
                // missed when the two values compare equal.
                if (valores[k] == originais[k] && valores[k].isNull() == originais[k].isNull())
                    continue;
                atribuicoes << m_declarados[k].nome + QStringLiteral(" = ?");
                c.valores << valorParaBanco(valores[k], m_declarados[k]);
            }
            // A row edited back to its original values returns to unchanged without any statement.
            if (atribuicoes.isEmpty()) {
                m_linhas[i].situacao = Situacao::Inalterada;
                m_linhas[i].originais.clear();
                continue;
            }
            const QString onde = condicaoLinha(originais, retorna, c.valores);
            c.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(m_resolvedor.tabela, atribuicoes.join(QStringLiteral(", ")), onde)
                    + retorno;
            c.exigeUmaLinha = true;
        }
        comandos.append(c);
        linhasDosComandos.append(i);
    }
    // Each command comes back marked as accepted or refused, with the error, cause and returned
    // columns the connection filled in.
    m_conexao.aplica(comandos);
    int recusados = 0;
    for (int j = 0; j < comandos.size(); ++j) {
        Linha &l = m_linhas[linhasDosComandos[j]];
        const ComandoAplicacao &c = comandos[j];
        if (c.aceito) {
            if (retorna && c.retorno.size() > 0) {
                // The row as the database now holds it (defaults, triggers,
                // fixed-length blanks), BLOBs as sent.
                QList<QVariant> valores = DescompactaLinha(l.valores, m_declarados);
                int r = 0;
                // The returned columns follow listaRetorno's order, which is declared order
                // without BLOBs, so r advances only over non-BLOB fields.
                for (int k = 0; k < m_declarados.size(); ++k)
                    if (m_declarados[k].tipo != TipoCampo::Blob && r < c.retorno.size())
                        valores[k] = converte(c.retorno[r++], m_declarados[k].tipo, m_declarados[k].tamanho);
                l.valores = CompactaLinha(valores, m_declarados);
            }
            l.situacao = Situacao::Inalterada;
            l.originais.clear();
        } else {
            ++recusados;
            // Only the first refusal's message and cause are kept, for RefreshAposAplicar.
            if (m_motivoRecusa.isEmpty()) {
                m_motivoRecusa = c.erro;
                m_causaRecusa = c.causa;
            }
        }
    }
    // Accepted rows leave the pending list; refused ones stay for another attempt. The result is
    // the number of refusals.
    m_pendentes.removeIf([this](int i) { return m_linhas[i].situacao == Situacao::Inalterada; });
    Q_UNUSED(maxErros) // -1: send everything and stop at no error; refused changes stay pending
    emit mudou();
    return recusados;
}

void ClientDataSet::posicionaPorChave(const QList<QVariant> &chaveAnterior, int posicaoAnterior)
{
    // The row whose key matches the old one is found first. Otherwise the old position is clamped:
    // position 9 among 5 rows gives row 4. With no rows, there is no current row.
    m_atual = -1;
    if (!chaveAnterior.isEmpty())
        for (int i = 0; i < m_linhas.size(); ++i)
            if (valoresChave(i) == chaveAnterior) {
                m_atual = i;
                break;
            }
    if (m_atual < 0 && !m_linhas.isEmpty())
        m_atual = qBound(0, posicaoAnterior, int(m_linhas.size()) - 1);
}

QList<QVariant> ClientDataSet::valoresChave(int linha) const
{
    QList<QVariant> chave;
    // With no current row the key is empty, so positioning falls back to the position.
    if (linha < 0 || linha >= m_linhas.size())
        return chave;
    for (int k : m_indicesChave)
        chave.append(valorNaLinha(linha, k));
    return chave;
}

void ClientDataSet::Refresh()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    // Rereading would throw pending changes away, so it is refused while any exist.
    if (ChangeCount() > 0)
        throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data"));
    const QList<QVariant> chave = m_indicesChave.isEmpty() ? QList<QVariant>() : valoresChave(m_atual);
    const int posicao = m_atual;
    const bool eof = m_eof;
    // false keeps the existing fields, even when they come from the selection.
    m_linhas = leLinhas(false);
    m_pendentes.clear();
    posicionaPorChave(chave, posicao);
    // Eof is kept only when it was set and the same last row is current again.
    m_eof = m_linhas.isEmpty() || (eof && m_atual == m_linhas.size() - 1);
    emit mudou();
}

void ClientDataSet::RefreshAposAplicar()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    // The CR joins the two texts as the system's messages separate their lines.
    if (ChangeCount() > 0) {
        // The refusal's own text, then the database's reason for the first
        // change it refused (a lock, a concurrent update, a key, a trigger).
        if (!m_motivoRecusa.isEmpty())
            throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data\r") + m_motivoRecusa,
                                 m_causaRecusa);
        throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data"));
    }
    // A keyed write already brought its rows back through RETURNING. Only rows matched by every
    // column, or with no table, are reread.
    if (m_indicesChave.isEmpty() || m_resolvedor.tabela.isEmpty())
        Refresh();
}
