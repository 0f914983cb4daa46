/*
 * Builds the printouts dialog: a read-only, single-selection table of the store's recorded
 * printouts, two spin boxes for a folha range and a second-copy button. Choosing a row limits both
 * spin boxes to that printout's folhas. The button runs the reprint through ExecutaComando with a
 * wrapper interface. The wrapper draws progress on the dialog's own label and bar and passes every
 * other call to the window's interface. The list is read once, in the constructor, so table rows
 * and m_emissoes stay aligned.
 */
#include "app/dialogoemissoes.h"
#include "book/relatorios/reimpressao.h"
#include "config/interfaceusuario.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The user interface of a second copy asked from the dialog: its progress is
// drawn in the dialog, everything else goes to the window's.
class InterfaceDialogo : public InterfaceUsuario {
public:
    // Holds references only, so the window's interface, label and bar must outlive it; they do,
    // because it lives on the stack of imprimeSegundaVia.
    InterfaceDialogo(InterfaceUsuario &ui, QLabel *titulo, QProgressBar *barra) : m_ui(ui), m_titulo(titulo), m_barra(barra) {}
    // Hides the label and bar whichever way the scope of imprimeSegundaVia is left, so they never
    // stay shown after the reprint.
    ~InterfaceDialogo() override { progressoOculta(); }
    void mostraMensagem(const QString &texto) override { m_ui.mostraMensagem(texto); }
    void mostraErro(const QString &texto) override { m_ui.mostraErro(texto); }
    void mostraAviso(const QString &titulo, const QString &texto) override { m_ui.mostraAviso(titulo, texto); }
    void mostraTabela(const QString &titulo, const QString &tabela) override { m_ui.mostraTabela(titulo, tabela); }
    void mostraResumo(const QString &texto) override { m_ui.mostraResumo(texto); }
    void processaMensagensPendentes() override { m_ui.processaMensagensPendentes(); }
    void progressoMostra(const QString &titulo, int maximo) override
    {
        m_titulo->setText(titulo);
        // A negative maximum becomes 0, and a QProgressBar with range 0..0 shows a busy indicator
        // instead of a position.
        m_barra->setRange(0, std::max(maximo, 0));
        m_barra->setValue(0);
        m_titulo->setVisible(true);
        m_barra->setVisible(true);
        // Lets the event loop paint the title and bar before the reprint's work starts.
        m_ui.processaMensagensPendentes();
    }
    void progressoPosicao(int posicao) override { m_barra->setValue(posicao); }
    // Request texts and their hiding are dropped: only the title and bar appear in the dialog.
    void progressoPedido(const QString &) override {}
    void progressoOcultaPedido() override {}
    void progressoOculta() override
    {
        m_titulo->setVisible(false);
        m_barra->setVisible(false);
    }
    void apresentaRelatorio(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenha) override
    {
        m_ui.apresentaRelatorio(titulo, desenha);
    }
    std::optional<int> pedeNumero(const QString &titulo, const QString &texto, int sugerido) override
    {
        return m_ui.pedeNumero(titulo, texto, sugerido);
    }
    bool confirma(const QString &titulo, const QString &texto) override { return m_ui.confirma(titulo, texto); }
    void configuraImpressora() override { m_ui.configuraImpressora(); }
    void statusRelatorio(int pagina) override { m_ui.statusRelatorio(pagina); }
    void statusRelatorioFim() override { m_ui.statusRelatorioFim(); }
    void verificaInterrupcao() override { m_ui.verificaInterrupcao(); }

private:
    InterfaceUsuario &m_ui;
    QLabel *m_titulo;
    QProgressBar *m_barra;
};
} // namespace

