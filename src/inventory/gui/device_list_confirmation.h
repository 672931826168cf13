#pragma once

#include <string>

namespace quenda {

class DeviceList;
class Prompter;

// Asks before the device list's commands that remove what cannot be brought back: Delete,
// Delete All and Clear. Each question names what goes; No is the answer that keeps it.
class DeviceListConfirmation final {
public:
    static constexpr auto kDeleteCaption = "Delete";
    static constexpr auto kClearCaption = "Clear";

    DeviceListConfirmation(DeviceList& list, Prompter& prompter) : m_list(list), m_prompter(prompter) {}

    // Each asks, then runs the command when the answer is Yes.
    void deleteSelected();
    void deleteAll();
    void clearAllCredentials();

    // The questions' texts.
    static std::string deleteText(const std::string& name, const std::string& ip, const std::string& mac);
    static std::string deleteAllText(int devices);
    static std::string clearText(int passwords);

private:
    DeviceList& m_list;
    Prompter& m_prompter;
};

}  // namespace quenda
