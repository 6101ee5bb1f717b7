#include "CliRunTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// zestra-cli's table of commands as the binary reports it: the help of every
// command, the generated usage, and the refusal of words a command does not
// declare.
class CliTableTest : public CliRunTest
{
protected:
    // Every command of the table, as `help --json` reports it.
    QJsonArray table()
    {
        const Run help = run({QStringLiteral("help"), QStringLiteral("--json")});
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        return QJsonDocument::fromJson(help.out.toUtf8()).array();
    }
};

TEST_F(CliTableTest, EveryCommandDescribesItsOptions)
{
    const QJsonArray commands = table();
    ASSERT_FALSE(commands.isEmpty());
    for (const QJsonValue& entry : commands) {
        const QString name = entry[QStringLiteral("name")].toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(entry[QStringLiteral("summary")].toString().isEmpty());
        EXPECT_FALSE(entry[QStringLiteral("forms")].toArray().isEmpty());

        const Run help = run({QStringLiteral("help"), name});
        const Run asked = run({name, QStringLiteral("--help")});
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        EXPECT_EQ(asked.code, 0) << asked.err.toStdString();
        EXPECT_EQ(help.out, asked.out);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: zestra-cli ") + name))
            << help.out.toStdString();
        for (const QJsonValue& option : entry[QStringLiteral("options")].toArray()) {
            const QString spelt = QStringLiteral("--") + option[QStringLiteral("name")].toString();
            EXPECT_TRUE(help.out.contains(spelt)) << spelt.toStdString();
            EXPECT_TRUE(help.out.contains(option[QStringLiteral("help")].toString()));
        }
        for (const QJsonValue& argument : entry[QStringLiteral("arguments")].toArray())
            EXPECT_TRUE(help.out.contains(argument[QStringLiteral("name")].toString()));
    }
}

// The usage is made from the table: every command the binary reports is in
// it, and so is every command the program has had (a command whose file was
// dropped from the build would be missing here).
TEST_F(CliTableTest, UsageListsEveryCommand)
{
    QStringList reported;
    for (const QJsonValue& entry : table())
        reported << entry[QStringLiteral("name")].toString();
    for (const char* known :
         {"add", "codes", "convert-db", "copy", "create-db", "delete", "export", "help", "import",
          "install", "list", "mail", "mail-setup", "mark", "next-id", "nutrition", "paste",
#if ZESTRA_PAGES
          "picture", "print",
#endif
          "read", "scale", "set-category", "set-style", "show", "unmark"})
        EXPECT_TRUE(reported.contains(QString::fromLatin1(known))) << known;

    const Run help = run({QStringLiteral("help")});
    const Run bare = run({});
    const Run unknown = run({QStringLiteral("frobnicate")});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(bare.code, 2);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(bare.err.contains(help.out));
    EXPECT_TRUE(unknown.err.contains(help.out));
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    for (const QString& name : reported) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString& line) {
                                    return line == QStringLiteral("  ") + name ||
                                           line.startsWith(QStringLiteral("  ") + name + ' ');
                                }))
            << name.toStdString();
    }
}

// A word a command does not declare is refused before anything runs, with the
// command's usage, whatever else is given.
TEST_F(CliTableTest, UnknownOptionIsRefusedWithTheUsage)
{
    const QList<QStringList> cases = {
        {QStringLiteral("list"), QStringLiteral("--jsn")},
        {QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--unit"), QStringLiteral("us")},
        {QStringLiteral("delete"), QStringLiteral("--marked"), QStringLiteral("--yes"),
         QStringLiteral("--al")},
        {QStringLiteral("paste"), QStringLiteral("-x")},
        {QStringLiteral("import"), QStringLiteral("web"), QStringLiteral("page.html"),
         QStringLiteral("--db=x.mdb"), QStringLiteral("--mark")},
#if ZESTRA_PAGES
        {QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("--pdf"),
         QStringLiteral("out.pdf"), QStringLiteral("--copy"), QStringLiteral("2")},
#endif
        {QStringLiteral("scale"), QStringLiteral("1"), QStringLiteral("--servings")},
    };
    for (const QStringList& words : cases) {
        SCOPED_TRACE(words.join(QLatin1Char(' ')).toStdString());
        const Run refused = run(words);
        const Run help = run({QStringLiteral("help"), words.first()});
        EXPECT_EQ(refused.code, 2);
        EXPECT_TRUE(refused.out.isEmpty());
        EXPECT_TRUE(refused.err.contains(QStringLiteral("zestra-cli ") + words.first() + ": "))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(help.out));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.pdf"))));
}

} // namespace
