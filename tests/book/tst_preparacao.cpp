// The preparation run over small databases: which formulas get which numbers,
// which rows are marked, the state programme's item lines, the messages.
#include "comum/cenariolivro.h"
#include "config/globais.h"
#include "book/preparacao/montagem.h"
#include "book/preparacao/preparacao.h"
#include "book/regras/resumopreparacao.h"
#include "book/regras/regraslivro.h"
#include "book/registros/verificacao.h"
#include "config/configuracao.h"
#include "data/udm.h"
#include <gtest/gtest.h>

namespace {
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);

// Fixture joining gtest with BaseLivro, from which amb, dm, ui, cenario, prepara, livro and resumo
// are used below. The helpers added here only read back what a run left in the database or the
// fake interface; they change nothing.
class PreparacaoTeste : public ::testing::Test, public BaseLivro {
protected:
    // "LIVRO|CODLIVRO" of a formula; a NULL reads "nulo".
    QString formula(const QString &estacao, int npedido, int nformula) const
    {
        // Coalesce makes a NULL read "nulo", so a formula never booked ("nulo|nulo") can be told
        // from one cleared by a run, which the tests expect as "|0". Single quotes in the station
        // are doubled so a station such as "0'" still gives a valid statement.
        return amb.valor(QStringLiteral("select coalesce(LIVRO, 'nulo') || '|' || coalesce(CODLIVRO, 'nulo') from "
                                        "PEDIFORM where ESTACAO = '%1' and NPEDIDO = %2 and NFORMULA = %3")
                             .arg(QString(estacao).replace(QLatin1Char('\''), QStringLiteral("''")))
                             .arg(npedido)
                             .arg(nformula));
    }
    // Reads one flag column of an order, by default JANOLIVRO, the mark that the order went into
    // the book. The tests compare an unmarked order with QString(). The column name goes into the
    // statement as given.
    QString marcaPedido(const QString &estacao, int npedido, const char *coluna = "JANOLIVRO") const
    {
        return amb.valor(QStringLiteral("select %1 from PEDIDOS where ESTACAO = '%2' and NPEDIDO = %3")
                             .arg(QLatin1String(coluna), estacao)
                             .arg(npedido));
    }
    // The book report was shown last, over the store's lines in the order given.
    bool relatorioPedido(const QString &ordem = QStringLiteral("' ORDER BY Numero"),
                         const QString &cabecalho = QStringLiteral("LIVRO DE REGISTRO DE RECEITUÁRIO MÉDICO GERAL")) const
    {
        // Holds only if three things are true: the book query is open, its text is exactly the
        // store's SELECT followed by the given tail, and the last report shown contains the
        // heading. The default tail starts with the quote that closes the LOJA literal.
        return dm->sqlLivroSC.Active()
               && dm->sqlLivroSC.CommandText == QStringLiteral("SELECT * FROM LIVROSC WHERE LOJA = '") + kLoja + ordem
               && !ui.relatorios.isEmpty() && ui.relatorios.last().texto.contains(cabecalho);
    }
};

