#pragma once
// A cached row in one buffer: a null bitmap, the offset of every value and
// the values themselves by column type (text in one byte a character when it
// can be, numbers and dates in binary). A period's orders and a year's book
// lines stay a small multiple of their stored size.
#include "data/tabelas.h"
#include <QByteArray>
#include <QList>
#include <QVariant>

// The values must already have the column types (ClientDataSet's conversion).
QByteArray CompactaLinha(const QList<QVariant> &valores, const QList<DefCampo> &campos);
// The row with the columns marked in `substituir` taken from `novos` (values
// of the column types), the others as stored.
QByteArray SubstituiNaLinha(const QByteArray &linha, const QList<QVariant> &novos, const QList<bool> &substituir,
                            const QList<DefCampo> &campos);
QVariant ValorCompacto(const QByteArray &linha, int indice, const QList<DefCampo> &campos);
QList<QVariant> DescompactaLinha(const QByteArray &linha, const QList<DefCampo> &campos);
// Whether column `indice` holds the same value in both rows (both NULL, or
// the same stored bytes), without converting either.
bool MesmoValorCompacto(const QByteArray &a, const QByteArray &b, int indice, const QList<DefCampo> &campos);
