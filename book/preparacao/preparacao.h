#pragma once
// The book preparation run: numbers the period's formulas into the store's
// current book and marks orders, formulas and components as booked (or, for
// the Farmácia de Minas programme, writes one book line per dispensed item).
// The whole preparation around it (checks, deletes, assembly, folhas, record)
// is PreparacaoLivro (book/preparacao/preparacaolivro.h).
#include "book/registros/leituras.h"
#include "book/regras/motivopreparacao.h"
#include "book/regras/pedidosdoperiodo.h" // ComandoPedidosDaPreparacao
#include "book/regras/regranumeracao.h"
#include <QDate>
#include <QString>

class TDM;
class InterfaceUsuario;
struct ResumoPreparacao;

// The book the run numbers in, as the preparation read it once: its code,
// the number the pharmacist set for it (NUMEROINICIAL) and, when the
// printouts it replaces had numbers, the first of them. The run's first number
// follows from these once a renumbering has cleared the period (numeracaolivro.h).
struct LivroEmPreparacao {
    QString codigo;
    qint64 numeroInicial = 0;
    qint64 primeiroNumeroSubstituido = 0;
    // As the start of the preparation decided it over the whole book
    // (book/regras/regranumeracao.h): the first number (0: the run works it out)
    // and the numbers never given, whoever holds them.
    qint64 primeiroNumero = 0;
    QList<FaixaNumeros> ocupados;
    LaboratorioLido laboratorio; // the store's, read once by the preparation
    bool pedidosConferidos = false; // the preparation found the period's orders at its start
};

// `renumerar`: the period's formulas of the store's laboratory lose their
// numbers first. `resumo` gathers what the run did. Returns Concluida when the
// run reached its end; otherwise why it stopped (SemPedidos, LimpezaRecusada,
// NumeracaoEsgotada), the user having been told.
// In a preview (TDM::IniciaPrevia) nothing is written: the clear, the marks and
// the numbers are taken into the period's rows only, for the assembly's
// preview to compose its lines from. `linhas` (state programme) receives the
// item lines as they were written (or would be).
MotivoPreparacao PreparaLivros(TDM &dm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim, bool renumerar,
                               const LivroEmPreparacao &livro, ResumoPreparacao &resumo,
                               QList<QByteArray> *linhas = nullptr);

// What the period panel's confirmation removes before a run: the component
// rows that name no component (every store) and the store's book lines.
void ApagaDadosAntesDaPreparacao(TDM &dm);
