#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace quenda {

class OperationProgress;

// The status bar's part that shows what the console is waiting for: a busy bar and "Reading
// the configuration of Lab-4 ... 3 s" while an operation or a wait runs, nothing otherwise.
// Outcomes worth telling (a device back online) are shown as the bar's message for a while.
class ProgressIndicator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressIndicator)

public:
    static constexpr int kOutcomeShownMs = 15000;

    ProgressIndicator(OperationProgress& progress, QStatusBar* statusBar);

    QString text() const;
    void showOutcome(const QString& text);

private:
    void refresh();

    OperationProgress& m_progress;
    QStatusBar* m_statusBar;
    QLabel* m_label;
    QProgressBar* m_bar;
};

}  // namespace quenda
