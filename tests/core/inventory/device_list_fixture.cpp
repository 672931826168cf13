/*
 * Builds a Console over a fresh temporary folder, with a RecordingPrompter that answers prompts
 * and records them. Helpers add device rows to the console's table, write a pwd.ini credential
 * file into that folder, and pick the credential prompts out of everything the prompter recorded.
 */
#include "device_list_fixture.h"

namespace quenda::test {

// m_console is built from m_dir and m_prompter, so those two members must stay declared before it
// in the class.
DeviceListFixture::DeviceListFixture() : m_console(WorkingDirectory(m_dir.path()), m_prompter) {}

DeviceRow DeviceListFixture::device(const std::string& name, const std::string& ip, const std::string& mac,
                                    const std::string& productId, std::string_view status)
{
    DeviceRow row;
    row.fields = {name, ip, mac, productId, "1.0", "2", portCountForProductId(productId), "probe", std::string(status)};
    return row;
}

void DeviceListFixture::addDevices(int count)
{
    for (int i = 0; i < count; ++i)
        table().appendRow(device("dev" + std::to_string(i), "10.0.0." + std::to_string(i),
                                 "00:01:02:0a:0b:0" + std::to_string(i)));
}

void DeviceListFixture::storeCredentials(std::initializer_list<CredentialEntry> entries)
{
    m_dir.write("pwd.ini", formatCredentialFile(entries).text);
}

std::vector<RecordingPrompter::Entry> DeviceListFixture::credentialPrompts() const
{
    std::vector<RecordingPrompter::Entry> prompts;
    for (const auto& entry : m_prompter.entries())
        if (entry.kind == RecordingPrompter::Kind::Credentials)
            prompts.push_back(entry);
    return prompts;
}

}  // namespace quenda::test
