/*
 * Keeps every start and URL in call order and answers each with the current startable flag,
 * failures included.
 */
#include "support/recording_launcher.h"

namespace quenda::test {

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    m_starts.push_back({program, arguments});
    return m_startable;
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    m_urls.push_back(url);
    return m_startable;
}

}  // namespace quenda::test
