// quenda-devsim: a fleet of virtual device servers that answer the management protocol from
// the device's side, for demos, tests and integrators without hardware.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "devsim/devsim_options.h"
#include "devsim/fleet_description.h"
#include "devsim/fleet_socket.h"
#include "devsim/location_socket.h"
#include "devsim/parameter_table_library.h"
#include "common/shipped_data.h"
#include "devsim/device_trap_notifier.h"
#include "devsim/serial_port_server.h"
#include "devsim/trap_load.h"

namespace {

// Set only by requestStop on SIGINT or SIGTERM, and read by serve before each wait; sig_atomic_t
// keeps the write from a signal handler atomic.
volatile std::sig_atomic_t g_stop = 0;

void requestStop(int)
{
    g_stop = 1;
}

bool readFleetFile(const std::string& path, std::vector<quenda::devsim::VirtualDevice>& devices)
{
    // The file opens in binary mode, and its whole text is read into one string for
    // parseFleetText.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "quenda-devsim: cannot read the fleet file " << path << "\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = quenda::devsim::parseFleetText(text.str(), path);
    for (const std::string& error : parsed.errors)
        std::cerr << "quenda-devsim: " << error << "\n";
    // Devices that parsed are kept even when other lines failed; the false result still makes
    // collectFleet fail.
    devices.insert(devices.end(), parsed.devices.begin(), parsed.devices.end());
    return parsed.errors.empty();
}

bool collectFleet(const quenda::devsim::DevsimOptions& options, std::vector<quenda::devsim::VirtualDevice>& devices)
{
    // Sources are added in a fixed order: the demo, fleet files, device lines, then generated
    // devices. Conflicts are checked on the combined list.
    bool ok = true;
    if (options.demo) {
        const auto demo = quenda::devsim::demoFleet();
        devices.insert(devices.end(), demo.begin(), demo.end());
    }
    for (const std::string& path : options.fleetFiles)
        ok = readFleetFile(path, devices) && ok;
    for (const std::string& line : options.deviceLines) {
        std::string error;
        if (auto device = quenda::devsim::parseDeviceLine(line, error)) {
            devices.push_back(std::move(*device));
        } else {
            std::cerr << "quenda-devsim: --device \"" << line << "\": " << error << "\n";
            ok = false;
        }
    }
    if (options.generate > 0) {
        const auto generated = quenda::devsim::generatedFleet(options.generate);
        devices.insert(devices.end(), generated.begin(), generated.end());
    }
    if (const auto conflict = quenda::devsim::findFleetConflict(devices)) {
        std::cerr << "quenda-devsim: " << *conflict << "\n";
        ok = false;
    }
    // An empty fleet is only reported when nothing else has already failed.
    if (ok && devices.empty()) {
        std::cerr << "quenda-devsim: the fleet is empty (use --demo, --fleet, --device or --generate)\n";
        ok = false;
    }
    return ok;
}

// --data, else $QUENDA_DATA_DIR, else the working directory when it holds a product
// catalogue, else the shipped data (installed beside the program, or the source tree's).
std::string dataDirFor(const quenda::devsim::DevsimOptions& options)
{
    const std::string chosen = quenda::devsim::chooseDataDir(options.dataDir);
    // A choice other than "." is kept. "." is kept only when the working directory holds
    // prodid.ini; otherwise the shipped data directory is used, falling back to ".".
    if (chosen != "." || std::filesystem::exists("prodid.ini"))
        return chosen;
    return quenda::shippedDataDirectory(quenda::runningProgramDirectory()).value_or(chosen);
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace quenda::devsim;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Trap options are taken out of arguments first, so parseDevsimOptions sees only the rest.
    const auto traps = takeTrapOptions(arguments);
    if (!traps.error.empty()) {
        std::cerr << "quenda-devsim: " << traps.error << "\n" << trapOptionsUsage();
        return 2;
    }
    const auto parsed = parseDevsimOptions(arguments);
    // Trap options without a fleet: send traps and exit.
    if (traps.options && parsed.options && !parsed.options->demo && parsed.options->fleetFiles.empty() &&
        parsed.options->deviceLines.empty() && parsed.options->generate == 0)
        return runTrapSending(*traps.options);
    // Exit status 2 marks bad arguments or a bad fleet, 1 a socket that could not open, and 3
    // malformed requests when failOnMalformed is set.
    if (!parsed.options) {
        std::cerr << "quenda-devsim: " << parsed.error << "\n" << devsimUsage();
        return 2;
    }
    const DevsimOptions& options = *parsed.options;
    if (options.help) {
        std::cout << devsimUsage() << trapOptionsUsage();
        return 0;
    }
    // The directory change comes before the fleet is collected, so relative fleet files and the
    // prodid.ini check resolve inside it.
    if (!options.dir.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.dir, error);
        if (error) {
            std::cerr << "quenda-devsim: cannot enter " << options.dir << ": " << error.message() << "\n";
            return 2;
        }
    }
    std::vector<VirtualDevice> devices;
    if (!collectFleet(options, devices))
        return 2;
    // Listing needs no socket, so it exits before the port is bound.
    if (options.list) {
        for (const VirtualDevice& device : devices)
            std::cout << device.describe() << "\n";
        return 0;
    }

