#pragma once
// The ranges folhas and formula numbers are kept in, wherever they enter (an
// option, a panel field, a row read from the database): wide enough for any
// bound book, narrow enough that no sum of them overflows a 32-bit column.
#include <QtGlobal>

// A folha of a book: 1 up to a million folhas less one.
constexpr qint64 kFolhaMinima = 1;
constexpr qint64 kFolhaMaxima = 999999;

// A formula's number in a book, and the last number of a previous book that
// the configuration takes (0: the book starts at 1). One less than the
// largest integer column, so that the number after it still fits.
constexpr qint64 kNumeroMinimo = 0;
constexpr qint64 kNumeroMaximo = 2147483646;

constexpr bool FolhaNoLimite(qint64 folha) { return folha >= kFolhaMinima && folha <= kFolhaMaxima; }
constexpr bool NumeroNoLimite(qint64 numero) { return numero >= kNumeroMinimo && numero <= kNumeroMaximo; }

// The folhas a book may have (QDEFOLHAS; 0: no limit).
constexpr qint64 kFolhasDoLivroMaximo = kFolhaMaxima;
