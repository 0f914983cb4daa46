// The report commands of the menu over the shipped report project: the book
// as last assembled in both orders and in the state programme, the opening and
// closing terms, and the printer set-up.
#include "app/dbedit.h"
#include "app/janelateste.h"
#include "config/caminhos.h"
#include "config/textos.h"
#include "data/tabelas.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The store whose book the commands print: the constructor sets it as CnpjLoja, and the header
// shows it as 11.222.333/0001-81.
const QString kLoja = QStringLiteral("11222333000181");
// A second store, whose general data and book lines are put in the same tables and must never
// reach the store's reports.
const QString kOutraLoja = QStringLiteral("99888777000166");

// Each test gets fresh databases and the window shown with the login skipped (the second argument
// to JanelaTeste), the shipped report project installed and the store chosen.
class ComandosRelatorio : public ::testing::Test {
protected:
    // The two INI options pick the book's order and the state programme; "N" for both gives the
    // plain book ordered by number.
    explicit ComandosRelatorio(const QString &ordenar = QStringLiteral("N"), const QString &farmaciaDeMinas = QStringLiteral("N"))
        : t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
             {QStringLiteral("ORDENAR LIVRO RECEIT. PELO COD. LIVRO"), ordenar},
             {QStringLiteral("PROGRAMA FARMACIA DE MINAS?"), farmaciaDeMinas}},
            true),
          j(*t.janela)
    {
        t.ambiente.instalaProjetoRelatorios();
        t.mostra();
        CnpjLoja = kLoja;
    }

    // Fills %1 to %3 with the CNPJ and the escaped names, then %4 with `folhas` in a second arg
    // call; with folhas 150, QDEFOLHAS is 150 and the opening term reads "contém 150 folhas,
    // numeradas de 1 a 150". The CNPJ goes in unescaped, so it must hold no quote.
    void loja(const QString &cgc, const QString &firma, const QString &farmacia, int folhas = 200)
    {
        t.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL, QDEFOLHAS, REGISTRO, FIRMA, "
                                          "FARMACIA, FARMACEUTICO, ENDERECO, NUMERO, CIDADE, ESTADO, INSCRICAOEST, ESTADOEXT, "
                                          "NUMEROJUNTA, DIADESPACHO, MESDESPACHO, ANODESPACHO) VALUES ('%1', '007', 1, %4, "
                                          "'Receituário Médico Geral', '%2', '%3', 'Dra. Inês Conceição', 'Rua São João', "
                                          "'1234', 'Belo Horizonte', 'MG', '062.123.456.0078', 'Minas Gerais', "
                                          "'31200012345', 12, 'março', 2019)")
                               .arg(cgc, EscapaSql(firma), EscapaSql(farmacia))
                               .arg(folhas));
    }

    // One book line dated 2025-03-07, which the report shows as 07/03/2025; the patient and the
    // prescription are escaped, so a name like JOSÉ D'ÁVILA keeps its apostrophe.
    void linha(const QString &codLivro, int numero, const QString &cliente, const QString &loja = kLoja,
               const QString &prescricao = QStringLiteral("Fluoxetina 20mg, Lactose QSP. Qde Cáps:30."))
    {
        t.ambiente.executa(QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, "
                                          "COMPLEMENTO, PRESCRICOES, MEDICO, CRM, NPEDIDO, CONFERIDO, CONTROLADO) VALUES "
                                          "('%1', '%2', %3, '2025-03-07', '%4', 'Av. Afonso Pena 10', '(31) 3333-4444', "
                                          "'%5', 'Dr. Antônio Sá', 'CRM-MG 12345', '01.123-1', 'S', 'S')")
                               .arg(loja, codLivro)
                               .arg(numero)
                               .arg(EscapaSql(cliente), EscapaSql(prescricao)));
    }

    // The last report's text, or empty when none came.
    QString ultimo(int esperados = 1) const
    {
        // Also checks how many reports the test interface has collected so far; a test that
        // triggers N commands passes N.
        EXPECT_EQ(t.ui.relatorios.size(), esperados);
        // Returning an empty text when no report came lets the following checks fail instead of
        // reading past the list.
        return t.ui.relatorios.isEmpty() ? QString() : t.ui.relatorios.last().texto;
    }

    // Positions of texts in a report, to compare their order.
    static QList<int> posicoes(const QString &texto, const QStringList &partes)
    {
        // A missing text gets -1, which the order checks report as absent.
        QList<int> p;
        for (const QString &s : partes)
            p << texto.indexOf(s);
        return p;
    }

    JanelaTeste t;
    TFormLivros &j;
};

