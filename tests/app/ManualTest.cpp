/*
 * Searches the text of the HTML manual for the markup that menu captions, command names and
 * pictures should have there. The expected names come from live sources: the menu tables linked
 * into the test, the JSON printed by the help command, and the screenshots script. Pictures are
 * checked in both directions, between manual and script and between picture folder and manual.
 */
#include "CliRunTest.h"
#include "shell/MenuTable.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The user's manual (data/companion.html) keeps up with the program: every
// menu entry and every zestra-cli command has its place in it, and its pictures
// are the ones scripts/screenshots takes.
class ManualTest : public CliRunTest
{
protected:
    static QString manual()
    {
        QFile file(QStringLiteral(ZESTRA_DATA "/companion.html"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    static void collectCaptions(const std::vector<shell::MenuItem>& items, QStringList& captions)
    {
        for (const shell::MenuItem& item : items) {
            if (item.isSeparator())
                continue;
            // The copy is needed because remove() edits in place. It drops every ampersand, so
            // "&File" is looked up as "File".
            captions << QString(item.caption).remove(QLatin1Char('&')).trimmed();
            collectCaptions(item.children, captions);
        }
    }
};

TEST_F(ManualTest, DescribesEveryMenuEntry)
{
    const QString text = manual();
    QStringList captions;
    collectCaptions(shell::mainMenus(), captions);
    collectCaptions(shell::gridMenu(), captions);
    // Without this floor, empty menu tables would let the loop below pass with nothing checked.
    ASSERT_GT(captions.size(), 40);
    for (const QString& caption : captions)
        EXPECT_TRUE(text.contains(QStringLiteral("<b>") + caption + QStringLiteral("</b>")) ||
                    text.contains(QStringLiteral("<dt>") + caption + QStringLiteral("</dt>")) ||
                    text.contains(QLatin1Char('>') + caption + QStringLiteral(" menu</h3>")))
            << caption.toStdString();
}

TEST_F(ManualTest, DescribesEveryCommand)
{
    const QString text = manual();
    const Run help = run({QStringLiteral("help"), QStringLiteral("--json")});
    ASSERT_EQ(help.code, 0);
    const QJsonArray table = QJsonDocument::fromJson(help.out.toUtf8()).array();
    ASSERT_FALSE(table.isEmpty());
    for (const QJsonValue& command : table) {
        const QString name = command[QStringLiteral("name")].toString();
        // The class after the name demands its end: "mail" matches "<code>mail 1" or
        // "<code>mail</code>", but not "<code>mail-setup".
        const QRegularExpression row(QStringLiteral("<code>") + QRegularExpression::escape(name) +
                                     QStringLiteral("[ <]"));
        EXPECT_TRUE(row.match(text).hasMatch()) << name.toStdString();
    }
}

TEST_F(ManualTest, PicturesAreThoseTheScriptTakes)
{
    const QString text = manual();
    QFile script(QStringLiteral(ZESTRA_SCRIPTS "/screenshots"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString shots = QString::fromUtf8(script.readAll());
    QStringList referenced;
    // Only lowercase letters and hyphens are captured; a picture named otherwise counts as
    // unreferenced in the folder check below.
    const QRegularExpression image(QStringLiteral("src=\"manual/([a-z-]+)\\.png\""));
    for (const auto& match : image.globalMatch(text)) {
        referenced << match.captured(1);
        // The name must open a line indented by four spaces and be followed by a space, so a
        // mention elsewhere in the script does not count.
        EXPECT_TRUE(shots.contains(QStringLiteral("\n    ") + match.captured(1) + QLatin1Char(' ')))
            << "scripts/screenshots does not take " << match.captured(1).toStdString();
    }
    // chopped(4) cuts ".png" to compare with the captured names.
    for (const QString& file : QDir(QStringLiteral(ZESTRA_DATA "/manual")).entryList({"*.png"}))
        EXPECT_TRUE(referenced.contains(file.chopped(4)))
            << "unused picture " << file.toStdString();
}

} // namespace