// Numbering walks the qualifying orders by DATAPEDIDO, ESTACAO, NPEDIDO, the order shown in the
// query text of the empty-period test. Only formulas with no number receive one, starting at the
// store's number. Each other order is filtered out by date, type, doctor or council.
TEST_F(PreparacaoTeste, ManterNumerosNumeraAsSemNumeroNaOrdemDoPercurso)
{
    // The store's book code is A01, and 100 is the first number handed out. Orders are added out
    // of walk order, so the expected numbers show the walk's sort and not the insertion order.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("02"), 5, QDate(2024, 3, 10))
        .formula(1).componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
        .formula(2, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 7}})
        .componente(QStringLiteral("Lactose"), 100, QStringLiteral("QSP"))
        .pedido(QStringLiteral("01"), 9, QDate(2024, 3, 10))
        .formula(1).componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"))
        .pedido(QStringLiteral("03"), 1, QDate(2024, 3, 2), {{QStringLiteral("TIPOPEDIDO"), QStringLiteral("Repos")}})
        .formula(1).componente(QStringLiteral("Melatonina"), 3, QStringLiteral("mg"))
        // Cleared by an earlier run: keeps its 0 and gets no line.
        .pedido(QStringLiteral("01"), 7, QDate(2024, 3, 3))
        .formula(1, {{QStringLiteral("LIVRO"), QString()}, {QStringLiteral("CODLIVRO"), 0}})
        .componente(QStringLiteral("Zinco"), 10, QStringLiteral("mg"))
        // Orders that do not qualify.
        .pedido(QStringLiteral("01"), 2, QDate(2024, 4, 1)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 3, QDate(2024, 3, 5), {{QStringLiteral("TIPOPEDIDO"), QStringLiteral("Orcamento")}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 4, QDate(2024, 3, 5), {{QStringLiteral("MEDICO"), QString()}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 6, QDate(2024, 3, 5), {{QStringLiteral("CONSELHOPROFISSIONAL"), QStringLiteral("   ")}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 8, QDate(2024, 3, 5), {{QStringLiteral("MEDICO"), QVariant()}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();

    // Walk: 03.1 dated 2 March comes first and gets 100. 01.7 dated 3 March keeps its 0. 01.9 and
    // 02.5 share 10 March, so station 01 comes before 02 and they get 101 and 102.
    prepara(kInicio, kFim);

    EXPECT_EQ(formula(QStringLiteral("03"), 1, 1), QStringLiteral("A01|100"));
    // The earlier clear left LIVRO empty and CODLIVRO 0. The run does not number it again.
    EXPECT_EQ(formula(QStringLiteral("01"), 7, 1), QStringLiteral("|0"));
    EXPECT_EQ(formula(QStringLiteral("01"), 9, 1), QStringLiteral("A01|101"));
    EXPECT_EQ(formula(QStringLiteral("02"), 5, 1), QStringLiteral("A01|102"));
    // Already numbered before the run, so it keeps 7. It takes no number from the 100 sequence.
    EXPECT_EQ(formula(QStringLiteral("02"), 5, 2), QStringLiteral("A01|7"));
    // Orders 2 (April), 3 (Orcamento), 4 (empty MEDICO), 6 (blank council) and 8 (NULL MEDICO) are
    // all excluded. None is numbered or marked.
    for (int n : {2, 3, 4, 6, 8}) {
        EXPECT_EQ(formula(QStringLiteral("01"), n, 1), QStringLiteral("nulo|nulo")) << n;
        EXPECT_EQ(marcaPedido(QStringLiteral("01"), n), QString()) << n;
    }
    EXPECT_EQ(marcaPedido(QStringLiteral("02"), 5), QStringLiteral("S"));
    // Five components belong to qualifying orders: two in 02.5 and one each in 01.9, 03.1 and
    // 01.7. The cleared order's component is therefore marked even though its formula gets no book
    // line.
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from COMPEDID where JANOLIVRO = 'S'")), QStringLiteral("5"));
    // The April order's single component stays unmarked.
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from COMPEDID where NPEDIDO = 2 and JANOLIVRO is null")),
              QStringLiteral("1"));

    // Lines are sorted by number. The cleared formula 01.7.1 is absent, so there are four lines,
    // and the pre-numbered 7 comes first.
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("7|02.5.2"), QStringLiteral("100|03.1.1"),
                                    QStringLiteral("101|01.9.1"), QStringLiteral("102|02.5.1")}));
    // There are two phases: the preparation, then the assembly. Each maximum is 4 here, which
    // matches both the four qualifying orders and the four lines written.
    EXPECT_EQ(ui.titulosProgresso, (QStringList{QStringLiteral("Preparando Livro"), QStringLiteral("Montando Livro")}));
    EXPECT_EQ(ui.maximosProgresso, (QList<int>{4, 4}));
    // Each order is shown as it is walked, with a two-digit year and station.number.
    EXPECT_TRUE(ui.pedidos.contains(QStringLiteral("Data: 02/03/24   Pedido: 03.1")));
    EXPECT_FALSE(ui.progressoVisivel);
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(relatorioPedido());
    // After the run every dataset it used has been closed.
    EXPECT_FALSE(dm->cdsPedidos.Active() || dm->cdsPediform.Active() || dm->cdsCompedid.Active()
                 || dm->cdsItens.Active() || dm->DadosGer.Active() || dm->LivroSC.Active());
}

// A second run over the period keeps the numbers given and gives the
// formulas added since numbers after the book's highest: none is given twice.
TEST_F(PreparacaoTeste, SegundaExecucaoNaoRepeteNumeros)
{
    // The first run numbers the two orders 100 and 101. This is the state that the second run must
    // not repeat.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    ASSERT_EQ(livro(), (QStringList{QStringLiteral("100|01.1.1"), QStringLiteral("101|01.2.1")}));

    // Added after the first run: 01.3 without a number, and 01.4 already carrying 300. That is
    // above anything the run gave.
    cenario.pedido(QStringLiteral("01"), 3, QDate(2024, 3, 20)).formula(1).componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 4, QDate(2024, 3, 21)).formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 300}})
        .componente(QStringLiteral("D"), 1, QStringLiteral("g"))
        .grava();
    // The book table is emptied so the second run writes all of its lines again. The messages are
    // cleared so the check below sees only the second run.
    amb.executa(QStringLiteral("delete from LIVROSC"));
    ui.mensagens.clear();
    prepara(kInicio, kFim);

    // The book's numbers go on after the highest it has given (300), never
    // back over a number already given.
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("A01|100"));
    // 301 is one past 300, the highest number in use. It is not 102, which would be one past the
    // last number the first run gave.
    EXPECT_EQ(formula(QStringLiteral("01"), 3, 1), QStringLiteral("A01|301"));
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("100|01.1.1"), QStringLiteral("101|01.2.1"),
                                    QStringLiteral("300|01.4.1"), QStringLiteral("301|01.3.1")}));
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(relatorioPedido());
}

