// The book check over small databases: a book the engine prepared is clean;
// each kind of problem is found where it is and nowhere else.
#include "book/registros/verificacao.h"
#include "book/regras/motivopreparacao.h"
#include "comum/cenariolivro.h"
#include "config/globais.h"
#include "data/udm.h"
#include <gtest/gtest.h>

namespace {
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);
const QString kLivro = QStringLiteral("A01");

// Formula values that give a formula number `numero` in book kLivro: on the formula, LIVRO holds
// the book code and CODLIVRO the number. On a book line (see Linha), CODLIVRO holds the book code
// and NUMERO the number.
Valores Numerada(int numero) { return {{QStringLiteral("LIVRO"), kLivro}, {QStringLiteral("CODLIVRO"), numero}}; }

// A book line as the assembly writes it; `extra` replaces its values.
Valores Linha(int numero, const QString &pedido, const QDate &data, const Valores &extra = {})
{
    // The defaults make a line with nothing to report: a patient, a prescriber, a CRM with number
    // and state, and a prescription. Each case therefore changes only the field it is about.
    Valores v{{QStringLiteral("LOJA"), kLoja},
              {QStringLiteral("CODLIVRO"), kLivro},
              {QStringLiteral("NUMERO"), numero},
              {QStringLiteral("DATA"), data},
              {QStringLiteral("NOMECLIENTE"), QStringLiteral("Ana Lima")},
              {QStringLiteral("MEDICO"), QStringLiteral("Dr. Paulo Souza")},
              {QStringLiteral("CRM"), QStringLiteral("CRM: 12345 - MG")},
              {QStringLiteral("NPEDIDO"), pedido},
              {QStringLiteral("PRESCRICOES"), QStringLiteral("Fluoxetina 20mg. Qde Cáps:30. Posologia: 1 ao dia")}};
    // Only keys already among the defaults are replaced; a key `extra` names that is not there is
    // dropped, not added. A null QVariant as the value makes that column null.
    for (const auto &e : extra)
        for (auto &b : v)
            if (b.first == e.first)
                b.second = e.second;
    return v;
}

// One order of the period with one formula of the store, numbered `numero`
// (0: no number yet), with a component, and its line when `comLinha`.
void Pedido(CenarioLivro &c, int npedido, const QDate &data, int numero, bool comLinha, const Valores &linha = {})
{
    // `numero` 0 gives the formula no number values at all, so it can stand for "Fórmula sem
    // número"; any other value numbers it in kLivro.
    c.pedido(QStringLiteral("01"), npedido, data).formula(1, numero ? Numerada(numero) : Valores{});
    // The component is what makes the formula count as one the book should hold: the
    // "FormulaNumeradaSemComponentes" case builds formulas without one.
    c.componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
    // The line's order text is station.order.formula, so order 2 gives "01.2.1", the form the
    // expected lists use. Leaving the line out while the formula is numbered yields "Fórmula sem
    // linha".
    if (comLinha)
        c.insere(QStringLiteral("LIVROSC"), Linha(numero, QStringLiteral("01.%1.1").arg(npedido), data, linha));
}

// "Problema|Nº|Pedido" of each problem, in the order listed.
QStringList Resumo(const QList<ProblemaLivro> &problemas)
{
    // A problem tied to no order has an empty third field, e.g. "Número faltando|2|". The list
    // keeps VerificaLivro's order, so the expectations also check the order problems come in.
    QStringList r;
    for (const ProblemaLivro &p : problemas)
        r << QStringLiteral("%1|%2|%3").arg(NomeProblema(p.tipo)).arg(p.numero).arg(p.pedido);
    return r;
}

