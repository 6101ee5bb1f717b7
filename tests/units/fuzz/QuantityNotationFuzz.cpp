// A typed or imported quantity and unit through the quantity notation: what a
// quantity cell becomes after typing, the fraction readers and writers, the
// measure words, the numbers. The first byte picks the unit code the quantity
// is written for.

#include "support/FuzzInput.h"
#include "units/Fraction.h"
#include "units/MeasureWords.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"
#include "units/Scaling.h"
#include "units/UnitCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QStringList& codes = units::knownUnitCodes();
    const QString unit = codes[qsizetype(data[0]) % codes.size()];
    const QString text = fuzzing::textOf(data + 1, size - 1);

    units::unitClass(text);
    units::unitName(text);
    units::padUnitCode(text);
    units::readMeasure(text);
    units::getmeasure(text);
    units::typedUnitCode(text);
    units::unknownUnitMessage(text);
    units::ExpandQty(text);
    units::SpellOutFraction(text);
    units::properCase(text);
    units::CompressSpaces(text);
    units::leadingNumber(text);
    units::fractionsFromCodePage(units::fractionsToCodePage(text));
    for (const units::NotationSettings& settings : fuzzing::notations()) {
        const QChar separator = settings.decimalSeparator;
        units::readNumber(text, separator);
        units::typedBaseQuantity(2.5, text, 4, separator);
        const QString decimal =
            units::FractionToDecimal(units::checkfraction(text, separator), separator);
        units::Converttofraction(unit, text, settings);
        units::Converttofraction(unit, decimal, settings);
        const units::QuantityEdit edit = units::afterQuantityEdit(text, settings);
        if (edit.value)
            units::Converttofraction(unit, units::formatPlain(*edit.value, separator), settings);
        units::afterWordsEdit(text, settings);
    }
    return 0;
}
