/*
 * Turns the USDA abbreviated file, optionally with the weight table and the food list, into a
 * password-protected nutrient database. readAbbrevFile loads the text, cuts each line with
 * splitAbbrevLine and checks it, so the build works on foods whose number, description and numeric
 * fields have already been parsed once. buildNutritionDatabase then settles the record order,
 * fills a new file under a temporary name inside one transaction, and renames it to the target as
 * the last step. A source that cannot be read or parsed throws before the temporary file is
 * touched, and a later failure removes that file.
 */
#include "nutrition/NutrientDatabaseBuilder.h"

#include "core/ErrorReport.h"
#include "nutrition/FoodList.h"
#include "nutrition/MeasureChoice.h"
#include "nutrition/NutrientTable.h"
#include "store/Catalog.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QVariant>
#include <filesystem>

namespace nutrition {

namespace {

// Field positions (0-based) of the abbreviated file of release 21: 51 fields.
constexpr int kFieldCount = 51;
constexpr int kNdbNo = 0;
constexpr int kShrtDesc = 1;
constexpr int kEnergKcal = 3;
constexpr int kProtein = 4;
constexpr int kLipidTot = 5;
constexpr int kCarbohydrt = 7;
constexpr int kFiberTd = 8;
constexpr int kSodium = 15;
constexpr int kFaSat = 42;
constexpr int kCholestrl = 45;
constexpr int kGmWt1 = 46;
constexpr int kGmWtDesc1 = 47;
constexpr int kGmWt2 = 48;
constexpr int kGmWtDesc2 = 49;
constexpr int kRefusePct = 50;

// Source positions of the eight nutrients, in the order of nutrientFields().
constexpr int kNutrientSource[kNutrientCount] = {kEnergKcal,  kProtein, kLipidTot, kFaSat,
                                                 kCarbohydrt, kFiberTd, kSodium,   kCholestrl};

// An empty field gives a null QVariant and so stays distinct from a stored 0. This relies on
// splitAbbrevLine having turned empty fields into null strings. The position in the message is
// 1-based: kGmWt2 (48) is reported as field 49.
QVariant numberField(const QStringList& fields, int index, int lineNo)
{
    const QString text = fields[index];
    if (text.isNull())
        return QVariant();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw AbbrevFormatError(
            lineNo, QStringLiteral("field %1 is not a number: '%2'").arg(index + 1).arg(text));
    return value;
}

QVariant textField(const QStringList& fields, int index)
{
    const QString value = fields[index];
    return value.isNull() ? QVariant() : QVariant(value);
}

// One line of the abbreviated file, split and checked.
struct Food
{
    // Kept with the food because errors met while its measures are chosen still have to name the
    // source line.
    int line = 0;
    int ndbNo = 0;
    QStringList fields;
};

std::vector<Food> readAbbrevFile(const QString& abbrevPath);

} // namespace

AbbrevFormatError::AbbrevFormatError(int line, const QString& what, const QString& file)
    : std::runtime_error(
          (file.isEmpty() ? QString() : file + QStringLiteral(", ")).toStdString() +
          QStringLiteral("line %1: %2").arg(line).arg(what).toStdString()),
      m_line(line)
{
}

QString readCodePageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read '%1': %2").arg(path, file.errorString()).toStdString());
    // Windows-1252 may be absent from the codecs Qt has at hand. Latin-1 is the fallback, which
    // differs from it only in the bytes 0x80 to 0x9F.
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder.decode(file.readAll());
}

QStringList splitAbbrevLine(const QString& line)
{
    QStringList fields = line.split(QLatin1Char('^'));
    for (QString& field : fields) {
        // The size test keeps a lone "~" from counting as both opening and closing mark. For
        // example, ~01001~^~~^15.87 gives "01001", a null string and "15.87".
        if (field.size() >= 2 && field.startsWith(QLatin1Char('~')) &&
            field.endsWith(QLatin1Char('~')))
            field = field.mid(1, field.size() - 2);
        if (field.isEmpty())
            field = QString(); // null: no value
    }
    return fields;
}

