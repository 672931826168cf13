// The device side of the parameter tables: value layouts, the store a fresh device holds,
// the reading of set records and the split of big get answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "devsim/device_flags.h"
#include "devsim/device_values.h"
#include "devsim/fleet_description.h"
#include "devsim/get_answer_builder.h"
#include "devsim/parameter_store.h"
#include "devsim/parameter_table_library.h"
#include "devsim/set_request_reader.h"
#include "support/temp_dir.h"

namespace quenda::devsim {
namespace {

using Bytes = std::vector<uint8_t>;

// A table row carrying only type, size and names, which is all the device value layout reads.
ParameterRow row(std::string type, int size, ValueNames names = {})
{
    ParameterRow result;
    result.record.typeName = std::move(type);
    result.record.size = size;
    result.names = std::move(names);
    return result;
}

// A parse error fails the current test, but a default device is still returned so the caller can
// go on.
VirtualDevice device(std::string_view line)
{
    std::string error;
    auto parsed = parseDeviceLine(line, error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(VirtualDevice{});
}

// Each case is checked both ways: encoding the text must give the bytes, and decoding the bytes
// must give the same text back. highByteFirst picks big-endian. Float texts carry six decimals so
// that decoding reproduces them, IP bytes reverse when low byte first, and MAC ignores the flag.
TEST(DeviceValues, TextsAndBytesInEachByteOrder)
{
    const ValueNames linkSpeed{{}, {{0, "Auto"}, {4, "100M Full"}}};
    const ValueNames unlimited{{{0, "Unlimited"}}, {}};
    struct Case {
        ParameterRow row;
        std::string text;
        bool highByteFirst;
        Bytes bytes;
    };
    const Case cases[] = {
        {row("unsigned int", 2), "9600", false, {0x80, 0x25}},
        {row("unsigned int", 2), "9600", true, {0x25, 0x80}},
        {row("unsigned long", 4), "4096", false, {0x00, 0x10, 0x00, 0x00}},
        {row("long", 4), "-2", true, {0xFF, 0xFF, 0xFF, 0xFE}},
        {row("IP", 4), "10.0.0.1", true, {10, 0, 0, 1}},
        {row("IP", 4), "10.0.0.1", false, {1, 0, 0, 10}},
        {row("MAC", 6), "00-90-e8-00-03-0a", false, {0x00, 0x90, 0xE8, 0x00, 0x03, 0x0A}},
        {row("FLAG", 2, linkSpeed), "100M Full", true, {0x00, 0x04}},
        {row("FLAG", 2, linkSpeed), "100M Full", false, {0x04, 0x00}},
        {row("unsigned char", 1, unlimited), "Unlimited", false, {0x00}},
        {row("*char", 6), "abc", false, {'a', 'b', 'c', 0, 0, 0}},
        {row("float", 4), "36.500000", true, {0x42, 0x12, 0x00, 0x00}},
        {row("float", 4), "36.500000", false, {0x00, 0x00, 0x12, 0x42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.record.typeName + " " + c.text);
        EXPECT_EQ(encodeDeviceValue(c.row, c.text, c.highByteFirst), c.bytes);
        EXPECT_EQ(decodeDeviceValue(c.row, c.bytes, c.highByteFirst), c.text);
    }
    // Strings are cut to the size; types without a layout hold zeros; an unnamed FLAG value.
    EXPECT_EQ(encodeDeviceValue(row("*char", 3), "abcdef", false), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(encodeDeviceValue(row("*int", 2), "7", false), (Bytes{0, 0}));
    EXPECT_EQ(decodeDeviceValue(row("FLAG", 1, linkSpeed), Bytes{9}, false), "Unknown");
}

// The store seeds identity rows from the device line (firmware, MAC, IP address, credentials and
// name) and fills each port with defaults: local TCP port 4000 + n, alias "Port n", 8 data bits
// and TCP host mode.
TEST(ParameterStore, FreshDeviceShowsItsIdentityAndUsualSettings)
{
    ParameterTableLibrary library(test::dataDir());
    const VirtualDevice lumat = device("127.0.3.3 00:90:e8:00:03:03 52 1.3 1 !user=admin !password=secret Locked");
    std::string problem;
    auto table = library.tableFor(52, 1, 3, problem);
    ASSERT_TRUE(table) << problem;
    const ParameterStore store(table, lumat);
    // Port rows are found by port number and other rows by instance 0. A missing label yields a
    // marker text, so the expectation shows which label was missing instead of dereferencing an
    // empty result.
    auto textOf = [&](std::string_view label, int instance = 0) {
        const auto found = table->findByLabel(label, instance);
        return found ? store.text(*found) : "<missing " + std::string(label) + ">";
    };
    EXPECT_EQ(table->rows()[1].definition.record.label, "Firmware Version");
    EXPECT_EQ(store.text(1), "V1.3.1");
    EXPECT_EQ(textOf("Model Name"), "Lumat");
    EXPECT_EQ(textOf("Device Name"), "Locked");
    EXPECT_EQ(textOf("MAC Address"), "00-90-e8-00-03-03");
    EXPECT_EQ(textOf("IP Address"), "127.0.3.3");
    EXPECT_EQ(textOf("User Name"), "admin");
    EXPECT_EQ(textOf("Password"), "secret");
    EXPECT_EQ(table->portCount(), 4);
    for (int port = 1; port <= 4; ++port) {
        EXPECT_EQ(textOf("Local TCP Port", port), std::to_string(4000 + port));
        EXPECT_EQ(textOf("Port Alias", port), "Port " + std::to_string(port));
        EXPECT_EQ(textOf("Data Bits", port), "8");
        EXPECT_EQ(textOf("Host Mode", port), "TCP");
    }

    // The same line shape gives patch 2, 1 or 0 depending on product and version, and !patch
    // overrides it.
    EXPECT_EQ(firmwareVersionText(device("127.0.0.2 00:00:00:00:00:02 91 1.1 2 x")), "V1.1.2");
    EXPECT_EQ(firmwareVersionText(device("127.0.0.2 00:00:00:00:00:02 52 1.2 2 x")), "V1.2.1");
    EXPECT_EQ(firmwareVersionText(device("127.0.0.2 00:00:00:00:00:02 03 2.1 2 x")), "V2.1.0");
    EXPECT_EQ(firmwareVersionText(device("127.0.0.2 00:00:00:00:00:02 52 1.3 2 !patch=0 x")), "V1.3.0");

    // A missing version puts the expected file name in problem, and an unknown product puts its id
    // there.
    EXPECT_FALSE(library.tableFor(52, 9, 9, problem));
    EXPECT_NE(problem.find("Lumat_9.9.dcf"), std::string::npos) << problem;
    EXPECT_FALSE(library.tableFor(49, 1, 0, problem));
    EXPECT_NE(problem.find("product 49"), std::string::npos) << problem;
}

// Loads the table for product 52, firmware 1.3, before each test. rowOf looks labels up in
// instance 1 and dereferences the result unchecked, so the label must exist.
class SetRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string problem;
        m_table = ParameterTableLibrary(test::dataDir()).tableFor(52, 1, 3, problem);
        ASSERT_TRUE(m_table) << problem;
    }
    size_t rowOf(std::string_view label) const { return *m_table->findByLabel(label, 1); }

    std::shared_ptr<const ParameterTable> m_table;
};

TEST_F(SetRecords, ReadsWhatTheConsoleEncoderWritesForEachType)
{
    // 1.1.3 device name (32 bytes); 1.1.4 MAC with six uncounted zero bytes; 3.1.1 IP mode
    // (FLAG) with no value bytes; 3.1.7 link speed (FLAG, 2 bytes); 6.1.5 hidden "*int"
    // with no value bytes; 3.1.8 MTU.
    Bytes data{0x03, 0x01, 0x01, 0x03, 0x00, 0x20};
    // A set record is an id count byte, the id bytes, a big-endian two-byte length, then the
    // value. The header {3, 1, 1, 3, 0x00, 0x20} above is 1.1.3 with 32 bytes, which this name
    // value fills.
    const Bytes name = encodeDeviceValue(m_table->rows()[rowOf("Device Name")].definition, "New Name", true);
    data.insert(data.end(), name.begin(), name.end());
    // The MAC record declares 6 bytes and carries six more zeros after them, which the reader must
    // step over to find the next record.
    data.insert(data.end(), {0x03, 0x01, 0x01, 0x04, 0x00, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00, 0x07, 0, 0, 0, 0, 0, 0});
    // IP mode declares one byte but carries none. Like the hidden "*int" record, it produces no
    // entry, which is why six records give four results.
    data.insert(data.end(), {0x03, 0x03, 0x01, 0x01, 0x00, 0x01});
    data.insert(data.end(), {0x03, 0x03, 0x01, 0x07, 0x00, 0x02, 0x00, 0x04});
    data.insert(data.end(), {0x03, 0x06, 0x01, 0x05, 0x00, 0x02});
    data.insert(data.end(), {0x03, 0x03, 0x01, 0x08, 0x00, 0x02, 0x05, 0x78});
    const SetReading reading = readSetRecords(*m_table, data, true);
    EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
    ASSERT_EQ(reading.records.size(), 4u);
    EXPECT_EQ(reading.records[0].row, rowOf("Device Name"));
    EXPECT_EQ(reading.records[0].value, name);
    EXPECT_EQ(reading.records[1].row, rowOf("MAC Address"));
    EXPECT_EQ(reading.records[1].value, (Bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0x07}));
    EXPECT_EQ(reading.records[2].row, rowOf("Link Speed"));
    EXPECT_EQ(reading.records[3].row, rowOf("MTU"));
    EXPECT_EQ(reading.records[3].value, (Bytes{0x05, 0x78}));
}

// The 9.9.9 record (length 1, value 5) is reported and skipped, and reading resumes at the MTU
// record after it.
TEST_F(SetRecords, UnknownIdsAndShortRecordsAreReported)
{
    const Bytes unknown{0x03, 0x09, 0x09, 0x09, 0x00, 0x01, 0x05, 0x03, 0x03, 0x01, 0x08, 0x00, 0x02, 0x05, 0x78};
    SetReading reading = readSetRecords(*m_table, unknown, true);
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0], "set of the unknown parameter 9.9.9");
    ASSERT_EQ(reading.records.size(), 1u);
    EXPECT_EQ(reading.records[0].row, rowOf("MTU"));

