// The report engine over a real book table: the project file, the data
// connections, the layout features the book and the terms need.
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include "reports/dadosrelatorio.h"
#include "reports/desenhorelatorio.h"
#include "reports/leitorprojeto.h"
#include "reports/urm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
// Store CNPJ used as the default LOJA of every row that `linha` inserts; the mask case in
// TextoDeCampos expects these 14 digits to come out as 11.222.333/0001-81.
const QString kLoja = QStringLiteral("11222333000181");

// A project with one report over the book lines; `detalhe` is the detail band's content.
QString projeto(const QString &detalhe, const QString &extra = QString(), const QString &cabecalho = QString())
{
    // Placeholders: %1 is the detail band's content, %2 is extra XML after the report (a second
    // `relatorio`, for example), and %3 is extra header content. The header prints FIRMA with "sem
    // firma" as a fallback, plus "Folha {Pagina}". The tests look for "Folha N\n", so they depend
    // on that text ending its line.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<projeto>
  <relatorio nome="rpt_Teste" papel="A4" orientacao="retrato" margens="1 1 1 1" tamanho="9">
    <cabecalho><banda espacoApos="0.2">
      <texto x="0" largura="10">Cabeçalho {rvdsDadosGer.FIRMA|sem firma}</texto>
      <texto x="10" largura="9" alinhamento="direita">Folha {Pagina}</texto>
      %3
    </banda></cabecalho>
    <detalhe conexao="rvdsLivroSC"><banda moldura="sim">%1</banda></detalhe>
    <semLinhas><banda><texto x="0" largura="19">Livro vazio</texto></banda></semLinhas>
  </relatorio>
  %2
</projeto>)")
        .arg(detalhe, extra, cabecalho);
}

// Every test gets its own ModulosTeste and report module. `m` is declared before `rm`, so it is
// built first and `rm(m.ui)` gets a constructed interface. Swapping the two fields would hand `rm`
// an unbuilt object.
class MotorRelatorio : public ::testing::Test {
protected:
    MotorRelatorio() : rm(m.ui)
    {
        // Binds the report module's data connections to the data module before any report runs.
        // The connections rvdsDadosGer and rvdsLivroSC used below come from this binding.
        rm.LigaDados(*m.dm);
        // Sets the global store CNPJ to the same value `linha` writes into LOJA by default.
        CnpjLoja = kLoja;
        // Creates the rpt directory so that `escreveProjeto` can open its file. Without it,
        // QFile::open fails and the assertion stops the test.
        QDir().mkpath(m.ambiente.caminho(QStringLiteral("rpt")));
    }

    // Writes to the one path the engine reads projects from. Truncate matters: a shorter project
    // written over a longer one would otherwise leave the old tail behind and produce broken XML.
    void escreveProjeto(const QString &xml)
    {
        QFile f(m.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
    }

    // Inserts one book row with CODLIVRO '001' and DATA 2025-03-07. The name and prescription go
    // through EscapaSql because they sit inside quotes in the SQL; "JOÃO D'ÁVILA" carries an
    // apostrophe, for example. `loja` and `numero` are inserted unescaped.
    void linha(int numero, const QString &cliente, const QString &prescricao = QStringLiteral("Fórmula"),
               const QString &loja = kLoja)
    {
        m.ambiente.executa(QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, PRESCRICOES) "
                                          "VALUES ('%1', '001', %2, '2025-03-07', '%3', '%4')")
                               .arg(loja)
                               .arg(numero)
                               .arg(EscapaSql(cliente), EscapaSql(prescricao)));
    }

    // Executes the report into the test interface's PDF and returns its text.
    QString executa(const QString &nome = QStringLiteral("rpt_Teste"))
    {
        // Counts the reports before the run, so that when nothing new is shown the result is an
        // empty string rather than the text of an earlier report.
        const int antes = m.ui.relatorios.size();
        // Close comes first so the project is read from disk again. Without it, an edited project
        // file is ignored; ProjetoELidoDeNovoDepoisDeFechado shows this.
        rm.rvpj1.Close();
        rm.rvpj1.ExecuteReport(nome);
        return m.ui.relatorios.size() > antes ? m.ui.relatorios.last().texto : QString();
    }

    // The report straight into a PDF file ends with an error that names it
    // and says `motivo`, and no file is written.
    void esperaRecusa(const char *arquivo, const char *motivo)
    {
        // Only EReportError is caught. A run that returns normally is recorded as a failure, and
        // any other exception type escapes the test. The file check runs in both cases.
        const QString pdf = m.ambiente.caminho(QLatin1String(arquivo));
        try {
            rm.rvpj1.Close();
            rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_Teste"), pdf);
            ADD_FAILURE() << "no error";
        } catch (const EReportError &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("rpt_Teste"))) << e.what();
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(motivo))) << e.what();
        }
        EXPECT_FALSE(QFile::exists(pdf));
    }

    ModulosTeste m;
    TRM rm;
};

