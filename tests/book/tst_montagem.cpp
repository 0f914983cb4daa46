// The period book assembly over small databases: the book lines, their
// prescription texts and addresses, the failure log, the store's lines only.
#include "book/relatorios/livronatela.h"
#include "book/preparacao/montagem.h"
#include "book/regras/resumopreparacao.h"
#include "comum/cenariolivro.h"
#include "comum/linkplantado.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The period every assembly in this file covers. Every order the tests create is dated inside it,
// from 2 or 3 March.
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);

// Appends LIVRO A01 and CODLIVRO `numero` after any extra pairs, so the formula belongs to the
// book the scenario's store is given and gets a line with that NUMERO. For example, Numerada(5,
// {{CONFERIDO, N}}) yields CONFERIDO N, LIVRO A01, CODLIVRO 5, and ColunasDaLinha then expects a
// line numbered 5.
Valores Numerada(int numero, Valores extra = {})
{
    extra << qMakePair(QStringLiteral("LIVRO"), QVariant(QStringLiteral("A01")))
          << qMakePair(QStringLiteral("CODLIVRO"), QVariant(numero));
    return extra;
}

// The fixture for the window's assembly: BaseLivro supplies the database environment (amb), the
// scenario builder, the data modules and the recording interface (ui) that every test here reads
// back.
class MontagemTeste : public ::testing::Test, public BaseLivro {
protected:
    // Each call starts from an empty summary and assembles the same period again, so a second call
    // in one test rewrites the store's lines and the log made by the first.
    void monta()
    {
        ResumoPreparacao resumo;
        MontaEMostraLivro(*dm, *rm, ui, kInicio, kFim, resumo);
    }
    // Reads one column of this store's line with the given NUMERO. The column name, the store and
    // the number are written into the query text, so `nome` must be a column of LIVROSC.
    QString coluna(int numero, const QString &nome) const
    {
        return amb.valor(QStringLiteral("select %1 from LIVROSC where LOJA = '%2' and NUMERO = %3")
                             .arg(nome, kLoja)
                             .arg(numero));
    }
    // Returns the raw bytes of ErrosLivro.txt, or the marker "<sem arquivo>" when it cannot be
    // opened. An empty log, QByteArray(), is therefore told apart from a missing one.
    QByteArray log() const
    {
        QFile f(amb.caminho(QStringLiteral("ErrosLivro.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }
};

// One prescription case. `nome` becomes the test's name, `formula` adds a formula and its
// components to the order the test has just begun, and `texto` is the expected PRESCRICOES in
// UTF-8.
struct CasoPrescricao {
    const char *nome;
    std::function<void(CenarioLivro &)> formula; // components after .formula(...)
    const char *texto;
};

class PrescricaoTeste : public MontagemTeste, public ::testing::WithParamInterface<CasoPrescricao> {};

TEST_P(PrescricaoTeste, TextoComposto)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1).pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2));
    GetParam().formula(cenario);
    cenario.grava();
    monta();
    EXPECT_EQ(coluna(1, QStringLiteral("PRESCRICOES")), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PrescricaoTeste,
    ::testing::Values(
        CasoPrescricao{"Capsulas",
                       [](CenarioLivro &c) {
                           // Only the posology is set, yet "Qde Cáps:30" is expected, so the
                           // scenario's formula defaults give a capsule form with 30 capsules. The
                           // QSP component appears without its 150.
                           c.formula(1, Numerada(1, {{QStringLiteral("POSOLOGIA"), QStringLiteral("1 cápsula à noite")}}))
                               .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
                               .componente(QStringLiteral("Lactose"), 150, QStringLiteral("QSP"));
                       },
                       "Fluoxetina 20mg, Lactose QSP. Qde Cáps:30. Posologia: 1 cápsula à noite"},
        CasoPrescricao{"MilharesEDecimais",
                       [](CenarioLivro &c) {
                           // A cream. The 1234.5 g component is written with a dot for thousands
                           // and a comma for decimals ("1.234,5g"). The total replaces the capsule
                           // count as "Qde Tot: 2000g", and the posology falls back to "1 ao dia".
                           c.formula(1, Numerada(1, {{QStringLiteral("FORMAFARMA"), QStringLiteral("CREME")},
                                                     {QStringLiteral("VOLUMETOTAL"), 2000.0},
                                                     {QStringLiteral("UNIDADE"), QStringLiteral("g")}}))
                               .componente(QStringLiteral("Ureia"), 1234.5, QStringLiteral("g"));
                       },
                       "Ureia 1.234,5g. Qde Tot: 2000g. Posologia: 1 ao dia"},
        CasoPrescricao{"CapsulaAcentuadaComVolume",
                       [](CenarioLivro &c) {
                           // The accented CÁPSULA still counts as capsules: "Qde Cáps:30" is shown
                           // and VOLUMETOTAL 15 is not.
                           c.formula(1, Numerada(1, {{QStringLiteral("FORMAFARMA"), QStringLiteral("CÁPSULA")},
                                                     {QStringLiteral("VOLUMETOTAL"), 15.0}}))
                               .componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"));
                       },
                       "Cafeína 50mg. Qde Cáps:30. Posologia: 1 ao dia"},
        CasoPrescricao{"CapsulasNoPluralNaoEFormaDeCapsula",
                       [](CenarioLivro &c) {
                           // The plural CAPSULAS is not the capsule form, so the total is shown
                           // instead, 15.4 g written without its decimals as "15g".
                           c.formula(1, Numerada(1, {{QStringLiteral("FORMAFARMA"), QStringLiteral("CAPSULAS")},
                                                     {QStringLiteral("VOLUMETOTAL"), 15.4},
                                                     {QStringLiteral("UNIDADE"), QStringLiteral("g")}}))
                               .componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"));
                       },
                       "Cafeína 50mg. Qde Tot: 15g. Posologia: 1 ao dia"},
        CasoPrescricao{"ZeroCapsulasEDoisFrascos",
                       [](CenarioLivro &c) {
                           // Zero capsules with two labels gives "2 frascos." followed by the
                           // sentence's own dot, hence the doubled dot the case expects.
                           c.formula(1, Numerada(1, {{QStringLiteral("QDECAPSULAS"), 0}, {QStringLiteral("QDEROTULOS"), 2}}))
                               .componente(QStringLiteral("Melatonina"), 3, QStringLiteral("mg"));
                       },
                       "Melatonina 3mg. 2 frascos.. Posologia: 1 ao dia"}),
    [](const ::testing::TestParamInfo<CasoPrescricao> &i) { return std::string(i.param.nome); });

// Lot dates: on with "s", a purchase found with both dates, one with an empty
// manufacture date, a component whose purchase is not found.
TEST_F(MontagemTeste, DatasDoLote)
{
    // A purchase row for station 01 from supplier "Forn", holding one component, lot and pair of
    // dates. A null date is passed as an empty QVariant.
    auto compra = [](int codigo, const QString &componente, const QString &lote, const QVariant &fab, const QVariant &val) {
        return Valores{{QStringLiteral("ESTACAO"), QStringLiteral("01")},       {QStringLiteral("CODCOMPRA"), codigo},
                       {QStringLiteral("DATA"), QDate(2024, 1, 10)},           {QStringLiteral("NOTAFISCAL"), QStringLiteral("NF1")},
                       {QStringLiteral("CODIGO"), QString::number(codigo)},    {QStringLiteral("CODIGOFORNECEDOR"), QStringLiteral("F1")},
                       {QStringLiteral("FORNECEDOR"), QStringLiteral("Forn")}, {QStringLiteral("COMPONENTE"), componente},
                       {QStringLiteral("LOTE"), lote},                         {QStringLiteral("FABRICACAO"), fab},
                       {QStringLiteral("VALIDADE"), val}};
    };
    // The supplier and lot that all three components carry. Purchases exist for Fluoxetina and
    // Lactose only, so Talco's purchase is not found.
    const Valores lote = {{QStringLiteral("FORNECEDOR"), QStringLiteral("Forn")}, {QStringLiteral("LOTE"), QStringLiteral("L1")}};
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .insere(QStringLiteral("COMPRAS"), compra(1, QStringLiteral("Fluoxetina"), QStringLiteral("L1"), QDate(2024, 2, 1), QDate(2026, 2, 1)))
        .insere(QStringLiteral("COMPRAS"), compra(2, QStringLiteral("Lactose"), QStringLiteral("L1"), QVariant(), QDate(2025, 7, 31)))
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, Numerada(1))
        .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"), lote)
        .componente(QStringLiteral("Lactose"), 100, QStringLiteral("QSP"), lote)
        .componente(QStringLiteral("Talco"), 1, QStringLiteral("g"), lote)
        .grava();

