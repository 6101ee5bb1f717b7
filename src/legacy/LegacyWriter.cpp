/*
 * Writes recipes out as a version-4 database with its word lists and data file, the reverse of the
 * conversion. Recipes come from readRecipes, buildDictionaries chooses the list entries from them,
 * and LegacyEncoder replaces words, phrases and units with numbers into those lists. The same
 * Dictionaries must therefore go to writeDictionaries and writeLegacyDatabase, or the codes point
 * at the wrong lines. Anything that cannot be stored ends in cannotStore, which throws.
 */
#include "legacy/LegacyWriter.h"
#include "store/Catalog.h"

#include "core/ErrorReport.h"
#include "legacy/IngredientRecord.h"
#include "legacy/LegacyFormat.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "units/IngredientText.h"
#include "units/Number.h"
#include "units/UnitCode.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace legacy {

namespace {

constexpr int kOffset = 20;
// A list number shares its two bytes with the code bit, the plural bit and two follower bits,
// which leaves 12 bits, less the offset of 20.
constexpr int kMaxListNumber = 0x0FFF - kOffset; // 4075
// A plain number gives up only the top bit, so it can reach 32767 - 20 = 32747.
constexpr int kMaxNumber = 0x7FFF - kOffset;
// The length is stored in a single byte with 20 added, so a record body ends at 235 bytes.
constexpr int kMaxRecordLength = 255 - kOffset;
// The value header keeps the length in 16 bits.
constexpr qsizetype kMaxValueLength = 0xFFFF;
constexpr int kMinShortWordLength = 3;
constexpr long kCannotStore = 0;
const QByteArray kWordsHeading = QByteArrayLiteral("Saporia Zestra word list");

[[noreturn]] void cannotStore(const QString& what)
{
    throw core::NumberedError(kCannotStore, what);
}

// High byte first, so the top bit of the value lands in the first byte, where the decoder looks
// for it. The lengths in the data file are little-endian instead.
QByteArray codeBytes(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char((value >> 8) & 0xFF);
    bytes[1] = char(value & 0xFF);
    return bytes;
}

// The number 30 becomes 0x8032, that is bytes 80 32. The set top bit keeps a quantity from looking
// like the two spaces of a blank one. The caller keeps the number within kMaxNumber.
QByteArray numberCode(int number)
{
    return codeBytes(0x8000 | (number + kOffset));
}

// ASCII letters only; bytes from 128 up end a word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

QByteArray codePage(const QString& text, const QString& where)
{
    const auto bytes = toCodePage(text);
    if (!bytes)
        cannotStore(QStringLiteral("%1 holds a character the version-4 format cannot store.")
                        .arg(where));
    return *bytes;
}

// Letter runs of a text, in lower case.
template <typename Visit>
void forEachWord(const QByteArray& text, Visit visit)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && isLetter(text[j]))
            ++j;
        visit(text.mid(i, j - i).toLower());
        i = j;
    }
}

// The most used entries first (ties in byte order), only those used twice or more.
QList<QByteArray> mostUsed(const std::map<QByteArray, int>& counts, int limit)
{
    std::vector<std::pair<QByteArray, int>> entries;
    for (const auto& [entry, count] : counts) {
        if (count >= 2)
            entries.emplace_back(entry, count);
    }
    // The map delivers its entries in byte order and the stable sort keeps that order among equal
    // counts, so the same recipes give the same lists.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<QByteArray> list;
    for (const auto& entry : entries) {
        if (list.size() >= limit)
            break;
        list << entry.first;
    }
    return list;
}

