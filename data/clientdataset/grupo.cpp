// The dataset's side of writes in groups: its pending changes described as a
// group writes them, rows given back when a group is refused, and rows kept
// elsewhere found by their key.
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"
#include <algorithm>

// Builds one write per pending row, in row-index order. Rows that are neither inserted nor
// modified are skipped, and so are modified rows when the resolver allows inserts only.
QList<ClientDataSet::MudancaPendente> ClientDataSet::MudancasPendentes() const
{
    garanteLido();
    QList<int> pendentes = m_pendentes;
    // A sorted copy is used, so m_pendentes keeps the order of posting; for example, pending [5,
    // 2] gives writes for row 2 and then row 5.
    std::sort(pendentes.begin(), pendentes.end());
    QList<MudancaPendente> mudancas;
    for (int i : std::as_const(pendentes)) {
        const Linha &l = m_linhas[i];
        MudancaPendente m;
        m.linha = i;
        m.escrita.tabela = m_resolvedor.tabela;
        if (l.situacao == Situacao::Inserida) {
            m.escrita.insercao = true;
            const QList<QVariant> valores = DescompactaLinha(l.valores, m_declarados);
            for (int k = 0; k < m_declarados.size(); ++k) {
                // Invalid or null values are left out, so those columns are not named in the
                // insert at all.
                if (!valores[k].isValid() || valores[k].isNull())
                    continue;
                m.escrita.colunas << m_declarados[k].nome;
                m.escrita.valores << valorParaBanco(valores[k], m_declarados[k]);
            }
        } else if (l.situacao == Situacao::Modificada && !m_resolvedor.somenteInsercao) {
            m.antes = l.originais;
            for (int k = 0; k < m_declarados.size(); ++k)
                if (!MesmoValorCompacto(l.valores, l.originais, k, m_declarados)) {
                    m.escrita.colunas << m_declarados[k].nome;
                    m.escrita.valores << valorParaBanco(ValorCompacto(l.valores, k, m_declarados), m_declarados[k]);
                }
            if (m.escrita.colunas.isEmpty())
                continue; // changed back to what was read: nothing to write
            // The key is taken from the originals, not from the edited values, so a row whose key
            // column was edited is still addressed by the key it was read with.
            for (int k : m_indicesChave)
                m.escrita.chave << valorParaBanco(ValorCompacto(l.originais, k, m_declarados), m_declarados[k]);
        } else {
            continue;
        }
        mudancas.append(m);
    }
    return mudancas;
}

// Puts the given bytes back as the row's values, marks the row unchanged and drops it from the
// pending list. An index outside the cache throws.
void ClientDataSet::RepoeLinha(int linha, const QByteArray &valores)
{
    exigeAtivo();
    garanteLido();
    if (linha < 0 || linha >= m_linhas.size())
        throw EDatabaseError(QStringLiteral("%1: no row %2 to give back").arg(m_nome).arg(linha));
    Linha &l = m_linhas[linha];
    l.valores = valores;
    l.originais.clear();
    l.situacao = Situacao::Inalterada;
    m_pendentes.removeAll(linha);
    m_alteradaDesdeAbertura = true;
    emit mudou();
}

// Reads the key columns, in m_indicesChave order, from compacted row bytes that need not belong to
// this dataset's cache.
QList<QVariant> ClientDataSet::ChaveDaLinhaGuardada(const QByteArray &linha) const
{
    QList<QVariant> chave;
    for (int k : m_indicesChave)
        chave.append(ValorCompacto(linha, k, m_declarados));
    return chave;
}

// A linear scan finds the first cached row whose key values equal chave. tomaRetorno then applies
// retorno to that row and true is returned; false means no row matched.
bool ClientDataSet::TomaRetornoPorChave(const QList<QVariant> &chave, const QList<QVariant> &retorno)
{
    exigeAtivo();
    garanteLido();
    for (int i = 0; i < m_linhas.size(); ++i) {
        if (valoresChave(i) != chave)
            continue;
        tomaRetorno(i, retorno);
        return true;
    }
    return false;
}

// recNo is one-based like RecNo(), so recNo 1 selects index 0. A pending edit is posted or
// cancelled before the move, and an out-of-range number throws.
void ClientDataSet::VaiPara(int recNo)
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    if (recNo < 1 || recNo > m_linhas.size())
        throw EDatabaseError(QStringLiteral("%1: no row %2").arg(m_nome).arg(recNo));
    m_atual = recNo - 1;
    m_eof = false;
    emit mudou();
    if (AfterScroll)
        AfterScroll(*this);
}
