/*
 * Draws a dock pane's caption strip: the title on a background that follows whether focus is
 * inside the pane, and flat Float and Close buttons whose glyphs are painted at run time in the
 * caption's text colour. The constructor lays the buttons out at the right and ties them to the
 * dock's floating and close actions. It also listens for title, feature and application focus
 * changes. followFocus and palette changes redraw the glyphs whenever the colours they depend on
 * change. paintEvent fills the whole strip and elides the title to the room left of the visible
 * buttons.
 */
#include "ui/gui/pane_title_bar.h"

#include <algorithm>

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace quenda {

namespace {

constexpr int kTextMargin = 5;

enum class Glyph { Float, Close };

// The buttons' glyphs are drawn in the caption's text colour, so they stay as readable as the
// caption on the active and the inactive strip, in light and dark themes.
QIcon glyphIcon(Glyph glyph, const QColor& colour, int extent, qreal ratio)
{
    // The pixmap has ratio times the pixels, so the glyph stays sharp on high-density screens
    // while its logical size stays extent.
    QPixmap pixmap(QSize(extent, extent) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph sits in a box inset 22% on each side: for extent 12, an inset of 2.64 leaves a
    // 6.72-pixel square. The pen is at least 1 pixel, and a tenth of extent above 10.
    const qreal inset = extent * 0.22;
    const QRectF box(inset, inset, extent - 2 * inset, extent - 2 * inset);
    QPen pen(colour, std::max(1.0, extent / 10.0));
    painter.setPen(pen);
    if (glyph == Glyph::Close) {
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    } else {
        // Two overlapping windows, the front one with its title bar.
        const qreal shift = box.width() * 0.3;
        // The back window is the box less shift at its left and bottom, the front one less shift
        // at its top and right. The polyline draws only the part of the back outline outside the
        // front rectangle, starting and ending on its edges.
        const QRectF back = box.adjusted(shift, 0, 0, -shift);
        const QRectF front = box.adjusted(0, shift, -shift, 0);
        painter.drawPolyline(QPolygonF{QPointF(back.left(), front.top()), back.topLeft(), back.topRight(),
                                       back.bottomRight(), QPointF(front.right(), back.bottom())});
        painter.drawRect(front);
        // A filled band 1.5 pen widths deep along the front window's top forms its title bar.
        painter.fillRect(QRectF(front.left(), front.top(), front.width(), pen.widthF() * 1.5), colour);
    }
    return QIcon(pixmap);
}

QColor mix(const QColor& a, const QColor& b, double share)
{
    // A per-channel linear blend in which share is the part of a: 0.3 gives 30% of a and 70% of b.
    // Alpha stays opaque.
    return QColor::fromRgbF(static_cast<float>(a.redF() * share + b.redF() * (1 - share)),
                            static_cast<float>(a.greenF() * share + b.greenF() * (1 - share)),
                            static_cast<float>(a.blueF() * share + b.blueF() * (1 - share)));
}

}  // namespace

PaneTitleBar::PaneTitleBar(QDockWidget* dock)
    : QWidget(dock)
    , m_dock(dock)
    , m_floatButton(addButton("PaneFloatButton", "Float"))
    , m_closeButton(addButton("PaneCloseButton", "Close"))
{
    setObjectName("PaneTitleBar");
    // paintEvent fills every pixel of the strip, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Needs both buttons, which the initialisers have already created; the glyph size is read from
    // the close button's icon size.
    drawButtonGlyphs();
    auto* layout = new QHBoxLayout(this);
    // There is no left margin because the text keeps its own kTextMargin; the stretch pushes both
    // buttons to the right edge.
    layout->setContentsMargins(0, 1, 1, 1);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_floatButton);
    layout->addWidget(m_closeButton);

    // With the dock as context object, the connection lasts only as long as the dock; each click
    // toggles between floating and docked.
    connect(m_floatButton, &QToolButton::clicked, m_dock, [this] { m_dock->setFloating(!m_dock->isFloating()); });
    connect(m_closeButton, &QToolButton::clicked, m_dock, &QDockWidget::close);
    // A new title changes what paintEvent draws, so the strip is repainted.
    connect(m_dock, &QDockWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
    connect(m_dock, &QDockWidget::featuresChanged, this, [this](QDockWidget::DockWidgetFeatures features) {
        // Each button is shown only while the dock offers its feature.
        m_floatButton->setVisible(features.testFlag(QDockWidget::DockWidgetFloatable));
        m_closeButton->setVisible(features.testFlag(QDockWidget::DockWidgetClosable));
    });
    // Every focus change in the application is checked, since focus can move into the pane from
    // any widget.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

QToolButton* PaneTitleBar::addButton(const char* name, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);  // flat, raised under the pointer, sunken while pressed
    button->setFocusPolicy(Qt::NoFocus);
    // The button is extent + 2 square and the icon extent - 4: a 16-pixel small-icon metric gives
    // an 18-pixel button and a 12-pixel glyph.
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    button->setIconSize(QSize(extent - 4, extent - 4));
    button->setFixedSize(extent + 2, extent + 2);
    return button;
}

CaptionColours PaneTitleBar::captionColours(const QPalette& palette, bool active)
{
    // The focused pane uses the active highlight pair, like a selected item.
    if (active)
        return {palette.color(QPalette::Active, QPalette::Highlight),
                palette.color(QPalette::Active, QPalette::HighlightedText)};
    // A faint tint of the highlight on the window colour: set apart from the pane's contents
    // without drawing the eye, readable in the window's own text colour in light and dark
    // themes alike.
    return {mix(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Inactive, QPalette::Window), 0.3),
            palette.color(QPalette::Inactive, QPalette::WindowText)};
}

void PaneTitleBar::followFocus(QWidget* focused)
{
    // Focus on the dock itself or on any widget inside it makes the pane active; null focus makes
    // it inactive.
    const bool active = focused && (focused == m_dock || m_dock->isAncestorOf(focused));
    // Only a real change redraws, since focus moves often.
    if (active == m_active)
        return;
    m_active = active;
    drawButtonGlyphs();
    update();
}

void PaneTitleBar::drawButtonGlyphs()
{
    const QColor text = captionColours(palette(), m_active).text;
    // Both glyphs use the close button's icon size; addButton gives the float button the same
    // size.
    const int extent = m_closeButton->iconSize().width();
    m_floatButton->setIcon(glyphIcon(Glyph::Float, text, extent, devicePixelRatioF()));
    m_closeButton->setIcon(glyphIcon(Glyph::Close, text, extent, devicePixelRatioF()));
}

void PaneTitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new palette changes the caption colours, so the glyphs drawn into the icons must be drawn
    // again.
    if (event->type() == QEvent::PaletteChange)
        drawButtonGlyphs();
}

