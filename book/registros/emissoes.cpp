/*
 * Reads, checks, records and shows a book's printouts (RMG_EMISSOES) and its next folha
 * (RMG_LIVROS). LeEmissao turns a selected row into an EmissaoLivro and writes into its defeito
 * every value that is out of range or out of order. DefeitoDaEmissao puts a record about to be
 * written through the same check, so GravaEmissao writes only what a later read would accept. The
 * next folha is the larger of the one the pharmacist set and the one after the highest recorded
 * folha, capped at kFolhaMaxima. GravaEmissao recomputes it in the same statement that stores the
 * printout, its page summaries and the store's data.
 */
#include "book/registros/emissoes.h"
#include "book/registros/dadoslojaemissao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include "reports/desenhorelatorio.h"
#include <algorithm>

namespace {
// LeEmissao reads these columns by index in this order (c[0] the ID to c[13] the station), and
// DefeitoDaEmissao rebuilds a row in the same order.
const QString kColunasEmissao = QStringLiteral(
    "ID, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, "
    "NUMEROFINAL, PAGINAS, EMITIDO, USUARIO, ESTACAO");

// A value as stored, in [minimo, maximo]: nothing when it is not, and then
// `defeito` names it with its value ("a folha final (0) está fora da faixa
// de 1 a 999999").
std::optional<qint64> NaFaixa(const QVariant &v, const QString &nome, qint64 minimo, qint64 maximo,
                              QStringList &defeito)
{
    // A value that is not valid counts as missing. A value that is not a number fails toLongLong
    // and is reported with its text as out of range.
    if (!v.isValid()) {
        defeito << nome + QStringLiteral(" falta");
        return std::nullopt;
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok && n >= minimo && n <= maximo)
        return n;
    defeito << QStringLiteral("%1 (%2) está fora da faixa de %3 a %4").arg(nome, v.toString()).arg(minimo).arg(maximo);
    return std::nullopt;
}

int Folha(const QVariant &v, const QString &nome, QStringList &defeito)
{
    // A folha that fails the check reads as 0, below any folha in range, and its message goes into
    // defeito.
    return int(NaFaixa(v, nome, kFolhaMinima, kFolhaMaxima, defeito).value_or(0));
}

EmissaoLivro LeEmissao(const QList<QVariant> &c)
{
    EmissaoLivro e;
    QStringList defeito;
    e.id = c[0].toInt();
    e.codigoLivro = TiraEspacos(c[1].toString());
    e.periodoInicial = c[2].toDate();
    e.periodoFinal = c[3].toDate();
    e.dataInicial = c[4].toDate();
    e.dataFinal = c[5].toDate();
    e.folhaInicial = Folha(c[6], QStringLiteral("a folha inicial"), defeito);
    e.folhaFinal = Folha(c[7], QStringLiteral("a folha final"), defeito);
    e.numeroInicial = c[8].toLongLong();
    e.numeroFinal = c[9].toLongLong();
    e.paginas = c[10].toInt();
    e.emitida = c[11].toDateTime();
    e.usuario = TiraEspacos(c[12].toString());
    e.estacao = TiraEspacos(c[13].toString());
    // This is checked only when both folhas passed, so a bad folha is not reported twice.
    if (e.folhaInicial > 0 && e.folhaFinal > 0 && e.folhaFinal < e.folhaInicial)
        defeito << QStringLiteral("a folha final (%1) é anterior à inicial (%2)").arg(e.folhaFinal).arg(e.folhaInicial);
    // 0 to 0 (or nothing, a record older than its numbers): a printout that
    // holds no number.
    const auto semNumero = [](const QVariant &v) { return !v.isValid() || v.toLongLong() == 0; };
    // The numbers are checked unless both are 0 or both are absent. 0 and 0 passes. NULL and 0
    // reports the missing initial number and the final 0 as out of range. 5 and 3 reports the
    // final number as earlier than the initial.
    if (!(semNumero(c[8]) && semNumero(c[9]) && (c[8].isValid() == c[9].isValid()))) {
        const auto inicial = NaFaixa(c[8], QStringLiteral("o número inicial"), 1, kNumeroMaximo, defeito);
        const auto final_ = NaFaixa(c[9], QStringLiteral("o número final"), 1, kNumeroMaximo, defeito);
        if (inicial && final_ && *final_ < *inicial)
            defeito << QStringLiteral("o número final (%1) é anterior ao inicial (%2)").arg(*final_).arg(*inicial);
    }
    // Every problem found is joined here; the text is empty when nothing was found.
    e.defeito = defeito.join(QStringLiteral("; "));
    return e;
}

// The next folha as the pharmacist set it, or as the last printout left it.
const QString kGravaProximaFolha = QStringLiteral(
    "update or insert into RMG_LIVROS (LOJA, CODLIVRO, PROXIMAFOLHA) values (?, ?, ?) matching (LOJA, CODLIVRO)");
} // namespace

