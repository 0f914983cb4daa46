#pragma once
// The marker files of the program family under the platform root.

// "c:\torvenia\SaltaLiv.db" exists, as a regular file (a link, a FIFO or a
// folder by that name does not count): the program starts without a login.
bool LoginDispensado();
// Rewrites "c:\torvenia\ULTATIV.LLF" with two lines ending in CR LF: today's
// date "dd/mm/yy" and the time "hh:nn:ss" (regional separators). Raises
// EInOutError when the file cannot be written.
void GravaUltimaAtividade();
// Deletes "C:\TORVENIA\Em_Uso.txt" (a link by that name, never its target);
// a missing file, a node other than a file or a link, or a failure is ignored.
void ApagaMarcadorEmUso();
