#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quenda {

// Opens the device list's context menu a moment after the right-click, and not before the
// request in flight (if any) has completed: the timer ticks until it finds the console idle.
class DelayedContextMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelayedContextMenu)

public:
    static constexpr std::chrono::milliseconds kDefaultDelay{500};

    explicit DelayedContextMenu(std::function<bool()> isBusy, std::chrono::milliseconds delay = kDefaultDelay,
                                QObject* parent = nullptr);

    // A right-click on a row at the global position.
    void start(QPoint position);
    bool isPending() const { return m_timer.isActive(); }

signals:
    void menuRequested(QPoint position);

private:
    void tick();

    std::function<bool()> m_isBusy;
    QTimer m_timer;
    QPoint m_position;
};

}  // namespace quenda