QString TextoFolhas(int primeira, int ultima)
{
    // 3 and 3 give "folha 3"; 3 and 7 give "folhas 3 a 7".
    return primeira == ultima ? QStringLiteral("folha %1").arg(primeira)
                              : QStringLiteral("folhas %1 a %2").arg(primeira).arg(ultima);
}

// An invalid date shows as a dash, so a record without dates still fills its cell.
QString TextoData(const QDate &d) { return d.isValid() ? FormataData(d, QStringLiteral("dd/mm/yyyy")) : QStringLiteral("—"); }

QString TextoPeriodo(const QDate &inicio, const QDate &fim) { return TextoData(inicio) + QStringLiteral(" a ") + TextoData(fim); }

QList<EmissaoLivro> EmissoesDaLoja(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    QString sql = QStringLiteral("select ") + kColunasEmissao + QStringLiteral(" from RMG_EMISSOES where LOJA = ?");
    ValoresSql valores{CnpjLoja};
    // An empty code lists the printouts of every book of the store.
    if (!codigo.isEmpty()) {
        sql += QStringLiteral(" and CODLIVRO = ?");
        valores << codigo;
    }
    // Ordered by book and then by first folha, so each book's printouts come in folha order.
    const ResultadoConsulta r =
        dm.sqlcon1.consulta(sql + QStringLiteral(" order by CODLIVRO, FOLHAINICIAL, ID"), valores);
    QList<EmissaoLivro> emissoes;
    for (const QList<QVariant> &c : r.linhas)
        emissoes << LeEmissao(c);
    return emissoes;
}

QStringList EmissoesDefeituosas(const QList<EmissaoLivro> &emissoes)
{
    QStringList l;
    // One message is added per record whose defeito is not empty; records without a defect add
    // nothing.
    for (const EmissaoLivro &e : emissoes)
        if (!e.defeito.isEmpty())
            l << QStringLiteral("Livro %1: a impressão do período %2 (registro %3, emitida em %4) está registrada com "
                                "defeito: %5.")
                     .arg(e.codigoLivro, TextoPeriodo(e.periodoInicial, e.periodoFinal))
                     .arg(e.id)
                     .arg(FormataDataHora(e.emitida, QStringLiteral("dd/mm/yyyy hh:nn")), e.defeito);
    return l;
}

ProximaFolhaGravada LeProximaFolhaDefinida(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS where LOJA = ? and CODLIVRO = ?"), {CnpjLoja, codigo});
    ProximaFolhaGravada g;
    // With no row, the default the struct holds is returned, with no defect.
    if (r.linhas.isEmpty())
        return g;
    QStringList defeito;
    // A stored value out of range reads as folha 0 and is named in defeito.
    g.folha = Folha(r.linhas.first().value(0), QStringLiteral("a próxima folha"), defeito);
    g.defeito = defeito.join(QStringLiteral("; "));
    return g;
}

int ProximaFolhaDefinida(TDM &dm, const QString &codigo) { return LeProximaFolhaDefinida(dm, codigo).folha; }

