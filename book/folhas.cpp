/*
 * Keeps the folha numbering of the store's book. Each printout is recorded in RMG_EMISSOES and the
 * next folha in RMG_LIVROS; before printing, the code decides where a new period's folhas begin
 * and refuses a period that would reuse folhas or run past the book's last folha.
 * ConfereRegraDasFolhas checks a period before its preparation and, when the check passes, stores
 * the allowed restart in g_recomeco. ImprimeLivroComFolhas then takes that restart once through
 * RecomecoDoPeriodo, runs the report, and in the report's check callback works out the last folha,
 * refuses a book that is too full, and records the printout. The preparation's `encerra` runs once
 * on every path out of it. SituacaoDoLivro, LacunasESobreposicoes and TabelaEmissoes only read the
 * recorded printouts, for the book's status, its checks and its listing.
 */
#include "book/folhas.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include "reports/desenhorelatorio.h"
#include "reports/urm.h"
#include <QMap>
#include <QScopeGuard>
#include <algorithm>

// Both refusals made by Decide begin with this text, followed by the book code.
const QString kInicioRecusaFolhas = QStringLiteral("Folhas do livro ");

namespace {
// The lines of a message are separated by a carriage return.
const QString CR = QStringLiteral("\r");

// An invalid date is shown as a dash, so a period with an open end still reads as text.
QString Data(const QDate &d) { return d.isValid() ? FormataData(d, QStringLiteral("dd/mm/yyyy")) : QStringLiteral("—"); }

QString Periodo(const QDate &inicio, const QDate &fim) { return Data(inicio) + QStringLiteral(" a ") + Data(fim); }

// Equal ends give the singular: (5, 5) gives "folha 5", while (5, 8) gives "folhas 5 a 8".
QString Folhas(int primeira, int ultima)
{
    return primeira == ultima ? QStringLiteral("folha %1").arg(primeira)
                              : QStringLiteral("folhas %1 a %2").arg(primeira).arg(ultima);
}

// The restart a passed check allowed, for the assembly of the same period.
struct RecomecoPendente {
    // A folha of 0 means that no restart was allowed.
    QDate inicio, fim;
    int folha = 0;
} g_recomeco;

int RecomecoDoPeriodo(const QDate &inicio, const QDate &fim)
{
    // The stored restart counts only for exactly the same start and end; it is cleared in every
    // case. So it serves at most one printout, and a period that differs from the checked one
    // starts with 0, with no restart.
    const int folha = g_recomeco.inicio == inicio && g_recomeco.fim == fim ? g_recomeco.folha : 0;
    g_recomeco = {};
    return folha;
}

// The order of these columns is the order of the indexes LeEmissao reads.
const QString kColunasEmissao = QStringLiteral(
    "ID, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, "
    "NUMEROFINAL, PAGINAS, EMITIDO, USUARIO, ESTACAO");

// The next folha of a store's book, recorded after a printout or set by the pharmacist.
const QString kGravaProximaFolha = QStringLiteral(
    "update or insert into RMG_LIVROS (LOJA, CODLIVRO, PROXIMAFOLHA) values (?, ?, ?) matching (LOJA, CODLIVRO)");

EmissaoLivro LeEmissao(const QList<QVariant> &c)
{
    EmissaoLivro e;
    e.id = c[0].toInt();
    e.codigoLivro = c[1].toString().trimmed();
    e.periodoInicial = c[2].toDate();
    e.periodoFinal = c[3].toDate();
    e.dataInicial = c[4].toDate();
    e.dataFinal = c[5].toDate();
    e.folhaInicial = c[6].toInt();
    e.folhaFinal = c[7].toInt();
    e.numeroInicial = c[8].toLongLong();
    e.numeroFinal = c[9].toLongLong();
    e.paginas = c[10].toInt();
    e.emitida = c[11].toDateTime();
    e.usuario = c[12].toString().trimmed();
    e.estacao = c[13].toString().trimmed();
    return e;
}

// The latest printout of a book: the one that ends furthest into the volume.
std::optional<EmissaoLivro> Ultima(const QList<EmissaoLivro> &emissoes)
{
    // The printout with the highest final folha wins; on a tie, the higher id wins. An empty list
    // gives nullopt.
    std::optional<EmissaoLivro> u;
    for (const EmissaoLivro &e : emissoes)
        if (!u || e.folhaFinal > u->folhaFinal || (e.folhaFinal == u->folhaFinal && e.id > u->id))
            u = e;
    return u;
}

// Where a new printout of [inicio, fim] begins, or why it may not.
struct DecisaoFolhas {
    // An empty `recusa` means the printout may go ahead, starting at primeiraFolha.
    QString recusa;
    int primeiraFolha = 0;
};

DecisaoFolhas Decide(TDM &dm, const QString &codigo, const QDate &inicio, const QDate &fim, int recomeco)
{
    const QList<EmissaoLivro> emissoes = EmissoesDaLoja(dm, codigo);
    // A restart is refused only when it falls strictly inside an earlier printout, after its first
    // folha and up to its last. With a printout on folhas 10 to 14, a restart at 12 is refused
    // (the message proposes 10 or 15), while 10 or 15 is accepted. A restart at 10 replaces that
    // printout, since GravaEmissao deletes every printout from the new first folha on.
    if (recomeco > 0) {
        for (const EmissaoLivro &e : emissoes)
            if (e.folhaInicial < recomeco && recomeco <= e.folhaFinal)
                return {kInicioRecusaFolhas + codigo
                            + QStringLiteral(": a folha %1 está no meio da impressão do período %2 (%3): nada foi "
                                             "feito.")
                                  .arg(recomeco)
                                  .arg(Periodo(e.periodoInicial, e.periodoFinal), Folhas(e.folhaInicial, e.folhaFinal))
                            + CR
                            + QStringLiteral("Recomece na folha %1 (esta impressão substitui aquela e as seguintes) ou "
                                             "na folha %2.")
                                  .arg(e.folhaInicial)
                                  .arg(e.folhaFinal + 1),
                        0};
        return {QString(), recomeco};
    }
    const std::optional<EmissaoLivro> ultima = Ultima(emissoes);
    // With no printout yet, or a period that starts after the last printout's period, the folhas
    // simply continue from ProximaFolha.
    if (!ultima || inicio > ultima->periodoFinal)
        return {QString(), ProximaFolha(dm, codigo)};
    // A period that starts where the last printout's period started prints again over that
    // printout's folhas, and replaces it when recorded.
    if (inicio == ultima->periodoInicial)
        return {QString(), ultima->folhaInicial};
    // Any other start would fall inside folhas already given; the refusal names the restart folha
    // that FolhaSugeridaParaRecomeco proposes.
    const int sugestao = FolhaSugeridaParaRecomeco(dm, inicio, fim);
    return {kInicioRecusaFolhas + codigo
                + QStringLiteral(": o período %1 começa antes do fim da última impressão do livro (período %2, %3): "
                                 "nada foi feito.")
                      .arg(Periodo(inicio, fim), Periodo(ultima->periodoInicial, ultima->periodoFinal),
                           Folhas(ultima->folhaInicial, ultima->folhaFinal))
                + CR
                + QStringLiteral("As folhas do livro seguem a ordem dos períodos: imprimir este período agora daria o "
                                 "mesmo número de folha a duas páginas diferentes.")
                + CR
                + QStringLiteral("Para imprimi-lo assim mesmo, recomece as folhas numa folha N: as impressões a partir "
                                 "da folha N são substituídas por esta e devem ser impressas de novo depois dela "
                                 "(sugerida: folha %1). Na linha de comando: livro preparar --recomecar-folha N.")
                      .arg(sugestao),
            0};
}

// The store's lines as a printout: code, first and last date and number.
struct LinhasDoLivro {
    QString codigo;
    QDate dataInicial, dataFinal;
    qint64 numeroInicial = 0, numeroFinal = 0;
    int quantas = 0;
};

LinhasDoLivro LeLinhas(TDM &dm)
{
    // An aggregate with no group-by returns one row even when the store has no lines; its nulls
    // then read as an empty code, invalid dates and zeros. min(CODLIVRO) takes a single code if
    // the lines hold more than one.
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select min(CODLIVRO), min(DATA), max(DATA), min(NUMERO), max(NUMERO), count(*) from LIVROSC "
                       "where LOJA = ?"),
        {CnpjLoja});
    LinhasDoLivro l;
    if (r.linhas.isEmpty())
        return l;
    const QList<QVariant> &c = r.linhas.first();
    l.codigo = c[0].toString().trimmed();
    l.dataInicial = c[1].toDate();
    l.dataFinal = c[2].toDate();
    l.numeroInicial = c[3].toLongLong();
    l.numeroFinal = c[4].toLongLong();
    l.quantas = c[5].toInt();
    return l;
}

