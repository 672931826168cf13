// The product catalogue "prodid.ini" is a text file of the working directory: any text must
// read without overrun, keeping at most its capacity of entries with fields of at most 75
// characters.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/product_catalogue.h"

namespace {

class SilentPrompter final : public quenda::Prompter {
public:
    void showMessage(const std::string&, const std::string&, quenda::MessageIcon) override {}
    quenda::Answer ask(quenda::QuestionId, const std::string&, const std::string&, quenda::QuestionButtons,
                       quenda::MessageIcon) override
    {
        return quenda::Answer::Cancel;
    }
    std::optional<quenda::Credentials> askCredentials(const quenda::CredentialPrompt&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quenda::ProductCatalogue catalogue("prodid.ini");
    catalogue.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (catalogue.entryCount() > quenda::ProductCatalogue::kCapacity)
        std::abort();
    SilentPrompter prompter;
    for (const auto& entry : catalogue.entries()) {
        if (entry.name.empty() || entry.name.size() > 75 || entry.id.size() > 75)
            std::abort();
        const int index = catalogue.findById(entry.id);
        if (index < 0)
            std::abort();
        catalogue.select(index, prompter);
        catalogue.selectedName();
    }
    catalogue.select(catalogue.entryCount() + 7, prompter);
    catalogue.select(-3, prompter);
    catalogue.selectedName();
    return 0;
}
