// A book's numbers are never given twice, whatever the data holds: an
// earlier period renumbered after it grew, numbers out of range on formulas
// or in NUMEROINICIAL, a store's mark without a period, a renumbering's
// clear of a laboratory written in other capitals. Each refusal names what
// it found and changes nothing.
#include "book/registros/marcapreparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/registros/verificacao.h"
#include "comum/cenariolivro.h"
#include "config/globais.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

const QDate kJan(2024, 1, 1), kMeio(2024, 1, 15), kSegunda(2024, 1, 16), kFim(2024, 1, 31);

class NumerosDoLivro : public ::testing::Test, public BaseLivro {
protected:
    NumerosDoLivro()
    {
        cenario.loja(kLoja, QStringLiteral("A01"), 1).grava();
        GaranteTabelasProprias(dm->sqlcon1);
    }
    // An order of one formula of the store's laboratory (none: empty) on `data`.
    void pedido(const QDate &data, const Valores &formula = {})
    {
        Valores v{{QStringLiteral("LABORATORIO"), QString(QLatin1String(""))}};
        for (const auto &c : formula)
            if (c.first == QLatin1String("LABORATORIO"))
                v.first().second = c.second;
            else
                v << c;
        cenario.pedido(QStringLiteral("01"), ++m_pedido, data)
            .formula(1, v)
            .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
        cenario.grava();
    }
    // The refusal's text, empty when the preparation went on.
    QString prepara(const QDate &inicio, const QDate &fim, bool renumerar = false, int recomeco = 0)
    {
        ultimo = BaseLivro::prepara(PedidoPreparacao{inicio, fim, renumerar, recomeco});
        return ultimo.recusada() ? ultimo.texto : QString();
    }
    // Numbers given to more than one formula of the book.
    QString repetidos() const
    {
        return amb.linhas(QStringLiteral("select CODLIVRO from PEDIFORM where LIVRO = 'A01' group by CODLIVRO "
                                         "having count(*) > 1"))
            .join(QLatin1Char(','));
    }
    QList<ProblemaLivro> problemas(TipoProblemaLivro tipo)
    {
        QList<ProblemaLivro> l;
        for (const ProblemaLivro &p : VerificaLivro(*dm, kJan, kFim))
            if (p.tipo == tipo)
                l << p;
        return l;
    }
    ResultadoPreparacao ultimo;
    int m_pedido = 0;
};

// Two halves printed, then orders added to the first half and the first half
// renumbered from folha 1: its numbers would run into the second half's.
// Refused before anything is written, naming the numbers and the formulas
// that carry them; renumbering the whole span as the message says numbers
// every formula once.
TEST_F(NumerosDoLivro, PeriodoAnteriorQueCresceuRenumeradoERecusado)
{
    for (int i = 0; i < 3; ++i)
        pedido(kJan.addDays(i));
    for (int i = 0; i < 3; ++i)
        pedido(kSegunda.addDays(i));
    ASSERT_EQ(prepara(kJan, kMeio), QString());
    ASSERT_EQ(prepara(kSegunda, kFim), QString());
    pedido(kJan.addDays(5));
    pedido(kJan.addDays(6));

    const QStringList antes = tabelas();
    const QString m = prepara(kJan, kMeio, true, 1);
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::NumerosJaDados);
    EXPECT_TRUE(m.contains(QStringLiteral("renumerado a partir do número 1, precisa de 5 números (até o 5), mas os "
                                          "números 4 a 5 já estão em fórmulas de outras datas")))
        << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("01.4.1 de 16/01/2024 com o número 4"))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("renumere de uma vez do início deste período até o fim do último período "
                                          "numerado (01/01/2024 a 31/01/2024), recomeçando as folhas na folha 1")))
        << s(m);
    EXPECT_EQ(tabelas(), antes);

    // Keeping the numbers, the added orders take numbers after the book's highest.
    ASSERT_EQ(prepara(kJan, kMeio, false, 1), QString());
    EXPECT_EQ(repetidos(), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select list(CODLIVRO) from (select CODLIVRO from PEDIFORM where NPEDIDO in "
                                       "(7, 8) order by 1)")),
              QStringLiteral("7,8"));

    ASSERT_EQ(prepara(kJan, kFim, true, 1), QString());
    EXPECT_EQ(repetidos(), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select min(CODLIVRO) || '-' || max(CODLIVRO) || '-' || count(*) from PEDIFORM "
                                       "where LIVRO = 'A01'")),
              QStringLiteral("1-8-8"));
}

