/*
 * Delays a context-menu request: start records the position and starts a repeating timer, and each
 * tick asks the busy callback, stopping the timer and emitting the request only once it reports
 * idle.
 */
#include "inventory/delayed_context_menu.h"

namespace quenda {

DelayedContextMenu::DelayedContextMenu(std::function<bool()> isBusy, std::chrono::milliseconds delay,
                                       QObject* parent)
    : QObject(parent), m_isBusy(std::move(isBusy))
{
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &DelayedContextMenu::tick);
}

void DelayedContextMenu::start(QPoint position)
{
    // A second right-click before the menu opens replaces the position and restarts the wait.
    m_position = position;
    m_timer.start();
}

void DelayedContextMenu::tick()
{
    if (m_isBusy())
        return;
    m_timer.stop();
    emit menuRequested(m_position);
}

}  // namespace quenda
