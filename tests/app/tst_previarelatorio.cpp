// The report preview over the engine's real output: maximised at zoom 100,
// page navigation, the status window while pages are generated, saving to PDF.
#include "app/previarelatorio.h"
#include "comum/modulosteste.h"
#include "config/globais.h"
#include "config/arquivocompartilhado.h"
#include "config/textos.h"
#include "reports/urm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }
const QString kLoja = QStringLiteral("11222333000181");

// Opens the window's preview instead of writing a PDF, and lets the test look
// at it before it closes.
class InterfacePrevia : public InterfaceTeste {
public:
    void apresentaRelatorio(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenha) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        this->impressora = &impressora;
        PreviaRelatorio previa(impressora, *this, titulo, desenha);
        previa.show();
        (void)QTest::qWaitForWindowExposed(&previa);
        if (aoAbrir)
            aoAbrir(previa);
    }
    void statusRelatorio(int pagina) override
    {
        if (PreviaRelatorio *p = PreviaRelatorio::ativa()) {
            p->mostraStatus(pagina);
            status << p->textoStatus();
        }
    }
    void statusRelatorioFim() override
    {
        if (PreviaRelatorio *p = PreviaRelatorio::ativa())
            p->ocultaStatus();
    }

    std::function<void(PreviaRelatorio &)> aoAbrir;
    QStringList status;
    QPrinter *impressora = nullptr; // the open preview's
};

class Previa : public ::testing::Test {
protected:
    Previa() : rm(ui)
    {
        rm.LigaDados(*m.dm);
        RM = &rm;
        CnpjLoja = kLoja;
        m.ambiente.instalaProjetoRelatorios();
        m.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, FIRMA, FARMACIA, CIDADE, ESTADO) VALUES "
                                          "('%1', 'Farmácia Torvênia Manipulação Ltda', 'Farmácia Torvênia - Centro', "
                                          "'Belo Horizonte', 'MG')")
                               .arg(kLoja));
        QStringList sqls;
        for (int i = 1; i <= 70; ++i)
            sqls << QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, "
                                   "PRESCRICOES, MEDICO, CRM, NPEDIDO, CONFERIDO, CONTROLADO) VALUES ('%1', '001', %2, "
                                   "'2026-11-04', 'Paciente %2 da Conceição', 'Rua da Bahia, %2', 'Fone: (31) 3333-%2', "
                                   "'Fluoxetina 20mg, Lactose QSP. Qde Cáps:30. Posologia: 1 cápsula ao dia.', "
                                   "'Dra. Ângela Drummond', 'CRM: 31877 - MG', '01.%2.1', 'S', '%3')")
                        .arg(kLoja)
                        .arg(i)
                        .arg(i % 3 ? QStringLiteral(" ") : QStringLiteral("S"));
        m.ambiente.executa(sqls);
    }
    ~Previa() override
    {
        RM = nullptr;
        if (m_configAnterior)
            qputenv("XDG_CONFIG_HOME", *m_configAnterior);
    }

    // The user's documents folder, as the user's settings name it (for the
    // rest of the test).
    QString pastaDeDocumentos(const QString &nome)
    {
        const QString documentos = m.ambiente.caminho(nome);
        QDir().mkpath(documentos);
        QDir().mkpath(m.ambiente.caminho(QStringLiteral("config")));
        QFile dirs(m.ambiente.caminho(QStringLiteral("config/user-dirs.dirs")));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documentos).toUtf8());
        dirs.close();
        m_configAnterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m.ambiente.caminho(QStringLiteral("config")).toUtf8());
        return documentos;
    }

    ModulosTeste m;
    InterfacePrevia ui;
    TRM rm;
    std::optional<QByteArray> m_configAnterior;
};

TEST_F(Previa, AbreMaximizadaEmZoom100ComNavegacaoEStatus)
{
    int paginas = 0;
    QString pdf = m.ambiente.caminho(QStringLiteral("salvo.pdf"));
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Receituário Médico Geral"));
        EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(p.isModal());
        EXPECT_EQ(p.previa()->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(p.previa()->zoomFactor(), 1.0);
        EXPECT_EQ(p.previa()->orientation(), QPageLayout::Landscape);
        paginas = p.totalPaginas();
        ASSERT_GE(paginas, 3);
        EXPECT_EQ(p.paginaAtual(), 1);
        p.irPara(paginas);
        EXPECT_EQ(p.paginaAtual(), paginas);
        EXPECT_EQ(p.findChild<QSpinBox *>(QStringLiteral("paginaPrevia"))->value(), paginas);
        p.irPara(paginas + 5); // past the end: the last page
        EXPECT_EQ(p.paginaAtual(), paginas);
        p.irPara(0);
        EXPECT_EQ(p.paginaAtual(), 1);
        p.defineZoom(200);
        EXPECT_DOUBLE_EQ(p.previa()->zoomFactor(), 2.0);
        EXPECT_FALSE(p.statusVisivel()); // the status window closes with the generation
        p.salvaPdf(pdf);
        const QString captura = qEnvironmentVariable("RMG_CAPTURA_PREVIA");
        if (!captura.isEmpty()) {
            p.defineZoom(100);
            p.irPara(1);
            QTest::qWait(200);
            p.grab().save(captura);
        }
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    ASSERT_GE(paginas, 3);
    EXPECT_GE(ui.status.size(), paginas);
    EXPECT_EQ(ui.status.first(), QStringLiteral("Generating page 1"));
    EXPECT_TRUE(ui.status.contains(QStringLiteral("Generating page %1").arg(paginas)));
    // The saved file holds the same pages as the preview.
    EXPECT_EQ(PaginasDoPdf(pdf), paginas);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Paciente 70 da Conceição")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Folha %1").arg(paginas, 4, 10, QLatin1Char('0'))));
    EXPECT_FALSE(m.dm->DadosGer.Active()); // opened for the report, closed when the preview closed
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

