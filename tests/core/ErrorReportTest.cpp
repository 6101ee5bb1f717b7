/*
 * Checks the wording of the error report and how atLabel attaches a place to a failure. atLabel
 * runs a function and passes its result through; a NumberedError comes out as a FatalError that
 * carries the label.
 */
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
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("ConvertCat"));
        EXPECT_EQ(error.number(), 5);
        EXPECT_EQ(error.description(), QStringLiteral("bad"));
    }
    // A report already raised keeps its first label.
    try {
        atLabel(QStringLiteral("Outer"), [] {
            // The inner call has already made a FatalError, which the outer one must let pass: the
            // innermost label says where the failure arose.
            atLabel(QStringLiteral("Inner"), [] { throw NumberedError(1, QStringLiteral("x")); });
        });
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("Inner"));
    }
    EXPECT_EQ(atLabel(QStringLiteral("Fine"), [] { return 7; }), 7);
}
