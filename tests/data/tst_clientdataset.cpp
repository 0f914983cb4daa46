// Client datasets over the embedded database: navigation and its hook calls,
// fields by name and their reads, required columns, finishing pending rows,
// the resolvers (by key, by every column with NULLs), refused changes that stay
// pending, Windows-1252 text, CHAR blanks and the cutting of long texts.
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Readable std::string for gtest failure output.
std::string s(const QString &t) { return t.toStdString(); }

// The error text of an operation that must fail with a dataset or server error.
template <typename F>
QString erroDe(F &&operacao)
{
    // Any EErro thrown by the operation is caught and its message returned; other exception types
    // pass through. An operation that finishes returns "<no error>", so a comparison with an
    // expected message fails visibly.
    try {
        operacao();
    } catch (const EErro &e) {
        return e.mensagem();
    }
    return QStringLiteral("<no error>");
}

// Each test builds a fresh ModulosTeste. dm is a reference into it and can be bound only because m
// is declared first, so the two members must keep this order.
class DataSetTeste : public ::testing::Test {
protected:
    ModulosTeste m;
    TDM &dm = *m.dm;

    // Closing first lets a new CommandText take effect on Open. The condition is appended as
    // given, so it must start with a blank.
    void abreClientes(const QString &condicao = QString())
    {
        dm.Clientes.Close();
        dm.SQLDS_Clientes.CommandText = QStringLiteral("Select ") + CamposClientes
                                        + QStringLiteral(" from CLIENTES") + condicao;
        dm.Clientes.Open();
    }
    void abreDadosGer(const QString &cgc)
    {
        dm.DadosGer.Close();
        // The CGC goes in as a quoted literal, with its quotes doubled by EscapaSql.
        dm.SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                        + QStringLiteral(" from DADOSGER where CGC = '") + EscapaSql(cgc)
                                        + QStringLiteral("'");
        dm.DadosGer.Open();
    }
    void abreLivro(const QString &loja)
    {
        dm.LivroSC.Close();
        dm.SQLDS_livroSC.CommandText = QStringLiteral("Select ") + CamposLivroSC
                                       + QStringLiteral(" from LIVROSC where LOJA = '") + EscapaSql(loja)
                                       + QStringLiteral("'");
        dm.LivroSC.Open();
    }
    // Inserts codes 1 to quantos at station 01, named "Cliente n", as one batch run through the
    // test environment.
    void insereClientes(int quantos)
    {
        QStringList sql;
        for (int i = 1; i <= quantos; ++i)
            sql << QStringLiteral("insert into CLIENTES (ESTACAO, CODIGO, NOME) values ('01', %1, 'Cliente %1')").arg(i);
        m.ambiente.executa(sql);
    }
    // Appends a book line for the store and posts it (the write-back runs).
    void postaLinha(int numero)
    {
        // LOJA is not set here because Append gives it a value. The duplicate-key test shows that
        // value is CnpjLoja, so callers set CnpjLoja before opening the book.
        dm.LivroSC.Append();
        dm.LivroSC.FieldByName(QStringLiteral("CodLivro")).setAsString(QStringLiteral("001"));
        dm.LivroSC.FieldByName(QStringLiteral("Numero")).setAsInteger(numero);
        dm.LivroSC.FieldByName(QStringLiteral("NomeCliente")).setAsString(QStringLiteral("Linha %1").arg(numero));
        dm.LivroSC.Post();
    }
};

} // namespace

// ------------------------------------------------------------ navigation

TEST_F(DataSetTeste, NavegacaoChamaOGanchoComoODataSetSeMove)
{
    insereClientes(3);
    QStringList vistos;
    // The hook records the current code, with an e appended while Eof holds, so the joined list
    // shows every hook call and the moment the end is marked.
    dm.Clientes.AfterScroll = [&](ClientDataSet &ds) {
        vistos << ds.FieldByName(QStringLiteral("CODIGO")).AsString() + (ds.Eof() ? QStringLiteral("e") : QString());
    };
    // CODIGO > 99 selects none of the inserted rows.
    abreClientes(QStringLiteral(" where CODIGO > 99"));
    EXPECT_TRUE(vistos.isEmpty()) << "an empty open runs no hook";
    EXPECT_TRUE(dm.Clientes.Eof());
    dm.Clientes.First(); // also on an empty selection, with no row current
    // First on the empty selection runs the hook once, with Eof set and no code to read, which
    // gives just "e".
    EXPECT_EQ(s(vistos.join(QLatin1Char(','))), "e");

    vistos.clear();
    abreClientes(QStringLiteral(" order by CODIGO"));
    EXPECT_EQ(dm.Clientes.RecordCount(), 3);
    // Opening the three rows runs the hook for row 1. The first two Next calls add 2 and 3, the
    // third adds 3e, and the fourth adds nothing.
    dm.Clientes.Next();
    dm.Clientes.Next();
    dm.Clientes.Next(); // on the last row: marks the end, the last row stays current
    dm.Clientes.Next(); // once the end is marked: nothing, no hook
    EXPECT_EQ(s(vistos.join(QLatin1Char(','))), "1,2,3,3e");
    EXPECT_EQ(s(dm.Clientes.FieldByName(QStringLiteral("NOME")).AsString()), "Cliente 3");
    // First clears Eof and runs the hook again on row 1.
    dm.Clientes.First();
    EXPECT_FALSE(dm.Clientes.Eof());
    EXPECT_EQ(s(vistos.last()), "1");
}

