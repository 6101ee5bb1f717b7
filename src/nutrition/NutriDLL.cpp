/*
 * Adds up the nutrients of a recipe's ingredient text. Analyse_Nutrients opens the database, loads
 * the lines into m_tables and takes them one by one: matchLine leaves a record in m_chosen, grams
 * weighs the line by it, and AddNutrients adds one serving's share to the caller's totals. The
 * searches share m_candidates, which FilterLike fills and BestMatch empties again. The measuring
 * methods read m_chosen, so they need a successful match first; release drops both, along with the
 * table and the connection, when the analysis ends.
 */
#include "nutrition/NutriDLL.h"

#include "core/Settings.h"
#include "nutrition/HouseholdMeasures.h"
#include "store/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cmath>

namespace nutrition {

namespace {

// The trace file nutri.txt: code-page text with CR LF line ends, appended to.
// A trace that cannot be opened is left out; it never stops the analysis.
class Trace
{
public:
    void open(const QString& path)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // The Qt build may not know windows-1252 by name; Latin1 is built in, so the encoder is
        // usable either way.
        m_encoder = QStringEncoder("windows-1252");
        if (!m_encoder.isValid())
            m_encoder = QStringEncoder(QStringConverter::Latin1);
    }

    void line(const QString& text)
    {
        // Callers write without checking whether a trace was wanted: with no open file the text is
        // dropped here.
        if (!m_file.isOpen())
            return;
        QByteArray bytes = m_encoder.encode(text);
        bytes.append("\r\n");
        m_file.write(bytes);
    }

    void close() { m_file.close(); }

private:
    QFile m_file;
    QStringEncoder m_encoder;
};

} // namespace

NutriDLL::NutriDLL() = default;
NutriDLL::~NutriDLL() = default;

qint16 NutriDLL::Analyse_Nutrients(const QString& Ingredients, NutrientTotals& Nutrients,
                                   const float& servings, LineStatusList& LineStatus,
                                   const QString& RecipeName)
{
    // Declared outside the try block so that the catch handler can still close it.
    Trace trace;
    try {
        const core::Settings settings;
        const QString install = settings.value(core::keys::Install);
        const bool traceOn = !RecipeName.isEmpty();
        if (traceOn && !install.isEmpty())
            trace.open(core::joinPath(install, QStringLiteral("nutri.txt")));
        trace.line(QStringLiteral("*** ") + RecipeName);

        // Testing for the file first gives a missing database its own status; a failure while
        // opening it ends in the catch handler as DatabaseFailure.
        const QString path = core::joinPath(install, QStringLiteral("nutrition.mdb"));
        if (install.isEmpty() || !QFileInfo::exists(path)) {
            trace.close();
            return status::DatabaseMissing;
        }

        m_cnnObj = std::make_unique<store::Connection>(
            store::Connection::open(path, settings.value(core::keys::NutritionPassword)));
        m_table = std::make_unique<NutrientTable>(*m_cnnObj);

        LoadIngredients(Ingredients);
        if (m_explain)
            m_explain->clear();
        // Lines are numbered from 0, so -1 marks an unused entry.
        LineStatus.fill(-1);
        int unmatched = 0;
        bool anyUnmatched = false;

        for (int c = 0; c < kAnalysedLines; ++c) {
            const size_t i = size_t(c);
            if (m_tables.quantity[i] == 0 || m_tables.words[i].isEmpty())
                continue;
            if (!matchLine(c)) {
                // Entries 0 to 8 keep the first nine; entry 9 takes every later one.
                LineStatus[size_t(unmatched)] = qint16(c);
                if (unmatched < kLineStatusEntries - 1)
                    ++unmatched;
                anyUnmatched = true;
                trace.line(QString::number(c) + QLatin1Char(' ') + m_tables.words[i] +
                           QStringLiteral(" could not be matched"));
                if (m_explain)
                    m_explain->push_back({c, m_tables.quantity[i], m_tables.unit[i],
                                          m_tables.words[i], false, {}, {}, 0, {}});
                // m_chosen may still hold the record of an earlier line, so an unmatched line must
                // not reach the weighing below.
                continue;
            }
            trace.line(QString::number(c) + QLatin1Char(' ') + chosen().shrtDesc);
            float w = grams(m_tables.quantity[i], m_tables.unit[i], m_tables.words[i]);
            // A unit routine can answer -1 for no weight. Written as a negated test, the check
            // also catches NaN, so such a line counts 0 g instead of lowering or spoiling the
            // totals.
            if (!(w > 0) || !std::isfinite(w))
                w = 0;
            if (m_explain)
                m_explain->push_back({c, m_tables.quantity[i], m_tables.unit[i],
                                      m_tables.words[i], true, chosen().ndbNo, chosen().shrtDesc,
                                      w,
                                      explainGrams(chosen(), m_tables.quantity[i], m_tables.unit[i],
                                                   m_tables.words[i])});
            AddNutrients(Nutrients, w, servings);
        }

        release();
        trace.line(QString());
        trace.line(QString());
        trace.close();
        return anyUnmatched ? status::SomeUnmatched : status::AllMatched;
    } catch (...) {
        // Whatever failed (the engine, memory), the caller gets a status and the
        // totals of the lines before the failing one.
        release();
        trace.close();
        return status::DatabaseFailure;
    }
}

// Ends the analysis on success and on failure alike. The table was built on the connection and
// therefore goes before it.
void NutriDLL::release()
{
    m_candidates.clear();
    m_chosen.reset();
    m_table.reset();
    m_cnnObj.reset();
}

