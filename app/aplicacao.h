#pragma once
// The application as the program sets it up before its window: its name, and
// the toolkit's own texts (file, print and message box dialogs) in the language
// of the regional settings.
class QLocale;

// The name is the application's only: no display name is set, since the
// toolkit would append one to every caption (" — Receituário Médico Geral"),
// and each window already carries the caption the system gives it.
void PreparaAplicacao();

// Installs the toolkit's translations for `idioma` from the distribution's
// translation files, in place of any installed before. False when there are
// none for it (the toolkit then speaks English).
bool InstalaTraducoesToolkit(const QLocale &idioma);