// ------------------------------------------------------------ fields

class CampoPorNome : public DataSetTeste, public ::testing::WithParamInterface<const char *> {};

TEST_P(CampoPorNome, AchaEmQualquerCaixa)
{
    // The lookup ignores case, and FieldName returns the declared upper-case name.
    EXPECT_EQ(s(dm.DadosGer.FieldByName(QString::fromLatin1(GetParam())).FieldName()), "NUMEROINICIAL");
}

INSTANTIATE_TEST_SUITE_P(Tabela, CampoPorNome, ::testing::Values("NumeroInicial", "numeroinicial", "NUMEROINICIAL", "nUmErOiNiCiAl"));

// Names are found again without hashing them: a literal by the address of its
// text, a C string by its address too but checked against its text, since
// its buffer may hold another name later.
TEST_F(DataSetTeste, NomeEmBufferReusadoAchaOCampoAtual)
{
    // One buffer is reused for every name, so the same address holds a different text each turn.
    // The list includes a repeated name and a name with no field, so a match by address alone
    // would return a stale field.
    char nome[32];
    for (const char *coluna : {"NUMEROINICIAL", "CGC", "numeroinicial", "CODIGOLIVRO", "CGC", "Sem Tal Campo"}) {
        std::snprintf(nome, sizeof nome, "%s", coluna);
        Campo *porLatin1 = dm.DadosGer.FindField(QLatin1StringView(nome));
        // The lookup through a Latin-1 view must agree with a QString lookup of the same text;
        // both are null for the missing name.
        EXPECT_EQ(porLatin1, dm.DadosGer.FindField(QString::fromLatin1(coluna))) << coluna;
        if (porLatin1)
            EXPECT_EQ(porLatin1->FieldName().compare(QLatin1StringView(coluna), Qt::CaseInsensitive), 0) << coluna;
    }
    // QString lookups made after the buffer lookups check that the remembered entries still give
    // the right field for each name.
    EXPECT_EQ(s(dm.DadosGer.FieldByName(QStringLiteral("CGC")).FieldName()), "CGC");
    EXPECT_EQ(s(dm.DadosGer.FieldByName(QStringLiteral("CODIGOLIVRO")).FieldName()), "CODIGOLIVRO");
    EXPECT_EQ(s(dm.DadosGer.FieldByName(QStringLiteral("CGC")).FieldName()), "CGC");
    // A name one letter short is not accepted as a prefix match.
    EXPECT_EQ(s(erroDe([&] { dm.DadosGer.FieldByName(QLatin1StringView("NumeroInicia")); })),
              "Field 'NumeroInicia' not found");
}

TEST_F(DataSetTeste, CampoInexistenteEErro)
{
    EXPECT_EQ(s(erroDe([&] { dm.DadosGer.FieldByName(QStringLiteral("NumeroInicia")); })),
              "Field 'NumeroInicia' not found");
    // A selection without a declared column cannot be opened either.
    dm.SQLDS_DadosGer.CommandText = QStringLiteral("select CGC from DADOSGER");
    // Open checks the declared fields against the selection and fails on a column the select
    // lacks, leaving the dataset closed.
    EXPECT_EQ(s(erroDe([&] { dm.DadosGer.Open(); })), "Field 'CODIGOLIVRO' not found");
    EXPECT_FALSE(dm.DadosGer.Active());
}

// An empty erroInteiro means AsInteger must succeed and equal inteiro; otherwise it must fail with
// that message.
struct CasoLeitura {
    const char *nome;
    const char *coluna;
    const char *valorSql; // the stored value, as an SQL literal
    const char *texto;    // read as text
    int inteiro;          // read as integer
    const char *erroInteiro;
};

