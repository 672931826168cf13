/*
 * Builds the question texts and asks through the prompter before the device list's destructive
 * commands, and calls DeviceList only when the answer is Yes. Delete names the selected row by its
 * name, IP and MAC; Delete All and Clear put a count in the text, in singular or plural wording.
 */
#include "inventory/gui/device_list_confirmation.h"

#include "common/prompter.h"
#include "inventory/credential_store.h"
#include "inventory/device_list.h"
#include "inventory/device_table.h"

namespace quenda {

namespace {

std::string counted(int count, const char* one, const char* many)
{
    // Example: 1 gives "1 device", 3 gives "3 devices", 0 gives "0 devices".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DeviceListConfirmation::deleteText(const std::string& name, const std::string& ip, const std::string& mac)
{
    return "Delete the device \"" + name + "\" (" + ip + ", " + mac +
           ") from the device list, with its memo and its diagnosis settings?";
}

std::string DeviceListConfirmation::deleteAllText(int devices)
{
    return "Delete all " + counted(devices, "device", "devices") +
           " from the device list, with their memos and diagnosis settings?";
}

std::string DeviceListConfirmation::clearText(int passwords)
{
    return "Clear the " + counted(passwords, "stored password", "stored passwords") +
           "? Each device asks for its password again.";
}

void DeviceListConfirmation::deleteSelected()
{
    const DeviceTable& table = m_list.table();
    const int row = table.selectedRow();
    // With no device selected there is no question and nothing is deleted.
    if (row < 0)
        return;
    const std::string text = deleteText(table.field(row, ColName), table.field(row, ColIp), table.field(row, ColMac));
    if (m_prompter.ask(QuestionId::DeviceDelete, kDeleteCaption, text, QuestionButtons::YesNo, MessageIcon::Warning) ==
        Answer::Yes)
        m_list.deleteSelected();
}

void DeviceListConfirmation::deleteAll()
{
    const int devices = m_list.table().count();
    // An empty list skips the question; Clear, by contrast, asks even when the count is zero.
    if (devices == 0)
        return;
    if (m_prompter.ask(QuestionId::DeviceDeleteAll, kDeleteCaption, deleteAllText(devices), QuestionButtons::YesNo,
                       MessageIcon::Warning) == Answer::Yes)
        m_list.deleteAll();
}

void DeviceListConfirmation::clearAllCredentials()
{
    CredentialStore& store = m_list.credentialStore();
    // The store is loaded before counting, so the number in the question comes from its current
    // contents.
    store.load();
    if (m_prompter.ask(QuestionId::PasswordsClear, kClearCaption, clearText(store.count()), QuestionButtons::YesNo,
                       MessageIcon::Warning) == Answer::Yes)
        m_list.clearAllCredentials();
}

}  // namespace quenda
