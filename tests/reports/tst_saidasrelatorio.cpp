// One book whatever the output: the preview, a print through the preview's
// print path, the PDF saved from the preview and the PDF written without a
// window have the same pages. The PDF files are PDF/A-1b, readable by their
// owner only, and replace an earlier file only once complete.
#include "app/previarelatorio.h"
#include "comum/linkplantado.h"
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "reports/saidapdf.h"
#include "reports/urm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace {
const QString kLoja = QStringLiteral("11222333000181");

// The text of each page, as pdftotext lays it out.
QStringList TextoPorPagina(const QString &pdf) { return TextoDoPdf(pdf).split(QLatin1Char('\f')); }

QString Metadados(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool PdfA1b(const QString &pdf)
{
    const QString xmp = Metadados(pdf);
    return xmp.contains(QRegularExpression(QStringLiteral("pdfaid:part(>|=\")\\s*1")))
           && xmp.contains(QRegularExpression(QStringLiteral("pdfaid:conformance(>|=\")\\s*B")));
}

unsigned Modo(const QString &arquivo)
{
    struct stat st {};
    return stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// The window's preview: its page count, "Salvar PDF", and "Imprimir" with the
// preview's printer sent to a PDF file; also a printer at screen resolution.
// With `direto` set it writes the PDF as the command line does instead.
class InterfaceSaidas : public InterfaceTeste {
public:
    void apresentaRelatorio(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenha) override
    {
        if (!direto.isEmpty()) {
            GravaPdf(direto, titulo, SaidaPdf{}, desenha);
            return;
        }
        QPrinter impressora(QPrinter::HighResolution);
        PreviaRelatorio previa(impressora, *this, titulo, desenha);
        previa.show();
        (void)QTest::qWaitForWindowExposed(&previa);
        paginasPrevia = previa.totalPaginas();
        previa.salvaPdf(salvo);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(impresso);
        previa.previa()->print();
        QPrinter tela(QPrinter::ScreenResolution);
        tela.setOutputFormat(QPrinter::PdfFormat);
        tela.setOutputFileName(impressoTela);
        desenha(tela);
    }

    QString direto, salvo, impresso, impressoTela;
    int paginasPrevia = 0;
};

class Saidas : public ::testing::Test {
protected:
    Saidas() : rm(ui)
    {
        rm.LigaDados(*m.dm);
        CnpjLoja = kLoja;
        m.ambiente.instalaProjetoRelatorios();
        m.ambiente.executa(
            QStringLiteral("INSERT INTO DADOSGER (CGC, FIRMA, CIDADE) VALUES ('%1', 'Torvênia Ltda', 'Contagem')").arg(kLoja));
        ui.salvo = m.ambiente.caminho(QStringLiteral("salvo.pdf"));
        ui.impresso = m.ambiente.caminho(QStringLiteral("impresso.pdf"));
        ui.impressoTela = m.ambiente.caminho(QStringLiteral("tela.pdf"));
    }

    // An earlier book in saida/livro.pdf ("livro anterior"); returns its path.
    QString livroAnterior()
    {
        const QString pasta = m.ambiente.caminho(QStringLiteral("saida"));
        QDir().mkpath(pasta);
        QFile f(pasta + QStringLiteral("/livro.pdf"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("livro anterior");
        return f.fileName();
    }
    // It is still there as it was, alone in its folder.
    void intacto(const QString &arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("livro anterior"));
        EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("livro.pdf")});
    }

    // A month's book: prescriptions from one line to a dozen, so that the
    // page breaks fall anywhere in a row.
    void livroDoMes(int linhas)
    {
        QStringList sqls;
        for (int i = 1; i <= linhas; ++i) {
            QString prescricao;
            for (int c = 0; c < 1 + (i * 7) % 13; ++c)
                prescricao += QStringLiteral("Componente %1 %2mg Lote L%3 Fab: 01/2026 Val: 01/2028; ").arg(c).arg(i % 50 + 1).arg(i * 31 + c);
            sqls << QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, "
                                   "PRESCRICOES, MEDICO, CRM, NPEDIDO, CONFERIDO, CONTROLADO) VALUES ('%1', '001', %2, "
                                   "'2026-11-%3', 'Paciente %2 da Conceição Albuquerque', 'Rua da Bahia, %2 - Centro', "
                                   "'Fone: (31) 3333-%2', '%4 Posologia: 1 cápsula ao dia.', 'Dra. Ângela Drummond', "
                                   "'CRM: 31877 - MG', '01.%2-1', 'S', '%5')")
                        .arg(kLoja)
                        .arg(i)
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(prescricao.left(1400))
                        .arg(i % 3 ? QStringLiteral(" ") : QStringLiteral("S"));
        }
        m.ambiente.executa(sqls);
    }

    ModulosTeste m;
    InterfaceSaidas ui;
    TRM rm;
};