    // The declared length 2 exceeds the single byte left, so no record is kept and the overrun is
    // reported.
    reading = readSetRecords(*m_table, Bytes{0x03, 0x03, 0x01, 0x08, 0x00, 0x02, 0x05}, true);
    EXPECT_TRUE(reading.records.empty());
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_NE(reading.problems[0].find("runs past the end"), std::string::npos);
}

// Two classes of big text rows: 1.1.1..1.1.3 of 500 bytes, and two instances of 2.x.1,
// 2.x.2 of 300 bytes.
constexpr const char* kBigDefinition =
    "\n<version>\n1.0\tBig\t1.0\n<common>\n"
    "Class \t0 \tinstance = 1 \tstart = 0 \tend = 2\n"
    "Class \t1 \tinstance = 2 \tstart = 3 \tend = 4\n"
    "Class \t2 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t3 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t4 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t5 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t6 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t7 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "Class \t8 \tinstance = 0 \tstart = 0 \tend = -1\nClass \t9 \tinstance = 0 \tstart = 0 \tend = -1\n"
    "<parameters>\n"
    "1.0.1\t*char\tA\ta1\tR/W\t500\t<none>\t0\t\n"
    "1.0.2\t*char\tA\ta2\tR/W\t500\t<none>\t0\t\n"
    "1.0.3\t*char\tA\ta3\tR/W\t500\t<none>\t0\t\n"
    "2.0.1\t*char\tB/[inst]\tb1\tR/W\t300\t<none>\t0\t\n"
    "2.0.2\t*char\tB/[inst]\tb2\tR/W\t300\t<none>\t0\t\n"
    "<END>\n";

