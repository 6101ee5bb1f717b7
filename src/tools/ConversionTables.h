#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tools {

// The reference tables' file in the install folder (an SQLite file, opened
// without a password).
inline const QString kConversionFile = QStringLiteral("Conversion.mdb");
// Its readable source in the project's data folder.
inline const QString kConversionSource = QStringLiteral("conversion.txt");

// One of the five tables: the button that shows it, the word of its name
// ("Conversion_" + word) and the widths of its columns in twips.
struct ConversionTableInfo
{
    QString button;
    QString word;
    std::vector<int> widthsTwips;

    QString table() const { return QStringLiteral("Conversion_") + word; }
};

// The five tables in the order of their buttons.
const std::vector<ConversionTableInfo>& conversionTables();

// The table a name gives: its word or its full name, letter case ignored;
// nullptr when none.
const ConversionTableInfo* findConversionTable(const QString& name);

// A table's columns and rows as text, in stored order.
struct TableRows
{
    QStringList columns;
    std::vector<QStringList> rows;

    bool isEmpty() const { return columns.isEmpty(); }
};

// A whole table of the database file; empty when the file or the table is
// missing or cannot be read.
TableRows readConversionTable(const QString& databasePath, const QString& table);

// A named table of the source text.
struct SourceTable
{
    QString name;
    TableRows content;
};

// Reads the source text: "[Table]" opens a table, its first line names the
// columns, every further line is a row, fields are separated by tabs, lines
// beginning with # are notes. A row whose field count differs from its
// table's, or a line outside a table, throws store::DbError naming the line.
std::vector<SourceTable> parseConversionSource(const QString& text);

// Builds the database file from the source file. An existing file is left as
// it is (false); the file is built beside and renamed into place, so a failure
// leaves none. Failures throw store::DbError.
bool buildConversionDatabase(const QString& sourceFile, const QString& databasePath);

} // namespace tools
