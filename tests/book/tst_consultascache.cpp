// The assembly's customer and purchase look-ups answered from one read of each
// table: for every case the program finds what the database's own statement
// finds (its upper-casing of both names, its blank rules), and then applies
// the exact comparisons of the assembly.
#include "book/registros/consultascache.h"
#include "comum/modulosteste.h"
#include "config/globais.h"
#include "config/textos.h"
#include <gtest/gtest.h>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

struct CasoCliente {
    const char *nome;
    QList<QPair<QVariant, QVariant>> cadastro; // NOME, FONE of each customer
    const char *nomePedido;
    const char *fonePedido;
    int esperado; // how many the statement finds
};

class ClientesDaMontagem : public ::testing::TestWithParam<CasoCliente> {
protected:
    ModulosTeste m;
};

TEST_P(ClientesDaMontagem, AchaOQueOComandoDoBancoAcha)
{
    const CasoCliente &c = GetParam();
    for (int i = 0; i < c.cadastro.size(); ++i)
        m.dm->sqlcon1.executa(QStringLiteral("insert into CLIENTES (ESTACAO, CODIGO, NOME, FONE, ENDERECO) values ('01', ?, ?, ?, ?)"),
                              {i + 1, c.cadastro[i].first, c.cadastro[i].second, QStringLiteral("Rua %1").arg(i + 1)});
    const QString nome = QString::fromUtf8(c.nomePedido), fone = QString::fromUtf8(c.fonePedido);
    const QString doBanco = m.ambiente.valor(QStringLiteral("Select count(*) from CLIENTES where (UPPER(NOME) = UPPER('")
                                             + EscapaSql(nome) + QStringLiteral("') and FONE = '")
                                             + EscapaSql(fone) + QStringLiteral("')"));
    ConsultasDaMontagem consultas(*m.dm);
    ClienteAchado primeiro;
    const int achados = consultas.clientes(nome, fone, primeiro);
    EXPECT_EQ(QString::number(achados), doBanco);
    if (c.esperado >= 0)
        EXPECT_EQ(achados, c.esperado);
    if (achados > 0)
        EXPECT_EQ(s(primeiro.endereco.left(4)), "Rua ");
}

