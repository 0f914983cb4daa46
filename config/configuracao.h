#pragma once
// The family's fixed-column settings file TORVENIA.INI.
#include <QString>
#include <QStringList>

class InterfaceUsuario;

enum class TipoConfiguracao { Texto, Inteiro };

struct RotuloConfiguracao {
    QString nome;       // the setting's name; the label is the name, dots, ':'
    TipoConfiguracao tipo;
    int largura;        // capacity of a text value (60 for the one without its own)
};

// The 135 labels in the order the reader tests them.
const QList<RotuloConfiguracao> &RotulosConfiguracao();
// "NAME" -> "NAME.....:" (48 characters).
QString RotuloCompleto(const QString &nome);

// Value of any known setting by its name, as last read (empty when absent).
QString ValorConfiguracao(const QString &nome);
// Whether the file read had a line with that setting's label.
bool ConfiguracaoPresente(const QString &nome);

// Reads DiretorioPrograma + "TORVENIA.INI". When the file is missing shows
// "Arquivo TORVENIA.INI não encontrado. Execute o programa Crisolar.exe para
// criá-lo." and returns false: the caller ends the program. A file in which
// no known label can be read (empty, damaged, in another encoding, labels out
// of their columns) ends the program the same way, with a message naming the
// file. CR LF, LF or CR alone end a line; a UTF-8 byte-order mark at the
// start is skipped; only the columns a setting uses are kept of each line, so
// a huge line or millions of lines are read in little memory. A file that
// cannot be read raises EInOutError, and so does a name that is not a
// regular file (a link, a FIFO, a device, a folder: never waited on) or a file
// larger than kLimiteArquivoConfiguracao; a colour that does not convert raises
// EConvertError naming the file and the line (reading stops at that line).
bool LeArquivoConfiguracao(InterfaceUsuario &ui, const QString &diretorioPrograma);
// The family's file has some 15 KB; far more is not a settings file.
constexpr qint64 kLimiteArquivoConfiguracao = 128 * 1024 * 1024;
// The same for the running executable's folder.
bool LeArquivoConfiguracao(InterfaceUsuario &ui);

// The account name of the current user of the operating system, at most 49
// characters; empty when the system gives none.
QString NomeUsuarioWindows();
