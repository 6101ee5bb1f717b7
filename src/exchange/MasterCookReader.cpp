#include "exchange/MasterCookReader.h"

#include "exchange/CategoryMatch.h"
#include "exchange/LineReader.h"
#include "units/MeasureWords.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"

#include <QRegularExpression>

namespace exchange {

namespace {

constexpr int kAmountWidth = 8;   // columns 1 to 8
constexpr int kMeasureStart = 10; // columns 11 to 22 (0-based start)
constexpr int kMeasureWidth = 12;
constexpr int kWordsStart = 24; // column 25

const QLatin1String kServingsLabel("Serving Size  :");
const QLatin1String kPrepTimeLabel("Preparation Time :");
const QLatin1String kAuthorLabel("Recipe By");

// The first line at or after `from` that is neither empty nor only spaces; 0
// when there is none.
int nextTextLine(const RecipeBlock& block, int from)
{
    for (int n = qMax(from, 1); n <= block.storedLines(); ++n) {
        if (!isBlank(block.line(n)))
            return n;
    }
    return 0;
}

bool isSeparator(QStringView line)
{
    return line.contains(QLatin1String("- - - - - -")) || line.contains(QLatin1String("_____"));
}

} // namespace

bool isMasterCookMarker(QStringView line)
{
    return line.contains(QLatin1String("*  Exported from  MasterCook")) ||
           line.contains(QLatin1String("* Exported from MasterCook"));
}

void MasterCookReader::skipPreamble()
{
    while (!m_lines.atEnd()) {
        if (isMasterCookMarker(m_lines.readLine()))
            return;
    }
}

bool MasterCookReader::GetNextRecipe(RecipeBlock& block)
{
    block.clear();
    if (m_lines.atEnd())
        return false;
    while (!m_lines.atEnd()) {
        QString line = m_lines.readLine();
        if (isMasterCookMarker(line)) {
            block.append(QString());
            break;
        }
        block.append(line);
    }
    return true;
}

QString convertMasterCookAmount(const QString& line)
{
    return convertLeadingFraction(line, kAmountWidth, kAmountWidth);
}

QString commaForDashes(QString words)
{
    // The spaces before "--" go with it, so that "onion, chopped" comes back as
    // it was written and not "onion ,".
    static const QRegularExpression dashes(QStringLiteral(" *--"));
    return words.replace(dashes, QStringLiteral(","));
}

units::IngredientRow MasterCookRow(const QString& line)
{
    QString text = convertMasterCookAmount(line);
    text = text.left(kWordsStart) + commaForDashes(text.mid(kWordsStart));
    text.replace(QLatin1String("--"), QLatin1String(","));
    text.replace(QLatin1String("==="), QLatin1String("***"));
    units::IngredientRow row;
    row.quantity = text.left(kAmountWidth).trimmed();
    row.words = importedWords(text.mid(kWordsStart));
    if (keepUnreadableQuantity(row, QStringView(line).left(kAmountWidth),
                               QStringView(line).left(kWordsStart)))
        return row;
    // A measure that begins before its columns or runs past them (the amount
    // or the words are out of place) is taken with the columns around it, so
    // that none of it falls between the fields.
    const bool outOfColumns = !QStringView(text).mid(kAmountWidth, 2).trimmed().isEmpty() ||
                              !QStringView(text).mid(kWordsStart - 2, 2).trimmed().isEmpty();
    const QStringView word =
        outOfColumns ? QStringView(text).mid(kAmountWidth, kWordsStart - kAmountWidth).trimmed()
                     : QStringView(text).mid(kMeasureStart, kMeasureWidth).trimmed();
    const units::MeasureWord measure = units::readMeasure(word);
    row.unit = measure.unit;
    if (!measure.known) {
        prependWords(row, word);
    } else if (measure.count != 1) {
        // "1 dozen eggs" is 12 eggs; no amount counts one dozen.
        const QString amount = units::FractionToDecimal(row.quantity, kFileDecimalPoint);
        const auto value =
            amount.isEmpty() ? std::optional<double>(1) : units::readNumber(amount, kFileDecimalPoint);
        if (value)
            row.quantity = units::formatPlain(*value * measure.count, kFileDecimalPoint);
        else
            prependWords(row, word);
    }
    return row;
}

std::optional<editor::RecipeDraft> AnalyseMCRecipe(const RecipeBlock& block,
                                                   const AnalysisContext& context)
{
    const int titleLine = nextTextLine(block, 1);
    if (titleLine == 0)
        return std::nullopt;
    const int authorLine = nextTextLine(block, titleLine + 1);
    if (authorLine == 0 || !withoutLeadingSpaces(block.line(authorLine)).startsWith(kAuthorLabel))
        return std::nullopt;
    const int servingsLine = authorLine + 1;
    const QString& servings = block.line(servingsLine);
    if (!withoutLeadingSpaces(servings).startsWith(kServingsLabel))
        return std::nullopt;

    editor::RecipeDraft draft;
    draft.title = block.line(titleLine).trimmed();
    draft.servingsText = servings.mid(15, 5).trimmed(); // columns 16 to 20
    const qsizetype prep = servings.indexOf(kPrepTimeLabel, 15);
    if (prep >= 0)
        draft.prepTime = servings.mid(prep + kPrepTimeLabel.size());

    // Category lines: up to two names each, the first in the 30 columns after the
    // first line's colon, the second from the thirtieth of them on.
    const int firstCategoryLine = servingsLine + 1;
    const qsizetype p = block.line(firstCategoryLine).indexOf(u':') + 1; // 1-based, 0 if none
    QStringList names;
    int h = firstCategoryLine;
    for (;; ++h) {
        const QString& line = block.line(h);
        if (line.startsWith(QLatin1String("  Amount")))
            break;
        if (line.size() < 4 || line.size() < p + 4) {
            ++h;
            break;
        }
        // A comma inside a name is matched as a space.
        const QString first = line.mid(p, 30).trimmed();
        const QString second = line.mid(p + 29).trimmed();
        names << first;
        if (!second.isEmpty())
            names << second;
    }
    const CategoryStyle filed = MatchCategoryStyle(names, context.categories, context.styles);
    draft.categoryName = filed.category;
    draft.styleName = filed.style;

    // The table: two lines under the header (one more when another empty line
    // stood before the header), up to an empty line or one of a single space.
    int n = block.line(h + 2).startsWith(QLatin1String("---")) ? h + 3 : h + 2;
    const int limit = block.ingredientLimit();
    for (; n <= limit; ++n) {
        const QString& line = block.line(n);
        if (line.isEmpty() || line == QLatin1String(" "))
            break;
        draft.ingredients << MasterCookRow(line);
    }

    // Directions: lines as they stand, each followed by a space; separator lines
    // are left out; a blank line after an appended line makes a paragraph break.
    QString directions;
    bool previousAppended = false;
    for (int k = n; k <= block.lineCount(); ++k) {
        const QString& line = block.line(k);
        const bool blank = line.isEmpty() || line == QLatin1String("  ");
        if (!line.isEmpty() && !isSeparator(line) && (k == n || !blank || !previousAppended)) {
            directions += line;
            directions += QLatin1Char(' ');
            previousAppended = true;
        } else if (isSeparator(line) || (line.isEmpty() && (k == n || !previousAppended))) {
            previousAppended = false;
        } else {
            directions += kParagraphBreak;
            previousAppended = false;
        }
    }
    directions += block.line(authorLine);
    directions += kParagraphBreak;
    draft.directions = cutLastFour(directions);
    keepNamesInDirections(draft, filed, context);
    return draft;
}

} // namespace exchange
