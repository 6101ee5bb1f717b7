#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace handheld {

// A conduit import file (CDI): the header, one line per field and one record
// line per record, Windows-1252 text with CR LF line ends.
struct CdiField
{
    enum Type { Text, Number };
    Type type = Text;
};

// One record's values in field order, already as text; text fields are written
// between double quotes, number fields bare.
using CdiRecord = QStringList;

// The file's bytes; `recordCount` is the count the header states.
QByteArray cdiBytes(const QList<CdiField>& fields, int recordCount,
                    const QList<CdiRecord>& records);

// Writes the file in place of any file of that name; false when it could not be
// written (the old file then stays).
bool writeCdiFile(const QString& path, const QByteArray& bytes);

// The records of a category or style list file: per line with a comma, the name
// (text) and the text after the comma (number). Lines without a comma have no
// name and number to give and are left out.
QList<CdiRecord> listFileRecords(const QString& listFile);

} // namespace handheld
