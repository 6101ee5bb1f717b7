#pragma once

#include "core/Settings.h"
#include "legacy/ConvertClass.h"
#include "legacy/LegacyFormat.h"
#include "legacy/LegacyWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QDir>

// A version-4 and a version-5 install folder in a temporary folder, the
// settings pointing at them, and a converter that answers to a script.
class ConverterFixture : public TempDirTest
{
public:
    void SetUp() override
    {
        m_v4 = path(QStringLiteral("v4"));
        m_v5 = path(QStringLiteral("v5"));
        m_sources = path(QStringLiteral("old"));
        for (const QString& folder : {m_v4, m_v5, m_sources})
            ASSERT_TRUE(QDir().mkpath(folder));
        // Every setting the converter reads, set for this test alone.
        legacy::setLegacySetting(core::keys::Install, m_v4);
        legacy::setLegacySetting(core::keys::Units, QStringLiteral("1"));
        core::Settings settings;
        settings.setValue(core::keys::Install, m_v5);
        settings.setValue(core::keys::RecipePassword, kPassword);
        m_converter.setPrompter(&m_prompter);
    }

    // Writes a version-4 database of the recipes, packed with word lists made
    // from them (also written into the version-4 folder).
    QString writeSource(const QString& name, const QList<legacy::PlainRecipe>& recipes)
    {
        const legacy::Dictionaries lists = legacy::buildDictionaries(recipes);
        legacy::writeDictionaries(m_v4, lists);
        const QString file = m_sources + QLatin1Char('/') + name;
        legacy::writeLegacyDatabase(file, kPassword, recipes, lists);
        return file;
    }

    QString target(const QString& baseName) const { return m_v5 + QLatin1Char('/') + baseName + ".mdb"; }

    QStringList informed() const
    {
        QStringList texts;
        for (const auto& shown : m_prompter.shown)
            texts << shown.text;
        return texts;
    }

    static inline const QString kPassword = QStringLiteral("quince");

    QString m_v4;
    QString m_v5;
    QString m_sources;
    ScriptedPrompter m_prompter;
    legacy::ConvertClass m_converter;
};

// A recipe with `lines` ingredient lines and a sentence of directions.
inline legacy::PlainRecipe plainRecipe(qint64 id, const QString& title)
{
    legacy::PlainRecipe recipe;
    recipe.recipeId = id;
    recipe.title = title;
    recipe.category = QStringLiteral("21");
    recipe.style = QStringLiteral("50");
    recipe.servings = 4;
    recipe.ingredients = QStringLiteral("30~c Flour~20~tbSugar, sifted~0~  Salt~");
    recipe.directions = QStringLiteral("Mix the flour and the sugar. Bake until golden.");
    recipe.nutrition = {250, 4, 10, 3, 30, 2, 120, 15};
    return recipe;
}
