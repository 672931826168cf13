#include "app/shipped_data_offer.h"

#include <filesystem>

#include "common/prompter.h"
#include "common/shipped_data.h"

namespace quenda {

namespace {

constexpr auto kCaption = "Quenda Manager";

}  // namespace

int offerShippedData(const std::string& workingDirectory, const std::string& programDirectory, Prompter& prompter)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(fs::path(workingDirectory) / "prodid.ini", error))
        return 0;
    const auto shipped = shippedDataDirectory(programDirectory);
    if (!shipped || fs::equivalent(*shipped, workingDirectory, error))
        return 0;
    const std::string question = "This folder has no product catalogue (prodid.ini), so no device can be managed "
                                 "here:\n" + workingDirectory +
                                 "\nCopy the catalogue and the definition files shipped with the program into it?";
    if (prompter.ask(kCaption, question, QuestionButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(*shipped, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !isShippedDataFile(name))
            continue;
        if (fs::copy_file(entry.path(), fs::path(workingDirectory) / name, fs::copy_options::skip_existing, error))
            ++copied;
        else if (error)
            prompter.showMessage(kCaption, "Could not copy " + name + ": " + error.message(), MessageIcon::Warning);
    }
    return copied;
}

}  // namespace quenda
