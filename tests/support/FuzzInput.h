#pragma once

// Turning a fuzzer's bytes into the text a reader gets. The first byte picks
// how the rest is read, so that every form of text reaches the reader: UTF-8
// (broken sequences become replacement characters), raw UTF-16 (lone
// surrogates included) or a file's bytes as the program decodes them.

#include "core/TextFile.h"
#include "units/QuantityNotation.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString textOf(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const QByteArray rest = bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 1:
        return QString(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2);
    case 2:
        return core::decodeText(rest);
    default:
        return QString::fromUtf8(rest);
    }
}

// The four ways quantities are written: US or metric display, with a decimal
// point or a decimal comma.
inline std::array<units::NotationSettings, 4> notations()
{
    std::array<units::NotationSettings, 4> all;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].decimalSeparator = i % 2 ? QLatin1Char(',') : QLatin1Char('.');
        all[i].metric = i >= 2;
        all[i].ingredCap = i != 1;
    }
    return all;
}

} // namespace fuzzing