class LeituraDeCampo : public DataSetTeste, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraDeCampo, TextoEInteiro)
{
    const CasoLeitura &c = GetParam();
    // Column and value are pasted into the SQL as they are, so valorSql carries its own quotes or
    // the word NULL.
    m.ambiente.executa(QStringLiteral("insert into DADOSGER (CGC, %1) values ('1', %2)")
                           .arg(QLatin1String(c.coluna), QLatin1String(c.valorSql)));
    abreDadosGer(QStringLiteral("1"));
    ASSERT_EQ(dm.DadosGer.RecordCount(), 1);
    Campo &f = dm.DadosGer.FieldByName(QLatin1String(c.coluna));
    EXPECT_EQ(s(f.AsString()), c.texto);
    if (*c.erroInteiro)
        EXPECT_EQ(s(erroDe([&] { f.AsInteger(); })), c.erroInteiro);
    else
        EXPECT_EQ(f.AsInteger(), c.inteiro);
}

// NULL reads as an empty text and as 0 for every type. A date reads as dd/mm/yyyy and cannot be
// read as an integer. A text column goes through StrToInt, so 007 gives 7 and A1 fails with
// StrToInt's message.
INSTANTIATE_TEST_SUITE_P(
    Tabela, LeituraDeCampo,
    ::testing::Values(CasoLeitura{"InteiroVazio", "NUMEROINICIAL", "NULL", "", 0, ""},
                      CasoLeitura{"Inteiro", "NUMEROINICIAL", "1234", "1234", 1234, ""},
                      CasoLeitura{"InteiroNegativo", "DIA", "-7", "-7", -7, ""},
                      CasoLeitura{"DataVazia", "DATABSPO", "NULL", "", 0, ""},
                      CasoLeitura{"Data", "DATABSPO", "'2024-03-05'", "05/03/2024", 0,
                                  "Field 'DATABSPO' cannot be read as an integer"},
                      CasoLeitura{"TextoDeDigitos", "CODIGOLIVRO", "'007'", "007", 7, ""},
                      CasoLeitura{"TextoVazioNulo", "CODIGOLIVRO", "NULL", "", 0, ""},
                      CasoLeitura{"TextoNaoNumerico", "CODIGOLIVRO", "'A1'", "A1", 0, "'A1' is not a valid integer value"}),
    [](const auto &info) { return std::string(info.param.nome); });

// ------------------------------------------------------------ required columns and pending rows

struct CasoObrigatorio {
    const char *nome;
    const char *coluna; // left without a value
};

class ColunaObrigatoria : public DataSetTeste, public ::testing::WithParamInterface<CasoObrigatorio> {};

TEST_P(ColunaObrigatoria, PostRecusadoFicaEmInsercaoERepeteNoProximoFim)
{
    const CasoObrigatorio &c = GetParam();
    // CnpjLoja is global state that Append uses for LOJA; this test does not restore it.
    CnpjLoja = QStringLiteral("11222333000181");
    abreLivro(CnpjLoja);
    ClientDataSet &ds = dm.LivroSC;
    ds.Append();
    // Every required column except the one under test is filled. LOJA already has a value from
    // Append, so its case clears it.
    if (QLatin1String(c.coluna) != QLatin1String("CODLIVRO"))
        ds.FieldByName(QStringLiteral("CODLIVRO")).setAsString(QStringLiteral("001"));
    if (QLatin1String(c.coluna) != QLatin1String("NUMERO"))
        ds.FieldByName(QStringLiteral("NUMERO")).setAsInteger(1);
    if (QLatin1String(c.coluna) == QLatin1String("LOJA"))
        ds.FieldByName(QStringLiteral("LOJA")).Clear();
    const std::string esperado = "Field '" + std::string(c.coluna) + "' must have a value";
    EXPECT_EQ(s(erroDe([&] { ds.Post(); })), esperado);
    // A refused post keeps the row in insert state and out of the record count.
    EXPECT_EQ(ds.State(), EstadoDataSet::Insercao);
    EXPECT_EQ(ds.RecordCount(), 0);
    // The refusal is shown once through the interface as well as being thrown.
    ASSERT_EQ(m.ui.textos().size(), 1);
    EXPECT_EQ(s(m.ui.textos().first()), esperado);
    // The next operation that finishes pending rows posts it again, with the same result.
    EXPECT_EQ(s(erroDe([&] { ds.Append(); })), esperado);
    // Each repeated refusal adds one more shown text.
    EXPECT_EQ(m.ui.textos().size(), 2);
    // Only Cancel leaves insert state, and the table never received the row.
    ds.Cancel();
    EXPECT_EQ(ds.State(), EstadoDataSet::Navegacao);
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from LIVROSC"))), "0");
}

