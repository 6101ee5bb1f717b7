/*
 * Reads a recipe's two texts from the companion file by byte position. readTexts() turns the
 * position into a file offset and calls readValue() twice; each call moves the offset past its
 * value, so the order of the calls decides which text is which. readBytes() does the actual
 * reading and throws unless it gets every byte asked for.
 */
#include "legacy/CompanionFile.h"

#include "core/ErrorReport.h"
#include "legacy/LegacyFormat.h"

#include <QtEndian>

namespace legacy {

namespace {

// Failure numbers of the data file.
constexpr long kBadRecordNumber = 63;
constexpr long kInputPastEnd = 62;
constexpr long kTypeMismatch = 13;
// Type codes of an empty and of a null value: both read as empty text.
constexpr quint16 kEmptyType = 0;
constexpr quint16 kNullType = 1;

} // namespace

bool CompanionFile::open(const QString& path)
{
    // QFile needs to be closed before it takes a new name.
    m_file.close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

RecordTexts CompanionFile::readTexts(qint64 position)
{
    if (position < 1)
        throw core::NumberedError(kBadRecordNumber,
                                  QStringLiteral("Bad record number %1.").arg(position));
    // Position 101 is offset 100. If the ingredients have 5 bytes, readValue() leaves 100 + 4 + 5
    // = 109, where the directions start.
    qint64 offset = position - 1;
    RecordTexts texts;
    texts.ingredients = readValue(offset);
    texts.directions = readValue(offset);
    return texts;
}

QByteArray CompanionFile::readValue(qint64& offset)
{
    const QByteArray head = readBytes(offset, 4);
    const quint16 type = qFromLittleEndian<quint16>(head.constData());
    const quint16 length = qFromLittleEndian<quint16>(head.constData() + 2);
    // From here offset - 3 is the 1-based position of the value's first byte: for a value at
    // offset 100 it is 104 - 3 = 101.
    offset += 4;
    if (type == kEmptyType || type == kNullType) {
        if (length != 0)
            throw core::NumberedError(kTypeMismatch,
                                      QStringLiteral("Type mismatch at byte %1.").arg(offset - 3));
        return {};
    }
    if (type != kTextValueType)
        throw core::NumberedError(
            kTypeMismatch,
            QStringLiteral("Type mismatch: value of type %1 at byte %2.").arg(type).arg(offset - 3));
    QByteArray text = readBytes(offset, length);
    offset += length;
    return text;
}

QByteArray CompanionFile::readBytes(qint64 offset, qint64 count)
{
    QByteArray bytes;
    if (m_file.seek(offset))
        bytes = m_file.read(count);
    // A failed seek and a short read both show up as missing bytes. A count of 0 passes, so an
    // empty text may end the file.
    if (bytes.size() != count)
        throw core::NumberedError(kInputPastEnd,
                                  QStringLiteral("Input past end of file at byte %1 of %2.")
                                      .arg(offset + 1)
                                      .arg(m_file.fileName()));
    return bytes;
}

} // namespace legacy
