/*
 * Builds the main window and ties its menu and panels to the handlers that make up its lifecycle
 * and commands. The constructor builds the menu bar and the panels under one client area, then
 * runs FormCreate. The first showEvent runs FormShow, each activation runs FormActivate, and
 * closing runs FormClose. Each menu action reaches its handler through comando, which runs it with
 * ExecutaComando, so what a handler raises goes to the general error report. The window is shared
 * through the global FormLivros, and botaoCancelar is set by FormShow and pressed by Esc; the file
 * also holds a colour decoder for setting values, an Enter-as-Tab key filter, and the background
 * picture that resizeEvent redraws to the client area's size.
 */
#include "app/utombario.h"
#include "app/interfacejanela.h"
#include "app/paletapainel.h"
#include "config/caminhos.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "config/globais.h"
#include "config/marcadores.h"
#include "config/regional.h"
#include "config/textos.h"
#include "config/variantelivro.h"
#include "data/tabelas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The same text is both the window's title and the large line painted on the background picture.
const QString kTitulo = QStringLiteral("Receituário Médico Geral");

// Enter behaves as Tab in the edit fields that have this filter.
class FiltroEnter : public QObject {
public:
    using QObject::QObject;
    // On Return or Enter it walks the focus chain from the watched widget to the first widget that
    // takes Tab focus and is visible and enabled, and focuses it with TabFocusReason, as Tab
    // would. Returning true consumes the key, so the field itself never sees it; every other key
    // and event type passes on unchanged.
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (auto *w = qobject_cast<QWidget *>(obj)) {
                    QWidget *proximo = w->nextInFocusChain();
                    // Stopping when the chain comes back to `w` keeps the loop finite: with no
                    // other widget that qualifies, `proximo` ends as `w` and the field simply
                    // keeps the focus.
                    while (proximo && proximo != w
                           && (!(proximo->focusPolicy() & Qt::TabFocus) || !proximo->isVisible() || !proximo->isEnabled()))
                        proximo = proximo->nextInFocusChain();
                    if (proximo)
                        proximo->setFocus(Qt::TabFocusReason);
                }
                return true;
            }
        }
        return false;
    }
};

// The picture behind the main panel: a quiet gradient with the program's name.
QPixmap desenhaFundo(const QSize &tamanho)
{
    // An invalid or empty size falls back to 800 by 560, so a call made before the layout has
    // given the client area a size still yields a picture.
    QPixmap p(tamanho.isValid() && !tamanho.isEmpty() ? tamanho : QSize(800, 560));
    // Only the card is drawn; the transparent rest lets the panel's colour, set by aplicaCor, show
    // through.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The card is placed in proportions of the picture: at 800 by 560 it starts at x 100, y 319
    // (560 × 57 / 100, truncated) and is 600 wide and 168 high.
    const QRect r = p.rect();
    // Below the login panel's place, so that nothing of it is hidden.
    const QRect cartao(r.width() / 8, r.height() * 57 / 100, r.width() * 3 / 4, r.height() * 30 / 100);
    // The fill runs diagonally across the card, fading from white at alpha 70 to alpha 25.
    QLinearGradient grad(cartao.topLeft(), cartao.bottomRight());
    grad.setColorAt(0, QColor(255, 255, 255, 70));
    grad.setColorAt(1, QColor(255, 255, 255, 25));
    g.setPen(QPen(QColor(255, 255, 255, 110), 2));
    g.setBrush(grad);
    g.drawRoundedRect(cartao, 18, 18);
    // A mortar and pestle, the apothecary's sign, at the card's left.
    const QPoint c(cartao.left() + 70, cartao.center().y() - 5);
    g.setBrush(QColor(255, 255, 255, 90));
    // Qt angles are in sixteenths of a degree, so a start of 180 degrees with a span of 180 draws
    // the lower half of the ellipse: the bowl.
    g.drawChord(QRect(c.x() - 40, c.y() - 30, 80, 70), 180 * 16, 180 * 16);
    g.setPen(QPen(QColor(255, 255, 255, 140), 7, Qt::SolidLine, Qt::RoundCap));
    // The pestle is a thick round-capped stroke rising from the bowl's centre towards the upper
    // right.
    g.drawLine(c + QPoint(10, 0), c + QPoint(38, -38));
    // Starting the text 130 pixels into the card keeps it clear of the bowl, whose box ends 110
    // pixels from the card's left edge.
    const QRect textos = cartao.adjusted(130, 0, -20, 0);
    QFont f = g.font();
    f.setPointSize(20);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(255, 255, 255, 200));
    // The title sits on the bottom of the upper half and the subtitle (below) on the top of the
    // lower half, 8 pixels down, so they flank the card's middle line.
    g.drawText(textos.adjusted(0, 0, 0, -textos.height() / 2), Qt::AlignHCenter | Qt::AlignBottom, kTitulo);
    f.setPointSize(11);
    f.setBold(false);
    g.setFont(f);
    g.drawText(textos.adjusted(0, textos.height() / 2 + 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Livro de Registro de Receituário"));
    return p;
}
}

