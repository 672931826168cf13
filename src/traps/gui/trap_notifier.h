#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

#include "traps/trap_notice_throttle.h"
#include "traps/trap_record.h"

class QSystemTrayIcon;

namespace quenda {

// Traps that cannot be missed: a tray icon (when the desktop has a system tray; without one
// there is no icon and nothing else changes) and a desktop notification for each burst of
// new traps, naming the sender and what happened, at most one per quiet period in a storm.
class TrapNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapNotifier)

public:
    using SenderNames = std::function<QString(const QString& address)>;
    static constexpr int kQuietMs = 5000;

    TrapNotifier(const QIcon& icon, SenderNames names, int quietMs = kQuietMs, QObject* parent = nullptr);
    ~TrapNotifier() override;

    // Notifications off: traps are still shown in the pane, nothing pops up.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool hasTrayIcon() const { return m_tray != nullptr; }

    void notify(const std::vector<TrapRecord>& records);
    // What one trap's notification says: "Trap from 127.0.0.5 (Lab-4)" and what happened.
    TrapNotice noticeOf(const TrapRecord& record) const;

signals:
    // A notification was shown (or would have been, without a tray).
    void noticeShown(const quenda::TrapNotice& notice);
    // The tray icon or its notification was clicked: the trap pane should be shown.
    void activated();

private:
    void show(const TrapNotice& notice);
    void scheduleFlush();

    SenderNames m_names;
    TrapNoticeThrottle m_throttle;
    QElapsedTimer m_clock;
    QTimer m_flush;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_enabled = true;
};

}  // namespace quenda
