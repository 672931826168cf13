/*
 * Tests DeviceList::checkCredentials for the selected row of a two-device list. When the
 * credential file already holds an entry for that row's MAC, the entry fills the console's first
 * credential slot and no prompt appears. Otherwise the prompter is asked: typed credentials fill
 * the slot and mark the row STATUS_CORRECT_ID, and a cancel gives Cancelled with the row and slot
 * emptied. Typed credentials reach the file only through a later CredentialStore::append, except
 * after a refusal, when they replace the stored entry at once.
 */
#include <QSignalSpy>

#include "device_list_fixture.h"
#include "inventory/credential_store.h"

namespace quenda::test {
namespace {

class CredentialsCheck : public DeviceListFixture {
protected:
    void SetUp() override
    {
        // Row 1 is the device whose MAC, 00:01:02:0A:0B:01, the tests store or expect in the slot.
        addDevices(2);
        table().setSelectedRow(1);
    }
};

TEST_F(CredentialsCheck, StoredEntryFillsTheSlotWithoutAsking)
{
    storeCredentials({{"00:01:02:0A:0B:01", "admin", "pass word"}});
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    EXPECT_TRUE(credentialPrompts().empty());
    const CredentialSlot& slot = m_console.credentialSlots().first();
    EXPECT_EQ(slot.mac, "00:01:02:0A:0B:01");
    EXPECT_EQ(slot.user, "admin");
    EXPECT_EQ(slot.password, "pass word");
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_CORRECT_ID");
}

TEST_F(CredentialsCheck, TypedCredentialsOfANewDeviceWaitForTheDeviceToAcceptThem)
{
    storeCredentials({{"00:01:02:0A:0B:00", "u0", "p0"}});
    const std::string before = pwdFile();
    // The queued answer is what the next prompt returns.
    m_prompter.queueCredentials(Credentials{"admin", "secret"});

    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    const auto prompts = credentialPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "[dev1 : 10.0.0.1] Enter Device Password");
    EXPECT_FALSE(prompts[0].refused);
    const CredentialSlot& slot = m_console.credentialSlots().first();
    EXPECT_EQ(slot.mac, "00:01:02:0A:0B:01");
    EXPECT_EQ(slot.user, "admin");
    EXPECT_EQ(slot.password, "secret");
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_CORRECT_ID");
    // Unchanged file: the check alone does not store typed credentials.
    EXPECT_EQ(pwdFile(), before);

    // When the device accepts them, response handling appends them.
    CredentialStore store(list().credentialStorePath(), m_prompter);
    store.load();
    ASSERT_TRUE(store.append(slot.mac, slot.user, slot.password));
    // Each entry is written as MAC, ID and Password lines, each ending in a blank and CRLF.
    EXPECT_NE(pwdFile().find("MAC : 00:01:02:0A:0B:01 \r\nID : admin \r\nPassword : secret \r\n"), std::string::npos);
}

TEST_F(CredentialsCheck, AfterARefusalThePromptSaysSoAndReplacesTheEntryAtOnce)
{
    storeCredentials({{"00:01:02:0A:0B:00", "u0", "p0"}, {"00:01:02:0A:0B:01", "old", "wrong"}});
    // With the refusal flag set, the prompt is marked refused. The typed entry then replaces the
    // stored one for that MAC in place, keeping the other entry and the order.
    list().setAuthenticationFailed(true);
    m_prompter.queueCredentials(Credentials{"admin", "right one"});

    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    ASSERT_EQ(credentialPrompts().size(), 1u);
    EXPECT_TRUE(credentialPrompts()[0].refused);
    EXPECT_FALSE(list().authenticationFailed());
    EXPECT_EQ(pwdFile(), formatCredentialFile({{"00:01:02:0A:0B:00", "u0", "p0"},
                                               {"00:01:02:0A:0B:01", "admin", "right one"}})
                             .text);

    // The flag is spent: the next check uses the stored entry.
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Ready);
    // The second check adds no prompt; the total is still one.
    EXPECT_EQ(credentialPrompts().size(), 1u);
}

TEST_F(CredentialsCheck, CancelLeavesTheRowEmptyTheStoreUnchangedAndTheConsoleIdle)
{
    storeCredentials({{"00:01:02:0A:0B:00", "u0", "p0"}});
    const std::string before = pwdFile();
    // Stale status, slot user and busy flag that a cancelled check must undo.
    table().setField(1, ColStatus, std::string(kStatusCorrectId));
    m_console.credentialSlots().first().user = "stale";
    m_console.setBusy(true);

    // Nothing is queued for the prompter, and the check comes back Cancelled.
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Cancelled);
    EXPECT_EQ(table().field(1, ColStatus), "STATUS_EMPTY_ID");
    EXPECT_EQ(pwdFile(), before);
    EXPECT_FALSE(m_console.isBusy());
    EXPECT_TRUE(m_console.credentialSlots().first().user.empty());
}

TEST_F(CredentialsCheck, NothingSelectedAsksNothing)
{
    // -1 means no row selected. The check then returns before the prompter is asked anything.
    table().setSelectedRow(-1);
    EXPECT_EQ(list().checkCredentials(), DeviceList::CredentialCheck::Cancelled);
    EXPECT_TRUE(m_prompter.entries().empty());
}

}  // namespace
}  // namespace quenda::test
