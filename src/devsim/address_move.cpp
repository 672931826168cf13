#include "devsim/address_move.h"

#include <charconv>
#include <string_view>

#include "devsim/parameter_store.h"

namespace quenda::devsim {

namespace {

std::optional<uint32_t> dottedQuad(std::string_view text)
{
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        unsigned octet = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), octet);
        if (error != std::errc{} || octet > 255 || end == text.data())
            return std::nullopt;
        address = address << 8 | octet;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (part < 3) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    return text.empty() ? std::optional(address) : std::nullopt;
}

}  // namespace

std::optional<uint32_t> configuredAddress(const ParameterStore& store)
{
    if (!store.hasTable())
        return std::nullopt;
    const auto row = store.table().findByLabel("IP Address", 0);
    return row ? dottedQuad(store.text(*row)) : std::nullopt;
}

}  // namespace quenda::devsim
