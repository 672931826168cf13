/*
 * Counts traps that arrive while the pane is hidden and mirrors the count into the dock caption
 * and a status-bar label. The dock becoming visible clears the count. The caption is captured at
 * construction so that refresh can restore it at zero.
 */
#include "traps/gui/unseen_traps.h"

#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>

namespace quenda {

UnseenTraps::UnseenTraps(QWidget* pane, QStatusBar* statusBar, QObject* parent) : QObject(parent), m_pane(pane)
{
    if (QDockWidget* holder = dock()) {
        m_caption = holder->windowTitle();
        // A true visibility change is the moment the new traps can be seen.
        connect(holder, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (visible)
                clear();
        });
    }
    if (statusBar) {
        m_label = new QLabel(statusBar);
        m_label->setObjectName("UnseenTraps");
        m_label->setAlignment(Qt::AlignCenter);
        // The width is set for a five-digit count so the label keeps its width as the count grows.
        m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance("99999 new traps") + 8);
        statusBar->insertPermanentWidget(0, m_label);
        m_label->hide();
    }
}

QDockWidget* UnseenTraps::dock() const
{
    return m_pane ? qobject_cast<QDockWidget*>(m_pane->parentWidget()) : nullptr;
}

void UnseenTraps::add(int traps)
{
    // Traps that arrive while the pane is visible are already seen; once the pane is gone, every
    // trap counts.
    if (traps <= 0 || (m_pane && m_pane->isVisible()))
        return;
    m_count += traps;
    refresh();
}

void UnseenTraps::clear()
{
    if (m_count == 0)
        return;
    m_count = 0;
    refresh();
}

void UnseenTraps::refresh()
{
    const QString unseen = m_count == 1 ? QString("1 new trap") : QString("%1 new traps").arg(m_count);
    if (QDockWidget* holder = dock())
        holder->setWindowTitle(m_count == 0 ? m_caption : QString("%1 (%2 new)").arg(m_caption).arg(m_count));
    if (m_label) {
        m_label->setText(unseen);
        m_label->setVisible(m_count > 0);
    }
}

}  // namespace quenda