// With the project file deleted, running the command fails. The single error shown names the full
// path with native separators, no report is shown, and the general error log records the exception
// class.
TEST_F(MotorRelatorio, ProjetoAusenteFalhaComOCaminhoCompletoPeloRelatorioGeralDeErros)
{
    QFile::remove(m.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")));
    EXPECT_FALSE(ExecutaComando(m.ui, [&] { rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG")); }));
    const QString caminho = QDir::toNativeSeparators(m.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")));
    ASSERT_EQ(m.ui.textos(QStringLiteral("erro")).size(), 1);
    EXPECT_TRUE(m.ui.textos(QStringLiteral("erro")).first().contains(caminho)) << m.ui.textos().first().toStdString();
    EXPECT_TRUE(m.ui.relatorios.isEmpty());
    QFile log(CaminhoLogErros());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral("EReportError")));
}

// A report name missing from a valid project is not an error. ExecuteReport shows and says
// nothing, while ExecuteReportPdf returns false and writes no file.
TEST_F(MotorRelatorio, RelatorioAusenteNaoMostraNadaNemAvisa)
{
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="5">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    EXPECT_TRUE(ExecutaComando(m.ui, [&] { rm.rvpj1.ExecuteReport(QStringLiteral("rpt_NaoExiste")); }));
    EXPECT_TRUE(m.ui.relatorios.isEmpty());
    EXPECT_TRUE(m.ui.mensagens.isEmpty());
    const QString pdf = m.ambiente.caminho(QStringLiteral("nada.pdf"));
    EXPECT_FALSE(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_NaoExiste"), pdf));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The project is cached after it loads. A run without Close keeps using the cached version A;
// `executa`, which closes first, reads version B.
TEST_F(MotorRelatorio, ProjetoELidoDeNovoDepoisDeFechado)
{
    linha(1, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">Versão A {rvdsLivroSC.NOMECLIENTE}</texto>)")));
    EXPECT_TRUE(executa().contains(QStringLiteral("Versão A ANA")));
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">Versão B {rvdsLivroSC.NOMECLIENTE}</texto>)")));
    // Loaded: the edited file waits for the next close.
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_Teste"));
    // The report from the run without Close: still the text of the project loaded earlier.
    EXPECT_TRUE(m.ui.relatorios.last().texto.contains(QStringLiteral("Versão A")));
    EXPECT_TRUE(executa().contains(QStringLiteral("Versão B ANA")));
}

// DadosGer starts closed and the header reads its FIRMA. The engine opens it for the first row and
// closes it again afterwards. sqlLivroSC was already open and stays open.
TEST_F(MotorRelatorio, DatasetFechadoEAbertoNaPrimeiraLinhaEFechadoDepois)
{
    m.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, FIRMA) VALUES ('%1', 'Drogaria Açaí')").arg(kLoja));
    linha(1, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    // Precondition: without a closed DadosGer, the test would not show the engine opening it.
    ASSERT_FALSE(m.dm->DadosGer.Active());
    const QString texto = executa();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cabeçalho Drogaria Açaí"))) << texto.toStdString();
    EXPECT_FALSE(m.dm->DadosGer.Active());
    EXPECT_TRUE(m.dm->sqlLivroSC.Active()); // open before: left open
}

// An open dataset is printed from what it already holds. BRUNO, inserted after the selection, is
// absent because the engine does not run the query again.
TEST_F(MotorRelatorio, DatasetAbertoEUsadoComoEstaSemRelerOBanco)
{
    linha(1, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    linha(2, QStringLiteral("BRUNO")); // after the selection: not in the open dataset
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    const QString texto = executa();
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("BRUNO")));
    EXPECT_TRUE(m.dm->sqlLivroSC.Active());
}

