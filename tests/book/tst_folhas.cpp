// The bound volume over small databases: folhas that continue from one
// printout to the next (also after a restart), a period printed again, an
// earlier period, a book begun at another folha, a full book, the due date,
// the closing term, and the same folhas on every output.
#include "book/relatorios/comandosrelatorio.h"
#include "book/registros/emissoes.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/registros/situacaolivro.h"
#include "book/registros/verificacao.h"
#include "comum/cenariolivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

const QDate kJan(2024, 1, 1), kFev(2024, 2, 1), kMar(2024, 3, 1);
QDate FimDoMes(const QDate &d) { return d.addMonths(1).addDays(-1); }

// The folha numbers a report's pages print, in order.
QList<int> FolhasImpressas(const QString &texto)
{
    QList<int> folhas;
    static const QRegularExpression folha(QStringLiteral("Folha (\\d{4})\\n"));
    for (auto m = folha.globalMatch(texto); m.hasNext();)
        folhas << m.next().captured(1).toInt();
    return folhas;
}

QList<int> Sequencia(int primeira, int ultima)
{
    QList<int> l;
    for (int f = primeira; f <= ultima; ++f)
        l << f;
    return l;
}

class Folhas : public ::testing::Test, public BaseLivro {
protected:
    Folhas() { cenario.loja(kLoja, QStringLiteral("A01"), 1).grava(); }

    // `n` orders of one formula in the month, on its first days.
    void mes(const QDate &inicio, int n)
    {
        for (int i = 0; i < n; ++i)
            cenario.pedido(QStringLiteral("01"), ++m_pedido, inicio.addDays(i % 20))
                .formula(1)
                .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
        cenario.grava();
    }

    // A preparation as the window and `livro` start it; the refusal's text,
    // empty when it went on.
    QString prepara(const QDate &inicio, const QDate &fim, int recomeco = 0)
    {
        ultimo = BaseLivro::prepara(PedidoPreparacao{inicio, fim, false, recomeco});
        return ultimo.recusada() ? ultimo.texto : QString();
    }
    ResultadoPreparacao ultimo;

    // The program ends and starts again: new modules, a new connection.
    void reinicia()
    {
        fechaModulos();
        criaModulos();
    }

    // PERIODOINICIAL|FOLHAINICIAL|FOLHAFINAL of the recorded printouts.
    QStringList emissoes() const
    {
        return amb.linhas(QStringLiteral("select PERIODOINICIAL, FOLHAINICIAL, FOLHAFINAL from RMG_EMISSOES "
                                         "order by FOLHAINICIAL"));
    }
    QList<int> folhasDoUltimoRelatorio() const { return FolhasImpressas(ui.relatorios.last().texto); }

    int m_pedido = 0;
};

// Three months printed one after the other, the third after a restart: each
// begins on the folha after the last one of the month before, and its pages
// (header and footer) print those folhas.
TEST_F(Folhas, TresMesesContinuamAsFolhasTambemDepoisDeReiniciar)
{
    mes(kJan, 30);
    mes(kFev, 30);
    mes(kMar, 30);
    // Recorded before it is shown, the preparation's lock already released.
    qsizetype gravadasAoMostrar = 0;
    ui.aoRelatorio = [&] {
        EXPECT_FALSE(dm->sqlcon1.retendo());
        gravadasAoMostrar = emissoes().size();
    };
    int proxima = 1;
    for (const QDate &m : {kJan, kFev, kMar}) {
        if (m == kMar)
            reinicia();
        ASSERT_EQ(prepara(m, FimDoMes(m)), QString());
        EXPECT_EQ(gravadasAoMostrar, emissoes().size());
        const QList<int> folhas = folhasDoUltimoRelatorio();
        ASSERT_GE(folhas.size(), 4) << "two pages at least, header and footer";
        EXPECT_EQ(folhas.first(), proxima) << s(m.toString());
        const int ultima = folhas.last();
        QList<int> esperadas;
        for (int f : Sequencia(proxima, ultima))
            esperadas << f << f; // header and footer
        EXPECT_EQ(folhas, esperadas);
        EXPECT_EQ(emissoes().last(), QStringLiteral("%1|%2|%3").arg(m.toString(Qt::ISODate)).arg(proxima).arg(ultima));
        proxima = ultima + 1;
    }
    EXPECT_EQ(emissoes().size(), 3);
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("A01")), proxima);
    // Who and where.
    EXPECT_EQ(amb.linhas(QStringLiteral("select distinct LOJA, CODLIVRO, ESTACAO from RMG_EMISSOES")),
              QStringList{kLoja + QStringLiteral("|A01|01")});
}

// The latest month prepared again reuses its first folha and replaces its
// record; "Mostrar na Tela" and the print path show the same folhas.
TEST_F(Folhas, UltimoMesDeNovoReusaAsFolhasEMostrarImprimeAsMesmas)
{
    mes(kJan, 30);
    mes(kFev, 30);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    const QStringList antes = emissoes();
    const QList<int> fevereiro = folhasDoUltimoRelatorio();
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    EXPECT_EQ(emissoes(), antes);
    EXPECT_EQ(folhasDoUltimoRelatorio(), fevereiro);

    // The preview (a PDF of the test interface) and a printer painted by the same report.
    struct ComImpressora : InterfaceTeste {
        QString impresso;
        QTemporaryDir dir;
        void apresentaRelatorio(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenha) override
        {
            InterfaceTeste::apresentaRelatorio(titulo, desenha);
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(dir.filePath(QStringLiteral("impressora.pdf")));
            desenha(impressora);
            impresso = TextoDoPdf(impressora.outputFileName());
        }
    } janela;
    TRM rm2(janela);
    rm2.LigaDados(*dm);
    MostraLivroNaTela(*dm, rm2);
    ASSERT_EQ(janela.relatorios.size(), 1);
    EXPECT_EQ(FolhasImpressas(janela.relatorios[0].texto), fevereiro);
    EXPECT_EQ(FolhasImpressas(janela.impresso), fevereiro);
    EXPECT_EQ(emissoes(), antes); // showing records nothing
}

