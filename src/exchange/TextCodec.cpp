/*
 * Converts between the bytes of exchange files and QString. decodeLine tries the encodings from
 * the strictest to the loosest: plain ASCII, then UTF-8 if isValidUtf8 accepts the whole line,
 * then Windows-1252, which takes any byte. toWindows1252 goes the other way and shares the table
 * for 0x80 to 0x9F with the decoder.
 */
#include "exchange/TextCodec.h"

#include "units/Fraction.h"

#include <array>

namespace exchange {

namespace {

// Code points of the bytes 0x80 to 0x9F; the unassigned ones keep their number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// Bytes after the first of a UTF-8 sequence have the form 10xxxxxx.
bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

// The first byte gives the length of a sequence, its own share of the bits and the lowest value
// that needs this length. The bytes C2 BD give (2 << 6) | 0x3D = 0xBD, which is "½". A lone BD,
// the same sign in Windows-1252, fits no first byte, so its line is not UTF-8.
bool isValidUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t lowest = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            value = c & 0x1F;
            lowest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            value = c & 0x0F;
            lowest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            value = c & 0x07;
            lowest = 0x10000;
        } else {
            return false;
        }
        // Checked before the inner loop reads ahead; a sequence cut off by the end of the line is
        // not valid.
        if (i + length > size)
            return false;
        for (int k = 1; k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            if (!isContinuation(next))
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // A value below `lowest` was written with more bytes than it needs, as in C0 80 for 0.
        if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

QString fromWindows1252(QByteArrayView bytes)
{
    // One byte gives one character, so the size is known and the loop fills each place that was
    // left uninitialized.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        // From 0xA0 on, and below 0x80, the byte is the code point itself.
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kHighControls[c - 0x80]) : QChar(c);
    }
    return text;
}

QString decodeLine(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    // Code-page files carry the fractions as single bytes, four of them on codes
    // the code page gives to other characters (178 is a third, not "²").
    return units::fractionsFromCodePage(fromWindows1252(bytes));
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray bytes;
    // Enough for the whole result, as no code unit gives more than one byte.
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one "?" for the whole character
            bytes.append('?');
            continue;
        }
        char out = '?';
        // Searches the decoding table backwards: the euro sign stands at index 0 and gives byte
        // 0x80. Half of a surrogate pair standing alone is not in the table and stays "?".
        for (std::size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] == u) {
                out = char(0x80 + k);
                break;
            }
        }
        bytes.append(out);
    }
    return bytes;
}

} // namespace exchange