// DadosGer is left in edit mode with an unsaved FIRMA. The report prints the edited value, the
// dataset stays in edit mode, and the database still holds "Antiga". So the report neither posts
// nor cancels the edit.
TEST_F(MotorRelatorio, DatasetEmEdicaoMostraALinhaEditadaSemGravar)
{
    m.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, FIRMA) VALUES ('%1', 'Antiga')").arg(kLoja));
    escreveProjeto(projeto(QString(), QStringLiteral(R"(
  <relatorio nome="rpt_Dados"><detalhe conexao="rvdsDadosGer"><banda>
    <texto x="0" largura="9">Firma {rvdsDadosGer.FIRMA}</texto></banda></detalhe></relatorio>)")));
    // The second report, rpt_Dados, comes in through the %2 slot of `projeto`; its detail runs
    // over rvdsDadosGer.
    m.dm->DadosGer.Open();
    m.dm->DadosGer.Edit();
    m.dm->DadosGer.FieldByName(QStringLiteral("FIRMA")).setAsString(QStringLiteral("Nova"));
    EXPECT_TRUE(executa(QStringLiteral("rpt_Dados")).contains(QStringLiteral("Firma Nova")));
    EXPECT_EQ(m.dm->DadosGer.State(), EstadoDataSet::Edicao);
    EXPECT_EQ(m.ambiente.valor(QStringLiteral("select FIRMA from DADOSGER")), QStringLiteral("Antiga"));
}

// An empty selection prints only the semLinhas band, on exactly one page.
TEST_F(MotorRelatorio, SemLinhasImprimeABandaPropria)
{
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    const QString texto = executa();
    EXPECT_TRUE(texto.contains(QStringLiteral("Livro vazio")));
    EXPECT_EQ(m.ui.relatorios.last().paginas, 1);
}

// A prescription of the column's full 1,500 characters, words numbered so
// that a lost or repeated line shows.
QString prescricaoLonga()
{
    // Each word is "Ácido", a 4-digit number and a space: 10 characters. The loop therefore stops
    // after word 150, at exactly 1500 characters. `left` keeps the result at 1500 should the step
    // ever change.
    QString s;
    for (int i = 1; s.size() < 1500; ++i)
        s += QStringLiteral("Ácido%1 ").arg(i, 4, 10, QLatin1Char('0'));
    return s.left(1500);
}

QStringList palavras(const QString &texto)
{
    QStringList l;
    // Returns the numbered words in the order they appear. Comparing two such lists catches a
    // lost, repeated or reordered line, and a word broken across two lines would no longer match
    // the pattern.
    auto it = QRegularExpression(QStringLiteral("Ácido\\d{4}")).globalMatch(texto);
    while (it.hasNext())
        l << it.next().captured(0);
    return l;
}

// One width and font case for the long prescription; `paginasMinimas` is the lower bound on the
// page count.
struct CasoTextoLongo {
    const char *nome;
    const char *largura; // cm of the column
    const char *tamanho; // points
    int paginasMinimas;
};

class TextoLongo : public MotorRelatorio, public ::testing::WithParamInterface<CasoTextoLongo> {};

// Every word, in order, once: wrapped in a wide column, and split between
// lines across pages when a narrow column makes the band taller than a page.
TEST_P(TextoLongo, ImprimeOTextoInteiro)
{
    // ANA's row carries the long text and BRUNO's a short one, so the test also shows the row
    // after a long band is still printed.
    const QString texto = prescricaoLonga();
    linha(1, QStringLiteral("ANA"), texto);
    linha(2, QStringLiteral("BRUNO"), QStringLiteral("curta"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="2">{rvdsLivroSC.NOMECLIENTE}</texto>
        <texto x="2" largura="%1" tamanho="%2">{rvdsLivroSC.PRESCRICOES}</texto>)")
                               .arg(QLatin1String(GetParam().largura), QLatin1String(GetParam().tamanho))));
    const QString pdf = executa();
    EXPECT_EQ(palavras(pdf), palavras(texto));
    EXPECT_GE(m.ui.relatorios.last().paginas, GetParam().paginasMinimas);
    EXPECT_TRUE(pdf.contains(QStringLiteral("BRUNO")));

    // Each page's summary, taken as the page was laid out, is the one its
    // texts give when laid out again (a band split across pages included).
    rm.rvpj1.Close();
    const auto preparado = rm.rvpj1.prepara(QStringLiteral("rpt_Teste"));
    ASSERT_TRUE(preparado);
    const RelatorioDisposto &paginas = preparado->paginas();
    ASSERT_EQ(paginas.paginas(), m.ui.relatorios.last().paginas);
    for (int p = 1; p <= paginas.paginas(); ++p)
        EXPECT_EQ(paginas.resumoDaPagina(p),
                  QString::fromLatin1(
                      QCryptographicHash::hash(paginas.textoDaPagina(p).toUtf8(), QCryptographicHash::Sha1).toHex()))
            << p;
}

