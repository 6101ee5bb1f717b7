// The operations the windows and zestra-cli share, on a recipe database whose
// folder is deleted while it is open (a USB disk taken away), and on a full
// disk: each says what happened and what to do, none crashes, and what the
// database held before is still there.

#include "ImportFixture.h"
#include "core/ErrorReport.h"
#include "core/SaveFile.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "exchange/ImportDriver.h"
#include "exchange/MasterCookExport.h"
#include "store/DbError.h"
#include "store/RecipeCopy.h"
#include "support/SmallDisk.h"
#include "units/DatabaseConversion.h"

#include <QFile>
#include <QSaveFile>
#include <functional>

namespace {

const QString kGone = QStringLiteral("can no longer be read or written: the file or its folder "
                                     "has been removed, or its disk taken away");
const QString kFull = QStringLiteral("is full, so the change was not saved");

class FileTroubleTest : public ImportTest
{
protected:
    QString sample() const
    {
        return QStringLiteral(ZESTRA_CORPUS_DIR "/mealmaster/gourmet-mealmaster.mmf");
    }

    exchange::ImportResult importSample(store::Connection& db)
    {
        return exchange::importRecipeFile(sample(), db, m_lists, {}, core::HandheldKind::Standalone,
                                          {}, {});
    }

    editor::RecipeDraft draft() const
    {
        editor::RecipeDraft recipe;
        recipe.title = QStringLiteral("Vanishing soup");
        recipe.servingsText = QStringLiteral("2");
        recipe.directions = QStringLiteral("Stir.");
        return recipe;
    }

    editor::SaveContext saveContext() const
    {
        return {m_lists, {}, core::HandheldKind::Standalone, false};
    }

    // What an operation ended with: the message it gave back, or the one of
    // the failure it raised (empty when it succeeded).
    using Operation = std::function<QString(store::Connection& db)>;
    static QString outcomeOf(const Operation& operation, store::Connection& db)
    {
        try {
            return operation(db);
        } catch (const std::exception& error) {
            EXPECT_TRUE(core::expectedFailureMessage(error).has_value())
                << "an error report: " << error.what();
            return core::describeFailure(error);
        }
    }
};

TEST_F(FileTroubleTest, AFolderDeletedWhileItsDatabaseIsOpen)
{
    const auto viewContext = [this] { return editor::ViewContext{m_lists, {}, {}}; };
    const auto firstId = [](store::Connection& db) {
        return db.scalar(QStringLiteral("SELECT min(RecipeID) FROM CRecipe")).toLongLong();
    };
    struct Case
    {
        const char* name;
        Operation operation;
        QString said; // what the outcome says; empty: it works
    };
    const Case cases[] = {
        {"saving a new recipe",
         [&](store::Connection& db) { return editor::save(db, draft(), saveContext()).message; },
         kGone},
        {"saving a change",
         [&](store::Connection& db) {
             return editor::save(db, draft(), saveContext(), firstId(db)).message;
         },
         kGone},
        {"an import",
         [&](store::Connection& db) { return importSample(db).failure.value_or(QString()); },
         kGone},
        {"the metric conversion",
         [](store::Connection& db) {
             units::convertRecipeDatabase(db, units::UnitTarget::Metric);
             return QString();
         },
         kGone},
        // What it holds can be rescued into another database.
        {"a copy out of it",
         [&](store::Connection& db) {
             store::Connection other = makeDatabase(QStringLiteral("other.mdb"));
             store::CopyOptions options;
             options.kind = core::HandheldKind::Standalone;
             options.recipePassword = kPassword;
             store::CopyBatch batch(db, db.path(), path(QStringLiteral("other.mdb")), false,
                                    options);
             if (batch.open() != store::CopyRefusal::None)
                 return QStringLiteral("not opened");
             const store::CopyResult copied = batch.copy(*store::recipeRow(db, firstId(db)));
             return copied.kind == store::CopyResult::Kind::Copied ? QString() : copied.reason;
         },
         {}},
        {"an export into it",
         [&](store::Connection& db) {
             return exchange::writeMasterCookFile(path(QStringLiteral("usb/out.mxp")), db, {1, 2},
                                                  viewContext())
                 .failure.value_or(QString());
         },
         QStringLiteral("No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dir()).mkpath(QStringLiteral("usb")));
        store::Connection db = makeDatabase(QStringLiteral("usb/Mine.mdb"));
        ASSERT_EQ(importSample(db).imported, 5);
        ASSERT_TRUE(QDir(path(QStringLiteral("usb"))).removeRecursively());

        const QString outcome = outcomeOf(c.operation, db);

        if (c.said.isEmpty())
            EXPECT_EQ(outcome, QString());
        else
            EXPECT_TRUE(outcome.contains(c.said)) << outcome.toStdString();
        // What it held can still be read (to be saved elsewhere).
        EXPECT_EQ(recipeCount(db), 5);
        EXPECT_FALSE(QDir(path(QStringLiteral("usb"))).exists());
    }
}

TEST_F(FileTroubleTest, AFullDiskLeavesTheDatabaseAsItWas)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QString file = disk.path(QStringLiteral("Mine.mdb"));
    ASSERT_FALSE(store::createRecipeDatabase(file, core::HandheldKind::Standalone, kPassword));
    {
        store::Connection db = store::Connection::open(file, kPassword);
        ASSERT_EQ(importSample(db).imported, 5);
    }
    const QStringList names = disk.names();
    store::Connection db = store::Connection::open(file, kPassword);
    const QList<QVariantMap> before = storedRows(db);
    disk.fill();

    const editor::SaveOutcome saved = editor::save(db, draft(), saveContext());
    EXPECT_EQ(saved.kind, editor::SaveOutcome::Kind::Failed);
    EXPECT_TRUE(saved.message.contains(kFull)) << saved.message.toStdString();
    EXPECT_FALSE(saved.message.contains(QStringLiteral("Error 13"))) << saved.message.toStdString();
    const exchange::ImportResult imported = importSample(db);
    EXPECT_EQ(imported.imported, 0);
    EXPECT_TRUE(imported.failure.value_or(QString()).contains(kFull));
    // The window's path of the conversion: a failure a person can act on, not the report.
    try {
        units::convertRecipeDatabase(db, units::UnitTarget::Metric);
        ADD_FAILURE() << "converted on a full disk";
    } catch (const core::FatalError& error) {
        EXPECT_EQ(error.label(), units::kConvertingLabel);
        EXPECT_TRUE(core::expectedFailureMessage(error).value_or(QString()).contains(kFull));
    }

    disk.unfill();
    EXPECT_EQ(storedRows(db), before);
    EXPECT_EQ(disk.names(), names);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(FileTroubleTest, ASaveFileCutShortByAFullDiskNeverReplacesTheOldFile)
{
    SmallDisk disk("64k");
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QString file = disk.path(QStringLiteral("list.txt"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old contents\r\n");
    }
    disk.fill();
    QSaveFile save(file);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write(QByteArray(8192, 'n')); // held in the buffer until the end
    QString reason;
    EXPECT_FALSE(core::commitSaveFile(save, &reason));
    EXPECT_FALSE(reason.isEmpty());
    disk.unfill();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old contents\r\n"));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("list.txt")});
}

} // namespace