namespace {

std::vector<Food> readAbbrevFile(const QString& abbrevPath)
{
    const QString content = readCodePageFile(abbrevPath);

    std::vector<Food> foods;
    int lineNo = 0;
    for (QStringView rawLine : QStringView(content).split(QLatin1Char('\n'))) {
        // Counted before blank lines are skipped, so the number matches the line's place in the
        // file.
        ++lineNo;
        QString line = rawLine.toString();
        // Must happen before the split: an empty last field would otherwise hold the carriage
        // return and not count as empty.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        Food food;
        food.line = lineNo;
        food.fields = splitAbbrevLine(line);
        // The split does not look at "~", so a "^" inside a text field also yields an extra field
        // and the line is refused here.
        if (food.fields.size() != kFieldCount)
            throw AbbrevFormatError(
                lineNo,
                QStringLiteral("%1 fields instead of %2").arg(food.fields.size()).arg(kFieldCount));
        bool keyOk = false;
        // Leading zeros vanish: "01001" becomes 1001, the form in which the food list's numbers
        // are compared. An empty field fails the conversion and is refused.
        food.ndbNo = food.fields[kNdbNo].toInt(&keyOk);
        if (!keyOk)
            throw AbbrevFormatError(lineNo, QStringLiteral("NDB_No is not a whole number"));
        if (food.fields[kShrtDesc].isEmpty())
            throw AbbrevFormatError(lineNo, QStringLiteral("empty short description"));
        // Numbers are checked here, so that a bad line is told before anything is written.
        for (const int index : {kGmWt1, kGmWt2, kRefusePct})
            numberField(food.fields, index, lineNo);
        // The parsed values are dropped. The build calls numberField again on the same unchanged
        // text, so these fields cannot fail to parse there.
        for (const int index : kNutrientSource)
            numberField(food.fields, index, lineNo);
        foods.push_back(std::move(food));
    }
    return foods;
}

} // namespace

// A file that does not exist leaves its path empty, which buildNutritionDatabase takes as "not
// given". For data/ABBREV.txt the candidates are data/WEIGHT.txt and data/foods.txt.
NutrientSources sourcesBeside(const QString& abbrevPath)
{
    const QDir folder = QFileInfo(abbrevPath).dir();
    NutrientSources sources;
    sources.abbrev = abbrevPath;
    const QString weights = folder.filePath(QStringLiteral("WEIGHT.txt"));
    if (QFileInfo::exists(weights))
        sources.weights = weights;
    const QString foodList = folder.filePath(QStringLiteral("foods.txt"));
    if (QFileInfo::exists(foodList))
        sources.foodList = foodList;
    return sources;
}

int buildNutritionDatabase(const QString& abbrevPath, const QString& outPath,
                           const QString& password)
{
    NutrientSources sources;
    sources.abbrev = abbrevPath;
    return buildNutritionDatabase(sources, outPath, password);
}

