/*
 * Looks up keys and values in the text of a .reg file. load decodes a file and hands it to parse,
 * which keeps the whole text in m_text; hasKey and value then scan that text line by line on each
 * call, so there is no index to keep up to date. Names compare without regard to case. keyLine and
 * stringLine go the other way and build single lines in the form the lookups understand, without
 * touching m_text.
 */
#include "handheld/DeviceRegistry.h"

#include "core/Settings.h"
#include "core/TextFile.h"

#include <QFile>
#include <QStringList>

namespace handheld {

namespace {

// Callers pass keys without this root; both lookups and keyLine put it in front.
const QString kRoot = QStringLiteral("HKEY_LOCAL_MACHINE\\");

QString normalized(QString text)
{
    // The pairs go first: replacing lone CRs first would turn one CR LF into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The text of a quoted string starting at `from` (just after the opening
// quote), with \\ and \" undone; nullopt when the closing quote is missing.
std::optional<QString> quoted(const QString& line, qsizetype from, qsizetype* end = nullptr)
{
    QString result;
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            // The character after a backslash is taken literally, so a\\b gives a\b and an escaped
            // quote does not end the string.
            result += line[++i];
        } else if (c == QLatin1Char('"')) {
            if (end)
                *end = i + 1;
            return result;
        } else {
            result += c;
        }
    }
    return std::nullopt;
}

QString escaped(const QString& text)
{
    QString result = text;
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // for a quote would be doubled as well, and quoted would end the string too early.
    result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    result.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return result;
}

} // namespace

QString DeviceRegistry::filePath(const QString& deviceFolder)
{
    return core::joinPath(deviceFolder, QStringLiteral("registry.reg"));
}

bool DeviceRegistry::load(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened leaves the previously parsed text in place.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parse(core::decodeText(file.readAll()));
    return true;
}

void DeviceRegistry::parse(const QString& text)
{
    m_text = normalized(text);
}

bool DeviceRegistry::hasKey(const QString& key) const
{
    const QString wanted = kRoot + key;
    for (const QString& raw : m_text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) &&
            line.mid(1, line.size() - 2).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Returns the first matching value, or nullopt when the key or the name is not found.
std::optional<RegistryValue> DeviceRegistry::value(const QString& key, const QString& name) const
{
    const QString wanted = kRoot + key;
    bool inKey = false;
    for (const QString& raw : m_text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header line decides anew, so a header without its closing bracket also ends
            // the current key, and a key listed twice is searched in both places.
            inKey = line.endsWith(QLatin1Char(']')) &&
                    line.mid(1, line.size() - 2).compare(wanted, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Lines that do not open with a quote, such as the default value "@=" or continued hex
        // data, are passed over.
        if (!inKey || !line.startsWith(QLatin1Char('"')))
            continue;
        qsizetype nameEnd = 0;
        const std::optional<QString> valueName = quoted(line, 1, &nameEnd);
        // The equals sign must follow the closing quote directly.
        if (!valueName || valueName->compare(name, Qt::CaseInsensitive) != 0 ||
            nameEnd >= line.size() || line[nameEnd] != QLatin1Char('='))
            continue;
        const QString data = line.mid(nameEnd + 1).trimmed();
        RegistryValue found;
        if (data.startsWith(QLatin1Char('"'))) {
            found.type = RegString;
            found.text = quoted(data, 1);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            found.type = RegNumber;
            bool ok = false;
            // "dword:0000000a" leaves "0000000a" after the six-character prefix, which reads as
            // 10. Digits that do not parse as hexadecimal make the value RegBinary.
            found.number = data.mid(6).toUInt(&ok, 16);
            if (!ok)
                found.type = RegBinary;
        } else {
            // Other data is reported by type only; its content is not read.
            found.type = RegBinary;
        }
        return found;
    }
    return std::nullopt;
}

QString DeviceRegistry::keyLine(const QString& key)
{
    return QLatin1Char('[') + kRoot + key + QLatin1Char(']');
}

// The name a and the text C:\x give "a"="C:\\x", which value reads back as C:\x.
QString DeviceRegistry::stringLine(const QString& name, const QString& text)
{
    return QLatin1Char('"') + escaped(name) + QStringLiteral("\"=\"") + escaped(text) +
           QLatin1Char('"');
}

} // namespace handheld