// A printout's record as an earlier version wrote it (numbers 0: no lines).
void Emissao(const AmbienteTeste &amb, const QString &livro, const char *de, const char *ate, int folha1, int folha2,
             int numero1, int numero2)
{
    // Writes the printout row straight into RMG_EMISSOES. %5 fills both DATAINICIAL and DATAFINAL:
    // it is the quoted date `de` when numero2 is nonzero, and null for a printout without lines.
    // PAGINAS is folha2 - folha1 + 1, so folhas 21 to 36 give 16.
    amb.executa(QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, "
                               "DATAFINAL, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL, PAGINAS, EMITIDO) "
                               "values ('%1', '%2', '%3', '%4', %5, %5, %6, %7, %8, %9, %10, '2026-12-01 10:00')")
                    .arg(kLoja, livro, QLatin1String(de), QLatin1String(ate),
                         numero2 ? QStringLiteral("'%1'").arg(QLatin1String(de)) : QStringLiteral("null"))
                    .arg(folha1)
                    .arg(folha2)
                    .arg(numero1)
                    .arg(numero2)
                    .arg(folha2 - folha1 + 1));
}

struct CasoVerificacao {
    // Becomes the test's name through the generator at the end of INSTANTIATE_TEST_SUITE_P, so it
    // must be unique among the cases.
    const char *nome;
    // Runs after the store and book are set up and before anything is written (grava), so it only
    // adds orders, formulas and lines.
    std::function<void(CenarioLivro &)> monta;
    bool periodoDasLinhas; // no period given: the lines' first and last date
    QStringList esperado;  // "Problema|Nº|Pedido"
};

class VerificacaoTeste : public ::testing::TestWithParam<CasoVerificacao>, public BaseLivro {
protected:
    // Both dates as std::nullopt leave the period to VerificaLivro itself. The
    // FormulaDaLojaSemNumero case depends on this: its unnumbered order of d3 lies between the
    // lines' dates d2 and d4.
    QList<ProblemaLivro> verifica()
    {
        if (GetParam().periodoDasLinhas)
            return VerificaLivro(*dm, std::nullopt, std::nullopt);
        return VerificaLivro(*dm, kInicio, kFim);
    }
};

TEST_P(VerificacaoTeste, ListaOsProblemas)
{
    // Every case starts from the same store with book kLivro; a case without this call is
    // LojaSemLivroConfigurado, which expects LivroNaoConfigurado.
    cenario.loja(kLoja, kLivro, 1);
    GetParam().monta(cenario);
    // The scenario reaches the database only here, so VerificaLivro must come after it.
    cenario.grava();
    const QList<ProblemaLivro> problemas = verifica();
    // On failure the formatted table is printed, to show descriptions and dates the summary leaves
    // out.
    EXPECT_EQ(Resumo(problemas), GetParam().esperado) << TabelaProblemas(problemas).toStdString();
    // A problem with an empty description fails even when its kind, number and order match.
    for (const ProblemaLivro &p : problemas)
        EXPECT_FALSE(p.descricao.isEmpty());
}

// All three dates fall inside kInicio..kFim.
const QDate d2(2024, 3, 2), d3(2024, 3, 3), d4(2024, 3, 4);