int buildNutritionDatabase(const NutrientSources& sources, const QString& outPath,
                           const QString& password)
{
    // All sources are read before the temporary file is created or removed, so an error in any of
    // them changes nothing on disk.
    const std::vector<Food> foods = readAbbrevFile(sources.abbrev);
    const std::optional<WeightTable> weights =
        sources.weights.isEmpty() ? std::nullopt : std::optional(readWeightTable(sources.weights));
    const std::vector<FoodListEntry> list =
        sources.foodList.isEmpty() ? std::vector<FoodListEntry>() : readFoodList(sources.foodList);

    // The listed foods first, in the list's order; then the others in the file's.
    QHash<int, size_t> byNdb;
    for (size_t i = 0; i < foods.size(); ++i)
        byNdb.insert(foods[i].ndbNo, i);
    // Parallel to foods: the list entry of each food, or null. The pointers reach into list, which
    // must stay unchanged until the last insert.
    std::vector<const FoodListEntry*> listed(foods.size(), nullptr);
    std::vector<size_t> order;
    order.reserve(foods.size());
    for (const FoodListEntry& entry : list) {
        const auto found = byNdb.constFind(entry.ndbNo);
        if (found == byNdb.constEnd())
            throw AbbrevFormatError(entry.line,
                                    QStringLiteral("food %1 is not in the abbreviated file")
                                        .arg(entry.ndbNo),
                                    QStringLiteral("food list"));
        // Recorded for entries with keepsPlace too: such a food stays at its place in the file's
        // order but still takes the description and measures of its entry.
        listed[*found] = &entry;
        if (!entry.keepsPlace)
            order.push_back(*found);
    }
    // With foods at 0 to 3 and a list naming food 3, then food 1 with keepsPlace, the first loop
    // pushes 3 and this one adds 0, 1 and 2.
    for (size_t i = 0; i < foods.size(); ++i) {
        if (!listed[i] || listed[i]->keepsPlace)
            order.push_back(i);
    }

    // Lies in the same folder as the target, so the final rename does not have to move data
    // between folders.
    const QString temporary = outPath + QStringLiteral(".building");
    // What a build that was killed left: its file and the engine's journal of
    // it, which must not be played back into the new file of the same name.
    const auto removeTemporary = [&temporary] {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    };
    removeTemporary();
    int count = 0;
    try {
        store::createDatabaseFile(temporary, password);
        // Declared inside the try block, so on an exception the transaction and then the
        // connection are destroyed before the handler deletes the file.
        store::Connection connection = store::Connection::open(temporary, password);
        const store::TableDef table = nutritionTableDef();
        store::Catalog(connection).createTable(table);

        // Every column of the table, in its order; each food fills them all.
        store::Row columns;
        // Only the column names matter here. The null values are placeholders, and the real ones
        // are bound for each food.
        for (const store::ColumnDef& column : table.columns)
            columns.set(column.name, QVariant());
        const QString insert = store::insertStatement(table.name, columns).sql;

        store::Transaction transaction(connection);
        for (const size_t index : order) {
            const Food& food = foods[index];
            const FoodListEntry* entry = listed[index];
            const QString desc =
                entry && !entry->shrtDesc.isEmpty() ? entry->shrtDesc : food.fields[kShrtDesc];
            // Values are bound by position, so their order must follow the columns of
            // nutritionTableDef. Each food supplies 16: number, description, five measure and
            // refuse fields, eight nutrients and the folded description.
            QVariantList values = {food.ndbNo, desc};
            if (weights) {
                // An empty refuse field counts as 0 for chooseMeasures but is still stored as
                // null.
                const QVariant refuse = numberField(food.fields, kRefusePct, food.line);
                MeasurePair pair;
                try {
                    pair = chooseMeasures(weights->value(food.ndbNo), refuse.toDouble(),
                                          entry ? entry->measures : MeasureRequest());
                } catch (const std::runtime_error& error) {
                    // A listed food brings its own measure request, so the failure is reported at
                    // its line in the food list; otherwise the line of the abbreviated file is
                    // named.
                    throw AbbrevFormatError(entry ? entry->line : food.line,
                                            core::describeFailure(error),
                                            entry ? QStringLiteral("food list") : QString());
                }
                // A measure that was not chosen stores null for both its weight and its text.
                const auto grams = [](const std::optional<StoredMeasure>& m) {
                    return m ? QVariant(m->grams) : QVariant();
                };
                const auto text = [](const std::optional<StoredMeasure>& m) {
                    return m ? QVariant(m->desc) : QVariant();
                };
                values << grams(pair.first) << text(pair.first) << grams(pair.second)
                       << text(pair.second) << refuse;
            } else {
                values << numberField(food.fields, kGmWt1, food.line)
                       << textField(food.fields, kGmWtDesc1)
                       << numberField(food.fields, kGmWt2, food.line)
                       << textField(food.fields, kGmWtDesc2)
                       << numberField(food.fields, kRefusePct, food.line);
            }
            for (const int sourceIndex : kNutrientSource)
                values << numberField(food.fields, sourceIndex, food.line);
            // Folded from the description actually stored, so that prefix look-ups find a food
            // under the name given by the food list.
            values << foldDescription(desc);
            connection.execute(insert, values);
            ++count;
        }
        transaction.commit();
        connection.close();
    } catch (...) {
        removeTemporary();
        throw;
    }

    // Renaming over an existing file replaces it in one step.
    std::error_code error;
    // QFile::rename refuses an existing target, hence the standard library call. encodeName
    // supplies the path in the bytes the file system expects.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(outPath).toStdString(), error);
    // The target keeps its former content when the rename fails; only the temporary file is
    // removed.
    if (error) {
        removeTemporary();
        throw std::runtime_error(QStringLiteral("Cannot write '%1': %2")
                                     .arg(outPath, QString::fromStdString(error.message()))
                                     .toStdString());
    }
    return count;
}

} // namespace nutrition