void writeLines(const QString& path, const QList<QByteArray>& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotStore(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    for (const QByteArray& line : lines)
        file.write(line + "\r\n");
    // QSaveFile puts the file in place only on commit, and write errors from the loop above show
    // up here as well.
    if (!file.commit())
        cannotStore(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

// Type and length come first, each as 16 little-endian bits: a text of 300 bytes starts with 08 00
// 2C 01. The packers reject anything above 65535 bytes, so the cast does not cut the length.
QByteArray value(const QByteArray& text)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(quint16(kTextValueType), bytes.data());
    qToLittleEndian<quint16>(quint16(text.size()), bytes.data() + 2);
    return bytes + text;
}

} // namespace

QList<PlainRecipe> readRecipes(const store::Connection& connection)
{
    QList<PlainRecipe> recipes;
    store::Query query(connection,
                       QStringLiteral("SELECT RecipeID, Category, Title, Servings, Style, "
                                      "Ingredients, Directions, ENERG_KCAL, PROTEIN, TOT_LIPID, "
                                      "FA_SAT, carbohydrt, FIBER_TD, SODIUM, CHOLESTRL "
                                      "FROM CRecipe ORDER BY RecipeID"));
    while (query.next()) {
        PlainRecipe recipe;
        recipe.recipeId = query.value(0).toLongLong();
        recipe.category = query.value(1).toString();
        recipe.title = query.value(2).toString();
        recipe.servings = query.value(3).toInt();
        recipe.style = query.value(4).toString();
        recipe.ingredients = query.value(5).toString();
        recipe.directions = query.value(6).toString();
        // The "!!" is a mark for plain text and not part of the directions. packText adds it again
        // where it is needed.
        if (recipe.directions.startsWith(QLatin1String("!!")))
            recipe.directions.remove(0, 2);
        for (int i = 0; i < 8; ++i)
            recipe.nutrition[size_t(i)] = std::llround(query.value(7 + i).toDouble());
        recipes << recipe;
    }
    return recipes;
}

Dictionaries buildDictionaries(const QList<PlainRecipe>& recipes)
{
    std::map<QByteArray, int> words;
    std::map<QByteArray, int> phrases;
    QStringList unitCodes;
    // The known units come first and units found in the recipes follow, so the known ones get the
    // same numbers whatever the recipes hold.
    for (const QString& code : units::knownUnitCodes()) {
        if (code.trimmed().size() > 0)
            unitCodes << code;
    }
    const auto countWords = [&words](const QByteArray& text) {
        forEachWord(text, [&words](const QByteArray& word) {
            if (word.size() >= kMinShortWordLength)
                ++words[word];
        });
    };
    for (const PlainRecipe& recipe : recipes) {
        // Text that does not fit the code page counts as empty here; the encoder is where it
        // raises an error.
        countWords(toCodePage(recipe.directions).value_or(QByteArray()));
        for (const units::IngredientLine& line : units::parseIngredientText(recipe.ingredients).lines) {
            const QString unit = units::padUnitCode(line.unit);
            if (!unit.trimmed().isEmpty() && !unitCodes.contains(unit))
                unitCodes << unit;
            const QByteArray lineWords = toCodePage(line.words).value_or(QByteArray());
            // Split at the first ", " just as packRecord does, so that the phrases counted here
            // are the ones it looks up.
            const qsizetype comma = lineWords.indexOf(", ");
            countWords(comma >= 0 ? lineWords.left(comma) : lineWords);
            if (comma >= 0)
                ++phrases[lineWords.mid(comma + 2)];
        }
    }

    Dictionaries dictionaries;
    // A code that cannot be written becomes two spaces instead of being skipped, because the
    // position in the list is the unit's number.
    for (const QString& code : unitCodes)
        dictionaries.units << toCodePage(code).value_or(QByteArray("  "));
    dictionaries.words = mostUsed(words, kMaxListNumber);
    // Phrases are numbered from 0 and words from 1, so one more phrase fits below the same highest
    // number.
    dictionaries.prep = mostUsed(phrases, kMaxListNumber + 1);
    return dictionaries;
}

void writeDictionaries(const QString& folder, const Dictionaries& dictionaries)
{
    // Only the first two characters of a unit line count; the name helps a reader.
    QList<QByteArray> unitLines;
    for (const QByteArray& code : dictionaries.units) {
        const QString name = units::unitName(fromCodePage(code));
        unitLines << code + ' ' + toCodePage(name).value_or(QByteArray());
    }
    writeLines(folder + QLatin1Char('/') + kUnitsFile, unitLines);
    // The heading takes the first line, so word 1 is on the line after it. The phrase file has no
    // heading and starts with phrase 0.
    writeLines(folder + QLatin1Char('/') + kWordsFile,
               QList<QByteArray>{kWordsHeading} + dictionaries.words);
    writeLines(folder + QLatin1Char('/') + kPrepFile, dictionaries.prep);
}

LegacyEncoder::LegacyEncoder(const Dictionaries& dictionaries) : m_dictionaries(dictionaries)
{
    // Numbers start at 1 because wordCode takes 0 to mean that the word is not listed. Phrase 0 is
    // valid, which is why packRecord asks contains first.
    for (int i = 0; i < std::min<int>(int(dictionaries.words.size()), kMaxListNumber); ++i)
        m_words.insert(dictionaries.words[i].toLower(), i + 1);
    for (int i = 0; i <= std::min<int>(int(dictionaries.prep.size()) - 1, kMaxListNumber); ++i)
        m_phrases.insert(dictionaries.prep[i], i);
}

// One code stands for the word and the character after it. If "onion" is word 5, "onions" before a
// full stop gives 0x8000, the plural bit 0x4000, follower 1 as 0x1000 and 5 + 20 = 0x19, together
// 0xD019. Other followers give no code.
std::optional<QByteArray> LegacyEncoder::wordCode(const QByteArray& word, char follower) const
{
    static const QByteArray kFollowers(" .,\r", 4);
    const qsizetype followerBits = kFollowers.indexOf(follower);
    if (followerBits < 0)
        return std::nullopt;
    const QByteArray lower = word.toLower();
    int plural = 0;
    int number = m_words.value(lower);
    // The word itself is looked up first, so a listed word ending in s is not treated as a plural.
    // The size test keeps a lone "s" from becoming an empty word.
    if (number == 0 && lower.size() > 1 && lower.endsWith('s')) {
        number = m_words.value(lower.chopped(1));
        plural = 0x4000;
    }
    if (number == 0)
        return std::nullopt;
    return codeBytes(0x8000 | plural | int(followerBits << 12) | (number + kOffset));
}

QByteArray LegacyEncoder::packText(const QString& text) const
{
    const QByteArray bytes = codePage(text, QStringLiteral("The directions"));
    // Bytes of 128 and more would read as codes, so such a text is stored whole behind "!!". A
    // text that itself begins with "!!" gets a second pair, which keeps its own from being taken
    // for the mark.
    const bool plainOnly =
        bytes.startsWith("!!") ||
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 128; });
    QByteArray packed;
    if (plainOnly) {
        packed = "!!" + bytes;
    } else {
        qsizetype i = 0;
        while (i < bytes.size()) {
            if (!isLetter(bytes[i])) {
                packed += bytes[i++];
                continue;
            }
            qsizetype j = i;
            while (j < bytes.size() && isLetter(bytes[j]))
                ++j;
            const QByteArray word = bytes.mid(i, j - i);
            // A word at the very end has no follower for the code to carry, so it stays plain.
            const auto code = j < bytes.size() ? wordCode(word, bytes[j]) : std::nullopt;
            if (code) {
                packed += *code;
                // Skips the follower too, since the code already contains it. Before a CR LF the
                // CR goes into the code and the LF is copied on the next round.
                i = j + 1;
            } else {
                packed += word;
                i = j;
            }
        }
    }
    if (packed.size() > kMaxValueLength)
        cannotStore(QStringLiteral("The directions are too long for the version-4 format "
                                   "(%1 bytes packed, at most %2).")
                        .arg(packed.size())
                        .arg(kMaxValueLength));
    return packed;
}

