/*
 * Keeps dialogs within the screen. LimiteDeDialogo gives the largest frame allowed, and
 * TextoQueCabe wraps a plain text in a scroll area sized to that limit. After the toolkit lays out
 * a CaixaQueCabe, the box swaps its text label for such a scroll area if the box would not fit.
 */
#include "app/dialogonatela.h"
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {
// Room the window manager takes around a dialog (title bar, borders).
constexpr QSize kMolduraDaJanela(16, 48);
// Lines longer than this are wrapped: a comfortable reading width.
constexpr int kLarguraDeLeitura = 560;
}

QSize LimiteDeDialogo(const QWidget *janela)
{
    const QScreen *tela = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    const QSize disponivel = tela ? tela->availableGeometry().size() : kTelaMinima;
    // The available screen, capped at 1024×768, minus the frame; a 1920×1080 screen gives
    // 1008×720.
    return disponivel.boundedTo(kTelaMinima) - kMolduraDaJanela;
}

QScrollArea *TextoQueCabe(const QString &texto, const QSize &limite, QWidget *pai)
{
    auto *rotulo = new QLabel(texto);
    rotulo->setObjectName(QStringLiteral("TextoDoDialogo"));
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setWordWrap(true);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    int natural = 0;
    const QFontMetrics medida(rotulo->font());
    // The widest unwrapped line, so a short text gets a narrow area rather than the full reading
    // width.
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        natural = std::max(natural, medida.horizontalAdvance(linha));
    auto *rolagem = new QScrollArea(pai);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rolagem->setWidget(rotulo);
    const int barra = rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The narrowest of the text plus 4, the reading width 560, and the limit minus a scroll bar; a
    // 300 px line gives 304. The scroll bar's width is added to the minimum, so a vertical bar has
    // room beside the text.
    const int largura = std::min({natural + 4, kLarguraDeLeitura, limite.width() - barra});
    rolagem->setMinimumWidth(largura + barra);
    rolagem->setMinimumHeight(std::min(rotulo->heightForWidth(largura) + 4, limite.height()));
    return rolagem;
}

void CaixaQueCabe::showEvent(QShowEvent *e)
{
    QMessageBox::showEvent(e); // the toolkit sizes the box after its text
    const QSize limite = LimiteDeDialogo(this);
    // m_rolando makes the swap happen at most once, and only when the laid-out box exceeds the
    // limit.
    if (m_rolando || (width() <= limite.width() && height() <= limite.height()))
        return;
    // Too large for the screen: the text goes into a scrolling area in the
    // label's place, and the box takes the room there is.
    auto *rotulo = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    // Depends on the toolkit's internal label name and grid layout; if either is missing, the box
    // is left as laid out.
    auto *grade = qobject_cast<QGridLayout *>(layout());
    if (!rotulo || !grade)
        return;
    m_rolando = true;
    // Height of everything but the text, which the scroll area must leave room for.
    const int altoSemTexto = height() - rotulo->height();
    const int indice = grade->indexOf(rotulo);
    int linha = 0, coluna = 0, linhas = 1, colunas = 1;
    grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
    // 120 px of the limit's width are held back from the text, here and in the width computed
    // below.
    auto *rolagem = TextoQueCabe(rotulo->text(), QSize(limite.width() - 120, limite.height() - altoSemTexto), this);
    rolagem->setObjectName(QStringLiteral("RolagemDoTexto"));
    rotulo->hide();
    grade->removeWidget(rotulo);
    grade->addWidget(rolagem, linha, coluna, linhas, colunas);
    // At least the reading width plus 120 and the grid's minimum width, at most the limit. The
    // height is the text at that width plus the rest of the box, but never less than 40 px for the
    // text.
    const int largura = std::min(limite.width(), std::max(grade->totalMinimumSize().width(), kLarguraDeLeitura + 120));
    const int altura = std::min(limite.height(), altoSemTexto + rolagem->widget()->heightForWidth(largura - 120) + 8);
    setFixedSize(largura, std::max(altura, altoSemTexto + 40));
}