int ProximaFolha(int definida, const QList<EmissaoLivro> &emissoes)
{
    // Starting at 1 means a book with no printout starts at folha 1.
    int depoisDaUltima = 1;
    for (const EmissaoLivro &e : emissoes)
        depoisDaUltima = std::max(depoisDaUltima, std::max(e.folhaInicial, e.folhaFinal) + 1);
    // The set folha wins when it is larger: printouts 1 to 10 and 11 to 20 give 21 with 15 set and
    // 30 with 30 set. The result is never above kFolhaMaxima.
    return std::min(int(kFolhaMaxima), std::max(definida, depoisDaUltima));
}

int ProximaFolha(TDM &dm, const QString &codigo)
{
    return ProximaFolha(ProximaFolhaDefinida(dm, codigo), EmissoesDaLoja(dm, codigo));
}

ResultadoProximaFolha ConfereProximaFolha(TDM &dm, const QString &codigo, int folha)
{
    // The checks run in order (code, range, then the recorded printouts), and the first refusal is
    // returned.
    if (TiraEspacos(codigo).isEmpty())
        return {RecusaProximaFolha::SemCodigo, QStringLiteral("Informe o código do livro antes da próxima folha.")};
    if (!FolhaNoLimite(folha))
        return {RecusaProximaFolha::ForaDaFaixa,
                QStringLiteral("A próxima folha do livro deve ser um número de %1 a %2.").arg(kFolhaMinima).arg(kFolhaMaxima)};
    const QList<EmissaoLivro> emissoes = EmissoesDaLoja(dm, TiraEspacos(codigo));
    // Passing 0 as the set folha gives the first folha after every recorded printout, whatever the
    // pharmacist set.
    const int minima = ProximaFolha(0, emissoes);
    // Printouts through folha 20 make 21 the least: asking for 18 is refused with "21 ou maior"
    // and "até 20".
    if (folha < minima)
        return {RecusaProximaFolha::JaImpressa,
                QStringLiteral("A próxima folha do livro %1 deve ser %2 ou maior: as folhas até %3 já foram impressas. "
                               "Nada foi alterado.\rPara imprimir de novo a partir de uma folha já usada, recomece as "
                               "folhas ao preparar o período.")
                    .arg(TiraEspacos(codigo))
                    .arg(minima)
                    .arg(minima - 1)};
    // A default result means the folha is accepted.
    return {};
}

ResultadoProximaFolha DefineProximaFolha(TDM &dm, const QString &codigo, int folha)
{
    ResultadoProximaFolha r = ConfereProximaFolha(dm, codigo, folha);
    // The folha is written only when the check accepts it, under the trimmed code. The upsert
    // creates the book's row when there is none.
    if (!r.recusada())
        dm.sqlcon1.executa(kGravaProximaFolha, {CnpjLoja, TiraEspacos(codigo), folha});
    return r;
}

QString DefeitoDaEmissao(const EmissaoLivro &e)
{
    // Checked as it will be read back: a record the next preparation would
    // refuse is never written.
    return LeEmissao({e.id, e.codigoLivro, e.periodoInicial, e.periodoFinal, e.dataInicial, e.dataFinal,
                      e.folhaInicial, e.folhaFinal, e.numeroInicial, e.numeroFinal, e.paginas, e.emitida,
                      e.usuario, e.estacao})
        .defeito;
}

QString TextoProximaFolha(int definida, const EmissaoLivro &e)
{
    // A printout that ended on folha 40 reports 50 when 50 is set, and 41 when 41 or less is set.
    if (definida > e.folhaFinal + 1)
        return QStringLiteral("Próxima folha do livro: %1, a definida na configuração do livro (esta impressão "
                              "terminou na folha %2).")
            .arg(definida)
            .arg(e.folhaFinal);
    return QStringLiteral("Próxima folha do livro: %1, a seguinte à última desta impressão.").arg(e.folhaFinal + 1);
}

