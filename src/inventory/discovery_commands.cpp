/*
 * Runs a probe or quick-connect session from the command line. It blocks in a local event loop
 * until the session's window ends, then prints each found device as one tab-separated line on the
 * output stream, while progress and status go to the error stream. A printed row takes the status
 * of the table's row with the same MAC, or the empty-id status when that MAC is not in the table.
 * With add set, the found devices go into the table afterwards. The return value is 0 on success,
 * 1 when nothing was found or added, and 2 for an address that is not IPv4.
 */
#include "inventory/discovery_commands.h"

#include <QEventLoop>

#include <ostream>

#include "inventory/probe_rows.h"
#include "inventory/quick_connect_session.h"

namespace quenda {

namespace {

template <typename Session>
void waitForWindowEnd(Session& session)
{
    QEventLoop loop;
    QObject::connect(&session, &Session::probingChanged, &loop, [&loop](bool probing) {
        if (!probing)
            loop.quit();
    });
    // Connecting before this check means an end cannot slip in between the check and exec; a
    // window that is already over skips the loop.
    if (session.isProbing())
        loop.exec();
}

void printDeviceLine(std::ostream& out, DeviceRow row, const DeviceRowSink& table)
{
    const int known = table.findByMac(row.field(ColMac));
    row.setField(ColStatus, known < 0 ? std::string(kStatusEmptyId) : table.field(known, ColStatus));
    for (int column = 0; column < kDeviceColumnCount; ++column)
        out << (column > 0 ? "\t" : "") << row.field(column);
    out << '\n';
}

DeviceRow quickConnectRow(const QuickConnectFields& fields, const std::string& address)
{
    DeviceRow row;
    row.setField(ColName, deviceTableName(fields.name));
    row.setField(ColIp, address);
    row.setField(ColMac, fields.mac);
    row.setField(ColProductId, fields.productId);
    row.setField(ColFirmware, fields.version);
    row.setField(ColProtocol, fields.protocolVersion);
    row.setField(ColSearchType, std::string(kSearchQuick));
    return row;
}

}  // namespace

int runProbeCommand(DiscoveryCommandContext& context, DeviceRowSink& table, bool add)
{
    ProbeSession session(context.prompter, context.probeRunning, context.timings);
    context.err << "Probing...\n";
    session.start();
    waitForWindowEnd(session);
    context.err << session.statusText() << '\n';
    for (const DeviceRow& row : session.rows())
        printDeviceLine(context.out, row, table);
    if (session.rows().empty())
        return 1;
    if (add) {
        // Every found row is checked first, so addChecked adds all of them.
        session.setAllChecked(true);
        session.addChecked(table);
        context.err << session.statusText() << '\n';
    }
    return 0;
}

int runQuickCommand(DiscoveryCommandContext& context, DeviceRowSink& table, const std::string& address, bool add)
{
    const auto octets = ipv4Octets(address);
    if (!octets) {
        context.err << "not an IPv4 address: " << address << '\n';
        return 2;
    }
    QuickConnectSession session(context.prompter, context.probeRunning, context.timings);
    session.start(*octets);
    context.err << session.statusText() << '\n';
    waitForWindowEnd(session);
    context.err << session.statusText() << '\n';
    if (session.failed())
        return 1;
    printDeviceLine(context.out, quickConnectRow(session.fields(), session.probedAddress()), table);
    if (!add)
        return 0;
    const QuickAddResult result = session.add(table);
    // A Nothing result without a failure gets this fixed message instead of the session's status
    // text.
    if (result == QuickAddResult::Nothing && !session.failed())
        context.err << "The device reports an empty field and cannot be added.\n";
    else
        context.err << session.statusText() << '\n';
    return result == QuickAddResult::Added || result == QuickAddResult::AddressUpdated ? 0 : 1;
}

}  // namespace quenda
