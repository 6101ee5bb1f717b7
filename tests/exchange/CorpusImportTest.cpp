#include "ImportFixture.h"
#include "Printers.h"
#include "exchange/ImportDriver.h"
#include "exchange/MeasureWords.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace exchange;

// Imports every file of the shared corpus of real recipe files and checks the
// result against what the test reads from the files on its own: as many recipes
// as the files hold, each title (cut to the column's 60 characters and then
// listed in full), and every word of the ingredients and directions found again
// in the stored recipe. Hand-made files of deliberate oddities (fields out of
// place, recipes without a table or a header line) are held to the same.

namespace {

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Letters are compared only where they are plain ASCII, so Latin-1 will do.
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Words of four or more ASCII letters; the "MMMMM" of heading lines is layout.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    QStringList words;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QString found = it.next().captured();
        if (found.count(QLatin1Char('M')) != found.size())
            words << found;
    }
    return words;
}

// One recipe as the test finds it in the file.
struct FileRecipe
{
    QString title;
    QStringList words; // of its ingredients and directions
};

// Meal-Master: a recipe per header line, and one per "Title:" line that stands
// between two recipes (its header line was lost). The labelled lines and blank
// lines after it are its fields; its text runs from the first other line to the
// end marker or the next header.
QList<FileRecipe> mealMasterRecipes(const QStringList& lines)
{
    QList<FileRecipe> recipes;
    static const QRegularExpression endMarker(QStringLiteral("^(MMMMM|-{5,}) *$"));
    static const QRegularExpression header(QStringLiteral("^ *(MMMMM|-----).*Meal-Master"));
    static const QRegularExpression label(
        QStringLiteral("^ *(Title|Categories|Servings|Yield):(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    auto isTitleLine = [](const QRegularExpressionMatch& m) {
        return m.hasMatch() && m.captured(1).compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool headed = header.match(lines[i]).hasMatch();
        if (!headed && !(!recipes.isEmpty() && isTitleLine(label.match(lines[i]))))
            continue;
        FileRecipe recipe;
        qsizetype k = headed ? i + 1 : i;
        for (; k < lines.size(); ++k) {
            if (lines[k].trimmed().isEmpty())
                continue;
            const QRegularExpressionMatch field = label.match(lines[k]);
            if (!field.hasMatch())
                break;
            if (isTitleLine(field))
                recipe.title = field.captured(2).trimmed();
        }
        for (; k < lines.size(); ++k) {
            if (endMarker.match(lines[k]).hasMatch() || header.match(lines[k]).hasMatch())
                break;
            recipe.words += wordsOf(lines[k]);
        }
        recipes << recipe;
        // The end marker is passed over; a header begins the next recipe.
        i = k < lines.size() && header.match(lines[k]).hasMatch() ? k - 1 : k;
    }
    return recipes;
}

bool isMarker(const QString& line)
{
    return line.contains(QLatin1String("Exported from  MasterCook")) ||
           line.contains(QLatin1String("Exported from MasterCook"));
}

// MasterCook: a recipe per marker whose title is followed by a "Recipe By" line
// and a "Serving Size  :" line; the ingredient lines stand under the dashes
// line, the directions follow the first empty line after them. A measure word
// of the table becomes a unit code; any other must stay with the words.
QList<FileRecipe> masterCookRecipes(const QStringList& lines)
{
    QList<FileRecipe> recipes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isMarker(lines[i]))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isMarker(lines[end]))
            ++end;
        QList<qsizetype> text;
        for (qsizetype k = i + 1; k < end && text.size() < 2; ++k) {
            if (!lines[k].trimmed().isEmpty())
                text << k;
        }
        if (text.size() < 2 || !lines[text[1]].trimmed().startsWith(QLatin1String("Recipe By")) ||
            !lines.value(text[1] + 1).trimmed().startsWith(QLatin1String("Serving Size  :")))
            continue;
        FileRecipe recipe;
        recipe.title = lines[text[0]].trimmed();
        recipe.words += wordsOf(lines[text[1]]);
        qsizetype k = i + 1;
        while (k < end && !lines[k].startsWith(QLatin1String("--------  ------------")))
            ++k;
        bool inIngredients = true;
        for (++k; k < end; ++k) {
            const QString& line = lines[k];
            if (inIngredients && (line.isEmpty() || line == QLatin1String(" ")))
                inIngredients = false;
            // Separator lines are left out of the directions, with their words.
            if (line.contains(QLatin1String("- - - - - -")) ||
                line.contains(QLatin1String("_____")))
                continue;
            if (!inIngredients) {
                recipe.words += wordsOf(line);
                continue;
            }
            const QString measure = line.mid(10, 12).trimmed();
            recipe.words += wordsOf(line.left(10) + QLatin1Char(' ') + line.mid(22));
            if (!readMeasure(measure).known)
                recipe.words += wordsOf(measure);
        }
        recipes << recipe;
    }
    return recipes;
}

