#include "book/registros/consultascache.h"
#include "book/regras/errosexecucao.h"
#include "config/erros.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/udm.h"

namespace {
const QChar kSeparador(0x1f);

// A column as the cached copy of its dataset would read it: cut to its declared width.
QString TextoDeclarado(const QVariant &v, const QString &tabela, int indice)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const int largura = Tabela(tabela).campos[indice].tamanho;
    return largura > 0 ? Corta(v.toString(), largura) : v.toString();
}

int IndiceColuna(const QString &tabela, const char *coluna)
{
    const QList<DefCampo> &campos = Tabela(tabela).campos;
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nome == QLatin1String(coluna))
            return i;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(QLatin1String(coluna)));
}
} // namespace

QString ChaveIgualdadeSql(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == QLatin1Char(' '))
        --n;
    return texto.left(n);
}

void ConsultasDaMontagem::leClientes()
{
    m_clientes.emplace();
    const QString tabela = QStringLiteral("CLIENTES");
    const int nome = IndiceColuna(tabela, "NOME"), fone = IndiceColuna(tabela, "FONE"),
              endereco = IndiceColuna(tabela, "ENDERECO"), complemento = IndiceColuna(tabela, "COMPLEMENTO"),
              cidade = IndiceColuna(tabela, "CIDADE"), estado = IndiceColuna(tabela, "ESTADO");
    // The first column is the name as the database itself upper-cases it; the
    // others are the look-up's own, so that a table without one of them fails
    // as the look-up does.
    try {
        // The database's upper-casing first: a look-up that cannot have it fails as a whole.
        leMaiusculas();
        m_dm.sqlcon1.percorre(
            QStringLiteral("Select UPPER(NOME), ") + CamposClientes + QStringLiteral(" from CLIENTES"), {}, nullptr,
            [&](const QList<QVariant> &l) {
                if (l[0].isNull() || l[1 + fone].isNull())
                    return; // NULL equals nothing
                const QString chave = ChaveIgualdadeSql(l[0].toString()) + kSeparador
                                      + ChaveIgualdadeSql(l[1 + fone].toString());
                Candidatos &c = (*m_clientes)[chave];
                if (c.quantos++ == 0)
                    c.primeiro = {TextoDeclarado(l[1 + nome], tabela, nome), TextoDeclarado(l[1 + fone], tabela, fone),
                                  TextoDeclarado(l[1 + endereco], tabela, endereco),
                                  TextoDeclarado(l[1 + complemento], tabela, complemento),
                                  TextoDeclarado(l[1 + cidade], tabela, cidade),
                                  TextoDeclarado(l[1 + estado], tabela, estado)};
            });
    } catch (const EErro &e) {
        if (EncerraExecucao(e)) {
            m_clientes.reset();
            throw; // the connection or the database, not the look-up: the run ends
        }
        m_clientes->clear();
        m_erroClientes = e.mensagem();
    }
}

int ConsultasDaMontagem::clientes(const QString &nome, const QString &fone, ClienteAchado &primeiro)
{
    if (!m_clientes)
        leClientes();
    if (m_erroClientes)
        throw EFirebirdError(*m_erroClientes);
    // The statement's text is Windows-1252: what it cannot carry becomes '?'.
    const QString chave = ChaveIgualdadeSql(maiusculasDoBanco(DeWin1252(ParaWin1252(nome)))) + kSeparador
                          + ChaveIgualdadeSql(DeWin1252(ParaWin1252(fone)));
    const auto it = m_clientes->constFind(chave);
    if (it == m_clientes->constEnd())
        return 0;
    primeiro = it->primeiro;
    return it->quantos;
}

// The database's UPPER of a Windows-1252 text changes each character by
// itself: its table, asked once for every character the charset has, upper-
// cases any name as the database would, with no round trip per name.
void ConsultasDaMontagem::leMaiusculas()
{
    // The charset's small letters: a-z, the accented ones, then one by
    // one those whose capital the charset may not hold (the database
    // refuses those, and they stay as they are).
    auto pergunta = [this](const QString &antes) {
        const ResultadoConsulta r = m_dm.sqlcon1.consulta(
            QStringLiteral("select UPPER(cast(? as varchar(64))) from RDB$DATABASE"), {antes});
        const QString depois = r.linhas.value(0).value(0).toString();
        for (qsizetype i = 0; i < antes.size() && i < depois.size(); ++i)
            m_maiusculas.insert(antes[i], depois[i]);
    };
    QString letras;
    for (int b = 0; b < 256; ++b)
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7) || b == 0x9A || b == 0x9C || b == 0x9E)
            letras += DeWin1252(QByteArray(1, char(b)));
    pergunta(letras);
    for (const char b : {'\x83', '\xAA', '\xB5', '\xBA', '\xDF', '\xFF'}) {
        try {
            pergunta(DeWin1252(QByteArray(1, b)));
        } catch (const EErro &e) {
            if (EncerraExecucao(e))
                throw;
        }
    }
}

QString ConsultasDaMontagem::maiusculasDoBanco(const QString &nome) const
{
    QString maiusculas = nome;
    for (QChar &c : maiusculas)
        c = m_maiusculas.value(c, c);
    return maiusculas;
}

void ConsultasDaMontagem::leCompras()
{
    m_compras.emplace();
    const QString tabela = QStringLiteral("COMPRAS");
    const int componente = IndiceColuna(tabela, "COMPONENTE"), fornecedor = IndiceColuna(tabela, "FORNECEDOR"),
              lote = IndiceColuna(tabela, "LOTE"), fabricacao = IndiceColuna(tabela, "FABRICACAO"),
              validade = IndiceColuna(tabela, "VALIDADE");
    m_dm.sqlcon1.percorre(QStringLiteral("Select ") + CamposCompras + QStringLiteral(" from COMPRAS"), {}, nullptr,
                          [&](const QList<QVariant> &l) {
                              if (l[componente].isNull() || l[fornecedor].isNull() || l[lote].isNull())
                                  return;
                              const QString chave = ChaveIgualdadeSql(l[componente].toString()) + kSeparador
                                                    + ChaveIgualdadeSql(l[fornecedor].toString()) + kSeparador
                                                    + ChaveIgualdadeSql(l[lote].toString());
                              if (m_compras->contains(chave))
                                  return; // the first row the table gives is the one the look-up takes
                              m_compras->insert(chave, {TextoDeclarado(l[componente], tabela, componente),
                                                        TextoDeclarado(l[fornecedor], tabela, fornecedor),
                                                        TextoDeclarado(l[lote], tabela, lote),
                                                        l[fabricacao].toDate(), l[validade].toDate()});
                          });
}

bool ConsultasDaMontagem::compra(const QString &componente, const QString &fornecedor, const QString &lote,
                                 QDate &fabricacao, QDate &validade)
{
    if (!m_compras)
        leCompras();
    auto igual = [](const QString &t) { return ChaveIgualdadeSql(DeWin1252(ParaWin1252(t))); };
    const auto it = m_compras->constFind(igual(componente) + kSeparador + igual(fornecedor) + kSeparador + igual(lote));
    if (it == m_compras->constEnd() || it->componente != componente || it->fornecedor != fornecedor || it->lote != lote)
        return false;
    fabricacao = it->fabricacao;
    validade = it->validade;
    return true;
}
