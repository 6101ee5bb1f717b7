#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {
class Connection;
}

namespace handheld {

struct PalmContext;

// The shopping ingredient database's file in the install folder and its table.
inline const QString kShoppingFile = QStringLiteral("Shingred.dat");
inline const QString kShoppingTable = QStringLiteral("ShIngred");
inline const QString kShoppingCdi = QStringLiteral("SHIngred.cdi");

// The editor's five boxes as text.
struct ShoppingFields
{
    QString name;   // txingred
    QString aisle;  // txaisle
    QString price;  // txprice
    QString type;   // txtype
    QString factor; // txfactor

    bool operator==(const ShoppingFields&) const = default;
};

// The box Checkfields moved the focus to.
enum class ShoppingField { None, Name, Aisle, Price, Type, Factor };

// Normalises the five boxes and answers the first that may not be saved
// (None: they may be saved). Shows nothing.
ShoppingField Checkfields(ShoppingFields& fields);

// The shopping ingredient database: one table of ingredients by name.
class ShoppingDatabase
{
public:
    // Opens the file with the recipe-database password; nullopt when it cannot be opened.
    static std::optional<ShoppingDatabase> open(const QString& path, const QString& password);
    // Creates the file with its table and the starter ingredients of `starterFile`
    // (lines "name<TAB>aisle<TAB>price<TAB>L|S<TAB>factor"), unless it exists.
    static void create(const QString& path, const QString& password, const QString& starterFile);

    ShoppingDatabase(ShoppingDatabase&&) noexcept;
    ShoppingDatabase& operator=(ShoppingDatabase&&) noexcept;
    ~ShoppingDatabase();

    // The names in the order the database keeps them.
    QStringList names() const;
    // The record of that name (letter case ignored); empty values give empty boxes.
    std::optional<ShoppingFields> find(const QString& name) const;
    // Writes checked fields: a new record, or the record of `existing`. A new
    // name that is taken already is not saved: false.
    bool save(const ShoppingFields& fields, const std::optional<QString>& existing);
    bool remove(const QString& name);

    // Every record as the shopping CDI file writes it (name, aisle, price, type,
    // factor); missing values get their defaults, which are stored back.
    QList<QStringList> exportRecords();

private:
    explicit ShoppingDatabase(store::Connection connection);
    std::unique_ptr<store::Connection> m_connection;
};

// Writes SHIngred.cdi into the chosen HotSync user's CASL folder from the
// database; true when it was written.
bool CreateShingredCDI(const PalmContext& context,
                       const std::optional<QString>& user = std::nullopt);

// A price or factor as the system writes numbers as text (1.5, 250).
QString numberText(double value);

} // namespace handheld
