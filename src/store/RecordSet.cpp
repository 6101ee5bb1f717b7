/*
 * Walks one table through a list of rowids read up front, with m_pos as a 0-based index into it.
 * Reads go through the pending edits first, then a small cache of rows keyed by rowid, which is
 * refilled from the table on a miss. Edits and new rows wait in m_edits until update() writes
 * them, and leaving the row or changing the filter triggers that write. The list is rebuilt only
 * by the constructor and setFilter(), so a changed row keeps its place even if it no longer fits
 * the condition or order.
 */
#include "store/RecordSet.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/detail/ConnectionAccess.h"
#include "store/detail/Sqlite.h"

namespace store {

using detail::quoteIdentifier;

namespace {

QString noRow()
{
    return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");
}

} // namespace

RecordSet::RecordSet(Connection& connection, Select select)
    : m_connection(&connection), m_select(std::move(select))
{
    if (m_select.columns.isEmpty()) {
        // With no columns asked for, the table's own list is read. An unknown table gives no rows
        // here rather than an error, which is why an empty list is reported below as a missing
        // table.
        Query info(connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                   {m_select.table});
        while (info.next()) {
            const QString name = info.value(0).toString();
            if (!name.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive))
                m_columns << name; // the engine's own columns are not the table's
        }
        if (m_columns.isEmpty())
            throw DbError(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(m_select.table));
    } else {
        m_columns = m_select.columns;
    }
    buildKeyset();
}

RecordSet::~RecordSet() = default;

