// The group's block: its text made once from the tables' declarations, and
// the rows it reads from its parameter.
//
// The parameter holds one write after another: a letter for the table, then
// its fields, each a length of four digits and that many bytes (Windows-1252),
// "NULL" for a NULL, "----" for a column the write leaves as it is. An update
// names its key, then every column it may write; a formula's update ends with
// "1" when it numbers (only while the formula has none), else "0". An
// insertion gives every column of the table.
//
// Each update reads the row first and compares the row written with it: a
// column that neither the write nor the row before holds (a trigger's doing)
// puts the write's place in ALTERADAS, and its row is read again. A write
// that finds no row makes the block fail (a division by zero), so the engine
// undoes the whole group.
#include "data/grupoescritas.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <atomic>

namespace {

struct FormaDaTabela {
    char letra;
    const char *tabela;
    bool insercao;
    QStringList gravaveis; // an update's columns; an insertion writes them all
    bool condicaoDeNumero;
};

const QList<FormaDaTabela> &Formas()
{
    static const QList<FormaDaTabela> formas{
        {'A', "PEDIDOS", false, {QStringLiteral("JANOLIVRO"), QStringLiteral("USASUBSTCONTR")}, false},
        {'B', "PEDIFORM", false, {QStringLiteral("LIVRO"), QStringLiteral("CODLIVRO"), QStringLiteral("USASUBSTCONTR")}, true},
        {'C', "COMPEDID", false, {QStringLiteral("JANOLIVRO")}, false},
        {'D', "LIVROSC", true, {}, false},
    };
    return formas;
}

const FormaDaTabela *FormaDe(const QString &tabela)
{
    for (const FormaDaTabela &f : Formas())
        if (tabela == QLatin1String(f.tabela))
            return &f;
    return nullptr;
}

// The columns a write brings back and compares: every declared one but the BLOBs.
QStringList ColunasComparadas(const QString &tabela)
{
    QStringList nomes;
    for (const DefCampo &d : Tabela(tabela).campos)
        if (d.tipo != TipoCampo::Blob)
            nomes << d.nome;
    return nomes;
}

// The columns an insertion gives, in order: the same list.
QStringList ColunasDaForma(const FormaDaTabela &f)
{
    return f.insercao ? ColunasComparadas(QLatin1String(f.tabela)) : f.gravaveis;
}

// One field read from the parameter into `var`; `flag` (when given) says
// whether the write gave it.
QString LeCampo(const QString &var, const QString &flag = QString())
{
    const QString marca = flag.isEmpty() ? QString() : flag + QStringLiteral(" = 1; ");
    return QStringLiteral("N = SUBSTRING(D FROM P FOR 4); P = P + 4; ")
           + (flag.isEmpty() ? QString() : flag + QStringLiteral(" = 0; "))
           + QStringLiteral("IF (N = 'NULL') THEN BEGIN ") + var + QStringLiteral(" = NULL; ") + marca
           + QStringLiteral("END ELSE IF (N <> '----') THEN BEGIN ") + var
           + QStringLiteral(" = SUBSTRING(D FROM P FOR CAST(N AS INTEGER)); P = P + CAST(N AS INTEGER); ") + marca
           + QStringLiteral("END\n");
}

QString ListaDe(const QString &prefixo, int quantos, const QString &separador = QStringLiteral(", "))
{
    QStringList l;
    for (int i = 0; i < quantos; ++i)
        l << prefixo + QString::number(i);
    return l.join(separador);
}

QString Prefixada(const QString &prefixo, const QStringList &nomes)
{
    QStringList l;
    for (const QString &n : nomes)
        l << prefixo + n;
    return l.join(QStringLiteral(", "));
}

QString MontaBloco()
{
    QString declaracoes, corpo;
    const QList<FormaDaTabela> &formas = Formas();
    for (int t = 0; t < formas.size(); ++t) {
        const FormaDaTabela &f = formas[t];
        const QString tabela = QLatin1String(f.tabela);
        const QString x = QString::number(t);
        const QStringList chave = Tabela(tabela).chave;
        const QStringList escritas = ColunasDaForma(f);
        const QStringList comparadas = ColunasComparadas(tabela);
        auto tipo = [&](const QString &coluna) { return QStringLiteral(" TYPE OF COLUMN ") + tabela + QLatin1Char('.') + coluna + QStringLiteral(";\n"); };
        auto k = [&](int i) { return QStringLiteral("K") + x + QLatin1Char('_') + QString::number(i); };
        auto v = [&](int i) { return QStringLiteral("V") + x + QLatin1Char('_') + QString::number(i); };
        auto fl = [&](int i) { return QStringLiteral("F") + x + QLatin1Char('_') + QString::number(i); };
        auto o = [&](int i) { return QStringLiteral("O") + x + QLatin1Char('_') + QString::number(i); };
        auto r = [&](int i) { return QStringLiteral("R") + x + QLatin1Char('_') + QString::number(i); };
        for (int i = 0; i < chave.size(); ++i)
            declaracoes += QStringLiteral("DECLARE ") + k(i) + tipo(chave[i]);
        for (int i = 0; i < escritas.size(); ++i)
            declaracoes += QStringLiteral("DECLARE ") + v(i) + tipo(escritas[i]) + QStringLiteral("DECLARE ") + fl(i)
                           + QStringLiteral(" SMALLINT = 0;\n");
        for (int j = 0; j < comparadas.size(); ++j) {
            if (!f.insercao)
                declaracoes += QStringLiteral("DECLARE ") + o(j) + tipo(comparadas[j]);
            declaracoes += QStringLiteral("DECLARE ") + r(j) + tipo(comparadas[j]);
        }

        corpo += (t == 0 ? QStringLiteral("IF") : QStringLiteral("ELSE IF")) + QStringLiteral(" (T = '")
                 + QLatin1Char(f.letra) + QStringLiteral("') THEN BEGIN\n");
        QStringList retorno;
        for (int j = 0; j < comparadas.size(); ++j)
            retorno << r(j);
        QStringList diferencas;
        if (f.insercao) {
            for (int i = 0; i < escritas.size(); ++i)
                corpo += LeCampo(v(i));
            QStringList valores;
            for (int i = 0; i < escritas.size(); ++i)
                valores << QLatin1Char(':') + v(i);
            corpo += QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + escritas.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ")
                     + comparadas.join(QStringLiteral(", ")) + QStringLiteral(" INTO ") + Prefixada(QStringLiteral(":"), retorno)
                     + QStringLiteral(";\n");
            for (int j = 0; j < comparadas.size(); ++j)
                diferencas << r(j) + QStringLiteral(" IS DISTINCT FROM ") + v(escritas.indexOf(comparadas[j]));
        } else {
            QStringList condicao, antes, atribuicoes;
            for (int i = 0; i < chave.size(); ++i) {
                corpo += LeCampo(k(i));
                condicao << chave[i] + QStringLiteral(" = :") + k(i);
            }
            for (int i = 0; i < escritas.size(); ++i) {
                corpo += LeCampo(v(i), fl(i));
                atribuicoes << escritas[i] + QStringLiteral(" = IIF(:") + fl(i) + QStringLiteral(" = 1, :") + v(i)
                                   + QStringLiteral(", ") + escritas[i] + QLatin1Char(')');
            }
            for (int j = 0; j < comparadas.size(); ++j)
                antes << QLatin1Char(':') + o(j);
            QString onde = condicao.join(QStringLiteral(" AND "));
            if (f.condicaoDeNumero) {
                corpo += QStringLiteral("C = SUBSTRING(D FROM P FOR 1); P = P + 1;\n");
                onde += QStringLiteral(" AND (:C = '0' OR CODLIVRO IS NULL)");
            }
            corpo += QStringLiteral("SELECT ") + comparadas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela
                     + QStringLiteral(" WHERE ") + condicao.join(QStringLiteral(" AND ")) + QStringLiteral(" INTO ")
                     + antes.join(QStringLiteral(", ")) + QStringLiteral(";\n");
            corpo += QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + atribuicoes.join(QStringLiteral(", "))
                     + QStringLiteral(" WHERE ") + onde + QStringLiteral(" RETURNING ") + comparadas.join(QStringLiteral(", "))
                     + QStringLiteral(" INTO ") + Prefixada(QStringLiteral(":"), retorno) + QStringLiteral(";\n");
            corpo += QStringLiteral("IF (ROW_COUNT = 0) THEN Z = 1 / Z;\n");
            for (int j = 0; j < comparadas.size(); ++j) {
                const int i = escritas.indexOf(comparadas[j]);
                diferencas << r(j) + QStringLiteral(" IS DISTINCT FROM ")
                                  + (i < 0 ? o(j)
                                           : QStringLiteral("IIF(") + fl(i) + QStringLiteral(" = 1, ") + v(i)
                                                 + QStringLiteral(", ") + o(j) + QLatin1Char(')'));
            }
        }
        corpo += QStringLiteral("IF (") + diferencas.join(QStringLiteral("\n OR ")) + QStringLiteral(
                                                                                          ") THEN ALTERADAS = ALTERADAS || REGISTROS || ',';\n");
        corpo += QStringLiteral("END\n");
    }
    corpo += QStringLiteral("ELSE Z = 1 / Z;\n");
    return QStringLiteral("EXECUTE BLOCK (D VARCHAR(%1) CHARACTER SET WIN1252 = ?)\n"
                          "RETURNS (ALTERADAS VARCHAR(16000) CHARACTER SET WIN1252, REGISTROS INTEGER)\nAS\n"
                          "DECLARE P INTEGER = 1;\nDECLARE N VARCHAR(4) CHARACTER SET WIN1252;\n"
                          "DECLARE T CHAR(1) CHARACTER SET WIN1252;\nDECLARE C CHAR(1) CHARACTER SET WIN1252;\n"
                          "DECLARE Z INTEGER = 0;\n")
               .arg(GrupoDeEscritas::kCapacidade)
           + declaracoes
           + QStringLiteral("BEGIN\nALTERADAS = '';\nREGISTROS = 0;\n"
                            "Z = RDB$SET_CONTEXT('USER_SESSION', 'RMG_GRUPO_ESCRITA', NULL);\n"
                            "WHILE (P <= CHAR_LENGTH(D)) DO BEGIN\n"
                            "Z = RDB$SET_CONTEXT('USER_SESSION', 'RMG_GRUPO_ESCRITA', REGISTROS); Z = 0;\n"
                            "T = SUBSTRING(D FROM P FOR 1); P = P + 1;\n")
           + corpo + QStringLiteral("REGISTROS = REGISTROS + 1;\nEND\nSUSPEND;\nEND");
}

// A value as the block's field: the text the database converts to the
// column's type as it converts a bound value. False for what a field cannot
// carry (a BLOB, a text past 9999 bytes).
bool TextoDoValor(const QVariant &v, QByteArray &campo)
{
    if (!v.isValid() || v.isNull()) {
        campo = QByteArrayLiteral("NULL");
        return true;
    }
    QByteArray texto;
    switch (v.typeId()) {
    case QMetaType::QString: texto = ParaWin1252(v.toString()); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: texto = QByteArray::number(v.toLongLong()); break;
    case QMetaType::Double: texto = QByteArray::number(v.toDouble(), 'g', 17); break;
    case QMetaType::QDate: texto = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); break;
    case QMetaType::QTime: texto = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); break;
    case QMetaType::QDateTime:
        texto = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        break;
    default: return false;
    }
    if (texto.size() > 9999)
        return false;
    campo = QByteArray::number(texto.size()).rightJustified(4, '0') + texto;
    return true;
}

} // namespace

