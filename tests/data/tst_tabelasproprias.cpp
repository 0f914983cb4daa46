// The tables of the program's own: declared once, in the schema script (what
// the program reads of it is what the engine creates from it), created from
// those declarations when a database lacks them, checked once per connection.
#include "comum/ambiente.h"
#include "data/firebird.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

std::unique_ptr<ConexaoFirebird> conexao(const AmbienteTeste &amb)
{
    auto c = std::make_unique<ConexaoFirebird>(QStringLiteral("teste"));
    DefineParametrosPadrao(*c);
    c->defineParametro(QStringLiteral("RoleName"), QString());
    c->defineParametro(QStringLiteral("Database"), amb.bancoPrincipal());
    return c;
}

// The RMG_ tables of the database, each with its columns in order: "T:A,B,C".
QStringList tabelasDoBanco(const AmbienteTeste &amb)
{
    return amb.linhas(QStringLiteral(
        "select trim(r.RDB$RELATION_NAME) || ':' || list(trim(f.RDB$FIELD_NAME), ',') from RDB$RELATIONS r "
        "join (select RDB$RELATION_NAME, RDB$FIELD_NAME from RDB$RELATION_FIELDS order by RDB$FIELD_POSITION) f "
        "on f.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "where r.RDB$RELATION_NAME starting with 'RMG_' group by r.RDB$RELATION_NAME order by 1"));
}

QStringList tabelasDeclaradas()
{
    QStringList l;
    for (const TabelaPropria &t : TabelasProprias())
        l << t.nome + QLatin1Char(':') + t.colunas.join(QLatin1Char(','));
    l.sort();
    return l;
}

} // namespace

TEST(TabelasProprias, DeclaracoesSaoAsQueOMotorCriaDoScript)
{
    AmbienteTeste amb; // its database made from the schema script
    EXPECT_EQ(tabelasDeclaradas().size(), 7);
    EXPECT_EQ(tabelasDeclaradas(), tabelasDoBanco(amb));
    ASSERT_NE(TabelaPropriaChamada(QStringLiteral("rmg_emissoes")), nullptr);
    EXPECT_TRUE(TabelaPropriaChamada(QStringLiteral("RMG_EMISSOES"))->colunas.contains(QStringLiteral("FOLHAFINAL")));
    EXPECT_EQ(TabelaPropriaChamada(QStringLiteral("LIVROSC")), nullptr);
}

struct CasoFalta {
    const char *nome;
    QStringList remove;
};

class TabelasQueFaltam : public ::testing::TestWithParam<CasoFalta> {};

TEST_P(TabelasQueFaltam, CriadasComAsColunasDeclaradasEAPrimeiraLinha)
{
    AmbienteTeste amb;
    for (const QString &t : GetParam().remove)
        amb.executa(QStringLiteral("drop table ") + t);
    auto con = conexao(amb);
    GaranteTabelasProprias(*con);
    EXPECT_EQ(tabelasDeclaradas(), tabelasDoBanco(amb));
    EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) || '/' || min(ID) from RMG_TRAVA"))), "1/1");
    // Another station meeting them now finds them made and changes nothing.
    auto outra = conexao(amb);
    GaranteTabelasProprias(*outra);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) from RMG_TRAVA"))), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, TabelasQueFaltam,
    ::testing::Values(CasoFalta{"Todas", {QStringLiteral("RMG_TRAVA"), QStringLiteral("RMG_PREPARACAO"),
                                          QStringLiteral("RMG_EMISSOES"), QStringLiteral("RMG_LIVROS")}},
                      CasoFalta{"SoATrava", {QStringLiteral("RMG_TRAVA")}},
                      CasoFalta{"AsDoRegistroDeImpressoes", {QStringLiteral("RMG_EMISSOES"), QStringLiteral("RMG_LIVROS")}},
                      CasoFalta{"Nenhuma", {}}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(TabelasProprias, ConferidasUmaVezPorConexaoEDeNovoAoReconectar)
{
    AmbienteTeste amb;
    auto con = conexao(amb);
    GaranteTabelasProprias(*con);
    // Dropped behind the connection's back: it does not look again...
    amb.executa(QStringLiteral("drop table RMG_LIVROS"));
    GaranteTabelasProprias(*con);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'RMG_LIVROS'"))), "0");
    // ...until it attaches again.
    con->desconecta();
    GaranteTabelasProprias(*con);
    EXPECT_EQ(tabelasDeclaradas(), tabelasDoBanco(amb));
}
