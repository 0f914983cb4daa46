// The client dataset's life and navigation: construction, finding columns,
// the selection (its statement and values), open and close, first, next and
// locate, with the hooks they run.
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"

// ---------------------------------------------------------------- ClientDataSet

ClientDataSet::ClientDataSet(QString nome, ConexaoFirebird &conexao, QList<DefCampo> campos, Resolvedor resolvedor,
                             QStringList obrigatorios, QString comandoInicial, QObject *parent)
    : QObject(parent), CommandText(std::move(comandoInicial)), m_nome(std::move(nome)), m_conexao(conexao),
      m_declarados(std::move(campos)), m_resolvedor(std::move(resolvedor)), m_obrigatorios(std::move(obrigatorios))
{
    // With no declared columns, the columns are taken from each selection's result (see
    // origemDasColunas).
    m_camposDaSelecao = m_declarados.isEmpty();
    for (int i = 0; i < m_declarados.size(); ++i) {
        auto *c = new Campo(this, i, m_declarados[i]);
        // A column is marked Required when its name is in obrigatorios, compared ignoring case.
        c->Required = m_obrigatorios.contains(m_declarados[i].nome, Qt::CaseInsensitive);
        m_campos.append(c);
    }
    // A key name matching no column is stored as index -1.
    for (const QString &k : m_resolvedor.chave)
        m_indicesChave.append(indiceCampo(k));
}

// The dataset deletes its Campo objects when it is destroyed.
ClientDataSet::~ClientDataSet() { qDeleteAll(m_campos); }

// Returns the column index for a name, ignoring case, or -1 when there is none. The lookup tries
// three levels in turn: a slot keyed by the string's data pointer, then a hash by name, then a
// linear scan.
int ClientDataSet::indiceCampo(const QString &nome) const
{
    // A literal (no shared data of its own) is found by where its text is.
    IndiceDeLiteral *literal = nullptr;
    if (!nome.data_ptr().isMutable() && !nome.isEmpty()) {
        // The slot is the data address divided by the character size, taken modulo the table size.
        // A hit needs the same pointer and the same length, so two literals sharing a slot simply
        // replace each other.
        literal = &m_indicePorLiteral[(quintptr(nome.constData()) / sizeof(QChar)) % m_indicePorLiteral.size()];
        if (literal->texto == nome.constData() && literal->tamanho == nome.size())
            return literal->indice;
    }
    int i = -1;
    if (const auto it = m_indicePorNome.constFind(nome); it != m_indicePorNome.constEnd()) {
        i = *it;
    } else {
        // The first case-insensitive match wins. The name is stored exactly as given, so "nome"
        // and "NOME" get separate hash entries.
        for (int k = 0; k < m_campos.size() && i < 0; ++k)
            if (m_campos[k]->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
                i = k;
        if (i >= 0)
            m_indicePorNome.insert(nome, i);
    }
    // Only names that were found are cached; a missing name is searched again on every call.
    if (literal && i >= 0)
        *literal = {nome.constData(), nome.size(), i};
    return i;
}

int ClientDataSet::indiceCampo(QLatin1StringView nome) const
{
    // The slot is chosen by the view's address, but a hit is confirmed by comparing bytes, so
    // other text at the same address misses.
    IndiceDeLatin1 &e = m_indicePorLatin1[quintptr(nome.data()) % m_indicePorLatin1.size()];
    if (e.indice >= 0 && e.nome.size() == nome.size() && std::memcmp(e.nome.constData(), nome.data(), size_t(nome.size())) == 0)
        return e.indice;
    // On a miss the lookup goes through the QString version, and the name's bytes are copied into
    // the slot.
    const int i = indiceCampo(QString(nome));
    if (i >= 0)
        e = {QByteArray(nome.data(), nome.size()), i};
    return i;
}

Campo *ClientDataSet::FindField(const QString &nome)
{
    const int i = indiceCampo(nome);
    return i < 0 ? nullptr : m_campos[i];
}

Campo *ClientDataSet::FindField(QLatin1StringView nome)
{
    const int i = indiceCampo(nome);
    return i < 0 ? nullptr : m_campos[i];
}

Campo &ClientDataSet::FieldByName(QLatin1StringView nome)
{
    if (Campo *c = FindField(nome))
        return *c;
    // Where FindField returns null for a missing column, FieldByName throws.
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(nome));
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
    // const_cast is needed because readers such as Eof and RecordCount are const. The flag is
    // cleared before Close and Open, so a hook run during them that reads the dataset does not
    // start another reload.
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
    // RecNo is one-based; with no current row (index -1) it returns 0.
    return m_atual + 1;
}

