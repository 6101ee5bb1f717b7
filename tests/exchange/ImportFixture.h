#pragma once

#include "classify/ClassificationLists.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/TempDir.h"

#include <QDir>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

// A recipe database in a temporary folder and the shipped category and style
// lists, for the importer's and exporter's tests.
class ImportTest : public TempDirTest
{
protected:
    static inline const QString kPassword = QStringLiteral("quince");

    static classify::ClassificationLists shippedLists()
    {
        classify::ClassificationLists lists;
        QString folder = QString::fromLocal8Bit(qgetenv("ZESTRA_DATA_DIR"));
        if (folder.isEmpty())
            folder = QStringLiteral(ZESTRA_DATA_DIR);
        lists.load(folder + QLatin1Char('/'));
        return lists;
    }

    store::Connection makeDatabase(const QString& name)
    {
        const QString file = path(name);
        if (const auto failure =
                store::createRecipeDatabase(file, core::HandheldKind::Standalone, kPassword))
            throw std::runtime_error(failure->toStdString());
        return store::Connection::open(file, store::passwordFor(file, kPassword));
    }

    static qint64 recipeCount(store::Connection& db)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toLongLong();
    }

    // The stored rows in the order of their numbers.
    static QList<QVariantMap> storedRows(const store::Connection& db)
    {
        return storedRecipeRows(db);
    }

    classify::ClassificationLists m_lists = shippedLists();
};

// The corpus of real recipe files beside the project; empty when absent.
inline QString corpusFolder()
{
    QString folder = QString::fromLocal8Bit(qgetenv("ZESTRA_CORPUS_DIR"));
    if (folder.isEmpty())
        folder = QStringLiteral(ZESTRA_CORPUS_DIR);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}
