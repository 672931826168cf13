#include "monitor/gui/monitor_freshness_label.h"

#include <QStatusBar>

#include "common/console_state.h"
#include "monitor/monitor_freshness.h"

namespace quenda {

MonitorFreshnessLabel::MonitorFreshnessLabel(MonitorFreshness& freshness, const LowerPaneState& lowerPane,
                                             QStatusBar* statusBar)
    : QLabel(statusBar), m_freshness(freshness), m_lowerPane(lowerPane)
{
    setObjectName("MonitorFreshness");
    setMinimumWidth(fontMetrics().horizontalAdvance("Updated 00:00:00 (0000 s ago)") + 8);
    setAlignment(Qt::AlignCenter);
    statusBar->insertPermanentWidget(0, this);
    connect(&freshness, &MonitorFreshness::changed, this, &MonitorFreshnessLabel::refresh);
    connect(&lowerPane, &LowerPaneState::changed, this, &MonitorFreshnessLabel::refresh);
    refresh();
}

void MonitorFreshnessLabel::refresh()
{
    const QString text = m_freshness.text();
    setText(text);
    setVisible(m_lowerPane.isMonitorShown() && !text.isEmpty());
}

}  // namespace quenda