namespace {
std::atomic<quint64> g_enviados{0};
}

quint64 GrupoDeEscritas::enviados() { return g_enviados.load(); }

const QString &GrupoDeEscritas::textoDoBloco()
{
    static const QString texto = MontaBloco();
    return texto;
}

// An insertion sends NULL for a column it leaves empty, where the statement
// alone leaves it out and the column takes its default: a table whose columns
// have defaults keeps its insertions out of the group.
bool GrupoDeEscritas::aceitaInsercoes()
{
    if (m_insercoesAceitas < 0) {
        const ResultadoConsulta r = m_conexao.consulta(QStringLiteral(
            "select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = 'LIVROSC' and (rf.RDB$DEFAULT_SOURCE is not null or f.RDB$DEFAULT_SOURCE is "
            "not null)"));
        m_insercoesAceitas = !r.linhas.isEmpty() && r.linhas.first().value(0).toInt() == 0 ? 1 : 0;
    }
    return m_insercoesAceitas == 1;
}

bool GrupoDeEscritas::aceita(const EscritaDeLinha &e)
{
    const FormaDaTabela *f = FormaDe(e.tabela);
    if (!f || f->insercao != e.insercao || e.colunas.size() != e.valores.size())
        return false;
    if (e.soSemNumero && !f->condicaoDeNumero)
        return false;
    const QStringList escritas = ColunasDaForma(*f);
    for (const QString &c : e.colunas)
        if (!escritas.contains(c))
            return false;
    QByteArray campo;
    for (const QVariant &v : e.valores)
        if (!TextoDoValor(v, campo))
            return false;
    if (f->insercao)
        return aceitaInsercoes();
    if (e.chave.size() != Tabela(e.tabela).chave.size())
        return false;
    for (const QVariant &v : e.chave)
        if (!v.isValid() || v.isNull() || !TextoDoValor(v, campo))
            return false;
    return true;
}

