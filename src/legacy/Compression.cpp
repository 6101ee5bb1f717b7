/*
 * Turns the packed bytes of version-4 texts into readable ones. LoadDictionaries() reads the
 * lists, and a Compression object refers to them without copying, so they must outlive it.
 * ExpandText() walks a text, copies plain bytes, lets Expandbyte() replace each two-byte code and
 * hands the result to SentenceCase(). A word the list lacks does not stop the walk: the first such
 * failure waits in the object until takeFailure() fetches it. The work is done on code-page bytes,
 * with letter case looked up in tables.
 */
#include "legacy/Compression.h"

#include "legacy/LegacyFormat.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace legacy {

namespace {

constexpr int kCodeOffset = 20;
constexpr int kNumberMask = 0x0FFF;
constexpr int kValueMask = 0x7FFF;
constexpr int kPluralBit = 0x4000;
// Failure number of an entry a list does not hold.
constexpr long kSubscriptOutOfRange = 9;

int codeValue(quint8 b1, quint8 b2)
{
    return int(b1) * 256 + int(b2);
}

// Bytes 0x90 0x15 make 0x9015; the low 12 bits are 21, and 21 - 20 is number 1. The result runs
// from -20 to 4075, so callers must check it against their list.
int listNumber(quint8 b1, quint8 b2)
{
    return (codeValue(b1, b2) & kNumberMask) - kCodeOffset;
}

bool plural(quint8 b1, quint8 b2)
{
    return (codeValue(b1, b2) & kPluralBit) != 0;
}

// Upper- and lower-case forms of every byte of the code page, where the other
// form is a byte of the code page too.
struct CaseTables
{
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};

    CaseTables()
    {
        for (int b = 0; b < 256; ++b) {
            upper[size_t(b)] = char(b);
            lower[size_t(b)] = char(b);
            const QString text = fromCodePage(QByteArray(1, char(b)));
            if (text.size() != 1)
                continue;
            upper[size_t(b)] = single(text.toUpper(), char(b));
            lower[size_t(b)] = single(text.toLower(), char(b));
        }
    }

    static char single(const QString& text, char fallback)
    {
        // The other case may need two characters ("ß" becomes "SS") or be missing from the code
        // page; the byte then stays as it is, so changing case never changes a text's length.
        const auto bytes = toCodePage(text);
        return (bytes && bytes->size() == 1) ? (*bytes)[0] : fallback;
    }
};

const CaseTables& caseTables()
{
    // Built once, at the first use.
    static const CaseTables tables;
    return tables;
}

char toUpper(char c)
{
    // The index goes through quint8 because char may be signed, and bytes from 128 up would then
    // give a negative index.
    return caseTables().upper[quint8(c)];
}

char toLower(char c)
{
    return caseTables().lower[quint8(c)];
}

// A list file's lines: split at line feeds, a carriage return before one
// dropped; a last line without its line feed counts, an empty end does not.
std::optional<QList<QByteArray>> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even after an error, so only this check tells a broken read
    // from a short file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

// Only the space character is removed. Line feeds and carriage returns at the ends stay, as they
// are part of the text's layout.
QByteArray trimSpaces(const QByteArray& bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && bytes[from] == ' ')
        ++from;
    while (to > from && bytes[to - 1] == ' ')
        --to;
    return bytes.mid(from, to - from);
}

QString fromCodePage(const QByteArray& bytes)
{
    QStringDecoder decode("windows-1252");
    return decode(bytes);
}