    FleetSocket socket;
    if (const auto error = socket.open(static_cast<uint16_t>(options.port))) {
        std::cerr << "quenda-devsim: " << *error << "\n";
        return 1;
    }
    // The handlers are installed only once the socket is open.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const std::string dataDir = dataDirFor(options);
    if (options.verbose)
        std::cerr << "quenda-devsim: definition files from " << dataDir << "\n";
    FleetResponder responder(std::move(devices), [](const std::string& line) { std::cerr << "quenda-devsim: " << line << "\n"; },
                             options.verbose, dataDir);
    std::optional<DeviceTrapNotifier> trapNotifier;
    if (traps.options) {
        trapNotifier.emplace(*traps.options);
        // The observer captures trapNotifier by reference; both live in main until serve returns.
        responder.setLoginObserver([&trapNotifier](const VirtualDevice& device, bool accepted, const std::string& user) {
            trapNotifier->loginAttempt(device, accepted, user);
        });
    }
    SerialPortServer serialPorts(responder, [](const std::string& line) { std::cerr << "quenda-devsim: " << line << "\n"; },
                                 options.verbose);
    if (trapNotifier)
        serialPorts.setConnectionObserver([&trapNotifier](const VirtualDevice& device, int port, bool connected) {
            trapNotifier->portConnection(device, port, connected);
        });
    serialPorts.start();
    std::cout << "quenda-devsim: " << responder.devices().size() << " devices on UDP port " << options.port << std::endl;

    std::optional<std::chrono::steady_clock::time_point> deadline;
    // exitAfter is in seconds and may be fractional; it becomes a steady_clock deadline counted
    // from now.
    if (options.exitAfter)
        deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*options.exitAfter));
    FleetSocket::Tick locationReports;
    // locationReports stays empty unless a target parses, and serve then runs no tick.
    if (const auto error = startLocationReports(options.locate, options.locateEvery, responder, locationReports)) {
        std::cerr << "quenda-devsim: " << *error << "\n";
        return 1;
    }
    // serialPorts takes part as the poll participant, so its descriptors are served by the same
    // loop as the UDP socket.
    socket.serve(responder, deadline, g_stop, &serialPorts, locationReports);

    // The count covers every malformed request seen while serving; it changes the exit status only
    // when failOnMalformed is set.
    if (responder.malformedCount() > 0) {
        std::cerr << "quenda-devsim: " << responder.malformedCount() << " malformed requests\n";
        if (options.failOnMalformed)
            return 3;
    }
    return 0;
}