// The ids and value lengths of the records in each datagram of a get answer.
std::vector<std::vector<std::string>> recordsOf(const std::vector<Bytes>& datagrams)
{
    std::vector<std::vector<std::string>> result;
    for (const Bytes& records : datagrams) {
        result.emplace_back();
        // Walks records laid out as a count byte, the id bytes, a big-endian length and the value.
        // A length of 0x02 0x58 reads as 600.
        for (size_t at = 0; at < records.size();) {
            const size_t count = records[at];
            std::string text;
            for (size_t i = 0; i < count; ++i)
                text += (i ? "." : "") + std::to_string(records[at + 1 + i]);
            const size_t length = static_cast<size_t>(records[at + 1 + count] << 8 | records[at + 2 + count]);
            result.back().push_back(text + ":" + std::to_string(length));
            at += 3 + count + length;
        }
    }
    return result;
}

// The whole table can't go in one datagram. Class 1's three 500-byte rows are answered one row per
// record, and whole records are never split across datagrams. Class 2 fits as one class-level
// record "2.0" of 1200 bytes: two instances times two 300-byte rows.
TEST(GetAnswerSplit, BigTablesGoDownALevelAndDatagramsTakeWholeRecords)
{
    std::string problem;
    auto table = ParameterTable::fromDefinition(DefinitionFile::parse(kBigDefinition), "Big", problem);
    ASSERT_TRUE(table) << problem;
    // Three rows in class 1 plus two rows for each of the two class-2 instances.
    ASSERT_EQ(table->rows().size(), 7u);
    const ParameterStore store(std::make_shared<const ParameterTable>(std::move(*table)),
                               device("127.0.0.2 00:00:00:00:00:02 60 1.0 1 x"));
    constexpr size_t kHeader = 20;

    // The 20 header bytes count against kMaxDatagram together with the records, as the loop below
    // checks.
    GetAnswerBuilder everything(store, kHeader);
    ASSERT_TRUE(everything.add(Bytes{0}));
    const auto datagrams = everything.datagrams();
    EXPECT_EQ(recordsOf(datagrams), (std::vector<std::vector<std::string>>{
                                        {"1.1.1:500", "1.1.2:500"}, {"1.1.3:500"}, {"2.0:1200"}}));
    for (const Bytes& records : datagrams)
        EXPECT_LE(kHeader + records.size(), GetAnswerBuilder::kMaxDatagram);

    // Instance 2.2.0 is answered as one 600-byte record and row 2.1.2 as 300 bytes. Ids for which
    // the table has no rows, here class 3 and row 1.1.9, are refused by add and leave the answer
    // unchanged.
    GetAnswerBuilder parts(store, kHeader);
    ASSERT_TRUE(parts.add(Bytes{2, 2, 0}));
    ASSERT_TRUE(parts.add(Bytes{2, 1, 2}));
    EXPECT_FALSE(parts.add(Bytes{3, 0}));
    EXPECT_FALSE(parts.add(Bytes{1, 1, 9}));
    EXPECT_EQ(recordsOf(parts.datagrams()), (std::vector<std::vector<std::string>>{{"2.2.0:600", "2.1.2:300"}}));

    GetAnswerBuilder odd(store, kHeader);
    // The first record of every datagram must then be 250.250.250 with a one-byte value.
    odd.addUnknownRecordToEach();
    ASSERT_TRUE(odd.add(Bytes{0}));
    for (const auto& records : recordsOf(odd.datagrams()))
        EXPECT_EQ(records.front(), "250.250.250:1");
}

