#include "core/ErrorReport.h"

#include <gtest/gtest.h>

using namespace core;

TEST(ErrorReport, TextAndLabels)
{
    EXPECT_EQ(errorReportText(QStringLiteral("QueryLoad2"), 3021, QStringLiteral("No current record.")),
              QStringLiteral("An error has occurred in QueryLoad2:\r\n\r\nError 3021: No current "
                             "record.\r\n\r\nPlease report this to Saporia Support"));

    try {
        atLabel(QStringLiteral("ConvertCat"), [] { throw NumberedError(5, QStringLiteral("bad")); });
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("ConvertCat"));
        EXPECT_EQ(error.number(), 5);
        EXPECT_EQ(error.description(), QStringLiteral("bad"));
    }
    // A report already raised keeps its first label.
    try {
        atLabel(QStringLiteral("Outer"), [] {
            atLabel(QStringLiteral("Inner"), [] { throw NumberedError(1, QStringLiteral("x")); });
        });
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("Inner"));
    }
    EXPECT_EQ(atLabel(QStringLiteral("Fine"), [] { return 7; }), 7);
}

// A database in use by another program keeps its kind through a place label,
// and every message of it says so without an error number.
TEST(ErrorReport, ADatabaseInUseStaysThatThroughLabelsAndMessages)
{
    const NumberedError inUse(5, kDatabaseInUse, NumberedError::Kind::InUse);
    try {
        atLabel(QStringLiteral("cmdSetCategory"), [&] { throw inUse; });
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_TRUE(error.isInUse());
        EXPECT_EQ(error.text(), kDatabaseInUse);
    }
    EXPECT_EQ(failureMessage(QStringLiteral("The recipe could not be saved."), inUse),
              QStringLiteral("The recipe could not be saved.\n\n") + kDatabaseInUse);
    EXPECT_FALSE(isInUse(NumberedError(5, QStringLiteral("disk I/O error"))));
}
