/*
 * Turns dotted version texts into lists of integers and ranks two such lists; comparing numbers
 * keeps 10 above 9, which a text comparison would reverse.
 */
#include "tools/VersionNumber.h"

#include <QStringList>

#include <algorithm>

namespace tools {

std::optional<std::vector<int>> parseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::vector<int> parts;
    for (const QString& part : trimmed.split(QLatin1Char('.'))) {
        // Nine digits at most keep a part within 999999999, which fits an int. The digits are
        // tested one by one because toInt would also accept a sign, as in "+5".
        if (part.isEmpty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(),
                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            return std::nullopt;
        parts.push_back(part.toInt());
    }
    return parts;
}

int compareVersions(const std::vector<int>& a, const std::vector<int>& b)
{
    const size_t count = std::max(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        const int left = i < a.size() ? a[i] : 0;
        const int right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace tools
