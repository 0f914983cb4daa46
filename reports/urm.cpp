// The report module: the project is read from its file whenever it is not
// loaded, and a report is generated over the connected datasets into the
// preview or a PDF file.
#include "reports/urm.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "reports/dadosrelatorio.h"
#include "reports/desenhorelatorio.h"
#include "reports/leitorprojeto.h"
#include "reports/saidapdf.h"
#include <QScopeGuard>
#include <utility>

struct ProjetoRelatorio::Conteudo {
    ProjetoRelatorios projeto;
};

TRM::TRM(InterfaceUsuario &ui) : m_ui(ui) {}

void TRM::LigaDados(TDM &dm)
{
    rvdsDadosGer.DataSet = &dm.DadosGer;
    rvdsLivroSC.DataSet = &dm.sqlLivroSC;
}

void ProjetoRelatorio::Close()
{
    m_carregado = false;
    m_conteudo.reset();
}

RelatorioPreparado::~RelatorioPreparado() = default;

int RelatorioPreparado::quantasPaginas() const { return m_paginas->paginas(); }

std::unique_ptr<RelatorioPreparado> ProjetoRelatorio::prepara(const QString &nome)
{
    if (!m_carregado) {
        auto conteudo = std::make_shared<Conteudo>();
        conteudo->projeto = LeProjetoRelatorios(CaminhoLocal(ProjectFile));
        m_conteudo = std::move(conteudo);
        m_carregado = true;
    }
    const std::shared_ptr<Conteudo> conteudo = m_conteudo; // stays alive with the pages
    const LayoutRelatorio *layout = conteudo->projeto.procura(nome);
    if (!layout)
        return nullptr;
    const auto restaura = qScopeGuard([this, anterior = std::exchange(m_emExecucao, nome)] { m_emExecucao = anterior; });

    // Opening the data may fail: the command ends before any preview. The
    // pages are laid out once, before any output: the preview, the printer
    // and the PDF file paint the same pages, and a layout refused while the
    // pages are made leaves no preview and no file.
    DadosRelatorio dados(*layout, {&m_rm.rvdsDadosGer, &m_rm.rvdsLivroSC}, valores);
    InterfaceUsuario &ui = m_rm.ui();
    std::unique_ptr<RelatorioPreparado> r(new RelatorioPreparado);
    r->m_nome = nome;
    r->m_projeto = conteudo;
    try {
        r->m_paginas = std::make_unique<RelatorioDisposto>(*layout, dados, [&ui](int p) { ui.statusRelatorio(p); });
    } catch (...) {
        ui.statusRelatorioFim();
        throw;
    }
    ui.statusRelatorioFim();
    return r;
}

void ProjetoRelatorio::apresenta(const RelatorioPreparado &relatorio, int primeira, int ultima,
                                 const QString &arquivoPdf)
{
    const auto restaura =
        qScopeGuard([this, anterior = std::exchange(m_emExecucao, relatorio.nome())] { m_emExecucao = anterior; });
    InterfaceUsuario &ui = m_rm.ui();
    const auto status = [&ui](int pagina) { ui.statusRelatorio(pagina); };
    // An error or a stop while painting leaves the painting by the same
    // error, so that a file being written is abandoned, never completed with
    // the pages painted so far. The preview, which paints from inside the
    // toolkit, keeps it from the toolkit: it is raised here once the preview
    // has closed, and a later painting (a print) fails with it at once.
    std::exception_ptr falha;
    const std::function<void(QPagedPaintDevice &)> desenha = [&](QPagedPaintDevice &dispositivo) {
        if (falha)
            std::rethrow_exception(falha);
        try {
            relatorio.paginas().pinta(dispositivo, status, primeira, ultima);
        } catch (...) {
            falha = std::current_exception();
            ui.statusRelatorioFim();
            throw;
        }
        ui.statusRelatorioFim();
    };
    if (arquivoPdf.isEmpty())
        ui.apresentaRelatorio(m_rm.rvstm1.TitlePreview, desenha);
    else
        GravaPdf(arquivoPdf, m_rm.rvstm1.TitlePreview, m_rm.rvpdf1, desenha);
    if (falha)
        std::rethrow_exception(falha);
}

bool ProjetoRelatorio::ExecuteReport(const QString &nome)
{
    const auto r = prepara(nome);
    if (r)
        apresenta(*r);
    return r != nullptr;
}

bool ProjetoRelatorio::ExecuteReportPdf(const QString &nome, const QString &arquivoPdf)
{
    const auto r = prepara(nome);
    if (!r)
        return false;
    apresenta(*r, 1, 0, arquivoPdf);
    return true;
}