TEST_F(PreparacaoTeste, RenumerarLimpaSoOLaboratorioDaLoja)
{
    // A formula already booked with A01 and 50. The lambda below changes the number and adds a
    // laboratory.
    const Valores numerada = {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 50}};
    // Copies the base values and overwrites the value of the second pair, which relies on CODLIVRO
    // staying second. It then appends LABORATORIO with the given value, which may be NULL.
    auto com = [&](const QVariant &lab, int numero) {
        Valores v = numerada;
        v[1].second = numero;
        v << qMakePair(QStringLiteral("LABORATORIO"), lab);
        return v;
    };
    // The setting differs from the store's registered laboratory. This shows the run clears by the
    // store's laboratory and leaves the setting as it was.
    LaboratorioPadrao = QStringLiteral("Outro");
    // Only formula 1.1 has exactly "Lab Central". Amoxarifado, NULL, the capitalised name, "Outro
    // Lab" and the April order all keep their numbers.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .laboratorio(kLoja, QStringLiteral("Lab Central"))
        .laboratorio(QStringLiteral("99888777000166"), QStringLiteral("Amoxarifado"))
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, com(QStringLiteral("Lab Central"), 50)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, com(QStringLiteral("Amoxarifado"), 52)).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .formula(3, com(QVariant(), 53)).componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        // The store's laboratory in capitals: the walk compares to the
        // letter and would not number it again, so the clear leaves it too.
        .formula(4, com(QStringLiteral("LAB CENTRAL"), 51)).componente(QStringLiteral("D"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3))
        .formula(1, com(QStringLiteral("Outro Lab"), 54)).componente(QStringLiteral("E"), 1, QStringLiteral("g"))
        // Outside the period: keeps its number.
        .pedido(QStringLiteral("01"), 3, QDate(2024, 4, 3))
        .formula(1, com(QStringLiteral("Lab Central"), 55)).componente(QStringLiteral("F"), 1, QStringLiteral("g"))
        .grava();

    // The third argument asks for renumbering, so matching formulas in the period are cleared and
    // numbered again from the store's 100.
    prepara(kInicio, kFim, true);

    // The store's laboratory is handed to the run; the setting stays.
    EXPECT_EQ(LaboratorioPadrao, QStringLiteral("Outro"));
    // Its 50 was cleared, and it became the first formula numbered afresh.
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("A01|100"));
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 2), QStringLiteral("A01|52"));
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 3), QStringLiteral("A01|53"));
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 4), QStringLiteral("A01|51"));
    EXPECT_EQ(formula(QStringLiteral("01"), 2, 1), QStringLiteral("A01|54"));
    EXPECT_EQ(formula(QStringLiteral("01"), 3, 1), QStringLiteral("A01|55"));
    // Order 1 has the freshly numbered formula, so it is marked. Order 2's only formula kept a
    // number from another laboratory, so neither the order nor its component E is marked.
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 1), QStringLiteral("S"));
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 2), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select JANOLIVRO from COMPEDID where COMPONENTE = 'E'")), QString());
    // The book: the other laboratories' formulas are in it too, with the numbers they had.
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("51|01.1.4"), QStringLiteral("52|01.1.2"),
                                    QStringLiteral("53|01.1.3"), QStringLiteral("54|01.2.1"),
                                    QStringLiteral("100|01.1.1")}));
}

TEST_F(PreparacaoTeste, RenumerarSemLaboratorioDaLojaLimpaSoOLaboratorioVazio)
{
    // No laboratory is registered for the store in this scenario. The setting's "Lab Central" is
    // not used for the clear, so only the empty-string laboratory is cleared.
    LaboratorioPadrao = QStringLiteral("Lab Central");
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 60}, {QStringLiteral("LABORATORIO"), QString(QLatin1String(""))}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 61}, {QStringLiteral("LABORATORIO"), QStringLiteral("Lab Central")}})
        .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim, true);
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("A01|100"));
    // "Lab Central" here matches only the setting, not a store registration, so the formula keeps
    // 61.
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 2), QStringLiteral("A01|61"));
    EXPECT_EQ(LaboratorioPadrao, QStringLiteral("Lab Central"));
}

TEST_F(PreparacaoTeste, FalhaAoLimparNumerosEncerraARodada)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, {{QStringLiteral("LABORATORIO"), QString(QLatin1String(""))}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    // This database trigger rejects any PEDIFORM update that sets CODLIVRO to NULL. It makes the
    // renumbering clear fail on its first row.
    amb.executa(QStringList{QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
                            QStringLiteral("CREATE TRIGGER T_RECUSA FOR PEDIFORM BEFORE UPDATE AS BEGIN "
                                           "IF (NEW.CODLIVRO IS NULL) THEN EXCEPTION E_RECUSA; END")});
    // The expected result: one error text, no order marked, no progress phase started, no book
    // query opened and no report. The run stops at the failed clear.
    prepara(kInicio, kFim, true);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Erro ao tentar limpar código dos pedidos!")});
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 1), QString());
    EXPECT_TRUE(ui.titulosProgresso.isEmpty());
    EXPECT_FALSE(dm->sqlLivroSC.Active());
    EXPECT_TRUE(ui.relatorios.isEmpty());
}