TEST_F(Saidas, PreviaImpressaoPdfSalvoEPdfDiretoTemAsMesmasPaginas)
{
    livroDoMes(90);
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    ui.direto = m.ambiente.caminho(QStringLiteral("direto.pdf"));
    rm.rvpj1.Close();
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    ASSERT_TRUE(ui.mensagens.isEmpty()) << ui.textos().join(QLatin1Char('\n')).toStdString();

    const int paginas = ui.paginasPrevia;
    ASSERT_GE(paginas, 10);
    const QStringList referencia = TextoPorPagina(ui.salvo);
    EXPECT_EQ(PaginasDoPdf(ui.salvo), paginas);
    for (const QString &pdf : {ui.impresso, ui.impressoTela, ui.direto}) {
        EXPECT_EQ(PaginasDoPdf(pdf), paginas) << pdf.toStdString();
        const QStringList texto = TextoPorPagina(pdf);
        ASSERT_EQ(texto.size(), referencia.size()) << pdf.toStdString();
        for (int p = 0; p < texto.size(); ++p)
            EXPECT_EQ(texto[p].toStdString(), referencia[p].toStdString()) << pdf.toStdString() << ", page " << p + 1;
    }
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(referencia[p - 1].contains(QStringLiteral("Folha %1").arg(p, 4, 10, QLatin1Char('0')))) << p;
    EXPECT_TRUE(referencia[paginas - 1].contains(QStringLiteral("Paciente 90 da")));
    // The files the program writes are PDF/A-1b.
    EXPECT_TRUE(PdfA1b(ui.salvo)) << Metadados(ui.salvo).toStdString();
    EXPECT_TRUE(PdfA1b(ui.direto));
}

// A painting that fails after its first page, and a layout refused before
// any page: the earlier file stays as it was and nothing is left beside it.
// A complete one replaces it, readable by its owner only.
TEST_F(Saidas, PdfSoSubstituiOAnteriorQuandoCompleto)
{
    const QString arquivo = livroAnterior();
    const QString pasta = QFileInfo(arquivo).path();
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    EXPECT_THROW(GravaPdf(arquivo, QStringLiteral("Livro"), SaidaPdf{},
                          [](QPagedPaintDevice &d) {
                              QPainter p(&d);
                              p.drawText(100, 100, QStringLiteral("primeira folha"));
                              d.newPage();
                              throw EReportError(QStringLiteral("falha ao desenhar"));
                          }),
                 EReportError);
    intacto(arquivo);

    livroDoMes(3);
    ExecutaConsultaLivro(*m.dm, false);
    QFile projeto(m.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")));
    ASSERT_TRUE(projeto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    projeto.write(R"(<projeto><relatorio nome="rpt_LivroRMG"><detalhe conexao="rvdsLivroSC">
                     <banda altura="40"><texto x="0" largura="5">{rvdsLivroSC.NOMECLIENTE}</texto></banda>
                     </detalhe></relatorio></projeto>)");
    projeto.close();
    EXPECT_THROW(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_LivroRMG"), arquivo), EReportError);
    intacto(arquivo);

    m.ambiente.instalaProjetoRelatorios();
    rm.rvpj1.Close();
    ASSERT_TRUE(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_LivroRMG"), arquivo));
    EXPECT_TRUE(TextoDoPdf(arquivo).contains(QStringLiteral("Paciente 3 da")));
    EXPECT_EQ(Modo(arquivo), 0600u);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("livro.pdf")});
    // A new file too.
    const QString novo = pasta + QStringLiteral("/novo.pdf");
    ASSERT_TRUE(rm.rvpj1.ExecuteReportPdf(QStringLiteral("rpt_LivroRMG"), novo));
    EXPECT_EQ(Modo(novo), 0600u);
}

// A link planted at the PDF's name (a folder other accounts write to): the
// new book takes the link's place, readable by its owner only; the file the
// link points at keeps its content and mode, and no temporary is left.
TEST_F(Saidas, LinkNoNomeDoPdfNaoESeguido)
{
    const QString pasta = m.ambiente.caminho(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/livro.pdf");
    LinkPlantado link(arquivo, m.ambiente.caminho(QStringLiteral("alvo.pdf")));
    GravaPdf(arquivo, QStringLiteral("Livro"), SaidaPdf{}, [](QPagedPaintDevice &d) {
        QPainter p(&d);
        p.drawText(100, 100, QStringLiteral("folha pelo link"));
    });
    EXPECT_TRUE(link.alvoIntacto());
    ASSERT_TRUE(link.nomeEArquivoComum());
    EXPECT_TRUE(TextoDoPdf(arquivo).contains(QStringLiteral("folha pelo link")));
    EXPECT_EQ(Modo(arquivo), 0600u);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("livro.pdf")});
}

// A disk that refuses the writes (full, or a file-size limit as here): the
// message says so, not that no page was drawn, and the earlier file stays.
TEST_F(Saidas, DiscoQueRecusaOPdfDizQueODiscoRecusou)
{
    const QString arquivo = livroAnterior();
    const auto anterior = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
    rlimit antes{};
    ::getrlimit(RLIMIT_FSIZE, &antes);
    rlimit limite = antes;
    limite.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    QString mensagem;
    try {
        GravaPdf(arquivo, QStringLiteral("Livro"), SaidaPdf{}, [](QPagedPaintDevice &d) {
            QPainter p(&d);
            for (int pagina = 1; pagina <= 40; ++pagina) {
                if (pagina > 1)
                    d.newPage();
                for (int l = 0; l < 40; ++l)
                    p.drawText(100, 100 + 80 * l, QStringLiteral("Página %1, linha %2 do livro").arg(pagina).arg(l));
            }
        });
    } catch (const EInOutError &e) {
        mensagem = e.mensagem();
    }
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, anterior);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("confira o espaço livre no disco"))) << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains(QStringLiteral("nenhuma página"))) << mensagem.toStdString();
    intacto(arquivo);
}
}
