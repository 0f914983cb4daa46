#pragma once
// Text helpers shared by the whole system. Text is single-byte Windows-1252
// everywhere outside the program; QString inside.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Windows-1252 <-> QString. Characters without a Windows-1252 code become '?'.
QByteArray ParaWin1252(const QString &texto);
QString DeWin1252(const QByteArray &bytes);
QString DeWin1252(const char *dados, int tamanho);

// Upper-casing as the family of programs does it: only 'a'..'z' change;
// accented letters stay as they are.
QString MaiusculasAZ(const QString &texto);

// Cuts a text to a fixed capacity of Windows-1252 characters.
QString Corta(const QString &texto, int largura);

// Removes leading and trailing blanks (character 32 only; tabs stay).
QString TiraEspacos(const QString &texto);

// Doubles every single quote of a text value that goes between single quotes
// in an SQL statement, so the value can never change the statement.
QString EscapaSql(const QString &valor);

// A whole number from text: optional leading blanks, optional sign, decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X"; the
// value must fit a signed 32-bit integer, except that an unsigned hexadecimal
// value of up to 32 bits is that bit pattern ($FF00000F is -16777201).
// Otherwise EConvertError
// "'%s' is not a valid integer value".
int StrToInt(const QString &texto);
bool TentaStrToInt(const QString &texto, int &valor);

// The system's messages separate their lines with a carriage return alone;
// screens and terminals want a line feed.
QString QuebrasDeLinha(const QString &texto);

// Control characters written visibly, so that a value keeps to one line of a
// text file: CR as \r, LF as \n, TAB as \t, the others (and DEL) as \xHH.
QString EscapaControles(const QString &texto);

// The characters of a text by their code points: a pair of surrogates is one
// character; a lone surrogate stays as it is.
QList<char32_t> CaracteresDoTexto(const QString &texto);
// "U+03A9", "U+1F600": a character named by its code point.
QString NomeDoCaractere(char32_t caractere);

// Rows of cells as a plain-text table: columns two blanks apart, each as wide
// as its widest cell, the columns in `aDireita` aligned to the right, the last
// column not padded; one line per row, each ending in a line feed.
QString TabelaAlinhada(const QList<QStringList> &linhas, const QList<int> &aDireita = {});

// "Sim" settings: first character, upper-cased, is "S".
bool ConfiguracaoSim(const QString &valor);