struct CasoOrdem {
    const char *nome;
    const char *ordenar;
    const char *farmaciaDeMinas;
    const char *titulo;
    QStringList ordem; // patients in the order printed
};

// GetParam already works in the constructor, so each case's INI options reach the base fixture
// before the window is built.
class OrdemDoLivro : public ::testing::WithParamInterface<CasoOrdem>, public ComandosRelatorio {
public:
    OrdemDoLivro() : ComandosRelatorio(QString::fromUtf8(GetParam().ordenar), QString::fromUtf8(GetParam().farmaciaDeMinas)) {}
};

// Lines (book, number): CARLA (002, 1), BEATRIZ (001, 5), ANA (001, 3). The
// general data left on another store's row: the header is still the store's.
TEST_P(OrdemDoLivro, MostrarNaTelaLeAsLinhasDaLojaNaOrdemDoFinal)
{
    // Both stores have general data; the other store's row goes in first.
    loja(kOutraLoja, QStringLiteral("Firma Outra"), QStringLiteral("Farmácia Outra"));
    loja(kLoja, QStringLiteral("Firma Açaí Ltda"), QStringLiteral("Farmácia Ipê"));
    // The general data is left open on the other store's row, as a selection made elsewhere would
    // leave it; the report must still take the store's header.
    t.dm->SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                       + QStringLiteral(" from DADOSGER where CGC = '") + kOutraLoja + QLatin1Char('\'');
    t.dm->DadosGer.Open();
    linha(QStringLiteral("002"), 1, QStringLiteral("CARLA"));
    linha(QStringLiteral("001"), 5, QStringLiteral("BEATRIZ"));
    linha(QStringLiteral("001"), 3, QStringLiteral("ANA"));
    // Book 001, number 4, between ANA and BEATRIZ in either order: it must be left out, not
    // placed.
    linha(QStringLiteral("001"), 4, QStringLiteral("OUTRA LOJA"), kOutraLoja);
    j.MostrarnaTela1->trigger();
    const QString texto = ultimo();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(GetParam().titulo))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("OUTRA LOJA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Firma Açaí Ltda")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ 11.222.333/0001-81")));
    // Case-sensitive: "Outra" matches the other store's firm and pharmacy names, while its patient
    // is caught by the check for "OUTRA LOJA".
    EXPECT_FALSE(texto.contains(QStringLiteral("Outra")));
    // Each expected patient must be found and come after the one before. By number CARLA (1), ANA
    // (3), BEATRIZ (5); by book code ANA and BEATRIZ (001, numbers 3 and 5) come before CARLA
    // (002).
    const QList<int> p = posicoes(texto, GetParam().ordem);
    for (int i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i], 0) << GetParam().ordem[i].toStdString();
        if (i > 0)
            EXPECT_LT(p[i - 1], p[i]) << GetParam().ordem[i].toStdString();
    }
    // Nothing is finished or incomplete here, so no message box may come up.
    EXPECT_TRUE(t.ui.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Finais, OrdemDoLivro,
    ::testing::Values(
        CasoOrdem{"porNumero", "N", "N", "LIVRO DE REGISTRO DE RECEITUÁRIO MÉDICO GERAL",
                  {QStringLiteral("CARLA"), QStringLiteral("ANA"), QStringLiteral("BEATRIZ")}},
        CasoOrdem{"porCodigoLivro", "S", "N", "LIVRO DE REGISTRO DE RECEITUÁRIO MÉDICO GERAL",
                  {QStringLiteral("ANA"), QStringLiteral("BEATRIZ"), QStringLiteral("CARLA")}},
        // The state programme always orders by book code.
        CasoOrdem{"farmaciaDeMinas", "N", "S", "PROGRAMA FARMÁCIA DE MINAS",
                  {QStringLiteral("ANA"), QStringLiteral("BEATRIZ"), QStringLiteral("CARLA")}}),
    [](const auto &info) { return std::string(info.param.nome); });

