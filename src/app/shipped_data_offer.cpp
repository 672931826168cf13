#include "app/shipped_data_offer.h"

#include <filesystem>

#include "common/prompter.h"
#include "common/shipped_data.h"

namespace quenda {

namespace {

constexpr auto kCaption = "Quenda Manager";

// Copies one file unless the target exists; a failure is reported. True when it was copied.
bool copyShippedFile(const std::filesystem::path& from, const std::filesystem::path& to, Prompter& prompter)
{
    std::error_code error;
    if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, error))
        return true;
    if (error)
        prompter.showMessage(kCaption, "Could not copy " + from.filename().string() + ": " + error.message(),
                             MessageIcon::Warning);
    return false;
}

// The help document's pictures go with it, into a folder of the same name.
int copyHelpPictures(const std::filesystem::path& shipped, const std::filesystem::path& workingDirectory,
                     Prompter& prompter)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path from = shipped / kHelpPictureFolder;
    const fs::path to = workingDirectory / kHelpPictureFolder;
    if (!fs::is_directory(from, error) || (!fs::is_directory(to, error) && !fs::create_directory(to, error)))
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error))
        if (entry.is_regular_file(error) && copyShippedFile(entry.path(), to / entry.path().filename(), prompter))
            ++copied;
    return copied;
}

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
    const Answer answer =
        prompter.ask(QuestionId::ShippedDataOffer, kCaption, question, QuestionButtons::YesNo, MessageIcon::Question);
    if (answer != Answer::Yes)
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(*shipped, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && isShippedDataFile(name) &&
            copyShippedFile(entry.path(), fs::path(workingDirectory) / name, prompter))
            ++copied;
    }
    return copied + copyHelpPictures(*shipped, workingDirectory, prompter);
}

}  // namespace quenda