// Formulas of later dates numbered by another program without a printout are
// in the way of a renumbering too.
TEST_F(NumerosDoLivro, RenumerarNaoDaNumeroDeFormulaPosterior)
{
    pedido(kJan);
    pedido(kJan.addDays(1));
    ASSERT_EQ(prepara(kJan, kMeio), QString());
    pedido(kSegunda, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 3}});
    pedido(kJan.addDays(2));
    const QStringList antes = tabelas();
    const QString m = prepara(kJan, kMeio, true);
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::NumerosJaDados);
    EXPECT_TRUE(m.contains(QStringLiteral("o número 3 já está"))) << s(m);
    EXPECT_EQ(tabelas(), antes);
}

struct CasoForaDaFaixa {
    const char *nome;
    int numero;
};

class NumeroForaDaFaixa : public NumerosDoLivro, public ::testing::WithParamInterface<CasoForaDaFaixa> {};

// A formula of the book numbered out of range by another program (one of a
// book continued from formulas alone) is named and refuses every preparation:
// never dropped, never taken as the book's highest. The book check names it
// too.
TEST_P(NumeroForaDaFaixa, RecusaENomeiaAFormula)
{
    const int numero = GetParam().numero;
    pedido(QDate(2023, 12, 20), {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 10}});
    pedido(QDate(2023, 12, 21), {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), numero}});
    pedido(kJan);
    pedido(kJan.addDays(1));
    const QStringList antes = tabelas();
    const QString m = prepara(kJan, kFim);
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::ValorForaDaFaixa);
    EXPECT_TRUE(m.contains(QStringLiteral("a fórmula 01.2.1 (pedido de 21/12/2023) tem o número %1").arg(numero)))
        << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("Corrija o número (CODLIVRO)"))) << s(m);
    EXPECT_EQ(tabelas(), antes);

    const QList<ProblemaLivro> p = problemas(TipoProblemaLivro::ValorForaDaFaixa);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.first().pedido, QStringLiteral("01.2.1"));
    EXPECT_EQ(p.first().numero, numero);

    // Corrected, the book continues after its highest number in range.
    amb.executa(QStringLiteral("update PEDIFORM set CODLIVRO = 11 where NPEDIDO = 2"));
    ASSERT_EQ(prepara(kJan, kFim), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select list(CODLIVRO) from (select CODLIVRO from PEDIFORM where NPEDIDO in "
                                       "(3, 4) order by 1)")),
              QStringLiteral("12,13"));
}

INSTANTIATE_TEST_SUITE_P(Casos, NumeroForaDaFaixa,
                         ::testing::Values(CasoForaDaFaixa{"Negativo", -5}, CasoForaDaFaixa{"Zero", 0},
                                           CasoForaDaFaixa{"MaiorInteiro", 2147483647}),
                         [](const auto &info) { return std::string(info.param.nome); });

// A formula of the period numbered out of range is cleared by the period's
// renumbering, which is what the refusal suggests.
TEST_F(NumerosDoLivro, RenumerarLimpaONumeroForaDaFaixaDoPeriodo)
{
    pedido(kJan, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), -5}});
    ASSERT_FALSE(prepara(kJan, kFim).isEmpty());
    ASSERT_EQ(prepara(kJan, kFim, true), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM")), QStringLiteral("1"));
}

// NUMEROINICIAL out of range: the book is not configured, and the value is named.
TEST_F(NumerosDoLivro, NumeroInicialForaDaFaixaNomeado)
{
    pedido(kJan);
    for (const char *valor : {"-5", "0", "2147483647"}) {
        amb.executa(QStringLiteral("update DADOSGER set NUMEROINICIAL = %1").arg(QLatin1String(valor)));
        const QString m = prepara(kJan, kFim);
        EXPECT_EQ(ultimo.motivo, MotivoPreparacao::LivroNaoConfigurado);
        EXPECT_TRUE(m.contains(QStringLiteral("(NUMEROINICIAL, o \"Nº Últ. Fórm.\" mais 1) é %1, fora da faixa de 1 a "
                                              "2147483646")
                                   .arg(QLatin1String(valor))))
            << s(m);
        EXPECT_EQ(problemas(TipoProblemaLivro::ValorForaDaFaixa).size(), 1) << valor;
    }
}

struct CasoMarca {
    const char *nome;
    const char *periodo; // DATAINICIAL, DATAFINAL
    const char *defeito;
};

class MarcaDefeituosa : public NumerosDoLivro, public ::testing::WithParamInterface<CasoMarca> {};

