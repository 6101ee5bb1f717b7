#include "nutrition/MeasureChoice.h"

#include "nutrition/NutrientDatabaseBuilder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <stdexcept>

namespace nutrition {

namespace {

// Field positions (0-based) of the weight table.
constexpr int kWeightNdb = 0;
constexpr int kWeightSeq = 1;
constexpr int kWeightAmount = 2;
constexpr int kWeightDesc = 3;
constexpr int kWeightGrams = 4;
constexpr int kWeightMinFields = 5;

bool startsWithWord(const QString& lower, const char* word)
{
    const QLatin1String w(word);
    if (!lower.startsWith(w))
        return false;
    if (lower.size() == w.size())
        return true;
    const QChar next = lower[w.size()];
    return !next.isLetter();
}

// Kinds of volume, best first: -1 for a measure that is not a volume.
int volumeRank(const QString& desc)
{
    const QString lower = desc.toLower();
    if (startsWithWord(lower, "cup") || startsWithWord(lower, "cups"))
        return 0;
    if (startsWithWord(lower, "tbsp") || startsWithWord(lower, "tablespoon") ||
        startsWithWord(lower, "tablespoons"))
        return 1;
    if (startsWithWord(lower, "tsp") || startsWithWord(lower, "teaspoon") ||
        startsWithWord(lower, "teaspoons"))
        return 2;
    if (startsWithWord(lower, "fl oz"))
        return 3;
    return -1;
}

// Measures that stand for one whole piece of the food.
const char* const kPieceWords[] = {
    "clove",   "cloves",   "fruit",  "whole",    "each",      "item",   "piece",   "pieces",
    "stalk",   "stalks",   "stick",  "slice",    "slices",    "head",   "ear",     "leaf",
    "leaves",  "sprig",    "sprigs", "link",     "patty",     "strip",  "strips",  "breast",
    "thigh",   "drumstick", "wing",  "egg",      "bagel",     "muffin", "tortilla", "roll",
    "bun",     "biscuit",  "cookie", "cracker",  "pepper",    "potato", "tomato",  "italian tomato",
    "plum tomato", "can",  "package", "jar",     "envelope",  "packet", "container", "bar",
    "sheet",   "fillet",   "steak",  "chop",     "loaf",      "shell",  "spear",   "bulb",
    "root",    "carrot",   "onion",  "banana",   "apple",     "lemon",  "lime",    "orange",
    "frank",   "sausage",  "tablet", "square",   "pod",       "radish", "shallot", "scallion",
    "avocado", "peach",    "pear",   "plum",     "kiwifruit", "mango",  "nectarine", "apricot"};

bool hasWordNear(const QString& lower, const char* word)
{
    // One of the first three words of the description.
    static const QRegularExpression separators(QStringLiteral("[^a-z-]+"));
    const QStringList words = lower.left(40).split(separators, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size() && i < 3; ++i) {
        if (words[i] == QLatin1String(word))
            return true;
    }
    return false;
}

// Kinds of count, best first: a medium piece, a piece of no stated size, a large
// one, a small one; -1 for a measure that is not one piece of the food.
int countRank(const QString& desc)
{
    const QString lower = desc.toLower();
    if (volumeRank(desc) >= 0 || lower.contains(QLatin1String("yield")) ||
        lower.contains(QLatin1String("serving")) || startsWithWord(lower, "oz") ||
        startsWithWord(lower, "lb"))
        return -1;
    if (lower.startsWith(QLatin1String("extra")) || lower.startsWith(QLatin1String("jumbo")))
        return 5;
    if (hasWordNear(lower, "medium"))
        return 0;
    if (hasWordNear(lower, "large"))
        return 2;
    if (hasWordNear(lower, "small"))
        return 3;
    for (const char* word : kPieceWords) {
        if (startsWithWord(lower, word))
            return 1;
    }
    return -1;
}

bool isWholeCount(double amount)
{
    return amount >= 1 && amount <= 99 && std::floor(amount) == amount;
}

double rounded(double grams)
{
    return std::round(grams * 100.0) / 100.0;
}

// Measure words spelt out, as the analysis looks for them.
QString spelledOut(const QString& desc)
{
    const QString lower = desc.toLower();
    if (startsWithWord(lower, "tbsp"))
        return QStringLiteral("tablespoon") + desc.mid(4);
    if (startsWithWord(lower, "tsp"))
        return QStringLiteral("teaspoon") + desc.mid(3);
    return desc;
}

// A measure's description for one unit of it: a note in brackets that tells the
// size of the listed amount ("(4 fl oz)" of half a cup) no longer holds and goes.
QString oneUnit(const HouseholdWeight& w)
{
    if (w.amount == 1)
        return w.desc;
    static const QRegularExpression bracket(QStringLiteral("\\s*\\([^)]*\\)"));
    return QString(w.desc).remove(bracket);
}

StoredMeasure volumeMeasure(const HouseholdWeight& w, double purchased)
{
    return {QStringLiteral("1 ") + spelledOut(oneUnit(w)), rounded(w.grams / w.amount * purchased)};
}

StoredMeasure countMeasure(const HouseholdWeight& w, double purchased)
{
    if (isWholeCount(w.amount))
        return {QStringLiteral("xx%1 %2").arg(int(w.amount)).arg(w.desc),
                rounded(w.grams * purchased)};
    return {QStringLiteral("xx1 ") + oneUnit(w), rounded(w.grams / w.amount * purchased)};
}

StoredMeasure plainMeasure(const HouseholdWeight& w, double purchased)
{
    return {QStringLiteral("1 ") + oneUnit(w), rounded(w.grams / w.amount * purchased)};
}

// The entry of the best rank (the lowest; -1 is none), the first of equal ones.
std::optional<HouseholdWeight> bestByRank(const std::vector<HouseholdWeight>& weights,
                                          int (*rank)(const QString&))
{
    std::optional<HouseholdWeight> best;
    int bestRank = -1;
    for (const HouseholdWeight& w : weights) {
        const int r = rank(w.desc);
        if (r >= 0 && (bestRank < 0 || r < bestRank)) {
            bestRank = r;
            best = w;
        }
    }
    return best;
}

// The entry a request names: the first whose description begins with it, or,
// for "name@grams", that measure itself.
HouseholdWeight requested(const std::vector<HouseholdWeight>& weights, const QString& request)
{
    const qsizetype at = request.lastIndexOf(QLatin1Char('@'));
    if (at > 0) {
        bool ok = false;
        const double grams = request.mid(at + 1).trimmed().toDouble(&ok);
        if (!ok || grams <= 0)
            throw std::runtime_error(
                QStringLiteral("measure '%1' has no weight in grams").arg(request).toStdString());
        return {0, 1, request.left(at).trimmed(), grams};
    }
    for (const HouseholdWeight& w : weights) {
        if (w.desc.startsWith(request, Qt::CaseInsensitive))
            return w;
    }
    QStringList known;
    for (const HouseholdWeight& w : weights)
        known << QLatin1Char('\'') + w.desc + QLatin1Char('\'');
    throw std::runtime_error(QStringLiteral("no household measure begins with '%1' (there are %2)")
                                 .arg(request, known.isEmpty() ? QStringLiteral("none")
                                                               : known.join(QStringLiteral(", ")))
                                 .toStdString());
}

} // namespace

WeightTable readWeightTable(const QString& path)
{
    const QString content = readCodePageFile(path);

    WeightTable table;
    int lineNo = 0;
    for (QStringView rawLine : QStringView(content).split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty())
            continue;
        const QStringList fields = splitAbbrevLine(line);
        if (fields.size() < kWeightMinFields)
            throw AbbrevFormatError(lineNo, QStringLiteral("%1 fields instead of at least %2")
                                                .arg(fields.size())
                                                .arg(kWeightMinFields));
        bool ndbOk = false, seqOk = false, amountOk = false, gramsOk = false;
        HouseholdWeight w;
        const int ndb = fields[kWeightNdb].toInt(&ndbOk);
        w.seq = fields[kWeightSeq].toInt(&seqOk);
        w.amount = fields[kWeightAmount].toDouble(&amountOk);
        w.desc = fields[kWeightDesc].trimmed();
        w.grams = fields[kWeightGrams].toDouble(&gramsOk);
        if (!ndbOk || !seqOk || !amountOk || !gramsOk || w.desc.isEmpty())
            throw AbbrevFormatError(lineNo, QStringLiteral("not a household measure"));
        // A measure of nothing weighs nothing useful; it is left out.
        if (w.amount <= 0 || w.grams <= 0)
            continue;
        table[ndb].push_back(w);
    }
    return table;
}

