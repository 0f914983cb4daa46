// The fixed-column settings file TORVENIA.INI.
#include "comum/interfaceteste.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

// A line: the label of a name, column 49 and the value from column 50.
QString linha(const QString &nome, const QString &valor, QChar coluna49 = QLatin1Char(' '))
{
    // The label padded to 48 columns, one character at column 49, then the value from column 50.
    // For example, the IP label followed by ' ' and "srv" puts "srv" at column 50.
    return RotuloCompleto(nome) + coluna49 + valor;
}

// A TORVENIA.INI with the given lines, each ended by CR LF and encoded by ParaWin1252, in a
// temporary folder that is removed with the object. The QFile closes when the constructor returns,
// so the bytes are on disk before le reads them.
struct Arquivo {
    QTemporaryDir dir;
    InterfaceTeste ui;
    explicit Arquivo(const QStringList &linhas)
    {
        // The settings are globals shared by every test. Without this reset, a case expecting the
        // default "N" or an empty value could see what an earlier test read.
        ReiniciaGlobais();
        QFile f(dir.filePath(QStringLiteral("TORVENIA.INI")));
        f.open(QIODevice::WriteOnly);
        for (const QString &l : linhas)
            f.write(ParaWin1252(l + QStringLiteral("\r\n")));
    }
    // A failed ASSERT here returns only from le. The calling test goes on, and its own checks then
    // report the wrong values.
    void le() { ASSERT_TRUE(LeArquivoConfiguracao(ui, dir.path())); }
};
}

// Each label is padded with dots to 48 characters ending in ':'. For example, "IP DO SERVIDOR
// CENTRAL" has 22 characters, then 25 dots, then ':'. Distinct full forms keep one label's line
// from also matching another.
TEST(Configuracao, CentoETrintaECincoRotulosDistintosDe48Colunas)
{
    const auto &rotulos = RotulosConfiguracao();
    ASSERT_EQ(rotulos.size(), 135);
    QSet<QString> vistos;
    for (const auto &r : rotulos) {
        const QString completo = RotuloCompleto(r.nome);
        EXPECT_EQ(completo.size(), 48) << s(r.nome);
        EXPECT_TRUE(completo.endsWith(QLatin1Char(':')));
        vistos.insert(completo);
    }
    EXPECT_EQ(vistos.size(), 135);
    EXPECT_EQ(s(RotuloCompleto(QStringLiteral("IP DO SERVIDOR CENTRAL"))),
              "IP DO SERVIDOR CENTRAL.........................:");
}