// One case of the book-content setting and the formulas it should number.
struct CasoConteudo {
    // Value given to ConteudoLivro, compared below in mixed case and as empty.
    const char *conteudo;
    const char *numeradas; // per formula 1..4: N numbered, C cleared
};

class ConteudoLivroTeste : public PreparacaoTeste, public ::testing::WithParamInterface<CasoConteudo> {};

// Formula 1 holds a component marked "SIM", formula 2 one marked "NAO", formula 3 lowercase "sim",
// and formula 4 is flagged USASUBSTCONTR before the run. The setting decides which of them are
// numbered and which are cleared.
TEST_P(ConteudoLivroTeste, NumeraOuLimpaPelaSubstanciaControlada)
{
    ConteudoLivro = QString::fromUtf8(GetParam().conteudo);
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1).componente(QStringLiteral("Clonazepam"), 2, QStringLiteral("mg"), {{QStringLiteral("CONTROLADA"), QStringLiteral("SIM")}})
        .componente(QStringLiteral("Lactose"), 1, QStringLiteral("QSP"))
        .formula(2).componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"), {{QStringLiteral("CONTROLADA"), QStringLiteral("NAO")}})
        // Lower-case "s" is not a controlled mark.
        .formula(3).componente(QStringLiteral("Ginkgo"), 80, QStringLiteral("mg"), {{QStringLiteral("CONTROLADA"), QStringLiteral("sim")}})
        // Marked controlled before the run.
        .formula(4, {{QStringLiteral("USASUBSTCONTR"), QStringLiteral("S")}}).componente(QStringLiteral("Magnésio"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);

    QString obtido;
    // Numbered formulas start from 100 in walk order, so any of them reads "A01|1..". A formula
    // left NULL would give '?', so the expected strings also prove that no formula is left
    // untouched.
    for (int f = 1; f <= 4; ++f) {
        const QString v = formula(QStringLiteral("01"), 1, f);
        obtido += v == QStringLiteral("|0") ? QLatin1Char('C') : v.startsWith(QStringLiteral("A01|1")) ? QLatin1Char('N') : QLatin1Char('?');
    }
    EXPECT_EQ(obtido, QString::fromUtf8(GetParam().numeradas));
    // The order is flagged because it holds a controlled formula. Formula 1 gets the flag from its
    // "SIM" component, formula 4 keeps the flag it had, and formula 3's lowercase mark gives none.
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 1, "USASUBSTCONTR"), QStringLiteral("S"));
    EXPECT_EQ(amb.linhas(QStringLiteral("select NFORMULA from PEDIFORM where USASUBSTCONTR = 'S' order by NFORMULA")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
}

// "Somente Controlados" in mixed case still selects controlled formulas only. An empty setting
// behaves like SOMENTE NAO CONTROLADOS.
INSTANTIATE_TEST_SUITE_P(Valores, ConteudoLivroTeste,
                         ::testing::Values(CasoConteudo{"COMPLETO", "NNNN"}, CasoConteudo{"Somente Controlados", "NCCN"},
                                           CasoConteudo{"SOMENTE NAO CONTROLADOS", "CNNC"}, CasoConteudo{"", "CNNC"}));

TEST_F(PreparacaoTeste, EnderecoIncompletoDeixaOPedidoDeFora)
{
    // Turns on the complete-address rule. The scenario sets ENDER2 to "X" on order 1, and the run
    // treats that address as incomplete.
    SoEnderecoCompleto = QStringLiteral("sim");
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2), {{QStringLiteral("ENDER2"), QStringLiteral("X")}})
        .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    // Order 1 is left unnumbered and unmarked, and order 2 takes the first number, 100. A left-out
    // order therefore uses no number.
    prepara(kInicio, kFim);
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 1), QString());
    EXPECT_EQ(formula(QStringLiteral("01"), 2, 1), QStringLiteral("A01|100"));
    // Still shown and counted.
    EXPECT_EQ(ui.pedidos.first(), QStringLiteral("Data: 02/03/24   Pedido: 01.1"));
    EXPECT_EQ(ui.progresso.mid(0, 2), (QList<int>{1, 2}));
}

