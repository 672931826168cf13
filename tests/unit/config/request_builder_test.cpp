/*
 * Tests the request builder. It loads a product's definition file into the parameter model, fills
 * a fake configuration list, and encodes get, set, reboot and monitor requests as bytes. The
 * fixture writes a two-product catalogue and one definition file per product into a temporary
 * directory, and makes every request use transaction id 0x1234. Expected messages are built by
 * hand as a header followed by records; framed then fills in the body length and appends a 16-bit
 * byte-sum checksum in the device's byte order. Most tests first run a whole get so that the model
 * and list are loaded before the request under test.
 */
#include <gtest/gtest.h>

#include "config/product_catalogue.h"
#include "config/request_builder.h"
#include "definition_text.h"
#include "fake_configuration_list.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;
using test::definitionEntry;
using test::definitionText;

// Appears as 0x34, 0x12 in little-endian headers and as 0x12, 0x34 in big-endian ones.
constexpr uint16_t kTransactionId = 0x1234;
constexpr int kPortCount = 5;
// Port rows follow the three System and three Administration rows. Each port has 21 rows, so port
// p starts at row 6 + 21*(p-1); for example, port 2 starts at row 27.
constexpr int kFirstPortRow = 6;

// System rows 0..2, Administration rows 3..5, five ports of 21 rows from row 6: a "FLAG"
// host mode and twenty "int" values each.
std::string builderDefinition()
{
    const test::Names modes{{0, "TCP"}, {1, "UDP"}};
    std::string entries = definitionEntry("1.0.1", "*char", "System", "Name", "R/W", 8) +
                          definitionEntry("1.0.2", "FLAG", "System", "Mode", "R/W", 1, "<none>", {}, modes) +
                          definitionEntry("1.0.3", "int", "System", "Speed", "R/W", 2, "bps") +
                          definitionEntry("2.0.1", "*char", "Administration", "User_Name", "R/W", 8) +
                          definitionEntry("2.0.2", "*char", "Administration", "Password", "R/W", 8) +
                          definitionEntry("2.0.3", "char", "Administration", "Retries", "R/W", 1);
    entries += definitionEntry("5.0.1", "FLAG", "Serial_Port/[inst]", "Host_Mode", "R/W", 1, "<none>", {}, modes);
    for (int w = 2; w <= 21; ++w)
        entries += definitionEntry("5.0." + std::to_string(w), "int", "Serial_Port/[inst]", "Value", "R/W", 2);
    // The first class line covers rows 0..2 with one instance, the second covers rows 3..5, and
    // the third has five instances of the 21 port entries. The remaining seven class lines are
    // written as not in use.
    return definitionText({{1, 0, 2}, {1, 3, 5}, {kPortCount, 6, 26}}, entries);
}

DeviceRow deviceRow(const std::string& productId, const std::string& protocol)
{
    DeviceRow row;
    // The fourth field is the product id matched against the catalogue. The fifth, the firmware,
    // picks the definition file "<product>_<firmware>.dcf". In these tests protocol "1" gives the
    // address-carrying header and "2" the MAC-carrying one.
    row.fields = {"dev", "127.0.0.2", "00:11:22:aa:bb:cc", productId, "1.0", protocol, "", "Quick",
                  std::string(kStatusGetSuccess)};
    return row;
}

uint16_t checksum(const Bytes& bytes)
{
    uint16_t sum = 0;
    for (uint8_t byte : bytes)
        sum = static_cast<uint16_t>(sum + byte);
    return sum;
}

// The message with body length and checksum filled in, as the device reads it.
Bytes framed(Bytes message, size_t bodyLengthAt, ByteOrder order)
{
    // The body length counts from the length field to the end, before the checksum. For the bare
    // 11-byte little-endian header with the field at offset 6, this gives 11 - 6 = 5.
    writeU16(message.data() + bodyLengthAt, static_cast<uint16_t>(message.size() - bodyLengthAt), order);
    // The checksum covers every byte written so far, including the length just filled in.
    appendU16(message, checksum(message), order);
    return message;
}

// Header of a class 0xDA request from a little-endian device with no credentials.
Bytes littleHeader(uint8_t command)
{
    // Bytes 6 and 7 stay zero for framed to fill with the body length, bytes 8 and 9 are the
    // fixture's transaction id in little-endian order, and the last byte is the command.
    return {0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x00, 0x00, 0x34, 0x12, command};
}

