/*
 * Checks the definition data shipped with the program: the product catalogue and every versioned
 * definition file in the test data directory. The fixture reads the catalogue into an id-to-name
 * map and scans the directory for files named name_major.minor.dcf, grouping their firmware
 * versions by product name. Each test then walks those two maps. The tests compare the catalogue
 * with a fixed id set, the shipped firmwares with the monitoring minimums, each file's loaded
 * layout with what the program relies on, and the union of all files with every value type and
 * feature the codec knows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "common/atomic_file.h"
#include "common/device_row.h"
#include "config/parameter_model.h"
#include "config/product_catalogue.h"
#include "config/value_codec.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// Firmware major.minor. The defaulted three-way comparison orders by major, then minor, so {1,2} <
// {1,3} < {2,0}.
struct Version {
    int major = 0;
    int minor = 0;
    auto operator<=>(const Version&) const = default;
};

// The exact set of ids the catalogue must list. They are compared as strings, so "01" and "1" are
// different ids.
const std::set<std::string> kProductIds{"01", "02", "03", "04", "50", "51", "52", "54",
                                        "55", "80", "81", "82", "90", "91", "92", "93"};
// Minimum firmware for monitoring, as major.minor; a firmware of that major.minor is at the
// minimum when the device reports the patch level of the minimum or above.
const std::map<std::string, Version> kMonitorMinimum{
    {"50", {1, 3}}, {"52", {1, 3}}, {"54", {1, 3}}, {"55", {1, 3}}, {"80", {1, 3}}, {"81", {1, 3}},
    {"82", {1, 3}}, {"90", {1, 1}}, {"91", {1, 1}}, {"92", {1, 1}}, {"93", {1, 1}}};

// SetUp fills both maps before each test. A catalogue that fails to read, or a .dcf file whose
// name doesn't match the pattern, stops the test before its body runs.
class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductCatalogue catalogue(test::dataDir() + "/prodid.ini");
        ASSERT_EQ(catalogue.read(), ProductCatalogue::ReadResult::Read);
        for (const auto& entry : catalogue.entries())
            m_products[entry.id] = entry.name;
        // Captures the name, major and minor, so "Name_1.3.dcf" gives Name, 1 and 3. The name part
        // takes only letters and digits, so a name holding an underscore fails the match.
        const std::regex name(R"(([A-Za-z0-9]+)_(\d+)\.(\d+)\.dcf)");
        for (const auto& file : std::filesystem::directory_iterator(test::dataDir())) {
            std::smatch match;
            const std::string fileName = file.path().filename().string();
            // Other files in the directory, the catalogue among them, are skipped. Only .dcf files
            // have to follow the naming pattern.
            if (file.path().extension() != ".dcf")
                continue;
            ASSERT_TRUE(std::regex_match(fileName, match, name)) << fileName;
            // Versions are appended in directory iteration order, which is unspecified, so no test
            // relies on the order inside a vector.
            m_versions[match[1]].push_back({std::stoi(match[2]), std::stoi(match[3])});
        }
    }

    // Rebuilds the file name from a name and version. It finds the scanned file again only when
    // the file's numbers had no leading zeros, because stoi drops them.
    std::string path(const std::string& name, Version version) const
    {
        return test::dataDir() + "/" + name + "_" + std::to_string(version.major) + "." +
               std::to_string(version.minor) + ".dcf";
    }

    std::map<std::string, std::string> m_products;            // id -> name
    std::map<std::string, std::vector<Version>> m_versions;   // name -> firmware versions
};

// Every catalogue name must be one word starting with a letter and must have at least one
// definition file. The ids must match kProductIds exactly.
TEST_F(ShippedDataTest, CatalogueListsEveryProductUnderAOneWordName)
{
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const auto& [id, name] : m_products) {
        ids.insert(id);
        names.insert(name);
        EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z][A-Za-z0-9]*"))) << name;
        // operator[] adds an empty entry for a name without files, so after this loop every
        // catalogue name is a key of m_versions. That is what lets the final size check find file
        // names outside the catalogue.
        EXPECT_FALSE(m_versions[name].empty()) << name << " has no definition file";
    }
    EXPECT_EQ(ids, kProductIds);
    // Equal sizes show that no two ids share a name, because the set would collapse duplicates.
    EXPECT_EQ(names.size(), kProductIds.size());
    EXPECT_EQ(m_products["01"], "QX400");
    EXPECT_EQ(m_products["02"], "QX200");
    EXPECT_EQ(m_products["03"], "QX100");
    EXPECT_EQ(m_versions.size(), kProductIds.size());  // no definition file without a product
}

// For each monitor-capable id, at least one shipped firmware must be at or above the minimum.
// Exactly ids 52 and 91 must also ship one below it. With minimum {1,3}, version {1,2} counts as
// below, while {1,3} and {2,0} count as at or above. Only major.minor is compared, since file
// names carry no patch level.
TEST_F(ShippedDataTest, MonitorCapableProductsShipAFirmwareAtOrAboveTheirMinimum)
{
    for (const auto& [id, minimum] : kMonitorMinimum) {
        // An id missing from the catalogue maps to an empty name with no versions, so the first
        // expectation fails for it.
        const auto& versions = m_versions[m_products[id]];
        EXPECT_TRUE(std::any_of(versions.begin(), versions.end(), [&](Version v) { return v >= minimum; })) << id;
        const bool below = std::any_of(versions.begin(), versions.end(), [&](Version v) { return v < minimum; });
        EXPECT_EQ(below, id == "52" || id == "91") << id;
    }
}

// Labels of rows [first, end) in row order. The result is empty when end is not above first.
std::vector<std::string> labelsOf(const ParameterModel& model, int first, int end)
{
    std::vector<std::string> labels;
    for (int row = first; row < end; ++row)
        labels.push_back(model.record(row).label);
    return labels;
}

// Reports each required label absent from labels, with where naming the scope. Order and
// duplicates in labels don't matter.
void expectLabels(const std::vector<std::string>& labels, const std::vector<std::string>& required,
                  const std::string& where)
{
    for (const std::string& label : required)
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << where << " lacks " << label;
}

// Loads every shipped file into one reused model under its product id and version, then checks the
// class layout, the port blocks, the fixed identifiers and the identifier rules.
TEST_F(ShippedDataTest, EveryDefinitionFileLoadsWithTheLayoutTheProgramReliesOn)
{
    test::RecordingPrompter prompter;
    ParameterModel model(prompter);
    for (const auto& [id, name] : m_products) {
        for (const Version version : m_versions[name]) {
            const std::string file = path(name, version);
            SCOPED_TRACE(file);
            // The id string goes through stoi, so "01" is passed as 1.
            ASSERT_EQ(model.load(file, {std::stoi(id), version.major, version.minor}), DefinitionLoad::Loaded);
            // The prompter is shared by every load and never cleared, so it stays empty only if no
            // load so far has prompted.
            ASSERT_TRUE(prompter.entries().empty());

            // At least seven entries are needed because the checks below read entries[5] and the
            // boundary of entry 6.
            const auto& entries = model.classFilterEntries();
            ASSERT_GE(entries.size(), 7u);
            EXPECT_EQ(entries[1], "System");
            EXPECT_NE(entries[5].find("Port"), std::string::npos);
            EXPECT_EQ(model.record(1).label, "Firmware Version");
            EXPECT_EQ(model.record(1).typeName, "*char");

            // The rows between boundaries 5 and 6 are the port rows. They come in blocks of 21 per
            // port, so 84 rows mean 4 ports.
            const int portFirst = model.classFilterBoundary(5);
            const int portRows = model.classFilterBoundary(6) - portFirst;
            ASSERT_EQ(portRows % 21, 0);
            const int ports = portRows / 21;
            EXPECT_GE(ports, 1);
            EXPECT_LE(ports, 8);
            // An empty string means no port count is known for the product, and the comparison is
            // skipped.
            if (const std::string known = portCountForProductId(id); !known.empty()) {
                EXPECT_EQ(std::to_string(ports), known);
            }
            // Block p starts at portFirst + 21 * (p - 1); port 2 starts at portFirst + 21. Each of
            // its rows must have the port class path plus "/p" and an identifier starting "5.p.".
            // The rfind(prefix, 0) == 0 form is a starts-with test.
            for (int port = 1; port <= ports; ++port) {
                const int first = portFirst + 21 * (port - 1);
                for (int row = first; row < first + 21; ++row) {
                    EXPECT_EQ(model.record(row).classPath, entries[5] + "/" + std::to_string(port));
                    EXPECT_EQ(model.record(row).identifier.rfind("5." + std::to_string(port) + ".", 0), 0u);
                }
                expectLabels(labelsOf(model, first, first + 21),
                             {"Baud Rate", "Data Bits", "Parity", "Stop Bits", "Flow Control", "Host Mode",
                              "Local TCP Port", "Remote Host", "Inactivity Timeout"},
                             "port " + std::to_string(port));
            }
            // Port 1's identifiers pin exact rows: 5.1.2 must be the baud rate, with a unit and
            // defined names, and 5.1.8 the host mode, whose enumeration offers TCP.
            const int baud = model.findRowByIdentifier("5.1.2");
            EXPECT_EQ(model.record(baud).label, "Baud Rate");
            EXPECT_FALSE(model.record(baud).unit.empty());
            EXPECT_FALSE(model.valueNames(baud).defined.empty());
            const int hostMode = model.findRowByIdentifier("5.1.8");
            EXPECT_EQ(model.record(hostMode).label, "Host Mode");
            const auto& modes = model.valueNames(hostMode).enumeration;
            EXPECT_TRUE(std::any_of(modes.begin(), modes.end(), [](const NamedValue& v) { return v.name == "TCP"; }));
            // Each label is looked up inside port 1's block. A missing label was already reported
            // above, and here it would land on the first row after the block.
            for (const char* enumerated : {"Data Bits", "Parity", "Stop Bits", "Flow Control"}) {
                const auto labels = labelsOf(model, portFirst, portFirst + 21);
                const int row = portFirst + static_cast<int>(std::find(labels.begin(), labels.end(), enumerated) -
                                                             labels.begin());
                EXPECT_EQ(model.record(row).typeName, "FLAG") << enumerated;
                EXPECT_FALSE(model.valueNames(row).enumeration.empty()) << enumerated;
            }

            const auto all = labelsOf(model, 0, model.rowCount());
            expectLabels(all, {"Model Name", "Device Name", "IP Mode", "IP Address", "Subnet Mask", "Gateway",
                               "Primary DNS", "Read Community", "Write Community", "Trap Receiver 1",
                               "Server Address", "Server Port", "Report Interval"},
                         "file");
            // The credentials must sit at exactly these two identifiers.
            EXPECT_EQ(model.record(model.findRowByIdentifier("2.1.1")).label, "User Name");
            EXPECT_EQ(model.record(model.findRowByIdentifier("2.1.2")).label, "Password");

            // Identifiers must be unique, dotted groups of one to three digits, and never end in
            // .0. valueBytes sums the row sizes for the datagram check below, which leaves the
            // values at most 1400 bytes.
            std::set<std::string> identifiers;
            int valueBytes = 0;
            for (int row = 0; row < model.rowCount(); ++row) {
                const std::string& identifier = model.record(row).identifier;
                EXPECT_TRUE(identifiers.insert(identifier).second) << "duplicate " << identifier;
                EXPECT_TRUE(std::regex_match(identifier, std::regex(R"(\d{1,3}(\.\d{1,3})*)"))) << identifier;
                // Any class-2 identifier ending in .1 or .2 counts, so "2.3.2" and "2.1" are
                // rejected by the next check, while "2.1.3" is not a credential.
                const bool credential = identifier.rfind("2.", 0) == 0 && identifier.size() > 2 &&
                                        (identifier.ends_with(".1") || identifier.ends_with(".2"));
                if (credential) {
                    EXPECT_TRUE(identifier == "2.1.1" || identifier == "2.1.2") << identifier;
                }
                EXPECT_EQ(identifier.ends_with(".0"), false) << identifier;
                valueBytes += model.record(row).size;
            }
            // The response to a whole get carries every value in one datagram of at most 1500 bytes.
            EXPECT_LE(valueBytes + 100, 1500);
        }
    }
}

TEST_F(ShippedDataTest, TheFilesTogetherUseEveryTypeAndFeature)
{
    test::RecordingPrompter prompter;
    ParameterModel model(prompter);
    std::set<std::string> types;
    std::set<int> flagSizes;
    bool definedValues = false;
    bool units = false;
    bool hidden = false;
    bool none = false;
    for (const auto& [id, name] : m_products) {
        for (const Version version : m_versions[name]) {
            const std::string file = path(name, version);
            none = none || readWholeFile(file).value_or("").find("<none>") != std::string::npos;
            ASSERT_EQ(model.load(file, {std::stoi(id), version.major, version.minor}), DefinitionLoad::Loaded);
            for (int row = 0; row < model.rowCount(); ++row) {
                const ParameterRecord& record = model.record(row);
                types.insert(record.typeName);
                if (record.typeName == "FLAG")
                    flagSizes.insert(record.size);
                definedValues = definedValues || !model.valueNames(row).defined.empty();
                units = units || !record.unit.empty();
                hidden = hidden || model.accessCode(row) == AccessCode::Hidden;
            }
        }
    }
    for (std::string_view type : ValueCodec::kTypeNames)
        EXPECT_TRUE(types.count(std::string(type))) << type;
    // An exact set, so a FLAG of any other size in any file fails too.
    EXPECT_EQ(flagSizes, (std::set<int>{1, 2, 4}));
    EXPECT_TRUE(definedValues);
    EXPECT_TRUE(units);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(none);
}

}  // namespace
}  // namespace quenda