TEST_F(PreparacaoTeste, SemPedidosNoPeriodoDuasMensagensENadaMais)
{
    // The only order is dated 29 February, one day before the period, so nothing qualifies.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 2, 29)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    ASSERT_EQ(ui.mensagens.size(), 2);
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("aviso"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Tombario: Não há pedidos neste período!!!"));
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral"));
    // The second message is the query used. It shows the filter: type Pedido or Repos, dates
    // written month/day/year, a council that is not blank after removing spaces, and a doctor that
    // is neither empty nor NULL. Rows are sorted by date, station and number.
    EXPECT_EQ(ui.mensagens[1].texto,
              QStringLiteral("Select * from PEDIDOS where ((TIPOPEDIDO = 'Pedido') or (TIPOPEDIDO = 'Repos')) and "
                             "(DATAPEDIDO between '03/01/2024' and '03/31/2024')and (CONSELHOPROFISSIONAL is not null) and "
                             "(REPLACE(CONSELHOPROFISSIONAL,' ','') <> '') and (MEDICO <> '') and (MEDICO is not NULL) "
                             "order by DATAPEDIDO, ESTACAO, NPEDIDO"));
    // With nothing to book, the run writes no line, starts no progress, opens no book query and
    // shows no report.
    EXPECT_TRUE(livro().isEmpty());
    EXPECT_TRUE(ui.titulosProgresso.isEmpty());
    EXPECT_FALSE(dm->sqlLivroSC.Active());
    EXPECT_TRUE(ui.relatorios.isEmpty());
    EXPECT_FALSE(dm->cdsPedidos.Active() || dm->cdsPediform.Active() || dm->cdsItens.Active());
}

TEST_F(PreparacaoTeste, AspasNaEstacaoNaoMudamOsComandos)
{
    // Quotes in both the book code and the station. The expected values show they reach the
    // database as written instead of breaking the statements.
    cenario.loja(kLoja, QStringLiteral("A'1"), 100)
        .pedido(QStringLiteral("0'"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    EXPECT_EQ(formula(QStringLiteral("0'"), 1, 1), QStringLiteral("A'1|100"));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|0'.1.1")});
}

TEST_F(PreparacaoTeste, ComponenteRecusadoMostraAMensagemESegue)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1)
        .componente(QStringLiteral("Quebrado"), 1, QStringLiteral("g"))
        .grava();
    // This trigger rejects the update of the component named "Quebrado", so saving that order's
    // components fails.
    amb.executa(QStringList{QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
                            QStringLiteral("CREATE TRIGGER T_RECUSA FOR COMPEDID BEFORE UPDATE AS BEGIN "
                                           "IF (NEW.COMPONENTE = 'Quebrado') THEN EXCEPTION E_RECUSA; END")});
    prepara(kInicio, kFim);
    // The refusal's text, then the database's reason (the trigger's exception).
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos().first().startsWith(
        QStringLiteral("Não foi possível salvar os dados!\rFavor localizar o pedido 01.1 e verificar se "
                       "há algum problema nos dados fornecidos.\rClasse    : EDatabaseError\rMensagem  : "
                       "Must apply updates before refreshing data\r")))
        << ui.textos().first().toStdString();
    EXPECT_TRUE(ui.textos().first().contains(QStringLiteral("recusado")));
    EXPECT_TRUE(ui.textos().first().endsWith(QStringLiteral("\rNº Pedido : 01.1.1")));
    // The refusal does not stop the run. The formula is still numbered, and its line is written.
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("A01|100"));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|01.1.1")});
}

class FarmaciaDeMinasTeste : public PreparacaoTeste {
protected:
    // The store's code is FM1 with number 10. Order 1 has two items and one formula. Order 2 has
    // one item and an empty UFCONSELHO.
    void cenarioComItens()
    {
        cenario.loja(kLoja, QStringLiteral("FM1"), 10)
            .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
            .item(QStringLiteral("P1"), QStringLiteral("Dipirona 500mg"), 2.5, QStringLiteral("CX"))
            .item(QStringLiteral("P2"), QStringLiteral("Vitamina C"), 3.5, QStringLiteral("FR"))
            .formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
            .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3), {{QStringLiteral("UFCONSELHO"), QString(QLatin1String(""))}})
            .item(QStringLiteral("P3"), QStringLiteral("Soro"), 1, QStringLiteral("UN"))
            .grava();
    }
};

