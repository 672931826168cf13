// The command data of management requests as a virtual device reads it (get records, set
// records, reboot and monitor data): the first input byte picks the command, the byte order
// and the credentials, the rest is the command data. The device's table has a MAC row, an
// enumeration, a row without a value layout and a port class with two instances.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devsim/management_responder.h"
#include "devsim/parameter_table.h"

namespace {

constexpr const char* kDefinition =
    "\n<version>\n1.0\tFuzz\t1.0\n<common>\n"
    "Class \t0 \tinstance = 1 \tstart = 0 \tend = 4\n"
    "Class \t1 \tinstance = 2 \tstart = 5 \tend = 7\n"
    "Class \t2 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t3 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t4 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t5 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t6 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t7 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t8 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t9 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "<parameters>\n"
    "1.0.1\t*char\tSystem\tFirmware_Version\tR/O\t16\t<none>\t0\t\n"
    "2.0.1\t*char\tSystem\tUser_Name\tR/W\t16\t<none>\t0\t\n"
    "2.0.2\t*char\tSystem\tPassword\tR/W\t16\t<none>\t0\t\n"
    "1.0.4\tMAC\tSystem\tMAC_Address\tR/O\t6\t<none>\t0\t\n"
    "1.0.5\t*int\tSystem\tReserved\tHIDDEN\t2\t<none>\t0\t\n"
    "5.0.1\tFLAG\tPort/[inst]\tHost_Mode\tR/W\t1\t<none>\t0\t\n"
    "\t===== Enumeration =====  size :\t 2\n\t[00]\tTCP \n\t[01]\tUDP \n"
    "5.0.2\tint\tPort/[inst]\tLocal_TCP_Port\tR/W\t2\t<none>\t0\t\n"
    "5.0.3\tunsigned_long\tPort/[inst]\tBaud_Rate\tR/W\t4\tbps\t1\t\n"
    "\t===== Defined Values =====  \n\t[0]\tAuto \n"
    "<END>\n";

std::shared_ptr<const quenda::devsim::ParameterTable> table()
{
    static const auto shared = [] {
        std::string problem;
        auto parsed = quenda::devsim::ParameterTable::fromDefinition(quenda::DefinitionFile::parse(kDefinition), "Fuzz",
                                                                    problem);
        if (!parsed)
            __builtin_trap();
        return std::make_shared<const quenda::devsim::ParameterTable>(std::move(*parsed));
    }();
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda::devsim;
    if (size < 1 || size > 4096)
        return 0;
    static constexpr uint8_t kCommands[] = {0xA0, 0xB0, 0xF0, 0xD4, 0xD6, 0x77};
    VirtualDevice device;
    device.productId = (data[0] & 0x80) ? 60 : 10;
    device.behaviour.user = (data[0] & 0x40) ? "u" : "";
    device.behaviour.unknownId = (data[0] & 0x20) != 0;
    DeviceRuntime runtime{ParameterStore(table(), device), device.behaviour.user, "", {}, 0, {}};
    DecodedRequest request;
    request.kind = DecodedRequest::Kind::Management;
    request.command = kCommands[(data[0] & 0x0F) % std::size(kCommands)];
    request.classByte = request.command == 0xD4 || request.command == 0xD6 ? 0xDD : 0xDA;
    request.user = (data[0] & 0x10) ? "u" : "";
    request.commandData.assign(data + 1, data + size);
    ManagementResponder responder(device, runtime);
    for (int round = 0; round < 2; ++round)
        for (const auto& answer : responder.respond(request, ManagementResponder::Clock::now()).answers)
            if (answer.size() < 12 || answer.size() > 1400 + 64)
                __builtin_trap();
    return 0;
}