// The last date whose lines all end on a page that still has a folha: the
// place to split the period. Invalid when not even the first date fits.
QDate UltimaDataQueCabe(ClientDataSet *detalhe, const std::vector<int> &paginaDaLinha, int paginasLivres)
{
    // The detail rows are paired by position with the page each line ends on, stopping at
    // whichever list is shorter.
    if (!detalhe || !detalhe->Active())
        return QDate();
    QMap<QDate, int> ultimaPagina; // per date, the page its last line ends on
    int i = 0;
    for (detalhe->First(); !detalhe->Eof() && i < int(paginaDaLinha.size()); detalhe->Next(), ++i) {
        const QDate d = detalhe->FieldByName(QStringLiteral("DATA")).AsDate();
        ultimaPagina[d] = std::max(ultimaPagina.value(d), paginaDaLinha[size_t(i)]);
    }
    QDate cabe;
    int maior = 0;
    // QMap walks the dates in ascending order while keeping the highest page reached so far; the
    // walk stops at the first date that goes past the free pages. With dates ending on pages 2, 4
    // and 6 and 5 free pages, the second date is returned; if the first date already passes 5, the
    // result stays invalid.
    for (auto it = ultimaPagina.cbegin(); it != ultimaPagina.cend(); ++it) {
        maior = std::max(maior, it.value());
        if (maior > paginasLivres)
            break;
        cabe = it.key();
    }
    return cabe;
}