// Reads the matching rowids and resets the cursor to the first one. The keys are collected in a
// local list and swapped in only after the whole read succeeded, so a failing condition leaves the
// previous keys and position as they were.
void RecordSet::buildKeyset()
{
    QStringList conditions;
    QVariantList params;
    if (!m_select.where.isEmpty()) {
        // The parentheses keep an OR inside one condition from reaching into the other. Parameters
        // are bound by position, so they must be appended in the same order as the conditions: the
        // select's first, then the filter's.
        conditions << QLatin1Char('(') + m_select.where + QLatin1Char(')');
        params << m_select.params;
    }
    if (!m_filter.isEmpty()) {
        conditions << QLatin1Char('(') + m_filter + QLatin1Char(')');
        params << m_filterParams;
    }
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(m_select.table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ");
    if (!m_select.orderBy.isEmpty())
        sql += m_select.orderBy + QStringLiteral(", ");
    // The rowid as last sort key gives rows with equal sort values a fixed order.
    sql += QStringLiteral("rowid");

    std::vector<qint64> keys;
    sqlite3* db = detail::ConnectionAccess::handle(*m_connection);
    sqlite3_stmt* stmt = detail::prepare(db, sql);
    try {
        detail::bindAll(db, stmt, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(stmt, 0));
        detail::check(db, rc);
    } catch (...) {
        // The statement is finalized on both paths, because nothing else owns it.
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
    m_keys = std::move(keys);
    m_cache.clear();
    m_edits.clear();
    m_adding = false;
    m_deletedHere = false;
    // With no keys, position 0 is both BOF and EOF.
    m_pos = 0;
}

int RecordSet::position() const
{
    return (m_pos >= 0 && m_pos < recordCount()) ? m_pos + 1 : 0;
}

// Runs before every change of position. If the write throws, the caller has not yet touched m_pos,
// so the cursor stays on the row with its edits still pending.
void RecordSet::leaveRow()
{
    if (m_adding || !m_edits.empty())
        update();
    m_deletedHere = false;
}

void RecordSet::moveFirst()
{
    leaveRow();
    m_pos = 0;
}

void RecordSet::moveLast()
{
    leaveRow();
    // Computed after leaveRow(), which may have just appended a new row. An empty set gives -1,
    // which is BOF.
    m_pos = recordCount() - 1;
}

void RecordSet::moveNext()
{
    // Remembered first, because leaveRow() clears the flag. With keys A, B, C and B deleted at
    // index 1, C now sits at index 1, so moving on must not advance.
    const bool stay = m_deletedHere;
    leaveRow();
    if (stay)
        return; // the row after a deleted one has taken its place
    if (isEof())
        throw DbError(dberr::NoCurrentRow, noRow());
    ++m_pos;
}

void RecordSet::move(int count)
{
    leaveRow();
    m_pos = std::clamp(m_pos + count, -1, recordCount());
}

void RecordSet::moveTo(int row)
{
    leaveRow();
    // The clamp allows one step outside at either end: with 5 rows, 0 gives -1 (BOF) and 6 or more
    // gives 5 (EOF).
    m_pos = std::clamp(row - 1, -1, recordCount());
}

void RecordSet::requireRow() const
{
    if (m_pos < 0 || m_pos >= recordCount() || m_deletedHere)
        throw DbError(dberr::NoCurrentRow, noRow());
}

qint64 RecordSet::rowId() const
{
    requireRow();
    return m_keys[size_t(m_pos)];
}

int RecordSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(dberr::NoSuchField,
                  QStringLiteral("Item cannot be found in the collection: %1").arg(name));
}

QString RecordSet::fieldName(int position) const
{
    if (position < 0 || position >= fieldCount())
        throw DbError(dberr::NoSuchField,
                      QStringLiteral("Item cannot be found in the collection: %1").arg(position));
    return m_columns[position];
}

// Returns the stored values of the current row, without pending edits. The reference points into
// m_cache and lasts only until that entry is erased or the next miss clears the cache.
const std::vector<QVariant>& RecordSet::currentRow() const
{
    requireRow();
    const qint64 key = m_keys[size_t(m_pos)];
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;

    // Fetch a block of rows from the current one on.
    m_cache.clear();
    // The block stops at the end of the keys: with 50 rows, index 45 and a cache size of 20, it
    // asks for 5.
    const int count = std::max(1, std::min(m_cacheSize, recordCount() - m_pos));
    QStringList columns;
    for (const QString& column : m_columns)
        columns << quoteIdentifier(column);
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                            .arg(columns.join(QStringLiteral(", ")),
                                 quoteIdentifier(m_select.table), parameterMarks(count));
    QVariantList keys;
    for (int i = 0; i < count; ++i)
        keys << m_keys[size_t(m_pos + i)];
    Query query(*m_connection, sql, keys);
    while (query.next()) {
        std::vector<QVariant> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row.push_back(query.value(i + 1));
        // IN promises no order, so rows are filed under their rowid, which is column 0; that is
        // why the fields above start at i + 1.
        m_cache.emplace(query.value(0).toLongLong(), std::move(row));
    }
    found = m_cache.find(key);
    // The key was listed but the table no longer has the row, for instance after a delete made
    // outside this record set.
    if (found == m_cache.end())
        throw DbError(dberr::NoCurrentRow, QStringLiteral("The record has been deleted."));
    return found->second;
}

QVariant RecordSet::field(int position) const
{
    if (position < 0 || position >= fieldCount())
        throw DbError(dberr::NoSuchField,
                      QStringLiteral("Item cannot be found in the collection: %1").arg(position));
    const auto edited = m_edits.find(position);
    if (edited != m_edits.end())
        return edited->second;
    // A new row has nothing in the table yet, so a field not set reads as null, and a column
    // default shows only after update().
    if (m_adding)
        return QVariant();
    return currentRow()[size_t(position)];
}

QVariant RecordSet::field(const QString& name) const
{
    return field(columnIndex(name));
}

void RecordSet::setField(int position, const QVariant& value)
{
    if (position < 0 || position >= fieldCount())
        throw DbError(dberr::NoSuchField,
                      QStringLiteral("Item cannot be found in the collection: %1").arg(position));
    if (!m_adding)
        requireRow();
    m_edits[position] = value;
}

void RecordSet::setField(const QString& name, const QVariant& value)
{
    setField(columnIndex(name), value);
}

void RecordSet::addNew()
{
    leaveRow();
    m_adding = true;
    m_edits.clear();
}

void RecordSet::update()
{
    if (!m_adding && m_edits.empty())
        return;
    Row row;
    for (const auto& [position, value] : m_edits)
        row.set(m_columns[position], value);
    if (m_adding) {
        m_connection->execute(insertStatement(m_select.table, row));
        // The new rowid goes to the end of the keys whatever the sort order or filter says, and
        // the cursor moves onto it.
        m_keys.push_back(m_connection->lastInsertRowId());
        m_pos = recordCount() - 1;
    } else {
        requireRow();
        m_connection->execute(updateStatement(m_select.table, row, QStringLiteral("rowid = ?"),
                                              {m_keys[size_t(m_pos)]}));
    }
    // The cached copy holds the old values, so the next read must fetch the row again. The edits
    // are cleared only after a successful write.
    m_cache.erase(m_keys[size_t(m_pos)]);
    m_adding = false;
    m_edits.clear();
}

void RecordSet::deleteCurrent()
{
    // Pending edits are dropped, not written, since their row is about to go.
    m_adding = false;
    m_edits.clear();
    requireRow();
    const qint64 key = m_keys[size_t(m_pos)];
    m_connection->execute(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_select.table)),
        {key});
    m_cache.erase(key);
    m_keys.erase(m_keys.begin() + m_pos);
    // m_pos now indexes the following row, but the flag makes requireRow() refuse access until the
    // cursor is moved.
    m_deletedHere = true;
}

void RecordSet::setFilter(const QString& where, const QVariantList& params)
{
    // Pending edits must be written before the rebuild, which clears them.
    leaveRow();
    m_filter = where;
    m_filterParams = params;
    buildKeyset();
}

void RecordSet::setCacheSize(int rows)
{
    m_cacheSize = std::max(1, rows);
}

} // namespace store