MeasurePair chooseMeasures(const std::vector<HouseholdWeight>& weights, double refusePct,
                           const MeasureRequest& request)
{
    // The weight table gives edible grams; the analysis takes refuse off every
    // household weight, so it is stored as purchased.
    const double purchased = refusePct > 0 && refusePct < 100 ? 100.0 / (100.0 - refusePct) : 1.0;

    std::optional<HouseholdWeight> volume = request.volume.isEmpty()
                                                ? bestByRank(weights, volumeRank)
                                                : requested(weights, request.volume);
    std::optional<HouseholdWeight> count;
    if (request.count.isEmpty())
        count = bestByRank(weights, countRank);
    else if (request.count != QLatin1String("-")) // "-": no count for this food
        count = requested(weights, request.count);

    MeasurePair pair;
    if (volume)
        pair.first = volumeMeasure(*volume, purchased);
    if (count) {
        const StoredMeasure measure = countMeasure(*count, purchased);
        if (pair.first)
            pair.second = measure;
        else
            pair.first = measure;
    }
    if (!pair.second) {
        // No count: a volume of another kind, else the other entries in their order,
        // fill what is still empty.
        const int firstRank = volume ? volumeRank(volume->desc) : -1;
        std::vector<const HouseholdWeight*> others;
        for (const HouseholdWeight& w : weights) {
            const int rank = volumeRank(w.desc);
            if (rank >= 0 && rank != firstRank)
                others.push_back(&w);
        }
        for (const HouseholdWeight& w : weights) {
            if (volumeRank(w.desc) < 0 && (!count || w.desc != count->desc))
                others.push_back(&w);
        }
        for (const HouseholdWeight* other : others) {
            const StoredMeasure measure = volumeRank(other->desc) >= 0
                                              ? volumeMeasure(*other, purchased)
                                              : plainMeasure(*other, purchased);
            if (!pair.first) {
                pair.first = measure;
            } else if (measure.desc != pair.first->desc) {
                pair.second = measure;
                break;
            }
        }
    }
    if (!pair.first) {
        // Nothing to weigh by: one ounce still lets weights apply.
        pair.first = StoredMeasure{QStringLiteral("1 oz"), rounded(28.35 * purchased)};
    }
    return pair;
}

} // namespace nutrition