// Every column of a line, the store's names, the book and page headers and the period taken from
// the dates of the lines.
TEST_F(ComandosRelatorio, LinhaDoLivroTrazTodasAsColunasEAcentos)
{
    loja(kLoja, QStringLiteral("Firma Açaí Ltda"), QStringLiteral("Farmácia Ipê"));
    linha(QStringLiteral("007"), 12, QStringLiteral("JOSÉ D'ÁVILA"));
    j.MostrarnaTela1->trigger();
    const QString texto = ultimo();
    // The page number is padded to four digits, so the first page is "Folha 0001".
    for (const char *parte : {"Farmácia Ipê", "Firma Açaí Ltda", "JOSÉ D'ÁVILA", "07/03/2025", "Av. Afonso Pena 10",
                              "(31) 3333-4444", "Fluoxetina 20mg", "Dr. Antônio Sá", "CRM-MG 12345", "01.123-1",
                              "Livro 007", "Folha 0001", "Período dos registros: 07/03/2025 a 07/03/2025"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
}

TEST_F(ComandosRelatorio, PrescricaoDe1500CaracteresSaiInteira)
{
    // Each word "ComponenteNNN " takes 14 characters; after 107 words the text has 1498, so the
    // 108th is added and then cut to 1500, which leaves its first two letters as the last word.
    QString prescricao;
    for (int i = 1; prescricao.size() < 1500; ++i)
        prescricao += QStringLiteral("Componente%1 ").arg(i, 3, 10, QLatin1Char('0'));
    prescricao = prescricao.left(1500);
    const QString ultimaPalavra = prescricao.split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    linha(QStringLiteral("007"), 1, QStringLiteral("ANA"), kLoja, prescricao);
    j.MostrarnaTela1->trigger();
    const QString texto = ultimo();
    int anterior = -1;
    // The words are all different and numbered in order, so finding each one after the last one
    // found proves the prescription came out whole and in order, even across page breaks.
    for (const QString &palavra : prescricao.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int pos = texto.indexOf(palavra, anterior + 1);
        EXPECT_GT(pos, anterior) << palavra.toStdString();
        anterior = std::max(anterior, pos);
    }
    EXPECT_TRUE(texto.contains(ultimaPalavra));
}

TEST_F(ComandosRelatorio, LivroLongoNumeraCadaFolha)
{
    // Ninety lines, enough for at least three pages; each page must carry its own padded number
    // and the last patient must be there.
    for (int i = 1; i <= 90; ++i)
        linha(QStringLiteral("007"), i, QStringLiteral("PACIENTE%1").arg(i, 3, 10, QLatin1Char('0')));
    j.MostrarnaTela1->trigger();
    const QString texto = ultimo();
    const int paginas = t.ui.relatorios.last().paginas;
    ASSERT_GE(paginas, 3);
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(texto.contains(QStringLiteral("Folha %1").arg(p, 4, 10, QLatin1Char('0')))) << p;
    EXPECT_TRUE(texto.contains(QStringLiteral("PACIENTE090")));
}

// With no line for the store the report still comes, with a notice on its page.
TEST_F(ComandosRelatorio, LivroVazioAvisaNaPagina)
{
    j.MostrarnaTela1->trigger();
    EXPECT_TRUE(ultimo().contains(QStringLiteral("Nenhuma linha no livro desta loja.")));
}

TEST_F(ComandosRelatorio, MostrarNaTelaLeLivroscDeNovoSemRemontar)
{
    linha(QStringLiteral("007"), 1, QStringLiteral("ANA"));
    // Same book and number but another store's row: it stays in LIVROSC and must stay out of the
    // report.
    linha(QStringLiteral("007"), 1, QStringLiteral("OUTRA LOJA"), kOutraLoja);
    j.MostrarnaTela1->trigger();
    EXPECT_FALSE(ultimo().contains(QStringLiteral("BRUNO")));
    linha(QStringLiteral("007"), 2, QStringLiteral("BRUNO"));
    // A line added after the first report shows up in the second, so each command reads LIVROSC
    // again.
    j.MostrarnaTela1->trigger();
    // Two commands so far, so two reports are expected.
    const QString texto = ultimo(2);
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BRUNO")));
    // Nothing was rebuilt: every store's lines are still there.
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("3"));
}

// A preparation of the store that did not end: "Mostrar na Tela" says the
// book is incomplete before showing the lines there are; a finished one says
// nothing.
TEST_F(ComandosRelatorio, MostrarNaTelaAvisaQueOLivroEstaIncompleto)
{
    linha(QStringLiteral("007"), 1, QStringLiteral("ANA"));
    // A preparation row with no CONCLUIDA value marks the book as incomplete; the message gives
    // the period, the start time, the station and the user from this row.
    t.ambiente.executa(QStringLiteral("INSERT INTO RMG_PREPARACAO (LOJA, CODLIVRO, DATAINICIAL, DATAFINAL, ESTACAO, USUARIO, "
                                      "INICIADA) VALUES ('%1', '007', '2025-03-01', '2025-03-31', '02', 'BIA', "
                                      "'2025-04-01 10:30:00')")
                           .arg(kLoja));
    j.MostrarnaTela1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 1);
    EXPECT_EQ(t.ui.mensagens[0].titulo, QStringLiteral("Livro incompleto"));
    EXPECT_TRUE(t.ui.mensagens[0].texto.startsWith(QStringLiteral(
        "O livro desta loja está incompleto: a preparação do período de 01/03/2025 a 31/03/2025, iniciada em "
        "01/04/2025 10:30 na estação 02 (usuário BIA), não terminou.")))
        << t.ui.mensagens[0].texto.toStdString();
    // The warning does not stop the report: the lines there are still come out.
    EXPECT_TRUE(ultimo().contains(QStringLiteral("ANA")));

    // Once the preparation has an end time, the next command shows the report without a new
    // message, leaving one message and two reports.
    t.ambiente.executa(QStringLiteral("UPDATE RMG_PREPARACAO SET CONCLUIDA = '2025-04-01 10:40:00'"));
    j.MostrarnaTela1->trigger();
    EXPECT_EQ(t.ui.mensagens.size(), 1);
    EXPECT_EQ(t.ui.relatorios.size(), 2);
}

