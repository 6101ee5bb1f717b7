/*
 * Builds one version-5 row from the record the source stands on. convert() opens a new row, copies
 * fields by name and then by position, reads the packed texts at the offset the record holds, and
 * saves as its last step. Values reach the row through set(), which finds the column in the target
 * definition, and columnValue(), which turns the value into the column's type or throws. The
 * source is never moved, so the caller must place it first.
 */
#include "legacy/RecordConversion.h"

#include "legacy/CompanionFile.h"
#include "legacy/IngredientRecord.h"
#include "store/DbError.h"
#include "store/RecordSet.h"


#include <cmath>
#include <limits>

namespace legacy {

namespace {

// Counted from 0 in the source row; the copy lands one place further on, so source column 9 fills
// target column 10.
constexpr int kFirstCopiedPosition = 9;
constexpr long kTypeMismatch = 13;
const QString kDirectionsMarker = QStringLiteral("!!");

// Text of blanks alone and the number 0 count as values here, so convert() copies them as they
// are.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || !value.isValid() ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool isWholeType(store::ColumnType type)
{
    return type == store::ColumnType::Int16 || type == store::ColumnType::Int32;
}

// The value as the column can hold it. A number column takes whole numbers
// (and a number column of floating point any number); text that is not such a
// number is refused, as the engine of the version-4 files refused it.
QVariant columnValue(const store::ColumnDef& column, const QVariant& value)
{
    if (!isWholeType(column.type) && column.type != store::ColumnType::Double)
        return value;
    // A null must leave before the conversion below, which would refuse it as not being a number.
    if (value.isNull())
        return value;
    bool ok = false;
    // Blanks around a number are allowed, so " 12 " gives 12. Empty text fails and is refused,
    // which is why convert() replaces empty values in number columns by 0 before calling set().
    // The text is read with a decimal point whatever the locale: "1.5" is a number, "1,5" is not.
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok)
        throw core::NumberedError(kTypeMismatch,
                                  QStringLiteral("Data type mismatch: '%1' does not fit column %2.")
                                      .arg(value.toString(), column.name));
    if (column.type == store::ColumnType::Double)
        return number;
    const double limit = column.type == store::ColumnType::Int16
                             ? double(std::numeric_limits<qint16>::max())
                             : double(std::numeric_limits<qint32>::max());
    // The lower end reaches one further than the upper: an Int16 column takes -32768 to 32767, so
    // 32768 and 12.5 are both refused. Not-a-number differs from its own floor and infinity
    // exceeds the limit, so neither reaches the cast below.
    if (number != std::floor(number) || number > limit || number < -limit - 1)
        throw core::NumberedError(kTypeMismatch,
                                  QStringLiteral("Data type mismatch: %1 does not fit column %2.")
                                      .arg(value.toString(), column.name));
    return qint64(number);
}

} // namespace

// The compression, the data file and the table definition are held by reference and must outlive
// this object.
RecordConversion::RecordConversion(Compression& compression, CompanionFile& dataFile,
                                   const store::TableDef& target, QChar decimalSeparator,
                                   FailureReport report)
    : m_compression(compression), m_dataFile(dataFile), m_target(target),
      m_separator(decimalSeparator), m_report(std::move(report))
{
}

void RecordConversion::set(store::RecordSet& target, int position, const QVariant& value)
{
    // The check comes before the column is looked up. It also stops a source with more columns
    // than the target can take: with 30 target columns, source column 29 would go to position 30
    // and throws.
    if (position < 0 || position >= int(m_target.columns.size()))
        throw store::DbError(store::dberr::NoSuchField,
                             QStringLiteral("Item cannot be found in the collection: %1")
                                 .arg(position));
    target.setField(position, columnValue(m_target.columns[size_t(position)], value));
}

void RecordConversion::set(store::RecordSet& target, const QString& name, const QVariant& value)
{
    // Names are matched without regard to case and the first match wins.
    for (size_t i = 0; i < m_target.columns.size(); ++i) {
        if (m_target.columns[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            set(target, int(i), value);
            return;
        }
    }
    throw store::DbError(store::dberr::NoSuchField,
                         QStringLiteral("Item cannot be found in the collection: %1").arg(name));
}

// The order matters: every step that can refuse a value or fail to read the texts comes before
// update(), so a throw leaves the new row unsaved.
void RecordConversion::convert(store::RecordSet& source, store::RecordSet& target)
{
    // An empty source is no failure; the target gets no row.
    if (source.recordCount() == 0)
        return;
    target.addNew();
    set(target, QStringLiteral("Category"), source.field(QStringLiteral("Category")));
    set(target, QStringLiteral("RecipeID"), source.field(QStringLiteral("recipeid")));
    set(target, QStringLiteral("Style"), source.field(QStringLiteral("Style")));
    set(target, QStringLiteral("Title"), source.field(QStringLiteral("Title")));
    set(target, QStringLiteral("Servings"), source.field(QStringLiteral("SERVINGS")));
    set(target, QStringLiteral("Oven"), 0);
    set(target, QStringLiteral("PrepTime"), QString());
    // Runs before the remaining named columns are set, so those values win if the shifted copy has
    // filled the same column.
    for (int k = kFirstCopiedPosition; k < source.fieldCount(); ++k) {
        const QVariant value = source.field(k);
        if (!isEmptyValue(value)) {
            set(target, k + 1, value);
            continue;
        }
        // No value: empty text, or 0 for a number column (which holds no text).
        const bool number = k + 1 < int(m_target.columns.size()) &&
                            m_target.columns[size_t(k + 1)].type != store::ColumnType::Text &&
                            m_target.columns[size_t(k + 1)].type != store::ColumnType::LongText;
        set(target, k + 1, number ? QVariant(0) : QVariant(QString()));
    }
    set(target, QStringLiteral("Ignore"), QStringLiteral("0"));
    set(target, QStringLiteral("Fav"), QStringLiteral(" "));

    const QVariant position = source.field(QStringLiteral("Position"));
    bool ok = false;
    // The offset may be stored as text: "1200" gives 1200. Empty or non-numeric text is refused
    // here, before the data file is read.
    const qint64 offset = position.toLongLong(&ok);
    if (!ok)
        throw core::NumberedError(kTypeMismatch,
                                  QStringLiteral("The data file position '%1' is not a number.")
                                      .arg(position.toString()));
    const RecordTexts texts = m_dataFile.readTexts(offset);
    set(target, QStringLiteral("Ingredients"),
        buildIngredientText(texts.ingredients, m_compression, m_separator, m_report));
    // The packed bytes are expanded first and decoded from the code page afterwards. The marker is
    // then put in front even of an empty text: "Mix well" is stored as "!!Mix well", no directions
    // as "!!".
    const QString directions =
        fromCodePage(ExpandText(m_compression, texts.directions, 0, m_report));
    set(target, QStringLiteral("Directions"), kDirectionsMarker + directions);
    set(target, QStringLiteral("DL"), QStringLiteral(" "));
    target.update();
}

QString copyingFailedText(const QString& title)
{
    return QStringLiteral("Error in copying ") + title +
           QStringLiteral("\r\nPlease amend or delete this recipe and try again.");
}

} // namespace legacy