    // The lower-case "s" turns lot dates on, in dd/MM/yy. Fluoxetina gets both dates, Lactose only
    // its expiry because its manufacture date is null, and Talco none.
    DataValidadeOuFabricacao = QStringLiteral("s");
    monta();
    EXPECT_EQ(coluna(1, QStringLiteral("PRESCRICOES")),
              QStringLiteral("Fluoxetina 20mg (Fab: 01/02/24, Val: 01/02/26), Lactose QSP (Val: 31/07/25), Talco 1g. "
                             "Qde Cáps:30. Posologia: 1 ao dia"));

    // With "N" the same line, rewritten by the second assembly, carries no dates.
    DataValidadeOuFabricacao = QStringLiteral("N");
    monta();
    EXPECT_EQ(coluna(1, QStringLiteral("PRESCRICOES")),
              QStringLiteral("Fluoxetina 20mg, Lactose QSP, Talco 1g. Qde Cáps:30. Posologia: 1 ao dia"));
}

TEST_F(MontagemTeste, ColunasDaLinha)
{
    // Order 01.1 holds two formulas, the second controlled, and order 02.7 carries UFCONSELHO "M".
    // Both uncontrolled formulas are expected with CONFERIDO S, including formula 5 stored as N;
    // the controlled one keeps N and has CONTROLADO S while the others get a blank.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, Numerada(5, {{QStringLiteral("CONFERIDO"), QStringLiteral("N")}}))
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, Numerada(6, {{QStringLiteral("USASUBSTCONTR"), QStringLiteral("S")}, {QStringLiteral("CONFERIDO"), QStringLiteral("N")}}))
        .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("02"), 7, QDate(2024, 3, 3), {{QStringLiteral("UFCONSELHO"), QStringLiteral("M")}})
        .formula(3, Numerada(7)).componente(QStringLiteral("C"), 1, QStringLiteral("g"))
        .grava();
    monta();
    // No customer rows exist, so the address comes from the order with its trailing spaces.
    // NPEDIDO is station.order.formula. The council number reads "CRM: 12345 - MG" by default, but
    // only "12345" for the order whose UFCONSELHO is "M".
    EXPECT_EQ(livro(QStringLiteral("NUMERO, CODLIVRO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, MEDICO, CRM, NPEDIDO, "
                                   "CONFERIDO, CONTROLADO")),
              (QStringList{QStringLiteral("5|A01|2024-03-02|Ana Lima|Rua A, 10 Centro   |Fone: 31999990000|"
                                          "Dr. Paulo Souza|CRM: 12345 - MG|01.1.1|S| "),
                           QStringLiteral("6|A01|2024-03-02|Ana Lima|Rua A, 10 Centro   |Fone: 31999990000|"
                                          "Dr. Paulo Souza|CRM: 12345 - MG|01.1.2|N|S"),
                           QStringLiteral("7|A01|2024-03-03|Ana Lima|Rua A, 10 Centro   |Fone: 31999990000|"
                                          "Dr. Paulo Souza|12345|02.7.3|S| ")}));
    // One progress title for the whole assembly, while the progress text below has one entry per
    // formula, with the order's date and station.order.
    EXPECT_EQ(ui.titulosProgresso, QStringList{QStringLiteral("Montando Livro")});
    EXPECT_EQ(ui.pedidos, (QStringList{QStringLiteral("Data: 02/03/24   Pedido: 01.1"), QStringLiteral("Data: 02/03/24   Pedido: 01.1"),
                                       QStringLiteral("Data: 03/03/24   Pedido: 02.7")}));
    // An assembly without failures still creates the log, empty rather than missing.
    EXPECT_EQ(log(), QByteArray());
}