struct CasoTermo {
    const char *nome;
    // A pointer to the window's menu action, so one test body runs both terms.
    QAction *TFormLivros::*acao;
    const char *titulo;
    const char *inicio; // how the term's text begins
};

class Termos : public ComandosRelatorio, public ::testing::WithParamInterface<CasoTermo> {
protected:
    // Triggers the case's action on this fixture's window.
    void executa() { (j.*(GetParam().acao))->trigger(); }
};

TEST_P(Termos, PreenchidoComALinhaDaLoja)
{
    // 150 folhas, the number that both terms' opening sentences expect.
    loja(kLoja, QStringLiteral("Firma Açaí Ltda"), QStringLiteral("Farmácia Ipê"), 150);
    // The configuration panel is opened and then closed with BitBtn36 before the term, so the
    // store's row is the one selected.
    j.Configurao2->trigger(); // selects the store's row
    QTest::mouseClick(j.BitBtn36, Qt::LeftButton);
    executa();
    const QString texto = ultimo();
    EXPECT_EQ(t.ui.relatorios.last().paginas, 1);
    const QString termo = QString::fromUtf8(GetParam().inicio)
                          + QStringLiteral(" para o registro de Receituário Médico Geral da empresa Firma Açaí Ltda, nome "
                                           "fantasia Farmácia Ipê, estabelecida na Rua São João, nº 1234, na cidade de Belo "
                                           "Horizonte, MG, inscrita no CNPJ sob o nº 11.222.333/0001-81");
    // simplified() joins the term's wrapped lines with single spaces, so the sentence can be
    // matched whole.
    EXPECT_TRUE(texto.simplified().contains(termo)) << texto.toStdString();
    for (const char *parte : {GetParam().titulo, "Inscrição Estadual sob o nº 062.123.456.0078",
                              "Junta Comercial do Estado de Minas Gerais sob o nº 31200012345",
                              "por despacho em sessão de 12 de março de 2019",
                              "sob a responsabilidade técnica de Dra. Inês Conceição", "Farmacêutico Responsável",
                              "Autoridade Sanitária"})
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(parte))) << parte;
    // The term leaves the general data closed when it opened it itself.
    EXPECT_FALSE(t.dm->DadosGer.Active()); // opened for the report, closed after
}

