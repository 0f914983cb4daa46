// The error log and the crash report: files readable by their owner only, a
// fatal signal and an error that escapes everything recorded with version,
// date, what happened and a stack trace, and the next start told once.
#include "comum/ambiente.h"
#include "config/arquivocompartilhado.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "config/textos.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

constexpr QFileDevice::Permissions kOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther;

QString conteudo(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return DeWin1252(f.readAll());
}
}

TEST(Erros, LogDeErrosSoParaODono)
{
    AmbienteTeste amb;
    // One created by the program, one left world-readable by an earlier version.
    RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("primeiro"));
    EXPECT_EQ(QFile::permissions(CaminhoLogErros()) & kOutros, QFileDevice::Permissions());
    QFile::setPermissions(CaminhoLogErros(), kPermissoesPrivadas | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("segundo"));
    EXPECT_EQ(QFile::permissions(CaminhoLogErros()) & kOutros, QFileDevice::Permissions());
    EXPECT_TRUE(conteudo(CaminhoLogErros()).contains(QStringLiteral("EConvertError: segundo")));
}

struct CasoFalha {
    const char *nome;
    int sinal;            // the signal that ends the child
    const char *registro; // what the report says happened
};

class RegistroDeFalhas : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(RegistroDeFalhas, FilhoQueFalhaDeixaRelatorioEAvisoNoProximoInicio)
{
    AmbienteTeste amb;
    const CasoFalha &c = GetParam();
    // A log an earlier version left readable by every account: the crash
    // handler narrows it as it writes.
    {
        QFile antigo(CaminhoLogErros());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("2024-01-01 10:00:00 EConvertError: antes\r\n");
    }
    QFile::setPermissions(CaminhoLogErros(), kPermissoesPrivadas | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const auto falha = [&c] {
        InstalaRegistroDeFalhas(QStringLiteral("teste"));
        if (c.sinal == SIGSEGV)
            std::raise(SIGSEGV);
        // An error that no handler catches.
        []() noexcept { throw EConvertError(QStringLiteral("'azul' is not a valid integer value")); }();
    };
    EXPECT_EXIT(falha(), ::testing::KilledBySignal(c.sinal), "");

    const QString log = conteudo(CaminhoLogErros());
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.registro))) << s(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Programa: teste ") + VersaoPrograma())) << s(log);
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Erro fatal")))) << s(log);
    // The stack: several frames after the heading.
    const QString pilha = log.mid(log.indexOf(QStringLiteral("Pilha de chamadas:")));
    EXPECT_GE(pilha.count(QLatin1Char('\n')), 4) << s(log);
    EXPECT_EQ(QFile::permissions(CaminhoLogErros()) & kOutros, QFileDevice::Permissions());

    const QString aviso = AvisoDeFalhaAnterior();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A execução anterior do programa terminou com um erro em "))) << s(aviso);
    EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(CaminhoLogErros()))) << s(aviso);
    EXPECT_TRUE(AvisoDeFalhaAnterior().isEmpty()); // said once
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RegistroDeFalhas,
    ::testing::Values(CasoFalha{"sinal_fatal", SIGSEGV, "Erro fatal: sinal SIGSEGV (acesso invalido a memoria)"},
                      CasoFalha{"erro_nao_tratado", SIGABRT,
                                "Erro fatal: erro não tratado: EConvertError: 'azul' is not a valid integer value"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(Erros, SemFalhaNaoHaAviso)
{
    AmbienteTeste amb;
    EXPECT_TRUE(AvisoDeFalhaAnterior().isEmpty());
}