INSTANTIATE_TEST_SUITE_P(Tabela, ColunaObrigatoria,
                         ::testing::Values(CasoObrigatorio{"Loja", "LOJA"}, CasoObrigatorio{"CodLivro", "CODLIVRO"},
                                           CasoObrigatorio{"Numero", "NUMERO"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Compras has no error hook, so a refused post is thrown but nothing appears in ui.mensagens.
TEST_F(DataSetTeste, ObrigatorioSemGanchoDeErroSoFalha)
{
    dm.SQLDS_Compras.CommandText = QStringLiteral("Select ") + CamposCompras + QStringLiteral(" from COMPRAS");
    dm.Compras.Open();
    dm.Compras.Append();
    for (const char *c : {"ESTACAO", "NOTAFISCAL", "CODIGO", "CODIGOFORNECEDOR"})
        dm.Compras.FieldByName(QLatin1String(c)).setAsString(QStringLiteral("1"));
    dm.Compras.FieldByName(QStringLiteral("CODCOMPRA")).setAsInteger(1);
    dm.Compras.FieldByName(QStringLiteral("DATA")).setAsDate(QDate(2024, 1, 2));
    EXPECT_EQ(s(erroDe([&] { dm.Compras.Post(); })), "Field 'COMPONENTE' must have a value");
    EXPECT_TRUE(m.ui.mensagens.isEmpty());
    dm.Compras.FieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("ÁCIDO"));
    dm.Compras.Post();
    EXPECT_EQ(dm.Compras.ChangeCount(), 1); // no hook: stays in the cache until applied
    // ApplyUpdates returns 0 here, and the row with its accented text reaches the table.
    EXPECT_EQ(dm.Compras.ApplyUpdates(), 0);
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select COMPONENTE from COMPRAS"))), "ÁCIDO");
}

TEST_F(DataSetTeste, FimDaLinhaPendentePostaAlteradaEDescartaIntacta)
{
    insereClientes(2);
    abreClientes(QStringLiteral(" order by CODIGO"));
    dm.Clientes.Append(); // unchanged: a move discards it
    dm.Clientes.Next();
    EXPECT_EQ(dm.Clientes.RecordCount(), 2);
    EXPECT_EQ(dm.Clientes.State(), EstadoDataSet::Navegacao);

    dm.Clientes.Edit();
    dm.Clientes.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Novo nome"));
    dm.Clientes.First(); // changed: a move posts it
    // Clientes writes nothing back on Post, so the posted edit only raises the change count.
    EXPECT_EQ(dm.Clientes.ChangeCount(), 1);
    dm.Clientes.Edit();
    dm.Clientes.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Cancelado"));
    // Cancel puts back the value the row had before Edit.
    dm.Clientes.Cancel();
    EXPECT_EQ(s(dm.Clientes.FieldByName(QStringLiteral("NOME")).AsString()), "Cliente 1");

    // Close drops the change that was never applied.
    dm.Clientes.Close();
    abreClientes(QStringLiteral(" where CODIGO = 2"));
    EXPECT_EQ(s(dm.Clientes.FieldByName(QStringLiteral("NOME")).AsString()), "Cliente 2");
    EXPECT_EQ(dm.Clientes.ChangeCount(), 0);
}

// ------------------------------------------------------------ resolvers

TEST_F(DataSetTeste, PorChaveOUpdateMudaSoAsColunasAlteradas)
{
    insereClientes(1);
    abreClientes();
    dm.Clientes.Edit();
    dm.Clientes.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Maria"));
    dm.Clientes.Post();
    // Another program changes another column meanwhile.
    m.ambiente.executa(QStringLiteral("update CLIENTES set ENDERECO = 'Rua B', CIDADE = 'Uberaba'"));
    // The update sent by key sets only NOME, so the ENDERECO and CIDADE written meanwhile survive,
    // giving Maria|Rua B|Uberaba.
    EXPECT_EQ(dm.Clientes.ApplyUpdates(), 0);
    EXPECT_EQ(s(m.ambiente.linhas(QStringLiteral("select NOME, ENDERECO, CIDADE from CLIENTES")).join(QLatin1Char(';'))),
              "Maria|Rua B|Uberaba");
    // The re-read brings the other program's values in, on the same row.
    dm.Clientes.Refresh();
    EXPECT_EQ(s(dm.Clientes.FieldByName(QStringLiteral("ENDERECO")).AsString()), "Rua B");
}

// DadosGer finds a row by all of its columns, so its WHERE must use IS NULL for a NULL old value.
// An = against NULL is never true and would match neither row.
TEST_F(DataSetTeste, TodasAsColunasCasaNulosComIsNull)
{
    // Two rows of the same store that differ only where one of them is NULL.
    m.ambiente.executa(QStringList{
        QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FIRMA, NUMEROINICIAL, DATABSPO) values ('9', '001', NULL, NULL, NULL)"),
        QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FIRMA, NUMEROINICIAL, DATABSPO) values ('9', '001', 'Firma', NULL, '2023-01-02')")});
    // nulls first makes the row whose columns are NULL current on open.
    dm.SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                    + QStringLiteral(" from DADOSGER where CGC = '9' order by FIRMA nulls first");
    dm.DadosGer.Open();
    ASSERT_TRUE(dm.DadosGer.FieldByName(QStringLiteral("FIRMA")).IsNull());
    dm.DadosGer.Edit();
    dm.DadosGer.FieldByName(QStringLiteral("NumeroInicial")).setAsInteger(501);
    // DadosGer writes back on Post, so the change count is 0 right after.
    dm.DadosGer.Post(); // write-back and re-read
    EXPECT_EQ(dm.DadosGer.ChangeCount(), 0);
    // Only the NULL row got 501. The other row's NUMEROINICIAL stays NULL and prints as empty
    // after the bar.
    EXPECT_EQ(s(m.ambiente.linhas(QStringLiteral("select coalesce(FIRMA, '-'), NUMEROINICIAL from DADOSGER order by FIRMA nulls first"))
                    .join(QLatin1Char(';'))),
              "-|501;Firma|");
    // The re-read kept the posted row current; a second change finds it by its new values.
    EXPECT_EQ(dm.DadosGer.FieldByName(QStringLiteral("NUMEROINICIAL")).AsInteger(), 501);
    dm.DadosGer.Next();
    dm.DadosGer.Edit();
    dm.DadosGer.FieldByName(QStringLiteral("FIRMA")).Clear();
    dm.DadosGer.Post();
    // The second row, matched by FIRMA = 'Firma', now has a NULL FIRMA too, so both rows count.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from DADOSGER where FIRMA is null"))), "2");
}

// The same change (one column) on two rows whose finding column FIRMA is NULL
// in one and not in the other, in both orders: each row gets the statement of
// its own form ("FIRMA IS NULL" or "FIRMA = ?"), never the one kept for the
// other row.
class MesmaMudancaComNulo : public DataSetTeste, public ::testing::WithParamInterface<bool> {};

// Each pass edits the current row and moves on. One run therefore changes the NULL row first, and
// the other run changes the non-NULL row first.
TEST_P(MesmaMudancaComNulo, CadaLinhaComOComandoDaSuaForma)
{
    m.ambiente.executa(QStringList{
        QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FIRMA) values ('9', '001', NULL)"),
        QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FIRMA) values ('9', '002', 'Firma')")});
    dm.SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                    + QStringLiteral(" from DADOSGER where CGC = '9' order by FIRMA nulls ")
                                    + (GetParam() ? QStringLiteral("first") : QStringLiteral("last"));
    dm.DadosGer.Open();
    for (int numero : {601, 602}) {
        dm.DadosGer.Edit();
        dm.DadosGer.FieldByName(QStringLiteral("NUMEROINICIAL")).setAsInteger(numero);
        // "<no error>" means the post went through.
        EXPECT_EQ(s(erroDe([&] { dm.DadosGer.Post(); })), "<no error>") << numero;
        dm.DadosGer.Next();
    }
    // Both rows changed, so each statement matched its own row.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from DADOSGER where NUMEROINICIAL in (601, 602)"))), "2");
}

INSTANTIATE_TEST_SUITE_P(Ordem, MesmaMudancaComNulo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "NuloPrimeiro" : "NuloDepois");
                         });

