/*
 * Parses the locating server's address and schedules each device's reports from the fleet's
 * runtime state. The reporter keeps one state per device in fleet order. It watches each runtime's
 * silentUntil to notice reboots, and keeps the reported address fixed until a reboot ends.
 */
#include "devsim/location_reporter.h"

#include <algorithm>
#include <charconv>

#include "devsim/location_report_writer.h"

namespace quenda::devsim {

std::optional<LocatingTarget> parseLocatingTarget(std::string_view text)
{
    // rfind takes the last colon, so the port is whatever follows it. The text before it must be
    // exactly four dotted decimal octets.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    LocatingTarget target;
    std::string_view address = text.substr(0, colon);
    for (int part = 0; part < 4; ++part) {
        unsigned octet = 0;
        const auto [end, error] = std::from_chars(address.data(), address.data() + address.size(), octet);
        if (error != std::errc{} || octet > 255 || end == address.data())
            return std::nullopt;
        target.address = target.address << 8 | octet;
        address.remove_prefix(static_cast<size_t>(end - address.data()));
        if (part < 3) {
            if (address.empty() || address.front() != '.')
                return std::nullopt;
            address.remove_prefix(1);
        }
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // Any of these rejects the text: leftover text after the fourth octet, a first octet other
    // than 127, trailing text after the port, or a port of 0.
    if (!address.empty() || (target.address >> 24) != 127 || error != std::errc{} ||
        end != portText.data() + portText.size() || port < 1 || port > 65535)
        return std::nullopt;
    target.port = static_cast<uint16_t>(port);
    return target;
}

// An interval of zero or less is raised to 1 ms, so next always moves forward. Each device starts
// out due at start, with the address its IP parameter has now.
LocationReporter::LocationReporter(const FleetResponder& fleet, std::chrono::milliseconds interval,
                                   Clock::time_point start)
    : m_fleet(fleet), m_interval(std::max(interval, std::chrono::milliseconds(1)))
{
    m_states.reserve(fleet.devices().size());
    for (size_t i = 0; i < fleet.devices().size(); ++i) {
        const VirtualDevice& device = fleet.devices()[i];
        m_states.push_back({start, {}, std::nullopt, locationFactsOf(device, fleet.runtime(i).store).address});
    }
}

std::vector<LocationDatagram> LocationReporter::due(Clock::time_point now)
{
    std::vector<LocationDatagram> reports;
    for (size_t i = 0; i < m_states.size(); ++i) {
        DeviceState& state = m_states[i];
        const Clock::time_point silentUntil = m_fleet.runtime(i).silentUntil;
        // A silentUntil later than any seen so far means a new reboot. Its end is remembered so
        // that the device reports once the reboot is over.
        if (silentUntil > state.rebootSeen) {
            state.rebootSeen = silentUntil;
            state.rebootEnds = silentUntil;
        }
        if (now < silentUntil)
            continue;
        // After a reboot the address is read again, so a changed IP parameter is reported from now
        // on. The report goes out at once instead of waiting for the interval.
        if (state.rebootEnds && now >= *state.rebootEnds) {
            state.rebootEnds.reset();
            state.address = locationFactsOf(m_fleet.devices()[i], m_fleet.runtime(i).store).address;
            state.next = now;
        }
        if (now < state.next)
            continue;
        reports.push_back(reportOf(i));
        // The next report is timed from now, not from the missed due time: with an interval of 30
        // s, a call at 100.2 s gives 130.2 s.
        state.next = now + m_interval;
    }
    return reports;
}

LocationReporter::Clock::time_point LocationReporter::nextDue() const
{
    // Stays at max() when the fleet has no devices.
    Clock::time_point next = Clock::time_point::max();
    for (const DeviceState& state : m_states) {
        next = std::min(next, state.next);
        if (state.rebootEnds)
            next = std::min(next, *state.rebootEnds);
    }
    return next;
}

LocationDatagram LocationReporter::reportOf(size_t device) const
{
    LocationFacts facts = locationFactsOf(m_fleet.devices()[device], m_fleet.runtime(device).store);
    // The other facts are read fresh, but the address is the one fixed at start or at the end of
    // the last reboot. The datagram still leaves from the fleet line's address.
    facts.address = m_states[device].address;
    return {m_fleet.devices()[device].address, writeLocationReport(facts)};
}

}  // namespace quenda::devsim