const QVariant kFone = QStringLiteral("3133334444");
INSTANTIATE_TEST_SUITE_P(
    Regras, ClientesDaMontagem,
    ::testing::Values(
        CasoCliente{"MesmoNome", {{QStringLiteral("ANA LIMA"), kFone}}, "ANA LIMA", "3133334444", 1},
        CasoCliente{"CaixaDiferente", {{QStringLiteral("ana Lima"), kFone}}, "Ana lima", "3133334444", 1},
        // Accented letters: both names are upper-cased by the database, so
        // that a name meets its own row whatever the case of its accents.
        CasoCliente{"AcentoMinusculo", {{QStringLiteral("josé conceição"), kFone}}, "josé conceição", "3133334444", 1},
        CasoCliente{"AcentoMaiusculo", {{QStringLiteral("JOSÉ CONCEIÇÃO"), kFone}}, "José Conceição", "3133334444", 1},
        CasoCliente{"AcentoMisturado", {{QStringLiteral("JOSÉ conceição"), kFone}}, "josé CONCEIÇÃO", "3133334444", 1},
        CasoCliente{"Agudos", {{QStringLiteral("ÁÉÍÓÚÝ"), kFone}}, "áéíóúý", "3133334444", 1},
        CasoCliente{"Graves", {{QStringLiteral("ÀÈÌÒÙ"), kFone}}, "àèìòù", "3133334444", 1},
        CasoCliente{"Circunflexos", {{QStringLiteral("ÂÊÎÔÛ"), kFone}}, "âêîôû", "3133334444", 1},
        CasoCliente{"Tis", {{QStringLiteral("ÃÕÑ"), kFone}}, "ãõñ", "3133334444", 1},
        CasoCliente{"Tremas", {{QStringLiteral("ÄËÏÖÜŸ"), kFone}}, "äëïöüÿ", "3133334444", 1},
        CasoCliente{"CedilhaEOutras", {{QStringLiteral("ÇÅÆØŠŽŒ"), kFone}}, "çåæøšžœ", "3133334444", 1},
        CasoCliente{"AcentoNoCadastroMinusculo", {{QStringLiteral("luíza gonçalves"), kFone}}, "LUÍZA GONÇALVES", "3133334444", 1},
        CasoCliente{"OutroAcento", {{QStringLiteral("JOSÉ"), kFone}}, "josè", "3133334444", 0},
        CasoCliente{"BrancosFinais", {{QStringLiteral("ANA LIMA   "), QStringLiteral("3133334444  ")}}, "ANA LIMA", "3133334444", 1},
        CasoCliente{"BrancosFinaisNoPedido", {{QStringLiteral("ANA LIMA"), kFone}}, "ANA LIMA  ", "3133334444 ", 1},
        CasoCliente{"BrancoInicial", {{QStringLiteral(" ANA LIMA"), kFone}}, "ANA LIMA", "3133334444", 0},
        CasoCliente{"Apostrofo", {{QStringLiteral("JOSÉ D'ÁVILA"), kFone}}, "José D'Ávila", "3133334444", 1},
        CasoCliente{"ApostrofoMinusculo", {{QStringLiteral("José D'Ávila"), kFone}}, "José D'Ávila", "3133334444", 1},
        CasoCliente{"DoisClientes", {{QStringLiteral("ANA LIMA"), kFone}, {QStringLiteral("Ana Lima"), kFone}}, "ANA LIMA", "3133334444", 2},
        CasoCliente{"OutroTelefone", {{QStringLiteral("ANA LIMA"), QStringLiteral("0000")}}, "ANA LIMA", "3133334444", 0},
        CasoCliente{"Nulos", {{QVariant(), kFone}, {QStringLiteral("ANA LIMA"), QVariant()}}, "ANA LIMA", "3133334444", 0},
        CasoCliente{"Nenhum", {}, "ANA LIMA", "3133334444", 0}),
    [](const ::testing::TestParamInfo<CasoCliente> &i) { return std::string(i.param.nome); });

// Purchases: the first row the table gives for the lot, then the exact
// comparison of its component, supplier and lot.
TEST(ComprasDaMontagem, PrimeiraDoLoteEComparacaoExata)
{
    ModulosTeste m;
    int codigo = 0;
    auto compra = [&](const QString &componente, const QString &lote, const QDate &validade) {
        m.dm->sqlcon1.executa(QStringLiteral("insert into COMPRAS (ESTACAO, CODCOMPRA, DATA, NOTAFISCAL, CODIGO, "
                                             "CODIGOFORNECEDOR, FORNECEDOR, COMPONENTE, LOTE, VALIDADE) values "
                                             "('01', ?, '2024-01-10', 'NF', ?, 'F1', 'Forn', ?, ?, ?)"),
                              {++codigo, QString::number(codigo), componente, lote, validade});
    };
    compra(QStringLiteral("Fluoxetina"), QStringLiteral("L1"), QDate(2026, 2, 1));
    compra(QStringLiteral("Fluoxetina"), QStringLiteral("L1"), QDate(2027, 3, 1)); // a second row of the lot
    compra(QStringLiteral("Lactose"), QStringLiteral("L2 "), QDate(2025, 7, 31));  // blank after the lot
    ConsultasDaMontagem consultas(*m.dm);
    QDate fab, val;
    ASSERT_TRUE(consultas.compra(QStringLiteral("Fluoxetina"), QStringLiteral("Forn"), QStringLiteral("L1"), fab, val));
    EXPECT_FALSE(fab.isValid());
    EXPECT_EQ(val, QDate(2026, 2, 1));
    // Found by the database's equality, refused by the exact comparison.
    EXPECT_FALSE(consultas.compra(QStringLiteral("Lactose"), QStringLiteral("Forn"), QStringLiteral("L2"), fab, val));
    EXPECT_TRUE(consultas.compra(QStringLiteral("Lactose"), QStringLiteral("Forn"), QStringLiteral("L2 "), fab, val));
    EXPECT_FALSE(consultas.compra(QStringLiteral("fluoxetina"), QStringLiteral("Forn"), QStringLiteral("L1"), fab, val));
}

} // namespace
