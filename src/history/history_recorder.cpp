/*
 * Keeps one HistoryRecorder per database path in a process-wide registry guarded by a mutex, and
 * each recorder feeds its own HistoryWriter. forDirectory creates recorders, flushExisting and
 * flushAll wait on their queues, and a post routine deletes them when the application object goes.
 * record and recordAll add the time, the normalized MAC and the user before handing events over.
 * Writer failures are printed to stderr and passed to HistoryProblem.
 */
#include "history/history_recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>

#include <iostream>
#include <map>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "common/mac_text.h"
#include "history/history_problem.h"
#include "history/history_store.h"
#include "history/history_writer.h"

namespace quenda {
namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The recorders of this process by folder. They are deleted (their queues written) when the
// application object goes; without one they live until the process ends.
std::map<QString, HistoryRecorder*>& registry()
{
    // Allocated and never freed, so the map still exists for calls made while the process exits.
    static auto* recorders = new std::map<QString, HistoryRecorder*>;
    return *recorders;
}

void deleteRecorders()
{
    std::map<QString, HistoryRecorder*> recorders;
    {
        std::lock_guard lock(registryMutex());
        // Swapping under the lock and deleting outside it lets each recorder's destructor wait for
        // its writer without holding the registry mutex.
        recorders.swap(registry());
    }
    for (auto& [dir, recorder] : recorders)
        delete recorder;
}

void reportOnce(const QString& text)
{
    std::cerr << "[History] " << text.toStdString() << std::endl;
    HistoryProblem::instance().report(text);
}

}  // namespace

HistoryRecorder::HistoryRecorder(QString path, HistoryRetention retention)
    : m_path(std::move(path)), m_user(currentUser())
{
    if (!m_path.isEmpty())
        m_writer = std::make_unique<HistoryWriter>(m_path, retention, reportOnce, m_user);
}

HistoryRecorder::~HistoryRecorder() = default;

HistoryRecorder& HistoryRecorder::forDirectory(const QString& dir)
{
    const QString path = databasePath(dir);
    std::lock_guard lock(registryMutex());
    auto& recorders = registry();
    // The post routine is registered when the first recorder arrives while an application object
    // exists.
    if (recorders.empty() && QCoreApplication::instance())
        qAddPostRoutine(deleteRecorders);
    // Keyed by the absolute database path, so "", "." and the current folder's absolute path share
    // one recorder.
    HistoryRecorder*& recorder = recorders[path];
    if (!recorder) {
        // The switch is read only when a folder's recorder is created. An "off" recorder stays in
        // the registry, disabled, for as long as it lives.
        const bool off = qEnvironmentVariable(kSwitchVariable).compare(QStringLiteral("off"), Qt::CaseInsensitive) == 0;
        recorder = new HistoryRecorder(off ? QString() : path, retentionFromSettings());
    }
    return *recorder;
}

void HistoryRecorder::flushExisting(const QString& dir)
{
    HistoryRecorder* recorder = nullptr;
    {
        std::lock_guard lock(registryMutex());
        const auto found = registry().find(databasePath(dir));
        if (found != registry().end())
            recorder = found->second;
    }
    // The flush runs outside the lock, so a long wait does not block other registry users. A
    // folder without a recorder is not given one.
    if (recorder)
        recorder->flush();
}

void HistoryRecorder::flushAll()
{
    std::vector<HistoryRecorder*> recorders;
    {
        std::lock_guard lock(registryMutex());
        for (auto& [path, recorder] : registry())
            recorders.push_back(recorder);
    }
    for (HistoryRecorder* recorder : recorders)
        recorder->flush();
}

QString HistoryRecorder::databasePath(const QString& dir)
{
    return QDir(dir.isEmpty() ? QStringLiteral(".") : dir).absoluteFilePath(QString::fromLatin1(HistoryStore::kFileName));
}

HistoryRetention HistoryRecorder::retentionFromSettings()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
    HistoryRetention retention;
    bool ok = false;
    const int days = settings.value(kRetentionDaysKey).toInt(&ok);
    // Missing, non-numeric or non-positive values keep the default; for example, RetentionDays 0
    // keeps 365.
    if (ok && days > 0)
        retention.maxAgeDays = days;
    const qlonglong events = settings.value(kMaxEventsKey).toLongLong(&ok);
    if (ok && events > 0)
        retention.maxEvents = events;
    return retention;
}

std::string HistoryRecorder::currentUser()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return entry->pw_name;
    const QString fromEnvironment = qEnvironmentVariable("USER");
    // Falls back to $USER, then to the numeric effective uid as text.
    return fromEnvironment.isEmpty() ? std::to_string(::geteuid()) : fromEnvironment.toStdString();
}

void HistoryRecorder::record(std::string_view mac, std::string_view kind, std::string summary, std::string details)
{
    if (!m_writer)
        return;
    HistoryEvent event;
    event.timeMs = QDateTime::currentMSecsSinceEpoch();
    // Normalized here so that the store's "mac = ?" filter matches whatever text form the caller
    // gave.
    event.mac = historyMac(mac);
    event.kind = std::string(kind);
    event.summary = std::move(summary);
    event.details = std::move(details);
    event.user = m_user;
    m_writer->add(std::move(event));
}

void HistoryRecorder::recordAll(std::vector<HistoryEvent> events)
{
    if (!m_writer)
        return;
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    // A zero time counts as unset, and every such event in one call gets the same now.
    for (HistoryEvent& event : events)
        if (event.timeMs == 0)
            event.timeMs = now;
    // The writer gives them the user.
    m_writer->addAll(std::move(events));
}

void HistoryRecorder::flush()
{
    if (m_writer)
        m_writer->flush();
}

bool HistoryRecorder::failed() const
{
    return m_writer && m_writer->failed();
}

std::string historyMac(std::string_view mac)
{
    if (const auto parsed = macFromText(mac))
        return macToText(*parsed);
    return std::string(mac);
}

}  // namespace quenda
