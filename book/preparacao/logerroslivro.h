#pragma once
// The failed customer look-ups of one assembly: "c:\torvenia\ErrosLivro.txt"
// (Windows-1252, CR LF) and the list the warning box shows. The file is
// written anew beside its name (config/arquivocompartilhado.h) and takes the
// name when the assembly ends, normally or by an error: the lines written so
// far are kept, and a file that other names share is never written into.
#include "config/arquivocompartilhado.h"
#include <QStringList>

// "c:\torvenia\ErrosLivro.txt" mapped locally.
QString CaminhoErrosLivro();

class LogErrosLivro {
public:
    // Starts the new, empty log; EInOutError naming the file when it cannot
    // be written (a FIFO, a device or a folder at its name, a folder that
    // takes no new file). `soLista`: a preview's, that keeps the list and
    // writes no file.
    explicit LogErrosLivro(bool soLista = false);
    ~LogErrosLivro();
    // One line per look-up, whatever the order's name holds (a CR or LF typed
    // into it would split the line).
    void registra(const QString &texto);
    const QStringList &linhas() const { return m_linhas; }
    // Puts the log at its name; EInOutError when it cannot.
    void fecha();

private:
    ArquivoNovo m_arquivo;
    QStringList m_linhas;
    bool m_soLista = false;
    bool m_aberto = false;
};

// Raises EInOutError, naming the file, when the log could not be written now;
// nothing is left behind. A preparation asks before its first write.
void ExigeLogErrosLivroGravavel();