std::optional<QByteArray> LegacyEncoder::packWords(const QByteArray& words) const
{
    QByteArray packed;
    for (const QByteArray& token : words.split(' ')) {
        // A double space, a space at either end or an empty text yields an empty token, which this
        // form does not represent; the caller then tries plain words.
        if (token.isEmpty())
            return std::nullopt;
        const bool letters = std::all_of(token.begin(), token.end(), isLetter);
        const auto code = letters ? wordCode(token, ' ') : std::nullopt;
        if (code)
            packed += *code;
        else if (packed.isEmpty())
            return std::nullopt; // packed words open with a code
        else
            packed += token + ' ';
    }
    return packed;
}

int LegacyEncoder::unitNumber(const QString& unit) const
{
    const QByteArray code = codePage(units::padUnitCode(unit), QStringLiteral("A unit code"));
    const qsizetype at = m_dictionaries.units.indexOf(code);
    // Unit numbers count from 1: the first line of the unit file is unit 1.
    if (at >= 0)
        return int(at) + 1;
    if (code == "  ")
        return 0; // a number the list does not hold reads as no unit
    cannotStore(QStringLiteral("The unit \"%1\" is not in %2.").arg(unit, kUnitsFile));
}

// Tries the possible forms and returns the first that decodeIngredientRecord reads back unchanged.
// Packed words come before plain ones, and the form with W = 1 comes last. For 30 twentieths, unit
// 3 and plain "salt" without preparation the body has 4 + 4 + 2 = 10 bytes, so the record opens
// with 30 and 24.
QByteArray LegacyEncoder::packRecord(int twentieths, int unit, const QByteArray& words) const
{
    const QByteArray quantity = twentieths > 0 ? numberCode(twentieths) : QByteArrayLiteral("  ");
    const QByteArray head = quantity + numberCode(unit);
    const auto record = [](int w, const QByteArray& body) {
        QByteArray bytes(2, '\0');
        bytes[0] = char(body.size() + kOffset);
        bytes[1] = char(w + kOffset);
        return bytes + body;
    };

    std::vector<QByteArray> candidates;
    // Words and preparation apart: packed or plain words, a phrase code or plain phrase.
    const qsizetype comma = words.indexOf(", ");
    const QByteArray main = comma >= 0 ? words.left(comma) : words;
    const QByteArray phrase = comma >= 0 ? words.mid(comma + 2) : QByteArray();
    QByteArray prep = QByteArrayLiteral("00");
    bool prepOk = true;
    if (comma >= 0) {
        if (m_phrases.contains(phrase))
            prep = codeBytes(0x8000 | (m_phrases.value(phrase) + kOffset));
        else if (phrase.size() >= 2 && quint8(phrase[0]) < 128 && phrase != "00")
            prep = phrase;
        else
            prepOk = false;
    }
    // The decoder removes commas from separate words, so text with another comma is left to the
    // last form, which keeps them.
    if (prepOk && !main.contains(',')) {
        if (const auto packed = packWords(main))
            candidates.push_back(*packed);
        if (main.isEmpty() || quint8(main[0]) < 128)
            candidates.push_back(main);
    }

    std::vector<QByteArray> records;
    for (const QByteArray& wordBytes : candidates) {
        const QByteArray body = head + wordBytes + prep;
        // Words of one byte would set W to 1, which marks the plain form.
        if (wordBytes.size() != 1 && body.size() <= kMaxRecordLength)
            records.push_back(record(int(wordBytes.size()), body));
    }
    // The words as one plain text, commas and all.
    const QByteArray plainBody = head + words + QByteArrayLiteral("  ");
    if (plainBody.size() <= kMaxRecordLength)
        records.push_back(record(1, plainBody));

    Compression compression(m_dictionaries);
    for (const QByteArray& bytes : records) {
        qsizetype pos = 0;
        const IngredientRecord decoded = decodeIngredientRecord(bytes, pos, compression, {});
        // A blank quantity decodes to none, which equals 0 here. A failure noted while expanding
        // the codes also rules the form out.
        if (decoded.words == words && decoded.unitNumber == unit &&
            decoded.twentieths.value_or(0) == twentieths && !compression.takeFailure())
            return bytes;
    }
    cannotStore(QStringLiteral("The ingredient line \"%1\" is too long for the version-4 format.")
                    .arg(fromCodePage(words)));
}