// An earlier month is refused before anything is deleted; starting the folhas
// again at N prints it there and replaces the printouts from N on. N inside a
// printout is refused.
TEST_F(Folhas, MesAnteriorRecusadoOuRecomecadoNumaFolha)
{
    mes(kJan, 30);
    mes(kFev, 30);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    const QStringList linhas = livro();
    const QStringList antes = emissoes();
    const int relatorios = int(ui.relatorios.size());

    for (const QDate &inicio : {kJan, kFev.addDays(3)}) {
        const QString recusa = prepara(inicio, FimDoMes(kFev));
        EXPECT_EQ(ultimo.motivo, MotivoPreparacao::PeriodoAnterior);
        EXPECT_TRUE(recusa.startsWith(QStringLiteral("Folhas do livro A01"))) << s(recusa);
        EXPECT_TRUE(recusa.contains(QStringLiteral("recomece as folhas"))) << s(recusa);
        EXPECT_FALSE(recusa.contains(QStringLiteral("--recomecar-folha"))) << "the front end says how";
        EXPECT_EQ(ultimo.folhaSugerida, inicio == kJan ? 1 : antes[1].section(QLatin1Char('|'), 1, 1).toInt());
    }
    EXPECT_EQ(livro(), linhas);
    EXPECT_EQ(emissoes(), antes);
    EXPECT_EQ(ui.relatorios.size(), relatorios);

    // Asked (as the window asks) and answered with a folha: printed there.
    ui.respostaNumero = 1;
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(emissoes(), QStringList{antes[0]});
    ui.respostaNumero.reset();
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());

    const int dentro = antes[0].section(QLatin1Char('|'), 2).toInt(); // January's last folha
    ASSERT_GT(dentro, 1);
    const QString meio = prepara(kJan, FimDoMes(kJan), dentro);
    EXPECT_TRUE(meio.contains(QStringLiteral("está no meio"))) << s(meio);

    ASSERT_EQ(prepara(kJan, FimDoMes(kJan), 1), QString());
    EXPECT_EQ(emissoes(), QStringList{antes[0]}); // February's printout is replaced
    EXPECT_EQ(folhasDoUltimoRelatorio().first(), 1);
}

// A book begun on paper: the next folha is set to 120 and the first printout
// starts there; it cannot be set back over printed folhas.
TEST_F(Folhas, LivroQueComecaNaFolha120)
{
    mes(kJan, 5);
    EXPECT_FALSE(DefineProximaFolha(*dm, QStringLiteral("A01"), 120).recusada());
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(folhasDoUltimoRelatorio().first(), 120);
    EXPECT_EQ(emissoes(), QStringList{QStringLiteral("2024-01-01|120|120")});
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("A01")), 121);
    EXPECT_TRUE(DefineProximaFolha(*dm, QStringLiteral("A01"), 120).texto.contains(QStringLiteral("deve ser 121 ou maior")));
    EXPECT_FALSE(DefineProximaFolha(*dm, QStringLiteral("A01"), 125).recusada());
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("A01")), 125);
    // Another book code counts its own folhas.
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("B01")), 1);
}