void NutriDLL::LoadIngredients(const QString& Ingredients)
{
    m_tables.load(Ingredients);
}

// Searches by the first word, then by the second and third words of the main phrase, and stops at
// the first search that finds candidates. On success m_chosen holds the line's record; on failure
// it is left as it was.
bool NutriDLL::matchLine(int c)
{
    QString& line = m_tables.words[size_t(c)];
    // The cleaned text replaces the table entry, so the trace, the explanation and the weighing
    // later see the same words as the search.
    line = removeExtraSpaces(line);
    WordList parts = ParseString(line);
    const QString firstWord = FirstWord(line, parts);
    // With no parts this is an empty string, which splits into a single element, so the line stays
    // unmatched if the first search fails too.
    const QString mainPhrase = parts.value(0).trimmed();

    FilterLike(losePlural(firstWord));
    if (!m_candidates.empty()) {
        BestMatch(parts);
        return true;
    }

    // The first search found nothing: try the main phrase's second, then third word.
    const QStringList words = mainPhrase.split(QLatin1Char(' '));
    if (words.size() < 2)
        return false;
    const QString second = words[1];
    const QString w2 = losePlural(second);
    // A prefix under three characters is not searched, but a short second word still leaves the
    // third its turn.
    if (w2.size() >= 3) {
        FilterLike(w2);
        if (!m_candidates.empty()) {
            WordList list{w2, firstWord};
            BestMatch(list);
            return true;
        }
    }
    if (words.size() < 3)
        return false;
    const QString w3 = losePlural(words[2]);
    if (w3.size() < 3)
        return false;
    FilterLike(w3);
    if (m_candidates.empty())
        return false;
    // The word that found the candidates leads the list, followed by the words already tried.
    WordList list{w3, firstWord, second};
    BestMatch(list);
    return true;
}

void NutriDLL::FilterLike(const QString& pattern)
{
    // An apostrophe is searched as a space; every other character is data.
    QString prefix = pattern;
    prefix.replace(QLatin1Char('\''), QLatin1Char(' '));
    m_candidates = m_table->startingWith(prefix);
}

// Needs at least one candidate, since the first one's description supplies the hint words. The
// descriptions are copied in candidate order, so the chosen index fits both lists.
void NutriDLL::BestMatch(WordList& list)
{
    addHintWords(list, m_candidates.front().shrtDesc);
    std::vector<QString> descriptions;
    descriptions.reserve(m_candidates.size());
    for (const Candidate& candidate : m_candidates)
        descriptions.push_back(candidate.shrtDesc);
    const qsizetype j = chooseCandidate(list, descriptions);
    m_chosen = m_table->select(m_candidates[size_t(j)]);
    m_candidates.clear();
}

// Nutrient values count per 100 g: a line of 200 g in a recipe for 4 servings gives 50 g each, so
// a value of 12 adds 12 * 50 / 100 = 6. A nutrient without a value leaves its total unchanged.
void NutriDLL::AddNutrients(NutrientTotals& Nutrients, float w, float servings) const
{
    if (w == 0)
        return;
    // A recipe without a usable number of servings counts as one serving.
    const float perServing = (servings > 0 && std::isfinite(servings)) ? w / servings : w;
    const NutrientRecord& record = chosen();
    for (int i = 0; i < kNutrientCount; ++i) {
        const std::optional<double>& value = record.nutrients[size_t(i)];
        if (value)
            Nutrients[size_t(i)] += *value * double(perServing) / 100.0;
    }
}

// Before a match and after release this is a shared empty record, so callers need no null check. A
// reference to the matched record lasts only until the next match or release.
const NutrientRecord& NutriDLL::chosen() const
{
    static const NutrientRecord none;
    return m_chosen ? *m_chosen : none;
}

QString NutriDLL::FirstWord(QString& Line, WordList& Parts) const
{
    return nutrition::FirstWord(Line, Parts);
}

// This and the unit methods below hand the chosen record to the free functions of the same name,
// which keep no state of their own between lines here.
float NutriDLL::grams(float qty, const QString& unit, const QString& Ingred) const
{
    return nutrition::grams(chosen(), qty, unit, Ingred);
}

float NutriDLL::cups(const QString& Ingred) const
{
    return nutrition::cups(chosen(), Ingred);
}

float NutriDLL::tbl(const QString& Ingred) const
{
    return nutrition::tbl(chosen(), Ingred);
}

float NutriDLL::tsp(const QString& Ingred) const
{
    return nutrition::tsp(chosen(), Ingred);
}

float NutriDLL::capacity(const QString& unit, const QString& Ingred) const
{
    return nutrition::capacity(chosen(), unit, Ingred);
}

float NutriDLL::weight(const QString& unit) const
{
    return nutrition::weight(chosen(), unit);
}

float NutriDLL::misc1(const QString& unit, const QString& Ingred) const
{
    return nutrition::misc1(chosen(), unit, Ingred);
}

float NutriDLL::eachx(const QString& unit) const
{
    return nutrition::eachx(chosen(), unit);
}

WordList NutriDLL::ParseString(const QString& StringToParse) const
{
    return nutrition::ParseString(StringToParse);
}

// matchLine splits the main phrase at every single space, so a doubled space left in the text
// would make its second word empty.
QString NutriDLL::removeExtraSpaces(const QString& strString) const
{
    return nutrition::removeExtraSpaces(strString);
}

} // namespace nutrition
