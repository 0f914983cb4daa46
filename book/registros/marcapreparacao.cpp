/*
 * Keeps one RMG_PREPARACAO row per store, matched on LOJA. A preparation writes the row unfinished
 * at its start and stamps CONCLUIDA at its end, so an interrupted run stays visible. Writes and
 * reads share the column list kColunas, which Primeira reads back by position into
 * MarcaPreparacao, flagging a missing or reversed period. UltimaPreparacao feeds the
 * incomplete-book warning and the defect cleanup, while PreparacaoEmCurso looks across all stores
 * for an unfinished run. LimpaMarcaDefeituosa asks first, then rechecks the row under the
 * preparation lock before deleting it.
 */
#include "book/registros/marcapreparacao.h"
#include "book/regras/motivopreparacao.h"
#include "book/registros/travapreparacao.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/login.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"

namespace {
// Column order shared by every insert and by Primeira's positional reads; reordering it shifts
// every index c[0] to c[7].
const QString kColunas = QStringLiteral("LOJA, CODLIVRO, DATAINICIAL, DATAFINAL, ESTACAO, USUARIO, INICIADA, CONCLUIDA");

QString Txt(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

QString Data(const QDate &d) { return FormataData(d, QStringLiteral("dd/mm/yyyy")); }

QString DataOuNula(const QVariant &v) { return v.isValid() ? Data(v.toDate()) : QStringLiteral("nulo"); }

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
    // A null CONCLUIDA stays an invalid QDateTime, which terminou() reads as unfinished.
    m.concluida = c[7].isValid() ? c[7].toDateTime() : QDateTime();
    // Missing dates are tested before their order. For example, 10/03/2024 to 01/03/2024 gets the
    // reversed-period text, and a null start gets "nulo" in place of a date.
    if (!m.inicio.isValid() || !m.fim.isValid())
        m.defeito = QStringLiteral("o período falta (%1 a %2)").arg(DataOuNula(c[2]), DataOuNula(c[3]));
    else if (m.fim < m.inicio)
        m.defeito = QStringLiteral("o período está invertido (%1 a %2)").arg(Data(m.inicio), Data(m.fim));
    return m;
}
} // namespace

void MarcaInicioDaPreparacao(TDM &dm, const QString &codigoLivro, const QDate &inicio, const QDate &fim)
{
    // INICIADA takes the server's time and CONCLUIDA is set null, so a new start over a finished
    // mark makes it unfinished again. Codes are cut to 3 characters and the user name to 60.
    dm.sqlcon1.executa(QStringLiteral("update or insert into RMG_PREPARACAO (") + kColunas
                           + QStringLiteral(") values (?, ?, ?, ?, ?, ?, current_timestamp, null) matching (LOJA)"),
                       {CnpjLoja, Corta(codigoLivro, 3), inicio, fim, Corta(CodEstacao, 3), Corta(NomeUsuario, 60)});
}

void MarcaConclusaoDaPreparacao(TDM &dm)
{
    dm.sqlcon1.executa(QStringLiteral("update RMG_PREPARACAO set CONCLUIDA = current_timestamp where LOJA = ?"),
                       {CnpjLoja});
}

void RestauraMarca(TDM &dm, const std::optional<MarcaPreparacao> &anterior)
{
    // With no earlier mark, the store's row is deleted, leaving the store as never prepared.
    if (!anterior) {
        dm.sqlcon1.executa(QStringLiteral("delete from RMG_PREPARACAO where LOJA = ?"), {CnpjLoja});
        return;
    }
    // Invalid timestamps are bound as empty QVariants, so an earlier unfinished mark is put back
    // still unfinished.
    const auto momento = [](const QDateTime &m) { return m.isValid() ? QVariant(m) : QVariant(); };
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
    // Over unfinished rows of every store, the sort key puts other stations' rows (0) before this
    // station's (1), then the latest start first. "first 1" keeps a single row.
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
    if (!marca || marca->terminou())
        return false;
    ui.mostraAviso(QStringLiteral("Livro incompleto"), TextoLivroIncompleto(*marca));
    return true;
}

QString TextoMarcaDefeituosa(const MarcaPreparacao &m)
{
    return QStringLiteral("A marca de preparação desta loja (RMG_PREPARACAO: estação %1, usuário %2, iniciada em %3, "
                          "%4) está com defeito: %5.")
        .arg(m.estacao, m.usuario, FormataDataHora(m.iniciada, QStringLiteral("dd/mm/yyyy hh:nn")),
             m.terminou() ? QStringLiteral("terminada") : QStringLiteral("não terminada"), m.defeito);
}

ResultadoLimpezaMarca LimpaMarcaDefeituosa(TDM &dm, InterfaceUsuario &ui)
{
    const std::optional<MarcaPreparacao> antes = UltimaPreparacao(dm);
    // No mark, or a sound one, is reported as without defect and nothing is asked.
    if (!antes || antes->defeito.isEmpty())
        return {LimpezaMarca::SemDefeito, QStringLiteral("A marca de preparação desta loja não tem defeito: nada foi "
                                                         "alterado.")};
    if (!ui.confirma(QStringLiteral("Limpar marca de preparação"),
                     TextoMarcaDefeituosa(*antes)
                         + QStringLiteral("\rLimpar esta marca? O livro e as fórmulas não mudam; depois, prepare o "
                                          "período de novo.")))
        return {LimpezaMarca::Cancelada, QStringLiteral("A marca não foi limpa.")};
    // Under the lock: no preparation writes a mark meanwhile, and the row
    // deleted is still the defective one the pharmacist confirmed.
    TravaPreparacao trava(dm);
    // toma gives back the holder when another station has the lock; the mark is then left
    // untouched.
    if (const std::optional<DetentorTrava> outro = trava.toma())
        return {LimpezaMarca::OutraEstacao, kMsgOutraEstacaoPreparando + outro->texto()
                                                + QStringLiteral(": a marca não foi limpa. Aguarde o término e tente "
                                                                 "novamente.")};
    const std::optional<MarcaPreparacao> agora = UltimaPreparacao(dm);
    // The mark is read again under the lock and must still be defective, with the same start time
    // and station. Otherwise it changed after the question, and nothing is deleted.
    if (!agora || agora->defeito.isEmpty() || agora->iniciada != antes->iniciada || agora->estacao != antes->estacao)
        return {LimpezaMarca::SemDefeito, QStringLiteral("A marca de preparação desta loja mudou desde a pergunta: "
                                                         "nada foi alterado.")};
    // The delete repeats the defect test in SQL, so a row that is sound by then is kept.
    dm.sqlcon1.executa(QStringLiteral("delete from RMG_PREPARACAO where LOJA = ? and (DATAINICIAL is null or "
                                      "DATAFINAL is null or DATAFINAL < DATAINICIAL)"),
                       {CnpjLoja});
    trava.libera();
    return {LimpezaMarca::Limpa, QStringLiteral("Marca de preparação com defeito limpa. Prepare o livro de novo.")};
}
