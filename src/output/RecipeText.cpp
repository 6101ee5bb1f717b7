/*
 * Turns recipe data into the lines of text that are printed or mailed. For wrapping,
 * prepareForWrapping reduces breaks and control characters to break pairs and spaces, WordFlow
 * hands out words from the front, and wrapWords joins them while the caller's test accepts the
 * line. Only that test knows whether a line is limited by width or by character count.
 */
#include "output/RecipeText.h"

#include "editor/RecipeView.h"
#include "units/Number.h"

#include <cmath>

namespace output {

namespace {

// Marks a line break once the text is prepared; no other control character is
// left in it by then.
constexpr char16_t kBreak = u'\n';
const QString kBreakPair = QString(2, QChar(kBreak));

// LF CR, unlike CR LF, counts as two breaks. A text can at most double in length, when it is all
// breaks, and reserve() allows for that.
QString prepareForWrapping(const QString& text)
{
    QString prepared;
    prepared.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            prepared += kBreakPair;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // CR LF is one line break
        } else if (c.unicode() < 0x20) {
            prepared += QLatin1Char(' ');
        } else {
            prepared += c;
        }
    }
    return prepared;
}

// Takes words off the front of a prepared text.
class WordFlow
{
public:
    explicit WordFlow(QString text)
        : m_text(std::move(text)), m_nextBreak(m_text.indexOf(kBreakPair))
    {
    }

    bool usedUp() const { return m_pos >= m_text.size(); }

    // Moves m_pos behind the word it gives, and behind the break pair too if a break ended the
    // word. An empty word means that a break stood right at the start, or that no text was left
    // after the spaces.
    QString next()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
        qsizetype end = m_text.indexOf(QLatin1Char(' '), m_pos);
        if (end < 0)
            end = m_text.size();
        // The known break is looked up again only once m_pos has passed it, which saves a scan of
        // the remaining text for each word.
        if (m_nextBreak >= 0 && m_nextBreak < m_pos)
            m_nextBreak = m_text.indexOf(kBreakPair, m_pos);
        const qsizetype brk = m_nextBreak;
        if (brk >= 0 && brk < end) {
            // The part after the break goes back to the front of the text.
            const QString word = m_text.mid(m_pos, brk - m_pos);
            m_pos = brk + 2;
            return word;
        }
        const QString word = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return word;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_nextBreak; // the next break at or after m_pos; -1 when none is left
};

// A number with a whole-number format ("##0", "####0"): rounded half away
// from zero.
QString whole(double value)
{
    // NaN and infinity have no whole-number form and would make the cast below undefined.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = std::round(value);
    return QString::number(qint64(rounded == 0 ? 0 : rounded));
}

// Zero, negative or NaN energy gives 0 instead of a division. An amount of 25 with factor 400 and
// energy 200 gives 50. Shares are rounded one by one, so they need not add up to 100.
QString share(double amount, double factor, double energy)
{
    return whole(energy > 0 ? amount * factor / energy : 0);
}

} // namespace

// With a limit of 3 characters, "a b c" gives the line "a b" and last "c", while "a b" gives the
// line "a b" and an empty last. Each round takes at least one step through the text, so the loop
// ends even if fits refuses everything.
WrappedText wrapWords(const QString& text, const std::function<bool(const QString&)>& fits)
{
    WrappedText wrapped;
    WordFlow flow(prepareForWrapping(text));
    QString pending = flow.next();
    while (!flow.usedUp()) {
        QString line = pending;
        pending.clear();
        while (true) {
            const QString word = flow.next();
            if (word.isEmpty())
                break;
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // An empty line takes its word without asking fits, and a word carried over in pending
            // is not tested alone either; without this an overlong word would never be placed.
            if (!line.isEmpty() && !fits(longer)) {
                pending = word;
                break;
            }
            line = longer;
        }
        wrapped.lines << line;
    }
    wrapped.last = pending;
    return wrapped;
}

QString WrapTextMail(const QString& text, bool html)
{
    const WrappedText wrapped =
        wrapWords(text, [](const QString& line) { return line.size() <= kMailLineLength; });
    const QString lineEnd = html ? QStringLiteral("<br>") : QStringLiteral("\r\n");
    // Lines are measured as typed and escaped afterwards: their lengths are
    // those of the text the reader sees.
    const auto shown = [html](const QString& line) { return html ? line.toHtmlEscaped() : line; };
    QString out;
    for (const QString& line : wrapped.lines)
        out += shown(line) + lineEnd;
    return out + shown(wrapped.last);
}

// "1 1/2" has 5 characters and gets 2 spaces; a text of 7 or more stays whole.
QString paddedQuantity(const QString& quantity)
{
    return QString(std::max<qsizetype>(0, 7 - quantity.size()), QLatin1Char(' ')) + quantity;
}

// Spaces around the number are ignored only for the test; the text is shown as typed. Of the unit,
// the last two characters are kept.
QString ovenPart(const QString& ovenText, const QString& ovenUnit)
{
    if (!units::readNumber(ovenText.trimmed(), QLatin1Char('.')))
        return QStringLiteral("   ");
    return QStringLiteral("    Oven Temperature : ") + ovenText + ovenUnit.right(2);
}

QString yieldLine(const QString& servingsText)
{
    return QStringLiteral("Yield: ") + servingsText + QStringLiteral(" Servings");
}

QString preparationLine(const editor::RecipeView& view)
{
    return QStringLiteral("Preparation Time : ") + view.prepTime +
           ovenPart(view.ovenText, view.ovenUnit);
}

QString recipeIdLine(qint64 recipeId)
{
    return QStringLiteral("Recipe ID: ") + QString::number(recipeId);
}

QString energyFigures(const editor::NutritionValues& values)
{
    const double energy = values[0];
    return whole(energy) + QStringLiteral(" calories of which ") + share(values[4], 400, energy) +
           QStringLiteral("% from Carb, ") + share(values[1], 400, energy) +
           QStringLiteral("% from Protein and ") + share(values[2], 900, energy) +
           QStringLiteral("% from Fat.");
}

// The figures follow the order of the labels, not of the array: fat is index 2 and protein index
// 1. The text starts with a bare number because kNutrientPrefix holds its label.
QString nutrientFigures(const editor::NutritionValues& values)
{
    return whole(values[2]) + QStringLiteral("g, Sat Fat: ") + whole(values[3]) +
           QStringLiteral("g, Carbohydrate: ") + whole(values[4]) + QStringLiteral("g, Protein: ") +
           whole(values[1]) + QStringLiteral("g, Fiber: ") + whole(values[5]) +
           QStringLiteral("g, Sodium: ") + whole(values[6]) + QStringLiteral("mg, Cholesterol: ") +
           whole(values[7]) + QStringLiteral("mg");
}

qsizetype listedIngredientCount(const editor::RecipeView& view)
{
    // Without any rows, size() - 1 would be -1.
    return std::max<qsizetype>(0, view.ingredients.size() - 1);
}

} // namespace output