void GrupoDeEscritas::acrescenta(const EscritaDeLinha &e)
{
    const FormaDaTabela *f = FormaDe(e.tabela);
    QByteArray campo;
    m_dados += f->letra;
    if (!f->insercao)
        for (const QVariant &v : e.chave) {
            TextoDoValor(v, campo);
            m_dados += campo;
        }
    for (const QString &c : ColunasDaForma(*f)) {
        const qsizetype i = e.colunas.indexOf(c);
        if (i < 0) {
            m_dados += f->insercao ? QByteArrayLiteral("NULL") : QByteArrayLiteral("----");
            continue;
        }
        TextoDoValor(e.valores[i], campo);
        m_dados += campo;
    }
    if (f->condicaoDeNumero)
        m_dados += e.soSemNumero ? '1' : '0';
    m_escritas.append(e);
}

ComandoAplicacao GrupoDeEscritas::comandoSozinho(const EscritaDeLinha &e, const QString &retorno)
{
    ComandoAplicacao c;
    const QStringList marcadores(e.colunas.size(), QStringLiteral("?"));
    c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                .arg(e.tabela, e.colunas.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")), retorno);
    c.valores = e.valores;
    return c;
}

void GrupoDeEscritas::descarta()
{
    m_escritas.clear();
    m_dados.clear();
}

ResultadoGrupo GrupoDeEscritas::envia()
{
    ResultadoGrupo r;
    if (m_escritas.isEmpty()) {
        r.aceito = true;
        return r;
    }
    const qsizetype quantas = m_escritas.size();
    if (m_dados.size() > kCapacidade) {
        descarta();
        r.erro = QStringLiteral("The group is larger than one statement takes");
        return r;
    }
    QList<ComandoAplicacao> comandos(1);
    ComandoAplicacao &c = comandos.first();
    c.sql = textoDoBloco();
    c.valores = {m_dados};
    m_dados.clear();
    m_escritas.clear();
    m_conexao.aplica(comandos);
    ++g_enviados;
    if (!c.aceito) {
        r.erro = c.erro;
        r.causa = c.causa;
        // A lock waited for past the timeout: which write met it (the block
        // keeps its place in the connection's context as it goes), so that
        // the one who holds it can be named without waiting again.
        if (r.causa == CausaErro::EsperaDeBloqueioEsgotada) {
            const ResultadoConsulta lida = m_conexao.consulta(
                QStringLiteral("select rdb$get_context('USER_SESSION', 'RMG_GRUPO_ESCRITA') from rdb$database"));
            bool ok = false;
            const int i = lida.linhas.value(0).value(0).toString().toInt(&ok);
            if (ok && i >= 0 && i < quantas)
                r.escritaRecusada = i;
        }
        return r;
    }
    // Committed: a count that differs is the program's fault, never retried.
    if (c.retorno.value(1).toLongLong() != quantas)
        throw EDatabaseError(
            QStringLiteral("The group wrote %1 rows of %2").arg(c.retorno.value(1).toLongLong()).arg(quantas));
    r.aceito = true;
    for (const QString &i : c.retorno.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.alteradas << i.toInt();
    return r;
}