TEST_F(FarmaciaDeMinasTeste, UmaLinhaPorItemEOLivroDoPrograma)
{
    // Lowercase "s" turns the programme on, as uppercase "S" does in the later test.
    // OrdenarPorCodLivro changes the report's sort.
    ProgramaFarmaciaDeMinas = QStringLiteral("s");
    OrdenarPorCodLivro = QStringLiteral("sim");
    cenarioComItens();
    prepara(kInicio, kFim);

    // Item lines are numbered 11 to 13, one past the store's 10. Quantities 2.5 and 3.5 show as 2
    // and 4, so halves go to the even neighbour. An empty UFCONSELHO leaves "12345/" in the doctor
    // text and an empty CRM column.
    EXPECT_EQ(livro(QStringLiteral("NUMERO, CODLIVRO, NPEDIDO, PRESCRICOES, CONTROLADO, CONFERIDO, NOMECLIENTE, "
                                   "MEDICO, CRM, COMPLEMENTO, DATA")),
              (QStringList{QStringLiteral("11|FM1|01.1|Dipirona 500mg   Qde:2 CX| |S|ANA LIMA (para: Ana Lima)|"
                                          "Dr. Paulo Souza (CRM: 12345/MG)|CRM: 12345 - MG|31999990000|2024-03-02"),
                           QStringLiteral("12|FM1|01.1|Vitamina C   Qde:4 FR| |S|ANA LIMA (para: Ana Lima)|"
                                          "Dr. Paulo Souza (CRM: 12345/MG)|CRM: 12345 - MG|31999990000|2024-03-02"),
                           QStringLiteral("13|FM1|01.2|Soro   Qde:1 UN| |S|ANA LIMA (para: Ana Lima)|"
                                          "Dr. Paulo Souza (CRM: 12345/)||31999990000|2024-03-03")}));
    // No formula is numbered or marked.
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(marcaPedido(QStringLiteral("01"), 1), QString());
    // Only the preparation phase runs. There is no assembly, and the formula lines are not
    // written.
    EXPECT_EQ(ui.titulosProgresso, QStringList{QStringLiteral("Preparando Livro")});
    // The report sorts by CODLIVRO, NUMERO, DATA and carries the programme's heading.
    EXPECT_TRUE(relatorioPedido(QStringLiteral("' ORDER BY CODLIVRO,NUMERO,DATA"),
                                QStringLiteral("PROGRAMA FARMÁCIA DE MINAS")));
    EXPECT_TRUE(ui.relatorios.last().texto.contains(QStringLiteral("Dipirona 500mg")));
    EXPECT_FALSE(dm->LivroSC.Active());
}

TEST_F(FarmaciaDeMinasTeste, OutroValorEscreveItensEPassaParaAMontagem)
{
    // An empty value turns the programme off. Item lines are still written, then the assembly
    // runs.
    ProgramaFarmaciaDeMinas = QString();
    cenarioComItens();
    cenario.pedido(QStringLiteral("01"), 3, QDate(2024, 3, 4))
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("FM1")}, {QStringLiteral("CODLIVRO"), 40}})
        .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    // The assembly replaced the item lines by the booked formulas' lines.
    EXPECT_EQ(livro(), QStringList{QStringLiteral("40|01.3.1")});
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(ui.titulosProgresso, (QStringList{QStringLiteral("Preparando Livro"), QStringLiteral("Montando Livro")}));
    EXPECT_TRUE(relatorioPedido());
}

TEST_F(FarmaciaDeMinasTeste, LinhaRecusadaEDescartadaEAsSeguintesTentam)
{
    ProgramaFarmaciaDeMinas = QStringLiteral("S");
    cenarioComItens();
    // No book code, so CODLIVRO has no value (a preparation is refused before
    // the run; the run alone shows what a refused line does).
    ResumoPreparacao r;
    // Calls the run directly with an empty book code and zeros. This is a preparation that the
    // helper would refuse before the run.
    PreparaLivros(*dm, ui, kInicio, kFim, false, {QString(), 0, 0}, r);
    QStringList esperadas;
    // Each of the three item lines fails twice: first the database field error, then the save
    // error with the line's number, 1 to 3. Each line is attempted even though the one before it
    // failed.
    for (int n = 1; n <= 3; ++n)
        esperadas << QStringLiteral("Field 'CODLIVRO' must have a value")
                  << QStringLiteral("3) Erro tentando salvar registro na tabela LivroSC.\rLoja......: %1\rCodLivro: "
                                    "\rNúmero...: %2")
                         .arg(kLoja)
                         .arg(n);
    EXPECT_EQ(ui.textos(), esperadas);
    EXPECT_TRUE(livro().isEmpty());
}
// Renumbering keeps the numbers of the "Amoxarifado" and NULL-laboratory
// formulas; the formulas numbered afresh skip them.
TEST_F(PreparacaoTeste, RenumerarPulaOsNumerosMantidos)
{
    // The kept numbers 100 and 101 are the same numbers the store would hand out first. Formulas 3
    // and 4 are numbered afresh and must skip them.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .laboratorio(kLoja, QStringLiteral("Lab Central"))
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 100}, {QStringLiteral("LABORATORIO"), QStringLiteral("Amoxarifado")}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 101}, {QStringLiteral("LABORATORIO"), QVariant()}})
        .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .formula(3, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 102}, {QStringLiteral("LABORATORIO"), QStringLiteral("Lab Central")}})
        .componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        .formula(4, {{QStringLiteral("LABORATORIO"), QStringLiteral("Lab Central")}})
        .componente(QStringLiteral("D"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim, true);
    // Formula 3's old 102 was cleared, and it receives 102 again because 100 and 101 are taken.
    // Formula 4 gets 103.
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("100|01.1.1"), QStringLiteral("101|01.1.2"),
                                    QStringLiteral("102|01.1.3"), QStringLiteral("103|01.1.4")}));
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(QLatin1Char('\n')).toStdString();
}