class RequestBuilderTest : public ::testing::Test {
protected:
    RequestBuilderTest()
    {
        // Both products get the same definition content, so any difference between "01" and "50"
        // in these tests comes from the product and not from the definition.
        m_dir.write("prodid.ini", "\n[1]\nName : Unit \nID : 01\n\n[2]\nName : BigUnit \nID : 50\n");
        m_dir.write("Unit_1.0.dcf", builderDefinition());
        m_dir.write("BigUnit_1.0.dcf", builderDefinition());
    }

    void getWhole(const DeviceRow& device)
    {
        // Clears the prompter after the loading get, so later checks see only the messages from
        // the request under test.
        ASSERT_TRUE(m_builder.buildGet(device, m_slot, 0));
        m_prompter.clear();
    }

    void modify(int displayRow, const std::string& text)
    {
        m_list.setValue(displayRow, text);
        // Marks the model row behind the display row; set requests carry only marked rows.
        m_model.setModified(m_list.modelRowForDisplayRow(displayRow), true);
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    ParameterModel m_model{m_prompter};
    test::FakeConfigurationList m_list{m_model};
    CredentialSlot m_slot;
    // A constant id supplier makes the request bytes reproducible.
    RequestBuilder m_builder{WorkingDirectory(m_dir.path()), m_model, m_list, m_prompter,
                             [] { return kTransactionId; }};
    const DeviceRow m_little = deviceRow("01", "1");
};

TEST_F(RequestBuilderTest, WholeGetToAnAddressedLittleEndianDevice)
{
    const auto request = m_builder.buildGet(m_little, m_slot, 0);
    ASSERT_TRUE(request);
    // A whole get (filter 0) is the header, command 0xA0 and the bytes 0x01, 0x00, 0x00, 0x00. The
    // body length 9 is 15 bytes minus offset 6.
    const Bytes expected{0x03, 0xA8, 0x16, 0xDA, 0x00, 0x00, 0x09, 0x00, 0x34, 0x12, 0xA0, 0x01, 0x00, 0x00, 0x00};
    Bytes withChecksum = expected;
    appendU16(withChecksum, checksum(expected), ByteOrder::Little);
    EXPECT_EQ(*request, withChecksum);
    // The slot keeps the transaction id in the request's byte order.
    EXPECT_EQ(m_slot.transactionId, (std::array<uint8_t, 2>{0x34, 0x12}));
    // The definition was loaded and the list shows it from "All classes", no detail row for "01".
    EXPECT_EQ(m_model.rowCount(), kFirstPortRow + kPortCount * 21);
    EXPECT_EQ(m_model.classFilterIndex(), 0);
    EXPECT_EQ(m_list.displayRowCount(), m_model.rowCount());
    EXPECT_EQ(m_list.detailRows(), 0);
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_EQ(m_builder.byteOrder(), ByteOrder::Little);
}

TEST_F(RequestBuilderTest, WholeGetToAMacAddressedBigEndianDeviceCarriesCredentials)
{
    m_slot.user = "ab";
    m_slot.password = "c";
    const auto request = m_builder.buildGet(deviceRow("50", "2"), m_slot, 0);
    ASSERT_TRUE(request);
    // The MAC-addressed header carries the six MAC bytes and then each credential as a length byte
    // and its text: 2, 'a', 'b' and then 1, 'c'. The length field moves to offset 16, and the id
    // is written big-endian.
    const Bytes expected = framed({0x03, 0xA8, 0x16, 0xDB, 0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0x02, 0x02, 'a', 'b',
                                   0x01, 'c', 0x00, 0x00, 0x12, 0x34, 0xA0, 0x01, 0x00, 0x00, 0x00},
                                  16, ByteOrder::Big);
    EXPECT_EQ(*request, expected);
    // The body length here is 9, big-endian: 25 bytes before the checksum minus offset 16.
    EXPECT_EQ((*request)[16], 0x00);
    EXPECT_EQ((*request)[17], 0x09);
    EXPECT_EQ(m_slot.transactionId, (std::array<uint8_t, 2>{0x12, 0x34}));
    // Product "50" gets one detail row appended after the loaded rows, while product "01" in the
    // first test gets none.
    EXPECT_EQ(m_list.detailRows(), 1);
    EXPECT_EQ(m_list.modelRowForDisplayRow(m_list.displayRowCount() - 1), -1);
    EXPECT_EQ(m_builder.productIdNumber(), 50);
}

TEST_F(RequestBuilderTest, UnsupportedDeviceIsReportedAndStillAskedForEverything)
{
    getWhole(m_little);
    const auto request = m_builder.buildGet(deviceRow("07", "1"), m_slot, 0);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "The selected device is not supported by this application!!");
    EXPECT_EQ(m_prompter.messages()[0].icon, MessageIcon::Error);
    ASSERT_TRUE(request);
    // ID "07" is not in the catalogue, so an error is shown, yet a whole get of 15 bytes plus the
    // 2-byte checksum is still returned.
    EXPECT_EQ(request->size(), 17u);
    EXPECT_EQ(m_list.clears(), 1);  // nothing loaded: the list of the earlier get stays
}

