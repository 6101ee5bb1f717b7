#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tools {

// A version in dotted form ("5.1.178"): its parts as numbers. Nothing for a
// text that is not one (empty, letters, an empty part, a part too large).
std::optional<std::vector<int>> parseVersion(const QString& text);

// Compares two versions part by part as numbers, a missing part counting as 0
// ("5.1" equals "5.1.0", "5.1.10" is newer than "5.1.9"): below 0 when `a` is
// older, 0 when equal, above 0 when `a` is newer.
int compareVersions(const std::vector<int>& a, const std::vector<int>& b);

} // namespace tools