// Where the top edge of a page is in the view (pixels from the view's top).
int TopoDaPagina(PreviaRelatorio &p, int pagina)
{
    auto *vista = p.previa()->findChild<QGraphicsView *>();
    QList<QGraphicsItem *> paginas;
    for (QGraphicsItem *i : vista->scene()->items())
        if (!i->parentItem())
            paginas << i;
    std::sort(paginas.begin(), paginas.end(), [](auto *a, auto *b) { return a->sceneBoundingRect().top() < b->sceneBoundingRect().top(); });
    return vista->mapFromScene(paginas.at(pagina - 1)->sceneBoundingRect().topLeft()).y();
}

// A one-page term opens showing its title, at the top of the page.
TEST_F(Previa, TermoAbreNoTopoDaPagina)
{
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        QApplication::processEvents(); // the queued layouts after showing
        ASSERT_EQ(p.totalPaginas(), 1);
        const int topo = TopoDaPagina(p, 1);
        EXPECT_GE(topo, 0);
        EXPECT_LE(topo, 20);
        EXPECT_EQ(p.textoZoom(), QStringLiteral("100%"));
        EXPECT_EQ(rm.rvpj1.relatorioEmExecucao(), QStringLiteral("rpt_TermoAbertura")); // names the saved file
    };
    m.dm->SQLDS_DadosGer.CommandText = QStringLiteral("select * from DADOSGER where CGC = '%1'").arg(kLoja);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_TermoAbertura"));
    EXPECT_TRUE(rm.rvpj1.relatorioEmExecucao().isEmpty());
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

TEST_F(Previa, TecladoEZoomEmUso)
{
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        QApplication::processEvents();
        const int paginas = p.totalPaginas();
        ASSERT_GE(paginas, 3);
        auto *vista = p.previa()->findChild<QGraphicsView *>();
        EXPECT_EQ(QApplication::focusWidget(), vista);

        // Ctrl+End and Ctrl+Home: the last and the first page, from their tops.
        QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(p.paginaAtual(), paginas);
        EXPECT_EQ(p.findChild<QSpinBox *>(QStringLiteral("paginaPrevia"))->value(), paginas);
        QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(p.paginaAtual(), 1);
        EXPECT_LE(TopoDaPagina(p, 1), 20);
        EXPECT_GE(TopoDaPagina(p, 1), 0);

        // Page Down and Page Up scroll through the pages.
        const int inicio = vista->verticalScrollBar()->value();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(vista, Qt::Key_PageDown);
        EXPECT_GT(vista->verticalScrollBar()->value(), inicio);
        EXPECT_GT(p.paginaAtual(), 1);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(vista, Qt::Key_PageUp);
        EXPECT_EQ(vista->verticalScrollBar()->value(), inicio);

        // The zoom box shows the zoom the fitting modes chose.
        auto *barra = p.findChild<QToolBar *>(QStringLiteral("barraPrevia"));
        for (const QString &modo : {QStringLiteral("Página inteira"), QStringLiteral("Largura da página")}) {
            QAction *acao = nullptr;
            for (QAction *a : barra->actions())
                if (a->text() == modo)
                    acao = a;
            ASSERT_NE(acao, nullptr);
            acao->trigger();
            QApplication::processEvents();
            EXPECT_EQ(p.textoZoom(), QStringLiteral("%1%").arg(qRound(p.previa()->zoomFactor() * 100))) << s(modo);
            EXPECT_NE(p.textoZoom(), QStringLiteral("100%")) << s(modo);
        }
        // A zoom typed into the box.
        auto *zoom = p.findChild<QComboBox *>(QStringLiteral("zoomPrevia"));
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QStringLiteral("150"));
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(p.previa()->zoomFactor(), 1.5);
        EXPECT_EQ(p.textoZoom(), QStringLiteral("150%"));
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