TEST_F(DataSetTeste, TodasAsColunasRecusaLinhaMudadaPorOutroPrograma)
{
    m.ambiente.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO) values ('9', '001')"));
    abreDadosGer(QStringLiteral("9"));
    // The row was read before this change, so the dataset holds an old FIRMA that the all-column
    // WHERE will no longer find.
    m.ambiente.executa(QStringLiteral("update DADOSGER set FIRMA = 'Outro programa'"));
    dm.DadosGer.Edit();
    dm.DadosGer.FieldByName(QStringLiteral("CODIGOLIVRO")).setAsString(QStringLiteral("002"));
    // The refusal comes as two lines joined by a carriage return: the dataset's text, then the
    // reason the row was not found.
    EXPECT_EQ(s(erroDe([&] { dm.DadosGer.Post(); })),
              "Must apply updates before refreshing data\rRecord not found or changed by another user");
    // The refused change stays pending, and the table keeps the other program's values untouched.
    EXPECT_EQ(dm.DadosGer.ChangeCount(), 1);
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select CODIGOLIVRO || FIRMA from DADOSGER"))), "001Outro programa");
    dm.DadosGer.Close(); // drops the refused change
    abreDadosGer(QStringLiteral("9"));
    EXPECT_EQ(dm.DadosGer.ChangeCount(), 0);
}