TEST(Configuracao, CadaRotuloPreencheSoOSeuValor)
{
    // Every label with a distinct value: each value comes back under its own name.
    QStringList linhas;
    const auto &rotulos = RotulosConfiguracao();
    // Integer labels get their index and the others get "V" plus the index. Every value then
    // differs, so a value landing under the wrong name shows up.
    for (int i = 0; i < rotulos.size(); ++i)
        linhas << linha(rotulos[i].nome, rotulos[i].tipo == TipoConfiguracao::Inteiro ? QString::number(i)
                                                                                     : QStringLiteral("V%1").arg(i));
    Arquivo a(linhas);
    a.le();
    for (int i = 0; i < rotulos.size(); ++i) {
        // Text values come back cut to the label's own width; integer ones come back whole.
        const QString esperado = rotulos[i].tipo == TipoConfiguracao::Inteiro ? QString::number(i)
                                                                             : Corta(QStringLiteral("V%1").arg(i), rotulos[i].largura);
        EXPECT_EQ(s(ValorConfiguracao(rotulos[i].nome)), s(esperado)) << s(rotulos[i].nome);
    }
    // CorFundo holds the integer read for COR DE FUNDO DAS TELAS. A 5 here shows that label is
    // index 5 in the table.
    EXPECT_EQ(CorFundo, 5);
    EXPECT_EQ(s(ConteudoLivro), s(ValorConfiguracao(QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"))));
    EXPECT_EQ(s(LaboratorioPadrao), s(ValorConfiguracao(QStringLiteral("LABORATORIO PADRAO"))));
    EXPECT_EQ(s(SoEnderecoCompleto), s(ValorConfiguracao(QStringLiteral("SO INCLUIR NO LIVRO CLIENTES COM ENDER COMPLETO"))));
    EXPECT_EQ(s(DataValidadeOuFabricacao), s(ValorConfiguracao(QStringLiteral("INCLUIR NO LIVRO A DATA VALIDADE OU FABRICACAO"))));
    EXPECT_EQ(s(OrdenarPorCodLivro), s(ValorConfiguracao(QStringLiteral("ORDENAR LIVRO RECEIT. PELO COD. LIVRO"))));
    // The program flag keeps only the first character of "V…". This is the same cut that turns
    // "SIM" into "S" below.
    EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "V");
    // The IP label is index 0, so its value is "V0".
    EXPECT_EQ(s(IpServidorCentral), "V0");
}

struct CasoLinhas {
    const char *nome;
    QStringList linhas;
    // Empty expected strings mean the setting was never filled; the program flag defaults to "N".
    const char *programa;     // ProgramaFarmaciaDeMinas
    const char *servidor;     // IpServidorCentral
    const char *estacao;      // IP DA ESTACAO DO USUARIO
};

class LeituraTeste : public ::testing::TestWithParam<CasoLinhas> {};

TEST_P(LeituraTeste, Valores)
{
    // A label this system does not use, so that every file holds one it can read.
    Arquivo a(GetParam().linhas + QStringList{linha(QStringLiteral("LOG DE ATIVIDADES"), QStringLiteral("S"))});
    a.le();
    EXPECT_EQ(s(ProgramaFarmaciaDeMinas), GetParam().programa);
    EXPECT_EQ(s(IpServidorCentral), GetParam().servidor);
    EXPECT_EQ(s(ValorConfiguracao(QStringLiteral("IP DA ESTACAO DO USUARIO"))), GetParam().estacao);
}

const QString kProg = QStringLiteral("PROGRAMA FARMACIA DE MINAS?");
const QString kIp = QStringLiteral("IP DO SERVIDOR CENTRAL");
const QString kEst = QStringLiteral("IP DA ESTACAO DO USUARIO");

// Worked cases: a label one dot short has 47 columns and never matches. A '1' at column 49 is
// skipped. Only 60 characters from column 50 are kept, so 60 a's plus 10 b's give 60 a's. The
// station IP is capped at 40. Ten blanks plus 55 c's give 50 c's, since the blanks fill the window
// before trimming. A repeated label keeps the last value. A bare label clears the value. A
// 40-column line is no label.
INSTANTIATE_TEST_SUITE_P(
    Tabela, LeituraTeste,
    ::testing::Values(
        CasoLinhas{"sem_linha", {linha(kIp, QStringLiteral("srv"))}, "N", "srv", ""},
        CasoLinhas{"sim_cortado", {linha(kProg, QStringLiteral("SIM"))}, "S", "", ""},
        CasoLinhas{"brancos_e_s", {linha(kProg, QStringLiteral("  s"))}, "s", "", ""},
        CasoLinhas{"s_seguido_de_linhas", {linha(kProg, QStringLiteral("S")), linha(kIp, QStringLiteral("x")), QStringLiteral("lixo")}, "S", "x", ""},
        CasoLinhas{"rotulo_minusculo", {linha(kProg, QStringLiteral("S")).toLower()}, "N", "", ""},
        CasoLinhas{"um_ponto_a_menos", {QStringLiteral("IP DO SERVIDOR CENTRAL........................: srv")}, "N", "", ""},
        CasoLinhas{"coluna_49_nao_lida", {linha(kIp, QStringLiteral("92.168.0.1"), QLatin1Char('1'))}, "N", "92.168.0.1", ""},
        CasoLinhas{"setenta_caracteres", {linha(kIp, QString(60, QLatin1Char('a')) + QString(10, QLatin1Char('b')))}, "N", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", ""},
        CasoLinhas{"largura_40", {linha(kEst, QString(45, QLatin1Char('e')))}, "N", "", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
        CasoLinhas{"brancos_a_volta", {linha(kIp, QStringLiteral("  srv   "))}, "N", "srv", ""},
        CasoLinhas{"brancos_contam_nas_60", {linha(kIp, QString(10, QLatin1Char(' ')) + QString(55, QLatin1Char('c')))}, "N", "cccccccccccccccccccccccccccccccccccccccccccccccccc", ""},
        CasoLinhas{"mesmo_rotulo_duas_vezes", {linha(kIp, QStringLiteral("a")), linha(kIp, QStringLiteral("b"))}, "N", "b", ""},
        CasoLinhas{"valor_vazio", {linha(kIp, QStringLiteral("a")), RotuloCompleto(kIp)}, "N", "", ""},
        CasoLinhas{"linha_curta", {RotuloCompleto(kIp).left(40)}, "N", "", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

struct CasoCor {
    const char *valor;
    bool valido;
    int cor;
};

class CorTeste : public ::testing::TestWithParam<CasoCor> {};

TEST_P(CorTeste, CorDeFundoEParadaDaLeitura)
{
    const QString cor = QStringLiteral("COR DE FUNDO DAS TELAS");
    Arquivo a({linha(kIp, QStringLiteral("antes")), linha(cor, QString::fromLatin1(GetParam().valor)),
               linha(kProg, QStringLiteral("S"))});
    if (GetParam().valido) {
        a.le();
        EXPECT_EQ(CorFundo, GetParam().cor);
        EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "S");
    } else {
        try {
            LeArquivoConfiguracao(a.ui, a.dir.path());
            ADD_FAILURE() << "no error for " << GetParam().valor;
        } catch (const EConvertError &e) {
            // The conversion's own message, then the file and the line.
            EXPECT_EQ(s(e.mensagem()),
                      s(QStringLiteral("'%1' is not a valid integer value (%2, linha 2)")
                            .arg(TiraEspacos(QString::fromLatin1(GetParam().valor)),
                                 QDir::toNativeSeparators(a.dir.filePath(QStringLiteral("TORVENIA.INI"))))));
        }
        // Reading stopped at that line.
        EXPECT_EQ(CorFundo, 0);
        EXPECT_EQ(s(IpServidorCentral), "antes");
        EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "N");
    }
}

// '$' marks hex, and values wrap to 32 bits signed. $FF00000F is 4278190095, and minus 2^32 that
// is -16777201, the same as the decimal case. "$FFFFFFFF0" has nine hex digits, so it does not fit
// and raises an error. Surrounding blanks are trimmed, and an empty value is not an integer.
INSTANTIATE_TEST_SUITE_P(Tabela, CorTeste,
                         ::testing::Values(CasoCor{"$00FF0000", true, 0x00FF0000}, CasoCor{"16711680", true, 0x00FF0000},
                                           CasoCor{"-16777201", true, -16777201}, CasoCor{"  255  ", true, 255},
                                           CasoCor{"$FF00000F", true, -16777201}, CasoCor{"$FFFFFFFF0", false, 0},
                                           CasoCor{"azul", false, 0}, CasoCor{"", false, 0}));

TEST(Configuracao, ArquivoAusenteMostraAMensagemENaoLe)
{
    ReiniciaGlobais();
    QTemporaryDir dir;
    InterfaceTeste ui;
    // A missing file gives false and exactly one message, not an exception.
    EXPECT_FALSE(LeArquivoConfiguracao(ui, dir.path()));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(s(ui.mensagens[0].texto),
              s(QStringLiteral("Arquivo TORVENIA.INI não encontrado. Execute o programa Crisolar.exe para criá-lo.")));
    // DiretorioPrograma is set with a trailing separator even when the file is absent.
    EXPECT_TRUE(DiretorioPrograma.endsWith(QLatin1Char('/')) || DiretorioPrograma.endsWith(QLatin1Char('\\')));
}

TEST(Configuracao, ArquivoIlegivelLevantaErroDeEntradaESaida)
{
    ReiniciaGlobais();
    QTemporaryDir dir;
    // The name exists, so the missing-file message does not apply. Reading it fails and raises
    // EInOutError instead.
    QDir().mkpath(dir.filePath(QStringLiteral("TORVENIA.INI"))); // a folder by that name cannot be read as a file
    InterfaceTeste ui;
    EXPECT_THROW(LeArquivoConfiguracao(ui, dir.path()), EInOutError);
}

TEST(Configuracao, TextoWindows1252)
{
    // The accented letters round-trip only if the file is decoded as Windows-1252.
    Arquivo a({linha(QStringLiteral("LABORATORIO PADRAO"), QStringLiteral("Laboratório São João"))});
    a.le();
    EXPECT_EQ(s(LaboratorioPadrao), s(QStringLiteral("Laboratório São João")));
}

TEST(Configuracao, MarcaDeOrdemDeBytesEFinsDeLinhaSoComCR)
{
    // A file saved as "UTF-8 with signature", with lines ended by CR alone,
    // LF alone and CR LF: every line is read, the first label included.
    ReiniciaGlobais();
    QTemporaryDir dir;
    InterfaceTeste ui;
    QFile f(dir.filePath(QStringLiteral("TORVENIA.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // EF BB BF must be skipped, or the first label would start at column 4. The line ends are CR
    // alone, LF alone and CR LF, and the last line has no end at all.
    f.write("\xEF\xBB\xBF" + ParaWin1252(linha(kIp, QStringLiteral("192.168.0.10")) + QStringLiteral("\r")
                                        + linha(QStringLiteral("LABORATORIO PADRAO"), QStringLiteral("Lab"))
                                        + QStringLiteral("\n") + linha(kProg, QStringLiteral("S")) + QStringLiteral("\r\n")
                                        + linha(QStringLiteral("COR DE FUNDO DAS TELAS"), QStringLiteral("$FF00000F"))));
    f.close();
    ASSERT_TRUE(LeArquivoConfiguracao(ui, dir.path()));
    EXPECT_EQ(s(IpServidorCentral), "192.168.0.10");
    EXPECT_EQ(s(LaboratorioPadrao), "Lab");
    EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "S");
    EXPECT_EQ(CorFundo, -16777201);
}

TEST(Configuracao, ErroDeConversaoDizALinhaContadaComFinsSoComCR)
{
    // Used only for the reset, the folder and the interface; the file is rewritten below.
    Arquivo a({});
    QFile f(a.dir.filePath(QStringLiteral("TORVENIA.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ParaWin1252(linha(kIp, QStringLiteral("a")) + QStringLiteral("\r\r")
                        + linha(QStringLiteral("COR DE FUNDO DAS TELAS"), QStringLiteral("azul")) + QStringLiteral("\r")));
    f.close();
    try {
        LeArquivoConfiguracao(a.ui, a.dir.path());
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("'azul' is not a valid integer value"))) << s(e.mensagem());
        EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral("TORVENIA.INI, linha 3)"))) << s(e.mensagem());
    }
}

// A file in which none of the program's labels can be read stops the start as
// a missing file does, with a message naming the file; no setting is taken
// from it.
TEST(Configuracao, ArquivoSemRotuloLegivelParaComoOAusente)
{
    // The readable content that each damaged case below is built from.
    const QByteArray bom = ParaWin1252(linha(kIp, QStringLiteral("srv")) + QStringLiteral("\r\n")
                                       + linha(QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"),
                                               QStringLiteral("COMPLETO"))
                                       + QStringLiteral("\r\n"));
    QByteArray aleatorio(20 * 1024, '\0');
    for (qsizetype i = 0; i < aleatorio.size(); ++i)
        aleatorio[i] = char((i * 7919 + 13) % 251);
    const QString texto = QString::fromLatin1(bom);
    // After an FF FE marker, each character takes two bytes in the host's byte order. Zero bytes
    // between the letters keep any label from matching.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
    QByteArray deslocado;
    // Two leading blanks push every label off column 1.
    for (const QByteArray &l : bom.split('\n'))
        if (!l.isEmpty())
            deslocado += "  " + l + '\n';
    struct Caso { const char *nome; QByteArray conteudo; };
    for (const Caso &c : {Caso{"vazio", QByteArray()}, Caso{"aleatorio", aleatorio}, Caso{"utf16", utf16},
                          Caso{"rotulos_deslocados", deslocado}, Caso{"rotulos_minusculos", bom.toLower()},
                          Caso{"so_linhas_curtas", QByteArray("IP DO SERVIDOR\r\nCOR\r\n")},
                          Caso{"milhoes_de_linhas_em_branco", QByteArray(3'000'000, '\n')}}) {
        // Each case needs fresh globals, so that the empty checks at the end prove nothing was
        // taken from this file.
        ReiniciaGlobais();
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("TORVENIA.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        InterfaceTeste ui;
        EXPECT_FALSE(LeArquivoConfiguracao(ui, dir.path())) << c.nome;
        ASSERT_EQ(ui.mensagens.size(), 1) << c.nome;
        EXPECT_EQ(s(ui.mensagens[0].texto),
                  s(QStringLiteral("O arquivo %1 não tem nenhuma configuração que este programa reconheça (vazio, "
                                   "danificado, gravado em outra codificação ou com os rótulos fora das colunas). Execute "
                                   "o programa Crisolar.exe para criá-lo novamente.")
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(dir.path()) + QStringLiteral("/TORVENIA.INI")))))
            << c.nome;
        EXPECT_EQ(s(IpServidorCentral), "") << c.nome;
        EXPECT_EQ(s(ConteudoLivro), "") << c.nome;
    }
}

// A line of many megabytes and millions of lines: read in little memory, and
// the labels around them still count.
TEST(Configuracao, LinhaEnormeEMilhoesDeLinhasEmMemoriaLimitada)
{
    ReiniciaGlobais();
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("TORVENIA.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ParaWin1252(linha(kIp, QStringLiteral("srv")) + QStringLiteral("\r\n")));
    const QByteArray bloco(1024 * 1024, 'x');
    // No line end follows, so the 64 blocks below extend this same line.
    f.write(ParaWin1252(RotuloCompleto(QStringLiteral("LABORATORIO PADRAO")) + QStringLiteral(" Lab Longo")));
    for (int i = 0; i < 64; ++i) // one line of 64 MB
        f.write(bloco);
    const QByteArray brancos(1024 * 1024, '\n');
    // This CR LF ends the 64 MB line. The three million LFs that follow are each an empty line.
    f.write("\r\n");
    for (int i = 0; i < 3; ++i) // three million blank lines
        f.write(brancos);
    f.write(ParaWin1252(linha(kProg, QStringLiteral("S")) + QStringLiteral("\r\n")));
    f.close();

    rusage antes{}, depois{};
    // ru_maxrss is the process's peak resident size, in kilobytes on Linux.
    getrusage(RUSAGE_SELF, &antes);
    InterfaceTeste ui;
    ASSERT_TRUE(LeArquivoConfiguracao(ui, dir.path()));
    getrusage(RUSAGE_SELF, &depois);
    EXPECT_EQ(s(IpServidorCentral), "srv");
    // "Lab Longo" is 9 characters, so 21 x's fill the 30-character width. The rest of the line is
    // dropped.
    EXPECT_EQ(s(LaboratorioPadrao), "Lab Longoxxxxxxxxxxxxxxxxxxxxx"); // the value's 30 characters
    EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "S");
    // The peak may grow by under 16 MB while the line alone is 64 MB, so the reader cannot hold a
    // whole line or the whole file in memory.
    EXPECT_LT(depois.ru_maxrss - antes.ru_maxrss, 16 * 1024) << "KB more at the peak";
}
