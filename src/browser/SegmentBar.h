#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace browser {

// A colour as 0xRRGGBB.
using Rgb = quint32;

// The colour value the saved property set stores: blue, green, red from the high
// byte down (0x00BBGGRR).
quint32 toStoredColour(Rgb colour);
Rgb fromStoredColour(quint32 stored);

// The state and arithmetic of the segmented progress bar (`Tintbar`) without its
// painting: properties with their range rules, segment geometry, which segments
// a change of value paints, their colours and the caption. Coordinates are
// those of the inner area (inside the border).
class SegmentBar
{
public:
    // One segment to paint: lit in `colour`, or unlit in the background colour.
    struct Paint
    {
        int index = 0;
        bool lit = false;
        QRect rect;
        Rgb colour = 0;
    };

    Rgb backColour = 0x000000;
    Rgb fontColour = 0xFFFFFF;
    Rgb barColour = 0x00FFFF; // stored as 0xFFFF00: blue and green full, no red
    bool horizontal = true;
    bool reverseGradient = false;
    int captionType = 1; // 0 none, 1 percentage, 2 value, 3 the caption text
    int borderStyle = 1; // 0 none, 1 single
    int marginSize = 2;
    int gradientColour = 0; // 0 plain; 1 red ... 6 magenta; any other a grey gradient
    int alignment = 2;      // caption: 0 left, 1 right, 2 centre
    QString captionText;

    int max() const { return m_max; }
    int min() const { return m_min; }
    int value() const { return m_value; }
    int gapWidth() const { return m_gapWidth; }
    int dotWidth() const { return m_dotWidth; }

    // Range rules: Max and Min keep at least a gap and a segment apart, moving
    // the other end; the value always stays between them.
    void setMax(int max);
    void setMin(int min);
    void setValue(int value);
    void setGapWidth(int width); // negative becomes 0
    void setDotWidth(int width); // 0 or less becomes 1

    // Full redraw for an inner area: geometry from scratch, no segment lit;
    // then the segments the current value lights.
    QList<Paint> fullRedraw(QSize inner);
    // The segments a new value changes, from what is drawn now.
    QList<Paint> incrementalRedraw();

    int segmentCount() const { return m_segmentCount; }
    int step() const { return m_gapWidth + m_dotWidth; }
    int drawnCount() const { return m_drawn; }
    bool isLit(int index) const;
    QRect segmentRect(int index) const;
    Rgb segmentColour(int index) const;
    QString caption() const;

    // The saved property set: names and the defaults of a set that lacks them.
    QVariantMap save() const;
    void load(const QVariantMap& saved);

private:
    void keepValueInRange();

    int m_max = 100;
    int m_min = 0;
    int m_value = 0;
    int m_gapWidth = 2;
    int m_dotWidth = 3;

    QSize m_inner;
    int m_segmentCount = 0;
    int m_usable = 0;
    int m_farEdge = 0;
    int m_drawn = 0;
    std::vector<bool> m_lit;
};

} // namespace browser
