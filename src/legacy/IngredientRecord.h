#pragma once

#include "legacy/Compression.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

namespace legacy {

// One packed version-4 ingredient record, decoded up to its words:
//   byte 0      L + 20, L the length of the body after these two bytes
//   byte 1      W + 20, W the length of the words
//   bytes 2-3   quantity: two spaces for none, else a number code (twentieths)
//   bytes 4-5   unit: a number code, the line number in units.txt
//   bytes 6..   W bytes of words (plain, or packed when the first byte is a
//               code), then the preparation: "00" for none, a phrase code, or
//               plain text
// W = 1: the words are the plain L - 6 bytes from byte 6 (the last two unused);
// W = L: the whole body is the words as plain text.
struct IngredientRecord
{
    std::optional<int> twentieths; // none for a blank quantity
    int unitNumber = 0;
    QByteArray words; // with the preparation joined, trimmed
};

// Decodes the record that starts at `pos` and moves `pos` to the next one. A
// record that does not fit its value throws core::NumberedError.
IngredientRecord decodeIngredientRecord(const QByteArray& value, qsizetype& pos,
                                        Compression& compression, const FailureReport& report);

// The version-5 ingredient text of a packed ingredients value: one line
// "quantity field~unit code words~" per record, the quantity and unit converted
// to the side of the version-4 user (`Units` 2 metric, otherwise US). Unit
// conversion failures are reported with "MetricUSCompress" and the line goes on.
QString buildIngredientText(const QByteArray& value, Compression& compression,
                            QChar decimalSeparator, const FailureReport& report);

inline const QString kUnitConversionLabel = QStringLiteral("MetricUSCompress");

} // namespace legacy
