/*
 * Decodes packed version-4 ingredient values and rebuilds them as version-5 ingredient text.
 * buildIngredientText walks the value from front to back and lets decodeIngredientRecord take one
 * record at a time, the shared position being the only link between them. Damage in a record's
 * lengths throws and ends the walk, whereas a failed unit conversion is reported and the line is
 * still written.
 */
#include "legacy/IngredientRecord.h"

#include "core/ErrorReport.h"
#include "units/Conversion.h"
#include "units/Number.h"


#include <cmath>

namespace legacy {

namespace {

constexpr int kLengthOffset = 20;
constexpr qsizetype kHeadBytes = 2;  // L and W
// Counted from the start of the record, not from the body, as are the offsets given to at and
// bytes below.
constexpr qsizetype kWordsStart = 6; // after L, W, quantity and unit
constexpr long kBadRecord = 9;
const QByteArray kNoPreparation = QByteArrayLiteral("00");

// The position in the message counts from 1, while pos counts from 0.
[[noreturn]] void badRecord(qsizetype pos, const QString& why)
{
    throw core::NumberedError(
        kBadRecord, QStringLiteral("Ingredient record at byte %1 is damaged: %2.").arg(pos + 1).arg(why));
}

QByteArray withoutCommas(QByteArray bytes)
{
    bytes.replace(",", "");
    return trimSpaces(bytes);
}

} // namespace

IngredientRecord decodeIngredientRecord(const QByteArray& value, qsizetype& pos,
                                        Compression& compression, const FailureReport& report)
{
    const qsizetype start = pos;
    if (value.size() - start < kHeadBytes)
        badRecord(start, QStringLiteral("it ends before its lengths"));
    const int L = int(quint8(value[start])) - kLengthOffset;
    const int W = int(quint8(value[start + 1])) - kLengthOffset;
    // Together with the two head bytes this minimum moves pos by at least 6, so the loop in
    // buildIngredientText must come to an end.
    if (L < 4)
        badRecord(start, QStringLiteral("its length %1 leaves no room for quantity and unit").arg(L));
    if (value.size() - start - kHeadBytes < L)
        badRecord(start, QStringLiteral("it runs past the end of the ingredients"));
    const auto at = [&](qsizetype offset) { return quint8(value[start + offset]); };
    const auto bytes = [&](qsizetype offset, qsizetype count) {
        return value.mid(start + offset, count);
    };

    IngredientRecord record;
    if (!(at(2) == ' ' && at(3) == ' '))
        record.twentieths = Compression::ConvertI(at(2), at(3));
    record.unitNumber = Compression::ConvertI(at(4), at(5));

    // A length of 1 is a marker, so words of exactly one byte cannot be stored in the form with a
    // separate preparation. Here L covers 4 bytes of quantity and unit, the words and 2 unused
    // bytes: L = 14 gives 8 bytes of words. Commas are kept.
    if (W == 1) {
        if (L < 6)
            badRecord(start, QStringLiteral("its plain words have a negative length"));
        record.words = trimSpaces(bytes(kWordsStart, L - 6));
    } else if (W == L) {
        record.words = withoutCommas(bytes(kHeadBytes, L));
    } else {
        // The 4 stands for quantity and unit. With L = 10 and W = 4 the preparation gets 2 bytes,
        // just enough for "00" or a phrase code.
        const int prepLength = L - W - 4;
        if (W < 0 || prepLength < 0)
            badRecord(start, QStringLiteral("its words (%1 bytes) do not fit its length %2")
                                 .arg(W)
                                 .arg(L));
        const QByteArray words = bytes(kWordsStart, W);
        // Codes have their top bit set, so a first byte of 128 or more marks packed words. Commas
        // are taken out before the preparation is joined with its own ", ".
        const bool packed = !words.isEmpty() && quint8(words[0]) >= 128;
        record.words = withoutCommas(packed ? ExpandText(compression, words, 1, report) : words);

        // An empty preparation part counts as none.
        const QByteArray prep = bytes(kWordsStart + W, prepLength);
        if (prep.size() >= 2 && prep != kNoPreparation) {
            const QByteArray phrase = quint8(prep[0]) >= 128
                                          ? compression.ExpandPrep(quint8(prep[0]), quint8(prep[1]))
                                          : prep;
            if (!phrase.isEmpty())
                record.words += ", " + phrase;
        }
    }
    // Moved only after a full decode; when the record throws, pos still points at its start.
    pos = start + kHeadBytes + L;
    return record;
}

QString buildIngredientText(const QByteArray& value, Compression& compression,
                            QChar decimalSeparator, const FailureReport& report)
{
    const units::UnitTarget target = compression.dictionaries().unitsSetting == 2
                                         ? units::UnitTarget::Metric
                                         : units::UnitTarget::US;
    QString text;
    qsizetype pos = 0;
    while (pos < value.size()) {
        const IngredientRecord record = decodeIngredientRecord(value, pos, compression, report);
        QString quantity = record.twentieths
                               ? units::formatFixed(*record.twentieths / 20.0, 2, decimalSeparator)
                               : QStringLiteral("  ");
        QString unit = fromCodePage(compression.unitCode(record.unitNumber));
        try {
            units::ConvertRecipeUnits(quantity, unit, target, decimalSeparator);
        } catch (const core::NumberedError& error) {
            if (report)
                report(kUnitConversionLabel, error.number(), error.description());
        } catch (const std::exception& error) {
            if (report)
                report(kUnitConversionLabel, 0, QString::fromLocal8Bit(error.what()));
        }
        QString field = QStringLiteral("0");
        // The converted quantity is rounded to the nearest twentieth: 1.50 gives 30, and 0.33
        // gives 6.6 and so 7. Text that is not a number leaves the field at "0".
        if (const auto q = units::readNumber(quantity, decimalSeparator))
            field = QString::number(qint64(std::floor(*q * 20 + 0.5)));
        text += field + QLatin1Char('~') + unit + fromCodePage(record.words) + QLatin1Char('~');
    }
    return text;
}

} // namespace legacy
