/*
 * Shows a SegmentBar as a widget, keeping the drawn segments in an image and the caption in a
 * label on top. Most property setters change the model and then rebuild the whole image through
 * fullRedraw(), because geometry, range or colours may differ. setValue() takes the short way: it
 * paints the changed segments into the existing image and asks for an update of just their area.
 * paintEvent() draws the border and copies the image, so it never computes segments itself.
 */
#include "browser/Tintbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace browser {

namespace {

// The smallest the bar may be: 750 by 255 twips.
constexpr int kMinimumWidth = 50;
// Both follow from 15 twips to the pixel: 750 / 15 = 50 and 255 / 15 = 17.
constexpr int kMinimumHeight = 17;

QColor toColor(Rgb rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

Rgb toRgb(const QColor& colour)
{
    // QColor::rgb() puts an alpha of 0xFF in the top byte; the mask leaves the plain 0xRRGGBB
    // form.
    return Rgb(colour.rgb() & 0xFFFFFFu);
}

Qt::Alignment captionAlignment(int alignment)
{
    switch (alignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

} // namespace

Tintbar::Tintbar(QWidget* parent) : QWidget(parent), m_caption(new QLabel(this))
{
    // Qt does not erase the background first, so paintEvent() has to cover every pixel itself: the
    // border line and, inside it, the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setAutoFillBackground(false);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Gives the image and the lit flags a valid state before the first resize or value arrives.
    fullRedraw();
}

// The label is a child of this widget, so Qt deletes it.
Tintbar::~Tintbar() = default;

QColor Tintbar::backColour() const
{
    return toColor(m_bar.backColour);
}

QColor Tintbar::fontColour() const
{
    return toColor(m_bar.fontColour);
}

QColor Tintbar::barColour() const
{
    return toColor(m_bar.barColour);
}

QString Tintbar::captionText() const
{
    return m_caption->text();
}

void Tintbar::setBackColour(const QColor& colour)
{
    m_bar.backColour = toRgb(colour);
    fullRedraw();
}

void Tintbar::setFontColour(const QColor& colour)
{
    m_bar.fontColour = toRgb(colour);
    fullRedraw();
}

void Tintbar::setBarColour(const QColor& colour)
{
    m_bar.barColour = toRgb(colour);
    fullRedraw();
}

void Tintbar::setHorizontal(bool on)
{
    m_bar.horizontal = on;
    fullRedraw();
}

void Tintbar::setReverseGradient(bool on)
{
    m_bar.reverseGradient = on;
    fullRedraw();
}

void Tintbar::setMax(int max)
{
    m_bar.setMax(max);
    fullRedraw();
}

void Tintbar::setMin(int min)
{
    m_bar.setMin(min);
    fullRedraw();
}

void Tintbar::setGapWidth(int width)
{
    m_bar.setGapWidth(width);
    fullRedraw();
}

void Tintbar::setDotWidth(int width)
{
    m_bar.setDotWidth(width);
    fullRedraw();
}

void Tintbar::setCaptionType(int type)
{
    m_bar.captionType = type;
    fullRedraw();
}

void Tintbar::setBorderStyle(int style)
{
    m_bar.borderStyle = style;
    fullRedraw();
}

void Tintbar::setMarginSize(int size)
{
    m_bar.marginSize = size;
    fullRedraw();
}

void Tintbar::setGradientColour(int gradient)
{
    m_bar.gradientColour = gradient;
    fullRedraw();
}

void Tintbar::setAlignment(int alignment)
{
    m_bar.alignment = alignment;
    fullRedraw();
}

void Tintbar::setCaption(const QString& text)
{
    m_bar.captionText = text;
    // The text has no effect on the segments, so the image can stay as it is.
    updateCaption();
}

void Tintbar::loadProperties(const QVariantMap& saved)
{
    m_bar.load(saved);
    fullRedraw();
}

void Tintbar::setValue(int value)
{
    m_bar.setValue(value);
    // The model marks these segments as drawn at once, so the list must be painted now; a later
    // call will not return them again. Timers and other events that are not user input can run
    // before this method returns.
    const QList<SegmentBar::Paint> changed = m_bar.incrementalRedraw();
    // A batch sets the value once per recipe; most steps change nothing shown.
    if (changed.isEmpty() && m_caption->text() == m_bar.caption())
        return;
    paintSegments(changed);
    updateCaption();
    // Paint now, but take no clicks or keys in the middle of an operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QRect Tintbar::innerRect() const
{
    const int border = m_bar.borderStyle == 1 ? 1 : 0;
    return rect().adjusted(border, border, -border, -border);
}

void Tintbar::fullRedraw()
{
    const QRect inner = innerRect();
    // At least one pixel each way, because a QPainter cannot draw on a null image; the segment
    // geometry still uses the real inner size.
    m_image = QImage(inner.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(toColor(m_bar.backColour));
    const QList<SegmentBar::Paint> paints = m_bar.fullRedraw(inner.size());
    QPainter painter(&m_image);
    for (const SegmentBar::Paint& paint : paints)
        painter.fillRect(paint.rect, toColor(paint.colour));
    painter.end();
    updateCaption();
    update();
}

void Tintbar::paintSegments(const QList<SegmentBar::Paint>& paints)
{
    if (paints.isEmpty())
        return;
    QPainter painter(&m_image);
    QRect changed;
    for (const SegmentBar::Paint& paint : paints) {
        painter.fillRect(paint.rect, toColor(paint.colour));
        changed |= paint.rect;
    }
    painter.end();
    // The rectangles are in image coordinates; with a border of 1 they move by one pixel right and
    // down.
    update(changed.translated(innerRect().topLeft()));
}

void Tintbar::updateCaption()
{
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, toColor(m_bar.fontColour));
    m_caption->setPalette(palette);
    m_caption->setAlignment(captionAlignment(m_bar.alignment));
    m_caption->setVisible(m_bar.captionType != 0);
    // Set before the size hint is read, as the hint depends on the text.
    m_caption->setText(m_bar.caption());
    // A label as wide as the bar, centred from top to bottom.
    const int height = std::min(m_caption->sizeHint().height(), this->height());
    m_caption->setGeometry(0, (this->height() - height) / 2, width(), height);
}

void Tintbar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inner = innerRect();
    painter.setClipRegion(event->region());
    if (m_bar.borderStyle == 1) {
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom lines just outside the given size, hence one
        // less each way.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.drawImage(inner.topLeft(), m_image);
}

void Tintbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fullRedraw();
}

QSize Tintbar::minimumSizeHint() const
{
    return QSize(kMinimumWidth, kMinimumHeight);
}

QSize Tintbar::sizeHint() const
{
    return QSize(200, 20);
}

void TintbarProgress::start(int maximum)
{
    m_bar->setMax(maximum);
    // Reads the minimum after setMax(), which may have moved it, and sets the value before the bar
    // appears.
    m_bar->setValue(m_bar->min());
    m_bar->show();
}

void TintbarProgress::advance(int value)
{
    m_bar->setValue(value);
}

void TintbarProgress::finish()
{
    m_bar->hide();
}

} // namespace browser
