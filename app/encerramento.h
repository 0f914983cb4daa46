#pragma once
// A logout or a shutdown sends the program SIGTERM (a terminal, SIGINT): the
// window closes as at its close box. The statement running is abandoned, a
// preparation under way stops at its next step without a word (nobody is
// there to read a dialog), the open dialogs and the preview close, the
// marker files are handled as at a normal close, the connections are
// detached when the modules go, and the program ends with 128 + the signal.
// Should it still run a few seconds later (a connection still being made),
// the process ends anyway, after deleting the in-use marker.

// First thing in main, before any thread exists.
void InstalaEncerramentoPorSinal();

// The window's part, on the user-interface thread, once the signal came.
void EncerraJanelaPorSinal(int sinal);

// True once the window is closing by a signal.
bool EncerrandoPorSinal();