TEST_F(DataSetTeste, TodasAsColunasComDecimaisHorasEDatas)
{
    // The remembered period: no key, every column is matched with its old value.
    const QString interface = m.ambiente.caminho(QStringLiteral("interfac/torvenia.bd"));
    m.ambiente.executaEm(interface, QStringLiteral(
        "insert into PERIODO (DATAINICIAL, DATAFINAL, HORAINICIAL, HORAFINAL, CHAVE, ESTACAO, NPEDIDO, NFORMULA, VALORTOTAL, VALORTOTAL2) "
        "values ('2024-01-01', '2024-01-31', '08:30:00', NULL, 'S', '01', 10, NULL, 1234567.12345678, 0.1)"));
    ClientDataSet &p = m.dm2->Periodo;
    p.Open();
    ASSERT_EQ(p.RecordCount(), 1);
    p.Edit();
    // The old values matched include a time, a NULL time, a NULL integer and a decimal with eight
    // places. A change count of 0 afterwards shows that the all-column match found the row.
    p.FieldByName(QStringLiteral("DataFinal")).setAsDate(QDate(2024, 2, 29));
    p.FieldByName(QStringLiteral("NFormula")).setAsInteger(3);
    p.Post();
    EXPECT_EQ(p.ChangeCount(), 0);
    EXPECT_EQ(s(m.ambiente.valorEm(interface, QStringLiteral("select DATAFINAL || ' ' || NFORMULA || ' ' || VALORTOTAL from PERIODO"))),
              "2024-02-29 3 1234567.12345678");
    // The field reads the new date back as dd/mm/yyyy.
    EXPECT_EQ(s(p.FieldByName(QStringLiteral("DATAFINAL")).AsString()), "29/02/2024");
}

// ------------------------------------------------------------ refused changes

struct CasoPendencia {
    const char *nome;
    bool esvazia; // ends the pending change by emptying instead of closing
};

class RecusaPendente : public DataSetTeste, public ::testing::WithParamInterface<CasoPendencia> {};

TEST_P(RecusaPendente, ChaveDuplicadaFazOsPostsSeguintesFalharemAteFechar)
{
    CnpjLoja = QStringLiteral("11222333000181");
    m.ambiente.executa(QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO, NOMECLIENTE) values ('11222333000181', '001', 1, 'Antiga')"));
    abreLivro(CnpjLoja);
    const char *recusa = "Must apply updates before refreshing data";
    // A post's refusal carries the database's reason on a line of its own.
    const auto recusaDoPost = [&](const QString &e) {
        return e.startsWith(QLatin1String(recusa) + QLatin1Char('\r')) && e.contains(QStringLiteral("PRIMARY or UNIQUE KEY"));
    };
    // The first post is refused with the key violation, and its row stays pending.
    EXPECT_TRUE(recusaDoPost(erroDe([&] { postaLinha(1); })));
    EXPECT_EQ(dm.LivroSC.ChangeCount(), 1);
    // Every later line is stored, but its post still fails.
    EXPECT_TRUE(recusaDoPost(erroDe([&] { postaLinha(2); })));
    EXPECT_TRUE(recusaDoPost(erroDe([&] { postaLinha(3); })));
    // While a change is pending, Refresh is refused with the first line alone.
    EXPECT_EQ(s(erroDe([&] { dm.LivroSC.Refresh(); })), recusa);
    EXPECT_EQ(s(m.ambiente.linhas(QStringLiteral("select NUMERO, NOMECLIENTE from LIVROSC order by NUMERO")).join(QLatin1Char(';'))),
              "1|Antiga;2|Linha 2;3|Linha 3");
    EXPECT_TRUE(m.ui.mensagens.isEmpty()) << "a refused write is not a refused post";
    if (GetParam().esvazia) {
        dm.LivroSC.EmptyDataSet();
    } else {
        dm.LivroSC.Close();
        dm.LivroSC.Open();
    }
    EXPECT_EQ(dm.LivroSC.ChangeCount(), 0);
    postaLinha(4);
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from LIVROSC"))), "4");
}

