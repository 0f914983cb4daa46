#pragma once
// What ends the program behind every command's back: an error that escapes
// every handler (std::terminate) and a fatal signal (a crash). Both are
// appended to the error log with the program's version, the date and time,
// the error or the signal and a stack trace, and leave a mark so that the
// next start can say that the previous run ended in an error.
#include <QString>

// The error log is rewritten whole with each record, by RegistraErro and by
// these recorders (a new file renamed over the name,
// config/arquivocompartilhado.h): it keeps its last 2 MB, the oldest lines
// giving way.
constexpr qint64 kGuardaLogErros = 2 * 1024 * 1024;

// "1.0" and so on.
QString VersaoPrograma();

// Installs the recorders for this process: `programa` names the front end in
// the report ("receituario", "livro"). The log's path is fixed here, so the
// platform root must be known by now.
void InstalaRegistroDeFalhas(const QString &programa);

// When the previous run ended in an error that nothing caught: the message
// that says so and where the report is; the mark is removed, so it is said
// once. Empty otherwise.
QString AvisoDeFalhaAnterior();

// Where the mark is kept (beside the error log).
QString CaminhoMarcaDeFalha();