// A formula left without components takes no number, so the book has no gap;
// a later run numbers it once it has components.
TEST_F(PreparacaoTeste, FormulaSemComponentesNaoRecebeNumero)
{
    // Formula 1 has no component at all, so it takes no number, and formula 2 gets 100.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1)
        .formula(2).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|01.1.2")});

    // Adds the missing component straight into COMPEDID. The emptied book makes the second run
    // write every line again.
    amb.executa(QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, QDEDIG, "
                               "UNIDDIG) values ('01', 1, 1, 'A', 'A', 1, 'g')"));
    amb.executa(QStringLiteral("delete from LIVROSC"));
    prepara(kInicio, kFim);
    // The late formula gets 101, after the 100 already given. The book stays without gaps.
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("100|01.1.2"), QStringLiteral("101|01.1.1")}));
}

// A formula numbered in an earlier run whose components were removed since
// (the confirmation deletes components without a name): the book keeps its
// line, with the order's data and no prescription, the check names it, and
// the summary counts it.
TEST_F(PreparacaoTeste, FormulaNumeradaSemComponentesMantemALinha)
{
    // The store's number is 26. Order 02.1006 is booked with 27 and has one component with an
    // empty name, so it stands for a numbered formula with no components.
    cenario.loja(kLoja, QStringLiteral("A01"), 26)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("02"), 1006, QDate(2024, 3, 3), {{QStringLiteral("PACIENTE"), QStringLiteral("Rui Dias")}})
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 27}})
        .componente(QString(QLatin1String("")), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 4)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    prepara(kInicio, kFim);
    // The new numbers follow the book's highest (27).
    EXPECT_EQ(livro(QStringLiteral("NUMERO, NPEDIDO, NOMECLIENTE, MEDICO, PRESCRICOES")),
              (QStringList{QStringLiteral("27|02.1006.1|Rui Dias|Dr. Paulo Souza|"),
                           QStringLiteral("28|01.1.1|Ana Lima|Dr. Paulo Souza|A 1g. Qde Cáps:30. Posologia: 1 ao dia"),
                           QStringLiteral("29|01.2.1|Ana Lima|Dr. Paulo Souza|B 1g. Qde Cáps:30. Posologia: 1 ao dia")}));
    EXPECT_EQ(resumo.linhasSemPrescricao, 1);
    EXPECT_TRUE(resumo.texto().contains(QStringLiteral("Linhas sem prescrição (fórmula numerada sem componentes): 1")));
    // The check over the same period reports exactly this one line as lacking a prescription.
    const QList<ProblemaLivro> problemas = VerificaLivro(*dm, kInicio, kFim);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_EQ(problemas[0].tipo, TipoProblemaLivro::LinhaSemPrescricao);
    EXPECT_EQ(problemas[0].pedido, QStringLiteral("02.1006.1"));
    EXPECT_TRUE(problemas[0].descricao.contains(QStringLiteral("02.1006.1"))) << problemas[0].descricao.toStdString();
}

// The numbers stop at the largest the book can hold: a period that would
// pass it is refused before anything is written, with a message.
TEST_F(PreparacaoTeste, NumeracaoNaoPassaDoMaiorInteiro)
{
    // 2147483646 is one below the largest 32-bit int, 2147483647. Three formulas would need
    // 2147483646, 2147483647 and 2147483648, and the last does not fit.
    cenario.loja(kLoja, QStringLiteral("A01"), 2147483646);
    for (int n = 1; n <= 3; ++n)
        cenario.pedido(QStringLiteral("01"), n, QDate(2024, 3, n)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
    cenario.grava();
    // Refused at the start, before the first number is written.
    EXPECT_EQ(prepara(kInicio, kFim).motivo, MotivoPreparacao::NumerosEsgotados);
    EXPECT_EQ(formula(QStringLiteral("01"), 1, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(formula(QStringLiteral("01"), 2, 1), QStringLiteral("nulo|nulo"));
    EXPECT_EQ(formula(QStringLiteral("01"), 3, 1), QStringLiteral("nulo|nulo"));
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos()[0].contains(QStringLiteral("2147483646")));
    EXPECT_TRUE(ui.relatorios.isEmpty());
    EXPECT_FALSE(ui.progressoVisivel);
}

// Four-digit years reach the statements: a period in 1926 is not 2026, and a
// period ending in 2099 finds its orders.
TEST_F(PreparacaoTeste, PeriodoComAnoDeQuatroDigitos)
{
    // Three orders with the same day and month but years 2026, 1926 and 2099. A two-digit year
    // would confuse the first two.
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2026, 11, 5)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(1926, 11, 5)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 3, QDate(2099, 12, 31)).formula(1).componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        .grava();
    // Only the 1926 order qualifies and gets 100.
    prepara(QDate(1926, 11, 1), QDate(1926, 11, 30));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|01.2.1")});
    amb.executa(QStringLiteral("delete from LIVROSC"));
    // The 2099 order is found, and it gets 101 because 100 is already in use.
    prepara(QDate(2099, 12, 1), QDate(2099, 12, 31));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("101|01.3.1")}); // another period: the book's numbers go on
}