void ClientDataSet::DefineComando(const QString &comMarcadores, const ValoresSql &valores)
{
    m_marcadores = comMarcadores;
    m_valores = valores;
    // CommandText receives a text form built by TextoComValores, while the marked statement and
    // its values are kept to be run as parameters.
    CommandText = TextoComValores(comMarcadores, valores);
    m_textoExibido = CommandText;
}

// Parameters are used only while CommandText is still the text DefineComando built; assigning
// CommandText directly makes it run as plain text.
bool ClientDataSet::comandoComValores() const { return !m_marcadores.isEmpty() && CommandText == m_textoExibido; }

// The dataset is open, unchanged, on this very selection: nothing moved.
bool ClientDataSet::mesmaSelecao(const QString &comMarcadores, const ValoresSql &valores) const
{
    return Active() && m_estado == EstadoDataSet::Navegacao && comandoComValores() && m_marcadores == comMarcadores
           && m_valores == valores && (m_releituraAdiada || ChangeCount() == 0);
}

void ClientDataSet::SelecionaDetalhe(const QString &comMarcadores, const ValoresSql &valores)
{
    // On the same selection nothing is read now; the rows are read again on the next use, through
    // garanteLido.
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
        // The dataset counts as open without having read anything. The first call through
        // garanteLido closes it and opens it again, which runs the query.
        m_estado = EstadoDataSet::Navegacao; // open; its rows come with the first use
        m_atual = -1;
        m_eof = true;
    }
    m_releituraAdiada = true;
}

// Where each declared column is in a selection's columns (by name, whatever
// the case); without declared columns the selection's own become the dataset's.
QList<int> ClientDataSet::origemDasColunas(const QList<ColunaResultado> &colunas, bool definirCampos)
{
    // Without declared columns every new selection brings its own (a general
    // query is reused with different statements).
    if (definirCampos && m_camposDaSelecao) {
        // The old Campo objects are deleted, and every name cache and every statement built from
        // the columns is cleared, since the indices now refer to the new columns.
        qDeleteAll(m_campos);
        m_campos.clear();
        m_declarados.clear();
        m_indicePorNome.clear();
        m_indicePorLiteral.fill({});
        m_indicePorLatin1.fill({});
        m_listaRetorno.clear();
        m_clausulaRetorno.clear();
        m_comandosAtualizacao.clear();
        m_colunasDaCondicao.clear();
        for (const ColunaResultado &c : colunas)
            m_declarados.append({c.nome, c.tipo, c.tamanho, c.escala, false});
        for (int i = 0; i < m_declarados.size(); ++i)
            m_campos.append(new Campo(this, i, m_declarados[i]));
    }
    QList<int> origem;
    // Each declared column must appear in the result, compared ignoring case; the first match is
    // used and a missing column throws. For example, declared [A, B] over result [B, X, A] gives
    // origem [2, 0].
    for (const DefCampo &d : m_declarados) {
        int achou = -1;
        for (int j = 0; j < colunas.size(); ++j)
            if (colunas[j].nome.compare(d.nome, Qt::CaseInsensitive) == 0) {
                achou = j;
                break;
            }
        if (achou < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(d.nome));
        origem.append(achou);
    }
    return origem;
}

ClientDataSet::Linha ClientDataSet::linhaDe(const QList<QVariant> &bruta, const QList<int> &origem,
                                            QList<QVariant> &valores) const
{
    // valores is a scratch list shared by all rows, resized to the declared columns and
    // overwritten on each call.
    valores.resize(m_declarados.size());
    for (int i = 0; i < m_declarados.size(); ++i)
        valores[i] = converte(bruta[origem[i]], m_declarados[i].tipo, m_declarados[i].tamanho);
    Linha l;
    l.valores = CompactaLinha(valores, m_declarados);
    return l;
}

