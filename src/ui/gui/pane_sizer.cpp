#include "ui/gui/pane_sizer.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

#include <algorithm>

namespace quenda {

PaneSizer::PaneSizer(QMainWindow& frame, QDockWidget& dock, const BarSizes& sizes, bool keepsContentHeight)
    : QObject(&dock), m_frame(frame), m_dock(dock), m_sizes(sizes), m_state(currentState()),
      m_area(frame.dockWidgetArea(&dock)), m_keepsContentHeight(keepsContentHeight)
{
    setObjectName("PaneSizer");
    connect(&m_dock, &QDockWidget::topLevelChanged, this, &PaneSizer::placementChanged);
    connect(&m_dock, &QDockWidget::dockLocationChanged, this, &PaneSizer::placementChanged);
    m_dock.installEventFilter(this);
    m_frame.installEventFilter(this);
}

BarState PaneSizer::currentState() const
{
    if (m_dock.isFloating())
        return BarState::Floating;
    switch (m_frame.dockWidgetArea(&m_dock)) {
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea:
        return BarState::Horizontal;
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea:
        return BarState::Vertical;
    default:
        return m_state;
    }
}

bool PaneSizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_frame && event->type() == QEvent::Show && !m_following) {
        m_following = true;
        m_sized = m_dock.isVisibleTo(&m_frame);
        m_state = currentState();
        m_area = m_frame.dockWidgetArea(&m_dock);
    } else if (watched == &m_dock && event->type() == QEvent::Show && m_following && !m_sized) {
        // A pane hidden until now has no size of its own in the layout yet.
        m_sized = true;
        apply(m_state);
    } else if (watched == &m_dock && event->type() == QEvent::Resize && m_following && m_dock.isVisible() &&
               currentState() == m_state) {
        // A resize that comes with a move to another state belongs to the move, not to the
        // size the operator gave the pane.
        m_sizes[m_state] = {m_dock.width(), m_dock.height()};
    }
    return false;
}

void PaneSizer::placementChanged()
{
    if (!m_following)
        return;
    // A pane moved to another side starts at that side's minimum; it gets its size back even
    // when the state stays the same.
    const BarState state = currentState();
    const Qt::DockWidgetArea area = m_frame.dockWidgetArea(&m_dock);
    if (state == m_state && (state == BarState::Floating || area == m_area))
        return;
    m_state = state;
    m_area = area;
    apply(state);
}

void PaneSizer::apply(BarState state, bool opening)
{
    const BarSize minimum = barMinimumSize(state);
    // Opening docked in a side column, where the panes share the height, the pane keeps its
    // content's height; moved, or at the top or bottom, or floating, it takes its state's size.
    const bool keepsHeight = m_keepsContentHeight && opening && state == BarState::Vertical;
    const QWidget* content = m_dock.widget();
    const QWidget* caption = m_dock.titleBarWidget();
    const int contentHeight = keepsHeight && content
                                  ? content->property("leastDockedHeight").toInt() + (caption ? caption->sizeHint().height() : 0)
                                  : 0;
    m_dock.setMinimumSize(minimum.cx, std::max(minimum.cy, contentHeight));
    const BarSize size = m_sizes[state];
    if (state == BarState::Floating) {
        m_dock.resize(size.cx, size.cy);
        return;
    }
    m_frame.resizeDocks({&m_dock}, {size.cx}, Qt::Horizontal);
    m_frame.resizeDocks({&m_dock}, {size.cy}, Qt::Vertical);
}

}  // namespace quenda
