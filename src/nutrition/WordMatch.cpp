/*
 * Picks the food description that best fits an ingredient's words. FirstWord() cuts a search key
 * and side words from the ingredient text, addHintWords() extends a word list with terms that
 * descriptions tend to use, and chooseCandidate() gives every description a score and returns the
 * position of the best. Hints count only if they are added before the scoring. The functions share
 * no state; FirstWord() and addHintWords() change their arguments.
 */
#include "nutrition/WordMatch.h"

#include "units/QuantityNotation.h"

#include <array>

namespace nutrition {

namespace {

const QChar kSpace = QLatin1Char(' ');
const QChar kComma = QLatin1Char(',');

bool isOneOf(const QString& word, std::initializer_list<const char*> list)
{
    for (const char* entry : list) {
        if (word == QLatin1String(entry))
            return true;
    }
    return false;
}

// First words that only qualify the food; the key is then the second word.
bool isLeadingQualifier(const QString& word)
{
    return isOneOf(word.trimmed().toLower(), {"red", "green", "yellow", "sour", "cheddar", "fresh",
                                              "cold", "hot", "black", "bay", "dry"});
}

// Words that tell how a raw food is cut or sized.
bool isPreparationWord(const QString& lowerWord)
{
    // Compared as it stands, so the caller must pass the word trimmed and in lower case.
    return isOneOf(lowerWord, {"large", "small", "medium", "chopped", "minced", "steak", "fillet",
                               "diced", "cored", "green", "sliced", "cut", "uncooked", "whole",
                               "bell", "peeled", "trimmed", "shredded", "ripe"});
}

// Position of the next space (or comma, when `commas` is set and the position is
// above `minComma`) from `from` on; the text's length when there is none.
qsizetype nextSeparator(const QString& text, qsizetype from, qsizetype minComma)
{
    // `from` may lie beyond the end, as when FirstWord() steps past the last separator; the loop
    // is then skipped and the length returned.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == kSpace || (text[i] == kComma && i > minComma))
            return i;
    }
    return text.size();
}

} // namespace

QString removeExtraSpaces(const QString& strString)
{
    return units::CompressSpaces(strString);
}

// The text before the first comma stays whole, spaces included; after it, spaces and commas both
// separate, and pieces under three characters are dropped. "Green beans, 2% raw" gives "Green
// beans" and "raw". Without a comma the whole text is the only entry.
WordList ParseString(const QString& StringToParse)
{
    WordList list;
    const qsizetype a = StringToParse.indexOf(kComma);
    if (a < 0) {
        list << StringToParse;
        return list;
    }
    list << StringToParse.left(a);
    qsizetype start = a;
    for (qsizetype i = a; i < StringToParse.size(); ++i) {
        if (StringToParse[i] == kSpace || StringToParse[i] == kComma) {
            const QString piece = StringToParse.mid(start, i - start).trimmed();
            if (piece.size() > 2)
                list << piece;
            start = i + 1;
        }
    }
    const QString rest = StringToParse.mid(start).trimmed();
    if (rest.size() > 2)
        list << rest;
    return list;
}

QString FirstWord(QString& Line, WordList& Parts)
{
    // Lets the last word end at a separator like the others. The caller's text keeps this space,
    // and so does the key where the whole line is returned.
    Line.append(kSpace);

    // A comma in the first position belongs to the first word.
    const qsizetype end1 = nextSeparator(Line, 0, 0);
    const QString first = Line.left(end1);
    if (first.isEmpty())
        return Line;

    const qsizetype end2 = nextSeparator(Line, end1 + 1, -1);
    const QString second =
        end1 + 1 <= Line.size() ? Line.mid(end1 + 1, end2 - end1 - 1) : QString();
    if (second.size() >= 3)
        Parts << second;

    const qsizetype end3 = nextSeparator(Line, end2 + 1, -1);
    const QString third = end2 + 1 <= Line.size() ? Line.mid(end2 + 1, end3 - end2 - 1) : QString();
    if (third.size() >= 3)
        Parts << third;

    // "Red onion chopped" puts onion, chopped and Red into `Parts` and returns "onion" as the key.
    // "Salt" alone returns "Salt" and adds nothing.
    if (!isLeadingQualifier(first)) {
        if (second.size() > 2)
            Parts << first;
        return first;
    }
    // A qualifier without a usable second word cannot give a key, so the whole line serves as one.
    if (second.size() < 3)
        return Line;
    Parts << first;
    return second;
}

