#include "app/previarelatorio.h"
#include "config/erros.h"
#include "config/interfaceusuario.h"
#include "reports/saidapdf.h"
#include "reports/urm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
PreviaRelatorio *g_ativa = nullptr;

// The engine's settings; their defaults when the report module does not exist (widget tests).
const SistemaRelatorio &sistema()
{
    static const SistemaRelatorio padrao;
    return RM ? RM->rvstm1 : padrao;
}
const SaidaPdf &saidaPdf()
{
    static const SaidaPdf padrao;
    return RM ? RM->rvpdf1 : padrao;
}

void centraNaTela(QWidget *w)
{
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        w->adjustSize();
        w->move(tela->availableGeometry().center() - w->rect().center());
    }
}

// A window shown while the program is busy is painted only once the window
// system has mapped it: until then it is an empty (black) rectangle.
void esperaExposicao(QWidget *w)
{
    QElapsedTimer tempo;
    tempo.start();
    while (w->windowHandle() && !w->windowHandle()->isExposed() && tempo.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

// The zoom typed into the zoom box ("150", "150%"); 0 when it reads no zoom.
int zoomDigitado(QString texto)
{
    texto.remove(QLatin1Char('%'));
    bool ok = false;
    const int z = texto.trimmed().toInt(&ok);
    return ok && z >= 10 && z <= 500 ? z : 0;
}
}

PreviaRelatorio *PreviaRelatorio::ativa() { return g_ativa; }

PreviaRelatorio::PreviaRelatorio(QPrinter &impressora, InterfaceUsuario &ui, const QString &titulo,
                                 std::function<void(QPagedPaintDevice &)> desenha, QWidget *pai)
    : QDialog(pai), m_impressora(impressora), m_ui(ui), m_titulo(titulo), m_desenha(std::move(desenha))
{
    m_anterior = g_ativa;
    g_ativa = this;
    setWindowTitle(titulo);
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    // Two bars: moving through the pages, and the commands. They stand side
    // by side where the window is wide enough, one above the other where not,
    // so that no button is ever hidden away from the keyboard.
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraPrevia"));
    auto *comandos = new QToolBar(this);
    comandos->setObjectName(QStringLiteral("comandosPrevia"));
    m_barras = {barra, comandos};
    QStyle *st = style();
    // Every button has an access key (Alt and the underlined letter), also
    // those that show only their icon: the names keep no "&", the buttons'
    // texts carry it.
    const auto teclaDeAcesso = [](QAction *a, const QString &rotulo) {
        a->setIconText(rotulo);
        return a;
    };
    QToolBar *destino = barra;
    auto acao = [&](QStyle::StandardPixmap icone, const QString &texto, const QString &rotulo, auto alvo) {
        QAction *a = destino->addAction(st->standardIcon(icone), texto);
        a->setToolTip(texto);
        teclaDeAcesso(a, rotulo);
        connect(a, &QAction::triggered, this, alvo);
        return a;
    };
    acao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"), QStringLiteral("&Primeira página"),
         [this] { irPara(1); });
    acao(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"), QStringLiteral("Página &anterior"),
         [this] { irPara(paginaAtual() - 1); });
    m_pagina = new QSpinBox(barra);
    m_pagina->setObjectName(QStringLiteral("paginaPrevia"));
    m_pagina->setMinimum(1);
    barra->addWidget(m_pagina);
    m_total = new QLabel(barra);
    barra->addWidget(m_total);
    acao(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"), QStringLiteral("Pró&xima página"),
         [this] { irPara(paginaAtual() + 1); });
    acao(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"), QStringLiteral("Ú&ltima página"),
         [this] { irPara(totalPaginas()); });
    barra->addSeparator();
    m_zoom = new QComboBox(barra);
    m_zoom->setObjectName(QStringLiteral("zoomPrevia"));
    for (int z : {25, 50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    // It shows the zoom in use, whatever set it, and takes a zoom typed into it.
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*\\d{0,3}\\s*%?\\s*")), m_zoom));
    m_zoom->setMinimumContentsLength(5);
    barra->addWidget(m_zoom);
    QAction *largura = teclaDeAcesso(barra->addAction(QStringLiteral("Largura da página")),
                                     QStringLiteral("Lar&gura da página"));
    QAction *inteira = teclaDeAcesso(barra->addAction(QStringLiteral("Página inteira")),
                                     QStringLiteral("Página in&teira"));
    destino = comandos;
    QAction *imprimir = acao(QStyle::SP_DialogApplyButton, QStringLiteral("Imprimir..."),
                             QStringLiteral("&Imprimir..."),
                             [this] { ExecutaComando(m_ui, [this] { imprime(); }); });
    QAction *configurar = teclaDeAcesso(comandos->addAction(QStringLiteral("Configurar Impressora...")),
                                        QStringLiteral("&Configurar Impressora..."));
    QAction *salvar = acao(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar PDF..."), QStringLiteral("&Salvar PDF..."),
                           [this] { salvaPdfComo(); });
    comandos->addSeparator();
    QAction *fechar = acao(QStyle::SP_DialogCloseButton, QStringLiteral("Fechar"), QStringLiteral("&Fechar"),
                           [this] { accept(); });
    // Ctrl+P prints, Ctrl+S saves the PDF; Esc closes, as in every dialog.
    imprimir->setShortcut(QKeySequence::Print);
    salvar->setShortcut(QKeySequence::Save);
    imprimir->setToolTip(QStringLiteral("Imprimir... (Ctrl+P)"));
    salvar->setToolTip(QStringLiteral("Salvar PDF... (Ctrl+S)"));
    // Navigation by its icons (the names are tool tips); the commands with their names.
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction *a : barra->actions())
        if (auto *botao = qobject_cast<QToolButton *>(barra->widgetForAction(a)))
            if (a->icon().isNull())
                botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    comandos->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Tab reaches every button, not only the boxes and the pages.
    for (QToolBar *b : m_barras)
        for (QToolButton *botao : b->findChildren<QToolButton *>())
            botao->setFocusPolicy(Qt::TabFocus);

    m_previa = new QPrintPreviewWidget(&m_impressora, this);
    m_previa->setObjectName(QStringLiteral("previa"));
    m_vista = m_previa->findChild<QGraphicsView *>();
    if (m_vista) {
        m_vista->installEventFilter(this);
        m_vista->viewport()->installEventFilter(this);
    }
    connect(m_previa, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
        p->setDocName(sistema().PrinterTitle);
        try {
            m_desenha(*p);
        } catch (...) {
            // Kept by the report's execution and raised once the preview
            // closes; nothing may leave a slot of the toolkit.
        }
    });
    connect(m_previa, &QPrintPreviewWidget::previewChanged, this, &PreviaRelatorio::atualizaNavegacao);
    connect(m_pagina, &QSpinBox::valueChanged, this, [this](int p) {
        if (p != paginaAtual())
            m_previa->setCurrentPage(p);
    });
    connect(m_zoom, &QComboBox::activated, this, [this](int i) { defineZoom(m_zoom->itemData(i).toInt()); });
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (const int z = zoomDigitado(m_zoom->currentText()))
            defineZoom(z);
        else
            atualizaZoom();
    });
    connect(largura, &QAction::triggered, this, [this] {
        m_previa->fitToWidth();
        atualizaZoom();
    });
    connect(inteira, &QAction::triggered, this, [this] {
        m_previa->fitInView();
        atualizaZoom();
    });
    connect(configurar, &QAction::triggered, this, [this] {
        if (ConfiguraImpressoraSistema(m_impressora, this))
            m_previa->updatePreview();
    });
    // The first and the last page from the keyboard (Page Up and Page Down
    // scroll the pages in the view, which has the focus).
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this), &QShortcut::activated, this, [this] { irPara(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this), &QShortcut::activated, this,
            [this] { irPara(totalPaginas()); });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_topo = new QBoxLayout(QBoxLayout::LeftToRight);
    m_topo->setSpacing(0);
    m_topo->addWidget(barra);
    m_topo->addWidget(comandos);
    m_topo->addStretch(1);
    lay->addLayout(m_topo);
    lay->addWidget(m_previa, 1);

    m_status = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    m_status->setWindowTitle(sistema().TitleStatus);
    m_textoStatus = new QLabel(m_status);
    m_textoStatus->setMinimumWidth(260);
    m_textoStatus->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(m_status))->addWidget(m_textoStatus);

    // Maximised; the whole screen as well, for a display without a window manager.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