QString MensagemLivroCheio(const LivroDaLoja &livro, int primeira, int paginas, const QDate &cabe)
{
    // Starting at folha 96 with 8 pages in a 100-folha book, the period needs folhas 96 to 103 and
    // 5 remain; the count of free folhas never drops below 0.
    const int ultima = primeira + paginas - 1;
    const int livres = std::max(0, livro.folhas - primeira + 1);
    QString m = QStringLiteral("O livro %1 não tem folhas para este período: nada foi impresso nem gravado.")
                    .arg(livro.codigo)
                + CR
                + QStringLiteral("O período precisa das folhas %1 a %2 (%3 folhas); o livro tem %4 folhas e restam %5.")
                      .arg(primeira)
                      .arg(ultima)
                      .arg(paginas)
                      .arg(livro.folhas)
                      .arg(livres)
                + CR;
    if (cabe.isValid())
        m += QStringLiteral("Cabem neste livro as linhas até %1: prepare o período até essa data e o restante no "
                            "próximo livro.")
                 .arg(Data(cabe));
    else
        m += QStringLiteral("Nenhuma data do período cabe neste livro.");
    return m + CR
           + QStringLiteral("Depois, feche este livro com o Termo de Encerramento, configure o código do próximo livro "
                            "e a quantidade de folhas em ARQUIVO/CONFIGURAÇÃO DO LIVRO e imprima o Termo de Abertura "
                            "do novo livro.");
}

void GravaEmissao(TDM &dm, const EmissaoLivro &e)
{
    // The commands are applied in this order: first every printout of this book from the new first
    // folha on is deleted, so a reprint replaces them; then the new printout is inserted; then the
    // next folha is set to one past its last folha.
    QList<ComandoAplicacao> comandos(3);
    // The printouts from this folha on are replaced by this one.
    comandos[0].sql = QStringLiteral("delete from RMG_EMISSOES where LOJA = ? and CODLIVRO = ? and FOLHAINICIAL >= ?");
    comandos[0].valores = {CnpjLoja, e.codigoLivro, e.folhaInicial};
    comandos[1].sql = QStringLiteral(
        "insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, "
        "FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL, PAGINAS, EMITIDO, USUARIO, ESTACAO) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An invalid date is stored as NULL rather than as a date value.
    const auto data = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    comandos[1].valores = {CnpjLoja,
                           e.codigoLivro,
                           data(e.periodoInicial),
                           data(e.periodoFinal),
                           data(e.dataInicial),
                           data(e.dataFinal),
                           e.folhaInicial,
                           e.folhaFinal,
                           e.numeroInicial,
                           e.numeroFinal,
                           e.paginas,
                           e.emitida,
                           Corta(e.usuario, 60),
                           Corta(e.estacao, 2)};
    comandos[2].sql = kGravaProximaFolha;
    comandos[2].valores = {CnpjLoja, e.codigoLivro, e.folhaFinal + 1};
    dm.sqlcon1.aplica(comandos);
    // The first command the database refused is raised as EFirebirdError, after every command has
    // been applied.
    for (const ComandoAplicacao &c : comandos)
        if (!c.aceito)
            throw EFirebirdError(c.erro, c.causa);
}

} // namespace