// The same text in cells of different widths is laid out for each width,
// also when it comes again on later rows (a layout kept for a text is kept
// for its cell only): each page's summary is the one its texts give when
// laid out afresh, and the narrow cell takes more lines, so more pages.
TEST_F(MotorRelatorio, MesmoTextoEmCelulasDeLargurasDiferentes)
{
    // Forty rows with the same text as both name and prescription. The name cell's width changes
    // between the two layouts while the prescription cell stays at 9 cm.
    const QString texto = QStringLiteral("Fluoxetina 20mg Lactose QSP Cáps 30");
    for (int i = 1; i <= 40; ++i)
        linha(i, texto, texto);
    ExecutaConsultaLivro(*m.dm, false);
    // Returns -1 when the project cannot be prepared. That value fails both checks below, so a
    // failed preparation cannot pass as a page count.
    const auto paginas = [&](const char *estreita) {
        escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="%1">{rvdsLivroSC.NOMECLIENTE}</texto>
            <texto x="9" largura="9">{rvdsLivroSC.PRESCRICOES}</texto>)")
                                   .arg(QLatin1String(estreita))));
        // Close is needed on each call because the project file was just rewritten.
        rm.rvpj1.Close();
        const auto preparado = rm.rvpj1.prepara(QStringLiteral("rpt_Teste"));
        if (!preparado)
            return -1;
        const RelatorioDisposto &d = preparado->paginas();
        for (int p = 1; p <= d.paginas(); ++p)
            EXPECT_EQ(d.resumoDaPagina(p),
                      QString::fromLatin1(
                          QCryptographicHash::hash(d.textoDaPagina(p).toUtf8(), QCryptographicHash::Sha1).toHex()))
                << estreita << " " << p;
        return d.paginas();
    };
    // A 9 cm name cell against a 1.5 cm one. The narrow cell wraps into more lines per row, so the
    // same 40 rows must take more pages.
    const int larga = paginas("9");
    const int estreita = paginas("1.5");
    EXPECT_GE(larga, 1);
    EXPECT_GT(estreita, larga);
}

// A 15 cm column at 9 pt must fit in at least one page; a 3.5 cm column at 14 pt needs at least
// three. Test names come from `nome`.
INSTANTIATE_TEST_SUITE_P(Larguras, TextoLongo,
                         ::testing::Values(CasoTextoLongo{"larga", "15", "9", 1},
                                           CasoTextoLongo{"estreita", "3.5", "14", 3}),
                         [](const auto &info) { return std::string(info.param.nome); });

// 120 rows must give at least two pages. Every page carries its own number, no number past the
// last appears, and the rows keep their order.
TEST_F(MotorRelatorio, CadaPaginaTemSeuNumeroELinhasNaoSePerdem)
{
    // The names are zero-padded to three digits so that indexOf finds each one exactly: unpadded,
    // "CLIENTE1" would also match inside "CLIENTE10".
    for (int i = 1; i <= 120; ++i)
        linha(i, QStringLiteral("CLIENTE%1").arg(i, 3, 10, QLatin1Char('0')));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    const QString texto = executa();
    const int paginas = m.ui.relatorios.last().paginas;
    ASSERT_GE(paginas, 2);
    // The "\n" after the number keeps "Folha 1" from matching inside "Folha 12".
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(texto.contains(QStringLiteral("Folha %1\n").arg(p))) << p;
    EXPECT_FALSE(texto.contains(QStringLiteral("Folha %1\n").arg(paginas + 1)));
    // Starting at -1, a missing row (indexOf gives -1) fails the check, and so does a row printed
    // before the one ahead of it.
    int anterior = -1;
    for (int i = 1; i <= 120; ++i) {
        const int pos = texto.indexOf(QStringLiteral("CLIENTE%1").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_GT(pos, anterior) << i;
        anterior = pos;
    }
}

// Direct PDF output shows no preview. The file's text keeps the accents and the apostrophe, and a
// path in a directory that does not exist throws EInOutError.
TEST_F(MotorRelatorio, SaidaDiretaEmPdfSemPrevia)
{
    linha(1, QStringLiteral("JOÃO D'ÁVILA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)")));
    const QString pdf = m.ambiente.caminho(QStringLiteral("saida.pdf"));
    EXPECT_TRUE(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_Teste"), pdf));
    EXPECT_TRUE(m.ui.relatorios.isEmpty());
    EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("JOÃO D'ÁVILA")));
    EXPECT_THROW(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_Teste"), m.ambiente.caminho(QStringLiteral("nao/existe/x.pdf"))),
                 EInOutError);
}

struct CasoProjetoInvalido {
    const char *nome;
    const char *detalhe;
    const char *esperado; // part of the message
};