// A mark with no period, or a reversed one, refuses every period until the
// pharmacist clears it, after a question that names it; the book check lists it.
TEST_P(MarcaDefeituosa, RecusaAteSerLimpaComConfirmacao)
{
    pedido(kJan);
    amb.executa(QStringLiteral("insert into RMG_PREPARACAO (LOJA, CODLIVRO, DATAINICIAL, DATAFINAL, ESTACAO, USUARIO, "
                               "INICIADA) values ('%1', 'A01', %2, '02', 'ANA', '2024-01-02 10:00')")
                    .arg(kLoja, QLatin1String(GetParam().periodo)));
    const QStringList antes = tabelas();
    const QString m = prepara(kJan, kFim);
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::MarcaDefeituosa);
    EXPECT_TRUE(m.contains(QString::fromUtf8(GetParam().defeito))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("estação 02, usuário ANA"))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("livro limpar-marca"))) << s(m);
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(problemas(TipoProblemaLivro::MarcaDefeituosa).size(), 1);

    // Not confirmed: nothing changes.
    ui.respostaConfirma = false;
    EXPECT_EQ(LimpaMarcaDefeituosa(*dm, ui).situacao, LimpezaMarca::Cancelada);
    EXPECT_TRUE(ui.textos(QStringLiteral("confirma")).last().contains(QString::fromUtf8(GetParam().defeito)));
    EXPECT_EQ(tabelas(), antes);

    ui.respostaConfirma = true;
    EXPECT_EQ(LimpaMarcaDefeituosa(*dm, ui).situacao, LimpezaMarca::Limpa);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("0"));
    ASSERT_EQ(prepara(kJan, kFim), QString());
    // A sound mark is not cleared.
    EXPECT_EQ(LimpaMarcaDefeituosa(*dm, ui).situacao, LimpezaMarca::SemDefeito);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MarcaDefeituosa,
    ::testing::Values(CasoMarca{"InicioNulo", "null, '2024-01-31'", "o período falta (nulo a 31/01/2024)"},
                      CasoMarca{"Nulo", "null, null", "o período falta (nulo a nulo)"},
                      CasoMarca{"Invertido", "'2024-01-31', '2024-01-01'",
                                "o período está invertido (31/01/2024 a 01/01/2024)"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The renumbering's clear takes only the numbers its walk gives again: the
// laboratory compared exactly as the walk compares it. A formula of "lab1"
// (or "LAB1 ") in a store of "LAB1" keeps its number and its line; the
// store's formulas are renumbered around it; one of "Lab1" without a number
// stays without, and the check names it.
TEST_F(NumerosDoLivro, LimpezaDaRenumeracaoSoDoLaboratorioExato)
{
    cenario.laboratorio(kLoja, QStringLiteral("LAB1")).grava();
    const auto com = [](const char *laboratorio, QVariant numero) {
        return Valores{{QStringLiteral("LIVRO"), numero.isValid() ? QVariant(QStringLiteral("A01")) : QVariant()},
                       {QStringLiteral("CODLIVRO"), numero},
                       {QStringLiteral("LABORATORIO"), QString::fromUtf8(laboratorio)}};
    };
    pedido(kJan, com("LAB1", 10));
    pedido(kJan.addDays(1), com("lab1", 88));
    pedido(kJan.addDays(2), com("LAB1 ", 89));
    pedido(kJan.addDays(3), com("OUTRO", 51));
    pedido(kJan.addDays(4), com("LAB1", QVariant()));
    pedido(kJan.addDays(5), com("Lab1", QVariant()));
    ASSERT_EQ(prepara(kJan, kFim, true), QString());
    // The numbers kept are the book's: the store's formulas continue after them.
    EXPECT_EQ(amb.linhas(QStringLiteral("select NPEDIDO || ':' || coalesce(CODLIVRO, -1) from PEDIFORM order by "
                                        "NPEDIDO")),
              (QStringList{QStringLiteral("1:90"), QStringLiteral("2:88"), QStringLiteral("3:89"),
                           QStringLiteral("4:51"), QStringLiteral("5:91"), QStringLiteral("6:-1")}));
    EXPECT_EQ(livro(), (QStringList{QStringLiteral("51|01.4.1"), QStringLiteral("88|01.2.1"),
                                    QStringLiteral("89|01.3.1"), QStringLiteral("90|01.1.1"),
                                    QStringLiteral("91|01.5.1")}));
    EXPECT_EQ(repetidos(), QString());
    // The walk numbers the laboratory only as written: the check names the
    // formula left without a number, and only it.
    const QList<ProblemaLivro> semNumero = problemas(TipoProblemaLivro::FormulaSemNumero);
    ASSERT_EQ(semNumero.size(), 1);
    EXPECT_EQ(semNumero.first().pedido, QStringLiteral("01.6.1"));
    EXPECT_TRUE(semNumero.first().descricao.contains(QStringLiteral("\"Lab1\", o da loja (\"LAB1\")")))
        << s(semNumero.first().descricao);
}
} // namespace
