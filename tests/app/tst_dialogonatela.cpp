// Every message and question of the window fits a 1024×768 screen (and the
// screen it shows on): long lines wrap, a text of many lines scrolls, and the
// buttons are on the screen, whatever the text.
#include "app/dialogonatela.h"
#include "app/interfacejanela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// One line as the earlier-period question has them: far wider than any screen.
QString LinhaLonga(int palavras)
{
    // Builds one line with no break from `palavras` space-separated words. For example, 3 gives
    // "período0 período1 período2".
    QStringList l;
    for (int i = 0; i < palavras; ++i)
        l << QStringLiteral("período%1").arg(i);
    return l.join(QLatin1Char(' '));
}

QString MuitasLinhas(int linhas)
{
    // Lines are joined with '\r', as kPeriodoAnterior separates its paragraphs. For example, 2
    // gives two lines numbered 1 and 2.
    QStringList l;
    for (int i = 1; i <= linhas; ++i)
        l << QStringLiteral("JOÃO DA SILVA %1 - Pedido: 01.%1- Fórmula 1").arg(i);
    return l.join(QLatin1Char('\r'));
}

// A question of real size: several long paragraphs separated by blank lines, ending with the
// prompt that the number field answers.
const QString kPeriodoAnterior =
    QStringLiteral("Folhas do livro 001: o período 01/02/2024 a 29/02/2024 começa antes do fim da última impressão do "
                   "livro (período 01/03/2024 a 31/03/2024, folhas 5 a 9): nada foi impresso nem gravado.\r\r"
                   "As folhas do livro seguem a ordem dos períodos: imprimir este período agora daria o livro fora "
                   "de ordem, com folhas repetidas ou períodos trocados entre as folhas já impressas e as novas.\r\r"
                   "Para imprimi-lo assim mesmo, recomece as folhas numa folha N: as impressões a partir da folha N "
                   "são substituídas por esta e as seguintes terão de ser impressas de novo.\r\r"
                   "Recomeçar as folhas na folha:");

// nome names the case in gtest output, through PrintTo and the name generator. abre opens the
// dialog under test and returns only once it has closed.
struct CasoDialogo {
    const char *nome;
    std::function<void(InterfaceJanela &)> abre;
};
// Lets gtest print a case by its name instead of dumping the bytes of the struct and its
// std::function.
void PrintTo(const CasoDialogo &c, std::ostream *os) { *os << c.nome; }

class DialogoNaTela : public ::testing::TestWithParam<CasoDialogo> {};

TEST_P(DialogoNaTela, CabeEmUmaTelaDe1024Por768)
{
    InterfaceJanela ui(nullptr);
    QSize tamanho;
    QRect tela;
    QStringList fora; // buttons or fields outside the box
    bool visto = false;
    // examina is a std::function so it can reschedule itself through the reference capture. abre
    // enters the dialog's loop only after being called, so this polls every 10 ms until a modal
    // QDialog is active.
    std::function<void()> examina = [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) { // not shown yet
            QTimer::singleShot(10, examina);
            return;
        }
        visto = true;
        // frameGeometry includes the window frame, so the size compared is the whole window, not
        // only its contents.
        tamanho = d->frameGeometry().size();
        tela = d->screen()->availableGeometry();
        const QRect dentro = d->rect();
        // A visible button or spin box counts as outside when its rectangle, mapped into the
        // dialog's coordinates, is not wholly inside d->rect(). It is recorded as
        // objectName:className for the failure message.
        for (QWidget *w : d->findChildren<QWidget *>())
            if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QSpinBox *>(w)) && w->isVisible()
                && !dentro.contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size())))
                fora << w->objectName() + QLatin1Char(':') + w->metaObject()->className();
        // Rejecting ends the modal loop, so abre returns and the checks below run.
        d->done(QDialog::Rejected);
    };
    // Queued before abre, because abre blocks in the dialog's own event loop and the timer fires
    // from inside it.
    QTimer::singleShot(0, examina);
    GetParam().abre(ui);
    // If abre returned without ever showing a modal dialog, the size and screen would still be
    // empty and the checks below would pass for nothing.
    ASSERT_TRUE(visto);
    // Two limits apply: kTelaMinima, and the available area of the screen the dialog actually
    // showed on, which can be smaller.
    EXPECT_LE(tamanho.width(), kTelaMinima.width());
    EXPECT_LE(tamanho.height(), kTelaMinima.height());
    EXPECT_LE(tamanho.width(), tela.width());
    EXPECT_LE(tamanho.height(), tela.height());
    EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, DialogoNaTela,
    ::testing::Values(
        CasoDialogo{"pergunta_do_periodo_anterior",
                    [](InterfaceJanela &ui) { ui.pedeNumero(QStringLiteral("Folhas do livro"), kPeriodoAnterior, 5); }},
        CasoDialogo{"pergunta_de_muitas_linhas",
                    [](InterfaceJanela &ui) { ui.pedeNumero(QStringLiteral("Folhas do livro"), MuitasLinhas(120), 5); }},
        CasoDialogo{"mensagem_de_linha_longa", [](InterfaceJanela &ui) { ui.mostraMensagem(LinhaLonga(300)); }},
        CasoDialogo{"mensagem_de_muitas_linhas", [](InterfaceJanela &ui) { ui.mostraMensagem(MuitasLinhas(200)); }},
        CasoDialogo{"erro_com_caminho_longo",
                    [](InterfaceJanela &ui) {
                        // 300 x's make one word with no space, wider than any screen, so wrapping
                        // at spaces alone cannot fit it.
                        ui.mostraErro(QStringLiteral("/var/lib/torvenia/") + QString(300, QLatin1Char('x'))
                                      + QStringLiteral(".pdf: No space left on device"));
                    }},
        CasoDialogo{"aviso_de_muitas_linhas",
                    [](InterfaceJanela &ui) {
                        ui.mostraAviso(QStringLiteral("INSERIR NOME DO CLIENTE NO LIVRO "), MuitasLinhas(300));
                    }},
        CasoDialogo{"tabela_larga_e_longa",
                    [](InterfaceJanela &ui) {
                        // MuitasLinhas adds no trailing separator, so the 100 words join the last
                        // of the 200 lines, making the text wide and long at once.
                        ui.mostraTabela(QStringLiteral("Emissões do Livro"), MuitasLinhas(200) + LinhaLonga(100));
                    }}),
    [](const auto &info) { return std::string(info.param.nome); });

// The earlier-period question: its text wraps at a reading width and the
// number typed is the answer.
TEST(PerguntaNaTela, TextoQuebradoENumeroRespondido)
{
    InterfaceJanela ui(nullptr);
    int largura = 0;
    // Runs inside pedeNumero's modal loop. It checks the default 5, answers 12 and accepts, so
    // pedeNumero returns 12.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        largura = d->width();
        // The label and the spin box are found by object name, so renaming TextoDoDialogo or
        // Numero in the dialog breaks this test.
        auto *rotulo = d->findChild<QLabel *>(QStringLiteral("TextoDoDialogo"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_TRUE(rotulo->wordWrap());
        auto *numero = d->findChild<QSpinBox *>(QStringLiteral("Numero"));
        ASSERT_NE(numero, nullptr);
        EXPECT_EQ(numero->value(), 5);
        numero->setValue(12);
        d->accept();
    });
    EXPECT_EQ(ui.pedeNumero(QStringLiteral("Folhas do livro"), kPeriodoAnterior, 5), std::optional<int>(12));
    // A width under 800 shows the label wraps at a reading width instead of widening the dialog to
    // the screen.
    EXPECT_LT(largura, 800);
}
} // namespace
