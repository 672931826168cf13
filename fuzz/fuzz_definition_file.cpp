// Definition files (".dcf") come from the working directory: any text must load or be
// refused without reading or writing out of bounds, and what loads stays within the model.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/byte_order.h"
#include "config/parameter_model.h"
#include "config/value_codec.h"

namespace {

// Drops messages, answers Cancel to every question and gives no credentials, so loading never
// waits for a user.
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SilentPrompter prompter;
    quenda::ParameterModel local(prompter);
    // Only text that loads goes on; a refused text is an accepted outcome and ends the run.
    if (local.loadText(text, "fuzz.dcf", {1, 1, 0}) != quenda::DefinitionLoad::Loaded)
        return 0;
    if (local.rowCount() > quenda::ParameterModel::kMaxRows)
        std::abort();
    for (int row = 0; row < local.rowCount(); ++row) {
        const quenda::ParameterRecord& record = local.record(row);
        const quenda::ValueNames& names = local.valueNames(row);
        if (names.defined.size() > 20 || names.enumeration.size() > 20)
            std::abort();
        // The results are ignored; the lookups run so that an overrun in them shows up under the
        // sanitizers.
        local.findRowByIdentifier(record.identifier);
        local.findRowRange(record.identifier);
        // The raw fuzz input is decoded as big-endian value bytes for each record, then the shown
        // text is encoded back little-endian; both must stay within bounds whatever the record's
        // layout.
        const std::string shown = quenda::ValueCodec::decode({data, size}, record, names, quenda::ByteOrder::Big);
        std::vector<uint8_t> out;
        quenda::ValueCodec::encode(out, shown, record, names, quenda::ByteOrder::Little);
    }
    // The loop also passes -1 and count + 1, indexes outside the filter's entries, so
    // classFilterBoundary must cope with them.
    for (int entry = -1; entry <= local.classFilterEntryCount() + 1; ++entry)
        local.classFilterBoundary(entry);
    return 0;
}
