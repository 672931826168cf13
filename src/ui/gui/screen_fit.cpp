/*
 * Keeps top-level windows inside the available area of their screen. installScreenFit puts a
 * ScreenFit filter on the application, and it sees every Show event. For each plain window, dialog
 * or sheet, fit lowers the minimum size and the size to the room left after the window frame, then
 * moves the frame inside the area. sizeWithinScreen uses the same area lookup, so a caller can
 * size a window before it is shown. When no screen area is known, windows and sizes are left as
 * they are.
 */
#include "ui/gui/screen_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quenda {

namespace {

// Uses the primary screen when the widget has none yet. With no screen at all it returns an empty
// rect, which both callers treat as no limit.
QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isFittedWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

}  // namespace

QSize sizeWithinScreen(const QWidget& window, QSize wanted)
{
    const QRect area = availableArea(window);
    return area.isEmpty() ? wanted : wanted.boundedTo(area.size());
}

void ScreenFit::fit(QWidget& window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty() || window.isMaximized() || window.isFullScreen())
        return;
    // The frame the window system adds is part of what must fit.
    const QSize frame = window.frameGeometry().size() - window.size();
    // expandedTo stops a negative frame from growing the room. Example: area 1920x1040 with frame
    // 16x39 gives room 1904x1001.
    const QSize room = area.size() - frame.expandedTo(QSize(0, 0));
    // The minimum is lowered first, because resize cannot go below the minimum size.
    if (window.minimumWidth() > room.width() || window.minimumHeight() > room.height())
        window.setMinimumSize(window.minimumSize().boundedTo(room));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    QRect outer = window.frameGeometry();
    if (!area.contains(outer)) {
        // area.right() - width + 1 is the last left edge that still ends inside the area. Example:
        // area 0..1919, width 800, left 1500 gives 1120. std::max keeps the upper bound at least
        // area.left(), so clamp stays valid and an over-wide frame starts at the left edge.
        outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() - outer.width() + 1)));
        outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1)));
        window.move(outer.topLeft());
    }
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isFittedWindow(*widget))
            fit(*widget);
    }
    // Returning false lets the Show event go on to the window.
    return false;
}

void installScreenFit(QCoreApplication& application)
{
    // The filter is a child of the application, so the application deletes it.
    application.installEventFilter(new ScreenFit(&application));
}

}  // namespace quenda
