#include "nutrition/HouseholdMeasures.h"

#include <initializer_list>
#include <optional>

namespace nutrition {

namespace {

// A measure word of a household-measure description and how many of that
// measure make one unit of the line, for the first and the second description.
struct MeasureWord
{
    const char* word;
    float factor1;
    float factor2;
};

// The household weights and descriptions of a record. An empty weight counts 0,
// an empty refuse counts 0 and an empty description names no measure.
struct Household
{
    float g1 = 0;
    float g2 = 0;
    QString d1;
    QString d2;
    float e = 1; // edible fraction

    explicit Household(const NutrientRecord& record)
        : g1(float(record.gmwt1.value_or(0))), g2(float(record.gmwt2.value_or(0))),
          d1(record.gmwtDesc1.value_or(QString())), d2(record.gmwtDesc2.value_or(QString())),
          e(1.0f - float(record.refusePct.value_or(0)) / 100.0f)
    {
    }
};

bool contains(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseSensitive);
}

bool isUnit(const QString& unit, std::initializer_list<const char*> codes)
{
    for (const char* code : codes) {
        if (unit == QLatin1String(code))
            return true;
    }
    return false;
}

// Which household measure a routine weighed by, for the explanation of a line.
struct Used
{
    int which = 0;    // 1: the first description, 2: the second, 0: neither
    QString fixed;    // a fixed rate used instead of a description
};

void mark(Used* used, int which)
{
    if (used)
        used->which = which;
}

void markFixed(Used* used, const QString& rate)
{
    if (used)
        used->fixed = rate;
}

struct MeasureMatch
{
    bool matched1 = false;
    bool matched2 = false;
    float w1 = 0;
    float w2 = 0;
};

MeasureMatch matchMeasures(const Household& h, std::initializer_list<MeasureWord> words,
                           float extra)
{
    MeasureMatch m;
    for (const MeasureWord& word : words) {
        if (!m.matched1 && contains(h.d1, word.word)) {
            m.w1 = h.g1 * h.e * word.factor1 * extra;
            m.matched1 = true;
        }
        if (!m.matched2 && contains(h.d2, word.word)) {
            m.w2 = h.g2 * h.e * word.factor2 * extra;
            m.matched2 = true;
        }
    }
    return m;
}

// The weight of the one description that names a measure, when only one does.
std::optional<float> onlyOneMatched(const MeasureMatch& m, Used* used)
{
    if (m.matched1 == m.matched2)
        return std::nullopt;
    mark(used, m.matched1 ? 1 : 2);
    return m.matched1 ? m.w1 : m.w2;
}

// When both descriptions name a measure, the ingredient text decides: the part
// after its first comma (a preparation such as "melted") picks the description
// that mentions it; a "Cream" line without a comma looks for "fluid".
float chooseByText(const Household& h, const MeasureMatch& m, const QString& t, bool misc,
                   Used* used)
{
    const bool hasComma = t.contains(QLatin1Char(','));
    const bool cream = t.startsWith(QLatin1String("Cream"));
    if (!hasComma && !cream) {
        mark(used, misc ? 2 : 1);
        return misc ? m.w2 : m.w1;
    }

    QString k = hasComma ? t.mid(t.indexOf(QLatin1Char(',')) + 1) : t;
    qsizetype lead = 0;
    while (lead < k.size() && k[lead] == QLatin1Char(' '))
        ++lead;
    k = k.mid(lead, 4);
    if (misc && k.toUpper() == QLatin1String("CANN"))
        k = QStringLiteral("Can");
    if (!hasComma && cream)
        k = QStringLiteral("fluid");

    if (h.d1.contains(k, Qt::CaseSensitive)) {
        mark(used, 1);
        return m.w1;
    }
    if (misc || h.d2.contains(k, Qt::CaseSensitive)) {
        mark(used, 2);
        return m.w2;
    }
    mark(used, 1);
    return m.w1;
}

float householdMeasure(const NutrientRecord& record, std::initializer_list<MeasureWord> words,
                       const QString& Ingred, float extra, Used* used)
{
    const Household h(record);
    if (h.g1 == 0)
        return -1;
    const MeasureMatch m = matchMeasures(h, words, extra);
    if (!m.matched1 && !m.matched2)
        return 0;
    if (const std::optional<float> one = onlyOneMatched(m, used))
        return *one;
    return chooseByText(h, m, Ingred, false, used);
}

const std::initializer_list<MeasureWord> kCupWords = {
    {"cup", 1, 1}, {"tablespoon", 16.67f, 16.67f}, {"teaspoon", 50, 50}, {"fl oz", 8, 8}};
const std::initializer_list<MeasureWord> kTablespoonWords = {
    {"tablespoon", 1, 1}, {"teaspoon", 3, 3}, {"fl oz", 0.48f, 0.48f}, {"cup", 0.0666667f, 0.0666667f}};
// The two descriptions use slightly different factors; both are kept as they
// were, so that weights come out as they always have.
const std::initializer_list<MeasureWord> kTeaspoonWords = {{"teaspoon", 1, 1},
                                                           {"tablespoon", 0.33333f, 0.3333333f},
                                                           {"fl oz", 0.16f, 0.16f},
                                                           {"cup", 0.022222223f, 0.02222223f}};
const std::initializer_list<MeasureWord> kCapacityWords = {
    {"fl oz", 1, 1}, {"teaspoon", 6.25f, 6.25f}, {"tablespoon", 2.083333f, 2.083333f}, {"cup", 0.125f, 0.125f}};

// Fluid ounces in one unit of a liquid measure.
float fluidOunces(const QString& unit)
{
    if (unit == QLatin1String("pt"))
        return 16;
    if (unit == QLatin1String("qt") || unit == QLatin1String("l "))
        return 32;
    if (unit == QLatin1String("ga"))
        return 128;
    if (unit == QLatin1String("ml"))
        return 0.032f;
    if (unit == QLatin1String("cl"))
        return 0.32f;
    if (unit == QLatin1String("dl"))
        return 3.2f;
    return 1; // "fl" and any other code
}

// Ounces in one unit of a weight.
float ounces(const QString& unit)
{
    const float gram = 0.03521f;
    if (unit == QLatin1String("lb"))
        return 16;
    if (unit == QLatin1String("g "))
        return gram;
    if (unit == QLatin1String("kg"))
        return 35.21f;
    if (unit == QLatin1String("cg"))
        return gram / 100;
    if (unit == QLatin1String("mg"))
        return gram / 1000;
    return 1; // "oz" and any other code
}

// The count of a description "xx<count> <pieces>": the digits after the leading
// "xx" up to the first space; 1 when the description has no space. A count that
// is not a positive whole number there gives nothing.
std::optional<int> pieceCount(const QString& d)
{
    const qsizetype space = d.indexOf(QLatin1Char(' '));
    if (space < 0)
        return 1;
    if (!d.startsWith(QLatin1String("xx")) || space < 3)
        return std::nullopt;
    const QString digits = d.mid(2, space - 2);
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

float weightOf(const NutrientRecord& record, const QString& unit, Used* used)
{
    const Household h(record);
    if (h.g1 == 0)
        return -1;
    // Weights never use the household measures: 28.4 g to the ounce, less refuse.
    markFixed(used, QStringLiteral("28.4 g to the ounce"));
    return h.e * 28.4f * ounces(unit);
}

float misc1Of(const NutrientRecord& record, const QString& unit, const QString& Ingred, Used* used)
{
    const Household h(record);
    if (h.g1 == 0)
        return 0;
    const MeasureMatch m =
        matchMeasures(h, {{"slice", 1, 1}, {"package", 1, 1}, {"stick", 1, 1}, {"can", 1, 1}}, 1);
    if (!m.matched1 && !m.matched2) {
        // Fixed weights of a package and of a can of soup; not reduced by refuse.
        if (unit == QLatin1String("pk")) {
            markFixed(used, QStringLiteral("a package counted as 227.2 g"));
            return 227.2f;
        }
        if (unit == QLatin1String("cn") && Ingred.contains(QLatin1String("Soup"))) {
            markFixed(used, QStringLiteral("a can of soup counted as 312 g"));
            return 312.0f;
        }
        return 0;
    }
    if (const std::optional<float> one = onlyOneMatched(m, used))
        return *one;
    return chooseByText(h, m, Ingred, true, used);
}

float eachxOf(const NutrientRecord& record, Used* used)
{
    const Household h(record);
    if (h.g1 == 0)
        return -1;
    const auto perPiece = [&](const QString& d, float g, int which) -> float {
        const std::optional<int> n = pieceCount(d);
        if (!n)
            return 0.0f;
        mark(used, which);
        return g * h.e / float(*n);
    };
    const auto whole = [&](float g, int which) {
        mark(used, which);
        return g * h.e;
    };
    if (contains(h.d1, "xx"))
        return perPiece(h.d1, h.g1, 1);
    if (contains(h.d2, "xx"))
        return perPiece(h.d2, h.g2, 2);
    if (contains(h.d1, "fillet"))
        return whole(h.g1, 1);
    if (contains(h.d2, "fillet"))
        return whole(h.g2, 2);
    if (contains(h.d1, "steak"))
        return whole(h.g1, 1);
    if (contains(h.d2, "steak"))
        return whole(h.g2, 2);
    return 0;
}

float gramsOf(const NutrientRecord& record, float qty, const QString& unit, const QString& Ingred,
              Used* used)
{
    float one = 0;
    if (unit == QLatin1String("c "))
        one = householdMeasure(record, kCupWords, Ingred, 1, used);
    else if (isUnit(unit, {"tb", "T "}))
        one = householdMeasure(record, kTablespoonWords, Ingred, 1, used);
    else if (isUnit(unit, {"ts", "t "}))
        one = householdMeasure(record, kTeaspoonWords, Ingred, 1, used);
    else if (isUnit(unit, {"fl", "pt", "qt", "ga", "ml", "cl", "dl", "l "}))
        one = householdMeasure(record, kCapacityWords, Ingred, fluidOunces(unit), used);
    else if (isUnit(unit, {"oz", "lb", "kg", "g ", "cg", "mg"}))
        one = weightOf(record, unit, used);
    else if (isUnit(unit, {"sl", "cn", "pk", "st"}))
        one = misc1Of(record, unit, Ingred, used);
    else if (isUnit(unit, {"ea", "  ", "lg", "sm", "md", "x "}))
        one = eachxOf(record, used);
    else {
        markFixed(used, QStringLiteral("no weight for this unit"));
        return 0;
    }
    if (!(one > 0))
        return one;
    return one * qty;
}

} // namespace

float grams(const NutrientRecord& record, float qty, const QString& unit, const QString& Ingred)
{
    return gramsOf(record, qty, unit, Ingred, nullptr);
}

QString explainGrams(const NutrientRecord& record, float qty, const QString& unit,
                     const QString& Ingred)
{
    Used used;
    const float w = gramsOf(record, qty, unit, Ingred, &used);
    const Household h(record);
    QString why;
    if (!used.fixed.isEmpty())
        why = used.fixed;
    else if (used.which == 1 || used.which == 2)
        why = QStringLiteral("%1 = %2 g")
                  .arg(used.which == 1 ? h.d1 : h.d2)
                  .arg(double(used.which == 1 ? h.g1 : h.g2));
    else if (h.g1 == 0)
        return QStringLiteral("the food has no household weight");
    else
        return QStringLiteral("no household measure fits the unit");
    if (w > 0 && h.e < 1 && used.fixed != QLatin1String("a package counted as 227.2 g") &&
        used.fixed != QLatin1String("a can of soup counted as 312 g"))
        why += QStringLiteral(", less %1 % refuse").arg(double(record.refusePct.value_or(0)));
    return why;
}

float cups(const NutrientRecord& record, const QString& Ingred)
{
    return householdMeasure(record, kCupWords, Ingred, 1, nullptr);
}

float tbl(const NutrientRecord& record, const QString& Ingred)
{
    return householdMeasure(record, kTablespoonWords, Ingred, 1, nullptr);
}

float tsp(const NutrientRecord& record, const QString& Ingred)
{
    return householdMeasure(record, kTeaspoonWords, Ingred, 1, nullptr);
}

float capacity(const NutrientRecord& record, const QString& unit, const QString& Ingred)
{
    return householdMeasure(record, kCapacityWords, Ingred, fluidOunces(unit), nullptr);
}

float weight(const NutrientRecord& record, const QString& unit)
{
    return weightOf(record, unit, nullptr);
}

float misc1(const NutrientRecord& record, const QString& unit, const QString& Ingred)
{
    return misc1Of(record, unit, Ingred, nullptr);
}

float eachx(const NutrientRecord& record, const QString& unit)
{
    Q_UNUSED(unit);
    return eachxOf(record, nullptr);
}

} // namespace nutrition