class ProjetoInvalido : public MotorRelatorio, public ::testing::WithParamInterface<CasoProjetoInvalido> {};

// Each broken project fails with an error containing the expected phrase, and no report is shown.
TEST_P(ProjetoInvalido, FalhaAntesDeQualquerPagina)
{
    linha(1, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QString::fromUtf8(GetParam().detalhe)));
    EXPECT_FALSE(ExecutaComando(m.ui, [&] { executa(); }));
    EXPECT_TRUE(m.ui.relatorios.isEmpty());
    ASSERT_FALSE(m.ui.textos(QStringLiteral("erro")).isEmpty());
    EXPECT_TRUE(m.ui.textos(QStringLiteral("erro")).first().contains(QString::fromUtf8(GetParam().esperado)))
        << m.ui.textos(QStringLiteral("erro")).first().toStdString();
}

// Bad cases: an unknown column, unclosed XML (the message gives the file and line), a text without
// `largura`, a '{' without '}', and an element the reader does not know.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProjetoInvalido,
    ::testing::Values(CasoProjetoInvalido{"colunaInexistente", R"(<texto x="0" largura="5">{rvdsLivroSC.NADA}</texto>)",
                                          "Field 'NADA' not found"},
                      CasoProjetoInvalido{"xmlMalFormado", R"(<texto x="0" largura="5">aberto)", "rptTombario.rav, line"},
                      CasoProjetoInvalido{"semLargura", R"(<texto x="0">sem largura</texto>)", "needs a largura"},
                      CasoProjetoInvalido{"chaveAberta", R"(<texto x="0" largura="5">{rvdsLivroSC.NUMERO</texto>)",
                                          "without '}'"},
                      CasoProjetoInvalido{"elementoDesconhecido", R"(<imagem x="0" largura="5"/>)", "unexpected <imagem>"}),
    [](const auto &info) { return std::string(info.param.nome); });

struct CasoTexto {
    const char *nome;
    const char *modelo;
    const char *esperado;
};

class TextoDeCampos : public MotorRelatorio, public ::testing::WithParamInterface<CasoTexto> {};

// What a text with references reads on the row NUMERO 42, DATA 7 March 2025,
// NOMECLIENTE "Zé", PRESCRICOES NULL.
TEST_P(TextoDeCampos, LeALinhaAtual)
{
    m.ambiente.executa(QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE) "
                                      "VALUES ('%1', '001', 42, '2025-03-07', 'Zé')")
                           .arg(kLoja));
    ExecutaConsultaLivro(*m.dm, false);
    LayoutRelatorio layout;
    layout.conexaoDetalhe = QStringLiteral("rvdsLivroSC");
    ElementoRelatorio e;
    e.trechos = InterpretaTexto(QString::fromUtf8(GetParam().modelo));
    BandaRelatorio b;
    b.elementos << e;
    layout.detalhe << b;
    // Reads through both connections; `primeiraLinha` must position on the single row before
    // `texto` can read fields.
    DadosRelatorio dados(layout, {&rm.rvdsDadosGer, &rm.rvdsLivroSC});
    ASSERT_TRUE(dados.primeiraLinha());
    // The 7 is the page number, which `{Pagina}` reads; the "pagina" case pads it to "007".
    EXPECT_EQ(dados.texto(e.trechos, 7), QString::fromUtf8(GetParam().esperado));
}