class CorpusImportTest : public ImportTest
{
protected:
    void importFolder(const QString& folderName, ImportKind kind)
    {
        const QString folder = corpusFolder();
        if (folder.isEmpty())
            GTEST_SKIP() << "the corpus folder beside the project is absent";
        QDirIterator files(folder + QLatin1Char('/') + folderName, QDir::Files);
        int fileCount = 0;
        while (files.hasNext()) {
            const QString file = files.next();
            const QString name = QFileInfo(file).fileName();
            SCOPED_TRACE(name.toStdString());
            ++fileCount;
            const QStringList lines = fileLines(file);
            const QList<FileRecipe> expected = kind == ImportKind::MealMaster
                                                   ? mealMasterRecipes(lines)
                                                   : masterCookRecipes(lines);

            store::Connection db = makeDatabase(name + QStringLiteral(".mdb"));
            ImportOptions options;
            options.kind = kind;
            const ImportResult result =
                importRecipeFile(file, db, m_lists, {QLatin1Char('.'), false, false},
                                 core::HandheldKind::Standalone, options);
            EXPECT_FALSE(result.failure);
            EXPECT_TRUE(result.skipped.isEmpty());
            ASSERT_EQ(result.imported, expected.size());
            ASSERT_EQ(recipeCount(db), expected.size());
            m_total += result.imported;
            QStringList shortened;
            for (const ShortenedTitle& title : result.shortenedTitles)
                shortened << title.title;

            const QList<QVariantMap> rows = storedRows(db);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const FileRecipe& want = expected[r];
                const QString title = rows[r]["Title"].toString();
                // The column holds 60 characters; a longer title is listed in full.
                EXPECT_EQ(title, want.title.left(60)) << "recipe " << r + 1;
                if (want.title.size() > 60) {
                    EXPECT_TRUE(shortened.contains(want.title)) << want.title.toStdString();
                }
                const QString stored = (rows[r]["Ingredients"].toString() + QLatin1Char(' ') +
                                        rows[r]["Directions"].toString())
                                           .toLower();
                QStringList missing;
                for (const QString& word : want.words) {
                    if (!stored.contains(word.toLower()))
                        missing << word;
                }
                EXPECT_TRUE(missing.isEmpty())
                    << "recipe " << r + 1 << " (" << title.toStdString() << ") lost "
                    << missing.join(QLatin1Char(' ')).left(300).toStdString();
            }
        }
        EXPECT_GT(fileCount, 0);
    }

    qint64 m_total = 0;
};

TEST_F(CorpusImportTest, EveryMealMasterFileImportsWholly)
{
    importFolder(QStringLiteral("mealmaster"), ImportKind::MealMaster);
    if (!IsSkipped()) {
        EXPECT_GE(m_total, 1280);
    }
}

TEST_F(CorpusImportTest, EveryMasterCookFileImportsWholly)
{
    importFolder(QStringLiteral("mastercook"), ImportKind::MasterCook);
    if (!IsSkipped()) {
        EXPECT_GE(m_total, 5600);
    }
}

} // namespace