TEST_F(RequestBuilderTest, ClassGetOfAListedProductAppendsTheDetailRowAgain)
{
    const DeviceRow big = deviceRow("50", "1");
    getWhole(big);
    // Narrows the list to the three Administration rows. The class get then appends the detail row
    // again, giving four display rows.
    m_list.showFrom(3, 3);
    ASSERT_TRUE(m_builder.buildGet(big, m_slot, 2));
    EXPECT_EQ(m_list.displayRowCount(), 4);
    EXPECT_EQ(m_list.detailRows(), 1);
}

TEST_F(RequestBuilderTest, OverfullCatalogueIsReportedNamingTheFile)
{
    std::string catalogue;
    // Writes kCapacity + 1 entries, one more than the catalogue keeps. The get still proceeds
    // using the first "01" entry.
    for (int i = 0; i <= ProductCatalogue::kCapacity; ++i)
        catalogue += "\n[" + std::to_string(i) + "]\nName : Unit \nID : 01\n";
    m_dir.write("prodid.ini", catalogue);
    ASSERT_TRUE(m_builder.buildGet(m_little, m_slot, 0));
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text,
              "The product catalogue holds more than 5000 products; the rest are not read.\n" +
                  m_dir.file("prodid.ini"));
    // Overflow is only a warning: the whole definition is still loaded.
    EXPECT_EQ(m_model.rowCount(), kFirstPortRow + kPortCount * 21);
}

TEST_F(RequestBuilderTest, MissingDefinitionFileSendsNothing)
{
    DeviceRow device = m_little;
    // With firmware "3.7" the builder looks for Unit_3.7.dcf, which the fixture never wrote.
    // buildGet returns nothing and the list stays empty.
    device.setField(ColFirmware, "3.7");
    EXPECT_FALSE(m_builder.buildGet(device, m_slot, 0));
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "Can't find configuration file! \n" + m_dir.file("Unit_3.7.dcf"));
    EXPECT_EQ(m_list.displayRowCount(), 0);
}

TEST_F(RequestBuilderTest, ClassGetAsksForEveryRowOfTheEntry)
{
    getWhole(m_little);
    const auto request = m_builder.buildGet(m_little, m_slot, 2);  // Administration, rows 3..5
    ASSERT_TRUE(request);
    Bytes expected = littleHeader(0xA0);
    for (uint8_t w : {1, 2, 3})
        expected.insert(expected.end(), {0x03, 0x02, 0x01, w, 0x00, 0x00});
    EXPECT_EQ(*request, framed(expected, 6, ByteOrder::Little));
    // Everything fit in one message, so there is nothing to resume.
    EXPECT_EQ(m_builder.resumeRow(), 0);
}

Bytes portRecordRequest(int firstRow, int lastRow)
{
    Bytes expected = littleHeader(0xA0);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Row 6 + 21*(p-1) + (w-1) is port p, entry w. For example, row 27 is port 2, entry 1,
        // written as 5, 2, 1.
        const auto port = static_cast<uint8_t>((row - kFirstPortRow) / 21 + 1);
        const auto w = static_cast<uint8_t>((row - kFirstPortRow) % 21 + 1);
        expected.insert(expected.end(), {0x03, 0x05, port, w, 0x00, 0x00});
    }
    return framed(expected, 6, ByteOrder::Little);
}

