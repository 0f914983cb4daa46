#pragma once
// The record of a book's printouts (RMG_EMISSOES) and the next folha of each
// book (RMG_LIVROS): read with every value checked, written in one statement
// that replaces, inserts and moves the next folha together or not at all.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class RelatorioDisposto;

class TDM;

// One printout of a book, as recorded.
struct EmissaoLivro {
    int id = 0;
    QString codigoLivro;
    QDate periodoInicial, periodoFinal; // the period the preparation was given
    QDate dataInicial, dataFinal;       // the first and last date of its lines
    int folhaInicial = 0, folhaFinal = 0;
    qint64 numeroInicial = 0, numeroFinal = 0;
    int paginas = 0;
    QDateTime emitida;
    QString usuario, estacao;
    // The fingerprint of each page's text, in page order, as recorded with
    // the printout (not read by EmissoesDaLoja: see ResumosDaEmissao).
    QStringList resumos;
    // What is wrong with the stored row (folhas or numbers missing, reversed
    // or out of range, each named with its value); empty when it is sound.
    // Such a record stops the next printout.
    QString defeito;
};

// The store's printouts (`codigo` empty: of every book code), by book code and folha.
QList<EmissaoLivro> EmissoesDaLoja(TDM &dm, const QString &codigo = QString());

// The records among these that cannot be trusted, one sentence each.
QStringList EmissoesDefeituosas(const QList<EmissaoLivro> &emissoes);

// The folha a new printout of the book starts at: the one the pharmacist set,
// never below the one after the highest recorded folha; 1 for a new book.
int ProximaFolha(TDM &dm, const QString &codigo);
int ProximaFolha(int definida, const QList<EmissaoLivro> &emissoes);
// The folha the pharmacist set (RMG_LIVROS), 0 when none or out of range.
int ProximaFolhaDefinida(TDM &dm, const QString &codigo);
// The same as stored: `defeito` names a value out of the folhas' range (the
// start of a preparation refuses it, `livro verificar` lists it).
struct ProximaFolhaGravada {
    int folha = 0; // 0: none, or out of range
    QString defeito;
};
ProximaFolhaGravada LeProximaFolhaDefinida(TDM &dm, const QString &codigo);

// Why the next folha may not be set; empty when it may.
enum class RecusaProximaFolha { Nenhuma, SemCodigo, ForaDaFaixa, JaImpressa };
struct ResultadoProximaFolha {
    RecusaProximaFolha recusa = RecusaProximaFolha::Nenhuma;
    QString texto; // the reason in Portuguese
    explicit operator bool() const = delete;
    bool recusada() const { return recusa != RecusaProximaFolha::Nenhuma; }
};
// Whether the book's next folha may be set (a book begun on paper or by
// another system): only forward of the folhas already printed.
ResultadoProximaFolha ConfereProximaFolha(TDM &dm, const QString &codigo, int folha);
// Checks it and sets it. The front ends save it with the book's settings
// (GravaLivroDaLoja), under the preparation lock.
ResultadoProximaFolha DefineProximaFolha(TDM &dm, const QString &codigo, int folha);

// What is wrong with a printout about to be recorded, as EmissaoLivro::defeito
// would say once read back; empty when it may be recorded.
QString DefeitoDaEmissao(const EmissaoLivro &e);

// Which folha the book's next printout starts at after `e` was recorded, and
// why: the one after it, or a later one the pharmacist set (`definida`, the
// book's next folha as stored once `e` is).
QString TextoProximaFolha(int definida, const EmissaoLivro &e);

// Records a new printout in one statement (refused, with nothing written,
// when DefeitoDaEmissao names something): the printouts it replaces
// (`substituiDesde` > 0: those of the book from that folha on) are removed
// with their pages' fingerprints, the new one inserted with its own and with
// the store's data its header printed (`dadosLoja`, DadosDaLoja of the row
// read under the preparation lock), and the book's next folha moved past it
// (a later one the pharmacist set stays); a failure or a kill at any moment
// leaves the old record or the new one, never neither.
void GravaEmissao(TDM &dm, const EmissaoLivro &e, int substituiDesde, const QByteArray &dadosLoja);

// The fingerprints recorded with a printout, one per page; nothing for a
// printout recorded before fingerprints were.
std::optional<QStringList> ResumosDaEmissao(TDM &dm, const EmissaoLivro &e);

// The printouts' table, the same in the window ("Emissões do Livro") and in
// `livro emissoes`: the columns' titles, and one printout's cells (folhas
// written as the pages number them, "0001 a 0035").
QStringList ColunasEmissoes();
QStringList CelulasEmissao(const EmissaoLivro &e);
// The printouts as a plain-text table with aligned columns.
QString TabelaEmissoes(const QList<EmissaoLivro> &emissoes);

// "folha 3" / "folhas 3 a 7", "01/11/2026" ("—" for no date), "01/11/2026 a 15/11/2026".
QString TextoFolhas(int primeira, int ultima);
QString TextoData(const QDate &data);
QString TextoPeriodo(const QDate &inicio, const QDate &fim);

// The fingerprint of each page's text (SHA-1, hexadecimal), in page order:
// recorded with a printout, compared by its second copy.
QStringList ResumosDasPaginas(const RelatorioDisposto &paginas);
