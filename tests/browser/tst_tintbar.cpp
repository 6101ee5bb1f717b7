/*
 * Checks the widget around the segment bar: its defaults, the area it repaints, its caption label
 * and its minimum size. Each slot builds its own Tintbar and drives it through setters or named
 * properties. Expected positions come from bar.bar(), whose coordinates start inside a one-pixel
 * border, so they are shifted by (1, 1) to compare them with the widget.
 */
#include "browser/Tintbar.h"

#include <QLabel>
#include <QPaintEvent>
#include <QTest>

using browser::Tintbar;

namespace {

// Collects the areas the bar repaints.
class PaintWatch : public QObject
{
public:
    QRegion painted;

    // Returning false lets the bar handle the event as usual; the regions are summed because one
    // change may arrive as several paint events.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// The class is declared in a .cpp file, so the moc file included at the end is needed for its
// slots to be found.
class TestTintbar : public QObject
{
    Q_OBJECT

private slots:
    void newControlDefaults();
    void valueRepaintsOnlyTheChangedSegments();
    void captionFollowsTheValue();
    void neverSmallerThanTheMinimum();
};

void TestTintbar::newControlDefaults()
{
    Tintbar bar;
    QCOMPARE(bar.property("BackColour").value<QColor>(), QColor(Qt::black));
    QCOMPARE(bar.property("FontColour").value<QColor>(), QColor(Qt::white));
    QCOMPARE(bar.property("BarColour").value<QColor>(), QColor(0, 255, 255));
    QCOMPARE(bar.property("Max").toInt(), 100);
    QCOMPARE(bar.property("GapWidth").toInt(), 2);
    QCOMPARE(bar.property("DotWidth").toInt(), 3);
    QCOMPARE(bar.property("MarginSize").toInt(), 2);
    QCOMPARE(bar.property("CaptionType").toInt(), 1);
    QCOMPARE(bar.property("Alignment").toInt(), 2);
    QVERIFY(bar.property("Horizontal").toBool());
}

void TestTintbar::valueRepaintsOnlyTheChangedSegments()
{
    Tintbar bar;
    bar.setCaptionType(0); // the caption label would repaint its own area
    bar.resize(108, 20);   // 106 x 18 inside the border: 20 segments
    bar.setMax(10);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    PaintWatch watch;
    // Installed only once the window is exposed, to keep the first full paint out of the record.
    bar.installEventFilter(&watch);
    for (int value = 1; value <= 10; ++value) {
        watch.painted = {};
        bar.setValue(value);
        // Segments 2v-1 and 2v are new; the segment lit last stays as it is.
        const QRect first = bar.bar().segmentRect(value == 1 ? 0 : 2 * value - 1).translated(1, 1);
        // At value 4 these are segments 7 and 8, columns 37 to 44 in bar coordinates and 38 to 45
        // in the widget.
        const QRect last = bar.bar().segmentRect(2 * value).translated(1, 1);
        // A repaint may be merely scheduled by setValue, so events must run before the region is
        // compared.
        QTRY_VERIFY(!watch.painted.isEmpty());
        QCOMPARE(watch.painted.boundingRect(), first | last);
    }
    QImage shot = bar.grab().toImage();
    QCOMPARE(QColor(shot.pixel(bar.bar().segmentRect(20).center() + QPoint(1, 1))),
             QColor(0, 255, 255));
}

void TestTintbar::captionFollowsTheValue()
{
    Tintbar bar;
    bar.resize(200, 24);
    auto* label = bar.findChild<QLabel*>();
    QVERIFY(label);
    bar.setValue(37);
    QCOMPARE(label->text(), QStringLiteral("37%"));
    QCOMPARE(label->width(), bar.width());
    QCOMPARE(label->geometry().center().y(), bar.rect().center().y());
    bar.setCaptionType(3);
    bar.setCaption(QStringLiteral("Deleting"));
    QCOMPARE(label->text(), QStringLiteral("Deleting"));
    bar.setCaptionType(0);
    QVERIFY(label->isHidden());
    bar.setAlignment(0);
    QVERIFY(label->alignment() & Qt::AlignLeft);
}

void TestTintbar::neverSmallerThanTheMinimum()
{
    Tintbar bar;
    // With 15 twips to the pixel, 750 / 15 is 50 and 255 / 15 is 17.
    QCOMPARE(bar.minimumSize(), QSize(50, 17)); // 750 by 255 twips
}

QTEST_MAIN(TestTintbar)
#include "tst_tintbar.moc"
