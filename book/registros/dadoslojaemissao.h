#pragma once
// The store's data a printout printed: its DADOSGER row (the book's header
// and the terms read it), recorded with the printout so that a second copy
// prints the header as it was, whatever the store's row says today.
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

class TDM;
class TRM;
class ClientDataSet;
struct EmissaoLivro;
struct LivroDaLoja;

// The store's DADOSGER row, every declared column, as recorded with a
// printout (empty when the store has no row): as read in `livro`, or as it
// stands now.
QByteArray DadosDaLoja(const LivroDaLoja &livro);
QByteArray DadosDaLojaAtuais(TDM &dm);

// The store's data recorded with a printout; nothing for a printout recorded
// before the store's data were.
std::optional<QByteArray> DadosDaLojaDaEmissao(TDM &dm, const EmissaoLivro &e);

// The columns whose values differ between two recorded forms of the row.
QStringList ColunasDiferentes(const QByteArray &a, const QByteArray &b);

// For its lifetime the report connection of the general data (rvdsDadosGer)
// reads the recorded row instead of DM.DadosGer, which is left as it is.
class DadosDaLojaNoRelatorio {
public:
    DadosDaLojaNoRelatorio(TDM &dm, TRM &rm, const QByteArray &gravados);
    ~DadosDaLojaNoRelatorio();
    DadosDaLojaNoRelatorio(const DadosDaLojaNoRelatorio &) = delete;
    DadosDaLojaNoRelatorio &operator=(const DadosDaLojaNoRelatorio &) = delete;

private:
    TRM &m_rm;
    ClientDataSet *m_anterior;
    std::unique_ptr<ClientDataSet> m_gravados;
};