// "{/}" is a line break and "{{" and "}}" are literal braces. Column names match in any case, and
// "dd/mm/yy" gives a two-digit year. A digit mask is applied only when it fits the value. Menor
// over a single row gives that row's date.
INSTANTIATE_TEST_SUITE_P(
    Modelos, TextoDeCampos,
    ::testing::Values(CasoTexto{"literal", "Só texto", "Só texto"},
                      CasoTexto{"campo", "Nº {rvdsLivroSC.NUMERO}.", "Nº 42."},
                      CasoTexto{"numeroComPadrao", "{rvdsLivroSC.NUMERO:000000}", "000042"},
                      CasoTexto{"dataComPadrao", "{rvdsLivroSC.DATA:dd/mm/yyyy}", "07/03/2025"},
                      CasoTexto{"dataCurta", "{rvdsLivroSC.DATA:dd/mm/yy}", "07/03/25"},
                      CasoTexto{"vazioComSubstituto", "[{rvdsLivroSC.PRESCRICOES|____}]", "[____]"},
                      CasoTexto{"cheioIgnoraSubstituto", "{rvdsLivroSC.NOMECLIENTE|____}", "Zé"},
                      CasoTexto{"colunaEmMinusculas", "{rvdsLivroSC.nomecliente}", "Zé"},
                      CasoTexto{"pagina", "Folha {Pagina:000}", "Folha 007"},
                      CasoTexto{"quebraDeLinha", "a{/}b", "a\nb"},
                      CasoTexto{"chavesLiterais", "{{x}}", "{x}"},
                      CasoTexto{"mascaraDeDigitos", "CNPJ {rvdsLivroSC.LOJA:99.999.999/9999-99}", "CNPJ 11.222.333/0001-81"},
                      // A mask that does not match the value's digits leaves the value alone.
                      CasoTexto{"mascaraQueNaoCabe", "{rvdsLivroSC.NOMECLIENTE:99.999}", "Zé"},
                      CasoTexto{"menorDeUmaLinha", "{Menor(rvdsLivroSC.DATA):dd/mm/yyyy}", "07/03/2025"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The first and last date of the book's lines, whatever their order, and the
// detail still starting at its first row.
TEST_F(MotorRelatorio, MenorEMaiorPercorremTodasAsLinhas)
{
    m.ambiente.executa(QStringList{
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE) VALUES ('%1', '001', 1, '2025-03-07', 'ANA')").arg(kLoja),
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE) VALUES ('%1', '001', 2, NULL, 'BIA')").arg(kLoja),
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE) VALUES ('%1', '001', 3, '2025-02-01', 'CAIO')").arg(kLoja),
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE) VALUES ('%1', '001', 4, '2025-03-31', 'DIVA')").arg(kLoja)});
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(QStringLiteral(R"(<texto x="0" largura="9">{rvdsLivroSC.NOMECLIENTE}</texto>)"), QString(),
                           QStringLiteral(R"(<texto x="0" y="0.6" largura="19">Período {Menor(rvdsLivroSC.DATA):dd/mm/yyyy} a {Maior(rvdsLivroSC.DATA):dd/mm/yyyy} {Menor(rvdsLivroSC.NOMECLIENTE)}</texto>)")));
    const QString texto = executa();
    EXPECT_TRUE(texto.contains(QStringLiteral("Período 01/02/2025 a 31/03/2025 ANA"))) << texto.toStdString();
    const QList<int> p{texto.indexOf(QStringLiteral("ANA\n")), texto.indexOf(QStringLiteral("BIA")),
                       texto.indexOf(QStringLiteral("CAIO")), texto.indexOf(QStringLiteral("DIVA"))};
    for (int i = 1; i < p.size(); ++i)
        EXPECT_LT(p[i - 1], p[i]) << i;
}

// One measure the reader must refuse. `nome` "margens" also selects the NaN margin in the project
// below.
struct CasoMedida {
    const char *nome;
    const char *banda;    // attributes of the detail band
    const char *elemento; // the detail's text
    const char *atributo; // what the message names
};

class MedidaRecusada : public MotorRelatorio, public ::testing::WithParamInterface<CasoMedida> {};

