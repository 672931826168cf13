/*
 * Draws and drives a strip of two buttons that choose between the configuration and monitor views.
 * Sizes come from the font, with classic pixel minimums, and are worked out again when the font
 * changes. Mouse movement sets a hover look, which a repeating timer also clears. A left click
 * emits configurationChosen or monitorChosen unless the busy flag is set. The configuration button
 * takes its own pressed look on click, while the monitor button only emits and changes look when
 * selectMonitor() is called.
 */
#include "app/gui/view_switcher.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>
#include <QPainter>

#include "common/console_state.h"

namespace quenda {

namespace {

// Minimum sizes in pixels; the height helpers grow past them when the font needs more room.
constexpr int kStripHeight = 25;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 21;
constexpr int kButtonGap = 4;
// Room left of a button's text (its icon) and right of it.
constexpr int kTextLeft = 22;
constexpr int kTextRight = 6;
const QColor kStripColour(172, 168, 153);
const QColor kLineColour(66, 66, 66);

}  // namespace

// The timer repeats from construction and clears the hover every period even while the pointer
// rests on a button; the next mouse move sets it again.
ViewSwitcher::ViewSwitcher(const StateFlag& busy, QWidget* parent, std::chrono::milliseconds hoverReset)
    : QWidget(parent), m_busy(busy)
{
    setFixedHeight(stripHeight());
    setMouseTracking(true);
    m_hoverReset.setInterval(hoverReset);
    connect(&m_hoverReset, &QTimer::timeout, this, [this] { setHover(std::nullopt); });
    m_hoverReset.start();
}

QString ViewSwitcher::buttonText(Button button)
{
    return button == Button::Configuration ? tr("Configuration") : tr("Monitor");
}

// As wide as the widest text in bold (the pressed look) needs, and never narrower than the
// classic 120 pixels, so no larger font or scale cuts a caption.
int ViewSwitcher::buttonWidth() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int text = 0;
    for (Button button : {Button::Configuration, Button::Monitor})
        text = std::max(text, metrics.horizontalAdvance(buttonText(button)));
    // Example: if the widest bold caption is 110 pixels, 22 + 110 + 6 = 138, more than 120, so
    // both buttons become 138 wide.
    return std::max(kButtonWidth, kTextLeft + text + kTextRight);
}

int ViewSwitcher::buttonHeight() const
{
    // Six pixels over the font's line height; a height of 17 gives 23, past the 21 minimum.
    return std::max(kButtonHeight, fontMetrics().height() + 6);
}

int ViewSwitcher::stripHeight() const
{
    // Four pixels more than a button, leaving room to centre it above the bottom line.
    return std::max(kStripHeight, buttonHeight() + 4);
}

QSize ViewSwitcher::sizeHint() const
{
    // Two buttons with a gap before, between and after them: 2 × 120 + 3 × 4 = 252 at the minimum.
    return {2 * buttonWidth() + 3 * kButtonGap, stripHeight()};
}

QRect ViewSwitcher::buttonRect(Button button) const
{
    const int width = buttonWidth();
    // Configuration starts at the first gap; monitor follows one width and one more gap later, 4
    // and 128 at width 120.
    const int left = kButtonGap + (button == Button::Configuration ? 0 : width + kButtonGap);
    // Centred in the strip less its one-pixel bottom line: (25 - 1 - 21) / 2 = 1 at the minimums.
    return {left, (stripHeight() - 1 - buttonHeight()) / 2, width, buttonHeight()};
}

void ViewSwitcher::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The fixed height was computed from the old font; it is redone and layouts are told the
        // size hint changed.
        setFixedHeight(stripHeight());
        updateGeometry();
    }
}

ViewSwitcher::Look ViewSwitcher::look(Button button) const
{
    // Pressed wins over hover, so the pointer over the pressed button still draws it pressed.
    if (m_pressed == button)
        return Look::Pressed;
    return m_hover == button ? Look::Hover : Look::Normal;
}

void ViewSwitcher::selectConfiguration()
{
    m_pressed = Button::Configuration;
    update();
}

void ViewSwitcher::selectMonitor()
{
    m_pressed = Button::Monitor;
    update();
}

void ViewSwitcher::setHover(std::optional<Button> button)
{
    // Returning early keeps hoverChanged from firing on every move within the same button.
    if (m_hover == button)
        return;
    m_hover = button;
    update();
    emit hoverChanged();
}

void ViewSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kStripColour);
    painter.setPen(kLineColour);
    // Dark line along the bottom edge, between the strip and the pane below.
    painter.drawLine(0, height() - 1, width(), height() - 1);
    paintButton(painter, Button::Configuration, buttonText(Button::Configuration));
    paintButton(painter, Button::Monitor, buttonText(Button::Monitor));
}

void ViewSwitcher::paintButton(QPainter& painter, Button button, const QString& text) const
{
    const QRect area = buttonRect(button);
    const Look buttonLook = look(button);
    QColor face = kStripColour;
    QColor topLeft = kStripColour.lighter(130);
    QColor bottomRight = kLineColour;
    QColor textColour = Qt::black;
    if (buttonLook == Look::Hover) {
        face = kStripColour.lighter(118);
    } else if (buttonLook == Look::Pressed) {
        face = QColor(255, 255, 255);
        // Swapping the bevel colours makes the pressed button look sunken.
        std::swap(topLeft, bottomRight);
        textColour = QColor(0, 0, 128);
    }
    painter.fillRect(area, face);
    painter.setPen(topLeft);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    // A coloured square fills the room kTextLeft leaves left of the caption.
    const QRect iconArea(area.left() + 4, area.top() + 3, 14, area.height() - 6);
    painter.fillRect(iconArea, button == Button::Configuration ? QColor(70, 110, 170) : QColor(60, 150, 80));
    painter.setPen(textColour);
    QFont font = painter.font();
    // Only pressed captions are bold; buttonWidth measures in bold so they still fit.
    font.setBold(buttonLook == Look::Pressed);
    painter.setFont(font);
    painter.drawText(area.adjusted(kTextLeft, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void ViewSwitcher::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (buttonRect(Button::Configuration).contains(pos))
        setHover(Button::Configuration);
    else if (buttonRect(Button::Monitor).contains(pos))
        setHover(Button::Monitor);
    else
        setHover(std::nullopt);
}

void ViewSwitcher::leaveEvent(QEvent*)
{
    setHover(std::nullopt);
}

void ViewSwitcher::mousePressEvent(QMouseEvent* event)
{
    // Only left clicks count, and none while the busy flag is set; hover still follows the
    // pointer.
    if (event->button() != Qt::LeftButton || m_busy.value())
        return;
    const QPoint pos = event->position().toPoint();
    if (buttonRect(Button::Configuration).contains(pos)) {
        // A click on the configuration button while already pressed does nothing, so no second
        // refresh is requested.
        if (m_pressed == Button::Configuration)
            return;
        selectConfiguration();
        emit configurationChosen();
    } else if (buttonRect(Button::Monitor).contains(pos)) {
        // The monitor button's look is left alone here; it changes only when selectMonitor() is
        // called.
        emit monitorChosen();
    }
}

}  // namespace quenda
