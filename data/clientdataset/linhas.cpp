// The cached rows and the row being edited: values as stored, conversion to
// the column's type, edit, append, post into the cache, cancel and empty.
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"
#include "config/textos.h"
#include <cmath>

// An out-of-range row, such as -1 on an empty dataset, reads as an invalid QVariant instead of
// throwing.
QVariant ClientDataSet::valorNaLinha(int linha, int indice) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return QVariant();
    return ValorCompacto(m_linhas[linha].valores, indice, m_declarados);
}

QVariant ClientDataSet::valorAtual(int indice) const
{
    garanteLido();
    // While inserting, every column comes from the buffer; while editing, only the columns already
    // set come from it, and the rest still come from the cached row.
    if (m_estado == EstadoDataSet::Insercao || (m_estado == EstadoDataSet::Edicao && m_definidos.value(indice)))
        return m_buffer.value(indice);
    return valorNaLinha(m_atual, indice);
}
// Converts a value to the column's type; null or invalid input gives an invalid QVariant for every
// type.
QVariant ClientDataSet::converte(const QVariant &v, TipoCampo tipo, int tamanho) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo: {
        // Byte arrays are decoded with DeWin1252. When tamanho is positive, the text then passes
        // through Corta with that size.
        const QString s = v.typeId() == QMetaType::QByteArray ? DeWin1252(v.toByteArray()) : v.toString();
        return tamanho > 0 ? Corta(s, tamanho) : s;
    }
    case TipoCampo::Inteiro:
        // Doubles are rounded with std::nearbyint rather than truncated, so 2.7 becomes 3, and
        // under the default rounding mode 2.5 becomes 2.
        return v.typeId() == QMetaType::Double ? QVariant(int(std::nearbyint(v.toDouble()))) : QVariant(v.toInt());
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: return v.toDouble();
    // A date-time keeps only its date part.
    case TipoCampo::Data: return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
    case TipoCampo::Hora: return v.toTime();
    case TipoCampo::DataHora: return v.toDateTime();
    // Strings given to a blob column are encoded with ParaWin1252, the counterpart of the text
    // case.
    case TipoCampo::Blob: return v.typeId() == QMetaType::QString ? QVariant(ParaWin1252(v.toString())) : QVariant(v.toByteArray());
    }
    // A type not listed in the switch gets the value back unchanged.
    return v;
}

// A new row's buffer holds every column; an edit's only those it sets.
void ClientDataSet::iniciaBuffer(bool linhaNova)
{
    m_buffer = QList<QVariant>(m_campos.size());
    m_definidos = QList<bool>(m_campos.size(), linhaNova);
    // m_bufferAlterado is what finalizaPendente uses to choose between Post and Cancel.
    m_bufferAlterado = false;
}

void ClientDataSet::descartaBuffer()
{
    m_buffer.clear();
    m_definidos.clear();
    m_bufferAlterado = false;
}

void ClientDataSet::defineValor(int indice, const QVariant &v)
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_nome));
    const DefCampo &d = m_declarados[indice];
    // The value is converted on entry, so the buffer holds the column's type. indice is not
    // range-checked here and must be a valid column index.
    m_buffer[indice] = converte(v, d.tipo, d.tamanho);
    m_definidos[indice] = true;
    m_bufferAlterado = true;
    emit mudou();
}

// Leaves any edit before a move: a changed buffer is posted, which can throw on an empty required
// field, and an untouched buffer is cancelled.
void ClientDataSet::finalizaPendente()
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    if (m_bufferAlterado)
        Post();
    else
        Cancel();
}

void ClientDataSet::Edit()
{
    exigeAtivo();
    garanteLido();
    // Calling Edit while already editing or inserting keeps the current buffer as it is.
    if (m_estado == EstadoDataSet::Edicao || m_estado == EstadoDataSet::Insercao)
        return;
    // An empty dataset has no row to edit, so Edit starts an insert instead.
    if (m_linhas.isEmpty()) {
        Append();
        return;
    }
    // The row is read from where it is kept; only what is set goes in the buffer.
    iniciaBuffer(false);
    m_estado = EstadoDataSet::Edicao;
    emit mudou();
}

void ClientDataSet::Append()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    iniciaBuffer(true);
    m_estado = EstadoDataSet::Insercao;
    emit mudou();
    if (AfterInsert)
        AfterInsert(*this);
}

