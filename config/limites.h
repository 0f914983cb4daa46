#pragma once
// The ranges a folha and a number of the book may take wherever they enter
// (an option, a panel field, a row read from the database): far from the
// 32-bit limits, so that no sum of a folha and a count of pages, nor the next
// number after the last, can overflow.
#include <QtGlobal>

inline constexpr int kFolhaMinima = 1;
inline constexpr int kFolhaMaxima = 999999;
inline constexpr int kFolhasDoLivroMaximo = kFolhaMaxima; // QDEFOLHAS
inline constexpr qint64 kNumeroMaximo = 2147483646;       // the last number a book may give

inline bool FolhaValida(qint64 folha) { return folha >= kFolhaMinima && folha <= kFolhaMaxima; }
inline bool NumeroValido(qint64 numero) { return numero >= 0 && numero <= kNumeroMaximo; }
