/*
 * Checks how probe answers become device-table rows. probeListRow formats a ProbeAnswer into the
 * nine table texts, and addProbedRows merges such rows into a table sink by MAC.
 * addQuickConnectDevice adds or updates a single device. ProbeListing collects one row per MAC
 * while a probe runs, capping the rows that come from answers with a bad checksum.
 * test::RowVectorSink keeps table rows in a vector, and its constructor argument bounds how many
 * rows it takes.
 */
#include <gtest/gtest.h>

#include "discovery/probe_rows.h"
#include "support/row_vector_sink.h"

namespace quenda {
namespace {

using test::rowOf;

// Every answer shares the first five MAC bytes and firmware 3.12, so rows differ only by the last
// MAC byte, product id, protocol and name.
ProbeAnswer answer(uint8_t lastMacByte, uint8_t productId, int protocol, std::string name)
{
    ProbeAnswer a;
    a.mac = {0x00, 0x90, 0xE8, 0x00, 0x00, lastMacByte};
    a.productId = productId;
    a.firmwareMajor = 3;
    a.firmwareMinor = 12;
    a.protocolVersion = protocol;
    a.name = std::move(name);
    return a;
}

TEST(ProbeRows, ListRowCarriesTheDeviceTableTexts)
{
    // Blanks in the name become underscores, the MAC is lower-case hex, the product id has two
    // digits, the search type is probe and the status is empty; the port column reads 4 for this
    // protocol-1 answer.
    EXPECT_EQ(probeListRow(answer(1, 1, 1, "Lab Rack 1"), "127.0.2.1"),
              rowOf({"Lab_Rack_1", "127.0.2.1", "00:90:e8:00:00:01", "01", "3.12", "1", "4", "probe", ""}));
    // An empty name gives anonymous device; this protocol-2 answer leaves the port column empty.
    EXPECT_EQ(probeListRow(answer(2, 93, 2, ""), "10.0.0.5"),
              rowOf({"anonymous device", "10.0.0.5", "00:90:e8:00:00:02", "93", "3.12", "2", "", "probe", ""}));
}

TEST(ProbeRows, AddingMergesKnownDevicesAndAppendsNewOnes)
{
    test::RowVectorSink table;
    // This row's MAC matches the first probed answer.
    table.rows.push_back(rowOf({"old", "127.0.0.8", "00:90:e8:00:00:01", "01", "1.0", "1", "4", "Quick", "STATUS_GET_SUCCESS"}));
    const std::vector<DeviceRow> probed{probeListRow(answer(1, 1, 1, "new name"), "127.0.2.1"),
                                        probeListRow(answer(2, 50, 2, "b"), "127.0.2.2")};
    // A merged row counts as added too, so added is 2 although the table gains only one row.
    const AddOutcome outcome = addProbedRows(table, probed);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.refused, 0);
    ASSERT_EQ(table.rows.size(), 2u);
    // Known MAC: only name and address change.
    EXPECT_EQ(table.rows[0], rowOf({"new_name", "127.0.2.1", "00:90:e8:00:00:01", "01", "1.0", "1", "4", "Quick",
                                    "STATUS_GET_SUCCESS"}));
    // A new row takes the probed texts, with STATUS_EMPTY_ID in place of the empty status.
    EXPECT_EQ(table.rows[1], rowOf({"b", "127.0.2.2", "00:90:e8:00:00:02", "50", "3.12", "2", "", "probe", "STATUS_EMPTY_ID"}));
}

TEST(ProbeRows, FullTableRefusesInsteadOfOverrunning)
{
    // The sink takes one row; the second row is counted as refused and is not written.
    test::RowVectorSink table(1);
    const std::vector<DeviceRow> probed{probeListRow(answer(1, 1, 1, "a"), "127.0.2.1"),
                                        probeListRow(answer(2, 1, 1, "b"), "127.0.2.2")};
    const AddOutcome outcome = addProbedRows(table, probed);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(table.rows.size(), 1u);
}

TEST(ProbeRows, StatusTexts)
{
    // Only a count of exactly 1 takes the singular; zero reads devices.
    EXPECT_EQ(devicesAddedText(1), "1 device added successfully : ");
    EXPECT_EQ(devicesAddedText(10), "10 devices added successfully : ");
    EXPECT_EQ(devicesProbedText(1), "1 device probed successfully : ");
    EXPECT_EQ(devicesProbedText(0), "0 devices probed successfully : ");
}

TEST(QuickConnectAdd, AddsRefusesAndUpdatesAMovedDevice)
{
    test::RowVectorSink table;
    // Quick-connect keeps the name as given, blanks included, unlike the probe listing.
    QuickConnectFields fields = quickConnectFields(answer(7, 7, 1, "Lab Rack 1"));
    EXPECT_EQ(addQuickConnectDevice(table, fields, "10.0.0.5"), QuickAddResult::Added);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0], rowOf({"Lab Rack 1", "10.0.0.5", "00:90:e8:00:00:07", "07", "3.12", "1", "", "Quick",
                                    "STATUS_EMPTY_ID"}));
    // The same MAC at the same address changes nothing. At a new address the row's address and
    // name are rewritten in place and no row is added.
    EXPECT_EQ(addQuickConnectDevice(table, fields, "10.0.0.5"), QuickAddResult::AlreadyExists);
    fields.name = "renamed";
    EXPECT_EQ(addQuickConnectDevice(table, fields, "10.0.0.6"), QuickAddResult::AddressUpdated);
    EXPECT_EQ(table.rows[0].field(ColIp), "10.0.0.6");
    EXPECT_EQ(table.rows[0].field(ColName), "renamed");
    EXPECT_EQ(table.rows.size(), 1u);

    // An empty name (or any empty field) cannot be added.
    EXPECT_EQ(addQuickConnectDevice(table, quickConnectFields(answer(8, 7, 1, "")), "10.0.0.7"), QuickAddResult::Nothing);
    // A sink that takes no rows reports TableFull instead of adding.
    test::RowVectorSink full(0);
    EXPECT_EQ(addQuickConnectDevice(full, fields, "10.0.0.5"), QuickAddResult::TableFull);
}

