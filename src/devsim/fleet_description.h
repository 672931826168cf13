#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devsim/virtual_device.h"

namespace quenda::devsim {

// The fleet description: one device per line (fleet file lines and --device arguments alike)
//
//   ADDRESS MAC PRODUCT FIRMWARE PROTOCOL [!FLAG...] [NAME]
//
// ADDRESS in 127.0.0.0/8, MAC as six colon-separated hexadecimal bytes, PRODUCT 0..255,
// FIRMWARE MAJOR.MINOR, PROTOCOL 1 or 2, flags as device_flags.h lists them. NAME is the rest of the line
// (blanks kept) or a double-quoted text ("" is the empty name). In a file, blank lines and
// lines starting with "#" are skipped.
struct FleetParseResult {
    std::vector<VirtualDevice> devices;
    std::vector<std::string> errors;  // "LINE: reason"
};

// One device line; nullopt with the reason in error.
std::optional<VirtualDevice> parseDeviceLine(std::string_view line, std::string& error);
// Every line of a fleet file's text; origin names it in the errors ("fleet.txt:3").
FleetParseResult parseFleetText(std::string_view text, std::string_view origin);

// A handful of varied devices with shipped definition files: both protocols, both byte
// orders, credentials on one, one too old for the monitor, blanks and an empty name.
std::vector<VirtualDevice> demoFleet();
// count devices at 127.1.0.1 upward with distinct MACs, mixed protocols and models that have
// shipped definition files.
std::vector<VirtualDevice> generatedFleet(int count);

// Addresses must be distinct (MACs may repeat: one device answering on two interfaces).
std::optional<std::string> findFleetConflict(const std::vector<VirtualDevice>& devices);

}  // namespace quenda::devsim
