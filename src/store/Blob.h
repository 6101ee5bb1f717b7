#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3_blob;

namespace store {

class Connection;

// Reads a binary field in pieces, from the start on.
class BlobReader
{
public:
    BlobReader(const Connection& connection, const QString& table, const QString& column,
               qint64 rowId);
    BlobReader(const BlobReader&) = delete;
    BlobReader& operator=(const BlobReader&) = delete;
    ~BlobReader();

    qint64 size() const { return m_size; }
    bool atEnd() const { return m_offset >= m_size; }
    QByteArray read(int pieceSize); // the next piece; empty at the end

private:
    const Connection& m_connection;
    sqlite3_blob* m_blob = nullptr;
    qint64 m_size = 0;
    qint64 m_offset = 0;
};

// Writes a binary field of a known total size as pieces appended in order. The
// field holds zero bytes until every piece has been written; finish() checks that
// the pieces added up to the size.
class BlobWriter
{
public:
    BlobWriter(Connection& connection, const QString& table, const QString& column, qint64 rowId,
               qint64 totalSize);
    BlobWriter(const BlobWriter&) = delete;
    BlobWriter& operator=(const BlobWriter&) = delete;
    ~BlobWriter();

    void append(const QByteArray& piece);
    void finish();

private:
    Connection& m_connection;
    sqlite3_blob* m_blob = nullptr;
    qint64 m_size = 0;
    qint64 m_offset = 0;
};

} // namespace store
