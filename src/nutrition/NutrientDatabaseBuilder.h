#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace nutrition {

// A line of a source file (the abbreviated file, the weight table, the food list)
// that cannot be read, with its 1-based line number.
class AbbrevFormatError : public std::runtime_error
{
public:
    AbbrevFormatError(int line, const QString& what, const QString& file = QString());
    int line() const { return m_line; }

private:
    int m_line;
};

// The whole text of a USDA file: plain code-page text, read as Windows-1252.
// Throws std::runtime_error when the file cannot be read.
QString readCodePageFile(const QString& path);

// Splits one line of the abbreviated file into its fields: "^" between fields,
// text fields enclosed in "~". An empty field (or "~~") reads as a null string.
QStringList splitAbbrevLine(const QString& line);

// The files a nutrient database is built from. Only the abbreviated file is
// needed; without the others the records keep the file's order, descriptions and
// household measures.
struct NutrientSources
{
    QString abbrev;   // ABBREV.txt
    QString weights;  // WEIGHT.txt: every household measure of every food
    QString foodList; // foods.txt: the reviewed list of everyday foods
};

// The abbreviated file with the weight table and the food list that lie beside it
// (WEIGHT.txt, foods.txt), each only when it exists.
NutrientSources sourcesBeside(const QString& abbrevPath);

// Builds the nutrient database at `outPath` from the abbreviated file at
// `abbrevPath` alone, protected with `password`. The records keep the file's order.
// The file is written under a temporary name and moved into place at the end,
// so an existing database is replaced whole or not at all. Returns the number of
// records; throws AbbrevFormatError, store::DbError or std::runtime_error.
int buildNutritionDatabase(const QString& abbrevPath, const QString& outPath,
                           const QString& password);

// The same from all the sources. With a food list, its foods come first in its
// order and under its descriptions, then every other food in the file's order.
// With a weight table, each food's two household measures are chosen from it
// (chooseMeasures). A food list that names a food the file lacks is refused.
int buildNutritionDatabase(const NutrientSources& sources, const QString& outPath,
                           const QString& password);

} // namespace nutrition
