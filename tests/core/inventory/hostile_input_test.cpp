/*
 * Tests how the device list, credential store, settings, memo and diagnosis stores treat input
 * they cannot take at face value: an address changed by a location report, files that exist but
 * fail to open, and MAC texts that would name paths. Both fixtures build on DeviceListFixture.
 * Each test therefore runs in a fresh folder, with a prompter that answers from a queue and
 * records every question and message.
 */
#include <filesystem>

#include "device_list_fixture.h"
#include "diagnosis/diagnosis_settings_store.h"
#include "inventory/credential_store.h"
#include "memo/memo_store.h"
#include "settings/console_settings.h"

namespace quenda::test {
namespace {

using Kind = RecordingPrompter::Kind;

// Stored credentials of a device that a location report moved.
class MovedByReport : public DeviceListFixture {
protected:
    void SetUp() override
    {
        addDevices(2);
        storeCredentials({{"00:01:02:0A:0B:01", "admin", "secret"}});
        table().setSelectedRow(1);
    }
    std::vector<RecordingPrompter::Entry> trustQuestions() const
    {
        std::vector<RecordingPrompter::Entry> asked;
        for (const auto& entry : m_prompter.entries())
            if (entry.question == QuestionId::TrustMovedDevice)
                asked.push_back(entry);
        return asked;
    }
    // The tests read this first credential slot to see which user and password checkCredentials
    // put in place.
    const CredentialSlot& slot() { return m_console.credentialSlots().first(); }
};

TEST_F(MovedByReport, StoredCredentialsGoToAReportedAddressOnlyOnceTheOperatorAgrees)
{
    ASSERT_TRUE(list().moveByReport(1, "127.0.9.9"));
    EXPECT_EQ(table().field(1, ColIp), "127.0.9.9") << "the device table is corrected as before";
    // The move is marked in Registration.moved.txt with the upper-case MAC and the address before
    // the move. The second report below keeps that first address, not 127.0.9.9.
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "00:01:02:0A:0B:01 10.0.0.1\n");
    // A further report keeps the address that was trusted.
    ASSERT_TRUE(list().moveByReport(1, "127.0.9.10"));
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "00:01:02:0A:0B:01 10.0.0.1\n");

    m_prompter.queueAnswer(Answer::No);
    // A No to the trust question cancels the check. The slot stays empty, the status stays
    // empty-id and no credential prompt is shown.
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Cancelled);
    EXPECT_EQ(slot().user, "");
    EXPECT_EQ(slot().password, "");
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_EMPTY_ID");
    EXPECT_TRUE(credentialPrompts().empty()) << "nothing typed goes there either";
    auto asked = trustQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Warning");
    EXPECT_EQ(asked[0].text, "The address of dev1 (00:01:02:0a:0b:01) was changed to 127.0.9.10 by a location report, "
                             "which anyone on the network can send; it was 10.0.0.1.\n"
                             "Send the stored user name and password to 127.0.9.10?");
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "00:01:02:0A:0B:01 10.0.0.1\n") << "a refusal keeps the mark";

    m_prompter.queueAnswer(Answer::Yes);
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    EXPECT_EQ(slot().user, "admin");
    EXPECT_EQ(slot().password, "secret");
    // Agreeing empties the mark file, so the reported address is then treated as the trusted one.
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "");

    // Once agreed, the new address is trusted.
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    // Two questions in all, the No and the Yes; the third check asked nothing.
    EXPECT_EQ(trustQuestions().size(), 2u);
}

TEST_F(MovedByReport, AReportBackToTheTrustedAddressTakesTheMarkAway)
{
    ASSERT_TRUE(list().moveByReport(1, "127.0.9.9"));
    // A report back to the address held in the mark empties the mark file, so the next check asks
    // no question.
    ASSERT_TRUE(list().moveByReport(1, "10.0.0.1"));
    EXPECT_EQ(m_dir.read("Registration.moved.txt"), "");
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    EXPECT_TRUE(trustQuestions().empty());
    EXPECT_FALSE(list().moveByReport(1, "10.0.0.1")) << "the same address is no move";
}

TEST_F(MovedByReport, CredentialsInPlaceForTheSelectedDeviceDoNotFollowIt)
{
    ASSERT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    ASSERT_EQ(slot().password, "secret");
    ASSERT_TRUE(list().moveByReport(1, "127.0.9.9"));
    // The move empties the slot that the earlier check had already filled for the selected device.
    EXPECT_EQ(slot().password, "");
    EXPECT_EQ(slot().user, "");
}

TEST_F(MovedByReport, AMoveThatCannotBeMarkedIsNotMade)
{
    // A folder in the place of the mark file makes the mark impossible to write. Neither report
    // changes the IP, and only one message covers both.
    std::filesystem::create_directory(m_dir.file("Registration.moved.txt"));
    EXPECT_FALSE(list().moveByReport(1, "127.0.9.9"));
    EXPECT_FALSE(list().moveByReport(1, "127.0.9.10"));
    EXPECT_EQ(table().field(1, ColIp), "10.0.0.1");
    ASSERT_EQ(m_prompter.messages().size(), 1u) << "told once";
    EXPECT_EQ(m_prompter.messages()[0].text, "Cannot keep the mark of a device moved by a location report in " +
                                                 m_dir.file("Registration.moved.txt") +
                                                 "; the device list keeps its address.");
}

// Files that are there but cannot be read: a link to itself cannot be opened, whoever runs.
class UnreadableFiles : public DeviceListFixture {
protected:
    void makeUnreadable(const std::string& name)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.file(name)).parent_path());
        // The link's target is its own file name, relative to its folder, so opening it loops back
        // on itself.
        std::filesystem::create_symlink(std::filesystem::path(name).filename(), m_dir.file(name));
    }
    bool keptAsItWas(const std::string& name) const { return std::filesystem::is_symlink(m_dir.file(name)); }
    std::string cannotRead(const std::string& name) const
    {
        return "Cannot read " + m_dir.file(name) + ": Too many levels of symbolic links. The file is left as it is.";
    }
};

