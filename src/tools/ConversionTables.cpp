/*
 * Builds a database of conversion tables from a tab-separated text and reads single tables back as
 * strings. parseConversionSource() turns the text into tables, buildConversionDatabase() writes
 * them to a staging file and renames it into place, and readConversionTable() returns the rows in
 * the order they were inserted. Reading answers a database error with an empty result, while
 * parsing and building throw a DbError.
 */
#include "tools/ConversionTables.h"

#include "core/TextFile.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/OpenForReading.h"
#include "store/Query.h"
#include "store/Statement.h"

#include <QFile>
#include <QFileInfo>

namespace tools {

// The list is built on the first call and lives until the program ends, so the pointers
// findConversionTable() returns into it stay valid.
const std::vector<ConversionTableInfo>& conversionTables()
{
    static const std::vector<ConversionTableInfo> tables = {
        {QStringLiteral("British-US Cooking Terms"), QStringLiteral("Terms"), {2225, 2300}},
        {QStringLiteral("Metric - US Weights"), QStringLiteral("Weight"), {2225, 2300}},
        {QStringLiteral("Metric-US Volumes"), QStringLiteral("Volume"), {2225, 2300}},
        {QStringLiteral("Equivalent Measures"), QStringLiteral("Equiv"), {2225, 2300}},
        {QStringLiteral("Oven Temp Chart"), QStringLiteral("Heat"), {1300, 1100, 900, 1150}},
    };
    return tables;
}

// Accepts either the short word or the table name, in any letter case, and returns null when
// neither fits an entry.
const ConversionTableInfo* findConversionTable(const QString& name)
{
    for (const ConversionTableInfo& info : conversionTables()) {
        if (name.compare(info.word, Qt::CaseInsensitive) == 0 ||
            name.compare(info.table(), Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

TableRows readConversionTable(const QString& databasePath, const QString& table)
{
    TableRows result;
    // A missing file or a folder gives an empty result without an attempt to open it.
    if (!QFileInfo(databasePath).isFile())
        return result;
    try {
        store::Connection connection = store::openForReading(databasePath);
        if (!store::Catalog(connection).hasTable(table))
            return result;
        // buildConversionDatabase() inserts rows in the order of the source lines, and ordering by
        // rowid brings them back that way. Without it SQLite promises no order.
        store::Query query(connection, QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                           .arg(store::quoteIdentifier(table)));
        for (int column = 0; column < query.columnCount(); ++column)
            result.columns << query.columnName(column);
        while (query.next()) {
            QStringList row;
            // Values become text whatever their stored type; a NULL turns into an empty string.
            for (int column = 0; column < query.columnCount(); ++column)
                row << query.value(column).toString();
            result.rows.push_back(row);
        }
    } catch (const store::DbError&) {
        // Rows read before the error are dropped too, so the caller does not get part of a table.
        return {};
    }
    return result;
}

// Reads blocks made of a "[Name]" line, a line of column names and then the rows, with fields
// separated by tabs. Fields keep their spaces. A malformed line throws, so the caller gets either
// the complete list or none.
std::vector<SourceTable> parseConversionSource(const QString& text)
{
    std::vector<SourceTable> tables;
    QString all = text;
    // Otherwise the last field of each line in a file with Windows line ends would keep a carriage
    // return.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = all.split(QLatin1Char('\n'));
    // Counts from 1 and includes skipped lines, so that the number in an error message matches a
    // text editor's.
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString& line = lines[number - 1];
        // This comes before the split into fields, so a row made only of tabs, or one whose first
        // field begins with #, is skipped as well.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& why) {
            throw store::DbError(0, QStringLiteral("%1, line %2: %3")
                                        .arg(kConversionSource).arg(number).arg(why));
        };
        if (line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'))) {
            // For "[ Terms ]" this removes the brackets and then the inner spaces, leaving
            // "Terms".
            const QString name = line.trimmed().mid(1).chopped(1).trimmed();
            if (name.isEmpty())
                fail(QStringLiteral("a table without a name"));
            tables.push_back({name, {}});
            continue;
        }
        if (tables.empty())
            fail(QStringLiteral("a line before the first table"));
        // The reference holds for this pass only, since a later heading may make the vector move
        // its elements.
        TableRows& content = tables.back().content;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The first line after a heading names the columns. Splitting gives at least one field, so
        // the list is not empty for the lines that follow.
        if (content.columns.isEmpty()) {
            content.columns = fields;
            continue;
        }
        // Equal counts here let buildConversionDatabase() bind each row to a statement with one
        // mark per column.
        if (fields.size() != content.columns.size())
            fail(QStringLiteral("%1 fields where the table has %2 columns")
                     .arg(fields.size())
                     .arg(content.columns.size()));
        content.rows.push_back(fields);
    }
    return tables;
}

bool buildConversionDatabase(const QString& sourceFile, const QString& databasePath)
{
    // An existing database is left untouched; false tells the caller that nothing was built.
    if (QFileInfo::exists(databasePath))
        return false;
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        throw store::DbError(store::dberr::MissingFile,
                             QStringLiteral("Could not read '%1'.").arg(sourceFile));
    // Parsing finishes before a file is created, so an error in the source leaves nothing to clean
    // up.
    const std::vector<SourceTable> tables = parseConversionSource(core::decodeText(source.readAll()));

    const QString staging = databasePath + QStringLiteral(".new");
    // Clears away what an interrupted run may have left under this name.
    QFile::remove(staging);
    try {
        store::createDatabaseFile(staging);
        {
            // The inner block closes the connection before the file is renamed, or removed after
            // an error; Windows refuses both while a file is open. The transaction is declared
            // after the connection and so ends before it.
            store::Connection connection = store::Connection::open(staging);
            store::Catalog catalog(connection);
            store::Transaction transaction(connection);
            for (const SourceTable& table : tables) {
                store::TableDef def{table.name, {}, {}};
                // Columns are nullable text without a declared size, because the source gives only
                // their names.
                for (const QString& column : table.content.columns)
                    def.columns.push_back({column, store::ColumnType::Text, 0, true});
                catalog.createTable(def);
                QStringList names;
                for (const QString& column : table.content.columns)
                    names << store::quoteIdentifier(column);
                // The text is the same for each row of a table, so it is put together once and
                // only the values change.
                const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(store::quoteIdentifier(table.name),
                                                names.join(QStringLiteral(", ")),
                                                store::parameterMarks(names.size()));
                for (const QStringList& row : table.content.rows) {
                    QVariantList values;
                    for (const QString& field : row)
                        values << field;
                    connection.execute(insert, values);
                }
            }
            transaction.commit();
        }
        // QFile::rename() does not overwrite, so a database that appeared under the final name in
        // the meantime makes this fail instead of being replaced.
        if (!QFile::rename(staging, databasePath))
            throw store::DbError(0, QStringLiteral("%1 could not be put in place.")
                                        .arg(QFileInfo(databasePath).fileName()));
    } catch (...) {
        // Whatever failed, the staging file goes and the caller gets the original exception.
        QFile::remove(staging);
        throw;
    }
    return true;
}

} // namespace tools
