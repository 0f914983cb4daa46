#pragma once
// The period book assembly: one book line per booked formula of the period's
// orders, with its composed prescription text and the customer's address, then
// the book report (or, when customer look-ups failed, the list of failures).
#include <QDate>
#include <QString>

class TDM;
class TRM;
class InterfaceUsuario;
struct ResumoPreparacao;

// The assembly's error log of failed customer look-ups, "c:\torvenia\ErrosLivro.txt" mapped locally.
QString CaminhoErrosLivro();

// `resumo`, when given, receives the lines written and refused and the
// customer look-ups that found no single customer or were refused.
void MontaLivrosPorPeriodo(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                           ResumoPreparacao *resumo = nullptr);