// The value is read as unsigned, so a top byte of 0xFF, which makes the int negative, still
// compares as 0xFF. Its low byte then picks a palette role; 15 and any index not listed give the
// button colour. Any other value is split as red in the low byte, then green, then blue, and the
// top byte is dropped: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor CorDoSistema(int valor)
{
    const quint32 v = quint32(valor);
    if ((v >> 24) == 0xFF) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 4: return pal.color(QPalette::Window);          // menu
        case 5: return pal.color(QPalette::Base);            // window
        case 7: case 8: return pal.color(QPalette::WindowText);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 16: return pal.color(QPalette::Dark);
        case 17: return pal.color(QPalette::PlaceholderText);
        case 18: return pal.color(QPalette::ButtonText);
        case 20: return pal.color(QPalette::Light);
        case 23: return pal.color(QPalette::ToolTipBase);
        case 24: return pal.color(QPalette::ToolTipText);
        case 15:
        default: return pal.color(QPalette::Button);         // button face
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void EnterAvancaFoco(QWidget *campo)
{
    // A single filter, created on the first call and parented to the application, serves every
    // field for the program's whole life.
    static FiltroEnter *filtro = new FiltroEnter(qApp);
    campo->installEventFilter(filtro);
}

// FormLivros is set first, before any panel is built and before FormCreate runs. With a null `ui`
// the window owns an InterfaceJanela in m_uiPropria, and m_ui points either to it or to the
// caller's object. FormCreate runs last, so every widget it touches already exists; it goes
// through ExecutaComando, like any other command.
TFormLivros::TFormLivros(InterfaceUsuario *ui, const QString &diretorioPrograma, QWidget *parent)
    : QMainWindow(parent), m_diretorioPrograma(diretorioPrograma)
{
    FormLivros = this;
    if (ui) {
        m_ui = ui;
    } else {
        m_uiPropria = std::make_unique<InterfaceJanela>(this);
        m_ui = m_uiPropria.get();
    }
    setWindowTitle(kTitulo);
    setWindowFlags(kBotoesJanela);
    areaCliente = new QWidget(this);
    setCentralWidget(areaCliente);
    criaMenu();
    criaPainelLivro();
    criaPainelLogin();
    criaPainelConfigLivro();
    criaPainelPeriodo();
    criaPainelTermLivro();
    ExecutaComando(*m_ui, [this] { FormCreate(); });
}

TFormLivros::~TFormLivros()
{
    // The global is cleared only while it still points at this window, so a window registered
    // later keeps its place.
    if (FormLivros == this)
        FormLivros = nullptr;
}

void TFormLivros::criaMenu()
{
    mm1 = new QMenuBar(this);
    mm1->setPalette(PaletaPainel()); // readable whatever the window's colour
    setMenuBar(mm1);
    // The captions carry access keys ("&" before the underlined letter):
    // Alt+letter opens a menu or chooses an item, F10 opens the first menu.
    Arquivo1 = mm1->addMenu(QStringLiteral("&Arquivo"));
    Configurao2 = Arquivo1->addAction(QStringLiteral("&Configuração do Livro"));
    Arquivo1->addSeparator();
    ermoAbertura1 = Arquivo1->addAction(QStringLiteral("Termo de &Abertura"));
    ermoEncerramento1 = Arquivo1->addAction(QStringLiteral("Termo de &Encerramento"));
    CapasLivro1 = mm1->addMenu(QStringLiteral("&Livro"));
    PrepararLivroLimparNmFrmulas1 = CapasLivro1->addAction(QStringLiteral("Preparar Livro - &Renumerar Fórmulas"));
    Preparar1 = CapasLivro1->addAction(QStringLiteral("Preparar Livro - &Manter Núm. Fórmulas"));
    MostrarnaTela1 = CapasLivro1->addAction(QStringLiteral("Mostrar na &Tela"));
    VerificarLivro1 = CapasLivro1->addAction(QStringLiteral("&Verificar Livro"));
    EmissoesLivro1 = CapasLivro1->addAction(QStringLiteral("&Emissões do Livro"));
    Utilitarios1 = mm1->addMenu(QStringLiteral("&Utilitários"));
    ConfigurarImpressora1 = Utilitarios1->addAction(QStringLiteral("&Configurar Impressora"));
    // "Sair" is an action placed straight on the menu bar, so a click runs it without opening a
    // drop-down.
    Sair1 = mm1->addAction(QStringLiteral("&Sair"));
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &TFormLivros::abrePrimeiroMenu);

    connect(Configurao2, &QAction::triggered, this, [this] { comando(&TFormLivros::Configurao2Click); });
    connect(ermoAbertura1, &QAction::triggered, this, [this] { comando(&TFormLivros::ermoAbertura1Click); });
    connect(ermoEncerramento1, &QAction::triggered, this, [this] { comando(&TFormLivros::ermoEncerramento1Click); });
    // This handler runs each time the Livro menu is about to open, before its items are shown,
    // rather than on the choice of an item.
    connect(CapasLivro1, &QMenu::aboutToShow, this, [this] { comando(&TFormLivros::CapasLivro1Click); });
    connect(PrepararLivroLimparNmFrmulas1, &QAction::triggered, this,
            [this] { comando(&TFormLivros::PrepararLivroLimparNmFrmulas1Click); });
    connect(Preparar1, &QAction::triggered, this, [this] { comando(&TFormLivros::Preparar1Click); });
    connect(MostrarnaTela1, &QAction::triggered, this, [this] { comando(&TFormLivros::MostrarnaTela1Click); });
    connect(VerificarLivro1, &QAction::triggered, this, [this] { comando(&TFormLivros::VerificarLivro1Click); });
    connect(EmissoesLivro1, &QAction::triggered, this, [this] { comando(&TFormLivros::EmissoesLivro1Click); });
    connect(ConfigurarImpressora1, &QAction::triggered, this,
            [this] { comando(&TFormLivros::ConfigurarImpressora1Click); });
    connect(Sair1, &QAction::triggered, this, [this] { comando(&TFormLivros::Sair1Click); });
}