TEST_F(RequestBuilderTest, ClassGetPastTheSizeLimitResumesAtTheRowThatCrossedIt)
{
    getWhole(m_little);
    // 11 header bytes and 6 bytes a record: the 85th record takes the message past 520 bytes.
    const auto first = m_builder.buildGet(m_little, m_slot, 3);
    ASSERT_TRUE(first);
    // The crossing record is the 85th, at row 90, and it is still sent: 11 + 84*6 = 515 fits,
    // while 11 + 85*6 = 521 does not. resumeRow 84 counts from the class's first row.
    const int crossing = kFirstPortRow + 84;
    EXPECT_EQ(*first, portRecordRequest(kFirstPortRow, crossing));
    EXPECT_EQ(first->size(), 11u + 85 * 6 + 2);
    EXPECT_EQ(m_builder.resumeRow(), 84);

    // Passing the resume row back starts the follow-up at row 90 again, so that row is asked for
    // twice. This message covers rows 90..110, and resumeRow returns to 0.
    const auto followUp = m_builder.buildGet(m_little, m_slot, 3, {m_builder.resumeRow(), false});
    ASSERT_TRUE(followUp);
    EXPECT_EQ(*followUp, portRecordRequest(crossing, kFirstPortRow + kPortCount * 21 - 1));
    EXPECT_EQ(m_builder.resumeRow(), 0);
}

TEST_F(RequestBuilderTest, PortModeAsksForTheTwentyOneRowsOfThePort)
{
    getWhole(m_little);
    m_model.setClassFilterIndex(3);
    // In port mode the third argument is a port number, so 2 asks for port 2, rows 27..47.
    const auto request = m_builder.buildGet(m_little, m_slot, 2, {0, true});
    ASSERT_TRUE(request);
    EXPECT_EQ(*request, portRecordRequest(kFirstPortRow + 21, kFirstPortRow + 41));
    // A port past the last one asks for no rows.
    for (int port : {kPortCount + 1, 1 << 30, -(1 << 30)}) {
        const auto beyond = m_builder.buildGet(m_little, m_slot, port, {0, true});
        ASSERT_TRUE(beyond);
        // Port 6, a large positive number and a large negative one all give the bare header rather
        // than a failure.
        EXPECT_EQ(*beyond, framed(littleHeader(0xA0), 6, ByteOrder::Little));
    }
}

TEST_F(RequestBuilderTest, SetWithoutModifiedRowsHasOnlyTheHeader)
{
    getWhole(m_little);
    const auto request = m_builder.buildSet(m_little, m_slot);
    ASSERT_TRUE(request);
    // Command 0xB0 marks a set; with nothing marked, the message is only the header and the
    // checksum.
    EXPECT_EQ(*request, framed(littleHeader(0xB0), 6, ByteOrder::Little));
    EXPECT_EQ((*request)[6], 5);
}

TEST_F(RequestBuilderTest, SetCarriesTheMarkedRowsWithTheirValues)
{
    getWhole(m_little);
    modify(1, "Nothing like it");  // "FLAG" without a matching name: identifier and size only
    modify(2, "9600  bps");
    m_list.setValue(0, "unmarked");
    const auto request = m_builder.buildSet(m_little, m_slot);
    ASSERT_TRUE(request);
    Bytes expected = littleHeader(0xB0);
    // Row 1 is "1.1.2" with size 1 written as 0x01, 0x00 and no value bytes.
    expected.insert(expected.end(), {0x03, 0x01, 0x01, 0x02, 0x01, 0x00});
    // Speed is "1.1.3" with size 2. The text "9600  bps" reads as 9600 = 0x2580 and is written
    // little-endian as 0x80, 0x25.
    expected.insert(expected.end(), {0x03, 0x01, 0x01, 0x03, 0x02, 0x00, 0x80, 0x25});
    EXPECT_EQ(*request, framed(expected, 6, ByteOrder::Little));
    // No credential row was marked, so no change is pending.
    EXPECT_FALSE(m_builder.credentialChange().pending);
}

