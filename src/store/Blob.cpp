/*
 * Streams one binary field through SQLite's incremental blob calls, so that a large value need not
 * be in memory whole. Reader and writer each hold an open blob handle and an offset that moves on
 * only after a successful call. The writer gives the field its full size first, then takes the
 * pieces in order; finish() must follow the last one, since only it notices missing bytes.
 */
#include "store/Blob.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/detail/ConnectionAccess.h"
#include "store/detail/Sqlite.h"

namespace store {

namespace {

sqlite3_blob* openBlob(const Connection& connection, const QString& table, const QString& column,
                       qint64 rowId, bool write)
{
    sqlite3_blob* blob = nullptr;
    const int rc = sqlite3_blob_open(detail::ConnectionAccess::handle(connection), "main",
                                     table.toUtf8().constData(), column.toUtf8().constData(), rowId,
                                     write ? 1 : 0, &blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        detail::throwSqlite(detail::ConnectionAccess::handle(connection), rc);
    }
    return blob;
}

} // namespace

BlobReader::BlobReader(const Connection& connection, const QString& table, const QString& column,
                       qint64 rowId)
    : m_connection(connection), m_blob(openBlob(connection, table, column, rowId, false)),
      m_size(sqlite3_blob_bytes(m_blob))
{
}

BlobReader::~BlobReader()
{
    sqlite3_blob_close(m_blob);
}

QByteArray BlobReader::read(int pieceSize)
{
    // With 10 bytes and a piece size of 4 the reads give 4, 4 and 2 bytes, then an empty array. A
    // piece size of zero or less gives an empty array too, before the end as well.
    const qint64 count = std::min<qint64>(std::max(pieceSize, 0), m_size - m_offset);
    if (count <= 0)
        return {};
    QByteArray piece(count, Qt::Uninitialized);
    detail::check(detail::ConnectionAccess::handle(m_connection),
                  sqlite3_blob_read(m_blob, piece.data(), int(count), int(m_offset)));
    m_offset += count;
    return piece;
}

BlobWriter::BlobWriter(Connection& connection, const QString& table, const QString& column,
                       qint64 rowId, qint64 totalSize)
    : m_connection(connection), m_size(totalSize)
{
    // An open blob handle cannot change the field's length, so the row gets its full size in zero
    // bytes before the handle is opened.
    connection.execute(QStringLiteral("UPDATE %1 SET %2 = zeroblob(?) WHERE rowid = ?")
                           .arg(detail::quoteIdentifier(table), detail::quoteIdentifier(column)),
                       {totalSize, rowId});
    m_blob = openBlob(connection, table, column, rowId, true);
}

BlobWriter::~BlobWriter()
{
    sqlite3_blob_close(m_blob);
}

void BlobWriter::append(const QByteArray& piece)
{
    // Checked before writing: with 8 of 10 bytes written, a piece of 3 is refused and the offset
    // stays at 8.
    if (m_offset + piece.size() > m_size)
        throw DbError(
            SQLITE_TOOBIG,
            QStringLiteral("The pieces are longer than the field's size of %1 bytes.").arg(m_size));
    detail::check(detail::ConnectionAccess::handle(m_connection),
                  sqlite3_blob_write(m_blob, piece.constData(), int(piece.size()), int(m_offset)));
    m_offset += piece.size();
}

void BlobWriter::finish()
{
    if (m_offset != m_size)
        throw DbError(
            SQLITE_ERROR,
            QStringLiteral("Only %1 of %2 bytes were written.").arg(m_offset).arg(m_size));
    sqlite3_blob_close(m_blob);
    // With a null handle the destructor's close does nothing.
    m_blob = nullptr;
}

} // namespace store
