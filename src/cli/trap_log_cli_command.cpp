/*
 * Implements trap-log over a TrapLogBrowser. The positional argument picks all devices, the
 * others, or one device that findDeviceInTable finds, identified by its MAC column; the date
 * defaults to today in UTC. Depending on the flags, the command lists the dates that have logs,
 * deletes the selected day's log, or streams the selected file to the output in chunks. With
 * --find, only the records containing that text are printed. Messages reach the user through the
 * prompter.
 */
#include "cli/trap_log_cli_command.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/inventory_commands.h"
#include "cli/managed_device.h"
#include "cli/stderr_prompter.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "traps/trap_log_browser.h"
#include "traps/trap_log_stream.h"

namespace quenda {

namespace {

constexpr std::array<std::string_view, 2> kValueOptions{"--date", "--find"};
constexpr std::array<std::string_view, 2> kFlags{"--dates", "--delete"};

LogDate todayUtc()
{
    // gmtime_r gives the calendar day in UTC; tm_year counts from 1900 and tm_mon from 0, hence
    // the offsets.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

LogDate parseDate(const std::string& text)
{
    LogDate date;
    char extra = 0;
    // Exactly three fields must match. Any character after the day fills extra, raising the count
    // to 4, so trailing text is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &date.year, &date.month, &date.day, &extra) != 3 ||
        date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.year < 1000)
        throw CliUsageError{"--date needs YYYY-MM-DD"};
    return date;
}

std::string dateText(const LogDate& date)
{
    char text[16];
    // Zero-padded into the same YYYY-MM-DD form that --date accepts.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

TrapLogChoice choiceOf(CliContext& context, const std::vector<std::string>& positional)
{
    if (positional.size() > 1)
        throw CliUsageError{"trap-log takes one DEVICE, others or all"};
    // No argument means all devices.
    const std::string which = positional.empty() ? "all" : positional.front();
    if (which == "all")
        return {TrapLogChoice::Kind::AllDevices, {}};
    if (which == "others")
        return {TrapLogChoice::Kind::Others, {}};
    // The table is opened only for a device name, so all and others work without reading it.
    openDeviceTable(context);
    const DeviceTable& table = context.devices;
    const int row = findDeviceInTable(table, which);
    // A name not in the table gives a Device choice with an empty MAC, which the caller reports.
    if (row < 0)
        return {TrapLogChoice::Kind::Device, {}};
    return {TrapLogChoice::Kind::Device, table.field(row, ColMac)};
}

}  // namespace

int runTrapLogCommand(CliContext& context, std::span<const std::string> arguments)
{
    const CliArguments parsed(arguments, kValueOptions, kFlags);
    const TrapLogChoice choice = choiceOf(context, parsed.positional());
    // An empty MAC is the not-found mark from choiceOf. positional holds exactly one element here,
    // since an empty list chose all.
    if (choice.kind == TrapLogChoice::Kind::Device && choice.mac.empty()) {
        context.prompter.showMessage("", "The device " + parsed.positional().front() + " is not in the device table.",
                                     MessageIcon::Error);
        return kExitFailed;
    }
    TrapLogBrowser browser(context.directory.path(), context.prompter);
    // --dates lists the dates and returns before --date, --delete or --find are looked at.
    if (parsed.has("--dates")) {
        for (const LogDate& date : browser.datesWithLogs(choice))
            context.out << dateText(date) << '\n';
        return kExitDone;
    }
    // --date is parsed only when given; a bad value throws a usage error before any file is
    // selected.
    const LogDate date = parsed.value("--date") ? parseDate(*parsed.value("--date")) : todayUtc();
    if (!browser.select(choice, date))
        return kExitFailed;
    // --delete acts on the day that select chose and prints nothing.
    if (parsed.has("--delete"))
        return browser.deleteCurrent() ? kExitDone : kExitFailed;
    // The file is read and printed in chunks, whatever its size.
    TrapLogStream stream((std::filesystem::path(context.directory.path()) / browser.currentPath()).string());
    // Each chunk is written straight to the output stream as it comes.
    PrintedLogText printed([&](std::string_view text) { context.out.write(text.data(), static_cast<std::streamsize>(text.size())); });
    if (const auto searched = parsed.value("--find")) {
        // An empty --find is refused with its own message before the file is read.
        if (searched->empty()) {
            context.prompter.showMessage(kTrapLogCaption, kNoSearchText, MessageIcon::Error);
            return kExitFailed;
        }
        // A false result means no record contained the text.
        if (!stream.copyRecordsContaining(*searched, printed)) {
            context.prompter.showMessage(kTrapLogCaption, kSearchTextNotFound, MessageIcon::Error);
            return kExitFailed;
        }
    } else {
        stream.copyTo(printed);
    }
    // finish decides the status; the output is flushed either way.
    const bool shown = printed.finish();
    context.out.flush();
    return shown ? kExitDone : kExitFailed;
}

}  // namespace quenda