// The configuration panel open with a change not yet saved: the term saves
// it, closes the general data and shows the saved value.
TEST_P(Termos, SalvaAEdicaoDoPainelDeConfiguracaoAntes)
{
    loja(kLoja, QStringLiteral("Firma Antiga"), QStringLiteral("Farmácia Ipê"));
    j.Configurao2->trigger();
    // The panel puts the store's row in edit mode; the change below stays unsaved until the term
    // runs.
    ASSERT_EQ(t.dm->DadosGer.State(), EstadoDataSet::Edicao);
    t.dm->DadosGer.FieldByName(QStringLiteral("FIRMA")).setAsString(QStringLiteral("Firma Nova São José"));
    executa();
    EXPECT_TRUE(ultimo().contains(QStringLiteral("Firma Nova São José")));
    // The change is in the database, not only in the report.
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select FIRMA from DADOSGER where CGC = '%1'").arg(kLoja)),
              QStringLiteral("Firma Nova São José"));
    // The panel, still open, goes on editing the store's row as saved.
    EXPECT_EQ(t.dm->DadosGer.State(), EstadoDataSet::Edicao);
}

// Typed into the panel's fields, as a user does, with the focus still in a
// number field when the term is chosen: the term saves it, the fields show the
// saved values, and what is typed afterwards is saved by "Sair".
TEST_P(Termos, DigitarDepoisDoTermoContinuaGravando)
{
    loja(kLoja, QStringLiteral("Firma Antiga"), QStringLiteral("Farmácia Ipê"));
    j.Configurao2->trigger();
    // Focus set with a mouse reason, as a click on the field would, so leaving the field later
    // behaves as it does for a user.
    j.DBEdit31->setFocus(Qt::MouseFocusReason);
    j.DBEdit31->selectAll();
    QTest::keyClicks(j.DBEdit31, QStringLiteral("Firma do Termo"));
    // DBEdit29 carries the number of folhas, which the term must print as "contém 321 folhas" even
    // though it was never left.
    j.DBEdit29->setFocus(Qt::MouseFocusReason); // a number: in the row only once the field is left
    j.DBEdit29->selectAll();
    QTest::keyClicks(j.DBEdit29, QStringLiteral("321"));
    executa();
    const QString termo = ultimo().simplified();
    EXPECT_TRUE(termo.contains(QStringLiteral("Firma do Termo")));
    EXPECT_TRUE(termo.contains(QStringLiteral("contém 321 folhas")));
    // After the term the panel is still open and editing, with each field showing the saved value
    // and the ones not typed in unchanged.
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.dm->DadosGer.State(), EstadoDataSet::Edicao);
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma do Termo"));
    EXPECT_EQ(j.DBEdit29->text(), QStringLiteral("321"));
    EXPECT_EQ(j.DBEdit32->text(), QStringLiteral("Farmácia Ipê"));

    // Typed after the term and saved only by the panel's exit button (BitBtn36).
    j.DBEdit33->setFocus(Qt::MouseFocusReason);
    j.DBEdit33->selectAll();
    QTest::keyClicks(j.DBEdit33, QStringLiteral("Dr. Depois"));
    QTest::mouseClick(j.BitBtn36, Qt::LeftButton);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    // No message or error text of any kind may have been recorded while closing.
    EXPECT_TRUE(t.ui.textos().isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    // The row holds the number and firm saved by the term together with the pharmacist typed
    // afterwards.
    EXPECT_EQ(t.ambiente.linhas(QStringLiteral("select QDEFOLHAS, FIRMA, FARMACEUTICO from DADOSGER where CGC = '%1'")
                                    .arg(kLoja)),
              QStringList{QStringLiteral("321|Firma do Termo|Dr. Depois")});
}