// Cuts a single final "s" by spelling alone: "glass" becomes "glas". Comparisons hold because both
// sides are cut in the same way.
QString losePlural(const QString& word)
{
    if (!word.isEmpty() && word.back().toLower() == QLatin1Char('s'))
        return word.chopped(1);
    return word;
}

QString losePluralTrimmed(const QString& word)
{
    const QString trimmed = word.trimmed();
    if (!trimmed.isEmpty() && trimmed.back().toLower() == QLatin1Char('s'))
        return trimmed.chopped(1);
    // Returned untrimmed, so that the single space scoreDescription() uses for "no second word"
    // comes back unchanged.
    return word;
}

void addHintWords(WordList& list, const QString& firstDescription)
{
    // Most rules below test this count, not the growing list: "Pepper" alone gains "Black", while
    // "Pepper" with "Red" gains "Sweet".
    qsizetype n = list.size();
    const QString w1 = losePlural(list.value(0).trimmed());
    const QString pepper = QStringLiteral("Pepper");

    if (firstDescription != w1 && n < 2 && w1 != pepper)
        list << QStringLiteral("Fresh") << QStringLiteral("Raw");
    if (w1 == pepper && n == 1)
        list << QStringLiteral("Black");
    if (w1 == pepper && n == 2) {
        const QString second = list[1].trimmed().toUpper();
        if (isOneOf(second, {"RED", "GREEN", "BELL"}))
            list << QStringLiteral("Sweet");
    }
    if (w1 == QLatin1String("Green Pepper") || w1 == QLatin1String("Red Pepper"))
        list << QStringLiteral("Sweet");
    if (w1 == QLatin1String("Green Onion")) {
        // Replaces the whole list, including hints added above. With the count at 1 the loop below
        // does not run.
        list = WordList{QStringLiteral("Onion Green")};
        n = 1;
    }
    // Entries added here are not visited: the walk stops at the count taken above.
    for (qsizetype k = 1; k < n; ++k) {
        const QString e = list[k].trimmed();
        const QString lower = e.toLower();
        if (isPreparationWord(lower)) {
            list << QStringLiteral("Raw") << QStringLiteral("Fresh");
            if (e == QLatin1String("Bell"))
                list << QStringLiteral("Sweet");
        }
        if (lower == QLatin1String("raw"))
            list << QStringLiteral("Fresh");
        if (lower == QLatin1String("fresh"))
            list << QStringLiteral("raw");
    }
}

// The list "Onions", "raw" against "Onions, raw" scores 4: 2 for the equal first part, 1 for the
// equal second word and 1 because "raw" occurs in the description. With "Raw" it scores 3, as the
// second-word test heeds letter case.
int scoreDescription(const WordList& list, const QString& description)
{
    const qsizetype n = list.size();
    const WordList parts = ParseString(description);
    int score = 0;

    const QString s1 = losePlural(list.value(0).trimmed());
    const QString d1 = losePlural(parts.value(0));
    if (d1.compare(s1, Qt::CaseInsensitive) == 0)
        score += 2;

    const QString single = QStringLiteral(" ");
    const QString s2 = losePluralTrimmed(n >= 2 ? list[1] : single);
    const QString d2 = losePluralTrimmed(parts.size() >= 2 ? parts[1] : single);
    if (s2 != single && d2 == s2)
        score += 1;

    // Words count wherever they occur, even inside a longer word, and a word listed twice counts
    // twice. Hints therefore add weight to descriptions that contain them.
    for (qsizetype k = 1; k < n; ++k) {
        if (!list[k].isEmpty() && description.contains(list[k], Qt::CaseInsensitive))
            score += 1;
    }
    return score;
}

qsizetype chooseCandidate(const WordList& list, const std::vector<QString>& descriptions)
{
    qsizetype chosen = 0;
    int best = 0;
    for (size_t j = 0; j < descriptions.size(); ++j) {
        const int score = scoreDescription(list, descriptions[j]);
        // Only a higher score replaces the choice, so the earliest of equal descriptions wins and
        // the order of the input matters. If nothing scores, the result is 0; it is also 0 for an
        // empty input, which the caller must rule out before using it as an index.
        if (score > best) {
            best = score;
            chosen = qsizetype(j);
        }
    }
    return chosen;
}

} // namespace nutrition
