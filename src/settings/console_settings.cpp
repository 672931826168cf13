/*
 * Holds the console's nine setting lines and carries out the Options Set. read() fills the lines
 * at start-up, openForm() rereads the file for the dialog, and set() checks a form, writes the
 * file atomically, replaces the kept lines and compares old with new to decide which signals to
 * emit. Refusals and file problems are shown through the Prompter.
 */
#include "settings/console_settings.h"


#include "common/atomic_file.h"
#include "common/prompter.h"

namespace quenda {

ConsoleSettings::ConsoleSettings(std::string path, Prompter& prompter, QObject* parent)
    : QObject(parent), m_file(std::move(path)), m_prompter(prompter)
{
}

void ConsoleSettings::read()
{
    const FileRead read = readUserFile(m_file.path());
    if (read.status == FileReadStatus::Failed)
        reportUnreadable(read);
    // A missing and an unreadable file both leave every line empty, and changed() is emitted
    // either way.
    m_lines = read.status == FileReadStatus::Read ? splitSettings(read.content) : SettingsLines{};
    emit changed();
}

void ConsoleSettings::reportUnreadable(const FileRead& read) const
{
    m_prompter.reportUnreadableFile("Error", unreadableFileText(m_file.path(), read.reason()));
}

bool ConsoleSettings::fileIsMissing() const
{
    return readUserFile(m_file.path()).status == FileReadStatus::Missing;
}

OptionsForm ConsoleSettings::openForm() const
{
    const std::optional<std::string> text = readWholeFile(m_file.path());
    OptionsForm form = formFromSettings(text ? splitSettings(*text) : SettingsLines{}, m_trapReceiverSupported);
    // Without a file the dialog starts with empty fields and both lists on "Disable": the
    // trap receiver and the locating server stay off until the operator enables them.
    if (!text)
        form.locatingServer = ListChoice::Disable;
    return form;
}

ConsoleSettings::SetOutcome ConsoleSettings::set(OptionsForm form)
{
    // The form is checked before any file access, so a refused form leaves the file and the kept
    // lines untouched.
    if (const std::optional<OptionsRefusal> refusal = checkOptionsForm(form)) {
        m_prompter.showMessage(std::string(kOptionsMessageCaption), refusal->message, MessageIcon::None);
        return {SetResult::Refused, refusal->field};
    }
    if (!m_trapReceiverSupported)
        form.trapReceiver = ListChoice::Disable;
    const SettingsLines lines = settingsFromForm(form);
    // A file that is there but cannot be read is kept: the lines not shown in the form would
    // be lost with it.
    if (const FileRead current = readUserFile(m_file.path()); current.status == FileReadStatus::Failed) {
        reportUnreadable(current);
        return {SetResult::NotWritten, OptionsField::None};
    }
    if (const FileWriteResult written = writeFileAtomically(m_file.path(), joinSettings(lines)); !written) {
        m_prompter.showMessage("Error", "Cannot write " + m_file.path() + ": " + written.reason(), MessageIcon::Error);
        return {SetResult::NotWritten, OptionsField::None};
    }
    // The previous lines are kept so the comparisons below can tell which signals are needed.
    const SettingsLines old = m_lines;
    m_lines = lines;
    emit changed();

    emit trapReceiverChanged(lines[SettingTrapReceiver] == "Enable",
                             QString::fromStdString(lines[SettingTrapCommunity]));

    const auto port = static_cast<quint16>(settingNumber(lines[SettingLocatingPort]));
    // A disabled server always gets a false signal; an enabled one gets true only when it was off
    // as the dialog opened or its port differs as a number, so changing "8080" to "08080" emits
    // nothing.
    if (lines[SettingLocatingServer] != "Enable")
        emit locatingServerChanged(false, port);
    else if (!form.locatingServerWasEnabled ||
             settingNumber(old[SettingLocatingPort]) != settingNumber(lines[SettingLocatingPort]))
        emit locatingServerChanged(true, port);

    // The interval is compared as text, so changing "60" to "060" still emits, with the same
    // number of seconds.
    if (old[SettingMonitorInterval] != lines[SettingMonitorInterval])
        emit monitorIntervalChanged(monitorIntervalSeconds(lines[SettingMonitorInterval]));
    return {SetResult::Saved, OptionsField::None};
}

}  // namespace quenda