// The member pointer and `this` are captured, so every menu handler runs inside the same
// ExecutaComando wrapper as FormCreate.
void TFormLivros::comando(void (TFormLivros::*metodo)())
{
    ExecutaComando(*m_ui, [this, metodo] { (this->*metodo)(); });
}

void TFormLivros::criaPainelLivro()
{
    PainelLivro = new QFrame(areaCliente);
    PainelLivro->setObjectName(QStringLiteral("PainelLivro"));
    // Aligned to fill the client area; the other panels lie over it.
    auto *preenche = new QVBoxLayout(areaCliente);
    preenche->setContentsMargins(0, 0, 0, 0);
    preenche->addWidget(PainelLivro);
    PainelLivro->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PainelLivro->setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(PainelLivro);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    img1 = new QLabel(PainelLivro);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setAlignment(Qt::AlignCenter);
    img1->setMinimumSize(1, 1);
    img1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // the picture never resizes the window
    lay->addWidget(img1, 1);
    // The window has a fixed size, so the status bar shows no size grip.
    stat1 = new QStatusBar(PainelLivro);
    stat1->setObjectName(QStringLiteral("stat1"));
    stat1->setSizeGripEnabled(false);
    lay->addWidget(stat1);
}

void TFormLivros::aplicaCor(const QColor &cor)
{
    // The main window and PainelLivro both take the colour, each with automatic background
    // filling, which is what makes the Window role actually painted.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(PainelLivro)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, cor);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

void TFormLivros::FormCreate()
{
    // The sequence matters: the size is fixed first, then the window is centred on that size, then
    // the settings are read. When no settings file is read, m_encerrar is set and the colour is
    // left alone; the caller reads encerrarPrograma to end the program.
    AtribuiCamposDadosGer();
    // A size of its own that the window keeps: window managers that draw a
    // maximise button whatever the hints (openbox, for one) draw none for a
    // window that cannot grow.
    setFixedSize(800, 580);
    // Subtracting the window's own centre from the screen's available centre yields the top-left
    // corner that centres it.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    const bool lido = m_diretorioPrograma.isEmpty() ? LeArquivoConfiguracao(*m_ui)
                                                    : LeArquivoConfiguracao(*m_ui, m_diretorioPrograma);
    if (!lido) {
        m_encerrar = true;
        return;
    }
    aplicaCor(CorDoSistema(CorFundo));
}

void TFormLivros::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // The configuration panel, while visible, is stretched over the whole client area on every
    // resize.
    if (PainelConfigLivro && PainelConfigLivro->isVisible())
        PainelConfigLivro->setGeometry(areaCliente->rect());
    // img1 is checked because a resize can arrive before criaPainelLivro has run. The background
    // is redrawn at each resize, 4 pixels narrower and 30 lower than the client area.
    if (img1)
        img1->setPixmap(desenhaFundo(areaCliente->size() - QSize(4, 30)));
}

