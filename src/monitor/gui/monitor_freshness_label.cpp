/*
 * Adds a status bar widget that holds the monitor freshness text and a refresh button driven by
 * the given action. refresh copies MonitorFreshness's text into the label. It shows the widget
 * only while the lower pane shows the monitor and the text is not empty, and it runs whenever
 * either of those changes.
 */
#include "monitor/gui/monitor_freshness_label.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include "common/console_state.h"
#include "monitor/monitor_freshness.h"

namespace quenda {

MonitorFreshnessLabel::MonitorFreshnessLabel(MonitorFreshness& freshness, const LowerPaneState& lowerPane,
                                             QStatusBar* statusBar, QAction* refreshAction)
    : QWidget(statusBar), m_freshness(freshness), m_lowerPane(lowerPane), m_label(new QLabel(this)),
      m_button(new QToolButton(this))
{
    setObjectName("MonitorFreshness");
    m_label->setObjectName("MonitorFreshnessText");
    // The minimum width comes from a wide sample text plus 8 pixels, so the label keeps its width
    // as the seconds count grows.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance("Updated 00:00:00 (0000 s ago)") + 8);
    m_label->setAlignment(Qt::AlignCenter);
    m_button->setObjectName("MonitorRefreshButton");
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button shows the action's short text; menus would show its full label.
    refreshAction->setIconText("Refresh now");
    m_button->setDefaultAction(refreshAction);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_button);
    // Index 0 places the widget first among the status bar's permanent widgets.
    statusBar->insertPermanentWidget(0, this);
    connect(&freshness, &MonitorFreshness::changed, this, &MonitorFreshnessLabel::refresh);
    connect(&lowerPane, &LowerPaneState::changed, this, &MonitorFreshnessLabel::refresh);
    // Runs once so the label and visibility are right before the first signal.
    refresh();
}

QString MonitorFreshnessLabel::text() const
{
    return m_label->text();
}

void MonitorFreshnessLabel::refresh()
{
    const QString text = m_freshness.text();
    m_label->setText(text);
    setVisible(m_lowerPane.isMonitorShown() && !text.isEmpty());
}

}  // namespace quenda