void GravaEmissao(TDM &dm, const EmissaoLivro &e, int substituiDesde, const QByteArray &dados)
{
    // A record with a defect throws before anything is written.
    if (const QString defeito = DefeitoDaEmissao(e); !defeito.isEmpty())
        throw EDatabaseError(QStringLiteral("A impressão do período %1 do livro %2 não foi registrada: %3.")
                                 .arg(TextoPeriodo(e.periodoInicial, e.periodoFinal), e.codigoLivro, defeito),
                             CausaErro::DadosRecusados);
    // In the block, the highest final folha is read before any replaced record is deleted, so
    // replaced records still count. The set next folha stays only when it is above both that +1
    // and this printout's final +1. With 50 set and 40 recorded, a printout of 41 to 45 keeps 50,
    // and one of 41 to 55 makes it 56. SUBSTITUI > 0 deletes the book's records, summaries and
    // store data from that first folha on.
    GaranteTabelasProprias(dm.sqlcon1);
    // An invalid date goes to the database as NULL.
    const auto data = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Page summaries go one per line as Latin-1 bytes. With none, the value is NULL and no summary
    // row is inserted for this printout.
    const QVariant resumos = e.resumos.isEmpty() ? QVariant() : QVariant(e.resumos.join(QLatin1Char('\n')).toLatin1());
    // An empty store record goes as NULL, which DadosDaLojaDaEmissao reads back as an empty array.
    // User and station are cut to their column widths of 60 and 2.
    const QVariant dadosLoja = dados.isEmpty() ? QVariant() : QVariant(dados);
    // One statement, so one commit: the replaced records, the new one, the
    // fingerprints of its pages and the store's data, and the next folha go together.
    dm.sqlcon1.executa(
        QStringLiteral(
            "execute block (LOJA varchar(14) = ?, CODLIVRO varchar(3) = ?, SUBSTITUI integer = ?, "
            "PERIODOINICIAL date = ?, PERIODOFINAL date = ?, DATAINICIAL date = ?, DATAFINAL date = ?, "
            "FOLHAINICIAL integer = ?, FOLHAFINAL integer = ?, NUMEROINICIAL integer = ?, NUMEROFINAL integer = ?, "
            "PAGINAS integer = ?, EMITIDO timestamp = ?, USUARIO varchar(60) = ?, ESTACAO varchar(2) = ?, "
            "RESUMOS blob sub_type text = ?, DADOSLOJA blob = ?) "
            "as declare variable PROXIMA integer; declare variable ULTIMA integer; begin "
            // A next folha the pharmacist set past the recorded folhas stays,
            // unless this printout passes it.
            "select PROXIMAFOLHA from RMG_LIVROS where LOJA = :LOJA and CODLIVRO = :CODLIVRO into :PROXIMA; "
            "select max(FOLHAFINAL) from RMG_EMISSOES where LOJA = :LOJA and CODLIVRO = :CODLIVRO into :ULTIMA; "
            "if (PROXIMA is null or PROXIMA <= coalesce(ULTIMA, 0) + 1 or PROXIMA <= FOLHAFINAL + 1) then "
            "PROXIMA = FOLHAFINAL + 1; "
            "if (SUBSTITUI > 0) then begin "
            "delete from RMG_EMISSOES where LOJA = :LOJA and CODLIVRO = :CODLIVRO and FOLHAINICIAL >= :SUBSTITUI; "
            "delete from RMG_FOLHASEMISSAO where LOJA = :LOJA and CODLIVRO = :CODLIVRO and "
            "FOLHAINICIAL >= :SUBSTITUI; "
            "delete from RMG_DADOSEMISSAO where LOJA = :LOJA and CODLIVRO = :CODLIVRO and "
            "FOLHAINICIAL >= :SUBSTITUI; "
            "end "
            "insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, "
            "FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL, PAGINAS, EMITIDO, USUARIO, ESTACAO) values "
            "(:LOJA, :CODLIVRO, :PERIODOINICIAL, :PERIODOFINAL, :DATAINICIAL, :DATAFINAL, :FOLHAINICIAL, "
            ":FOLHAFINAL, :NUMEROINICIAL, :NUMEROFINAL, :PAGINAS, :EMITIDO, :USUARIO, :ESTACAO); "
            // A record left under the same first folha belongs to no printout now.
            "delete from RMG_FOLHASEMISSAO where LOJA = :LOJA and CODLIVRO = :CODLIVRO and "
            "FOLHAINICIAL = :FOLHAINICIAL; "
            "if (RESUMOS is not null) then insert into RMG_FOLHASEMISSAO (LOJA, CODLIVRO, FOLHAINICIAL, RESUMOS) "
            "values (:LOJA, :CODLIVRO, :FOLHAINICIAL, :RESUMOS); "
            "update or insert into RMG_DADOSEMISSAO (LOJA, CODLIVRO, FOLHAINICIAL, DADOS) values (:LOJA, :CODLIVRO, "
            ":FOLHAINICIAL, :DADOSLOJA) matching (LOJA, CODLIVRO, FOLHAINICIAL); "
            "update or insert into RMG_LIVROS (LOJA, CODLIVRO, PROXIMAFOLHA) values (:LOJA, :CODLIVRO, "
            ":PROXIMA) matching (LOJA, CODLIVRO); "
            "end"),
        {CnpjLoja, e.codigoLivro, substituiDesde, data(e.periodoInicial), data(e.periodoFinal), data(e.dataInicial),
         data(e.dataFinal), e.folhaInicial, e.folhaFinal, e.numeroInicial, e.numeroFinal, e.paginas, e.emitida,
         Corta(e.usuario, 60), Corta(e.estacao, 2), resumos, dadosLoja});
}

