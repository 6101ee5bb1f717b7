#pragma once

#include "browser/SegmentBar.h"
#include "core/Progress.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QLabel;

namespace browser {

// The segmented progress bar: a row (or column) of separate segments, plain or
// shaded as a colour gradient, with a caption showing the percentage, the value
// or a text. A change of value repaints only the segments that change.
class Tintbar final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColour READ backColour WRITE setBackColour)
    Q_PROPERTY(QColor FontColour READ fontColour WRITE setFontColour)
    Q_PROPERTY(QColor BarColour READ barColour WRITE setBarColour)
    Q_PROPERTY(bool Horizontal READ horizontal WRITE setHorizontal)
    Q_PROPERTY(bool ReverseGradient READ reverseGradient WRITE setReverseGradient)
    Q_PROPERTY(int Max READ max WRITE setMax)
    Q_PROPERTY(int Min READ min WRITE setMin)
    Q_PROPERTY(int GapWidth READ gapWidth WRITE setGapWidth)
    Q_PROPERTY(int DotWidth READ dotWidth WRITE setDotWidth)
    Q_PROPERTY(int CaptionType READ captionType WRITE setCaptionType)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(int MarginSize READ marginSize WRITE setMarginSize)
    Q_PROPERTY(int GradientColour READ gradientColour WRITE setGradientColour)
    Q_PROPERTY(int Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int Value READ value WRITE setValue)

public:
    explicit Tintbar(QWidget* parent = nullptr);
    ~Tintbar() override;

    QColor backColour() const;
    QColor fontColour() const;
    QColor barColour() const;
    bool horizontal() const { return m_bar.horizontal; }
    bool reverseGradient() const { return m_bar.reverseGradient; }
    int max() const { return m_bar.max(); }
    int min() const { return m_bar.min(); }
    int gapWidth() const { return m_bar.gapWidth(); }
    int dotWidth() const { return m_bar.dotWidth(); }
    int captionType() const { return m_bar.captionType; }
    int borderStyle() const { return m_bar.borderStyle; }
    int marginSize() const { return m_bar.marginSize; }
    int gradientColour() const { return m_bar.gradientColour; }
    int alignment() const { return m_bar.alignment; }
    int value() const { return m_bar.value(); }
    QString captionText() const;

    void setBackColour(const QColor& colour);
    void setFontColour(const QColor& colour);
    void setBarColour(const QColor& colour);
    void setHorizontal(bool on);
    void setReverseGradient(bool on);
    void setMax(int max);
    void setMin(int min);
    void setGapWidth(int width);
    void setDotWidth(int width);
    void setCaptionType(int type);
    void setBorderStyle(int style);
    void setMarginSize(int size);
    void setGradientColour(int gradient);
    void setAlignment(int alignment);
    // Moves the bar: repaints the changed segments only, updates the caption and
    // lets pending paint events through so that the bar shows during long loops.
    void setValue(int value);
    // The caption text; shown when the caption type is 3.
    void setCaption(const QString& text);

    // The saved property set (see SegmentBar::save and load).
    QVariantMap saveProperties() const { return m_bar.save(); }
    void loadProperties(const QVariantMap& saved);

    const SegmentBar& bar() const { return m_bar; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect innerRect() const;
    void fullRedraw();
    void paintSegments(const QList<SegmentBar::Paint>& paints);
    void updateCaption();

    SegmentBar m_bar;
    QImage m_image; // the inner area as drawn
    QLabel* m_caption = nullptr;
};

// The main window's progress bar as the place long operations report to: shown
// at the start, hidden at the end.
class TintbarProgress final : public core::Progress
{
public:
    explicit TintbarProgress(Tintbar* bar) : m_bar(bar) {}

    void start(int maximum) override;
    void advance(int value) override;
    void finish() override;

private:
    Tintbar* m_bar;
};

} // namespace browser
