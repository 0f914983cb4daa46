#include "app/interfacejanela.h"
#include "app/dialogonatela.h"
#include "app/encerramento.h"
#include "app/previarelatorio.h"
#include "app/utombario.h"
#include "config/erros.h"
#include "config/paradaporsinal.h"
#include "config/textos.h"
#include "data/udm.h"
#include "reports/nomearquivo.h"
#include "reports/urm.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QFontDatabase>
#include <QScrollArea>
#include <QSpinBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QFrame>
#include <limits>

namespace {
const QString kTitulo = QStringLiteral("Receituário Médico Geral");

// Once the window closes by a signal, the run under way stops at its next
// step, as a cancelled statement stops it.
void ParaSeEncerrando()
{
    if (!EncerrandoPorSinal())
        return;
    ParadaReconhecida();
    throw EErro(QStringLiteral("O programa está sendo encerrado."), CausaErro::OperacaoCancelada);
}
}

QPrinter &InterfaceJanela::impressora()
{
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

std::unique_ptr<QMessageBox> CaixaDeMensagem(QMessageBox::Icon icone, const QString &titulo, const QString &texto,
                                             QWidget *pai)
{
    auto caixa = std::make_unique<CaixaQueCabe>(icone, titulo, QuebrasDeLinha(texto), QMessageBox::Ok, pai);
    // The box sizes itself after its text alone; a short text would cut the
    // title in the title bar. The title's width, with room for the window
    // manager's buttons, is the least width of the box's layout (within the
    // screen).
    QFont fonteTitulo = caixa->font();
    fonteTitulo.setBold(true);
    const int largura = std::min(QFontMetrics(fonteTitulo).horizontalAdvance(titulo) + 140,
                                 LimiteDeDialogo(pai).width());
    if (auto *grade = qobject_cast<QGridLayout *>(caixa->layout()))
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grade->rowCount(), 0, 1,
                       grade->columnCount());
    return caixa;
}

namespace {
QWidget *paiDaCaixa(QWidget *janela) { return QApplication::activeWindow() ? QApplication::activeWindow() : janela; }
}

void InterfaceJanela::mostraMensagem(const QString &texto)
{
    if (EncerrandoPorSinal())
        return; // closing by a signal: nobody is there to read it
    CaixaDeMensagem(QMessageBox::Information, kTitulo, texto, paiDaCaixa(m_janela))->exec();
}

void InterfaceJanela::mostraErro(const QString &texto)
{
    if (EncerrandoPorSinal())
        return; // closing by a signal: nobody is there to read it
    CaixaDeMensagem(QMessageBox::Critical, kTitulo, texto, paiDaCaixa(m_janela))->exec();
}

void InterfaceJanela::mostraAviso(const QString &titulo, const QString &texto)
{
    if (EncerrandoPorSinal())
        return; // closing by a signal: nobody is there to read it
    CaixaDeMensagem(QMessageBox::Warning, titulo, texto, nullptr)->exec();
}

void InterfaceJanela::mostraTabela(const QString &titulo, const QString &tabela)
{
    if (EncerrandoPorSinal())
        return; // closing by a signal: nobody is there to read it
    QDialog caixa(QApplication::activeWindow() ? QApplication::activeWindow() : m_janela);
    caixa.setWindowTitle(titulo);
    auto *texto = new QPlainTextEdit(QuebrasDeLinha(tabela), &caixa);
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); // keeps the columns aligned
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, &caixa);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &caixa, &QDialog::accept);
    auto *layout = new QVBoxLayout(&caixa);
    layout->addWidget(texto);
    layout->addWidget(botoes);
    // Wide enough for the longest line, within the screen.
    const QFontMetrics medida(texto->font());
    int largura = 0;
    for (const QString &linha : tabela.split(QLatin1Char('\n')))
        largura = std::max(largura, medida.horizontalAdvance(linha));
    const QSize limite = LimiteDeDialogo(&caixa);
    caixa.resize(std::min(largura + 60, limite.width()),
                 std::min(medida.lineSpacing() * (int(tabela.count(QLatin1Char('\n'))) + 4) + 60, limite.height()));
    caixa.exec();
}