TEST_F(RequestBuilderTest, SetOfUserNameAndPasswordNotesTheCredentialChange)
{
    getWhole(m_little);
    // Display row 3 is User_Name, "2.1.1". Marking it records the new user with an empty password.
    modify(3, "operator");
    ASSERT_TRUE(m_builder.buildSet(m_little, m_slot));
    EXPECT_TRUE(m_builder.credentialChange().pending);
    EXPECT_EQ(m_builder.credentialChange().user, "operator");
    EXPECT_EQ(m_builder.credentialChange().password, "");

    // Clearing first shows that the password change is recorded on its own.
    m_builder.clearCredentialChange();
    modify(4, "s3cret");
    modify(5, "3");  // 2.1.3 is not a credential
    ASSERT_TRUE(m_builder.buildSet(m_little, m_slot));
    EXPECT_TRUE(m_builder.credentialChange().pending);
    EXPECT_EQ(m_builder.credentialChange().password, "s3cret");
}

Bytes intSetRequest(const std::vector<int>& rows)
{
    Bytes expected = littleHeader(0xB0);
    for (int row : rows) {
        const auto port = static_cast<uint8_t>((row - kFirstPortRow) / 21 + 1);
        const auto w = static_cast<uint8_t>((row - kFirstPortRow) % 21 + 1);
        // Each int record is "5.port.w", then size 2 as 0x02, 0x00, then 7 in two little-endian
        // bytes.
        expected.insert(expected.end(), {0x03, 0x05, port, w, 0x02, 0x00, 0x07, 0x00});
    }
    return framed(expected, 6, ByteOrder::Little);
}

TEST_F(RequestBuilderTest, SetPastTheSizeLimitResumesAtTheNextDisplayRow)
{
    getWhole(m_little);
    std::vector<int> intRows;
    // Skips the first row of each port, the "FLAG" host mode, so 5 * 20 = 100 int rows are marked.
    for (int row = kFirstPortRow; row < m_model.rowCount(); ++row)
        if ((row - kFirstPortRow) % 21 != 0) {
            modify(row, "7");
            intRows.push_back(row);
        }
    // 11 header bytes and 8 bytes a record: the 64th record takes the message past 520 bytes.
    const auto first = m_builder.buildSet(m_little, m_slot);
    ASSERT_TRUE(first);
    // 11 + 63*8 = 515 fits and 11 + 64*8 = 523 does not, yet the 64th record is still sent. It is
    // row 73, so resumeRow points to the next display row, 74, and not to the crossing row as in
    // the class get.
    const std::vector<int> firstPart(intRows.begin(), intRows.begin() + 64);
    EXPECT_EQ(*first, intSetRequest(firstPart));
    EXPECT_EQ(m_builder.resumeRow(), firstPart.back() + 1);

    // The device acknowledged the first part: its rows lose their marks.
    for (int row = 0; row < m_builder.resumeRow(); ++row)
        m_model.setModified(row, false);
    // With rows below 74 unmarked, the follow-up carries the remaining 36 int rows. That is 11 +
    // 36*8 = 299 bytes before the checksum, so it fits in one message.
    const auto followUp = m_builder.buildSet(m_little, m_slot);
    ASSERT_TRUE(followUp);
    EXPECT_EQ(*followUp, intSetRequest(std::vector<int>(intRows.begin() + 64, intRows.end())));
    EXPECT_EQ(m_builder.resumeRow(), 0);
}

TEST_F(RequestBuilderTest, SetStopsAtTheDetailRow)
{
    const DeviceRow big = deviceRow("50", "1");
    getWhole(big);
    ASSERT_EQ(m_list.detailRows(), 1);
    // The last model row is port 5's last int. The set sends that one 8-byte record and reaches
    // the detail row right after it, so resumeRow stays 0.
    modify(static_cast<int>(m_model.rowCount()) - 1, "7");
    const auto request = m_builder.buildSet(big, m_slot);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->size(), 11u + 8 + 2);
    EXPECT_EQ(m_builder.resumeRow(), 0);
}

TEST_F(RequestBuilderTest, RebootRequest)
{
    const auto request = m_builder.buildReboot(m_little, m_slot);
    ASSERT_TRUE(request);
    Bytes expected = littleHeader(0xF0);
    // A reboot is the header, command 0xF0 and three zero bytes.
    expected.insert(expected.end(), {0x00, 0x00, 0x00});
    EXPECT_EQ(*request, framed(expected, 6, ByteOrder::Little));
}

