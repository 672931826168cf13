/*
 * When the working folder has no product catalogue, or has one that reads but lists no product,
 * asks the user whether to copy in the files shipped with the program, and copies them on Yes.
 * offerShippedData decides whether to ask, finds the shipped folder, then walks it, copying each
 * file that isShippedDataFile accepts, and finally the help picture folder. copyShippedFile does
 * every single copy and reports any failure through the same prompter. Only the catalogue may
 * replace an existing file; every other existing target is kept.
 */
#include "app/shipped_data_offer.h"

#include <filesystem>

#include "common/prompter.h"
#include "common/shipped_data.h"
#include "config/product_catalogue.h"

namespace quenda {

namespace {

constexpr auto kCaption = "Quenda Manager";

// Copies one file unless the target exists (or replaces it when told); a failure is reported.
// True when it was copied.
bool copyShippedFile(const std::filesystem::path& from, const std::filesystem::path& to, Prompter& prompter,
                     bool replace = false)
{
    // The error_code overloads throw nothing, so a failed copy ends up as a message rather than an
    // exception.
    std::error_code error;
    const auto options = replace ? std::filesystem::copy_options::overwrite_existing
                                 : std::filesystem::copy_options::skip_existing;
    // With skip_existing, an existing target makes copy_file return false with no error set, so a
    // skipped file is not reported.
    if (std::filesystem::copy_file(from, to, options, error))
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
    // Nothing is copied when no picture folder is shipped or the target folder can neither be
    // found nor created.
    if (!fs::is_directory(from, error) || (!fs::is_directory(to, error) && !fs::create_directory(to, error)))
        return 0;
    int copied = 0;
    // If the folder cannot be opened, the error_code form of the iterator gives an empty range.
    // Pictures are never overwritten.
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
    const fs::path cataloguePath = fs::path(workingDirectory) / ProductCatalogue::kFileName;
    const bool present = fs::exists(cataloguePath, error);
    // A catalogue without a product (an empty file) manages no device either: it is offered
    // to be replaced.
    ProductCatalogue catalogue(cataloguePath.string());
    // read() runs only for an existing file. A catalogue that exists but cannot be read, or that
    // lists at least one product, is left alone with no question.
    if (present && (catalogue.read() != ProductCatalogue::ReadResult::Read || catalogue.entryCount() > 0))
        return 0;
    const auto shipped = shippedDataDirectory(programDirectory);
    // A missing shipped folder, or one that is the working folder itself, leaves nothing to copy.
    // Without an error, equivalent is false when either path does not exist.
    if (!shipped || fs::equivalent(*shipped, workingDirectory, error))
        return 0;
    const std::string question =
        present ? "The product catalogue of this folder (prodid.ini) holds no product, so no device can be managed "
                  "here:\n" + workingDirectory +
                      "\nReplace it with the catalogue shipped with the program and copy the definition files into "
                      "the folder?"
                : "This folder has no product catalogue (prodid.ini), so no device can be managed here:\n" +
                      workingDirectory + "\nCopy the catalogue and the definition files shipped with the program into it?";
    const Answer answer =
        prompter.ask(QuestionId::ShippedDataOffer, kCaption, question, QuestionButtons::YesNo, MessageIcon::Question);
    if (answer != Answer::Yes)
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(*shipped, error)) {
        const std::string name = entry.path().filename().string();
        // Example: if the shipped folder holds the catalogue and two data files and the working
        // folder already has one of those files, 2 are copied: the catalogue, replaced, and the
        // other data file.
        if (entry.is_regular_file(error) && isShippedDataFile(name) &&
            copyShippedFile(entry.path(), fs::path(workingDirectory) / name, prompter,
                            name == ProductCatalogue::kFileName))
            ++copied;
    }
    return copied + copyHelpPictures(*shipped, workingDirectory, prompter);
}

}  // namespace quenda
