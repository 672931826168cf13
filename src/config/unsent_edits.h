#pragma once

#include <string>

namespace quenda {

class ConfigurationListModel;
class Prompter;

// Edited values not yet sent with Set would be lost by whatever shows other values in the
// list (another filter entry, another device, a new read): asks first.
class UnsentEdits final {
public:
    static constexpr auto kCaption = "Configuration";

    static std::string questionText(int count);
    // True when nothing is edited, or when the person chose to discard the edits (their marks
    // are then cleared); false when the edits are to be kept and the change not made.
    static bool mayDiscard(ConfigurationListModel& list, Prompter& prompter);
};

}  // namespace quenda