// "Salvar PDF" proposes the report's and the book's name in the documents
// folder the user's settings name, and says where the file went.
TEST_F(Previa, SalvarPdfNaPastaDeDocumentos)
{
    const QString documentos = pastaDeDocumentos(QStringLiteral("Meus Documentos"));
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        p.defineNomeArquivo(QStringLiteral("Livro-001-2026-11.pdf"));
        EXPECT_EQ(p.arquivoProposto(), QDir(documentos).filePath(QStringLiteral("Livro-001-2026-11.pdf")));
        p.salvaPdfInformando(p.arquivoProposto());
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    const QString arquivo = QDir(documentos).filePath(QStringLiteral("Livro-001-2026-11.pdf"));
    EXPECT_GE(PaginasDoPdf(arquivo), 3);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Relatório gravado em %1").arg(QDir::toNativeSeparators(arquivo))});
}

TEST_F(Previa, PdfEmPastaInexistenteFalhaComOCaminho)
{
    const QString pdf = m.ambiente.caminho(QStringLiteral("nao/existe/livro.pdf"));
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        EXPECT_FALSE(ExecutaComando(ui, [&] { p.salvaPdf(pdf); }));
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    ASSERT_EQ(ui.textos(QStringLiteral("erro")).size(), 1);
    EXPECT_TRUE(ui.textos(QStringLiteral("erro")).first().contains(QDir::toNativeSeparators(pdf)));
}

// Runs `acao` on the dialog of type T as soon as it is the modal one (the
// dialog's own event loop is running then).
template <typename T>
void QuandoAbrir(std::function<void(T *)> acao)
{
    auto *espera = new QTimer;
    espera->setInterval(20);
    auto vezes = std::make_shared<int>(0);
    QObject::connect(espera, &QTimer::timeout, [espera, acao, vezes] {
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (d || ++*vezes > 250) { // none within 5 s: the test fails on what it expected
            espera->stop();
            espera->deleteLater();
        }
        if (d)
            acao(d);
    });
    espera->start();
}

