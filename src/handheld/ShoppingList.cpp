/*
 * Keeps the shopping ingredients in a database file of their own and exports them for the Palm
 * conduit. Text entered by the user or read from the starter file is put into standard form by
 * Checkfields before it is saved; save itself does not validate. ShoppingDatabase owns the
 * connection that its queries and updates run on. CreateShingredCDI ties the parts together: it
 * finds the CASL folder, opens the database, lets exportRecords complete the rows and writes them
 * as a CDI file.
 */
#include "handheld/ShoppingList.h"

#include "core/Settings.h"
#include "core/TextFile.h"
#include "handheld/CdiFile.h"
#include "handheld/PalmSetup.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/Query.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace handheld {

namespace {

const QString kName = QStringLiteral("SHingred");

// Tries the C locale first, then the user's. With a German locale "1.5" is read by the first
// attempt, while "1,5" fails there and is read as 1.5 by the second. Empty text fails both and
// gives nullopt.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    const double local = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(local) : std::nullopt;
}

// The price as single precision: the shortest decimal that reads back as the
// same single-precision value.
double singlePrecision(double value)
{
    // Converting a float straight back to double would expose its rounding: 1.1 would become
    // 1.10000002384. Going through the shortest text "1.1" stores 1.1 instead. The 32 bytes are
    // ample for a shortest float, and to_chars writes no terminator, so the length comes from
    // result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(value));
    return QByteArray(buffer, result.ptr - buffer).toDouble();
}

store::TableDef shoppingTableDef()
{
    using store::ColumnDef;
    using store::ColumnType;
    store::TableDef table;
    table.name = kShoppingTable;
    table.columns = {ColumnDef{kName, ColumnType::Text, 50, false},
                     ColumnDef{QStringLiteral("aisle"), ColumnType::Text, 2, true},
                     ColumnDef{QStringLiteral("price"), ColumnType::Double, 0, true},
                     ColumnDef{QStringLiteral("Type"), ColumnType::Text, 1, true},
                     ColumnDef{QStringLiteral("factor"), ColumnType::Int32, 0, true}};
    table.indexes = {store::IndexDef{QStringLiteral("PrimaryKey"), {kName}, true, true, false}};
    return table;
}

QString boxText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    return value.toString();
}

// The stored columns of an ingredient other than its name.
store::Row detailsOf(const ShoppingFields& fields)
{
    // Numbers that cannot be read become 0 here without a report, so callers run Checkfields
    // first. The factor is rounded to a whole number, halves away from zero.
    return {{QStringLiteral("aisle"), fields.aisle},
            {QStringLiteral("price"), singlePrecision(numberOf(fields.price).value_or(0))},
            {QStringLiteral("Type"), fields.type},
            {QStringLiteral("factor"), qlonglong(std::llround(numberOf(fields.factor).value_or(0)))}};
}

} // namespace

