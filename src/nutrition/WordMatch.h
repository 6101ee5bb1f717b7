#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nutrition {

// An ordered list of words that may repeat. Entry 0 is the main search term;
// later entries are further words of the line and hint words.
using WordList = QStringList;

// Reduces every run of two or more spaces to its first space.
QString removeExtraSpaces(const QString& strString);

// The text before the first comma (untrimmed), then every word of at least three
// characters after it; a text without a comma gives itself alone.
WordList ParseString(const QString& StringToParse);

// The key word of the first search. Appends one space to `Line` and may add up to
// three entries to `Parts`: the second and third words of the line (three or more
// characters) and the first word. A leading qualifier ("red", "fresh", ...) hands
// the key over to the second word.
QString FirstWord(QString& Line, WordList& Parts);

// A word loses its plural when its last character is an "s" in either case: that
// character is removed (peppers gives pepper, glass gives glas).
QString losePlural(const QString& word);

// The same, judged on the trimmed word: a word whose trimmed text ends in "s"
// becomes that trimmed text without it; any other word is returned as it stands.
QString losePluralTrimmed(const QString& word);

// Adds the hint words to `list` (and replaces a green-onion list) before scoring;
// `firstDescription` is the SHRT_DESC of the first candidate.
void addHintWords(WordList& list, const QString& firstDescription);

// Scores every description against the list (hint words already added) and
// returns the index of the chosen one: the highest score, the earlier on equal
// scores, the first when every score is 0. The descriptions must not be empty.
qsizetype chooseCandidate(const WordList& list, const std::vector<QString>& descriptions);

// The score of one description against the list, as chooseCandidate counts it.
int scoreDescription(const WordList& list, const QString& description);

} // namespace nutrition