// What the pharmacist reads at the end of a run.
TEST_F(PreparacaoTeste, ResumoDaPreparacao)
{
    // Uppercase "S" also turns on the complete-address rule. Order 3, with ENDER1 "R", is left
    // out.
    SoEnderecoCompleto = QStringLiteral("S");
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 40}}).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3)).formula(1).componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 3, QDate(2024, 3, 4), {{QStringLiteral("ENDER1"), QStringLiteral("R")}})
        .formula(1).componente(QStringLiteral("D"), 1, QStringLiteral("g"))
        .grava();
    // Fresh numbers 100 and 101 go to 01.1.1 and 01.2.1. Together with the kept 40, three lines
    // span 40 to 101. The order left out counts as one in pedidosSemEndereco.
    prepara(kInicio, kFim);
    EXPECT_TRUE(resumo.concluida);
    EXPECT_EQ(resumo.formulasNumeradas, 2);
    EXPECT_EQ(resumo.primeiroNumeroDado, 100);
    EXPECT_EQ(resumo.ultimoNumeroDado, 101);
    EXPECT_EQ(resumo.linhasGravadas, 3);
    EXPECT_EQ(resumo.primeiroNumeroLivro, 40);
    EXPECT_EQ(resumo.ultimoNumeroLivro, 101);
    EXPECT_EQ(resumo.pedidosSemEndereco, 1);
    EXPECT_EQ(resumo.linhasRecusadas, 0);
    EXPECT_EQ(resumo.clientesNaoEncontrados, 3);
    const QString texto = resumo.texto();
    for (const char *trecho : {"Conteúdo do livro (TORVENIA.INI): COMPLETO",
                               "Fórmulas numeradas nesta preparação: 2 (nº 100 a 101)",
                               "Linhas gravadas no livro: 3 (nº 40 a 101)",
                               "Pedidos deixados de fora por endereço incompleto: 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << texto.toStdString();
}

// One settings-file case. The name field becomes the instance name through the lambda below.
struct CasoArquivo {
    const char *nome;
    const char *valor; // nullptr: no line for the setting in the file
    QString descricao;
};

class ConteudoDoArquivoTeste : public PreparacaoTeste, public ::testing::WithParamInterface<CasoArquivo> {};

// The summary and the check say which book content was used, and when the
// settings file gave none or one the program does not know, that it was so.
TEST_P(ConteudoDoArquivoTeste, DescricaoDoConteudoUsado)
{
    // Cleared so the description can come only from the file read below.
    ConteudoLivro.clear(); // as the program starts
    // The file always has the laboratory line. The content line is added only when the case gives
    // a value, so the nullptr case tests an absent key.
    QList<QPair<QString, QString>> ini{{QStringLiteral("LABORATORIO PADRAO"), QStringLiteral("Lab")}};
    if (GetParam().valor)
        ini << QPair<QString, QString>{QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"),
                                       QString::fromUtf8(GetParam().valor)};
    // Writes the lines as a settings file and reads it back. The read must succeed before the
    // description is checked.
    ASSERT_TRUE(LeArquivoConfiguracao(ui, amb.escreveIni(ini)));
    EXPECT_EQ(DescricaoConteudoLivro(), GetParam().descricao);
}

// Lowercase "completo" is shown as COMPLETO. An empty, absent or unknown value each falls back to
// SOMENTE NAO CONTROLADOS, with wording that says which of the three it was.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConteudoDoArquivoTeste,
    ::testing::Values(
        CasoArquivo{"Completo", "completo", QStringLiteral("Conteúdo do livro (TORVENIA.INI): COMPLETO")},
        CasoArquivo{"SoControlados", "SOMENTE CONTROLADOS",
                     QStringLiteral("Conteúdo do livro (TORVENIA.INI): SOMENTE CONTROLADOS")},
        CasoArquivo{"Vazio", "", QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO vazio no TORVENIA.INI: usado "
                                                 "SOMENTE NAO CONTROLADOS")},
        CasoArquivo{"Ausente", nullptr, QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO ausente do "
                                                        "TORVENIA.INI: usado SOMENTE NAO CONTROLADOS")},
        CasoArquivo{"Desconhecido", "TUDO", QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO \"TUDO\" não "
                                                            "reconhecido no TORVENIA.INI: usado SOMENTE NAO CONTROLADOS")}),
    [](const auto &info) { return std::string(info.param.nome); });
} // namespace