QList<EmissaoLivro> EmissoesDaLoja(TDM &dm, const QString &codigo)
{
    // The program's own tables are made sure of before any read.
    GaranteTabelasProprias(dm.sqlcon1);
    QString sql = QStringLiteral("select ") + kColunasEmissao + QStringLiteral(" from RMG_EMISSOES where LOJA = ?");
    ValoresSql valores{CnpjLoja};
    // An empty code lists the printouts of every book of the store.
    if (!codigo.isEmpty()) {
        sql += QStringLiteral(" and CODLIVRO = ?");
        valores << codigo;
    }
    const ResultadoConsulta r = dm.sqlcon1.consulta(sql + QStringLiteral(" order by CODLIVRO, FOLHAINICIAL, ID"), valores);
    QList<EmissaoLivro> emissoes;
    for (const QList<QVariant> &c : r.linhas)
        emissoes << LeEmissao(c);
    return emissoes;
}

int ProximaFolha(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS where LOJA = ? and CODLIVRO = ?"), {CnpjLoja, codigo});
    // A positive next folha stored for the book wins over the printouts.
    if (!r.linhas.isEmpty() && r.linhas.first().value(0).toInt() > 0)
        return r.linhas.first().value(0).toInt();
    const ResultadoConsulta u = dm.sqlcon1.consulta(
        QStringLiteral("select max(FOLHAFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ?"), {CnpjLoja, codigo});
    // With no printouts, max() gives NULL, which reads as 0, so the result is 1, the same as when
    // no row comes back.
    return u.linhas.isEmpty() ? 1 : u.linhas.first().value(0).toInt() + 1;
}

// The result is the refusal text, or an empty string when the folha was stored. The code must not
// be blank, and the folha must be 1 or more and past the last folha already printed: if the last
// printout ends at folha 40, then 40 is refused and 41 is accepted.
QString DefineProximaFolha(TDM &dm, const QString &codigo, int folha)
{
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("Informe o código do livro antes da próxima folha.");
    if (folha < 1)
        return QStringLiteral("A próxima folha do livro deve ser um número a partir de 1.");
    if (const std::optional<EmissaoLivro> u = Ultima(EmissoesDaLoja(dm, codigo)); u && folha <= u->folhaFinal)
        return QStringLiteral("A próxima folha do livro %1 deve ser maior que %2, a última folha já impressa (período "
                              "%3): nada foi alterado.\rPara imprimir de novo a partir de uma folha já usada, "
                              "recomece as folhas ao preparar o período (livro preparar --recomecar-folha N).")
            .arg(codigo)
            .arg(u->folhaFinal)
            .arg(Periodo(u->periodoInicial, u->periodoFinal));
    dm.sqlcon1.executa(kGravaProximaFolha, {CnpjLoja, codigo.trimmed(), folha});
    return QString();
}

LivroDaLoja LeLivroDaLoja(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODIGOLIVRO, QDEFOLHAS from DADOSGER where CGC = ?"), {CnpjLoja});
    LivroDaLoja l;
    // With no DADOSGER row for the store, the code stays empty and the folhas stay 0; a negative
    // count is clamped to 0, and 0 means no folha limit in the checks that read it.
    if (!r.linhas.isEmpty()) {
        l.codigo = r.linhas.first().value(0).toString().trimmed();
        l.folhas = std::max(0, r.linhas.first().value(1).toInt());
    }
    return l;
}

