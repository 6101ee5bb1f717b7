#pragma once

#include "legacy/Compression.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace store {
class Connection;
}

namespace legacy {

// A recipe as the version-4 writer takes it: the version-5 fields that a
// version-4 database holds.
struct PlainRecipe
{
    qint64 recipeId = 0;
    QString category;
    QString title;
    QString style;
    int servings = 0;
    QString ingredients; // version-5 ingredient text: "30~c Flour~..."
    QString directions;  // without the "!!" marker
    std::array<qint64, 8> nutrition{};
};

// Every recipe of a version-5 recipe database, by recipe number.
QList<PlainRecipe> readRecipes(const store::Connection& connection);

// Word lists fitted to the recipes: every unit code the program knows and any
// other the recipes use, the words and preparation phrases they use more than
// once (most used first).
Dictionaries buildDictionaries(const QList<PlainRecipe>& recipes);

// Writes units.txt, WORDS.txt and prep.txt into `folder` (CR LF lines).
void writeDictionaries(const QString& folder, const Dictionaries& dictionaries);

// Packs texts the way version 4 stored them, with the given word lists. Words
// the lists lack stay plain. Failures (a character outside the code page, a
// line or text too long for the format, a unit the list lacks) throw
// core::NumberedError.
class LegacyEncoder
{
public:
    explicit LegacyEncoder(const Dictionaries& dictionaries);

    // A directions text: packed words, or "!!" and the plain text when it holds
    // characters that would read as codes.
    QByteArray packText(const QString& text) const;

    // A version-5 ingredient text as version-4 ingredient records.
    QByteArray packIngredients(const QString& ingredientText) const;

private:
    QByteArray packRecord(int twentieths, int unitNumber, const QByteArray& words) const;
    std::optional<QByteArray> packWords(const QByteArray& words) const;
    std::optional<QByteArray> wordCode(const QByteArray& word, char follower) const;
    int unitNumber(const QString& unit) const;

    const Dictionaries& m_dictionaries;
    QHash<QByteArray, int> m_words;  // lower case word -> number
    QHash<QByteArray, int> m_phrases; // phrase -> number
};

// Writes a version-4 database at `databasePath` (with `password`) and its
// companion data file beside it. Neither file may exist; on a failure neither
// is left behind.
void writeLegacyDatabase(const QString& databasePath, const QString& password,
                         const QList<PlainRecipe>& recipes, const Dictionaries& dictionaries);

} // namespace legacy
