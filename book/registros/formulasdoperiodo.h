#pragma once
// The formulas of a period's qualifying orders, read once with what decides
// whether the preparation numbers them: the book check lists those still
// without a number, the start of a preparation counts those that will take one.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class TDM;

struct FormulaDoPeriodo {
    QString pedido; // ESTACAO.NPEDIDO.NFORMULA
    QString livro;
    std::optional<int> numero; // CODLIVRO; nothing when NULL
    QString laboratorio;
    bool controlada = false; // the formula's mark or a component's, as the run marks it
    QDate data;
    QString ender1, ender2;
    int componentes = 0; // those that name a component
    bool limpa = false;  // a renumbering of the period clears its number
};

// In order of date, station, order and formula. `laboratorioDaLimpeza`: the
// laboratory a renumbering clears (LaboratorioDaLimpeza); nothing: `limpa`
// stays false.
QList<FormulaDoPeriodo> LeFormulasDoPeriodo(TDM &dm, const QDate &inicio, const QDate &fim,
                                            const std::optional<QString> &laboratorioDaLimpeza = std::nullopt);

// How many formulas the period's qualifying orders have: at least as many as
// take a number or a line.
qint64 ContaFormulasDoPeriodo(TDM &dm, const QDate &inicio, const QDate &fim);

// Whether the preparation gives the formula a new number: it has none (or a
// renumbering clears it), it has components, it is of the store's
// laboratory, the book content takes it and its order has the address the
// settings ask for. `laboratorioDaLoja`: LaboratorioLido::daLoja.
bool RecebeNumero(const FormulaDoPeriodo &f, bool renumerar, const QString &laboratorioDaLoja);
