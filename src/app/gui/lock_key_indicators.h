#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

namespace quenda {

// The CAPS, NUM and SCRL panes of the status bar: shown dark while the lock is on, grey
// while it is off or its state cannot be read (no X11 display).
class LockKeyIndicators final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockKeyIndicators)

public:
    explicit LockKeyIndicators(QStatusBar* statusBar);

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_caps;
    QLabel* m_num;
    QLabel* m_scroll;
};

}  // namespace quenda