// A period whose pages pass QDEFOLHAS: nothing printed or recorded, the
// message says the folhas needed, the book's, and the last date that fits;
// that date is indeed the last one: up to it the period fits, one more day
// does not.
TEST_F(Folhas, PeriodoQuePassaDoLivroDizAUltimaDataQueCabe)
{
    mes(kJan, 30);
    mes(kFev, 60);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    const int ultimaJan = folhasDoUltimoRelatorio().last();
    const int limite = ultimaJan + 2;
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = %1").arg(limite));
    const int relatorios = int(ui.relatorios.size());
    ui.mensagens.clear();

    // Refused before the first write: every table as it was.
    const QStringList antes = tabelas();
    const QString m = prepara(kFev, FimDoMes(kFev));
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::LivroCheio);
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(ui.relatorios.size(), relatorios);
    EXPECT_TRUE(m.contains(QStringLiteral("nada foi impresso nem gravado"))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("a partir da folha %1").arg(ultimaJan + 1))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("o livro tem %1 folhas e restam 2").arg(limite))) << s(m);
    EXPECT_TRUE(m.contains(QStringLiteral("Termo de Encerramento"))) << s(m);
    const QRegularExpressionMatch data =
        QRegularExpression(QStringLiteral("linhas até (\\d\\d/\\d\\d/\\d{4})")).match(m);
    ASSERT_TRUE(data.hasMatch()) << s(m);
    const QDate cabe = QDate::fromString(data.captured(1), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ultimo.ultimaDataQueCabe, cabe);

    ASSERT_EQ(prepara(kFev, cabe), QString());
    EXPECT_EQ(emissoes().last(), QStringLiteral("2024-02-01|%1|%2").arg(ultimaJan + 1).arg(limite));
    const QStringList cheio = tabelas();
    EXPECT_TRUE(prepara(kFev, cabe.addDays(1)).contains(QStringLiteral("não tem folhas"))); // one day more does not fit
    EXPECT_EQ(tabelas(), cheio);

    const SituacaoFolhas situacao = SituacaoDoLivro(*dm, QDate(2024, 3, 1));
    EXPECT_EQ(situacao.folhasUsadas, limite);
    EXPECT_TRUE(situacao.completo);
    EXPECT_TRUE(situacao.texto().contains(QStringLiteral("completo"))) << s(situacao.texto());
    EXPECT_FALSE(situacao.texto().contains(QStringLiteral("próxima folha"))) << s(situacao.texto());

    // The rest of the month in the next book, from its first number: every
    // formula of the month has a line in one of the two books.
    amb.executa(QStringLiteral("update DADOSGER set CODIGOLIVRO = 'A02', NUMEROINICIAL = 1, QDEFOLHAS = 200"));
    ASSERT_EQ(prepara(cabe.addDays(1), FimDoMes(kFev)), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO and "
                                       "p.NPEDIDO = f.NPEDIDO where p.DATAPEDIDO >= '2024-02-01' and (f.CODLIVRO is "
                                       "null or f.LIVRO not in ('A01', 'A02'))")),
              QStringLiteral("0"));
    EXPECT_EQ(amb.valor(QStringLiteral("select min(CODLIVRO) from PEDIFORM where LIVRO = 'A02'")), QStringLiteral("1"));
    EXPECT_EQ(amb.linhas(QStringLiteral("select CODLIVRO, FOLHAINICIAL from RMG_EMISSOES order by ID")).last(),
              QStringLiteral("A02|1"));
}

// A period whose formulas the book does not take (another laboratory): no
// folha, no record, and the pharmacist is told.
TEST_F(Folhas, ImpressaoSemLinhasNaoEImpressao)
{
    cenario.pedido(QStringLiteral("01"), 900, kJan.addDays(2))
        .formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("Outro")}})
        .componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::SemLinhas);
    EXPECT_TRUE(emissoes().isEmpty());
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("A01")), 1);
    EXPECT_TRUE(ui.relatorios.isEmpty());
    EXPECT_TRUE(ui.textos().join(QLatin1Char(' ')).contains(QStringLiteral("nenhuma folha foi usada")));
}

struct CasoVencimento {
    const char *nome;
    int qdeFolhas;     // 0: no limit
    int ultimaFolha;
    QDate hoje;
    QDate vencimento;
    bool completo, vencido;
};

class Vencimento : public Folhas, public ::testing::WithParamInterface<CasoVencimento> {};

// Due three months after the first record, or when the book is full (the day
// its last folha was printed); overdue after that day.
TEST_P(Vencimento, TresMesesOuCheio)
{
    const CasoVencimento &c = GetParam();
    amb.executa(QStringList{
        QStringLiteral("update DADOSGER set QDEFOLHAS = %1").arg(c.qdeFolhas ? QString::number(c.qdeFolhas) : QStringLiteral("null")),
        QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, "
                       "FOLHAINICIAL, FOLHAFINAL, PAGINAS, EMITIDO) values ('%1', 'A01', '2024-01-01', '2024-01-31', "
                       "'2024-01-03', '2024-01-30', 1, 30, 30, '2024-02-01 10:00')")
            .arg(kLoja),
        QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, DATAINICIAL, DATAFINAL, "
                       "FOLHAINICIAL, FOLHAFINAL, PAGINAS, EMITIDO) values ('%1', 'A01', '2024-02-01', '2024-02-29', "
                       "'2024-02-01', '2024-02-28', 31, %2, %3, '2024-03-02 09:00')")
            .arg(kLoja)
            .arg(c.ultimaFolha)
            .arg(c.ultimaFolha - 30)});
    const SituacaoFolhas s = SituacaoDoLivro(*dm, c.hoje);
    EXPECT_EQ(s.primeiroRegistro, QDate(2024, 1, 3));
    EXPECT_EQ(s.folhasUsadas, c.ultimaFolha);
    EXPECT_EQ(s.vencimento, c.vencimento);
    EXPECT_EQ(s.completo, c.completo);
    EXPECT_EQ(s.vencido, c.vencido);
    EXPECT_EQ(s.texto().contains(QStringLiteral("venceu")), c.vencido);
    EXPECT_EQ(s.texto().contains(QStringLiteral("sem limite")), c.qdeFolhas == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Vencimento,
    ::testing::Values(CasoVencimento{"NoPrazo", 200, 60, QDate(2024, 3, 10), QDate(2024, 4, 3), false, false},
                      CasoVencimento{"NoUltimoDia", 200, 60, QDate(2024, 4, 3), QDate(2024, 4, 3), false, false},
                      CasoVencimento{"Vencido", 200, 60, QDate(2024, 4, 4), QDate(2024, 4, 3), false, true},
                      CasoVencimento{"CheioAntesDosTresMeses", 60, 60, QDate(2024, 3, 2), QDate(2024, 3, 2), true, false},
                      CasoVencimento{"CheioEVencido", 60, 60, QDate(2024, 3, 5), QDate(2024, 3, 2), true, true},
                      CasoVencimento{"SemLimite", 0, 60, QDate(2024, 3, 10), QDate(2024, 4, 3), false, false}),
    [](const auto &info) { return std::string(info.param.nome); });

