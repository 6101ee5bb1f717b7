#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace legacy {

// The two texts of one version-4 recipe, as packed bytes.
struct RecordTexts
{
    QByteArray ingredients;
    QByteArray directions;
};

// The companion data file of a version-4 database. At a recipe's offset it
// holds two values one after the other, the ingredients and the directions;
// each value is a little-endian 16-bit type code (8: text), a little-endian
// 16-bit length n and n bytes of text.
class CompanionFile
{
public:
    // Opens the file for reading; it is never created. False when it cannot be
    // opened.
    bool open(const QString& path);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }

    // The two values at a 1-based byte offset. A value past the end of the file,
    // an offset below 1 or a value of another type throws core::NumberedError.
    RecordTexts readTexts(qint64 position);

private:
    QByteArray readValue(qint64& offset);
    QByteArray readBytes(qint64 offset, qint64 count);

    QFile m_file;
};

} // namespace legacy