TEST_F(RequestBuilderTest, MonitorRequestsUseTheMonitorClass)
{
    m_slot.user = "u";
    const DeviceRow device = deviceRow("50", "2");
    const auto list = m_builder.buildPortList(device, m_slot);
    ASSERT_TRUE(list);
    // Monitor requests use class 0xDD with the MAC, then 1, 'u' and a zero length byte for the
    // empty password. The body length field sits at offset 13.
    const Bytes header{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0x01, 'u', 0x00, 0x00, 0x00};
    Bytes expectedList = header;
    // The port list carries the fixture's id and command 0xD4. Its body length is 7, which is 20
    // bytes minus offset 13.
    expectedList.insert(expectedList.end(), {0x12, 0x34, 0xD4, 0x00, 0x00});
    EXPECT_EQ(*list, framed(expectedList, 13, ByteOrder::Big));
    EXPECT_EQ((*list)[14], 7);
    EXPECT_EQ(m_builder.monitorProductIdNumber(), 50);

    const auto status = m_builder.buildPortStatus(device, m_slot, "3");
    ASSERT_TRUE(status);
    Bytes expectedStatus = header;
    // The port status request carries id 0x1388 rather than the fixture's id, and the slot takes
    // it over. Port "3" is written as the byte 0x03 after command 0xD6.
    expectedStatus.insert(expectedStatus.end(), {0x13, 0x88, 0xD6, 0x03, 0x00});
    EXPECT_EQ(*status, framed(expectedStatus, 13, ByteOrder::Big));
    EXPECT_EQ(m_slot.transactionId, (std::array<uint8_t, 2>{0x13, 0x88}));
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(RequestBuilderTest, MonitorRequestsStopForUnsupportedDevices)
{
    // An unknown product stops both monitor requests, each with one error message, whereas
    // buildGet still returns a request.
    EXPECT_FALSE(m_builder.buildPortList(deviceRow("77", "1"), m_slot));
    EXPECT_FALSE(m_builder.buildPortStatus(deviceRow("77", "1"), m_slot, "1"));
    ASSERT_EQ(m_prompter.messages().size(), 2u);
    EXPECT_EQ(m_prompter.messages()[1].text, "The selected device is not supported by this application!!");
}

TEST(RequestFrameTest, OverlongCredentialsAreCutToWhatALengthByteSays)
{
    // A 300-character user is cut to 255 so that its length fits one byte. The password length
    // then follows at offset 4 + 1 + 255.
    RequestFrame frame(RequestHeader{MessageClass::ByIp, MacBytes{}, std::string(300, 'u'), "p", ByteOrder::Little});
    const Bytes bytes = frame.finish();
    EXPECT_EQ(bytes[4], 255);
    EXPECT_EQ(bytes[4 + 1 + 255], 1);
}

TEST(RequestFrameTest, DefaultTransactionIdsStayInRangeAndDifferBetweenGenerators)
{
    for (int i = 0; i < 1000; ++i) {
        // Ids from the process-wide generator must stay between 10 and 64009.
        const uint16_t id = nextProcessTransactionId();
        EXPECT_GE(id, 10);
        EXPECT_LT(id, 64010);
    }
    // Each generator is seeded from the system's entropy source: two runs of the program
    // do not draw the same sequence (eight equal draws by chance are out of reach).
    TransactionIdGenerator first;
    TransactionIdGenerator second;
    std::vector<uint16_t> a, b;
    for (int i = 0; i < 8; ++i) {
        a.push_back(first.next());
        b.push_back(second.next());
    }
    EXPECT_NE(a, b);
}

TEST(AppendIdentifierTest, WritesCountAndLowBytes)
{
    Bytes out;
    appendIdentifier(out, "2.1.5");
    appendIdentifier(out, "0");
    appendIdentifier(out, "1.300");
    // Each identifier is written as its part count and then each part's low byte, so 300 becomes
    // 300 - 256 = 44.
    EXPECT_EQ(out, (Bytes{3, 2, 1, 5, 1, 0, 2, 1, 44}));
}

}  // namespace
}  // namespace quenda
