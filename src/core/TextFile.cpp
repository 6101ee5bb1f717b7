#include "core/TextFile.h"

#include <QStringDecoder>

namespace core {

QString decodeText(const QByteArray& bytes)
{
    // Stateless: a multi-byte sequence cut off at the end counts as an error,
    // so a Windows-1252 file whose only high byte is its last is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
}

} // namespace core
