#pragma once

#include "legacy/Compression.h"
#include "store/Catalog.h"

#include <QChar>

namespace store {
class RecordSet;
}

namespace legacy {

class CompanionFile;

// Turns one row of a version-4 `CRecipe` into a row of the version-5 table:
// the named columns copied, every column from position 9 on copied one place
// to the right, the texts read from the companion data file and rebuilt.
class RecordConversion
{
public:
    RecordConversion(Compression& compression, CompanionFile& dataFile,
                     const store::TableDef& target, QChar decimalSeparator, FailureReport report);

    // Adds and saves the row of the source's current record. Any failure throws
    // and leaves nothing saved of the row.
    void convert(store::RecordSet& source, store::RecordSet& target);

private:
    void set(store::RecordSet& target, int position, const QVariant& value);
    void set(store::RecordSet& target, const QString& name, const QVariant& value);

    Compression& m_compression;
    CompanionFile& m_dataFile;
    const store::TableDef& m_target;
    QChar m_separator;
    FailureReport m_report;
};

// "Error in copying <title>" and the advice to amend or delete the recipe.
QString copyingFailedText(const QString& title);

} // namespace legacy