// The closing term states the folhas used and the period the records cover;
// the opening term keeps QDEFOLHAS.
TEST_F(Folhas, TermosDizemAsFolhasUsadasEOPeriodo)
{
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = 200"));
    mes(kJan, 30);
    mes(kFev, 30);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    const int ultima = folhasDoUltimoRelatorio().last();
    ImprimeTermoEncerramento(*dm, *rm);
    const QString encerramento = ui.relatorios.last().texto.simplified();
    EXPECT_TRUE(encerramento.contains(QStringLiteral("contém 200 folhas"))) << s(encerramento);
    EXPECT_TRUE(encerramento.contains(QStringLiteral("numeradas de 1 a %1,").arg(ultima))) << s(encerramento);
    EXPECT_TRUE(encerramento.contains(QStringLiteral("registros de 01/01/2024 a 20/02/2024"))) << s(encerramento);
    ImprimeTermoAbertura(*dm, *rm);
    EXPECT_TRUE(ui.relatorios.last().texto.simplified().contains(QStringLiteral("numeradas de 1 a 200")));
    // The values are for the term alone.
    EXPECT_TRUE(rm->rvpj1.valores.isEmpty());
}

// A folha count no book has (QDEFOLHAS negative) is not printed on any term.
TEST_F(Folhas, QuantidadeDeFolhasNegativaNaoVaiAosTermos)
{
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = -5"));
    ImprimeTermoAbertura(*dm, *rm);
    ImprimeTermoEncerramento(*dm, *rm);
    EXPECT_TRUE(ui.relatorios.isEmpty());
    ASSERT_EQ(ui.textos().size(), 2);
    EXPECT_TRUE(ui.textos()[0].contains(QStringLiteral("fora da faixa"))) << s(ui.textos()[0]);
}

// The record as a table, and the gaps and overlaps between printouts.
TEST_F(Folhas, TabelaDasEmissoesLacunasESobreposicoes)
{
    mes(kJan, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    const QString tabela = TabelaEmissoes(EmissoesDaLoja(*dm));
    const QStringList linhas = tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << s(tabela);
    EXPECT_TRUE(linhas[0].contains(QRegularExpression(
        QStringLiteral("^Livro +Período +Datas das linhas +Folhas +Números +Páginas +Emitido em +Usuário +Estação$"))))
        << s(tabela);
    EXPECT_TRUE(linhas[1].contains(QRegularExpression(
        QStringLiteral("^A01 +01/01/2024 a 31/01/2024 +01/01/2024 a 05/01/2024 +0001 a 0001 +1 a 5 +1 "))))
        << s(tabela);

    EmissaoLivro a, b, c;
    a.codigoLivro = b.codigoLivro = c.codigoLivro = QStringLiteral("A01");
    a.folhaInicial = 1, a.folhaFinal = 10;
    b.folhaInicial = 14, b.folhaFinal = 20;
    c.folhaInicial = 18, c.folhaFinal = 25;
    const QStringList achados = LacunasESobreposicoes({c, a, b});
    ASSERT_EQ(achados.size(), 2);
    EXPECT_TRUE(achados[0].contains(QStringLiteral("folhas 11 a 13 sem impressão"))) << s(achados[0]);
    EXPECT_TRUE(achados[1].contains(QStringLiteral("folhas 18 a 20 dadas a duas impressões"))) << s(achados[1]);
    EXPECT_TRUE(LacunasESobreposicoes({a}).isEmpty());
}

// A database without some of the program's own tables (an earlier version's,
// or one that came from elsewhere): the start of the preparation creates them,
// its lock is held and its mark written, and the book goes on to its record.
struct CasoSemTabelas {
    const char *nome;
    QStringList remove;
};

class FolhasSemTabelas : public Folhas, public ::testing::WithParamInterface<CasoSemTabelas> {};

TEST_P(FolhasSemTabelas, CriadasNoInicioEOLivroSegue)
{
    mes(kJan, 5);
    for (const QString &t : GetParam().remove)
        amb.executa(QStringLiteral("drop table ") + t);
    reinicia();
    {
        struct SemPerguntas : PerguntasPreparacao {
            std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
        } perguntas;
        PreparacaoLivro inicio(*dm, *dm2, *rm, ui, perguntas);
        ASSERT_TRUE(inicio.inicia({kJan, FimDoMes(kJan), false, 0}).concluida());
        EXPECT_TRUE(dm->sqlcon1.retendo());
    }
    for (const TabelaPropria &t : TabelasProprias())
        EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'").arg(t.nome)),
                  QStringLiteral("1"))
            << s(t.nome);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(emissoes(), QStringList{QStringLiteral("2024-01-01|1|1")});
    GaranteTabelasProprias(dm->sqlcon1); // nothing to do now
    EXPECT_EQ(emissoes().size(), 1);
}

