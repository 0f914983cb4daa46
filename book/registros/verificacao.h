#pragma once
// The book check: reads the store's assembled book (its LIVROSC lines) and the
// period's formulas and lists what would make the register untrustworthy to
// the sanitary inspection. It changes nothing.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class TDM;
struct LivroDaLoja;

enum class TipoProblemaLivro {
    LivroNaoConfigurado, // the store has no book code in DADOSGER
    NumeroFaltando,      // a gap in the numbers of the book's lines
    NumeroRepetido,      // one number of the book given to several formulas of the period
    NumeroJaUsado,       // the number was given before the period ("Nº Últ. Fórm." not advanced)
    FormulaSemLinha,     // a numbered formula that qualifies for the book has no line
    FormulaSemNumero,    // a formula of the store's laboratory that the book takes has no number yet
    LinhaIncompleta,     // a line without patient, prescriber or council number
    LinhaSemPrescricao,  // a numbered formula without components: its line has no prescription
    PreparacaoInacabada, // the store's last preparation did not end: the book is incomplete
    // The volume: every number the book gave belongs to exactly one recorded printout.
    NumeroSemImpressao,     // a formula carries a number of the book that no printout carries
    NumeroEmDuasImpressoes, // numbers that two printouts of the book carry
    NumeroForaDasImpressoes,// numbers between two printouts that none carries and no formula has
    ImpressaoSemLinhas,     // a printout recorded without lines: folhas without records
    RegistroDefeituoso,     // a printout recorded with its folhas or numbers missing or reversed
    ValorForaDaFaixa,       // a number or folha the book holds (formula, NUMEROINICIAL, next folha) out of its range
    MarcaDefeituosa,        // the store's mark has no period or a reversed one: every preparation is refused
};

struct ProblemaLivro {
    TipoProblemaLivro tipo;
    int numero = 0;    // the number in the book; 0 when there is none
    QString pedido;    // ESTACAO.NPEDIDO.NFORMULA, empty when it names no formula
    QDate data;        // date of the order or line; invalid when none
    QString descricao; // what is wrong, in Portuguese
};

// Heading of a kind in the table ("Número faltando", ...).
QString NomeProblema(TipoProblemaLivro tipo);

// First and last DATA of the store's lines; nothing when the book has no dated line.
std::optional<QPair<QDate, QDate>> PeriodoDasLinhas(TDM &dm);

// The period a check without dates looks at: that of the store's last
// preparation (finished or not), else the first and last DATA of its lines.
std::optional<QPair<QDate, QDate>> PeriodoAVerificar(TDM &dm);

// Checks the book of the store `CnpjLoja` (the login value): the whole
// volume (its recorded printouts against the numbers its formulas carry) and
// the assembled book over a period of order dates. A missing end is taken from PeriodoAVerificar; when the store
// has neither a preparation nor lines, the period's formulas are not
// checked. The book code is the store's CODIGOLIVRO; the store's laboratory,
// the book content and the complete-address rule are those of the preparation.
// `livro`: the store's book as the caller read it (a preparation, under its
// lock); null: read here.
QList<ProblemaLivro> VerificaLivro(TDM &dm, std::optional<QDate> inicio, std::optional<QDate> fim,
                                   const LivroDaLoja *livro = nullptr);

// The problems as a plain-text table with aligned columns and Portuguese
// headings, one problem per line; a sentence saying so when there is none.
QString TabelaProblemas(const QList<ProblemaLivro> &problemas);