INSTANTIATE_TEST_SUITE_P(
    Casos, VerificacaoTeste,
    ::testing::Values(
        CasoVerificacao{"LivroCompleto",
                        [](CenarioLivro &c) {
                            // Numbers 1 and 2 on consecutive orders, each with its line: the book
                            // part of this case is whole.
                            Pedido(c, 1, d2, 1, true);
                            Pedido(c, 2, d3, 2, true);
                            // Not the book's: another laboratory, cleared by the book content,
                            // without components, an order that does not qualify, another book.
                            c.formula(2, {{QStringLiteral("LABORATORIO"), QStringLiteral("Outro Lab")}})
                                .componente(QStringLiteral("A"), 1, QStringLiteral("g"));
                            // An empty book code with number 0 marks the formula as cleared, not
                            // numbered.
                            c.formula(3, {{QStringLiteral("LIVRO"), QString()}, {QStringLiteral("CODLIVRO"), 0}})
                                .componente(QStringLiteral("A"), 1, QStringLiteral("g"));
                            // A formula without any component.
                            c.formula(4);
                            // Numbered 1 in another book (B02): the same number in kLivro is not a
                            // repetition.
                            c.formula(5, {{QStringLiteral("LIVRO"), QStringLiteral("B02")}, {QStringLiteral("CODLIVRO"), 1}})
                                .componente(QStringLiteral("A"), 1, QStringLiteral("g"));
                            // An order of type "Orçamento" does not qualify for the book even with
                            // a component.
                            c.pedido(QStringLiteral("01"), 3, d4, {{QStringLiteral("TIPOPEDIDO"), QStringLiteral("Orçamento")}})
                                .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
                            // Numbers of this book given to an earlier order but not used in this book.
                            c.pedido(QStringLiteral("01"), 9, QDate(2024, 2, 20)).formula(1, Numerada(3));
                        },
                        false,
                        {}},
        CasoVerificacao{"NumeroFaltando",
                        [](CenarioLivro &c) {
                            // Numbers 1 and 4 leave 2 and 3 unused, yet one problem is expected,
                            // at 2: a run of missing numbers is reported once, at its first
                            // number.
                            Pedido(c, 1, d2, 1, true);
                            Pedido(c, 2, d3, 4, true);
                        },
                        false,
                        {QStringLiteral("Número faltando|2|")}},
        // The second formula's line was refused: only the repetition is listed.
        CasoVerificacao{"NumeroRepetido",
                        [](CenarioLivro &c) {
                            // Both formulas carry number 1. The repetition is pinned on the later
                            // order, 01.2.1, not on the one holding the line.
                            Pedido(c, 1, d2, 1, true);
                            Pedido(c, 2, d3, 1, false);
                        },
                        false,
                        {QStringLiteral("Número repetido|1|01.2.1")}},
        CasoVerificacao{"NumeroJaDadoAntesDoPeriodo",
                        [](CenarioLivro &c) {
                            // Station "02" gave number 2 before the period. The period's order 2
                            // reusing it is "Número já usado". In LivroCompleto, by contrast, an
                            // earlier order holds number 3, which no line of the period uses, and
                            // nothing is listed.
                            c.pedido(QStringLiteral("02"), 7, QDate(2024, 2, 28)).formula(1, Numerada(2));
                            Pedido(c, 1, d2, 1, true);
                            Pedido(c, 2, d3, 2, true);
                        },
                        false,
                        {QStringLiteral("Número já usado|2|01.2.1")}},
        CasoVerificacao{"FormulaNumeradaSemLinha",
                        [](CenarioLivro &c) {
                            Pedido(c, 1, d2, 1, true);
                            // Numbered 2 but without a line.
                            Pedido(c, 2, d3, 2, false);
                        },
                        false,
                        {QStringLiteral("Fórmula sem linha|2|01.2.1")}},
        // Numbered formulas whose components were removed since: the one with
        // its line (no prescription) and the one without are both named.
        CasoVerificacao{"FormulaNumeradaSemComponentes",
                        [](CenarioLivro &c) {
                            // The expected list puts number 3's problem before number 2's, so the
                            // order is not by number alone.
                            Pedido(c, 1, d2, 1, true);
                            c.pedido(QStringLiteral("01"), 2, d3).formula(1, Numerada(2));
                            c.insere(QStringLiteral("LIVROSC"),
                                     Linha(2, QStringLiteral("01.2.1"), d3, {{QStringLiteral("PRESCRICOES"), QString()}}));
                            // No component and no line, only the number.
                            c.pedido(QStringLiteral("01"), 3, d4).formula(1, Numerada(3));
                        },
                        false,
                        {QStringLiteral("Fórmula sem linha|3|01.3.1"), QStringLiteral("Linha sem prescrição|2|01.2.1")}},
        // Recorded after the preparation: dated inside the lines' period.
        CasoVerificacao{"FormulaDaLojaSemNumero",
                        [](CenarioLivro &c) {
                            Pedido(c, 1, d2, 1, true);
                            // Unnumbered order 3 without a line, dated between the two lines;
                            // reported with number 0.
                            Pedido(c, 3, d3, 0, false);
                            Pedido(c, 2, d4, 2, true);
                        },
                        true,
                        {QStringLiteral("Fórmula sem número|0|01.3.1")}},
        CasoVerificacao{"LinhasSemPacientePrescritorOuConselho",
                        [](CenarioLivro &c) {
                            // A null patient name.
                            Pedido(c, 1, d2, 1, true, {{QStringLiteral("NOMECLIENTE"), QVariant()}});
                            // A blank prescriber.
                            Pedido(c, 2, d2, 2, true, {{QStringLiteral("MEDICO"), QStringLiteral(" ")}});
                            // A CRM with no number between the label and the state.
                            Pedido(c, 3, d2, 3, true, {{QStringLiteral("CRM"), QStringLiteral("CRM:  - MG")}});
                            // A bare "4321" is not expected among the problems: only the first
                            // three lines are listed.
                            Pedido(c, 4, d2, 4, true, {{QStringLiteral("CRM"), QStringLiteral("4321")}});
                        },
                        true,
                        {QStringLiteral("Linha incompleta|1|01.1.1"), QStringLiteral("Linha incompleta|2|01.2.1"),
                         QStringLiteral("Linha incompleta|3|01.3.1")}}),
    [](const ::testing::TestParamInfo<CasoVerificacao> &i) { return std::string(i.param.nome); });