PreviaRelatorio::~PreviaRelatorio()
{
    if (g_ativa == this)
        g_ativa = m_anterior;
}

void PreviaRelatorio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_zoomInicial) {
        m_zoomInicial = true;
        defineZoom(sistema().ZoomFactor);
        irPara(1);
        if (m_vista)
            m_vista->setFocus(Qt::OtherFocusReason);
    }
}

void PreviaRelatorio::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    int largura = 0;
    for (QToolBar *b : m_barras)
        largura += b->sizeHint().width();
    m_topo->setDirection(largura <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

bool PreviaRelatorio::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_posicaoInicial = false; // the user moves through the pages now
        break;
    case QEvent::Resize:
        if (m_vista && obj == m_vista->viewport())
            // After the view has laid itself out again (a fitting zoom changes too).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_posicaoInicial)
                        mostraTopo(paginaAtual());
                    atualizaZoom();
                },
                Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, e);
}

int PreviaRelatorio::paginaAtual() const { return m_previa->currentPage(); }
int PreviaRelatorio::totalPaginas() const { return m_previa->pageCount(); }

void PreviaRelatorio::irPara(int pagina)
{
    pagina = std::clamp(pagina, 1, std::max(1, totalPaginas()));
    m_previa->setCurrentPage(pagina);
    mostraTopo(pagina);
    atualizaNavegacao();
}