std::optional<QByteArray> toCodePage(const QString& text)
{
    QStringEncoder encode("windows-1252");
    QByteArray bytes = encode(text);
    if (encode.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<Dictionaries> LoadDictionaries(const QString& folder, int unitsSetting)
{
    const auto path = [&folder](const QString& name) { return folder + QLatin1Char('/') + name; };
    auto units = readLines(path(kUnitsFile));
    auto words = readLines(path(kWordsFile));
    auto prep = readLines(path(kPrepFile));
    if (!units || !words || !prep)
        return std::nullopt;

    Dictionaries dictionaries;
    dictionaries.unitsSetting = unitsSetting;
    // Each entry is made exactly two characters: a longer line is cut and "c" becomes "c ".
    for (const QByteArray& line : *units)
        dictionaries.units << line.left(2).leftJustified(2, ' ');
    if (!words->isEmpty())
        words->removeFirst(); // the list's heading
    dictionaries.words = std::move(*words);
    dictionaries.prep = std::move(*prep);
    return dictionaries;
}

// Bytes 128 and 120 make 32888; without the top bit that is 120, and 120 - 20 gives 100.
int Compression::ConvertI(quint8 b1, quint8 b2)
{
    return (codeValue(b1, b2) & kValueMask) - kCodeOffset;
}

QByteArray Compression::SentenceCase(const QByteArray& text, int style)
{
    QByteArray result(1, ' ');
    result.reserve(text.size() + text.size() / 8 + 2);
    bool capital = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        result += capital ? toUpper(c) : toLower(c);
        // The capital is spent on the next byte, letter or not: "2 eggs" becomes " 2 eggs".
        capital = false;
        if (c == '?' || c == '!' || c == '.' || c == '\n') {
            capital = true;
            result += ' ';
            // The space just added stands in for one already in the text, so "mix.stir" and "mix.
            // stir" both give " Mix. Stir".
            if (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
        }
    }
    if (style != 1)
        return result;

    // Split at every single space, so that a run of spaces keeps empty words.
    const QByteArray trimmed = trimSpaces(result);
    QByteArray words;
    // Splitting an empty text would still give one empty word, and so a lone space as the result.
    if (trimmed.isEmpty())
        return words;
    words.reserve(trimmed.size() + 2);
    for (const QByteArray& word : trimmed.split(' ')) {
        if (!word.isEmpty()) {
            words += toUpper(word[0]);
            for (qsizetype i = 1; i < word.size(); ++i)
                words += toLower(word[i]);
        }
        words += ' ';
    }
    return words;
}

QByteArray Compression::Expandbyte(quint8 b1, quint8 b2)
{
    static const char kFollowers[] = {' ', '.', ',', '\r'};
    const int number = listNumber(b1, b2);
    QByteArray out;
    if (number >= 1 && number <= m_dictionaries.words.size()) {
        out = m_dictionaries.words[number - 1];
    } else if (!m_pending) {
        // Only the first failure is kept until it is taken. The plural "s" and the following
        // character are still added, so the punctuation survives a missing word.
        m_pending = PendingFailure{
            kSubscriptOutOfRange,
            QStringLiteral("Subscript out of range: word %1 is not in %2 (%3 words).")
                .arg(number)
                .arg(kWordsFile)
                .arg(m_dictionaries.words.size())};
    }
    if (plural(b1, b2))
        out += 's';
    // Bits 13-12 pick the follower: 0x9015 shifted by 12 is 9, and 9 & 3 = 1 gives the full stop.
    out += kFollowers[(codeValue(b1, b2) >> 12) & 3];
    return out;
}

QByteArray Compression::ExpandPrep(quint8 b1, quint8 b2) const
{
    const int number = listNumber(b1, b2);
    // Unlike words, phrases count from 0, so bytes 0x80 0x14 (20 - 20) mean the first line of the
    // list. A number outside it leaves no pending failure.
    if (number < 0 || number >= m_dictionaries.prep.size())
        return {};
    QByteArray out = m_dictionaries.prep[number];
    if (plural(b1, b2))
        out += 's';
    return out;
}

QByteArray Compression::unitCode(int number) const
{
    if (number < 1 || number > m_dictionaries.units.size())
        return QByteArrayLiteral("  ");
    return m_dictionaries.units[number - 1];
}

std::optional<PendingFailure> Compression::takeFailure()
{
    // Taking the failure also clears it, so the next text can record its own.
    return std::exchange(m_pending, std::nullopt);
}

QByteArray ExpandText(Compression& compression, const QByteArray& text, int style,
                      const FailureReport& report)
{
    if (text.startsWith("!!"))
        return Compression::SentenceCase(text.mid(2), style);

    QByteArray plain;
    plain.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 b1 = quint8(text[i]);
        if (b1 < 128) {
            plain += char(b1);
            continue;
        }
        // A code in the last byte has no second byte; it counts as 0.
        const quint8 b2 = i + 1 < text.size() ? quint8(text[i + 1]) : 0;
        plain += compression.Expandbyte(b1, b2);
        // The second byte belongs to the code whatever its value; without this step it would be
        // read again as a character or a new code.
        ++i;
    }
    // The failure is taken even when there is no `report` to call, so it cannot turn up with a
    // later text.
    if (const auto failure = compression.takeFailure(); failure && report)
        report(kSentenceCaseLabel, failure->number, failure->description);
    return Compression::SentenceCase(plain, style);
}

} // namespace legacy