// The keyboard alone: every button has its own access key, Tab reaches every
// control, Ctrl+P opens the print dialog, Ctrl+S the save dialog, Esc closes.
TEST_F(Previa, TecladoTeclasDeAcessoEAtalhos)
{
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        QApplication::processEvents();
        QList<QWidget *> controles;
        QSet<int> teclas;
        for (QToolBar *barra : p.findChildren<QToolBar *>())
        for (QAction *a : barra->actions()) {
            QWidget *w = barra->widgetForAction(a);
            if (!w || a->isSeparator() || qobject_cast<QLabel *>(w)) // the page count is no control
                continue;
            controles << w;
            if (auto *botao = qobject_cast<QToolButton *>(w)) {
                const QKeySequence tecla = QKeySequence::mnemonic(botao->text());
                EXPECT_FALSE(tecla.isEmpty()) << s(a->text());
                EXPECT_FALSE(teclas.contains(tecla[0].toCombined())) << s(a->text()); // each its own
                teclas << tecla[0].toCombined();
            }
        }
        auto *vista = p.previa()->findChild<QGraphicsView *>();
        controles << vista;
        ASSERT_EQ(QApplication::focusWidget(), vista);
        // Tab goes round every control and back to the pages.
        QSet<QWidget *> alcancados;
        for (int i = 0; i < 3 * controles.size() && alcancados.size() < controles.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (controles.contains(w)) {
                    alcancados << w;
                    break;
                }
        }
        for (QWidget *w : controles)
            EXPECT_TRUE(alcancados.contains(w))
                << s(qobject_cast<QToolButton *>(w) ? static_cast<QToolButton *>(w)->text() : w->objectName());

        // An access key presses its button: Alt+L the last page, Alt+P the first.
        // (a button pressed from the keyboard is clicked a moment later)
        vista->setFocus();
        QTest::keyClick(vista, Qt::Key_L, Qt::AltModifier);
        QTest::qWaitFor([&] { return p.paginaAtual() == p.totalPaginas(); }, 2000);
        EXPECT_EQ(p.paginaAtual(), p.totalPaginas());
        QTest::keyClick(vista, Qt::Key_P, Qt::AltModifier);
        QTest::qWaitFor([&] { return p.paginaAtual() == 1; }, 2000);
        EXPECT_EQ(p.paginaAtual(), 1);

        const QList<QPair<QKeySequence, QString>> atalhos = {{QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("QPrintDialog")},
                                                              {QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("QFileDialog")}};
        for (const auto &[atalho, classe] : atalhos) {
            QString aberto;
            QuandoAbrir<QDialog>([&](QDialog *d) {
                aberto = QString::fromLatin1(d->metaObject()->className());
                d->reject();
            });
            // Back from the dialog before, as the window system makes it.
            QApplication::setActiveWindow(&p);
            vista->setFocus();
            QTest::keySequence(vista, atalho);
            EXPECT_EQ(aberto, classe) << s(atalho.toString());
        }
        EXPECT_TRUE(p.isVisible());
        QTest::keyClick(vista, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    EXPECT_TRUE(ui.mensagens.isEmpty()) << s(ui.textos().join(QLatin1Char('|')));
}

// Watches a FIFO for a writer: a reader waits at its other end, so that a
// writer never blocks, and tells whether anyone opened it for writing.
class VigiaFifo {
public:
    explicit VigiaFifo(const QString &fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_leitor = std::thread([this] {
            const int fd = ::open(m_fifo.constData(), O_RDONLY); // returns once a writer opens it
            if (!m_liberando)
                m_aberto = true;
            if (fd >= 0)
                ::close(fd);
            m_terminou = true;
        });
    }
    ~VigiaFifo()
    {
        // The test's own writer lets the reader go when nobody else came (it
        // succeeds only once the reader waits).
        m_liberando = true;
        while (!m_terminou) {
            if (const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_leitor.join();
    }
    bool aberto() const { return m_aberto; }

private:
    QByteArray m_fifo;
    std::atomic<bool> m_liberando{false}, m_aberto{false}, m_terminou{false};
    std::thread m_leitor;
};

// The print dialog offers printers only: no print to a file, no file name
// field. A FIFO at the file "Salvar PDF" proposes, and the printer set to a
// PDF at that name beforehand (as another dialog might leave it): the dialog
// accepted, nobody opens the FIFO for writing, nothing is written, and
// without a printer the pharmacist is told to use "Salvar PDF".
TEST_F(Previa, DialogoDeImpressaoSoOfereceImpressoras)
{
    const QString documentos = pastaDeDocumentos(QStringLiteral("Documentos"));
    const QString fifo = QDir(documentos).filePath(QStringLiteral("Livro-001-2026-11.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    bool aberto = false, paraArquivo = true, campoDeArquivo = true;
    QStringList impressoras;
    ui.aoAbrir = [&](PreviaRelatorio &p) {
        VigiaFifo vigia(fifo);
        p.defineNomeArquivo(QStringLiteral("Livro-001-2026-11.pdf"));
        QuandoAbrir<QPrintDialog>([&](QPrintDialog *d) {
            paraArquivo = d->testOption(QAbstractPrintDialog::PrintToFile);
            if (auto *lista = d->findChild<QComboBox *>(QStringLiteral("printers")))
                for (int i = 0; i < lista->count(); ++i)
                    impressoras << lista->itemText(i);
            auto *nome = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            campoDeArquivo = nome && nome->isEnabled();
            d->accept();
        });
        ui.impressora->setOutputFileName(fifo);
        p.imprime();
        aberto = vigia.aberto();
    };
    ExecutaConsultaLivro(*m.dm, false);
    rm.rvpj1.ExecuteReport(QStringLiteral("rpt_LivroRMG"));
    EXPECT_FALSE(paraArquivo);
    EXPECT_FALSE(campoDeArquivo);
    for (const QString &i : impressoras)
        EXPECT_FALSE(i.contains(QStringLiteral("PDF")) || i.contains(QStringLiteral("File"))
                     || i.contains(QStringLiteral("rquivo")))
            << s(i);
    EXPECT_FALSE(aberto) << "the toolkit opened the name given to the printer";
    EXPECT_EQ(NaturezaDoNome(fifo), NaturezaNo::Fifo);
    EXPECT_EQ(QDir(documentos).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ASSERT_EQ(ui.textos().size(), 1);
        EXPECT_TRUE(ui.textos().first().contains(QStringLiteral("use \"Salvar PDF\""))) << s(ui.textos().first());
    }
}

// "Configurar Impressora" (and the preview's printer set-up) sets the printer
// up and prints nothing: the page set-up dialog, with no print button.
TEST_F(Previa, ConfigurarImpressoraSoConfigura)
{
    QPrinter impressora;
    bool configuracao = false, imprimir = true;
    QuandoAbrir<QDialog>([&](QDialog *d) {
        configuracao = qobject_cast<QPageSetupDialog *>(d) != nullptr;
        imprimir = qobject_cast<QPrintDialog *>(d) != nullptr;
        for (QPushButton *b : d->findChildren<QPushButton *>())
            imprimir = imprimir || b->text().remove(QLatin1Char('&')).contains(QStringLiteral("Imprimir"))
                       || b->text().remove(QLatin1Char('&')).contains(QStringLiteral("Print"));
        d->reject();
    });
    EXPECT_FALSE(ConfiguraImpressoraSistema(impressora, nullptr));
    EXPECT_TRUE(configuracao);
    EXPECT_FALSE(imprimir);
}
}
