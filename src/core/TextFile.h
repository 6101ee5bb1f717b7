#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// Decodes a text file's bytes: UTF-8 when they are valid UTF-8 (a byte-order
// mark is dropped), otherwise Windows-1252.
QString decodeText(const QByteArray& bytes);

} // namespace core
