#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace legacy {

// The word lists a version-4 installation packed its texts with, and the side
// its user worked in. Entries are kept as the bytes of the code-page files.
struct Dictionaries
{
    QList<QByteArray> units; // unit code n is units[n - 1]: two characters
    QList<QByteArray> words; // word n is words[n - 1]
    QList<QByteArray> prep;  // phrase n is prep[n]
    int unitsSetting = 1;    // 1 US, 2 metric
};

// A failure that does not stop the work it happened in: its number and
// description, for the failure report.
struct PendingFailure
{
    long number = 0;
    QString description;
};

// Shows the failure report (the error report text with a place label) and
// returns; the caller goes on.
using FailureReport =
    std::function<void(const QString& label, long number, const QString& description)>;

// Reads units.txt, WORDS.txt and prep.txt from `folder`; nothing when one of
// them cannot be read. `unitsSetting` is the version-4 Units value.
std::optional<Dictionaries> LoadDictionaries(const QString& folder, int unitsSetting);

// The two-byte codes of packed texts. A code is a byte of 128 or more and the
// byte after it, v = b1 * 256 + b2; stored numbers carry an offset of 20.
//   word code:   bit 14 plural "s", bits 13-12 the character after the word
//                (space, ".", ",", carriage return), bits 11-0 word number + 20
//   phrase code: bit 14 plural "s", bits 11-0 phrase number + 20
//   number code: bits 14-0 number + 20
class Compression
{
public:
    explicit Compression(const Dictionaries& dictionaries) : m_dictionaries(dictionaries) {}

    static int ConvertI(quint8 b1, quint8 b2);

    // Every letter that opens a sentence (the first one, and the one after "?",
    // "!", "." or a line feed) in upper case, every other letter in lower case;
    // each sentence end is followed by exactly one space and the result starts
    // with a space. Style 1 also capitalises every word and ends each with a space.
    static QByteArray SentenceCase(const QByteArray& text, int style);

    // The word, its plural "s" and the character that follows it. A word number
    // the list does not hold gives no word and leaves a pending failure.
    QByteArray Expandbyte(quint8 b1, quint8 b2);

    // The phrase and its plural "s"; empty when the list does not hold it.
    QByteArray ExpandPrep(quint8 b1, quint8 b2) const;

    // The unit code of a unit number; two spaces when the list does not hold it.
    QByteArray unitCode(int number) const;

    const Dictionaries& dictionaries() const { return m_dictionaries; }

    std::optional<PendingFailure> takeFailure();

private:
    const Dictionaries& m_dictionaries;
    std::optional<PendingFailure> m_pending;
};

// Expands a packed text and sentence-cases it with `style` (0 directions, 1
// ingredient words). A text that begins with "!!" is plain already: the marker
// is dropped. A failure inside the walk does not stop it; it is reported after
// the text with the label "SentenceCase".
QByteArray ExpandText(Compression& compression, const QByteArray& text, int style,
                      const FailureReport& report);

// The bytes without the spaces at either end.
QByteArray trimSpaces(const QByteArray& bytes);

// Text of the version-4 files, which hold one byte per character in the
// Windows-1252 code page.
QString fromCodePage(const QByteArray& bytes);
// Nothing when the text has a character the code page lacks.
std::optional<QByteArray> toCodePage(const QString& text);

inline const QString kSentenceCaseLabel = QStringLiteral("SentenceCase");

} // namespace legacy
