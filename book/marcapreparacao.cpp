/*
 * Keeps one row per store in RMG_PREPARACAO that marks the store's last book preparation: its
 * book, period, station, user, start and end moments. MarcaInicioDaPreparacao writes the row with
 * CONCLUIDA null, and MarcaConclusaoDaPreparacao stamps it. RestauraMarca puts back a mark read
 * earlier with UltimaPreparacao, or deletes the row when there was none. A row whose CONCLUIDA is
 * still null is a run that started and never finished: AvisaSeLivroIncompleto tells the user of
 * the store's own, and PreparacaoEmCurso finds one in any store.
 */
#include "book/marcapreparacao.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/login.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"

namespace {
// The column order is positional. Primeira reads c[0] to c[7] in this order, and both inserts bind
// their values in it, so all three change together.
const QString kColunas = QStringLiteral("LOJA, CODLIVRO, DATAINICIAL, DATAFINAL, ESTACAO, USUARIO, INICIADA, CONCLUIDA");

QString Txt(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

// Only the first row is read. The upserts match on LOJA, which keeps one row per store, and
// PreparacaoEmCurso asks for first 1.
std::optional<MarcaPreparacao> Primeira(const ResultadoConsulta &r)
{
    if (r.linhas.isEmpty())
        return std::nullopt;
    const QList<QVariant> &c = r.linhas.first();
    MarcaPreparacao m;
    m.loja = Txt(c[0]);
    m.codigoLivro = Txt(c[1]);
    m.inicio = c[2].toDate();
    m.fim = c[3].toDate();
    m.estacao = Txt(c[4]);
    m.usuario = Txt(c[5]);
    m.iniciada = c[6].toDateTime();
    // When the column gives no value, concluida stays an invalid QDateTime, the same value
    // RestauraMarca writes back as null.
    m.concluida = c[7].isValid() ? c[7].toDateTime() : QDateTime();
    return m;
}

QString Data(const QDate &d) { return FormataData(d, QStringLiteral("dd/mm/yyyy")); }
} // namespace

void MarcaInicioDaPreparacao(TDM &dm, const QString &codigoLivro, const QDate &inicio, const QDate &fim)
{
    // Firebird's update or insert ... matching (LOJA) replaces the store's row or adds it.
    // CONCLUIDA is written null, so the new run counts as unfinished until it is concluded. The
    // code, station and user are cut to 3, 3 and 60 characters.
    dm.sqlcon1.executa(QStringLiteral("update or insert into RMG_PREPARACAO (") + kColunas
                           + QStringLiteral(") values (?, ?, ?, ?, ?, ?, current_timestamp, null) matching (LOJA)"),
                       {CnpjLoja, Corta(codigoLivro, 3), inicio, fim, Corta(CodEstacao, 3), Corta(NomeUsuario, 60)});
}

void MarcaConclusaoDaPreparacao(TDM &dm)
{
    // Only the timestamp changes. When the store has no row, no row is touched.
    dm.sqlcon1.executa(QStringLiteral("update RMG_PREPARACAO set CONCLUIDA = current_timestamp where LOJA = ?"),
                       {CnpjLoja});
}

void RestauraMarca(TDM &dm, const std::optional<MarcaPreparacao> &anterior)
{
    // There was no mark before the run, so the row the run wrote is removed rather than rewritten.
    if (!anterior) {
        dm.sqlcon1.executa(QStringLiteral("delete from RMG_PREPARACAO where LOJA = ?"), {CnpjLoja});
        return;
    }
    // An invalid moment is bound as a null QVariant, so the column goes back to null, not to some
    // date.
    const auto momento = [](const QDateTime &m) { return m.isValid() ? QVariant(m) : QVariant(); };
    // All eight columns are given, so the row returns exactly as it was read, including a null
    // CONCLUIDA.
    dm.sqlcon1.executa(QStringLiteral("update or insert into RMG_PREPARACAO (") + kColunas
                           + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?) matching (LOJA)"),
                       {CnpjLoja, anterior->codigoLivro, anterior->inicio, anterior->fim, anterior->estacao,
                        anterior->usuario, momento(anterior->iniciada), momento(anterior->concluida)});
}

std::optional<MarcaPreparacao> UltimaPreparacao(TDM &dm)
{
    GaranteTabelasProprias(dm.sqlcon1);
    return Primeira(dm.sqlcon1.consulta(QStringLiteral("select ") + kColunas
                                            + QStringLiteral(" from RMG_PREPARACAO where LOJA = ?"),
                                        {CnpjLoja}));
}

std::optional<MarcaPreparacao> PreparacaoEmCurso(TDM &dm)
{
    // The query is not filtered by store. Unfinished marks of other stations sort first (0 before
    // 1), and then the latest started. Example: this station and another both have unfinished
    // marks, so the other station's mark is returned.
    return Primeira(dm.sqlcon1.consulta(
        QStringLiteral("select first 1 ") + kColunas
            + QStringLiteral(" from RMG_PREPARACAO where CONCLUIDA is null "
                             "order by case when ESTACAO = ? then 1 else 0 end, INICIADA desc"),
        {CodEstacao}));
}

QString TextoLivroIncompleto(const MarcaPreparacao &m)
{
    return QStringLiteral("O livro desta loja está incompleto: a preparação do período de %1 a %2, iniciada em %3 "
                          "na estação %4 (usuário %5), não terminou.\rAs linhas mostradas podem não ser todas as do "
                          "período. Prepare o livro novamente.")
        .arg(Data(m.inicio), Data(m.fim), FormataDataHora(m.iniciada, QStringLiteral("dd/mm/yyyy hh:nn")),
             m.estacao, m.usuario);
}

bool AvisaSeLivroIncompleto(TDM &dm, InterfaceUsuario &ui)
{
    const std::optional<MarcaPreparacao> marca = UltimaPreparacao(dm);
    // No mark, or a finished one: nothing is shown and the result is false.
    if (!marca || marca->terminou())
        return false;
    ui.mostraAviso(QStringLiteral("Livro incompleto"), TextoLivroIncompleto(*marca));
    return true;
}
