#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/console.h"
#include "inventory/credential_file.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda::test {

// A console over a fresh working folder, answering prompts from a script.
class DeviceListFixture : public ::testing::Test {
protected:
    DeviceListFixture();

    static DeviceRow device(const std::string& name, const std::string& ip, const std::string& mac,
                            const std::string& productId = "01", std::string_view status = kStatusEmptyId);
    // Adds devices "dev0".."devN-1" with MACs 00:01:02:0a:0b:0N and IPs 10.0.0.N.
    void addDevices(int count);
    void storeCredentials(std::initializer_list<CredentialEntry> entries);
    std::string pwdFile() const { return m_dir.read("pwd.ini"); }

    DeviceList& list() { return m_console.deviceList(); }
    DeviceTable& table() { return m_console.devices(); }
    std::vector<RecordingPrompter::Entry> credentialPrompts() const;

    TempDir m_dir;
    RecordingPrompter m_prompter;
    Console m_console;
};

}  // namespace quenda::test
