/*
 * Checks the bar's arithmetic without any widget: where segments lie, which are lit, their
 * colours, the range rules, the caption and the saved property set. A test sets properties and
 * gives fullRedraw a size; after that, setValue followed by incrementalRedraw yields just the
 * segments whose state changed. Segment indexes run from 0 to segmentCount() inclusive, so a count
 * of 20 means 21 segments. The expected figures rest on gap 2, dot 3 and margin 2 unless a test
 * changes them.
 */
#include "browser/SegmentBar.h"

#include <gtest/gtest.h>

using browser::SegmentBar;

namespace {

// Keeps the order of the paints, which the test for falling values compares as well.
QList<int> indexes(const QList<SegmentBar::Paint>& paints, bool lit)
{
    QList<int> out;
    for (const auto& p : paints)
        if (p.lit == lit)
            out << p.index;
    return out;
}

TEST(SegmentBar, GeometryOfAHorizontalBar)
{
    SegmentBar bar; // gap 2, dot 3, margin 2
    bar.fullRedraw(QSize(100, 20));
    EXPECT_EQ(bar.step(), 5);
    // Only whole steps count: 94 / 5 gives 18.
    EXPECT_EQ(bar.segmentCount(), (100 - 4 - 2) / 5);
    EXPECT_EQ(bar.segmentRect(0), QRect(QPoint(2, 2), QPoint(4, 17)));
    // Segment i starts at margin + i * step, here 2 + 3 * 5 = 17, and is one dot (3 pixels) long.
    // Across the bar it leaves the margin free on both sides, rows 2 to 17 of 20.
    EXPECT_EQ(bar.segmentRect(3), QRect(QPoint(17, 2), QPoint(19, 17)));
    // The last segment's end is cut back to the usable length (100 - 2 * 2).
    SegmentBar wide;
    wide.marginSize = 5;
    wide.fullRedraw(QSize(100, 20));
    ASSERT_EQ(wide.segmentCount(), 17);
    // Segment 17 starts at 5 + 17 * 5 = 90 and would run to 92, but is cut to a single column at
    // 90.
    EXPECT_EQ(wide.segmentRect(17), QRect(QPoint(90, 5), QPoint(90, 14)));
}

TEST(SegmentBar, GeometryOfAVerticalBar)
{
    SegmentBar bar;
    bar.horizontal = false;
    bar.fullRedraw(QSize(20, 50));
    EXPECT_EQ(bar.segmentCount(), (50 - 4 - 2) / 5);
    // Segments grow from the bottom up.
    EXPECT_EQ(bar.segmentRect(0), QRect(QPoint(2, 46), QPoint(17, 48)));
    // One step up is 5 rows, so 46 becomes 41. For index 9 the same sum gives rows 1 to 3, and the
    // top is held at 2.
    EXPECT_EQ(bar.segmentRect(1), QRect(QPoint(2, 41), QPoint(17, 43)));
    // One that would pass the usable length and margin reaches up to the margin.
    EXPECT_EQ(bar.segmentRect(9).top(), 2);
}

TEST(SegmentBar, RisingValueLightsOnlyTheNewSegments)
{
    SegmentBar bar;
    bar.setMax(10);
    bar.fullRedraw(QSize(106, 20)); // 20 segments
    ASSERT_EQ(bar.segmentCount(), 20);
    QStringList captions;
    int litBefore = 0;
    // With a count of 20 for a range of 10, value v lights indexes 0 to 2v. Value 1 therefore
    // brings in three segments (0, 1 and 2) and each later value two, such as 7 and 8 at value 4.
    for (int value = 1; value <= 10; ++value) {
        bar.setValue(value);
        const auto paints = bar.incrementalRedraw();
        EXPECT_TRUE(indexes(paints, false).isEmpty()) << value;
        for (int index : indexes(paints, true)) {
            EXPECT_GE(index, litBefore) << value; // nothing lit twice
            EXPECT_LE(index, value * 2) << value;
        }
        EXPECT_TRUE(bar.isLit(value * 2));
        EXPECT_FALSE(bar.isLit(value * 2 + 1));
        litBefore = value * 2 + 1;
        captions << bar.caption();
    }
    EXPECT_EQ(captions.first(), QStringLiteral("10%"));
    EXPECT_EQ(captions.last(), QStringLiteral("100%"));
    EXPECT_EQ(bar.drawnCount(), 20);
}

TEST(SegmentBar, FallingValueUnlightsExactlyTheSegmentsAbove)
{
    SegmentBar bar;
    bar.setMax(10);
    bar.fullRedraw(QSize(106, 20));
    bar.setValue(8);
    bar.incrementalRedraw();
    bar.setValue(3);
    const auto paints = bar.incrementalRedraw();
    EXPECT_TRUE(indexes(paints, true).isEmpty());
    // Value 8 had lit indexes up to 16 and value 3 keeps those up to 6, so 16 to 7 go dark,
    // starting from the far end.
    EXPECT_EQ(indexes(paints, false), (QList<int>{16, 15, 14, 13, 12, 11, 10, 9, 8, 7}));
    for (const auto& p : paints)
        EXPECT_EQ(p.colour, bar.backColour);
    EXPECT_TRUE(bar.isLit(6));
    EXPECT_EQ(bar.drawnCount(), 6);
}

TEST(SegmentBar, GradientColours)
{
    struct Case
    {
        int gradient;
        bool reverse;
        browser::Rgb first;
        browser::Rgb last;
    };
    // Gradients 1 to 6 and 9 run from white at index 0 to the colour in the last column. Reversing
    // swaps the two ends, and gradient 0 shows barColour at both.
    const Case cases[] = {
        {1, false, 0xFFFFFF, 0xFF0000}, {2, false, 0xFFFFFF, 0x00FF00},
        {3, false, 0xFFFFFF, 0x0000FF}, {4, false, 0xFFFFFF, 0x00FFFF},
        {5, false, 0xFFFFFF, 0xFFFF00}, {6, false, 0xFFFFFF, 0xFF00FF},
        {9, false, 0xFFFFFF, 0x000000}, {1, true, 0xFF0000, 0xFFFFFF},
        {0, false, 0x123456, 0x123456},
    };
    for (const Case& c : cases) {
        SegmentBar bar;
        bar.gradientColour = c.gradient;
        bar.reverseGradient = c.reverse;
        bar.barColour = 0x123456;
        bar.fullRedraw(QSize(106, 20));
        EXPECT_EQ(bar.segmentColour(0), c.first) << c.gradient;
        EXPECT_EQ(bar.segmentColour(bar.segmentCount()), c.last) << c.gradient;
    }
    SegmentBar half;
    half.gradientColour = 3;
    half.fullRedraw(QSize(106, 20));
    // Index 10 of 20 is halfway: red and green lose 127.5, rounded to 128, which leaves 127
    // (0x7F), while blue stays at 255.
    EXPECT_EQ(half.segmentColour(10), 0x7F7FFFu); // 255 - round(127.5), halves to even
}

TEST(SegmentBar, RangeRules)
{
    SegmentBar bar;
    bar.setValue(500);
    EXPECT_EQ(bar.value(), 100);
    bar.setValue(-3);
    EXPECT_EQ(bar.value(), 0);

    // The limit being set wins and the other gives way, so that a gap and a dot still fit between
    // them: Min drops to 3 - 5 = -2. Setting Min to 10 then pushes Max to 10 + 5 = 15 and lifts
    // the value from 0 to the new minimum.
    bar.setMax(3); // below Min + gap + dot
    EXPECT_EQ(bar.min(), -2);
    bar.setMin(10); // above Max - gap - dot
    EXPECT_EQ(bar.max(), 15);
    EXPECT_EQ(bar.value(), 10);

    bar.setGapWidth(-4);
    EXPECT_EQ(bar.gapWidth(), 0);
    bar.setDotWidth(0);
    EXPECT_EQ(bar.dotWidth(), 1);
    bar.setDotWidth(-7);
    EXPECT_EQ(bar.dotWidth(), 1);
}

TEST(SegmentBar, Captions)
{
    SegmentBar bar;
    bar.setMin(-50);
    bar.setMax(150);
    bar.setValue(0);
    // The percentage counts from Min, not from zero: (0 + 50) / (150 + 50) is 25%.
    EXPECT_EQ(bar.caption(), QStringLiteral("25%"));
    bar.captionType = 2;
    EXPECT_EQ(bar.caption(), QStringLiteral("0"));
    bar.captionType = 3;
    bar.captionText = QStringLiteral("Deleting");
    EXPECT_EQ(bar.caption(), QStringLiteral("Deleting"));
    bar.captionType = 0;
    EXPECT_EQ(bar.caption(), QString());
}

TEST(SegmentBar, SavedPropertySet)
{
    SegmentBar fresh;
    const QVariantMap saved = fresh.save();
    // Colours are stored with red and blue swapped, so 0x00FFFF is saved as 0xFFFF00.
    EXPECT_EQ(saved.value("BarColour").toUInt(), 0xFFFF00u);
    EXPECT_EQ(saved.value("LineWidth").toInt(), 3);
    EXPECT_EQ(saved.value("Margin").toInt(), 2);
    EXPECT_EQ(saved.value("Caption").toInt(), 1);

    SegmentBar loaded;
    // An absent entry need not give a new bar's value: the margin becomes 5 here, while a new bar
    // has 2.
    loaded.load({});
    EXPECT_EQ(loaded.marginSize, 5); // a set without the entry
    EXPECT_EQ(loaded.barColour, 0x00FFFFu);
    EXPECT_EQ(loaded.fontColour, 0xFFFFFFu);
    EXPECT_EQ(loaded.max(), 100);

    SegmentBar custom;
    custom.gradientColour = 4;
    custom.setMax(40);
    custom.setMin(7);
    custom.setDotWidth(6);
    custom.backColour = 0x102030;
    SegmentBar again;
    again.load(custom.save());
    // Comparing the two maps covers all saved entries at once; backColour is also read directly
    // because the maps hold it in stored order.
    EXPECT_EQ(again.save(), custom.save());
    EXPECT_EQ(again.backColour, 0x102030u);
    EXPECT_EQ(browser::toStoredColour(0x102030), 0x302010u);
}

} // namespace