INSTANTIATE_TEST_SUITE_P(Tabela, RecusaPendente,
                         ::testing::Values(CasoPendencia{"Fechando", false}, CasoPendencia{"Esvaziando", true}),
                         [](const auto &info) { return std::string(info.param.nome); });

// ------------------------------------------------------------ text

class TextoWin1252 : public DataSetTeste, public ::testing::WithParamInterface<QString> {};

TEST_P(TextoWin1252, IdaEVoltaUmByteACaractere)
{
    const QString nome = GetParam();
    // Opens the dataset on code 1, the code the new row takes.
    abreClientes(QStringLiteral(" where CODIGO = 1"));
    dm.Clientes.Append();
    dm.Clientes.FieldByName(QStringLiteral("ESTACAO")).setAsString(QStringLiteral("01"));
    dm.Clientes.FieldByName(QStringLiteral("CODIGO")).setAsInteger(1);
    dm.Clientes.FieldByName(QStringLiteral("NOME")).setAsString(nome);
    dm.Clientes.Post();
    ASSERT_EQ(dm.Clientes.ApplyUpdates(), 0);
    // Stored as Windows-1252: one byte a character, found by a quoted literal.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select octet_length(NOME) from CLIENTES where NOME = '")
                                 + EscapaSql(nome) + QStringLiteral("'"))),
              s(QString::number(nome.size())));
    // Finding the row by the same quoted literal shows that the stored bytes equal the literal's
    // encoding, and the text reads back unchanged.
    abreClientes(QStringLiteral(" where NOME = '") + EscapaSql(nome) + QStringLiteral("'"));
    ASSERT_EQ(dm.Clientes.RecordCount(), 1);
    EXPECT_EQ(s(dm.Clientes.FieldByName(QStringLiteral("NOME")).AsString()), s(nome));
    // A change matched by key goes back the same way.
    dm.Clientes.Edit();
    dm.Clientes.FieldByName(QStringLiteral("CIDADE")).setAsString(nome.left(30));
    dm.Clientes.Post();
    ASSERT_EQ(dm.Clientes.ApplyUpdates(), 0);
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select CIDADE from CLIENTES"))), s(nome.left(30)));
}

// The names cover accents, a quote, an ampersand, and the characters Windows-1252 places in 0x80
// to 0x9F.
INSTANTIATE_TEST_SUITE_P(Tabela, TextoWin1252,
                         ::testing::Values(QStringLiteral("JOSÉ DA CONCEIÇÃO"), QStringLiteral("D'Ávila & Filhos"),
                                           QStringLiteral("€ ‰ Œ œ Š ž Ÿ “aspas” – —"), QStringLiteral("ªº°±²³µ¶·¹ÿ"),
                                           QStringLiteral("Ãçúcar Ôlho Üni Ñandu")));

TEST_F(DataSetTeste, CharGuardaOsBrancosFinais)
{
    m.ambiente.executa(QStringLiteral(
        "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, CONFERIDO, PRONTO, FORMAFARMA) values ('01', 1, 1, '', 'S', 'CAPSULA  ')"));
    dm.cdsPediform.Open(); // every formula
    ASSERT_EQ(dm.cdsPediform.RecordCount(), 1);
    // CONFERIDO was stored from an empty literal into a CHAR column, so it reads back as one
    // blank. FORMAFARMA keeps its two trailing blanks.
    EXPECT_EQ(s(dm.cdsPediform.FieldByName(QStringLiteral("CONFERIDO")).AsString()), " ");
    EXPECT_EQ(s(dm.cdsPediform.FieldByName(QStringLiteral("PRONTO")).AsString()), "S");
    EXPECT_EQ(s(dm.cdsPediform.FieldByName(QStringLiteral("FORMAFARMA")).AsString()), "CAPSULA  ");
    dm.SQLQuery1.CommandText = QStringLiteral("select cast('AB' as char(5)) as FIXO, cast('Ç' as char(3)) as ACENTO from RDB$DATABASE");
    dm.SQLQuery1.Open();
    // Padding counts characters: AB in CHAR(5) gains three blanks, and Ç in CHAR(3) gains two.
    EXPECT_EQ(s(dm.SQLQuery1.FieldByName(QStringLiteral("FIXO")).AsString()), "AB   ");
    EXPECT_EQ(s(dm.SQLQuery1.FieldByName(QStringLiteral("ACENTO")).AsString()), "Ç  ");
}

