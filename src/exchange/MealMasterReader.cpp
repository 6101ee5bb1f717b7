#include "exchange/MealMasterReader.h"

#include "exchange/CategoryMatch.h"
#include "exchange/LineReader.h"
#include "units/Fraction.h"

namespace exchange {

namespace {

// Columns of an ingredient line (0-based here): quantity 0-6, unit 8-9, words
// from 11. The right half of a two-column line starts at column 42 (41 here).
constexpr int kQuantityWidth = 7;
constexpr int kUnitStart = 8;
constexpr int kWordsStart = 11;
constexpr int kRightHalf = 41;

bool isQuantityChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u' ' || c == u'/' || c == u'.' || c == u',' ||
           c == u'-' || units::fractionFromGlyph(c).has_value();
}

QChar at(QStringView text, qsizetype i)
{
    return i < text.size() ? text[i] : QChar(u' ');
}

// One half of a line follows the ingredient columns: a quantity (right-aligned
// when `aligned`) or none, a blank, a unit code of letters or none, a blank.
bool fitsColumns(QStringView half, bool aligned = true)
{
    bool blankQuantity = true;
    for (int i = 0; i < kQuantityWidth; ++i) {
        const QChar c = at(half, i);
        if (!isQuantityChar(c))
            return false;
        if (c != u' ')
            blankQuantity = false;
    }
    if (aligned && !blankQuantity && at(half, kQuantityWidth - 1) == u' ')
        return false;
    if (at(half, kQuantityWidth) != u' ' || at(half, kWordsStart - 1) != u' ')
        return false;
    for (int i = kUnitStart; i < kUnitStart + 2; ++i) {
        const QChar c = at(half, i);
        if (c != u' ' && !c.isLetter())
            return false;
    }
    return true;
}

QStringView rightTrimmed(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The fields of a block's header lines, in the order of their slots.
enum HeaderField
{
    TitleField,
    CategoriesField,
    ServingsField,
    HeaderFieldCount
};

struct FieldLabel
{
    QLatin1StringView label;
    HeaderField field;
};

constexpr FieldLabel kFieldLabels[] = {
    {QLatin1StringView("Title:"), TitleField},
    {QLatin1StringView("Categories:"), CategoriesField},
    {QLatin1StringView("Servings:"), ServingsField},
    {QLatin1StringView("Yield:"), ServingsField},
};

struct LabelledField
{
    HeaderField field;
    QString value; // the text after the label, surrounding spaces removed
};

// A line that begins with a field label (after any spaces): the field and the
// text after the label.
std::optional<LabelledField> labelledField(QStringView line)
{
    const QStringView rest = withoutLeadingSpaces(line);
    for (const FieldLabel& label : kFieldLabels) {
        if (rest.startsWith(label.label, Qt::CaseInsensitive))
            return LabelledField{label.field, rest.sliced(label.label.size()).trimmed().toString()};
    }
    return std::nullopt;
}

bool isTitleLine(QStringView line)
{
    const auto labelled = labelledField(line);
    return labelled && labelled->field == TitleField;
}

// What the header lines of a block give: the three fields and the line the
// ingredients begin with.
struct MealMasterHeader
{
    QString fields[HeaderFieldCount];
    int ingredientsFrom = 0;
};

// Reads each field after its label wherever it stands among the header lines:
// from line 2 on, labelled lines and blank lines, up to the first other line (or
// a label seen before, which belongs to the recipe's text). Writers differ in
// the blank lines around the labels and may leave a label out. A block without
// any label is read in the fixed layout: title, categories and servings on lines
// 3, 4 and 5 from column 14, as far as those lines are not ingredient lines.
// The ingredients begin at the first line after the last field that is not
// blank.
MealMasterHeader readHeader(const RecipeBlock& block)
{
    MealMasterHeader header;
    const int limit = block.ingredientLimit();
    bool seen[HeaderFieldCount] = {};
    int last = 1; // the header line
    for (int n = 2; n <= limit; ++n) {
        const QString& line = block.line(n);
        if (isBlank(line))
            continue;
        auto labelled = labelledField(line);
        if (!labelled || seen[labelled->field])
            break;
        seen[labelled->field] = true;
        header.fields[labelled->field] = std::move(labelled->value);
        last = n;
    }
    if (last == 1) {
        constexpr int kFieldColumn = 13; // column 14
        for (int n = 3; n <= 5; ++n) {
            const QString& line = block.line(n);
            if (isIngredientLine(line) || isMealMasterHeading(line))
                break;
            const int field = n - 3;
            header.fields[field] = line.mid(kFieldColumn, field == ServingsField ? 2 : -1);
            last = n;
        }
    }
    int n = last + 1;
    while (n <= limit && isBlank(block.line(n)))
        ++n;
    header.ingredientsFrom = n;
    return header;
}

bool beginsHeadingOrMarker(QStringView line)
{
    return line.startsWith(QLatin1String("MMMMM")) || line.startsWith(QLatin1String("-----"));
}

} // namespace

bool isMealMasterHeader(QStringView line)
{
    const QStringView rest = withoutLeadingSpaces(line);
    if (!rest.startsWith(QLatin1String("MMMMM")) && !rest.startsWith(QLatin1String("-----")))
        return false;
    return rest.indexOf(QLatin1String("Meal-Master")) >= 0;
}

bool isMealMasterEndMarker(QStringView line)
{
    const QStringView text = rightTrimmed(line);
    if (text == QLatin1String("MMMMM"))
        return true;
    if (text.size() < 5)
        return false;
    for (const QChar c : text) {
        if (c != u'-')
            return false;
    }
    return true;
}

bool MealMasterReader::atEnd()
{
    return !m_nextHeader && m_lines.atEnd();
}

bool MealMasterReader::GetNextRecipe(RecipeBlock& block)
{
    block.clear();
    if (m_nextHeader) {
        block.append(*m_nextHeader);
        m_nextHeader.reset();
    } else {
        for (;;) {
            if (m_lines.atEnd())
                return false;
            QString line = m_lines.readLine();
            if (isMealMasterHeader(line)) {
                block.append(line);
                break;
            }
            if (m_afterRecipe && isTitleLine(line)) {
                block.append(QString());
                block.append(line);
                break;
            }
        }
    }
    m_afterRecipe = true;
    while (!m_lines.atEnd()) {
        QString line = m_lines.readLine();
        if (isMealMasterHeader(line)) {
            // A recipe that lacks its end marker ends where the next one begins.
            m_nextHeader = std::move(line);
            block.append(QString());
            break;
        }
        if (isMealMasterEndMarker(line)) {
            block.append(QString());
            break;
        }
        block.append(line);
    }
    return true;
}

QString ConvertFractionQty(const QString& line)
{
    return convertLeadingFraction(line, 9, kQuantityWidth);
}

bool isIngredientLine(QStringView line)
{
    return fitsColumns(line, false);
}

bool isMealMasterHeading(QStringView line)
{
    return line.startsWith(QLatin1String("MMMMM--")) || line.startsWith(QLatin1String("-------"));
}

QString MealMasterHeading(const QString& line)
{
    QString text = line.mid(5, 194);
    text.remove(QLatin1Char('-'));
    return QString(11, QLatin1Char(' ')) + QLatin1String("*** ") + text + QLatin1String(" ***");
}

units::IngredientRow MealMasterRow(const QString& line)
{
    units::IngredientRow row;
    row.quantity = line.left(kQuantityWidth).trimmed();
    row.unit = line.mid(kUnitStart, 2);
    row.words = importedWords(line.mid(kWordsStart));
    return row;
}

std::optional<ColumnHalves> splitTwoColumns(const QString& line)
{
    const QStringView text(line);
    if (text.size() <= kRightHalf + kWordsStart)
        return std::nullopt;
    const QStringView left = text.left(kRightHalf);
    const QStringView right = text.sliced(kRightHalf);
    if (left.back() != u' ' || !fitsColumns(left) || !fitsColumns(right) ||
        right[kWordsStart] == u' ')
        return std::nullopt;
    ColumnHalves halves;
    if (!isBlank(left))
        halves.left = rightTrimmed(left).toString();
    halves.right = right.toString();
    return halves;
}

QStringList orderColumns(const QStringList& lines)
{
    QStringList ordered;
    QStringList lefts;
    QStringList rights;
    auto flush = [&] {
        ordered += lefts;
        ordered += rights;
        lefts.clear();
        rights.clear();
    };
    for (const QString& line : lines) {
        if (const auto halves = splitTwoColumns(line)) {
            if (!halves->left.isEmpty())
                lefts << halves->left;
            rights << halves->right;
            continue;
        }
        const bool heading = line.contains(QLatin1String("***"));
        if (!heading && !isBlank(line) && rightTrimmed(line).size() <= kRightHalf &&
            fitsColumns(line)) {
            // One ingredient in the left column (the right column may have ended).
            lefts << line;
            continue;
        }
        flush();
        ordered << line;
    }
    flush();
    return ordered;
}

editor::RecipeDraft AnalyseRecipe(const RecipeBlock& block, const AnalysisContext& context)
{
    const MealMasterHeader header = readHeader(block);
    editor::RecipeDraft draft;
    draft.title = header.fields[TitleField];
    const CategoryStyle filed =
        MatchCategoryStyle(header.fields[CategoriesField], context.categories, context.styles);
    draft.categoryName = filed.category;
    draft.styleName = filed.style;
    draft.servingsText = header.fields[ServingsField];

    // Ingredients: from the first line after the header lines to a blank line;
    // an empty line followed by a heading is kept (it gives an empty row, which
    // the save drops). A line that is not in the ingredient layout (text of a
    // recipe without ingredients) also ends them, so that it goes whole into the
    // directions.
    QStringList ingredientLines;
    const int limit = block.ingredientLimit();
    int n = header.ingredientsFrom;
    for (; n <= limit; ++n) {
        const QString& line = block.line(n);
        if (line == QLatin1String(" "))
            break;
        if (line.isEmpty()) {
            if (!beginsHeadingOrMarker(block.line(n + 1)))
                break;
            ingredientLines << line;
        } else if (isMealMasterHeading(line)) {
            ingredientLines << MealMasterHeading(line);
        } else if (isIngredientLine(line)) {
            ingredientLines << line;
        } else {
            break;
        }
    }
    for (const QString& line : orderColumns(ingredientLines)) {
        units::IngredientRow row = MealMasterRow(ConvertFractionQty(line));
        keepUnreadableQuantity(row, QStringView(line).left(kQuantityWidth),
                               QStringView(line).left(kWordsStart));
        draft.ingredients << row;
    }

    // Directions: every line from the one that ended the ingredients, followed by
    // a space; a later empty line or one of two spaces makes a paragraph break.
    QString directions;
    for (int k = n; k <= block.lineCount(); ++k) {
        const QString& line = block.line(k);
        if (k > n && (line.isEmpty() || line == QLatin1String("  "))) {
            directions += kParagraphBreak;
        } else {
            directions += line;
            directions += QLatin1Char(' ');
        }
    }
    draft.directions = cutLastFour(directions);
    keepNamesInDirections(draft, filed, context);
    return draft;
}

} // namespace exchange