QString ConfereRegraDasFolhas(TDM &dm, const QDate &inicio, const QDate &fim, int recomeco)
{
    // The check uses the book code configured for the store. A passed check stores the period with
    // its restart for the printout that follows; a refusal clears any restart still pending.
    const DecisaoFolhas d = Decide(dm, LeLivroDaLoja(dm).codigo, inicio, fim, recomeco);
    g_recomeco = d.recusa.isEmpty() ? RecomecoPendente{inicio, fim, recomeco} : RecomecoPendente{};
    return d.recusa;
}

// The proposal is the lowest first folha among the printouts whose period ends on or after
// `inicio`, the earliest printout the new period reaches; when no printout qualifies, it is
// ProximaFolha.
int FolhaSugeridaParaRecomeco(TDM &dm, const QDate &inicio, const QDate &)
{
    const QString codigo = LeLivroDaLoja(dm).codigo;
    int sugestao = 0;
    for (const EmissaoLivro &e : EmissoesDaLoja(dm, codigo))
        if (e.periodoFinal >= inicio && (sugestao == 0 || e.folhaInicial < sugestao))
            sugestao = e.folhaInicial;
    return sugestao > 0 ? sugestao : ProximaFolha(dm, codigo);
}

std::optional<EmissaoLivro> ImprimeLivroComFolhas(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QString &relatorio,
                                                  const std::optional<PeriodoImpresso> &periodo)
{
    bool encerrada = false;
    // `encerra` runs the preparation's end at most once, and only when a period with an `encerra`
    // callback was given.
    const auto encerra = [&] {
        if (!encerrada && periodo && periodo->encerra) {
            encerrada = true;
            periodo->encerra();
        }
    };
    // Whatever happens here, the preparation ends: its lines are written.
    const auto encerraSempre = qScopeGuard([&] {
        // The guard swallows whatever `encerra` raises, so an end run during stack unwinding
        // cannot raise a second exception.
        try {
            encerra();
        } catch (...) {
        }
    });
    LivroDaLoja livro = LeLivroDaLoja(dm);
    const LinhasDoLivro linhas = LeLinhas(dm);
    // When the store's lines belong to a book other than the configured one, that book's code is
    // used with 0 folhas, which turns off the full-book check.
    if (!linhas.codigo.isEmpty() && linhas.codigo != livro.codigo)
        livro = {linhas.codigo, 0}; // lines of an earlier book: its size is no longer configured

    EmissaoLivro nova;
    nova.codigoLivro = livro.codigo;
    if (periodo) {
        const DecisaoFolhas d =
            Decide(dm, livro.codigo, periodo->inicio, periodo->fim, RecomecoDoPeriodo(periodo->inicio, periodo->fim));
        if (!d.recusa.isEmpty()) {
            encerra();
            ui.mostraMensagem(d.recusa);
            return std::nullopt;
        }
        nova.folhaInicial = d.primeiraFolha;
        nova.periodoInicial = periodo->inicio;
        nova.periodoFinal = periodo->fim;
    } else {
        // The lines as last assembled: the recorded printout they are, or the next folhas.
        nova.folhaInicial = ProximaFolha(dm, livro.codigo);
        for (const EmissaoLivro &e : EmissoesDaLoja(dm, livro.codigo))
            if (e.dataInicial == linhas.dataInicial && e.dataFinal == linhas.dataFinal
                && e.numeroInicial == linhas.numeroInicial && e.numeroFinal == linhas.numeroFinal)
                nova.folhaInicial = e.folhaInicial;
    }
    nova.dataInicial = linhas.dataInicial;
    nova.dataFinal = linhas.dataFinal;
    nova.numeroInicial = linhas.numeroInicial;
    nova.numeroFinal = linhas.numeroFinal;

    std::optional<EmissaoLivro> gravada;
    // The report receives the first folha through FolhaInicial.
    rm.rvpj1.valores = {{QStringLiteral("FolhaInicial"), nova.folhaInicial}};
    // The report calls this callback once its pages are laid out; returning false stops the
    // printout. With first folha 96 and 8 pages, the last folha is 103, so a 100-folha book is
    // refused, and the message names the last date whose lines fit in its 5 free folhas.
    rm.rvpj1.conferencia = [&](const RelatorioDisposto &paginas) {
        nova.paginas = paginas.paginas();
        nova.folhaFinal = nova.folhaInicial + nova.paginas - 1;
        if (livro.folhas > 0 && nova.folhaFinal > livro.folhas) {
            const QDate cabe = UltimaDataQueCabe(rm.rvdsLivroSC.DataSet, paginas.paginaDeCadaLinha(),
                                                 livro.folhas - nova.folhaInicial + 1);
            encerra();
            ui.mostraMensagem(MensagemLivroCheio(livro, nova.folhaInicial, nova.paginas, cabe));
            return false;
        }
        // A printout is recorded, and returned as `gravada`, only when a period was given and the
        // book had room for it.
        if (periodo) {
            nova.emitida = QDateTime::currentDateTime();
            nova.usuario = NomeUsuario;
            nova.estacao = CodEstacao;
            GravaEmissao(dm, nova);
            gravada = nova;
        }
        encerra();
        return true;
    };
    // The report's values and callback are cleared on every way out, including an exception, so a
    // later report does not inherit them.
    const auto limpa = qScopeGuard([&rm] {
        rm.rvpj1.valores.clear();
        rm.rvpj1.conferencia = nullptr;
    });
    rm.rvpj1.ExecuteReport(relatorio);
    encerra(); // a report the project lacks
    return gravada;
}