// Measures that would make pages without end are refused when the project is
// read, naming the file, the report and the attribute.
TEST_P(MedidaRecusada, AoLerOProjeto)
{
    linha(1, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    // Only the "margens" case gets a bad margin; every other case keeps "1 1 1 1" so that just its
    // own attribute is wrong.
    escreveProjeto(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<projeto><relatorio nome="rpt_Teste" margens="%1">
  <detalhe conexao="rvdsLivroSC"><banda %2>%3</banda></detalhe>
</relatorio></projeto>)")
                       .arg(QString::fromUtf8(GetParam().nome) == QLatin1String("margens") ? QStringLiteral("1 nan 1 1")
                                                                                         : QStringLiteral("1 1 1 1"),
                            QString::fromUtf8(GetParam().banda), QString::fromUtf8(GetParam().elemento)));
    EXPECT_FALSE(ExecutaComando(m.ui, [&] { executa(); }));
    EXPECT_TRUE(m.ui.relatorios.isEmpty());
    ASSERT_EQ(m.ui.textos(QStringLiteral("erro")).size(), 1);
    const QString erro = m.ui.textos(QStringLiteral("erro")).first();
    // The one error must name the project path with native separators, the report, and the
    // attribute exactly as written.
    for (const QString &parte : {QDir::toNativeSeparators(m.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav"))),
                                 QStringLiteral("report rpt_Teste"), QString::fromUtf8(GetParam().atributo)})
        EXPECT_TRUE(erro.contains(parte)) << erro.toStdString() << "\n" << parte.toStdString();
}

// NaN, infinity, 1e9, a negative width and a zero font size are all refused, in bands, texts,
// rules and margins.
INSTANTIATE_TEST_SUITE_P(
    Casos, MedidaRecusada,
    ::testing::Values(CasoMedida{"alturaNan", R"(altura="nan")", R"(<texto x="0" largura="5">x</texto>)", R"(altura="nan")"},
                      CasoMedida{"espacoInf", R"(espacoApos="inf")", R"(<texto x="0" largura="5">x</texto>)", R"(espacoApos="inf")"},
                      CasoMedida{"alturaEnorme", R"(altura="1e9")", R"(<texto x="0" largura="5">x</texto>)", R"(altura="1e9")"},
                      CasoMedida{"yInfinito", "", R"(<texto x="0" y="inf" largura="5">x</texto>)", R"(y="inf")"},
                      CasoMedida{"larguraNegativa", "", R"(<texto x="0" largura="-3">x</texto>)", R"(largura="-3")"},
                      CasoMedida{"reguaNan", "", R"(<regua x="0" largura="5" espessura="nan"/>)", R"(espessura="nan")"},
                      CasoMedida{"fonteInfinita", "", R"(<texto x="0" largura="5" tamanho="inf">x</texto>)", R"(tamanho="inf")"},
                      CasoMedida{"fonteZero", "", R"(<texto x="0" largura="5" tamanho="0">x</texto>)", R"(tamanho="0")"},
                      CasoMedida{"margens", "", R"(<texto x="0" largura="5">x</texto>)", R"(margens="1 nan 1 1")"}),
    [](const auto &info) { return std::string(info.param.nome); });

// A layout that passes the reader's range checks but cannot be placed. `motivo` defaults to "can
// never fit".
struct CasoNaoCabe {
    const char *nome;
    const char *relatorio; // attributes of the report
    const char *banda;     // attributes of the detail band
    const char *elemento;
    const char *motivo = "can never fit"; // what the message says
};

class BandaQueNuncaCabe : public MotorRelatorio, public ::testing::WithParamInterface<CasoNaoCabe> {};

// Measures within range that still cannot fit on a page: the drawing ends
// with an error instead of adding pages, and no file is written.
TEST_P(BandaQueNuncaCabe, TerminaComErro)
{
    // Three rows, so a refusal after the first row would still be seen on later ones.
    for (int i = 1; i <= 3; ++i)
        linha(i, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<projeto><relatorio nome="rpt_Teste" %1>
  <cabecalho><banda><texto x="0" largura="5">Folha {Pagina}</texto></banda></cabecalho>
  <detalhe conexao="rvdsLivroSC"><banda %2>%3</banda></detalhe>
</relatorio></projeto>)")
                       .arg(QString::fromUtf8(GetParam().relatorio), QString::fromUtf8(GetParam().banda),
                            QString::fromUtf8(GetParam().elemento)));
    esperaRecusa("nunca.pdf", GetParam().motivo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BandaQueNuncaCabe,
    ::testing::Values(CasoNaoCabe{"alturaMaiorQueAPagina", "", R"(altura="50")", R"(<texto x="0" largura="5">x</texto>)"},
                      // Below the page: refused as soon as the project is read.
                      CasoNaoCabe{"textoAbaixoDaPagina", "", "", R"(<texto x="0" y="40" largura="5">x</texto>)",
                                  "below the page"},
                      CasoNaoCabe{"reguaAbaixoDaPagina", "", "", R"(<regua x="0" y="35" largura="5"/>)",
                                  "below the page"},
                      // One line of 150 points on a page with 4 cm of room.
                      CasoNaoCabe{"linhaMaiorQueAPagina", R"(orientacao="paisagem" margens="1 8 1 8")", "",
                                  R"(<texto x="0" largura="20" tamanho="150">ABC</texto>)"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The detail is built by a function so the multi-megabyte strings are made only when their case
// runs, not when the suite is registered.
struct CasoHostil {
    const char *nome;
    std::function<QString()> detalhe; // the detail band's content
    const char *motivo;               // what the message says
};

class ProjetoHostil : public MotorRelatorio, public ::testing::WithParamInterface<CasoHostil> {};

// Projects within the measures that would still draw without end or fill the
// memory: refused when read, or when one row would produce too much, within
// seconds, naming the report, and no file is written.
TEST_P(ProjetoHostil, TerminaEmSegundosComErroQueNomeiaORelatorio)
{
    for (int i = 1; i <= 3; ++i)
        linha(i, QStringLiteral("ANA"));
    ExecutaConsultaLivro(*m.dm, false);
    escreveProjeto(projeto(GetParam().detalhe()));
    QElapsedTimer relogio;
    relogio.start();
    esperaRecusa("hostil.pdf", GetParam().motivo);
    std::cout << "[ medida ] " << GetParam().nome << ": " << relogio.elapsed() << " ms\n";
    EXPECT_LT(relogio.elapsed(), 20000);
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    EXPECT_LT(uso.ru_maxrss, 1024L * 1024); // KB: the process never came near a gigabyte
}

// Builds a project piece from one fragment repeated `vezes` times.
QString repete(const QString &pedaco, int vezes) { return pedaco.repeated(vezes); }

// 1,000,000 "{/}" make the 3,000,000 characters the message names, and 620,000 nine-character
// pieces make 5,580,000. There are 100,000 texts against a 2000 limit, a 200 pt font in a 0.01 cm
// cell, and a column starting at 60 cm. 3000 breaks pass the reader but exceed 500 lines, and 400
// lines of 150 pt exceed 20 pages.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProjetoHostil,
    ::testing::Values(
        CasoHostil{"MilhaoDeQuebras", [] { return QStringLiteral("<texto x=\"0\" largura=\"5\">%1</texto>").arg(repete(QStringLiteral("{/}"), 1000000)); },
                   "a text of 3000000 characters"},
        CasoHostil{"LiteralEnorme", [] { return QStringLiteral("<texto x=\"0\" largura=\"5\">%1</texto>").arg(repete(QStringLiteral("abcdefgh "), 620000)); },
                   "characters; a text holds at most"},
        CasoHostil{"CemMilTextos", [] { return repete(QStringLiteral("<texto x=\"0\" largura=\"5\">{rvdsLivroSC.NOMECLIENTE}</texto>"), 100000); },
                   "more than 2000 texts and rules"},
        CasoHostil{"FonteEnormeEmCelulaMinima", [] { return QStringLiteral("<texto x=\"0\" largura=\"0.01\" tamanho=\"200\">{rvdsLivroSC.NOMECLIENTE}</texto>"); },
                   "cannot hold one character"},
        CasoHostil{"ColunaForaDaPagina", [] { return QStringLiteral("<texto x=\"60\" largura=\"3\">{rvdsLivroSC.NUMERO}</texto>"); },
                   "outside the page"},
        // Within the reading's bounds, too much for one row.
        CasoHostil{"LinhasDemaisNumTexto", [] { return QStringLiteral("<texto x=\"0\" largura=\"5\">%1</texto>").arg(repete(QStringLiteral("{/}"), 3000)); },
                   "needs more than 500 lines"},
        CasoHostil{"PaginasDemaisNumaLinha", [] { return QStringLiteral("<texto x=\"0\" largura=\"18\" tamanho=\"150\">%1</texto>").arg(repete(QStringLiteral("W{/}"), 400)); },
                   "would take more than 20 pages"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The shipped layouts read as a register: bound on the left with room for the
// binding, body text a person can read, the CNPJ written as 99.999.999/9999-99.
TEST(ProjetoEntregue, MargemDeEncadernacaoFonteLegivelECnpjFormatado)
{
    // Reads the project kept in the source tree, not the test copy, so it needs no fixture or
    // database.
    const ProjetoRelatorios projeto = LeProjetoRelatorios(QStringLiteral(RMG_FONTE_DIR "/rpt/rptTombario.rav"));
    QStringList nomes;
    for (const LayoutRelatorio &r : projeto.relatorios) {
        nomes << r.nome;
        EXPECT_GE(r.margens.left(), 2.0) << r.nome.toStdString();
        // Checks all four band lists; only texts are examined, so rules are skipped.
        for (const auto *parte : {&r.cabecalho, &r.rodape, &r.detalhe, &r.semLinhas})
            for (const BandaRelatorio &b : *parte)
                for (const ElementoRelatorio &e : b.elementos) {
                    if (e.tipo != ElementoRelatorio::Tipo::Texto)
                        continue;
                    EXPECT_GE(e.fonte.tamanho, 8.0) << r.nome.toStdString();
                    for (const TrechoTexto &t : e.trechos)
                        if (t.coluna.compare(QLatin1String("CGC"), Qt::CaseInsensitive) == 0)
                            EXPECT_EQ(t.formato, QStringLiteral("99.999.999/9999-99")) << r.nome.toStdString();
                }
    }
    // The shipped project must hold exactly these four reports, in this order.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("rpt_LivroRMG"), QStringLiteral("rpt_LivroFarmaciaDeMinas"),
                                  QStringLiteral("rpt_TermoAbertura"), QStringLiteral("rpt_TermoEncerramento")}));
}
}