// Only formulas of the current book with a number above 0; a numbered formula
// without components keeps its line, with no prescription.
TEST_F(MontagemTeste, FormulasForaDoLivroNaoTemLinha)
{
    // Formula 1 belongs to another book, formula 2 has number 0 and formula 3 has no number, so
    // none of them gets a line. Formula 4 has a number but no components and is expected with an
    // empty prescription.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2))
        .formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("B02")}, {QStringLiteral("CODLIVRO"), 1}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 0}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(3, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(4, Numerada(4)) // no components
        .formula(5, Numerada(5)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    monta();
    EXPECT_EQ(livro(QStringLiteral("NUMERO, NPEDIDO, NOMECLIENTE, PRESCRICOES")),
              (QStringList{QStringLiteral("4|01.1.4|Ana Lima|"),
                           QStringLiteral("5|01.1.5|Ana Lima|A 1g. Qde Cáps:30. Posologia: 1 ao dia")}));
}

struct CasoCliente {
    const char *nome;
    Valores pedido;
    QList<Valores> clientes;
    const char *endereco;
};

// A customer with a full address that differs from the order's. Whether the order's customer is
// matched depends only on the name and phone given here.
Valores Cliente(int codigo, const QString &nome, const QString &fone)
{
    return {{QStringLiteral("ESTACAO"), QStringLiteral("01")},        {QStringLiteral("CODIGO"), codigo},
            {QStringLiteral("NOME"), nome},                           {QStringLiteral("FONE"), fone},
            {QStringLiteral("ENDERECO"), QStringLiteral("Av. Brasil, 500")}, {QStringLiteral("COMPLEMENTO"), QStringLiteral("Apto 2")},
            {QStringLiteral("CIDADE"), QStringLiteral("Belo Horizonte")}, {QStringLiteral("ESTADO"), QStringLiteral("MG")}};
}

class ClienteTeste : public MontagemTeste, public ::testing::WithParamInterface<CasoCliente> {};

// Every case expects the address and no message at all, including those where no customer is
// matched.
TEST_P(ClienteTeste, EnderecoDoClienteOuDoPedido)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1);
    for (const Valores &c : GetParam().clientes)
        cenario.insere(QStringLiteral("CLIENTES"), c);
    cenario.pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2), GetParam().pedido)
        .formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    monta();
    EXPECT_EQ(coluna(1, QStringLiteral("ENDERECO")), QString::fromUtf8(GetParam().endereco));
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

