// The rule of a volume's folhas and its fit, without a database: a book's
// printouts and a period in, the first folha, what is replaced, or why not out.
#include "book/regras/regrafolhas.h"
#include <gtest/gtest.h>

namespace {
// Builds one recorded printout of book "001" from its period, its folha range and its first
// number; callers that do not care about the number leave it at 0.
EmissaoLivro Emissao(int id, const QDate &inicio, const QDate &fim, int primeira, int ultima, qint64 numero = 0)
{
    EmissaoLivro e;
    e.id = id;
    e.codigoLivro = QStringLiteral("001");
    e.periodoInicial = inicio;
    e.periodoFinal = fim;
    e.folhaInicial = primeira;
    e.folhaFinal = ultima;
    e.numeroInicial = numero;
    return e;
}

const QDate kJan(2026, 1, 1), kFimJan(2026, 1, 31), kFev(2026, 2, 1), kFimFev(2026, 2, 28), kMar(2026, 3, 1);
// Two printouts of the same book: January on folhas 1 to 20 starting at number 1, and February on
// folhas 21 to 36 starting at number 157. The next free folha is therefore 37.
const QList<EmissaoLivro> kDuas{Emissao(1, kJan, kFimJan, 1, 20, 1), Emissao(2, kFev, kFimFev, 21, 36, 157)};

// One decision case. It gives the printouts, the next folha, the start of the period and the folha
// to restart at (0 when there is no restart). It then gives the reason, first folha, folha
// replaced from, first number replaced and suggested folha that the rule must return.
struct CasoRegra {
    const char *nome;
    QList<EmissaoLivro> emissoes;
    int proxima;
    QDate inicio;
    int recomeco;
    MotivoFolhas motivo;
    int primeiraFolha, substituiDesde;
    qint64 primeiroNumeroSubstituido;
    int sugerida;
};

class Regra : public ::testing::TestWithParam<CasoRegra> {};

TEST_P(Regra, DecideAPrimeiraFolha)
{
    const CasoRegra &c = GetParam();
    // The period always runs 28 days from its start. From kFev that is February 1 to 28, the whole
    // February printout, so "UltimaDeNovo" replaces from folha 21 and number 157.
    const DecisaoFolhas d = DecideFolhas(QStringLiteral("001"), c.emissoes, c.proxima, c.inicio, c.inicio.addDays(27),
                                         c.recomeco);
    EXPECT_EQ(d.motivo, c.motivo) << d.texto.toStdString();
    // In every case a refusal and a non-empty text go together, and an accepted decision has no
    // text.
    EXPECT_EQ(d.recusada(), !d.texto.isEmpty());
    EXPECT_EQ(d.primeiraFolha, c.primeiraFolha);
    EXPECT_EQ(d.substituiDesde, c.substituiDesde);
    EXPECT_EQ(d.primeiroNumeroSubstituido, c.primeiroNumeroSubstituido);
    EXPECT_EQ(d.folhaSugerida, c.sugerida);
}

using M = MotivoFolhas;
// "DentroDaUltimaRecusado" starts on February 4, inside the last printout, and is refused with
// folha 21 suggested. "RecomecoNaUltimaFolhaDeUma" restarts at folha 20, January's last folha
// rather than its first, and is refused with folha 1 suggested.
INSTANTIATE_TEST_SUITE_P(
    Casos, Regra,
    ::testing::Values(
        CasoRegra{"LivroNovo", {}, 1, kJan, 0, M::Nenhum, 1, 0, 0, 0},
        CasoRegra{"LivroComecadoNoPapel", {}, 120, kJan, 0, M::Nenhum, 120, 0, 0, 0},
        CasoRegra{"DepoisDaUltima", kDuas, 37, kMar, 0, M::Nenhum, 37, 0, 0, 0},
        CasoRegra{"UltimaDeNovo", kDuas, 37, kFev, 0, M::Nenhum, 21, 21, 157, 0},
        CasoRegra{"AnteriorRecusado", kDuas, 37, kJan, 0, M::PeriodoAnterior, 0, 0, 0, 1},
        CasoRegra{"DentroDaUltimaRecusado", kDuas, 37, kFev.addDays(3), 0, M::PeriodoAnterior, 0, 0, 0, 21},
        CasoRegra{"RecomecoNaPrimeiraFolha", kDuas, 37, kJan, 1, M::Nenhum, 1, 1, 1, 0},
        CasoRegra{"RecomecoDepoisDaUltima", kDuas, 37, kJan, 37, M::Nenhum, 37, 37, 0, 0},
        CasoRegra{"RecomecoNoMeio", kDuas, 37, kJan, 25, M::RecomecoNoMeio, 0, 0, 0, 21},
        CasoRegra{"RecomecoNaUltimaFolhaDeUma", kDuas, 37, kJan, 20, M::RecomecoNoMeio, 0, 0, 0, 1}),
    [](const auto &info) { return std::string(info.param.nome); });

// A record that cannot be trusted stops every printout of the book.
TEST(RegraDefeito, RegistroDefeituosoRecusaAntesDeTudo)
{
    QList<EmissaoLivro> emissoes = kDuas;
    // Only the first record is marked, and the refusal must hold both without a restart (0) and
    // with one at folha 1.
    emissoes[0].defeito = QStringLiteral("a folha final (2) é anterior à inicial (9)");
    for (int recomeco : {0, 1}) {
        const DecisaoFolhas d = DecideFolhas(QStringLiteral("001"), emissoes, 37, kMar, kMar.addDays(27), recomeco);
        EXPECT_EQ(d.motivo, MotivoFolhas::RegistroDefeituoso);
        EXPECT_TRUE(d.texto.contains(QStringLiteral("é anterior à inicial"))) << d.texto.toStdString();
    }
}

// folhasDoLivro 0 means the volume has no limit. `primeira` is the run's first folha and `paginas`
// the pages it needs. The expected last date stays null when everything fits or nothing does.
struct CasoEncaixe {
    const char *nome;
    int folhasDoLivro, primeira, paginas;
    bool cabe;
    int livres;
    QDate ultima; // the last date that fits
};

class Encaixe : public ::testing::TestWithParam<CasoEncaixe> {};

// Lines of three dates: the 1st ends on page 1, the 2nd on page 3, the 3rd on page 4.
TEST_P(Encaixe, UltimaDataQueCabe)
{
    const CasoEncaixe &c = GetParam();
    const std::vector<QDate> datas{kJan, kJan, kJan.addDays(1), kJan.addDays(1), kJan.addDays(2)};
    const std::vector<int> paginas{1, 1, 2, 3, 4};
    // "UmaFolhaAMenos": three folhas hold pages 1 to 3, so the third date (page 4) falls out and
    // January 2 is the last that fits. "SoOPrimeiroDia": folhas 9 and 10 give two pages, and
    // January 2 ends on page 3.
    const EncaixeFolhas e = EncaixaFolhas(c.folhasDoLivro, c.primeira, c.paginas, datas, paginas);
    EXPECT_EQ(e.cabe, c.cabe);
    EXPECT_EQ(e.folhasLivres, c.livres);
    EXPECT_EQ(e.ultimaDataQueCabe, c.ultima);
}

// "NadaCabe" starts at folha 11 of 10, so no folha is free. "FolhaPertoDoLimite" has only 999998
// and 999999 free, so two folhas are free.
INSTANTIATE_TEST_SUITE_P(
    Casos, Encaixe,
    ::testing::Values(CasoEncaixe{"SemLimite", 0, 1, 4, true, 999999, QDate()},
                      // Without a limit the folhas still end at 999999.
                      CasoEncaixe{"SemLimitePassaDaUltimaFolha", 0, 999998, 4, false, 2, kJan},
                      CasoEncaixe{"CabeExato", 4, 1, 4, true, 4, QDate()},
                      CasoEncaixe{"UmaFolhaAMenos", 3, 1, 4, false, 3, kJan.addDays(1)},
                      CasoEncaixe{"SoOPrimeiroDia", 10, 9, 4, false, 2, kJan},
                      CasoEncaixe{"NadaCabe", 10, 11, 4, false, 0, QDate()},
                      CasoEncaixe{"FolhaPertoDoLimite", 999999, 999998, 4, false, 2, kJan}),
    [](const auto &info) { return std::string(info.param.nome); });
} // namespace
