#pragma once

#include <QString>
#include <QStringList>

namespace exchange {

// The lines of one recipe as read from an exchange file, numbered from 1. The
// fields and the ingredient list are looked for among the first kBlockLines
// lines; a longer recipe keeps its further lines, which the analysis reads as
// more directions, so that nothing of a long recipe is lost or split off.
// The element after the last stored line is always empty (lineCount()).
class RecipeBlock
{
public:
    static constexpr int kBlockLines = 198;

    void clear() { m_lines.clear(); }
    void append(const QString& line) { m_lines.append(line); }

    int storedLines() const { return int(m_lines.size()); }
    // One more than the number of stored lines: the empty element that closes
    // the block.
    int lineCount() const { return storedLines() + 1; }
    // The last line the ingredient list may take: the closing element, or line
    // kBlockLines of a longer recipe.
    int ingredientLimit() const { return qMin(lineCount(), kBlockLines); }

    // Line n (from 1); empty for any other n.
    const QString& line(int n) const
    {
        static const QString empty;
        return (n >= 1 && n <= storedLines()) ? m_lines.at(n - 1) : empty;
    }

private:
    QStringList m_lines;
};

} // namespace exchange
