/*
 * Runs handlers through a HandlerGuard and checks what becomes of whatever they throw. A scripted
 * prompter records the messages shown and a callback records the codes the program would end with,
 * so both outcomes can be read without a dialog or an exit. Ordinary failures are reported once,
 * end the program with code 1 and block later handlers, while failures of four particular kinds
 * show their plain text and leave the guard usable. The same path is taken through run() and
 * through the callables that slot() makes for signals.
 */
#include "core/HandlerGuard.h"

#include "core/ErrorReport.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace core;

namespace {

class HandlerGuardTest : public ::testing::Test
{
protected:
    ScriptedPrompter m_prompter;
    QList<int> m_ends;
    // Declared last because it is built from m_prompter and its callback writes to m_ends; members
    // are destroyed in reverse order, so both outlive the guard.
    HandlerGuard m_guard{m_prompter, [this](int code) { m_ends << code; }};
};

TEST_F(HandlerGuardTest, FailuresBecomeTheReportWithTheRightLabel)
{
    struct Case
    {
        const char* name;
        std::function<void()> handler;
        QString report;
    };
    const Case cases[] = {
        {"a report raised at its own place keeps its label",
         [] {
             // FatalError carries a label of its own, which wins over the "cmdSave" handed to
             // run() below.
             throw FatalError(QStringLiteral("OverviewFlexGrid1"), 3021, QStringLiteral("gone"));
         },
         errorReportText(QStringLiteral("OverviewFlexGrid1"), 3021, QStringLiteral("gone"))},
        {"a numbered failure gets the handler's label",
         [] { throw NumberedError(5, QStringLiteral("disk full")); },
         errorReportText(QStringLiteral("cmdSave"), 5, QStringLiteral("disk full"))},
        {"any standard failure gets the handler's label", [] { throw std::runtime_error("bad"); },
         errorReportText(QStringLiteral("cmdSave"), 0, QStringLiteral("bad"))},
        {"a failure that is no standard exception", [] { throw 42; },
         errorReportText(QStringLiteral("cmdSave"), 0, QStringLiteral("Unknown failure"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each case: a guard that has ended refuses further handlers, so a
        // shared one would fail from the second case on.
        ScriptedPrompter prompter;
        QList<int> ends;
        HandlerGuard guard(prompter, [&](int code) { ends << code; });
        bool after = false;
        EXPECT_FALSE(guard.run(QStringLiteral("cmdSave"), [&] {
            c.handler();
            after = true;
        }));
        EXPECT_FALSE(after);
        EXPECT_EQ(prompter.texts(), QStringList{c.report});
        EXPECT_EQ(ends, QList<int>{1});
        EXPECT_TRUE(guard.ended());
    }
}

TEST_F(HandlerGuardTest, TheReportIsShownOnceAndNothingRunsAfterIt)
{
    int ran = 0;
    EXPECT_TRUE(m_guard.run(QStringLiteral("a"), [&] { ++ran; }));
    EXPECT_TRUE(m_prompter.shown.empty());
    EXPECT_TRUE(m_ends.isEmpty());

    // A failure inside a nested handler (one that a modal loop of the outer one
    // ran) ends everything: the outer failure is not reported again.
    EXPECT_FALSE(m_guard.run(QStringLiteral("outer"), [&] {
        // run() catches this failure and returns false, so control does reach the throw below it.
        // By then the guard has ended, and error 2 adds neither a second text nor a second end
        // code.
        m_guard.run(QStringLiteral("inner"), [] { throw NumberedError(1, QStringLiteral("x")); });
        throw NumberedError(2, QStringLiteral("y"));
    }));
    EXPECT_FALSE(m_guard.run(QStringLiteral("later"), [&] { ++ran; }));
    // Only the very first handler counted; the one under "later" is refused before its body is
    // entered.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(m_prompter.texts(),
              QStringList{errorReportText(QStringLiteral("inner"), 1, QStringLiteral("x"))});
    EXPECT_EQ(m_ends, QList<int>{1});
}

TEST_F(HandlerGuardTest, SlotsPassTheSignalsArgumentsOn)
{
    QString seen;
    auto twoArguments =
        m_guard.slot(QStringLiteral("lstCategory"),
                     [&](const QString& text, int index) { seen = text + QString::number(index); });
    twoArguments(QStringLiteral("Soups"), 2);
    EXPECT_EQ(seen, QStringLiteral("Soups2"));

    // A handler may take fewer arguments than the signal gives.
    auto none = m_guard.slot(QStringLiteral("cmdGO"), [&] { seen = QStringLiteral("none"); });
    // The callable keeps the handler's own parameter list, so one without parameters cannot be
    // called with a bool. Dropping surplus signal arguments is left to the connection.
    static_assert(!std::is_invocable_v<decltype(none), bool>);
    none();
    EXPECT_EQ(seen, QStringLiteral("none"));

    auto failing = m_guard.slot(QStringLiteral("Update"),
                                [](bool) { throw NumberedError(7, QStringLiteral("locked")); });
    failing(true);
    EXPECT_EQ(m_prompter.texts(),
              QStringList{errorReportText(QStringLiteral("Update"), 7, QStringLiteral("locked"))});
}

TEST_F(HandlerGuardTest, AFailureAPersonCanActOnIsToldAndTheProgramGoesOn)
{
    for (const FailureKind kind :
         {FailureKind::DiskFull, FailureKind::ReadOnly, FailureKind::Unreachable,
          FailureKind::InUse}) {
        SCOPED_TRACE(int(kind));
        ScriptedPrompter prompter;
        QList<int> ends;
        HandlerGuard guard(prompter, [&](int code) { ends << code; });
        const QString what = QStringLiteral("The disk is full. Free some space.");
        // Raised as it is, or already turned into a report at a place label.
        EXPECT_FALSE(guard.run(QStringLiteral("cmdSave"),
                               [&] { throw NumberedError(13, what, kind); }));
        EXPECT_FALSE(guard.run(QStringLiteral("cmdSave"), [&] {
            atLabel(QStringLiteral("MetricUSCompress"),
                    [&] { throw NumberedError(13, what, kind); });
        }));
        // Two messages from two runs show that the first failure did not stop the second handler.
        // The size is asserted because shown[0] is read below.
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.texts(), (QStringList{what, what}));
        EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
        EXPECT_TRUE(ends.isEmpty());
        EXPECT_FALSE(guard.ended());
        bool ran = false;
        EXPECT_TRUE(guard.run(QStringLiteral("next"), [&] { ran = true; }));
        EXPECT_TRUE(ran);
    }
}

} // namespace
