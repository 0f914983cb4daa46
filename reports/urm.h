#pragma once
// The report module: the engine's settings, the report project, the two data
// connections the layouts read and the PDF output. No logic of its own.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ClientDataSet;
class InterfaceUsuario;
class QPagedPaintDevice;
class TDM;

// Settings of the engine system (rvstm1).
struct SistemaRelatorio {
    QString TitleSetup = QStringLiteral("Output Options");
    QString TitleStatus = QStringLiteral("Report Status");
    QString TitlePreview = QStringLiteral("Receituário Médico Geral");
    QString StatusFormat = QStringLiteral("Generating page %p");
    QString PrinterStatusFormat = QStringLiteral("Printing page %p");
    QString PrinterTitle = QStringLiteral("ReportPrinter Report");
    bool PreviewMaximized = true;
    int ZoomFactor = 100;
    int ScaleX = 100, ScaleY = 100;
    double UnitsFactor = 2.54; // centimetres
};

// A data connection offered to the layouts under its component name.
struct ConexaoDadosRelatorio {
    QString nome;                       // "rvdsDadosGer", "rvdsLivroSC"
    ClientDataSet *DataSet = nullptr;
};

// PDF output settings (rvpdf1).
struct SaidaPdf {
    QString DisplayName = QStringLiteral("Adobe Acrobat (PDF)");
    QString FileExtension = QStringLiteral("*.pdf");
    bool EmbedFonts = false;
    int ImageQuality = 90;
    int MetafileDPI = 300;
};

class TRM;
class RelatorioDisposto;
struct LayoutRelatorio;

// A report laid out once, before any output: its pages no longer read the
// database, so they can be checked (the book's folhas), recorded and shown
// after the data they came from has changed or the connection is gone.
class RelatorioPreparado {
public:
    ~RelatorioPreparado();
    const QString &nome() const { return m_nome; }
    const RelatorioDisposto &paginas() const { return *m_paginas; }
    int quantasPaginas() const;

private:
    friend class ProjetoRelatorio;
    RelatorioPreparado() = default;
    QString m_nome;
    std::shared_ptr<const void> m_projeto; // the loaded project the layout belongs to
    std::unique_ptr<RelatorioDisposto> m_paginas;
};

// The report project (rvpj1): read from ProjectFile whenever it is not loaded.
class ProjetoRelatorio {
public:
    explicit ProjetoRelatorio(TRM &rm) : m_rm(rm) {}
    QString ProjectFile = QStringLiteral("C:\\TORVENIA\\rpt\\rptTombario.rav");
    // Unloads a loaded project; nothing when none is loaded.
    void Close();
    bool carregado() const { return m_carregado; }
    // Loads the project if needed and executes the report of that name over
    // the connected datasets, into the user interface's preview; returns when
    // the preview closes. An absent name: no output and no message (false). A
    // missing project file raises EReportError naming the file's full path.
    bool ExecuteReport(const QString &nome);
    // The same execution straight into a PDF file instead of the preview (the
    // command-line front end, tests). False when the name is absent: no file.
    bool ExecuteReportPdf(const QString &nome, const QString &arquivoPdf);

    // The two halves of an execution. `prepara` loads the project if needed
    // and lays the report out over the connected datasets (null when the
    // project has no report of that name); `apresenta` shows the pages
    // `primeira` to `ultima` (0: to the last) in the preview, or writes them
    // to `arquivoPdf` when one is given.
    std::unique_ptr<RelatorioPreparado> prepara(const QString &nome);
    void apresenta(const RelatorioPreparado &relatorio, int primeira = 1, int ultima = 0,
                   const QString &arquivoPdf = QString());

    // The report being executed now (the preview names its file after it);
    // empty when none is.
    const QString &relatorioEmExecucao() const { return m_emExecucao; }

    // Values the layouts read by name ({FolhasUsadas}, {Folha} from
    // "FolhaInicial"), for the executions that follow until changed.
    QHash<QString, QVariant> valores;
    // The file name the preview proposes for the report being shown, when
    // its caller knows better than the book's lines (a second copy); empty:
    // from the report and the lines (NomeArquivoRelatorio).
    QString nomeArquivo;

private:
    TRM &m_rm;
    bool m_carregado = false;
    QString m_emExecucao;
    struct Conteudo;
    std::shared_ptr<Conteudo> m_conteudo;
};

class TRM {
public:
    explicit TRM(InterfaceUsuario &ui);
    // Binds the two data connections to DM's datasets (once DM exists).
    void LigaDados(TDM &dm);

    InterfaceUsuario &ui() { return m_ui; }

    SistemaRelatorio rvstm1;
    ProjetoRelatorio rvpj1{*this};
    ConexaoDadosRelatorio rvdsDadosGer{QStringLiteral("rvdsDadosGer"), nullptr};
    ConexaoDadosRelatorio rvdsLivroSC{QStringLiteral("rvdsLivroSC"), nullptr};
    SaidaPdf rvpdf1;

private:
    InterfaceUsuario &m_ui;
};

// The book query shared by every caller that executes a book report: close
// DM.SQLqryLivroSC, clear its statement, set it to the store's lines with the
// ending "' ORDER BY CODLIVRO,NUMERO,DATA" (porCodigo) or "' ORDER BY Numero",
// open it. The general data is pointed at the store's row as well, so that
// every page of the book carries the store's own header.
void ExecutaConsultaLivro(TDM &dm, bool porCodigo);
// The same query's statement, but opened on `linhas` (rows as DM.LivroSC keeps
// them: the lines a preparation wrote or is about to write) in its order,
// instead of reading the table.
void AbreConsultaLivroCom(TDM &dm, bool porCodigo, QList<QByteArray> linhas);
// The store's DADOSGER row (CGC = CnpjLoja), every column: the one statement
// every reader of the row runs, the CNPJ bound ("?").
QString ComandoDadosGerDaLoja();
// Points DM.DadosGer at the store's DADOSGER row (CGC = CnpjLoja), closed, for
// the report connection to open; a row being edited (the configuration panel,
// which holds the store's row) is left as it is.
void SelecionaDadosGerDaLoja(TDM &dm);
// The ending chosen by OrdenarPorCodLivro.
bool OrdenaPorCodigoLivro();

inline TRM *RM = nullptr;
