#include "exchange/OpenedFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using exchange::OpenedFileKind;
using exchange::openedFileKind;

namespace {

using OpenedFileTest = TempDirTest;

// Every recipe file of the corpus is known by its header, whatever its name
// (most are .txt files).
TEST_F(OpenedFileTest, CorpusFilesAreKnownByTheirHeaders)
{
    const QDir corpus(QStringLiteral(ZESTRA_CORPUS_DIR));
    const struct
    {
        const char* folder;
        OpenedFileKind kind;
    } folders[] = {{"mealmaster", OpenedFileKind::MealMaster},
                   {"mastercook", OpenedFileKind::MasterCook}};
    for (const auto& folder : folders) {
        const QDir dir(corpus.filePath(QString::fromLatin1(folder.folder)));
        const QStringList files = dir.entryList(QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << folder.folder;
        for (const QString& name : files)
            EXPECT_EQ(openedFileKind(dir.filePath(name)), folder.kind) << name.toStdString();
    }
}

TEST_F(OpenedFileTest, HeadersFirstThenExtensions)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        OpenedFileKind kind;
    } cases[] = {
        // The header wins over a misleading extension.
        {"recipes.mxp", "\n---------- Recipe via Meal-Master (tm) v8.05\n",
         OpenedFileKind::MealMaster},
        {"database.txt", QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0'),
         OpenedFileKind::RecipeDatabase},
        // No header: the extension, in any case of letters.
        {"plain.MMF", "Title: soup\n", OpenedFileKind::MealMaster},
        {"plain.mm", "Title: soup\n", OpenedFileKind::MealMaster},
        {"plain.Mxp", "Title: soup\n", OpenedFileKind::MasterCook},
        // A JET file with our extension goes to the open path, which refuses it.
        {"access.mdb", QByteArray("\0\1\0\0Standard Jet DB", 19), OpenedFileKind::RecipeDatabase},
        // A saved page stays a page even when it quotes a header.
        {"page.html", "<p>MMMMM----- Recipe via Meal-Master</p>", OpenedFileKind::WebPage},
        {"notes.doc", "eggs, flour\n", OpenedFileKind::Unknown},
        {"empty.txt", "", OpenedFileKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openedFileKind(createFile(QString::fromLatin1(c.name), c.bytes)), c.kind)
            << c.name;
}

TEST_F(OpenedFileTest, WhatCannotBeReadIsUnknown)
{
    EXPECT_EQ(openedFileKind(path(QStringLiteral("missing.mmf"))), OpenedFileKind::Unknown);
    EXPECT_EQ(openedFileKind(dir()), OpenedFileKind::Unknown); // a folder
}

} // namespace
