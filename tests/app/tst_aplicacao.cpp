// The application as the program sets it up: the toolkit's own texts in the
// regional language, no name appended to the captions, message boxes wide
// enough for their title.
#include "app/aplicacao.h"
#include "app/interfacejanela.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct CasoIdioma {
    const char *nome;
    QLocale idioma;
    const char *cancelar;
    const char *salvar;
};
void PrintTo(const CasoIdioma &c, std::ostream *os) { *os << c.nome; }

class Traducoes : public ::testing::TestWithParam<CasoIdioma> {
protected:
    ~Traducoes() override { InstalaTraducoesToolkit(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// The buttons of the toolkit's dialogs (file, print, message boxes) speak
// the regional language; installing another replaces the one before.
TEST_P(Traducoes, BotoesDosDialogos)
{
    const CasoIdioma &c = GetParam();
    InstalaTraducoesToolkit(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalaTraducoesToolkit(c.idioma);
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString(), c.cancelar);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')).toStdString(), c.salvar);
}

INSTANTIATE_TEST_SUITE_P(Idiomas, Traducoes,
                         ::testing::Values(CasoIdioma{"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil), "Cancelar", "Salvar"},
                                           CasoIdioma{"en_US", QLocale(QLocale::English, QLocale::UnitedStates), "Cancel", "Save"}),
                         [](const auto &i) { return std::string(i.param.nome); });

// The toolkit appends a display name that is set to every window's caption.
// Without one of its own, the display name follows the application's name.
TEST(Aplicacao, NenhumNomeAcrescentadoAosTitulos)
{
    PreparaAplicacao();
    EXPECT_EQ(QApplication::applicationName().toStdString(), "Receituário Médico Geral");
    QSignalSpy segue(qApp, &QGuiApplication::applicationDisplayNameChanged);
    QApplication::setApplicationName(QStringLiteral("outro"));
    EXPECT_EQ(segue.count(), 1);
    QApplication::setApplicationName(QStringLiteral("Receituário Médico Geral"));
    InstalaTraducoesToolkit(QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(QLocale::c());
}

// A short text would make a box too narrow for the program's title.
TEST(Aplicacao, CaixaDeMensagemCabeOTitulo)
{
    const QString titulo = QStringLiteral("Receituário Médico Geral");
    for (const QString &texto : {QStringLiteral("OK."), QStringLiteral("Não há pedidos")}) {
        auto caixa = CaixaDeMensagem(QMessageBox::Information, titulo, texto, nullptr);
        caixa->show();
        QFont negrito = caixa->font();
        negrito.setBold(true);
        EXPECT_GE(caixa->width(), QFontMetrics(negrito).horizontalAdvance(titulo) + 100) << texto.toStdString();
        EXPECT_EQ(caixa->windowTitle(), titulo);
        caixa->hide();
    }
}
}