void TFormLivros::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_mostrado lets FormShow run only on the first show, not each time the window is restored or
    // shown again.
    if (!m_mostrado) {
        m_mostrado = true;
        comando(&TFormLivros::FormShow);
    }
}

void TFormLivros::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // A window manager that maximises whatever the window asks (its own
    // button, a double click on the title): the window goes back to its size.
    if (e->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
            Qt::QueuedConnection);
    // FormActivate runs on every activation, not only the first.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        comando(&TFormLivros::FormActivate);
}

void TFormLivros::closeEvent(QCloseEvent *e)
{
    // FormClose is called directly, not through comando, and the close is always accepted.
    FormClose();
    e->accept();
}

void TFormLivros::keyPressEvent(QKeyEvent *e)
{
    // Esc presses botaoCancelar only while that button is set, visible and enabled; in every other
    // case the key goes on to the base class.
    if (e->key() == Qt::Key_Escape && botaoCancelar && botaoCancelar->isVisible() && botaoCancelar->isEnabled()) {
        botaoCancelar->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool TFormLivros::menuNaJanela() const { return mm1 && !mm1->isHidden(); }

void TFormLivros::abrePrimeiroMenu()
{
    // Only with the menu on the window (not while the login panel is up).
    if (menuNaJanela() && mm1->isEnabled())
        mm1->setActiveAction(Arquivo1->menuAction());
}

void TFormLivros::FormShow()
{
    // A warning from AvisoDeFalhaAnterior, when there is one, is shown before anything else on the
    // first show.
    if (const QString aviso = AvisoDeFalhaAnterior(); !aviso.isEmpty())
        ui().mostraMensagem(aviso);
    PainelLivro->setGeometry(0, 0, 624, 443); // the layout keeps it filling the client area
    aplicaCor(CorDoSistema(CorFundo));
    PainelLivro->setVisible(true);
    // When the login is waived, the latest activity is recorded and the menu stays on the window,
    // so the login panel never appears.
    if (LoginDispensado()) {
        GravaUltimaAtividade();
        return;
    }
    // Hiding the menu bar makes menuNaJanela false, so F10 does nothing while the login panel is
    // up.
    mm1->setVisible(false);
    // The proposed user name is the system user's name, cut to 60 characters.
    NomeUsuario = Corta(NomeUsuarioWindows(), 60);
    EditNome->setText(NomeUsuario);
    PainelLogin->setGeometry(243, 136, 256, 163);
    PainelLogin->setVisible(true);
    // raise puts the login panel above PainelLivro, which fills the client area.
    PainelLogin->raise();
    if (EditNome->isVisible() && EditNome->isEnabled())
        EditNome->setFocus();
    // From here on, Esc presses the login panel's cancel button.
    botaoCancelar = BotCancSenha;
}

void TFormLivros::FormActivate()
{
    AtribuiCamposConstantes();
    // This title change repeats on each activation for as long as LivroFarmaciaDeMinas is true;
    // nothing shown here sets the title back to kTitulo.
    if (LivroFarmaciaDeMinas())
        setWindowTitle(QStringLiteral("Receituário Médico Geral - Produtos Prontos"));
}

void TFormLivros::FormClose()
{
    ApagaMarcadorEmUso();
}

void TFormLivros::Sair1Click() { close(); }