QString numberText(double value)
{
    // Uses a decimal point whatever the user's locale, so numberOf reads the text back at its
    // first attempt.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Changes the fields in place and returns the first one that fails, in the order name, price,
// factor, aisle, type. Name " rice ", aisle "7", empty price, type "small" and factor "2.5" become
// "Rice", "07", "0", "S" and "3". After a failure the fields may be only partly converted.
ShoppingField Checkfields(ShoppingFields& f)
{
    f.name = f.name.trimmed();
    if (!f.name.isEmpty())
        f.name[0] = f.name[0].toUpper();
    f.aisle = f.aisle.trimmed();
    if (f.price.isEmpty())
        f.price = QStringLiteral("0");
    if (f.factor.isEmpty())
        f.factor = QStringLiteral("0");
    f.price = f.price.trimmed();
    f.type = f.type.left(1).toUpper();
    if (f.name.size() <= 2)
        return ShoppingField::Name;
    // Only a single character is changed: "7" becomes "07" and "b" becomes "B", while "ab" stays
    // as it is.
    if (f.aisle.size() == 1)
        f.aisle = f.aisle[0].isDigit() ? QLatin1Char('0') + f.aisle : f.aisle.toUpper();
    if (!numberOf(f.price))
        return ShoppingField::Price;
    const std::optional<double> factor = numberOf(f.factor);
    if (!factor)
        return ShoppingField::Factor;
    f.factor = QString::number(std::llround(*factor));
    // Two characters are the limit, as in the aisle column. An empty aisle passes; exportRecords
    // later turns it into "99".
    if (f.aisle.size() >= 3)
        return ShoppingField::Aisle;
    if (f.type != QLatin1String("L") && f.type != QLatin1String("S"))
        return ShoppingField::Type;
    return ShoppingField::None;
}

ShoppingDatabase::ShoppingDatabase(store::Connection connection)
    : m_connection(std::make_unique<store::Connection>(std::move(connection)))
{
}
// The move operations and the destructor are defaulted here, where store::Connection is a complete
// type, which deleting it through the unique_ptr requires.
ShoppingDatabase::ShoppingDatabase(ShoppingDatabase&&) noexcept = default;
ShoppingDatabase& ShoppingDatabase::operator=(ShoppingDatabase&&) noexcept = default;
ShoppingDatabase::~ShoppingDatabase() = default;

std::optional<ShoppingDatabase> ShoppingDatabase::open(const QString& path, const QString& password)
{
    try {
        store::Connection connection = store::Connection::open(path, password);
        // A database without the shopping table is treated like one that cannot be opened: both
        // give nullopt.
        if (!store::Catalog(connection).hasTable(kShoppingTable))
            return std::nullopt;
        return ShoppingDatabase(std::move(connection));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ShoppingDatabase::create(const QString& path, const QString& password,
                              const QString& starterFile)
{
    if (QFileInfo::exists(path))
        return;
    // Made beside and renamed into place, so that no half-made file is left.
    const QString staging = path + QStringLiteral(".new");
    // Clears what an interrupted earlier run may have left, so that creation starts from nothing.
    QFile::remove(staging);
    try {
        store::createDatabaseFile(staging, password);
        {
            store::Connection connection = store::Connection::open(staging, password);
            store::Catalog(connection).createTable(shoppingTableDef());
            ShoppingDatabase database(std::move(connection));
            QFile starter(starterFile);
            // A starter file that cannot be opened is no error: the database is then created with
            // an empty table.
            if (starter.open(QIODevice::ReadOnly)) {
                QString text = core::decodeText(starter.readAll());
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                // All starter lines are saved in one transaction, committed only after the last
                // one.
                store::Transaction transaction(*database.m_connection);
                for (const QString& line : text.split(QLatin1Char('\n'))) {
                    const QStringList parts = line.split(QLatin1Char('\t'));
                    // A usable line has exactly five tab-separated parts: name, aisle, price, type
                    // and factor. Lines starting with # and lines of another shape are skipped.
                    if (parts.size() != 5 || line.startsWith(QLatin1Char('#')))
                        continue;
                    ShoppingFields fields{parts[0], parts[1], parts[2], parts[3], parts[4]};
                    // Lines that fail the check are left out. For a repeated name save returns
                    // false, so the first entry stays.
                    if (Checkfields(fields) == ShoppingField::None)
                        database.save(fields, std::nullopt);
                }
                transaction.commit();
            }
        }
        // QFile::rename does not overwrite, so a file that has appeared at `path` meanwhile is
        // kept and the staging file is dropped. No exception tells the caller of this.
        if (!QFile::rename(staging, path))
            QFile::remove(staging);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
}

QStringList ShoppingDatabase::names() const
{
    QStringList names;
    store::Query query(*m_connection, QStringLiteral("SELECT SHingred FROM ShIngred ORDER BY rowid"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::optional<ShoppingFields> ShoppingDatabase::find(const QString& name) const
{
    // Letter case is ignored, so "rice" finds "Rice". SQLite's NOCASE folds only ASCII letters;
    // names differing in the case of an accented letter count as different.
    store::Query query(*m_connection,
                       QStringLiteral("SELECT SHingred, aisle, price, Type, factor FROM ShIngred "
                                      "WHERE SHingred = ? COLLATE NOCASE"),
                       {name});
    if (!query.next())
        return std::nullopt;
    return ShoppingFields{boxText(query.value(0)), boxText(query.value(1)), boxText(query.value(2)),
                          boxText(query.value(3)), boxText(query.value(4))};
}

bool ShoppingDatabase::save(const ShoppingFields& fields, const std::optional<QString>& existing)
{
    // With `existing` the row of that name is updated and fields.name is ignored; false then means
    // that no row matched. Without it a new row is inserted, unless find already knows the name.
    if (existing) {
        // The name cannot change once saved.
        return m_connection->execute(store::updateStatement(kShoppingTable, detailsOf(fields),
                                                            QStringLiteral("SHingred = ?"),
                                                            {*existing})) > 0;
    }
    if (find(fields.name))
        return false;
    store::Row row{{QStringLiteral("SHingred"), fields.name}};
    const store::Row details = detailsOf(fields);
    for (qsizetype i = 0; i < details.size(); ++i)
        row.set(details.columns()[i], details.values()[i]);
    m_connection->execute(store::insertStatement(kShoppingTable, row));
    return true;
}

bool ShoppingDatabase::remove(const QString& name)
{
    return m_connection->execute(QStringLiteral("DELETE FROM ShIngred WHERE SHingred = ?"),
                                 {name}) > 0;
}

// Returns every ingredient as five texts in rowid order and writes the defaults for missing
// details back to the table, so that file and database agree. A row with no aisle, price 1.5, type
// "S" and factor 2 is exported with "99", "1.5", "S" and "2", and its aisle is stored as "99".
QList<QStringList> ShoppingDatabase::exportRecords()
{
    QList<QStringList> records;
    store::Transaction transaction(*m_connection);
    store::Query query(*m_connection,
                       QStringLiteral("SELECT rowid, SHingred, aisle, price, Type, factor FROM "
                                      "ShIngred ORDER BY rowid"));
    // Updates are collected and run after the loop, so the table is not changed while the query is
    // still stepping through it.
    QList<std::pair<qint64, store::Row>> fills;
    while (query.next()) {
        // Null and empty text both count as missing. Column 0 is the rowid, so the details are
        // columns 2 to 5.
        const auto missing = [&](int column) {
            return query.value(column).isNull() || query.value(column).toString().isEmpty();
        };
        const QString aisle = missing(2) ? QStringLiteral("99") : query.value(2).toString();
        const double price = missing(3) ? 0 : query.value(3).toDouble();
        const QString type = missing(4) ? QStringLiteral("L") : query.value(4).toString();
        const qlonglong factor = missing(5) ? 0 : query.value(5).toLongLong();
        if (missing(2) || missing(3) || missing(4) || missing(5))
            fills.append({query.value(0).toLongLong(),
                          {{QStringLiteral("aisle"), aisle},
                           {QStringLiteral("price"), price},
                           {QStringLiteral("Type"), type},
                           {QStringLiteral("factor"), factor}}});
        records.append({query.value(1).toString(), aisle, numberText(price), type,
                        QString::number(factor)});
    }
    for (const auto& [rowId, values] : fills)
        m_connection->execute(
            store::updateStatement(kShoppingTable, values, QStringLiteral("rowid = ?"), {rowId}));
    transaction.commit();
    return records;
}

bool CreateShingredCDI(const PalmContext& context, const std::optional<QString>& user)
{
    // Asked first because caslFolder tells the user why it fails; a database that cannot be opened
    // only gives false.
    const std::optional<QString> folder = caslFolder(context, user);
    if (!folder)
        return false;
    std::optional<ShoppingDatabase> database =
        ShoppingDatabase::open(core::joinPath(context.installFolder, kShoppingFile),
                               context.settings.value(core::keys::RecipePassword));
    if (!database)
        return false;
    const QList<QStringList> records = database->exportRecords();
    QDir().mkpath(*folder);
    // Five text fields, matching the five texts of each record from exportRecords; a column added
    // there needs one here too.
    const QList<CdiField> fields(5, CdiField{CdiField::Text});
    return writeCdiFile(core::joinPath(*folder, kShoppingCdi),
                        cdiBytes(fields, int(records.size()), records));
}

} // namespace handheld