// The phone the matching cases share. OutroTelefone shows that a different phone loses the match.
const QString kFone = QStringLiteral("3133334444");
// Only a single customer row whose name equals the order's name exactly and whose phone matches
// yields the joined "address - complement - city - state". Two such rows, a name differing only in
// case, or another phone all fall back to the order's own "Rua A, 10 Centro   ". An apostrophe in
// the name does not break the look-up.
INSTANTIATE_TEST_SUITE_P(
    Regras, ClienteTeste,
    ::testing::Values(
        CasoCliente{"UmCliente", {}, {Cliente(1, QStringLiteral("ANA LIMA"), kFone)},
                    "Av. Brasil, 500 - Apto 2 - Belo Horizonte - MG"},
        CasoCliente{"DoisClientes", {},
                    {Cliente(1, QStringLiteral("ANA LIMA"), kFone), Cliente(2, QStringLiteral("ANA LIMA"), kFone)},
                    "Rua A, 10 Centro   "},
        // Found by the upper-cased query, but not the same name to the letter.
        CasoCliente{"LetrasDiferentes", {}, {Cliente(1, QStringLiteral("Ana Lima"), kFone)}, "Rua A, 10 Centro   "},
        CasoCliente{"OutroTelefone", {}, {Cliente(1, QStringLiteral("ANA LIMA"), QStringLiteral("0000"))}, "Rua A, 10 Centro   "},
        CasoCliente{"NomeComApostrofo",
                    {{QStringLiteral("NOME"), QStringLiteral("JOSÉ D'ÁVILA")}},
                    {Cliente(1, QStringLiteral("JOSÉ D'ÁVILA"), kFone)},
                    "Av. Brasil, 500 - Apto 2 - Belo Horizonte - MG"},
        // Lower-case accented letters: the database upper-cases both names
        // alike, so the customer meets its own row.
        CasoCliente{"AcentosMinusculos",
                    {{QStringLiteral("NOME"), QStringLiteral("José D'Ávila")}},
                    {Cliente(1, QStringLiteral("José D'Ávila"), kFone)},
                    "Av. Brasil, 500 - Apto 2 - Belo Horizonte - MG"},
        CasoCliente{"TodosOsAcentos",
                    {{QStringLiteral("NOME"), QStringLiteral("Inês Conceição Müller à Ôrfã")}},
                    {Cliente(1, QStringLiteral("Inês Conceição Müller à Ôrfã"), kFone)},
                    "Av. Brasil, 500 - Apto 2 - Belo Horizonte - MG"},
        // Found by the upper-cased query, but the accents' case differs.
        CasoCliente{"AcentosEmOutraCaixa",
                    {{QStringLiteral("NOME"), QStringLiteral("José D'Ávila")}},
                    {Cliente(1, QStringLiteral("JOSÉ D'ÁVILA"), kFone)},
                    "Rua A, 10 Centro   "}),
    [](const ::testing::TestParamInfo<CasoCliente> &i) { return std::string(i.param.nome); });