TEST(QuickConnectAdd, AddressTextHasNoLeadingZeros)
{
    // Text is printed without leading zeros, while ipv4Octets accepts them on input. A trailing
    // blank, a missing, extra or empty octet, or an octet above 255 gives nullopt.
    EXPECT_EQ(ipv4Text({10, 0, 0, 5}), "10.0.0.5");
    struct Case {
        std::string_view text;
        std::optional<std::array<uint8_t, 4>> octets;
    };
    const Case cases[] = {
        {"10.0.0.5", std::array<uint8_t, 4>{10, 0, 0, 5}},
        {"010.000.000.005", std::array<uint8_t, 4>{10, 0, 0, 5}},
        {"127.0.2.1", std::array<uint8_t, 4>{127, 0, 2, 1}},
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(ipv4Octets(c.text), c.octets);
    }
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// The low 24 bits of n fill the last three MAC bytes, so each n below 2^24 gets its own MAC; the
// same n from another sender shares that MAC.
DeviceRow listRow(int n, const std::string& sender = "127.0.2.1")
{
    ProbeAnswer a;
    a.mac = {0x02, 0x00, 0x00, static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    a.name = "d" + std::to_string(n);
    return probeListRow(a, sender);
}

TEST(ProbeListing, OneRowPerMacTheFirstAnswerWins)
{
    ProbeListing listing;
    // The second argument says whether the answer's checksum was good. A repeated MAC is a
    // Duplicate either way, and the first row, with its sender address, stays.
    EXPECT_EQ(listing.add(listRow(1, "127.0.2.1"), true), ProbeListing::Outcome::Appended);
    EXPECT_EQ(listing.add(listRow(1, "127.0.2.9"), true), ProbeListing::Outcome::Duplicate);
    EXPECT_EQ(listing.add(listRow(1, "127.0.2.9"), false), ProbeListing::Outcome::Duplicate);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing.rows()[0].field(ColIp), "127.0.2.1");
    // clear forgets the seen MACs, so the same MAC is appended again.
    listing.clear();
    EXPECT_EQ(listing.add(listRow(1, "127.0.2.9"), true), ProbeListing::Outcome::Appended);
}

TEST(ProbeListing, RowsFromBadChecksumsAreCappedAndTheRestCounted)
{
    ProbeListing listing;
    // Answers with a bad checksum beyond kMaxBadChecksumRows are only counted: cap + 5 adds leave
    // cap rows and five left out.
    const size_t cap = ProbeListing::kMaxBadChecksumRows;
    for (size_t i = 0; i < cap + 5; ++i)
        listing.add(listRow(static_cast<int>(i)), false);
    EXPECT_EQ(listing.size(), cap);
    EXPECT_EQ(listing.badChecksumLeftOut(), 5u);
    // A device's own answer with a good checksum is listed whatever came before it.
    EXPECT_EQ(listing.add(listRow(100000), true), ProbeListing::Outcome::Appended);
    // A MAC left out earlier still gets its row from a good answer.
    EXPECT_EQ(listing.add(listRow(static_cast<int>(cap)), true), ProbeListing::Outcome::Appended);
    // That is the cap bad-checksum rows plus the two good answers.
    EXPECT_EQ(listing.size(), cap + 2);
    listing.clear();
    // clear also zeroes the left-out count and empties the listing, so a bad-checksum answer is
    // appended again.
    EXPECT_EQ(listing.badChecksumLeftOut(), 0u);
    EXPECT_EQ(listing.add(listRow(1), false), ProbeListing::Outcome::Appended);
}

TEST(ProbeListing, AFleetOfTwentyThousandIsListedWhole)
{
    ProbeListing listing;
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(listing.add(listRow(i), true), ProbeListing::Outcome::Appended) << i;
    // Every 997th MAC is offered again and must be found as already listed among the 20000.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(listing.add(listRow(i), true), ProbeListing::Outcome::Duplicate) << i;
    EXPECT_EQ(listing.size(), 20000u);
}

}  // namespace
}  // namespace quenda
