#pragma once
// The benchmark program: each file registers its measurements; main() runs
// them (all, or those named on the command line) and prints their figures.
#include "book/preparacao/preparacaolivro.h"
#include "config/interfaceusuario.h"
#include "data/firebird.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct Medicao {
    const char *nome;
    std::function<void()> executa;
    Medicao(const char *n, std::function<void()> f);
};

// Seconds of wall time of a call.
double Cronometra(const std::function<void()> &f);
// Peak resident memory of this process so far, in MiB.
double PicoMemoriaMiB();
// A fresh platform root (TORVENIA_DIR) with empty databases; removed at exit.
QString RaizTemporaria();

// The settings and login of the demo's first store, book content complete.
void GlobaisDaDemo();
// RMG_BENCH_FORMULAS: formulas generated, a year's 100,000 by default.
int FormulasDoBench();

// A connection of the benchmark's own to a platform root's main database, or
// to a database string.
std::unique_ptr<ConexaoFirebird> Conecta(const QString &raiz);
std::unique_ptr<ConexaoFirebird> ConectaBanco(const QString &banco);
// The shipped report project under a platform root.
void InstalaProjetoRelatorios(const QString &raiz);
// A platform root holding a copy of the demo's main database.
QString CopiaDoModelo(const QString &modelo);

// The writes a preparation committed, found by comparing the database before
// and after it: one statement with its values per mark, number and book line,
// as the run itself issues them (the floor the preparation is measured against).
using Escrita = QPair<QString, ValoresSql>;
QList<Escrita> EscritasDaRodada(ConexaoFirebird &antes, ConexaoFirebird &depois);

// The data and report modules as start-up creates them, the process's DM and
// RM while they live.
class ModulosDoBench {
public:
    explicit ModulosDoBench(InterfaceUsuario &ui);
    ~ModulosDoBench();
    ModulosDoBench(const ModulosDoBench &) = delete;
    ModulosDoBench &operator=(const ModulosDoBench &) = delete;
    TDM dm;
    TDM2 dm2;
    TRM rm;
};

// The whole preparation of the period, as `livro preparar` runs it, in a
// book of `folhas` folhas (0: no limit); `tempos`, when given, receives how
// long each of its steps took.
ResultadoPreparacao PreparaNoBench(ModulosDoBench &m, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                                   int folhas = 0, QList<QPair<QString, double>> *tempos = nullptr,
                                   const QString &arquivoPdf = QString());

// The bare painting loop: `livro`'s lines in the book's cells on landscape A4
// pages, with nothing of the report engine, breaking the pages before the
// lines `quebras` names (row numbers from 0; empty: where its own rows fill a
// page). Returns the pages painted.
int PintaSemMotor(ClientDataSet &livro, const QString &pdf, const QList<int> &quebras = {});

// Answers nothing and shows nothing: the figures are the engine's and the
// database's. Keeps the messages and the last page the engine reported.
class InterfaceSilenciosa : public InterfaceUsuario {
public:
    void mostraMensagem(const QString &t) override { mensagens << t; }
    void mostraErro(const QString &t) override { mensagens << t; }
    void mostraAviso(const QString &, const QString &t) override { mensagens << t; }
    void processaMensagensPendentes() override {}
    void progressoMostra(const QString &, int) override {}
    void progressoPosicao(int) override {}
    void progressoPedido(const QString &) override {}
    void progressoOcultaPedido() override {}
    void progressoOculta() override {}
    void apresentaRelatorio(const QString &, const std::function<void(QPagedPaintDevice &)> &) override {}
    void configuraImpressora() override {}
    void statusRelatorio(int pagina) override { paginas = pagina; }
    QStringList mensagens;
    int paginas = 0;
};