// A customer look-up that the database refuses: logged, listed, no line, no report.
TEST_F(MontagemTeste, ConsultaDeClienteQueFalhaVaiParaOLogEParaOAviso)
{
    // Two formulas of one order named JOÃO. Dropping CIDADE makes the database refuse the customer
    // look-up for each of them.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2), {{QStringLiteral("NOME"), QStringLiteral("JOÃO")}})
        .formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .formula(2, Numerada(2)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    amb.executa(QStringLiteral("ALTER TABLE CLIENTES DROP CIDADE"));
    monta();
    // Each failing formula gives "name - Pedido: station.order- Fórmula n". The log ends lines
    // with CR LF in Windows-1252, while the warning uses LF.
    const QString l1 = QStringLiteral("JOÃO - Pedido: 01.1- Fórmula 1"), l2 = QStringLiteral("JOÃO - Pedido: 01.1- Fórmula 2");
    EXPECT_EQ(log(), ParaWin1252(l1 + QStringLiteral("\r\n") + l2 + QStringLiteral("\r\n")));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("aviso"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("INSERIR NOME DO CLIENTE NO LIVRO "));
    EXPECT_EQ(ui.mensagens[0].texto, l1 + QLatin1Char('\n') + l2 + QLatin1Char('\n'));
    // After a failed look-up the store keeps no lines, its book statement is left closed and no
    // report is shown.
    EXPECT_TRUE(livro().isEmpty());
    EXPECT_FALSE(dm->sqlLivroSC.Active());
    EXPECT_TRUE(ui.relatorios.isEmpty());

    // The next assembly rewrites the log.
    amb.executa(QStringLiteral("ALTER TABLE CLIENTES ADD CIDADE VARCHAR(30)"));
    // With the column restored, the next assembly truncates the log to empty and writes both
    // lines.
    monta();
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(livro().size(), 2);
}

// A link planted at the log's name: the log takes its place, readable by its
// owner only, and the file the link points at keeps its content and mode.
TEST_F(MontagemTeste, LinkNoNomeDoLogNaoESeguido)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2), {{QStringLiteral("NOME"), QStringLiteral("JOÃO")}}).formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    amb.executa(QStringLiteral("ALTER TABLE CLIENTES DROP CIDADE"));
    // A link at the log's name pointing at a file named "alvo". The assembly must replace the link
    // instead of writing through it.
    LinkPlantado link(amb.caminho(QStringLiteral("ErrosLivro.txt")), amb.caminho(QStringLiteral("alvo")));
    monta();
    EXPECT_TRUE(link.alvoIntacto());
    EXPECT_EQ(link.conteudoDoNome(), ParaWin1252(QStringLiteral("JOÃO - Pedido: 01.1- Fórmula 1\r\n")));
    // The new log has no group or other read permission.
    EXPECT_EQ(link.permissoesDoNome() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// A name with line breaks and other control characters stays on its one line
// of the log, the characters written visibly.
TEST_F(MontagemTeste, NomeComQuebrasDeLinhaFicaNumaLinhaDoLog)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2), {{QStringLiteral("NOME"), QStringLiteral("ANA\r\nLIMA\t\x1b")}})
        .formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    amb.executa(QStringLiteral("ALTER TABLE CLIENTES DROP CIDADE"));
    monta();
    // CR, LF, tab and ESC are written as the visible escapes \r, \n, \t and \x1b, so the entry
    // stays on one line of the log and of the warning.
    const QString linha = QStringLiteral("ANA\\r\\nLIMA\\t\\x1b - Pedido: 01.1- Fórmula 1");
    EXPECT_EQ(log(), ParaWin1252(linha + QStringLiteral("\r\n")));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0].texto, linha + QLatin1Char('\n'));
}