QSize PaneTitleBar::sizeHint() const
{
    // The strip's height is the larger of the font height plus 4 and the close button's height
    // plus 2.
    const int height = std::max(fontMetrics().height() + 4, m_closeButton->height() + 2);
    // Leaves room for the whole title, the two text margins and two button widths.
    return {fontMetrics().horizontalAdvance(m_dock->windowTitle()) + 2 * kTextMargin + 2 * m_closeButton->width(),
            height};
}

QSize PaneTitleBar::minimumSizeHint() const
{
    // Wide enough for the two buttons alone; at this width the title is elided away.
    return {2 * m_closeButton->width() + 2, sizeHint().height()};
}

QRect PaneTitleBar::textRect() const
{
    // Hidden buttons give their room back to the title.
    const int buttons = (m_floatButton->isVisible() ? m_floatButton->width() : 0) +
                        (m_closeButton->isVisible() ? m_closeButton->width() : 0);
    return rect().adjusted(kTextMargin, 0, -buttons - kTextMargin, 0);
}

void PaneTitleBar::paintEvent(QPaintEvent*)
{
    const CaptionColours colours = captionColours(palette(), m_active);
    QPainter painter(this);
    painter.fillRect(rect(), colours.background);
    painter.setPen(colours.text);
    const QRect text = textRect();
    // A title too long for the text rectangle ends in an ellipsis.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_dock->windowTitle(), Qt::ElideRight, text.width()));
}

}  // namespace quenda
