/*
 * Builds a status-bar widget that follows an OperationProgress: each changed signal copies the
 * progress text into the label and shows the widget only while an operation runs. Outcome messages
 * skip the widget and become the status bar's temporary message for kOutcomeShownMs.
 */
#include "app/gui/progress_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "management/operation_progress.h"

namespace quenda {

ProgressIndicator::ProgressIndicator(OperationProgress& progress, QStatusBar* statusBar)
    : QWidget(statusBar), m_progress(progress), m_statusBar(statusBar), m_label(new QLabel(this)),
      m_bar(new QProgressBar(this))
{
    setObjectName("ProgressIndicator");
    m_label->setObjectName("ProgressText");
    m_bar->setObjectName("ProgressBusy");
    // No range: the bar runs back and forth, since how long a device takes is not known.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    // The width comes from the font, six widths of "M", so the bar grows with larger fonts.
    m_bar->setFixedWidth(fontMetrics().horizontalAdvance("M") * 6);
    m_bar->setMaximumHeight(fontMetrics().height());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_label);
    // Index 0 puts it leftmost among the permanent widgets, which temporary messages do not cover.
    statusBar->insertPermanentWidget(0, this);
    connect(&progress, &OperationProgress::changed, this, &ProgressIndicator::refresh);
    // Matches the label and visibility to the current state before the first changed signal
    // arrives.
    refresh();
}

QString ProgressIndicator::text() const
{
    return m_label->text();
}

void ProgressIndicator::showOutcome(const QString& text)
{
    m_statusBar->showMessage(text, kOutcomeShownMs);
}

void ProgressIndicator::refresh()
{
    m_label->setText(m_progress.text());
    setVisible(m_progress.isRunning());
}

}  // namespace quenda
