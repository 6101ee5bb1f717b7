#pragma once

// Helpers shared by the nutrition tests: abbreviated-file lines for small
// nutrient tables, and a settings store kept in a temporary folder.

#include "core/Settings.h"
#include "nutrition/NutrientDatabaseBuilder.h"
#include "support/TempDir.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <optional>

namespace nutrition::testing {

// One food of a test table. Nutrients in the order of the totals; an empty
// text leaves the field empty.
struct Food
{
    int ndb = 0;
    QString desc;
    std::array<QString, 8> nutrients = {
        QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("5"),  QStringLiteral("2"),
        QStringLiteral("20"),  QStringLiteral("1"),  QStringLiteral("50"), QStringLiteral("30")};
    QString g1 = QStringLiteral("100");
    QString d1 = QStringLiteral("1 cup");
    QString g2;
    QString d2;
    QString refuse = QStringLiteral("0");
};

// The food as one line of the abbreviated file (51 fields).
inline QString abbrevLine(const Food& food)
{
    QStringList fields;
    for (int i = 0; i < 51; ++i)
        fields << QString();
    const auto textField = [](const QString& text) {
        return QStringLiteral("~") + text + QStringLiteral("~");
    };
    fields[0] = textField(QStringLiteral("%1").arg(food.ndb, 5, 10, QLatin1Char('0')));
    fields[1] = textField(food.desc);
    const int sources[8] = {3, 4, 5, 42, 7, 8, 15, 45};
    for (int i = 0; i < 8; ++i)
        fields[sources[i]] = food.nutrients[size_t(i)];
    fields[46] = food.g1;
    fields[47] = textField(food.d1);
    fields[48] = food.g2;
    fields[49] = textField(food.d2);
    fields[50] = food.refuse;
    return fields.join(QLatin1Char('^'));
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Points the settings store at a temporary folder for the whole test program.
// The store's location is fixed at its first use, so this runs before any test.
class SettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); }

private:
    QTemporaryDir m_dir;
};

// A temporary install folder named in the settings store, with the nutrient
// database password at its default.
class InstallFolderTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        core::Settings settings;
        settings.setValue(core::keys::Install, dir());
        settings.setValue(core::keys::NutritionPassword,
                          settings.defaultValue(core::keys::NutritionPassword));
        settings.sync();
    }

    void setSetting(const QString& key, const QString& value)
    {
        core::Settings settings;
        settings.setValue(key, value);
        settings.sync();
    }

    QString password() const
    {
        return core::Settings().defaultValue(core::keys::NutritionPassword);
    }

    // Builds nutrition.mdb in the install folder from the foods, in their order.
    void buildTable(const std::vector<Food>& foods)
    {
        QStringList lines;
        for (const Food& food : foods)
            lines << abbrevLine(food);
        const QString source = path(QStringLiteral("ABBREV.txt"));
        writeFile(source, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        buildNutritionDatabase(source, path(QStringLiteral("nutrition.mdb")), password());
    }
};

} // namespace nutrition::testing