TEST_F(MontagemTeste, SemLogNadaETocado)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 99}})
        .grava();
    // A folder where the log should be makes its creation fail.
    QDir().mkpath(amb.caminho(QStringLiteral("ErrosLivro.txt"))); // a folder where the file should be
    EXPECT_THROW(monta(), EInOutError);
    EXPECT_EQ(livro(), QStringList{QStringLiteral("99|")});
    EXPECT_TRUE(ui.titulosProgresso.isEmpty());
}

// Another store's book survives this store's assembly.
TEST_F(MontagemTeste, ApagaSoAsLinhasDaLoja)
{
    // A second store, with a book line of its own under another book code.
    const QString outra = QStringLiteral("99888777000166");
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1, Numerada(1)).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 99}})
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), outra}, {QStringLiteral("CODLIVRO"), QStringLiteral("Z09")}, {QStringLiteral("NUMERO"), 1}})
        .grava();
    monta();
    EXPECT_EQ(livro(), QStringList{QStringLiteral("1|01.1.1")});
    EXPECT_EQ(amb.linhas(QStringLiteral("select LOJA, NUMERO from LIVROSC where LOJA <> '%1'").arg(kLoja)),
              QStringList{outra + QStringLiteral("|1")});
    // The book statement is left open on this store's lines only, ordered by number. The report is
    // built from it, so Z09 never appears there.
    EXPECT_EQ(dm->sqlLivroSC.CommandText,
              QStringLiteral("SELECT * FROM LIVROSC WHERE LOJA = '") + kLoja + QStringLiteral("' ORDER BY Numero"));
    EXPECT_TRUE(dm->sqlLivroSC.Active());
    ASSERT_EQ(ui.relatorios.size(), 1);
    EXPECT_TRUE(ui.relatorios[0].texto.contains(QStringLiteral("01.1.1")));
    EXPECT_FALSE(ui.relatorios[0].texto.contains(QStringLiteral("Z09")));
    // "CGC = '" has 7 characters, the 14-digit CNPJ adds 14 and the closing quote 1, so the last
    // 22 characters hold the whole store filter.
    EXPECT_EQ(dm->SQLDS_DadosGer.CommandText.right(22), QStringLiteral("CGC = '") + kLoja + QLatin1Char('\''));
    // The orders' statement is left at the one text of the period's
    // qualifying orders, the dates bound (shown here written in).
    EXPECT_EQ(dm->sqldsPedidos.CommandText,
              QStringLiteral("Select * from PEDIDOS where ((TIPOPEDIDO = 'Pedido') or (TIPOPEDIDO = 'Repos')) and "
                             "(DATAPEDIDO between '2024-03-01' and '2024-03-31')and (CONSELHOPROFISSIONAL is not null) "
                             "and (REPLACE(CONSELHOPROFISSIONAL,' ','') <> '') and (MEDICO <> '') and (MEDICO is not NULL) "
                             "order by DATAPEDIDO, ESTACAO, NPEDIDO"));
}
} // namespace