TEST_F(UnreadableFiles, TheDeviceListIsToldAndNeverReplaced)
{
    makeUnreadable("Registration.txt");
    EXPECT_FALSE(list().readDeviceList());
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, cannotRead("Registration.txt"));
    // After the failed read the list still accepts a device, but neither write call replaces the
    // unreadable file.
    ASSERT_GE(list().addDevice(device("new", "10.0.0.2", "00:01:02:0a:0b:0c")), 0);
    EXPECT_FALSE(list().writeDeviceListIfChanged());
    EXPECT_FALSE(list().writeDeviceList());
    EXPECT_TRUE(keptAsItWas("Registration.txt"));
}

TEST_F(UnreadableFiles, TheCredentialsFileIsToldOnceAndNeverReplaced)
{
    addDevices(2);
    table().setSelectedRow(1);
    makeUnreadable("pwd.ini");
    m_prompter.queueCredentials(Credentials{"admin", "typed"});
    m_prompter.queueCredentials(Credentials{"admin", "typed"});
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    const auto messages = m_prompter.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text, cannotRead("pwd.ini"));
    int told = 0;
    // Counts the cannot-read message over all messages, so the two checks must report pwd.ini only
    // once between them.
    for (const auto& message : messages)
        told += message.text == cannotRead("pwd.ini") ? 1 : 0;
    EXPECT_EQ(told, 1);
    // A separate store on the same path also fails to load and refuses to append, and the link is
    // kept.
    CredentialStore store(list().credentialStorePath(), m_prompter);
    EXPECT_FALSE(store.load());
    EXPECT_FALSE(store.append("00:01:02:0A:0B:01", "admin", "typed"));
    EXPECT_TRUE(keptAsItWas("pwd.ini"));
}

TEST_F(UnreadableFiles, TheSettingsAreToldAndNeverReplaced)
{
    makeUnreadable("settings.txt");
    ConsoleSettings& settings = m_console.consoleSettings();
    // Drops messages recorded before this point, so the counts below cover only read and set.
    m_prompter.clear();
    settings.read();
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, cannotRead("settings.txt"));
    OptionsForm form = settings.openForm();
    form.port = "4000";
    form.interval = "30";
    EXPECT_EQ(settings.set(form).result, ConsoleSettings::SetResult::NotWritten);
    EXPECT_EQ(m_prompter.messages().size(), 2u);
    EXPECT_TRUE(keptAsItWas("settings.txt"));
}

TEST_F(UnreadableFiles, NotesAndDiagnosisSettingsAreToldAndNeverReplaced)
{
    const std::string mac = "00:01:02:0a:0b:0c";
    makeUnreadable("memo/00-01-02-0a-0b-0c_memo.dat");
    const MemoStore memos(WorkingDirectory(m_dir.path()), m_prompter);
    EXPECT_EQ(memos.readReported(mac), std::nullopt);
    EXPECT_FALSE(memos.save(mac, "typed"));
    EXPECT_TRUE(keptAsItWas("memo/00-01-02-0a-0b-0c_memo.dat"));

    makeUnreadable("diagnosis/diagnosis_00-01-02-0a-0b-0c.txt");
    const DiagnosisSettingsStore diagnosis(WorkingDirectory(m_dir.path()), mac, &m_prompter);
    ASSERT_EQ(diagnosis.path(), m_dir.file("diagnosis/diagnosis_00-01-02-0a-0b-0c.txt"));
    // A failed load gives the default equipment choice.
    EXPECT_EQ(diagnosis.load(1).equipment, DiagnosisChoice().equipment);
    EXPECT_FALSE(diagnosis.save(1, DiagnosisChoice{}));
    EXPECT_TRUE(keptAsItWas("diagnosis/diagnosis_00-01-02-0a-0b-0c.txt"));

    const auto messages = m_prompter.messages();
    // Memo read and save each report the memo file, and diagnosis load and save each report
    // theirs; the fourth message is not checked by text here.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].text, cannotRead("memo/00-01-02-0a-0b-0c_memo.dat"));
    EXPECT_EQ(messages[1].text, cannotRead("memo/00-01-02-0a-0b-0c_memo.dat"));
    EXPECT_EQ(messages[2].text, cannotRead("diagnosis/diagnosis_00-01-02-0a-0b-0c.txt"));
}

// A MAC text read from the device list names files only when it is a MAC address.
TEST_F(UnreadableFiles, FilesAreNamedOnlyFromMacAddresses)
{
    std::filesystem::create_directory(m_dir.file("work"));
    const WorkingDirectory work(m_dir.file("work"));
    // None of these texts is a MAC address, whether it climbs out with .. or is empty, so both
    // stores refuse to save.
    for (const std::string mac : {"../../outside/m1", "../m1", "00:01:02:0a:0b:0c/../../x", ""}) {
        SCOPED_TRACE(mac);
        const MemoStore memos(work, m_prompter);
        EXPECT_FALSE(memos.save(mac, "note"));
        const DiagnosisSettingsStore diagnosis(work, mac, &m_prompter);
        EXPECT_FALSE(diagnosis.save(1, DiagnosisChoice{}));
    }
    // Nothing was written inside the working folder or beside it.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.file("work")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("outside")));
    // Checks both a folder inside the temporary folder and one beside it, the places the .. texts
    // point toward.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_dir.path()).parent_path() / "outside"));
}

}  // namespace
}  // namespace quenda::test