QList<ClientDataSet::Linha> ClientDataSet::leLinhas(bool definirCampos)
{
    QList<Linha> linhas;
    QList<int> origem;
    QList<QVariant> valores;
    const bool comValores = comandoComValores();
    // With parameters, the marked statement and its values are sent; otherwise CommandText runs
    // alone. The first callback maps the columns once, and each row is then converted and
    // compacted.
    m_conexao.percorre(
        comValores ? m_marcadores : CommandText, comValores ? m_valores : ValoresSql(),
        [&](const QList<ColunaResultado> &colunas) { origem = origemDasColunas(colunas, definirCampos); },
        [&](const QList<QVariant> &bruta) { linhas.append(linhaDe(bruta, origem, valores)); });
    return linhas;
}

QList<int> ClientDataSet::OrigemDasColunas(const QList<ColunaResultado> &colunas)
{
    // Lets code outside the dataset map a result it reads itself; when there are no declared
    // columns, this replaces the dataset's columns.
    return origemDasColunas(colunas, true);
}

QByteArray ClientDataSet::LinhaGuardada(const QList<QVariant> &bruta, const QList<int> &origem) const
{
    QList<QVariant> buffer;
    // Converts one raw result row into the compacted bytes the cache stores, without adding it to
    // the cache.
    return linhaDe(bruta, origem, buffer).valores;
}

void ClientDataSet::AbreComLinhasGuardadas(const QString &comMarcadores, const ValoresSql &valores,
                                           QList<QByteArray> linhas)
{
    Close();
    DefineComando(comMarcadores, valores);
    QList<Linha> guardadas;
    guardadas.reserve(linhas.size());
    for (QByteArray &l : linhas) {
        Linha linha;
        linha.valores = std::move(l);
        guardadas.append(std::move(linha));
    }
    // Opens from rows already compacted, without running the query. State and hooks are set as in
    // Open.
    abre(std::move(guardadas));
}

void ClientDataSet::Open()
{
    // An active dataset is not read again; Close must come first.
    if (Active())
        return;
    abre(leLinhas(true));
}

void ClientDataSet::abre(QList<Linha> linhas)
{
    // Previous rows and the pending list are replaced. The first row becomes current, and
    // AfterScroll runs only when there is one.
    m_linhas = std::move(linhas);
    m_pendentes.clear();
    m_alteradaDesdeAbertura = false;
    m_estado = EstadoDataSet::Navegacao;
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_eof = m_linhas.isEmpty();
    emit mudou();
    if (!m_linhas.isEmpty() && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    // The flag is cleared before BeforeClose, so a hook that reads the dataset does not trigger a
    // reload. The buffer is discarded, not posted, so any unposted edit is dropped.
    m_releituraAdiada = false;
    if (BeforeClose)
        BeforeClose(*this);
    m_linhas.clear();
    m_pendentes.clear();
    descartaBuffer();
    m_atual = -1;
    m_eof = true;
    m_estado = EstadoDataSet::Inativo;
    emit mudou();
}

void ClientDataSet::First()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    // On an empty dataset the current index is -1 and Eof is true, yet AfterScroll still runs.
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_eof = m_linhas.isEmpty();
    emit mudou();
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::Next()
{
    exigeAtivo();
    garanteLido();
    // At Eof, Next does nothing at all, and runs no hooks.
    if (m_eof)
        return;
    finalizaPendente();
    // With 3 rows at index 2, Next sets Eof and the index stays 2.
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
    // The field is looked up before the scan, so a missing column throws before the current row
    // moves.
    Campo &c = FieldByName(campo);
    const int antes = m_atual;
    for (int i = 0; i < m_linhas.size(); ++i) {
        // Each row is made current in turn, because AsString reads the current row. When nothing
        // matches, the previous row is restored without emitting mudou and with m_eof unchanged.
        m_atual = i;
        if (c.AsString() == valor) {
            m_eof = false;
            emit mudou();
            if (AfterScroll)
                AfterScroll(*this);
            return true;
        }
    }
    m_atual = antes;
    return false;
}
