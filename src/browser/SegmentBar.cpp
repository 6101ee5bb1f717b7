/*
 * Works out which segments of a progress bar are lit, where they lie and in what colour, and
 * returns them as lists for a caller to paint. fullRedraw() fixes the geometry from the inner size
 * and clears the lit flags; incrementalRedraw() then moves from the drawn position to the one the
 * value asks for. Before the first fullRedraw() there are no flags, so incrementalRedraw() returns
 * nothing. A changed width, margin or direction needs a new fullRedraw() to reach the segment
 * count.
 */
#include "browser/SegmentBar.h"

#include <algorithm>
#include <cmath>

namespace browser {

namespace {

// Rounds halves to the even number in the default floating-point mode: 2.5 gives 2 and 3.5 gives
// 4.
int roundWhole(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

quint32 toStoredColour(Rgb colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

Rgb fromStoredColour(quint32 stored)
{
    return toStoredColour(stored); // swapping red and blue is its own inverse
}

void SegmentBar::keepValueInRange()
{
    m_value = std::clamp(m_value, m_min, m_max);
}

void SegmentBar::setMax(int max)
{
    m_max = max;
    // With a gap of 2 and a segment of 3, a Max of 3 pulls a Min of 0 down to -2. The divisions by
    // Max less Min rely on this distance.
    if (m_max < m_min + m_gapWidth + m_dotWidth)
        m_min = m_max - m_gapWidth - m_dotWidth;
    keepValueInRange();
}

void SegmentBar::setMin(int min)
{
    m_min = min;
    if (m_min > m_max - m_gapWidth - m_dotWidth)
        m_max = m_min + m_gapWidth + m_dotWidth;
    keepValueInRange();
}

void SegmentBar::setValue(int value)
{
    m_value = value;
    keepValueInRange();
}

void SegmentBar::setGapWidth(int width)
{
    m_gapWidth = std::max(width, 0);
}

void SegmentBar::setDotWidth(int width)
{
    // At least 1, so that step() is never 0 when fullRedraw() divides by it.
    m_dotWidth = width <= 0 ? 1 : width;
}

QList<SegmentBar::Paint> SegmentBar::fullRedraw(QSize inner)
{
    m_inner = inner;
    const int along = horizontal ? inner.width() : inner.height();
    const int across = horizontal ? inner.height() : inner.width();
    // A length of 200 with margin 2, gap 2 and segment width 3 gives (200 - 4 - 2) / 5 = 38. An
    // area too small for its margins gives 0, not a negative count.
    m_segmentCount = std::max(0, (along - 2 * marginSize - m_gapWidth) / step());
    m_usable = along - 2 * marginSize;
    m_farEdge = across - marginSize - 1;
    m_drawn = 0;
    // Segment numbers run from 0 to the segment count: a full bar lights both ends.
    m_lit.assign(size_t(m_segmentCount) + 1, false);
    return incrementalRedraw();
}

QList<SegmentBar::Paint> SegmentBar::incrementalRedraw()
{
    QList<Paint> paints;
    if (m_lit.empty())
        return paints;
    const double share = double(m_value - m_min) / double(m_max - m_min);
    const int target = std::clamp(roundWhole(share * m_segmentCount), 0, m_segmentCount);
    auto paint = [&](int index, bool lit) {
        if (m_lit[size_t(index)] == lit)
            return; // already so on screen
        m_lit[size_t(index)] = lit;
        paints.push_back({index, lit, segmentRect(index), lit ? segmentColour(index) : backColour});
    };
    if (target > m_drawn) {
        // Starts at the drawn position, not one past it, because segment 0 is still unlit after a
        // full redraw; if it is lit already, paint() skips it.
        for (int k = m_drawn; k <= target; ++k)
            paint(k, true);
    } else if (target < m_drawn) {
        // Going from 10 to 7 clears 10, 9 and 8; the target itself stays lit.
        for (int k = m_drawn; k >= target + 1; --k)
            paint(k, false);
    }
    m_drawn = target;
    return paints;
}

bool SegmentBar::isLit(int index) const
{
    return index >= 0 && size_t(index) < m_lit.size() && m_lit[size_t(index)];
}

// Counts from the left, or from the bottom when vertical: with an inner height of 200, margin 2
// and segment width 3, segment 0 covers rows 196 to 198. The far end is cut to the usable length,
// and min and max keep the corners in order.
QRect SegmentBar::segmentRect(int index) const
{
    const int start = index * step() + marginSize;
    if (horizontal) {
        const int end = std::min(start + m_dotWidth - 1, m_usable);
        return QRect(QPoint(std::min(start, end), marginSize),
                     QPoint(std::max(start, end), m_farEdge));
    }
    const int height = m_inner.height();
    const int bottom = height - start;
    int top = height - start - m_dotWidth + 1;
    if (start + m_dotWidth - 1 > m_usable + marginSize)
        top = marginSize;
    return QRect(QPoint(marginSize, std::min(top, bottom)),
                 QPoint(m_farEdge, std::max(top, bottom)));
}

Rgb SegmentBar::segmentColour(int index) const
{
    if (gradientColour == 0)
        return barColour;
    const double fraction = m_segmentCount > 0 ? double(index) / m_segmentCount : 0.0;
    // The shade falls from 255 at index 0, which is white, to 0 at the highest index; halfway,
    // 127.5 rounds to 128 and leaves 127.
    int s = std::clamp(255 - roundWhole(fraction * 255.0), 0, 255);
    if (reverseGradient)
        s = 255 - s;
    const Rgb full = 255;
    const Rgb shade = Rgb(s);
    auto rgb = [](Rgb r, Rgb g, Rgb b) { return (r << 16) | (g << 8) | b; };
    switch (gradientColour) {
    case 1:
        return rgb(full, shade, shade);
    case 2:
        return rgb(shade, full, shade);
    case 3:
        return rgb(shade, shade, full);
    case 4:
        return rgb(shade, full, full);
    case 5:
        return rgb(full, full, shade);
    case 6:
        return rgb(full, shade, full);
    default:
        return rgb(shade, shade, shade);
    }
}

QString SegmentBar::caption() const
{
    switch (captionType) {
    case 1: {
        const double share = double(m_value - m_min) / double(m_max - m_min);
        return QString::number(roundWhole(share * 100.0)) + QLatin1Char('%');
    }
    case 2:
        return QString::number(m_value);
    case 3:
        return captionText;
    default:
        return {};
    }
}

// The current value and the caption text are not part of the set.
QVariantMap SegmentBar::save() const
{
    return {
        {QStringLiteral("BackColour"), toStoredColour(backColour)},
        {QStringLiteral("FontColour"), toStoredColour(fontColour)},
        {QStringLiteral("BarColour"), toStoredColour(barColour)},
        {QStringLiteral("Horizontal"), horizontal},
        {QStringLiteral("ReverseGradient"), reverseGradient},
        {QStringLiteral("Max"), m_max},
        {QStringLiteral("Min"), m_min},
        {QStringLiteral("GapWidth"), m_gapWidth},
        {QStringLiteral("LineWidth"), m_dotWidth},
        {QStringLiteral("Caption"), captionType},
        {QStringLiteral("BorderStyle"), borderStyle},
        {QStringLiteral("Margin"), marginSize},
        {QStringLiteral("Gradient"), gradientColour},
        {QStringLiteral("Alignment"), alignment},
    };
}

void SegmentBar::load(const QVariantMap& saved)
{
    auto number = [&](const char* name, qint64 fallback) {
        return saved.value(QLatin1String(name), fallback).toLongLong();
    };
    backColour = fromStoredColour(quint32(number("BackColour", 0)));
    fontColour = fromStoredColour(quint32(number("FontColour", 0xFFFFFF)));
    barColour = fromStoredColour(quint32(number("BarColour", 0xFFFF00)));
    horizontal = saved.value(QStringLiteral("Horizontal"), true).toBool();
    reverseGradient = saved.value(QStringLiteral("ReverseGradient"), false).toBool();
    // The widths come before the range, since setMin() below measures the least distance with
    // them.
    setGapWidth(int(number("GapWidth", 2)));
    setDotWidth(int(number("LineWidth", 3)));
    // Both ends first, so that the range rules see the saved pair.
    m_max = int(number("Max", 100));
    m_min = int(number("Min", 0));
    setMin(m_min);
    captionType = int(number("Caption", 1));
    borderStyle = int(number("BorderStyle", 1));
    marginSize = int(number("Margin", 5));
    gradientColour = int(number("Gradient", 0));
    alignment = int(number("Alignment", 2));
}

} // namespace browser
