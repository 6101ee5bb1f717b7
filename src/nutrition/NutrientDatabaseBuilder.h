#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace nutrition {

// An abbreviated-file line that cannot be read, with its 1-based line number.
class AbbrevFormatError : public std::runtime_error
{
public:
    AbbrevFormatError(int line, const QString& what);
    int line() const { return m_line; }

private:
    int m_line;
};

// Splits one line of the abbreviated file into its fields: "^" between fields,
// text fields enclosed in "~". An empty field (or "~~") reads as a null string.
QStringList splitAbbrevLine(const QString& line);

// Builds the nutrient database at `outPath` from the abbreviated file at
// `abbrevPath`, protected with `password`. The records keep the file's order.
// The file is written under a temporary name and moved into place at the end,
// so an existing database is replaced whole or not at all. Returns the number of
// records; throws AbbrevFormatError, store::DbError or std::runtime_error.
int buildNutritionDatabase(const QString& abbrevPath, const QString& outPath,
                           const QString& password);

} // namespace nutrition
