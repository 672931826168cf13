/*
 * Builds a one-line summary of a trap from its formatted "Label : value" lines. trapHeadline picks
 * out the sender's IP and the port. For what happened, it prefers the alarm text, then the trap
 * OID, then the first other line. what, sender and entryText join these parts into the texts the
 * notifier and the pane show.
 */
#include "traps/trap_headline.h"

#include <optional>

namespace quenda {

namespace {

constexpr std::string_view kSeparator = " : ";

// The value of a "Label : value" line with exactly this label.
std::optional<std::string> valueOf(const std::string& line, std::string_view label)
{
    if (line.size() < label.size() + kSeparator.size() || line.compare(0, label.size(), label) != 0 ||
        line.compare(label.size(), kSeparator.size(), kSeparator) != 0)
        return std::nullopt;
    return line.substr(label.size() + kSeparator.size());
}

std::string trimmed(std::string text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // Only spaces are trimmed, not tabs; e.g. "  Lab 4 " gives "Lab 4".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TrapHeadline trapHeadline(const std::vector<std::string>& lines)
{
    TrapHeadline headline;
    std::optional<std::string> alarm, trapOid, firstBinding;
    for (const std::string& line : lines) {
        // Later IP and Port lines overwrite earlier ones, while the alarm text, the trap OID and
        // the fallback line keep their first occurrence.
        if (auto ip = valueOf(line, "IP")) {
            headline.senderAddress = trimmed(*ip);
        } else if (auto port = valueOf(line, "Port")) {
            headline.port = trimmed(*port);
        } else if (auto text = valueOf(line, "Port Alarm Description")) {
            alarm = alarm ? alarm : trimmed(*text);
        } else if (auto oid = valueOf(line, "TrapOID")) {
            trapOid = trapOid ? trapOid : trimmed(*oid);
        } else if (!valueOf(line, "SysUpTime") && !valueOf(line, "Time") && !valueOf(line, "SnmpTrapEnterprise") &&
                   !valueOf(line, "Port Title") && !firstBinding) {
            firstBinding = trimmed(line);
        }
    }
    // An alarm text or OID that is empty after trimming falls through to the next choice.
    if (alarm && !alarm->empty())
        headline.kind = *alarm;
    else if (trapOid && !trapOid->empty())
        headline.kind = *trapOid;
    else if (firstBinding)
        headline.kind = *firstBinding;
    return headline;
}

std::string TrapHeadline::what() const
{
    if (port.empty())
        return kind;
    // Port "1" with kind "DCD changed" gives "Port-1 DCD changed"; with no kind, just "Port-1".
    return kind.empty() ? "Port-" + port : "Port-" + port + " " + kind;
}

std::string TrapHeadline::sender(std::string_view deviceName) const
{
    if (deviceName.empty())
        return senderAddress;
    return senderAddress + " (" + std::string(deviceName) + ")";
}

std::string TrapHeadline::entryText(std::string_view deviceName) const
{
    std::string text = what();
    const std::string from = sender(deviceName);
    if (!from.empty())
        text += (text.empty() ? "" : " \u00b7 ") + from;
    return text;
}

}  // namespace quenda