QByteArray LegacyEncoder::packIngredients(const QString& ingredientText) const
{
    QByteArray packed;
    for (const units::IngredientLine& line : units::parseIngredientText(ingredientText).lines) {
        const double quantity = units::leadingNumber(line.quantityField);
        // The field already counts twentieths, so it is rounded but not multiplied; negative
        // values become 0. The largest that fits is 32747, or 1637.35 units.
        const int twentieths = int(std::llround(std::max(0.0, quantity)));
        if (twentieths > kMaxNumber)
            cannotStore(QStringLiteral("The quantity %1 is too large for the version-4 format.")
                            .arg(line.quantityField));
        const QByteArray words =
            codePage(line.words, QStringLiteral("The ingredient \"%1\"").arg(line.words))
                .trimmed();
        packed += packRecord(twentieths, unitNumber(line.unit), words);
    }
    if (packed.size() > kMaxValueLength)
        cannotStore(QStringLiteral("The ingredients are too long for the version-4 format."));
    return packed;
}

void writeLegacyDatabase(const QString& databasePath, const QString& password,
                         const QList<PlainRecipe>& recipes, const Dictionaries& dictionaries)
{
    const QString dataPath = splitLegacyPath(QFileInfo(databasePath).absoluteFilePath()).dataFile();
    // Checked before the try block, because its handler deletes both paths and must not remove
    // files that were there earlier.
    for (const QString& path : {databasePath, dataPath}) {
        if (QFileInfo::exists(path))
            cannotStore(QStringLiteral("%1 exists already.").arg(path));
    }
    const LegacyEncoder encoder(dictionaries);
    try {
        store::createDatabaseFile(databasePath, password);
        store::Connection db = store::Connection::open(databasePath, password);
        store::Transaction transaction(db);
        store::Catalog(db).createTable(legacyRecipeTableDef());

        QSaveFile data(dataPath);
        if (!data.open(QIODevice::WriteOnly))
            cannotStore(QStringLiteral("Could not write %1: %2").arg(dataPath, data.errorString()));
        // Offsets count from 1. If the first recipe takes 120 bytes, headers of its two values
        // included, it gets Position 1 and Length 120, and the next one starts at 121.
        qint64 position = 1;
        for (const PlainRecipe& recipe : recipes) {
            const QString where = QStringLiteral("Recipe %1 (%2): ").arg(recipe.recipeId).arg(recipe.title);
            QByteArray texts;
            try {
                texts = value(encoder.packIngredients(recipe.ingredients)) +
                        value(encoder.packText(recipe.directions));
            } catch (const core::NumberedError& error) {
                // Thrown again with the recipe's number and title, since the packers know only the
                // text.
                cannotStore(where + error.description());
            }
            data.write(texts);
            // The values follow the column order of legacyRecipeTableDef; the eight nutrition
            // amounts are appended to complete the 19.
            QVariantList row{recipe.recipeId, recipe.category,    recipe.title,
                             recipe.servings, position,           recipe.style,
                             texts.size(),    1,                  0,
                             QStringLiteral(" "), QStringLiteral("0")};
            for (const qint64 amount : recipe.nutrition)
                row << amount;
            db.execute(QStringLiteral("INSERT INTO CRecipe VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
            position += texts.size();
        }
        // The data file is put in place before the rows are committed, so committed rows do not
        // point into a file that was never written.
        if (!data.commit())
            cannotStore(QStringLiteral("Could not write %1: %2").arg(dataPath, data.errorString()));
        transaction.commit();
    } catch (...) {
        // The connection, the transaction and the data file are locals of the try block, so they
        // are already closed when the files are removed.
        QFile::remove(databasePath);
        QFile::remove(dataPath);
        throw;
    }
}

} // namespace legacy
