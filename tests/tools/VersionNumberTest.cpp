#include "tools/VersionNumber.h"

#include <gtest/gtest.h>

using namespace tools;

TEST(VersionNumber, PartsCompareAsNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order; // of a against b
    };
    const Case cases[] = {
        {"5.1.178", "5.1.178", 0},  {"5.1.178", "5.1.18", 1}, {"5.1.9", "5.1.10", -1},
        {"5.2", "5.1.999", 1},      {"5.1", "5.1.0", 0},      {"5.1.0.1", "5.1", 1},
        {"6", "5.9.9", 1},          {"05.01.178", "5.1.178", 0}, {" 5.1.178 ", "5.1.178", 0},
        {"4.99.999", "5.0.0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const auto a = parseVersion(QString::fromLatin1(c.a));
        const auto b = parseVersion(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b);
        const int order = compareVersions(*a, *b);
        EXPECT_EQ(order > 0 ? 1 : order < 0 ? -1 : 0, c.order);
        const int back = compareVersions(*b, *a);
        EXPECT_EQ(back > 0 ? 1 : back < 0 ? -1 : 0, -c.order);
    }
}

TEST(VersionNumber, TextThatIsNoVersion)
{
    for (const char* text : {"", "   ", "5.1.x", "5..1", ".5.1", "5.1.", "v5.1.178", "5.1.178-beta",
                             "<html>", "5,1,178", "-5.1", "5.1.1234567890"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseVersion(QString::fromLatin1(text)).has_value());
    }
    EXPECT_EQ(parseVersion(QStringLiteral("5.1.178")), (std::vector<int>{5, 1, 178}));
}