DialogoEmissoes::DialogoEmissoes(TDM &dm, TRM &rm, InterfaceUsuario &ui, QWidget *pai)
    : QDialog(pai), m_dm(dm), m_rm(rm), m_ui(ui), m_emissoes(EmissoesDaLoja(dm))
{
    setWindowTitle(QStringLiteral("Emissões do Livro"));
    const QStringList colunas = ColunasEmissoes();
    // One row per printout in the order EmissoesDaLoja gives, so row i is m_emissoes[i]; escolhida
    // and imprimeSegundaVia rely on this.
    tabela = new QTableWidget(int(m_emissoes.size()), int(colunas.size()), this);
    tabela->setHorizontalHeaderLabels(colunas);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->setVisible(false);
    for (int i = 0; i < m_emissoes.size(); ++i) {
        const QStringList celulas = CelulasEmissao(m_emissoes[i]);
        for (int c = 0; c < celulas.size(); ++c)
            tabela->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    tabela->resizeColumnsToContents();

    folhaInicial = new QSpinBox(this);
    folhaFinal = new QSpinBox(this);
    segundaVia = new QPushButton(QStringLiteral("&Segunda via..."), this);
    auto *folhas = new QHBoxLayout;
    folhas->addWidget(new QLabel(QStringLiteral("Da folha"), this));
    folhas->addWidget(folhaInicial);
    folhas->addWidget(new QLabel(QStringLiteral("até a folha"), this));
    folhas->addWidget(folhaFinal);
    folhas->addStretch();
    folhas->addWidget(segundaVia);
    tituloProgresso = new QLabel(this);
    tituloProgresso->setObjectName(QStringLiteral("TituloProgressoSegundaVia"));
    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("ProgressoSegundaVia"));
    tituloProgresso->setVisible(false);
    progresso->setVisible(false);
    auto *fechar = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *layout = new QVBoxLayout(this);
    if (m_emissoes.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Nenhuma impressão do livro registrada."), this));
    layout->addWidget(tabela);
    layout->addLayout(folhas);
    layout->addWidget(tituloProgresso);
    layout->addWidget(progresso);
    layout->addWidget(fechar);
    connect(fechar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tabela, &QTableWidget::itemSelectionChanged, this, [this] { escolhida(); });
    connect(segundaVia, &QPushButton::clicked, this, [this] { imprimeSegundaVia(); });

    // Within a 1024x768 screen whatever the number of printouts.
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The columns' total width plus 60 px, kept between 560 and 90% of the screen width. For
    // example, 700 px of columns gives 760, which stays 760 on a 1024-wide screen (limit 921). The
    // height is at most 420 px and at most 3/4 of the screen.
    const int largura = tabela->horizontalHeader()->length() + 60;
    resize(std::min(std::max(largura, 560), tela.width() * 9 / 10), std::min(420, tela.height() * 3 / 4));
    // Selecting the last row emits itemSelectionChanged, which calls escolhida. With no rows
    // nothing is emitted, so escolhida is called directly to disable the folha controls.
    if (!m_emissoes.isEmpty())
        tabela->setCurrentCell(int(m_emissoes.size()) - 1, 0);
    else
        escolhida();
}

void DialogoEmissoes::escolhida()
{
    const int linha = tabela->currentRow();
    // currentRow is -1 when no row is chosen; the bound check also protects the m_emissoes lookup.
    const bool ha = linha >= 0 && linha < m_emissoes.size();
    folhaInicial->setEnabled(ha);
    folhaFinal->setEnabled(ha);
    segundaVia->setEnabled(ha);
    if (!ha)
        return;
    const EmissaoLivro &e = m_emissoes[linha];
    // Both spin boxes get the same range, ordered with min/max so a printout whose folhaInicial is
    // above its folhaFinal still gives a valid range. The range is set before the values, so
    // setValue is clamped to this printout and not to the previous one.
    for (QSpinBox *s : {folhaInicial, folhaFinal})
        s->setRange(std::min(e.folhaInicial, e.folhaFinal), std::max(e.folhaInicial, e.folhaFinal));
    folhaInicial->setValue(e.folhaInicial);
    folhaFinal->setValue(e.folhaFinal);
}

void DialogoEmissoes::imprimeSegundaVia()
{
    const int linha = tabela->currentRow();
    if (linha < 0 || linha >= m_emissoes.size())
        return;
    const EmissaoLivro &e = m_emissoes[linha];
    // Built outside ExecutaComando and captured by reference, so it lives for the whole reprint.
    InterfaceDialogo ui(m_ui, tituloProgresso, progresso);
    ExecutaComando(m_ui, [&] {
        // The spin box values are read at click time, together with the printout's book code and
        // its recorded first folha.
        const ResultadoReimpressao r = ReimprimeEmissao(
            m_dm, m_rm, ui, {e.codigoLivro, e.folhaInicial, folhaInicial->value(), folhaFinal->value()});
        // A reprint that did not complete reports its text through the window's interface.
        if (!r.concluida())
            m_ui.mostraMensagem(r.texto);
    });
}