void ClientDataSet::Post()
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    // Required columns are checked before anything is stored. The first empty one runs OnPostError
    // and then throws, which leaves the state and the buffer as they were.
    for (int i = 0; i < m_campos.size(); ++i) {
        if (!m_campos[i]->Required)
            continue;
        const QVariant v = valorAtual(i);
        if (!v.isValid() || v.isNull()) {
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
        // The new row goes at the end, becomes current and is recorded as pending.
        m_linhas.append(std::move(l));
        m_atual = int(m_linhas.size()) - 1;
        m_pendentes.append(m_atual);
    } else {
        Linha &l = m_linhas[m_atual];
        // Originals are copied only on the first edit of an unchanged row, so later edits still
        // compare against what was read. An inserted row stays Inserida and is not listed again.
        if (l.situacao == Situacao::Inalterada) {
            l.originais = l.valores;
            l.situacao = Situacao::Modificada;
            m_pendentes.append(m_atual);
        }
        // Only the columns flagged in m_definidos replace the stored values.
        l.valores = SubstituiNaLinha(l.valores, m_buffer, m_definidos, m_declarados);
    }
    m_alteradaDesdeAbertura = true;
    m_eof = false;
    descartaBuffer();
    m_estado = EstadoDataSet::Navegacao;
    emit mudou();
    if (AfterPost)
        AfterPost(*this);
}

void ClientDataSet::Cancel()
{
    if (m_estado != EstadoDataSet::Edicao && m_estado != EstadoDataSet::Insercao)
        return;
    // Only the buffer is dropped; the cached rows stay untouched.
    descartaBuffer();
    m_estado = EstadoDataSet::Navegacao;
    emit mudou();
}

void ClientDataSet::EmptyDataSet()
{
    exigeAtivo();
    // Clearing the deferred reload keeps a later garanteLido from reloading the rows that are
    // being emptied here.
    m_releituraAdiada = false;
    Cancel();
    m_linhas.clear();
    m_pendentes.clear();
    m_alteradaDesdeAbertura = false; // emptied rows say nothing of the database
    m_atual = -1;
    m_eof = true;
    emit mudou();
}

// Writes values straight into the current row without going through the edit state. It requires
// navigation state and a current row, and an unknown name throws before the row is touched.
void ClientDataSet::AtualizaLinhaAtual(const QList<QPair<QString, QVariant>> &valores)
{
    exigeAtivo();
    garanteLido();
    if (m_atual < 0 || m_atual >= m_linhas.size() || m_estado != EstadoDataSet::Navegacao)
        throw EDatabaseError(QStringLiteral("%1: no current row to update").arg(m_nome));
    QList<QVariant> novos(m_declarados.size());
    QList<bool> substituir(m_declarados.size(), false);
    for (const auto &[nome, valor] : valores) {
        const int i = indiceCampo(nome);
        if (i < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(nome));
        novos[i] = converte(valor, m_declarados[i].tipo, m_declarados[i].tamanho);
        substituir[i] = true;
    }
    Linha &l = m_linhas[m_atual];
    l.valores = SubstituiNaLinha(l.valores, novos, substituir, m_declarados);
    // When the row has originals, they get the same values, so the columns updated here do not
    // look changed to MudancasPendentes.
    if (!l.originais.isEmpty())
        l.originais = SubstituiNaLinha(l.originais, novos, substituir, m_declarados);
    m_alteradaDesdeAbertura = true;
    emit mudou();
}

// Marks every pending row as unchanged without writing anything. An edit in progress is posted or
// cancelled first; if it is posted, it is accepted as well.
void ClientDataSet::AceitaSemGravar()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    for (int i : std::as_const(m_pendentes)) {
        m_linhas[i].situacao = Situacao::Inalterada;
        m_linhas[i].originais.clear();
    }
    m_pendentes.clear();
    emit mudou();
}

// Returns the rows as last read or given back. Inserted rows are left out, and modified rows give
// their originals.
QList<QByteArray> ClientDataSet::LinhasGuardadasGravadas() const
{
    garanteLido();
    QList<QByteArray> linhas;
    linhas.reserve(m_linhas.size());
    for (const Linha &l : m_linhas)
        if (l.situacao != Situacao::Inserida)
            linhas.append(l.situacao == Situacao::Modificada ? l.originais : l.valores);
    return linhas;
}