std::optional<QStringList> ResumosDaEmissao(TDM &dm, const EmissaoLivro &e)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select RESUMOS from RMG_FOLHASEMISSAO where LOJA = ? and CODLIVRO = ? and FOLHAINICIAL = ?"),
        {CnpjLoja, e.codigoLivro, e.folhaInicial});
    // No row, or a NULL column, gives nothing, the same as a printout recorded without summaries.
    if (r.linhas.isEmpty() || !r.linhas.first().value(0).isValid())
        return std::nullopt;
    const QVariant v = r.linhas.first().value(0);
    // The blob may come back as text or as bytes; bytes are read as Latin-1, as GravaEmissao wrote
    // them.
    const QString texto = v.typeId() == QMetaType::QString ? v.toString() : QString::fromLatin1(v.toByteArray());
    // Empty lines are dropped from the list.
    return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ColunasEmissoes()
{
    // These headers match CelulasEmissao cell for cell.
    return {QStringLiteral("Livro"),   QStringLiteral("Período"), QStringLiteral("Datas das linhas"),
            QStringLiteral("Folhas"),  QStringLiteral("Números"), QStringLiteral("Páginas"),
            QStringLiteral("Emitido em"), QStringLiteral("Usuário"), QStringLiteral("Estação")};
}

QStringList CelulasEmissao(const EmissaoLivro &e)
{
    // Folhas are padded to four digits, so 7 and 12 show as "0007 a 0012".
    return {e.codigoLivro,
            TextoPeriodo(e.periodoInicial, e.periodoFinal),
            TextoPeriodo(e.dataInicial, e.dataFinal),
            QStringLiteral("%1 a %2")
                .arg(e.folhaInicial, 4, 10, QLatin1Char('0'))
                .arg(e.folhaFinal, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1 a %2").arg(e.numeroInicial).arg(e.numeroFinal),
            QString::number(e.paginas),
            FormataDataHora(e.emitida, QStringLiteral("dd/mm/yyyy hh:nn")),
            e.usuario,
            e.estacao};
}

QString TabelaEmissoes(const QList<EmissaoLivro> &emissoes)
{
    // With no printout the result is a sentence, not a table with only its header.
    if (emissoes.isEmpty())
        return QStringLiteral("Nenhuma impressão do livro registrada.\n");
    QList<QStringList> linhas{ColunasEmissoes()};
    for (const EmissaoLivro &e : emissoes)
        linhas << CelulasEmissao(e);
    return TabelaAlinhada(linhas);
}

QStringList ResumosDasPaginas(const RelatorioDisposto &paginas)
{
    QStringList resumos;
    // Pages count from 1, giving one summary per page in order: the list GravaEmissao stores
    // joined by lines.
    for (int p = 1; p <= paginas.paginas(); ++p)
        resumos << paginas.resumoDaPagina(p);
    return resumos;
}