// A fixture for tests that build their own data instead of taking a CasoVerificacao.
class VerificacaoLivro : public ::testing::Test, public BaseLivro {};

// What the engine prepares is a clean book; a second store's book and an
// order recorded afterwards are told apart.
TEST_F(VerificacaoLivro, LivroPreparadoEstaLimpo)
{
    // Three formulas of order 1 with three laboratories, plus an order of station 02; the
    // preparation below turns what qualifies into the three lines checked at 207.
    cenario.loja(kLoja, kLivro, 10).laboratorio(kLoja, QStringLiteral("Lab Loja"));
    cenario.pedido(QStringLiteral("01"), 1, d2)
        .formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("Lab Loja")}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, {{QStringLiteral("LABORATORIO"), QStringLiteral("Amoxarifado")}})
        .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .formula(3, {{QStringLiteral("LABORATORIO"), QStringLiteral("Outro")}})
        .componente(QStringLiteral("C"), 1, QStringLiteral("g"));
    cenario.pedido(QStringLiteral("02"), 5, d4).formula(1).componente(QStringLiteral("D"), 1, QStringLiteral("g"));
    // Another store's line with the same book code and number 50 must not count against this
    // store.
    cenario.insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), QStringLiteral("99888777000166")},
                                              {QStringLiteral("CODLIVRO"), kLivro},
                                              {QStringLiteral("NUMERO"), 50}});
    cenario.grava();
    // The engine's own preparation of March; what it writes must pass both checks that follow.
    prepara(kInicio, kFim);
    ASSERT_EQ(livro().size(), 3);
    // Clean with the period given and with the period taken from the lines.
    EXPECT_TRUE(VerificaLivro(*dm, kInicio, kFim).isEmpty());
    EXPECT_TRUE(VerificaLivro(*dm, std::nullopt, std::nullopt).isEmpty());

    // An order recorded after the preparation and dated inside the prepared period: grava is
    // chained, so it reaches the database before the check.
    cenario.pedido(QStringLiteral("01"), 2, d3).formula(1).componente(QStringLiteral("E"), 1, QStringLiteral("g")).grava();
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, std::nullopt, std::nullopt);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_EQ(problemas[0].tipo, TipoProblemaLivro::FormulaSemNumero);
    EXPECT_EQ(problemas[0].pedido, QStringLiteral("01.2.1"));
    // The problem carries the order's date, d3.
    EXPECT_EQ(problemas[0].data, d3);
}

// With the complete-address rule on, the orders the preparation passes over
// are not listed; under "SOMENTE CONTROLADOS" only the controlled formulas are.
TEST_F(VerificacaoLivro, SemNumeroSegueAsRegrasDaPreparacao)
{
    cenario.loja(kLoja, kLivro, 1);
    // With SoEnderecoCompleto set, the preparation passes over this order; it must not be listed
    // as unnumbered either.
    cenario.pedido(QStringLiteral("01"), 1, d2, {{QStringLiteral("ENDER2"), QStringLiteral("C")}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
    // Formula 1 is not controlled and formula 2 is. Under "somente controlados" only formula 2
    // should have had a number, so only 01.2.2 is expected.
    cenario.pedido(QStringLiteral("01"), 2, d2)
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2).componente(QStringLiteral("B"), 1, QStringLiteral("g"), {{QStringLiteral("CONTROLADA"), QStringLiteral("S")}});
    cenario.grava();
    // Set after grava, so they affect only VerificaLivro and not how the scenario is written.
    SoEnderecoCompleto = QStringLiteral("S");
    ConteudoLivro = QStringLiteral("somente controlados");
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, kInicio, kFim);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_EQ(problemas[0].pedido, QStringLiteral("01.2.2"));
}

