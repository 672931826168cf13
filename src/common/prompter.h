#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quenda {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class QuestionButtons { OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

// Which question is asked. Whoever answers without a person (the command line's options,
// scripted tests) goes by this, never by the question's text.
enum class QuestionId {
    SetConfirm,         // before a set request goes out
    RebootConfirm,      // before a reboot request goes out
    RebootAfterSet,     // a set was acknowledged: reboot now?
    TrapService,        // whether the manager's trap receiver is used
    TrapFileDelete,     // deleting the trap file shown
    ShippedDataOffer,   // copying the shipped catalogue into an empty working folder
    TrustMovedDevice,   // sending stored credentials to an address only a location report gave
    DeviceDelete,       // deleting the selected device with its files
    DeviceDeleteAll,    // deleting every device with their files
    PasswordsClear,     // emptying the stored passwords
    EditsDiscard,       // throwing away edited values not yet sent
    FleetReboot,        // rebooting every chosen device
};

struct Credentials {
    std::string user;
    std::string password;
};

// What the password prompt opens with.
struct CredentialPrompt {
    std::string caption;  // "[name : ip] Enter Device Password"
    bool refused = false; // the device refused the last credentials
    std::string user;     // the user name last given for the device, filled in for another try
};

// One value about to be sent with Set, as the review before sending shows it.
struct ReviewedChange {
    std::string className;
    std::string parameter;
    std::string before;
    std::string after;
    bool secret = false;  // a password: never shown in clear
};

// Everything the core asks of a person: message boxes, questions and the password prompt.
// The window shows dialogs, the command line uses stderr and its options, tests answer
// from a script and record what was asked.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    virtual Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
                       MessageIcon icon) = 0;
    // A failure whose cause is known (the OS reason a file could not be written, with the
    // file's path): the message as always, the cause beside it. The default drops the cause.
    virtual void showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& cause)
    {
        (void)cause;
        showMessage(caption, text, icon);
    }
    // A file that exists but cannot be read (the text names it and the reason). The file is
    // kept as it is; the command line ends with a failure status once one was reported.
    virtual void reportUnreadableFile(const std::string& caption, const std::string& text)
    {
        showMessage(caption, text, MessageIcon::Error);
    }
    // The values about to be sent, for a last look: true sends them. Whoever has no person to
    // show them to sends them.
    virtual bool reviewChanges(const std::vector<ReviewedChange>& changes)
    {
        (void)changes;
        return true;
    }
    // nullopt when the person cancels.
    virtual std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) = 0;
};

}  // namespace quenda