// While the pharmacist is asked for the folha to start again at, another
// station saves the book's settings (the code taken away): what the record
// would write is decided again once the lock is held, so the preparation is
// refused and nothing is written.
TEST_F(Folhas, LivroMudadoDuranteAPerguntaConferidoSobATrava)
{
    mes(kJan, 5);
    mes(kFev, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    mes(kJan, 2); // two orders added to January
    const QStringList antes = tabelas();
    struct OutraEstacaoGrava : PerguntasPreparacao {
        AmbienteTeste &amb;
        explicit OutraEstacaoGrava(AmbienteTeste &amb) : amb(amb) {}
        std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override
        {
            amb.executa(QStringLiteral("update DADOSGER set CODIGOLIVRO = null where CGC = '%1'").arg(kLoja));
            return 1;
        }
    } perguntas(amb);
    PreparacaoLivro p(*dm, *dm2, *rm, ui, perguntas);
    const ResultadoPreparacao r = p.executa({kJan, FimDoMes(kJan), true, 0});
    EXPECT_EQ(r.motivo, MotivoPreparacao::LivroNaoConfigurado) << s(r.texto);
    EXPECT_FALSE(dm->sqlcon1.retendo());
    amb.executa(QStringLiteral("update DADOSGER set CODIGOLIVRO = 'A01' where CGC = '%1'").arg(kLoja));
    EXPECT_EQ(tabelas(), antes);
}

// The record of a printout is one statement: a lock on the next folha that
// outlasts the wait stops it whole, and the earlier record of the period it
// replaces is still there; the preparation is left unfinished, and a new one
// completes it.
TEST_F(Folhas, RegistroDaImpressaoETudoOuNada)
{
    mes(kJan, 10);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    const QStringList antes = emissoes();
    auto outro = std::make_unique<TDM>(ui);
    outro->DataModuleCreate();
    outro->sqlcon1.executaRetendo(QStringLiteral("update RMG_LIVROS set PROXIMAFOLHA = PROXIMAFOLHA"));
    dm->sqlcon1.defineEsperaBloqueio(1);
    EXPECT_THROW(prepara(kJan, FimDoMes(kJan)), EErro);
    EXPECT_EQ(emissoes(), antes);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO where CONCLUIDA is null")), QStringLiteral("1"));
    outro->sqlcon1.liberaRetida();
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(emissoes(), antes);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO where CONCLUIDA is null")), QStringLiteral("0"));
}

// The next folha never goes back over recorded folhas, whatever RMG_LIVROS says.
TEST_F(Folhas, ProximaFolhaNuncaAtrasDosRegistros)
{
    mes(kJan, 30);
    mes(kFev, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    const int ultima = folhasDoUltimoRelatorio().last();
    amb.executa(QStringLiteral("update RMG_LIVROS set PROXIMAFOLHA = 1"));
    EXPECT_EQ(ProximaFolha(*dm, QStringLiteral("A01")), ultima + 1);
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    EXPECT_EQ(folhasDoUltimoRelatorio().first(), ultima + 1);
    EXPECT_EQ(emissoes().size(), 2);
}

// Without a folha limit the folhas still end at 999999: a printout that
// would pass it is refused before anything is written, and the record itself
// refuses a folha past it.
TEST_F(Folhas, FolhasNuncaPassamDe999999)
{
    mes(kJan, 60);
    ASSERT_FALSE(DefineProximaFolha(*dm, QStringLiteral("A01"), 999999).recusada());
    const QStringList antes = tabelas();
    const QString m = prepara(kJan, FimDoMes(kJan));
    EXPECT_EQ(ultimo.motivo, MotivoPreparacao::LivroCheio);
    EXPECT_TRUE(m.contains(QStringLiteral("a partir da folha 999999; as folhas de um livro vão até a 999999 e restam 1")))
        << s(m);
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(ui.relatorios.isEmpty());

    EmissaoLivro e;
    e.codigoLivro = QStringLiteral("A01");
    e.periodoInicial = kJan;
    e.periodoFinal = FimDoMes(kJan);
    e.folhaInicial = 999999;
    e.folhaFinal = 1000028;
    e.numeroInicial = 1;
    e.numeroFinal = 60;
    e.paginas = 30;
    EXPECT_THROW(GravaEmissao(*dm, e, 0, QByteArray()), EErro);
    EXPECT_EQ(tabelas(), antes);
}

// A next folha the pharmacist set past the printed folhas is kept when the
// latest month is printed again, unless the new printout passes it; the
// summary says which folha comes next and why.
TEST_F(Folhas, ProximaFolhaDefinidaFicaAoImprimirOUltimoDeNovo)
{
    mes(kJan, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(emissoes(), QStringList{QStringLiteral("2024-01-01|1|1")});
    ASSERT_FALSE(DefineProximaFolha(*dm, QStringLiteral("A01"), 150).recusada());
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    EXPECT_EQ(amb.valor(QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS")), QStringLiteral("150"));
    EXPECT_TRUE(ui.resumos.last().contains(
        QStringLiteral("Próxima folha do livro: 150, a definida na configuração do livro (esta impressão terminou na "
                       "folha 1).")))
        << s(ui.resumos.last());

    // The month grows past the folha set: the printout's own next folha.
    ASSERT_FALSE(DefineProximaFolha(*dm, QStringLiteral("A01"), 3).recusada());
    mes(kJan, 60);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    const int ultima = folhasDoUltimoRelatorio().last();
    ASSERT_GE(ultima, 3);
    EXPECT_EQ(amb.valor(QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS")), QString::number(ultima + 1));
    EXPECT_TRUE(ui.resumos.last().contains(
        QStringLiteral("Próxima folha do livro: %1, a seguinte à última desta impressão.").arg(ultima + 1)))
        << s(ui.resumos.last());
}

// A next folha stored out of range is named and refuses the preparation; it
// is never taken as "none".
TEST_F(Folhas, ProximaFolhaForaDaFaixaRecusada)
{
    mes(kJan, 5);
    mes(kFev, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    for (const char *valor : {"0", "-3", "1000000"}) {
        amb.executa(QStringLiteral("update RMG_LIVROS set PROXIMAFOLHA = %1").arg(QLatin1String(valor)));
        const QStringList antes = tabelas();
        const QString m = prepara(kFev, FimDoMes(kFev));
        EXPECT_EQ(ultimo.motivo, MotivoPreparacao::ValorForaDaFaixa) << valor;
        EXPECT_TRUE(m.contains(QStringLiteral("a próxima folha (%1) está fora da faixa de 1 a 999999")
                                   .arg(QLatin1String(valor))))
            << s(m);
        EXPECT_TRUE(m.contains(QStringLiteral("--proxima-folha"))) << s(m);
        EXPECT_EQ(tabelas(), antes);
        // The book check names it too.
        const QList<ProblemaLivro> problemas = VerificaLivro(*dm, kFev, FimDoMes(kFev));
        EXPECT_TRUE(std::any_of(problemas.cbegin(), problemas.cend(), [&](const ProblemaLivro &p) {
            return p.tipo == TipoProblemaLivro::ValorForaDaFaixa
                   && p.descricao.contains(QStringLiteral("a próxima folha (%1)").arg(QLatin1String(valor)));
        })) << valor;
    }
}

struct CasoRegistroDefeituoso {
    const char *nome;
    const char *alteracao; // what is done to January's record
    const char *defeito;   // what the refusal says of it
};

class RegistroDefeituoso : public Folhas, public ::testing::WithParamInterface<CasoRegistroDefeituoso> {};

// A record with missing or reversed folhas stops the next printout before
// anything is deleted, naming the record; nothing is deleted silently.
TEST_P(RegistroDefeituoso, ParaAProximaImpressaoSemApagarNada)
{
    mes(kJan, 5);
    mes(kFev, 5);
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    amb.executa(QString::fromLatin1(GetParam().alteracao).split(QStringLiteral("; ")));
    const QStringList antes = tabelas();
    for (const QDate &m : {kJan, kFev}) {
        const QString recusa = prepara(m, FimDoMes(m));
        EXPECT_EQ(ultimo.motivo, MotivoPreparacao::RegistroDefeituoso);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(GetParam().defeito))) << s(recusa);
        EXPECT_TRUE(recusa.contains(QStringLiteral("01/01/2024 a 31/01/2024"))) << s(recusa);
    }
    EXPECT_EQ(tabelas(), antes);
    EXPECT_FALSE(EmissoesDefeituosas(EmissoesDaLoja(*dm)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroDefeituoso,
    ::testing::Values(
        CasoRegistroDefeituoso{"FolhaFinalNula",
                               "alter table RMG_EMISSOES alter FOLHAFINAL drop not null; "
                               "update RMG_EMISSOES set FOLHAFINAL = null",
                               "a folha final falta"},
        CasoRegistroDefeituoso{"FolhasInvertidas", "update RMG_EMISSOES set FOLHAINICIAL = 9, FOLHAFINAL = 2",
                               "é anterior à inicial"},
        CasoRegistroDefeituoso{"FolhaForaDaFaixa", "update RMG_EMISSOES set FOLHAFINAL = 2147483647",
                               "a folha final (2147483647) está fora da faixa de 1 a 999999"},
        CasoRegistroDefeituoso{"NumeroNegativo", "update RMG_EMISSOES set NUMEROINICIAL = -5",
                               "o número inicial (-5) está fora da faixa de 1 a 2147483646"},
        CasoRegistroDefeituoso{"NumeroNoMaiorInteiro", "update RMG_EMISSOES set NUMEROFINAL = 2147483647",
                               "o número final (2147483647) está fora da faixa de 1 a 2147483646"},
        CasoRegistroDefeituoso{"NumerosInvertidos", "update RMG_EMISSOES set NUMEROINICIAL = 9, NUMEROFINAL = 2",
                               "o número final (2) é anterior ao inicial (9)"}),
    [](const auto &info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    Tabela, FolhasSemTabelas,
    ::testing::Values(CasoSemTabelas{"TravaEMarca", {QStringLiteral("RMG_TRAVA"), QStringLiteral("RMG_PREPARACAO")}},
                      CasoSemTabelas{"RegistroDeImpressoes", {QStringLiteral("RMG_EMISSOES"), QStringLiteral("RMG_LIVROS")}},
                      CasoSemTabelas{"Todas", {QStringLiteral("RMG_TRAVA"), QStringLiteral("RMG_PREPARACAO"),
                                               QStringLiteral("RMG_EMISSOES"), QStringLiteral("RMG_LIVROS"),
                                               QStringLiteral("RMG_DETENTOR")}}),
    [](const auto &info) { return std::string(info.param.nome); });
} // namespace

// Another program's trigger changes, on the numbering's UPDATE, a column the
// line prints: the line written and the book printed carry what the trigger
// wrote. With a folha limit that the period could reach (the lines worked out
// before the first write, laid out again as written) and without one; shown,
// and written to a PDF file (painted while the lines are written, from the
// layout worked out before them: that painting is abandoned and the lines as
// written are painted).
struct CasoGatilho {
    const char *nome;
    int folhas; // 0: no limit
    bool pdf;
};

class GatilhoNaNumeracao : public Folhas, public ::testing::WithParamInterface<CasoGatilho> {};

TEST_P(GatilhoNaNumeracao, ChegaALinhaEAoLivroImpresso)
{
    mes(kJan, 3);
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = %1")
                    .arg(GetParam().folhas ? QString::number(GetParam().folhas) : QStringLiteral("null")));
    amb.executa(QStringLiteral("create trigger RMG_TESTE_GATILHO for PEDIFORM before update as begin "
                               "if (new.CODLIVRO is not null and old.CODLIVRO is null) then "
                               "new.POSOLOGIA = 'Do gatilho'; end"));
    PedidoPreparacao pedido{kJan, FimDoMes(kJan), false, 0};
    if (GetParam().pdf)
        pedido.arquivoPdf = amb.caminho(QStringLiteral("livro.pdf"));
    ultimo = BaseLivro::prepara(pedido);
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from LIVROSC where PRESCRICOES containing "
                                       "'Posologia: Do gatilho'")),
              QStringLiteral("3"));
    EXPECT_FALSE(resumo.dispostoNaPrevia);
    const QString impresso = GetParam().pdf ? TextoDoPdf(pedido.arquivoPdf) : ui.relatorios.last().texto;
    EXPECT_EQ(impresso.count(QStringLiteral("Do gatilho")), 3);
    EXPECT_EQ(resumo.arquivoGravado, pedido.arquivoPdf);
}

INSTANTIATE_TEST_SUITE_P(Limite, GatilhoNaNumeracao,
                         ::testing::Values(CasoGatilho{"SemLimite", 0, false}, CasoGatilho{"ComLimiteDeFolhas", 50, false},
                                           CasoGatilho{"SemLimiteEmPdf", 0, true},
                                           CasoGatilho{"ComLimiteDeFolhasEmPdf", 50, true}),
                         [](const auto &info) { return std::string(info.param.nome); });

// A book written to a PDF file is laid out before its lines are written (a
// book without a folha limit too) and painted while they are written; it
// takes the file's name only at the end. It is printed when the lines written
// are those laid out; when the run stops midway (a numbering another
// program's trigger refuses), the file already at the name stays as it was
// and no other file is left beside it.
TEST_F(Folhas, PdfPintadoDuranteAGravacaoSoTomaONomeNoFim)
{
    mes(kJan, 30);
    mes(kFev, 3);
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = null"));
    const QString pasta = amb.caminho(QStringLiteral("pdfs"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + QStringLiteral("/livro.pdf");

    PedidoPreparacao pedido{kJan, FimDoMes(kJan), false, 0};
    pedido.arquivoPdf = arquivo;
    ultimo = BaseLivro::prepara(pedido);
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_TRUE(resumo.dispostoNaPrevia);
    EXPECT_TRUE(ui.relatorios.isEmpty());
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_EQ(PaginasDoPdf(arquivo), resumo.ultimaFolha - resumo.primeiraFolha + 1);
    EXPECT_EQ(texto.count(QStringLiteral("Fluoxetina")), 30);

    amb.executa(QStringLiteral("create exception RMG_TESTE_RECUSA 'recusada pelo outro programa'"));
    amb.executa(QStringLiteral("create trigger RMG_TESTE_RECUSA for PEDIFORM before update as begin "
                               "if (new.CODLIVRO is not null and old.CODLIVRO is null) then "
                               "exception RMG_TESTE_RECUSA; end"));
    // The program started again: a statement it keeps prepared runs with the
    // triggers it was prepared under, and the same statement serves every
    // period.
    fechaModulos();
    criaModulos();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = 50"));
    pedido.inicio = kFev;
    pedido.fim = FimDoMes(kFev);
    try {
        ultimo = BaseLivro::prepara(pedido);
        EXPECT_FALSE(ultimo.concluida());
    } catch (const EErro &) {
        // the run stopped by the refused numbering
    }
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from LIVROSC where DATA >= '2024-02-01'")), QStringLiteral("0"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("livro.pdf")});
}

// Renumbering the last printed month gives its formulas the numbers of the
// printout it replaces, from that printout's first number: not the book's
// next number (past the replaced printout's last), nor a first number typed
// for the book meanwhile. The month that stays keeps its numbers.
TEST_F(Folhas, RenumerarOUltimoMesComecaNoPrimeiroNumeroDaImpressaoSubstituida)
{
    cenario.laboratorio(kLoja, QStringLiteral("Lab"));
    for (const QDate &inicio : {kJan, kFev})
        for (int i = 0; i < 3; ++i)
            cenario.pedido(QStringLiteral("01"), ++m_pedido, inicio.addDays(i))
                .formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("Lab")}})
                .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
    cenario.grava();
    ASSERT_EQ(prepara(kJan, FimDoMes(kJan)), QString());
    ASSERT_EQ(prepara(kFev, FimDoMes(kFev)), QString());
    const QString numeros = QStringLiteral("select list(f.CODLIVRO, ',') from (select f.CODLIVRO from PEDIFORM f join PEDIDOS "
                                           "p on p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO where p.DATAPEDIDO %1 "
                                           "order by f.CODLIVRO) f");
    ASSERT_EQ(amb.valor(numeros.arg(QStringLiteral(">= '2024-02-01'"))), QStringLiteral("4,5,6"));
    amb.executa(QStringLiteral("update DADOSGER set NUMEROINICIAL = 100"));
    ultimo = BaseLivro::prepara(PedidoPreparacao{kFev, FimDoMes(kFev), true, 0});
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_EQ(amb.valor(numeros.arg(QStringLiteral(">= '2024-02-01'"))), QStringLiteral("4,5,6"));
    EXPECT_EQ(amb.valor(numeros.arg(QStringLiteral("< '2024-02-01'"))), QStringLiteral("1,2,3"));
}

// A book with a folha limit the period could reach: the lines worked out
// before the first write are those then written (the layout checked is the
// one printed), and the book is the one the same period prints without a
// limit. The period mixes a controlled formula, a formula of another
// laboratory already in the book, a formula without components, a component
// row without a name (deleted before the run), an order without an address
// line, and formulas numbered before; kept and renumbered.
class PreviaDoLivro : public Folhas, public ::testing::WithParamInterface<bool> {
protected:
    QString livroImpresso(int folhas)
    {
        amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = %1")
                        .arg(folhas ? QString::number(folhas) : QStringLiteral("null")));
        ultimo = BaseLivro::prepara(PedidoPreparacao{kJan, FimDoMes(kJan), GetParam(), 0});
        // The lines, and the numbers and marks of the formulas, orders and components.
        return amb.linhas(QStringLiteral("select NUMERO, NPEDIDO, PRESCRICOES, CONFERIDO, CONTROLADO from LIVROSC "
                                         "order by NUMERO"))
                   .join(QLatin1Char('\n'))
               + QLatin1Char('\n')
               + (amb.linhas(QStringLiteral("select ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO, USASUBSTCONTR from "
                                            "PEDIFORM order by 1, 2, 3"))
                  + amb.linhas(QStringLiteral("select ESTACAO, NPEDIDO, JANOLIVRO, USASUBSTCONTR from PEDIDOS order by 1, 2"))
                  + amb.linhas(QStringLiteral("select ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, JANOLIVRO from COMPEDID "
                                              "order by 1, 2, 3, 4")))
                     .join(QLatin1Char('\n'));
    }
};

TEST_P(PreviaDoLivro, LinhasDaPreviaSaoAsGravadas)
{
    const Valores lab{{QStringLiteral("LABORATORIO"), QStringLiteral("Lab")}};
    cenario.laboratorio(kLoja, QStringLiteral("Lab"))
        .pedido(QStringLiteral("01"), 1, kJan.addDays(1))
        .formula(1, lab).componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
        .componente(QStringLiteral("Clonazepam"), 2, QStringLiteral("mg"), {{QStringLiteral("CONTROLADA"), QStringLiteral("S")}})
        .formula(2, lab + Valores{{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 40}})
        .componente(QStringLiteral("Melatonina"), 3, QStringLiteral("mg"))
        .componente(QString(), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, kJan.addDays(2))
        .formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("Outro")}, {QStringLiteral("LIVRO"), QStringLiteral("A01")},
                     {QStringLiteral("CODLIVRO"), 41}})
        .componente(QStringLiteral("Zinco"), 10, QStringLiteral("mg"))
        .formula(2, lab)
        .pedido(QStringLiteral("01"), 3, kJan.addDays(3), {{QStringLiteral("ENDER2"), QString()}})
        .formula(1, lab).componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"))
        .grava();
    SoEnderecoCompleto = QStringLiteral("S");
    const QString semLimite = livroImpresso(0);
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_FALSE(resumo.dispostoNaPrevia);
    ASSERT_NE(semLimite, QString());

    // The same period again, now in a book of 50 folhas, with a component row
    // without a name written meanwhile.
    reinicia();
    amb.executa(QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDEDIG, UNIDDIG) "
                               "values ('01', 1, 2, '', 1, 'g')"));
    const QString comLimite = livroImpresso(50);
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_TRUE(resumo.dispostoNaPrevia);
    EXPECT_EQ(comLimite, semLimite);
}