// A book table without its key may hold one number twice: a line left from
// an earlier numbering of the formula.
TEST_F(VerificacaoLivro, NumeroRepetidoNasLinhas)
{
    // Without the primary key, LIVROSC accepts the second line with number 1 at 245.
    amb.executa(QStringLiteral("ALTER TABLE LIVROSC DROP CONSTRAINT PK_LIVROSC"));
    cenario.loja(kLoja, kLivro, 1);
    Pedido(cenario, 1, d2, 1, true);
    Pedido(cenario, 2, d3, 2, false);
    // Order 2's formula has no line of its own (numbered 2, comLinha false); the stale line names
    // it under number 1, so both problems are expected.
    cenario.insere(QStringLiteral("LIVROSC"), Linha(1, QStringLiteral("01.2.1"), d3)).grava();
    EXPECT_EQ(Resumo(VerificaLivro(*dm, kInicio, kFim)), (QStringList{QStringLiteral("Número repetido|1|01.2.1"), QStringLiteral("Fórmula sem linha|2|01.2.1")}));
}

// A volume as an earlier version left it, its printouts' record written
// directly: November's second half printed numbers 7 to 137 again, a
// printout without lines took a folha, numbers were given that no printout
// carries (between two printouts and after the last), and some numbers
// between two printouts were given to nobody.
TEST_F(VerificacaoLivro, VolumeDeUmaVersaoAnterior)
{
    cenario.loja(kLoja, kLivro, 1);
    int npedido = 0;
    // Traced against the printouts below: 150 lies in 1..156 and is fine; 170 and 171 fall between
    // 156 and 200; 241 and 242 come after 210, the last printout's end.
    for (int numero : {150, 170, 171, 241, 242})
        cenario.pedido(QStringLiteral("01"), ++npedido, QDate(2026, 11, 20)).formula(1, Numerada(numero));
    cenario.grava();
    // Printouts 1..156 and 7..137 overlap on 7 to 137, reported once at 7.
    Emissao(amb, kLivro, "2026-11-01", "2026-11-15", 1, 20, 1, 156);
    Emissao(amb, kLivro, "2026-11-16", "2026-11-30", 21, 36, 7, 137);
    // Numbers 0 and 0 give a printout without lines, which still takes folha 37.
    Emissao(amb, kLivro, "2026-12-01", "2026-12-05", 37, 37, 0, 0);
    Emissao(amb, kLivro, "2026-12-06", "2026-12-10", 38, 39, 200, 210);

    // The period is March 2024, yet every 2026 printout and formula is checked: the volume checks
    // read the whole book.
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, kInicio, kFim);
    // Numbers between printouts given to nobody are listed once per run, at 157 and 172. The
    // stretch 211 to 240, after the last printout, is not listed.
    EXPECT_EQ(Resumo(problemas),
              (QStringList{QStringLiteral("Impressão sem linhas|0|"), QStringLiteral("Número em duas impressões|7|"),
                           QStringLiteral("Número sem impressão|170|01.2.1"),
                           QStringLiteral("Número sem impressão|171|01.3.1"),
                           QStringLiteral("Número sem impressão|241|01.4.1"),
                           QStringLiteral("Número sem impressão|242|01.5.1"),
                           QStringLiteral("Número fora das impressões|157|"),
                           QStringLiteral("Número fora das impressões|172|")}))
        << TabelaProblemas(problemas).toStdString();
    const QString tabela = TabelaProblemas(problemas);
    for (const char *texto : {"os números 7 a 137 em duas impressões", "folha 37", "números 157 a 169", "números 172 a 199"})
        EXPECT_TRUE(tabela.contains(QString::fromUtf8(texto), Qt::CaseInsensitive)) << texto << "\n" << tabela.toStdString();
}