SituacaoFolhas SituacaoDoLivro(TDM &dm, const QDate &hoje)
{
    const LivroDaLoja livro = LeLivroDaLoja(dm);
    SituacaoFolhas s;
    s.codigo = livro.codigo;
    s.folhasDoLivro = livro.folhas;
    s.proximaFolha = ProximaFolha(dm, livro.codigo);
    // `cheio` becomes the earliest issue date among the printouts that reach the book's last
    // folha.
    QDate cheio; // when the printout that filled the book was made
    for (const EmissaoLivro &e : EmissoesDaLoja(dm, livro.codigo)) {
        s.folhasUsadas = std::max(s.folhasUsadas, e.folhaFinal);
        if (e.dataInicial.isValid() && (!s.primeiroRegistro.isValid() || e.dataInicial < s.primeiroRegistro))
            s.primeiroRegistro = e.dataInicial;
        if (e.dataFinal.isValid() && (!s.ultimoRegistro.isValid() || e.dataFinal > s.ultimoRegistro))
            s.ultimoRegistro = e.dataFinal;
        if (livro.folhas > 0 && e.folhaFinal >= livro.folhas && (!cheio.isValid() || e.emitida.date() < cheio))
            cheio = e.emitida.date();
    }
    // A book with no folha count given (0) is never complete.
    s.completo = livro.folhas > 0 && s.folhasUsadas >= livro.folhas;
    // The deadline is the first registration plus three months; a complete book takes the day it
    // was filled instead, when that day comes earlier.
    if (s.primeiroRegistro.isValid())
        s.vencimento = s.primeiroRegistro.addMonths(3);
    if (s.completo && cheio.isValid() && (!s.vencimento.isValid() || cheio < s.vencimento))
        s.vencimento = cheio;
    // The deadline is overdue only from the day after it; on the day itself it still holds.
    s.vencido = s.vencimento.isValid() && hoje > s.vencimento;
    return s;
}

QString SituacaoFolhas::texto() const
{
    QStringList l;
    const QString limite = folhasDoLivro > 0 ? QStringLiteral("%1 de %2 folhas").arg(folhasUsadas).arg(folhasDoLivro)
                                             : QStringLiteral("%1 folhas (sem limite: a quantidade de folhas do livro "
                                                              "não foi informada)")
                                                   .arg(folhasUsadas);
    l << QStringLiteral("Folhas do livro %1: %2 usadas; próxima folha: %3.").arg(codigo, limite).arg(proximaFolha);
    // With no printout that has a first date, the text stops after the folha line.
    if (!primeiroRegistro.isValid()) {
        l << QStringLiteral("Nenhum período impresso neste livro ainda.");
        return l.join(QLatin1Char('\n'));
    }
    l << QStringLiteral("Primeiro registro: %1; último: %2.").arg(Data(primeiroRegistro), Data(ultimoRegistro));
    if (completo)
        l << QStringLiteral("O livro está completo: deve ser apresentado agora à autoridade sanitária (desde %1).")
                 .arg(Data(vencimento));
    else
        l << QStringLiteral("Apresentação à autoridade sanitária: até %1 (três meses após o primeiro registro).")
                 .arg(Data(vencimento));
    if (vencido)
        l << QStringLiteral("ATENÇÃO: o prazo de apresentação do livro venceu em %1.").arg(Data(vencimento));
    return l.join(QLatin1Char('\n'));
}