// Every flag must parse into behaviour, and the words left over form the name "x y". !reboot takes
// seconds, so 0.5 becomes 500 ms.
TEST(DeviceFlags, EveryFlagReadsBackAndBadValuesAreNamed)
{
    const VirtualDevice flagged = device("127.0.0.2 00:00:00:00:00:02 52 1.3 1 !user=u !password=p !silent !delay=250 "
                                         "!refuse !truncate=9 !unknown-id !reboot=0.5 !patch=4 !bad-checksum x y");
    EXPECT_EQ(flagged.behaviour.user, "u");
    EXPECT_EQ(flagged.behaviour.password, "p");
    EXPECT_TRUE(flagged.behaviour.silent);
    EXPECT_EQ(flagged.behaviour.delayMs, 250);
    EXPECT_TRUE(flagged.behaviour.refuseCredentials);
    EXPECT_EQ(flagged.behaviour.truncateTo, 9);
    EXPECT_TRUE(flagged.behaviour.unknownId);
    EXPECT_EQ(flagged.behaviour.rebootMs, 500);
    EXPECT_EQ(flagged.behaviour.patch, 4);
    EXPECT_EQ(flagged.name, "x y");
    std::string error;
    // Parsing describe() must give back the same behaviour and checksum setting, so describe has
    // to write every flag.
    const auto again = parseDeviceLine(flagged.describe(), error);
    ASSERT_TRUE(again) << flagged.describe() << ": " << error;
    EXPECT_EQ(again->behaviour, flagged.behaviour);
    EXPECT_EQ(again->corruptChecksum, flagged.corruptChecksum);

    struct Case {
        const char* flag;
        const char* error;
    };
    // Range limits are inclusive, so 60000 passes while 60001 fails. A flag that takes no value is
    // unknown when given one, and a longer word sharing a flag's prefix is unknown too.
    const Case cases[] = {
        {"!delay=-1", "!delay needs milliseconds from 0 to 60000"},
        {"!delay=60001", "!delay needs milliseconds from 0 to 60000"},
        {"!reboot=x", "!reboot needs seconds from 0 to 600"},
        {"!truncate=0", "!truncate needs a byte count from 1 to 65535"},
        {"!patch=256", "!patch needs a number from 0 to 255"},
        {"!user=seventeen_letters", "the user name is longer than 16 bytes"},
        {"!silently", "unknown flag !silently"},
        {"!refuse=1", "unknown flag !refuse=1"},
    };
    for (const Case& c : cases) {
        // A fresh target for each case, so no earlier flag is carried into it.
        VirtualDevice target;
        EXPECT_FALSE(applyDeviceFlag(c.flag, target, error)) << c.flag;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace quenda::devsim