INSTANTIATE_TEST_SUITE_P(Numeros, PreviaDoLivro, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &i) {
    return std::string(i.param ? "Renumerando" : "Mantendo");
});

// The state programme's book, a line per item: with a folha limit its items
// could reach, the item lines are worked out before the first write and are
// the ones printed.
TEST_F(Folhas, PreviaDoLivroDoProgramaFarmaciaDeMinas)
{
    ProgramaFarmaciaDeMinas = QStringLiteral("S");
    cenario.pedido(QStringLiteral("01"), 1, kJan.addDays(1))
        .item(QStringLiteral("P1"), QStringLiteral("Dipirona 500mg"), 2, QStringLiteral("CX"))
        .item(QStringLiteral("P2"), QStringLiteral("Vitamina C"), 4, QStringLiteral("FR"))
        .pedido(QStringLiteral("01"), 2, kJan.addDays(2))
        .item(QStringLiteral("P3"), QStringLiteral("Soro"), 1, QStringLiteral("UN"))
        .grava();
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = 50"));
    ultimo = BaseLivro::prepara(PedidoPreparacao{kJan, FimDoMes(kJan), false, 0});
    ASSERT_TRUE(ultimo.concluida()) << s(ultimo.texto);
    EXPECT_TRUE(resumo.dispostoNaPrevia);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("3"));
    EXPECT_TRUE(ui.relatorios.last().texto.contains(QStringLiteral("Vitamina C")));
}
