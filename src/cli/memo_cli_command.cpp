/*
 * Implements the memo command. It finds the one named device's row in the device table and keys
 * the memo store by that row's MAC. With --set it stores the text, reading it from the input
 * stream for "-", and records the edit in the device history. Without --set it reads the stored
 * memo and prints it in display form, ending it with a line end.
 */
#include "cli/memo_cli_command.h"

#include <array>
#include <iterator>
#include <istream>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "history/device_history.h"
#include "inventory/device_table.h"
#include "memo/memo_store.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 1> kValueOptions{"--set"};

// A null stream gives an empty memo; otherwise the memo is all remaining input, line ends
// included.
std::string readAll(std::istream* in)
{
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

}  // namespace

int runMemoCommand(CliContext& context, std::span<const std::string> rawArguments)
{
    const CliArguments arguments(rawArguments, kValueOptions, {});
    if (arguments.positional().size() != 1)
        throw CliUsageError{"memo takes one DEVICE"};
    openDeviceTable(context);
    const int row = findDeviceRow(context, arguments.positional().front());
    if (row < 0)
        return kExitFailed;
    const std::string mac = context.devices.field(row, ColMac);
    const MemoStore store(context.directory, context.prompter);
    if (const std::optional<std::string> text = arguments.value("--set")) {
        const std::string note = *text == "-" ? readAll(context.in) : *text;
        if (!store.save(mac, note))
            return kExitFailed;
        // The history entry is written only after the store reported success, so a failed save
        // leaves no record.
        recordMemoEdit(context.directory, mac, note);
        return kExitDone;
    }
    const std::optional<std::string> stored = store.readReported(mac);
    if (!stored)
        return kExitFailed;
    const std::string note = memoTextForDisplay(*stored);
    context.out << note;
    if (!note.empty() && note.back() != '\n')
        context.out << '\n';
    return kExitDone;
}

}  // namespace quenda