QStringList LacunasESobreposicoes(const QList<EmissaoLivro> &emissoes)
{
    QList<EmissaoLivro> ordem = emissoes;
    // The sort is by book and then by first folha; stable_sort keeps the input order for equal
    // first folhas.
    std::stable_sort(ordem.begin(), ordem.end(), [](const EmissaoLivro &a, const EmissaoLivro &b) {
        return a.codigoLivro != b.codigoLivro ? a.codigoLivro < b.codigoLivro : a.folhaInicial < b.folhaInicial;
    });
    QStringList achados;
    // Only neighbouring printouts of the same book are compared. Folhas 1 to 10 followed by 13 to
    // 20 report "folhas 11 a 12" as not printed; 1 to 10 followed by 9 to 15 report "folhas 9 a
    // 10" as given twice.
    for (int i = 1; i < ordem.size(); ++i) {
        const EmissaoLivro &a = ordem[i - 1];
        const EmissaoLivro &b = ordem[i];
        if (a.codigoLivro != b.codigoLivro)
            continue;
        if (b.folhaInicial > a.folhaFinal + 1)
            achados << QStringLiteral("Livro %1: %2 sem impressão, entre o período %3 e o período %4.")
                           .arg(a.codigoLivro, Folhas(a.folhaFinal + 1, b.folhaInicial - 1),
                                Periodo(a.periodoInicial, a.periodoFinal), Periodo(b.periodoInicial, b.periodoFinal));
        else if (b.folhaInicial <= a.folhaFinal)
            achados << QStringLiteral("Livro %1: %2 dadas a duas impressões, a do período %3 e a do período %4.")
                           .arg(a.codigoLivro, Folhas(b.folhaInicial, std::min(a.folhaFinal, b.folhaFinal)),
                                Periodo(a.periodoInicial, a.periodoFinal), Periodo(b.periodoInicial, b.periodoFinal));
    }
    return achados;
}

QString TabelaEmissoes(const QList<EmissaoLivro> &emissoes)
{
    if (emissoes.isEmpty())
        return QStringLiteral("Nenhuma impressão do livro registrada.\n");
    QList<QStringList> linhas{{QStringLiteral("Livro"), QStringLiteral("Período"), QStringLiteral("Datas das linhas"),
                               QStringLiteral("Folhas"), QStringLiteral("Números"), QStringLiteral("Páginas"),
                               QStringLiteral("Emitido em"), QStringLiteral("Usuário"), QStringLiteral("Estação")}};
    // Folhas are padded to four digits, so 7 to 12 shows as "0007 a 0012"; the first row is the
    // header.
    for (const EmissaoLivro &e : emissoes)
        linhas << QStringList{e.codigoLivro,
                              Periodo(e.periodoInicial, e.periodoFinal),
                              Periodo(e.dataInicial, e.dataFinal),
                              QStringLiteral("%1 a %2").arg(e.folhaInicial, 4, 10, QLatin1Char('0')).arg(e.folhaFinal, 4, 10, QLatin1Char('0')),
                              QStringLiteral("%1 a %2").arg(e.numeroInicial).arg(e.numeroFinal),
                              QString::number(e.paginas),
                              FormataDataHora(e.emitida, QStringLiteral("dd/mm/yyyy hh:nn")),
                              e.usuario,
                              e.estacao};
    return TabelaAlinhada(linhas);
}

// Only the values known from today's book status are inserted; a book with no printout yields an
// empty hash.
QHash<QString, QVariant> ValoresDoTermo(TDM &dm)
{
    const SituacaoFolhas s = SituacaoDoLivro(dm, QDate::currentDate());
    QHash<QString, QVariant> v;
    if (s.folhasUsadas > 0)
        v.insert(QStringLiteral("FolhasUsadas"), s.folhasUsadas);
    if (s.primeiroRegistro.isValid())
        v.insert(QStringLiteral("PrimeiraData"), s.primeiroRegistro);
    if (s.ultimoRegistro.isValid())
        v.insert(QStringLiteral("UltimaData"), s.ultimoRegistro);
    return v;
}