// largura is the number of characters the column keeps.
struct CasoCorte {
    const char *nome;
    const char *coluna;
    int largura;
};

class TextoLongo : public DataSetTeste, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(TextoLongo, ECortadoNuncaRecusado)
{
    const CasoCorte &c = GetParam();
    CnpjLoja = QStringLiteral("11222333000181");
    abreLivro(CnpjLoja);
    QString longo;
    // Repeating "Ação " until the text runs 25 characters past the width places the cut inside
    // accented text.
    while (longo.size() < c.largura + 25)
        longo += QStringLiteral("Ação ");
    dm.LivroSC.Append();
    dm.LivroSC.FieldByName(QStringLiteral("CODLIVRO")).setAsString(QStringLiteral("001"));
    dm.LivroSC.FieldByName(QStringLiteral("NUMERO")).setAsInteger(1);
    dm.LivroSC.FieldByName(QLatin1String(c.coluna)).setAsString(longo);
    // The field cuts the value as soon as it is set, before Post.
    EXPECT_EQ(dm.LivroSC.FieldByName(QLatin1String(c.coluna)).AsString().size(), c.largura);
    // Post is not refused, and the table holds the first largura characters.
    dm.LivroSC.Post();
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select %1 from LIVROSC").arg(QLatin1String(c.coluna)))),
              s(longo.left(c.largura)));
}

INSTANTIATE_TEST_SUITE_P(Tabela, TextoLongo,
                         ::testing::Values(CasoCorte{"Nome", "NOMECLIENTE", 40}, CasoCorte{"Prescricoes", "PRESCRICOES", 1500},
                                           CasoCorte{"Marca", "CONTROLADO", 1}, CasoCorte{"Chave", "CODLIVRO", 3}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(DataSetTeste, BlobVemInteiroEOUpdateNaoOToca)
{
    // 90,000 bytes, beyond one segment and beyond any text literal.
    m.ambiente.executa(QStringList{
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA) values ('01', 7, 1)"),
        QStringLiteral("update PEDIFORM set ROTULO = cast(lpad('', 30000, 'a') as blob sub_type 0) || lpad('', 30000, 'b') "
                       "|| lpad('', 29999, 'c') || 'Ç'")});
    dm.cdsPediform.Open();
    Campo &rotulo = dm.cdsPediform.FieldByName(QStringLiteral("ROTULO"));
    // 30000 + 30000 + 29999 bytes, plus Ç as one Windows-1252 byte, make exactly 90000.
    ASSERT_EQ(rotulo.Value().toByteArray().size(), 90000);
    // The tail is decoded from Windows-1252 and ends in the accented character.
    EXPECT_EQ(s(rotulo.AsString().right(3)), "ccÇ");
    dm.cdsPediform.Edit();
    dm.cdsPediform.FieldByName(QStringLiteral("USASUBSTCONTR")).setAsString(QStringLiteral("S"));
    dm.cdsPediform.Post();
    // The update changed USASUBSTCONTR and left the blob's 90000 bytes in place, both in the table
    // and in the field.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select USASUBSTCONTR || octet_length(ROTULO) from PEDIFORM"))), "S90000");
    EXPECT_EQ(dm.cdsPediform.FieldByName(QStringLiteral("ROTULO")).Value().toByteArray().size(), 90000);
}

TEST_F(DataSetTeste, LocateAchaPeloTextoExatoOuFicaOndeEstava)
{
    m.ambiente.executa(QStringList{QStringLiteral("insert into USUARIOS (USUARIO, SENHA) values ('ANA', 'X')"),
                                   QStringLiteral("insert into USUARIOS (USUARIO, SENHA) values ('JOSÉ', 'Y')"),
                                   QStringLiteral("insert into USUARIOS (USUARIO, SENHA) values ('ZECA', 'Z')")});
    dm.Usuarios.Open();
    // The field name matches in any case, while the value must match exactly. Success moves the
    // cursor to JOSÉ's row.
    EXPECT_TRUE(dm.Usuarios.Locate(QStringLiteral("Usuario"), QStringLiteral("JOSÉ")));
    EXPECT_EQ(s(dm.Usuarios.FieldByName(QStringLiteral("SENHA")).AsString()), "Y");
    // The lower-case value does not match, and the failed Locate leaves the current row on JOSÉ.
    EXPECT_FALSE(dm.Usuarios.Locate(QStringLiteral("USUARIO"), QStringLiteral("josé")));
    EXPECT_EQ(s(dm.Usuarios.FieldByName(QStringLiteral("USUARIO")).AsString()), "JOSÉ");
}
