/*
 * Turns batches of trap records into desktop notices. notify builds one notice per record with
 * noticeOf and hands the burst to the throttle, stamped with m_clock's elapsed time; anything the
 * throttle releases is shown at once. Held notices come out later through the single-shot m_flush
 * timer, which scheduleFlush re-arms after every arrival or flush.
 */
#include "traps/gui/trap_notifier.h"

#include <QSystemTrayIcon>

#include "traps/trap_headline.h"

namespace quenda {

TrapNotifier::TrapNotifier(const QIcon& icon, SenderNames names, int quietMs, QObject* parent)
    : QObject(parent), m_names(std::move(names)), m_throttle(quietMs)
{
    // The clock must run before any notify call, since every time the throttle sees is measured
    // from here.
    m_clock.start();
    m_flush.setSingleShot(true);
    // After a flush, the timer is re-armed for whatever the throttle still holds, or stopped.
    connect(&m_flush, &QTimer::timeout, this, [this] {
        if (const auto notice = m_throttle.flush(m_clock.elapsed()))
            show(*notice);
        scheduleFlush();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(icon, this);
        m_tray->setToolTip("Quenda Manager V2: traps");
        connect(m_tray, &QSystemTrayIcon::activated, this, &TrapNotifier::activated);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, &TrapNotifier::activated);
        m_tray->show();
    }
}

TrapNotifier::~TrapNotifier() = default;

void TrapNotifier::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        // Held traps are not told later either.
        m_flush.stop();
        // A fresh throttle with the same quiet period drops any held notices, so none appear once
        // notifications are back on.
        m_throttle = TrapNoticeThrottle(m_throttle.quietMs());
    }
}

TrapNotice TrapNotifier::noticeOf(const TrapRecord& record) const
{
    const TrapHeadline headline = trapHeadline(record.lines);
    const QString address = QString::fromStdString(headline.senderAddress);
    // The name lookup is skipped when there is no lookup function or no sender address.
    const QString name = m_names && !address.isEmpty() ? m_names(address) : QString();
    const std::string what = headline.what();
    return {"Trap from " + headline.sender(name.toStdString()), what.empty() ? "(no description)" : what};
}

void TrapNotifier::notify(const std::vector<TrapRecord>& records)
{
    if (!m_enabled || records.empty())
        return;
    std::vector<TrapNotice> burst;
    burst.reserve(records.size());
    for (const TrapRecord& record : records)
        burst.push_back(noticeOf(record));
    if (const auto notice = m_throttle.arrive(burst, m_clock.elapsed()))
        show(*notice);
    scheduleFlush();
}

void TrapNotifier::show(const TrapNotice& notice)
{
    if (m_tray)
        m_tray->showMessage(QString::fromStdString(notice.title), QString::fromStdString(notice.body),
                            QSystemTrayIcon::Warning);
    emit noticeShown(notice);
}

void TrapNotifier::scheduleFlush()
{
    const auto due = m_throttle.flushDueAt();
    if (!due) {
        m_flush.stop();
        return;
    }
    // The delay is the due time minus now, clamped at zero; e.g. due 5200 with 5300 elapsed gives
    // 0, so an overdue flush fires on the next event-loop pass.
    m_flush.start(static_cast<int>(std::max<qint64>(0, *due - m_clock.elapsed())));
}

}  // namespace quenda
