#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes given by their values, for packed texts and records.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}
