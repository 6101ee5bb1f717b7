#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace exchange {

// Exchange files come from many programs: a line that is valid UTF-8 is read as
// UTF-8, any other line as Windows-1252. The choice is made line by line because
// real files mix code pages inside one file. In a Windows-1252 line the bytes of
// the seven fractions (177, 178, 179, 185, 188, 189, 190) become the fraction
// glyphs, as the program writes them.
QString decodeLine(QByteArrayView bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// Windows-1252 decoding of every byte; the five bytes the code page leaves
// unassigned become the control characters of the same number.
QString fromWindows1252(QByteArrayView bytes);

// Windows-1252 encoding; a character the code page cannot hold becomes "?".
QByteArray toWindows1252(QStringView text);

} // namespace exchange