// A full book left behind: the store now prints book B02, and book A01's
// formulas of the period that did not fit kept numbers no printout carries.
TEST_F(VerificacaoLivro, LivroAnteriorComNumerosSemImpressao)
{
    // The store is now set to B02, while the formulas of orders 1 and 2 keep numbers of A01.
    cenario.loja(kLoja, QStringLiteral("B02"), 1);
    cenario.pedido(QStringLiteral("01"), 1, QDate(2026, 11, 24)).formula(1, Numerada(240));
    cenario.pedido(QStringLiteral("01"), 2, QDate(2026, 11, 25)).formula(1, Numerada(241));
    cenario.pedido(QStringLiteral("01"), 3, QDate(2026, 11, 25))
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("B02")}, {QStringLiteral("CODLIVRO"), 1}});
    cenario.grava();
    // A01's printout ends at 240, so 240 is carried and 241 is not. Order 3's B02 number 1 is
    // carried by B02's printout of 1..1.
    Emissao(amb, kLivro, "2026-11-01", "2026-11-24", 1, 30, 1, 240);
    Emissao(amb, QStringLiteral("B02"), "2026-11-25", "2026-11-30", 1, 1, 1, 1);
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, kInicio, kFim);
    EXPECT_EQ(Resumo(problemas), QStringList{QStringLiteral("Número sem impressão|241|01.2.1")})
        << TabelaProblemas(problemas).toStdString();
    // The description names the book the number belongs to, not the store's current one.
    EXPECT_TRUE(problemas.value(0).descricao.contains(QStringLiteral("do livro A01"))) << problemas.value(0).descricao.toStdString();
}

TEST_F(VerificacaoLivro, LojaSemLivroConfigurado)
{
    // A line exists but no store book was set up: the check stops at that and reports a single
    // problem.
    cenario.insere(QStringLiteral("LIVROSC"), Linha(1, QStringLiteral("01.1.1"), d2)).grava();
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, std::nullopt, std::nullopt);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_EQ(problemas[0].tipo, TipoProblemaLivro::LivroNaoConfigurado);
}

TEST(TabelaProblemas, ColunasAlinhadas)
{
    // No problems gives a fixed sentence instead of an empty table.
    EXPECT_EQ(TabelaProblemas({}), QStringLiteral("Nenhum problema encontrado no livro.\n"));
    const QString t = TabelaProblemas(
        {{TipoProblemaLivro::NumeroFaltando, 12, QString(), QDate(), QStringLiteral("Falta o número 12.")},
         {TipoProblemaLivro::LinhaIncompleta, 1234, QStringLiteral("01.1040.1"), QDate(2026, 11, 3),
          QStringLiteral("Linha sem nome do paciente.")}});
    // SkipEmptyParts drops the part after the final newline, leaving the heading plus one row per
    // problem.
    const QStringList l = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 3) << t.toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("Problema"))) << t.toStdString();
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("Número faltando")));
    // Each column starts where its heading starts, whatever the width of the values above it.
    EXPECT_EQ(l[2].indexOf(QStringLiteral("01.1040.1")), l[0].indexOf(QStringLiteral("Pedido")));
    EXPECT_EQ(l[2].indexOf(QStringLiteral("03/11/2026")), l[0].indexOf(QStringLiteral("Data")));
    EXPECT_EQ(l[1].indexOf(QStringLiteral("Falta")), l[0].indexOf(QStringLiteral("Descrição")));
    EXPECT_EQ(l[2].indexOf(QStringLiteral("Linha sem")), l[0].indexOf(QStringLiteral("Descrição")));
    // Numbers end where their heading ends.
    const qsizetype fim = l[0].indexOf(QStringLiteral("Nº")) + 2;
    // `fim` is where "Nº" starts plus its 2 characters. "12" ending there starts 2 before it, and
    // "1234" starts 4 before it, so numbers are right-aligned.
    EXPECT_EQ(l[1].indexOf(QStringLiteral("12")) + 2, fim);
    EXPECT_EQ(l[2].indexOf(QStringLiteral("1234")) + 4, fim);
}
} // namespace