// The closing term has no printout recorded yet, so its used folhas and its period stay as blanks.
INSTANTIATE_TEST_SUITE_P(Comandos, Termos,
                         ::testing::Values(CasoTermo{"abertura", &TFormLivros::ermoAbertura1, "TERMO DE ABERTURA",
                                                     "Este livro contém 150 folhas, numeradas de 1 a 150, e servirá"},
                                           CasoTermo{"encerramento", &TFormLivros::ermoEncerramento1,
                                                     "TERMO DE ENCERRAMENTO",
                                                     // No printout recorded yet: the folhas used and the
                                                     // period are blanks to fill in.
                                                     "Fica encerrado este livro, que contém 150 folhas, das quais foram "
                                                     "usadas as folhas numeradas de 1 a ______, com os registros de "
                                                     "__/__/____ a __/__/____, e que serviu"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Before any selection the general data holds every store's rows: the closing
// term is still the store's only.
TEST_F(ComandosRelatorio, EncerramentoSoDaLojaMesmoAntesDeQualquerSelecao)
{
    // The other store is inserted first, so a term that took the first row of the general data
    // would name the wrong firm.
    loja(kOutraLoja, QStringLiteral("Firma Dois"), QStringLiteral("Farmácia Dois"));
    loja(kLoja, QStringLiteral("Firma Um"), QStringLiteral("Farmácia Um"));
    j.ermoEncerramento1->trigger();
    const QString texto = ultimo();
    EXPECT_EQ(t.ui.relatorios.last().paginas, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Firma Um")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Firma Dois")));
    // The opening term and a second closing term must still keep to the store; three commands,
    // three reports.
    j.ermoAbertura1->trigger();
    j.ermoEncerramento1->trigger();
    EXPECT_EQ(t.ui.relatorios.last().paginas, 1);
    EXPECT_FALSE(ultimo(3).contains(QStringLiteral("Firma Dois")));
}

// Only the other store has general data: the opening term says the data is missing and names no
// other store's firm.
TEST_F(ComandosRelatorio, AberturaSemLinhaDaLojaDizQueFaltamOsDados)
{
    loja(kOutraLoja, QStringLiteral("Firma Dois"), QStringLiteral("Farmácia Dois"));
    j.ermoAbertura1->trigger();
    const QString texto = ultimo();
    EXPECT_TRUE(texto.contains(QStringLiteral("ainda não foram informados")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Firma Dois")));
}

TEST_F(ComandosRelatorio, ProjetoAusenteVaiAoRelatorioGeralDeErrosSemPrevia)
{
    // Without the report project each of the three commands records an error, and no preview
    // opens.
    QFile::remove(t.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")));
    for (QAction *a : {j.MostrarnaTela1, j.ermoAbertura1, j.ermoEncerramento1})
        a->trigger();
    EXPECT_TRUE(t.ui.relatorios.isEmpty());
    const QStringList erros = t.ui.textos(QStringLiteral("erro"));
    ASSERT_EQ(erros.size(), 3);
    // Each error names the missing file with the platform's own separators.
    for (const QString &e : erros)
        EXPECT_TRUE(e.contains(QDir::toNativeSeparators(t.ambiente.caminho(QStringLiteral("rpt/rptTombario.rav")))))
            << e.toStdString();
}

TEST_F(ComandosRelatorio, ConfigurarImpressoraAbreODialogoDoSistema)
{
    // The test interface counts the system printer dialogs it was asked to open; one command, one
    // dialog, no message.
    j.ConfigurarImpressora1->trigger();
    EXPECT_EQ(t.ui.configuracoesImpressora, 1);
    EXPECT_TRUE(t.ui.mensagens.isEmpty());
}
}