void PreviaRelatorio::mostraTopo(int pagina)
{
    if (!m_vista || !m_vista->scene())
        return;
    // The pages are the view's top items, one below the other.
    QList<QGraphicsItem *> paginas;
    for (QGraphicsItem *item : m_vista->scene()->items())
        if (!item->parentItem())
            paginas << item;
    std::sort(paginas.begin(), paginas.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        const QRectF ra = a->sceneBoundingRect(), rb = b->sceneBoundingRect();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    if (pagina < 1 || pagina > paginas.size())
        return;
    const QRect naVista = m_vista->mapFromScene(paginas[pagina - 1]->sceneBoundingRect()).boundingRect();
    const int margem = 10;
    QScrollBar *vertical = m_vista->verticalScrollBar();
    vertical->setValue(vertical->value() + naVista.top() - margem);
    // A page wider than the view shows its left edge; a narrower one stays centred.
    if (naVista.width() > m_vista->viewport()->width()) {
        QScrollBar *horizontal = m_vista->horizontalScrollBar();
        horizontal->setValue(horizontal->value() + naVista.left() - margem);
    }
}

void PreviaRelatorio::defineZoom(int porcento)
{
    m_previa->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_previa->setZoomFactor(porcento / 100.0);
    atualizaZoom();
}

void PreviaRelatorio::atualizaZoom()
{
    const QString texto = QStringLiteral("%1%").arg(qRound(m_previa->zoomFactor() * 100));
    const QSignalBlocker bloqueio(m_zoom);
    const int i = m_zoom->findText(texto);
    if (i >= 0)
        m_zoom->setCurrentIndex(i);
    m_zoom->setEditText(texto);
}

QString PreviaRelatorio::textoZoom() const { return m_zoom->currentText(); }

void PreviaRelatorio::atualizaNavegacao()
{
    const QSignalBlocker bloqueio(m_pagina);
    m_pagina->setMaximum(std::max(1, totalPaginas()));
    m_pagina->setValue(paginaAtual());
    m_total->setText(QStringLiteral(" de %1 ").arg(totalPaginas()));
    atualizaZoom();
}

void PreviaRelatorio::mostraStatus(int pagina)
{
    const QString formato = m_imprimindo ? sistema().PrinterStatusFormat : sistema().StatusFormat;
    m_textoStatus->setText(QString(formato).replace(QLatin1String("%p"), QString::number(pagina)));
    if (!m_status->isVisible()) {
        m_status->show();
        centraNaTela(m_status);
        esperaExposicao(m_status);
    }
    // Painted now: the pages are generated without returning to the event loop.
    m_status->repaint();
}

void PreviaRelatorio::ocultaStatus() { m_status->hide(); }
QString PreviaRelatorio::textoStatus() const { return m_textoStatus->text(); }
bool PreviaRelatorio::statusVisivel() const { return m_status->isVisible(); }

void PreviaRelatorio::imprime()
{
    // The print dialog offers printers only. Offered a file, the toolkit
    // opens the name for writing to check it before the program sees it (a
    // FIFO there freezes the window until someone reads it); a PDF is "Salvar
    // PDF"'s, which writes it by the shared-file rules.
    m_impressora.setOutputFileName(QString());
    QPrintDialog dialogo(&m_impressora, this);
    dialogo.setWindowTitle(sistema().TitleSetup);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialogo.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Without a printer the toolkit would write a PDF to a name of its own.
    if (m_impressora.outputFormat() != QPrinter::NativeFormat || !m_impressora.outputFileName().isEmpty()) {
        m_impressora.setOutputFileName(QString());
        m_ui.mostraMensagem(QStringLiteral("Nenhuma impressora foi escolhida: nada foi impresso. Para gravar o "
                                           "relatório num arquivo, use \"Salvar PDF\"."));
        return;
    }
    m_imprimindo = true;
    const auto fim = qScopeGuard([this] { m_imprimindo = false; });
    m_previa->print();
}

void PreviaRelatorio::salvaPdf(const QString &arquivo) { GravaPdf(arquivo, m_titulo, saidaPdf(), m_desenha); }

void PreviaRelatorio::salvaPdfInformando(const QString &arquivo)
{
    salvaPdf(arquivo);
    m_ui.mostraMensagem(
        QStringLiteral("Relatório gravado em %1").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
}

QString PreviaRelatorio::arquivoProposto() const
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    return QDir(pasta).filePath(m_nomeArquivo.isEmpty() ? QStringLiteral("Relatorio.pdf") : m_nomeArquivo);
}

void PreviaRelatorio::salvaPdfComo()
{
    const SaidaPdf &pdf = saidaPdf();
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), arquivoProposto(),
                                                   QStringLiteral("%1 (%2)").arg(pdf.DisplayName, pdf.FileExtension));
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QLatin1String(".pdf");
    ExecutaComando(m_ui, [&] { salvaPdfInformando(arquivo); });
}

bool ConfiguraImpressoraSistema(QPrinter &impressora, QWidget *pai)
{
    // The set-up only: nothing is printed from it (printing, with the
    // choice of printer and copies, is the preview's print dialog).
    QPageSetupDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(QStringLiteral("Configurar Impressora"));
    centraNaTela(&dialogo);
    return dialogo.exec() == QDialog::Accepted;
}