std::optional<int> InterfaceJanela::pedeNumero(const QString &titulo, const QString &texto, int sugerido)
{
    // The explanation may be long: it wraps and scrolls, the field and the
    // buttons stay on the screen.
    QDialog caixa(QApplication::activeWindow() ? QApplication::activeWindow() : m_janela);
    caixa.setObjectName(QStringLiteral("PedeNumero"));
    caixa.setWindowTitle(titulo);
    const QSize limite = LimiteDeDialogo(&caixa);
    auto *numero = new QSpinBox(&caixa);
    numero->setObjectName(QStringLiteral("Numero"));
    numero->setRange(1, std::numeric_limits<int>::max());
    numero->setValue(sugerido);
    numero->selectAll();
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &caixa);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &caixa, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &caixa, &QDialog::reject);
    auto *layout = new QVBoxLayout(&caixa);
    const int resto = numero->sizeHint().height() + botoes->sizeHint().height() + 4 * layout->spacing() + 40;
    layout->addWidget(TextoQueCabe(QuebrasDeLinha(texto), QSize(limite.width() - 40, limite.height() - resto), &caixa), 1);
    layout->addWidget(numero);
    layout->addWidget(botoes);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    caixa.setMaximumSize(limite);
    numero->setFocus(Qt::OtherFocusReason);
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    return numero->value();
}

bool InterfaceJanela::confirma(const QString &titulo, const QString &texto)
{
    if (EncerrandoPorSinal())
        return false; // closing by a signal: nobody is there to answer
    const std::unique_ptr<QMessageBox> caixa =
        CaixaDeMensagem(QMessageBox::Question, titulo, texto,
                        QApplication::activeWindow() ? QApplication::activeWindow() : m_janela);
    caixa->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    caixa->setDefaultButton(QMessageBox::No);
    return caixa->exec() == QMessageBox::Yes;
}

void InterfaceJanela::processaMensagensPendentes()
{
    if (m_janela)
        m_janela->update(); // painted by the events processed just below
    QApplication::processEvents();
    ParaSeEncerrando();
}

void InterfaceJanela::progressoMostra(const QString &titulo, int maximo)
{
    m_janela->PainelCabTerm->setText(titulo);
    m_janela->PainelTermLivro->setGeometry(40, 153, 705, 180);
    m_janela->PainelTermLivro->setVisible(true);
    m_janela->PainelTermLivro->raise();
    m_janela->TermLivro->setRange(0, maximo);
    m_janela->TermLivro->setValue(0);
}

void InterfaceJanela::progressoPosicao(int posicao) { m_janela->TermLivro->setValue(posicao); }

void InterfaceJanela::progressoPedido(const QString &texto)
{
    m_janela->LabelPedido->setText(texto);
    m_janela->LabelPedido->setVisible(true);
}

void InterfaceJanela::progressoOcultaPedido() { m_janela->LabelPedido->setVisible(false); }

void InterfaceJanela::progressoOculta() { m_janela->PainelTermLivro->setVisible(false); }

void InterfaceJanela::apresentaRelatorio(const QString &titulo,
                                         const std::function<void(QPagedPaintDevice &)> &desenha)
{
    if (EncerrandoPorSinal())
        return;
    PreviaRelatorio previa(impressora(), *this, titulo, desenha, m_janela);
    if (RM && DM)
        previa.defineNomeArquivo(!RM->rvpj1.nomeArquivo.isEmpty()
                                     ? RM->rvpj1.nomeArquivo
                                     : NomeArquivoRelatorio(*DM, RM->rvpj1.relatorioEmExecucao()));
    previa.exec();
}

void InterfaceJanela::configuraImpressora() { ConfiguraImpressoraSistema(impressora(), m_janela); }

void InterfaceJanela::statusRelatorio(int pagina)
{
    ParaSeEncerrando();
    if (PreviaRelatorio *p = PreviaRelatorio::ativa())
        p->mostraStatus(pagina);
}

void InterfaceJanela::statusRelatorioFim()
{
    if (PreviaRelatorio *p = PreviaRelatorio::ativa())
        p->ocultaStatus();
}
