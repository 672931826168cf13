// Response handling of the management session, fed with hand-made responses. The requests go
// to an address in 127.0.0.0/8 inside the test's own network namespace, where nobody answers.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "app/console.h"
#include "config/value_codec.h"
#include "inventory/credential_store.h"
#include "protocol/network_interfaces.h"
#include "support/operation_end_waiter.h"
#include "support/recording_prompter.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"

using namespace quenda;

namespace {

using Bytes = std::vector<uint8_t>;
// Every request carries this id, because SetUp gives makeManagementSession a generator that always
// returns it. response() defaults to it so that answers match.
constexpr uint16_t kTransactionId = 0x1234;
constexpr auto kMac = "00:0a:0b:0c:0d:0e";
constexpr auto kDeviceAddress = "127.0.0.9";
// Engine timings passed to the session; the tests that wait for a time-out depend on them.
constexpr EngineTimings kFast{300, 300, 300, 300, 300, 20, 20, 10};

// A response of class 0xDA in low-byte-first order (product id below 50).
Bytes response(uint8_t code, const Bytes& data, const std::string& user = "admin",
               const std::string& password = "secret", uint16_t transactionId = kTransactionId, int checksumError = 0)
{
    // Fixed leading bytes, then the echoed user and password, each after a one-byte length.
    Bytes bytes{0x03, 0xA8, 0x16, 0xDA, static_cast<uint8_t>(user.size())};
    bytes.insert(bytes.end(), user.begin(), user.end());
    bytes.push_back(static_cast<uint8_t>(password.size()));
    bytes.insert(bytes.end(), password.begin(), password.end());
    // The body length is the data plus 5. It and the transaction id are written low byte first.
    const auto bodyLength = static_cast<uint16_t>(5 + data.size());
    appendU16(bytes, bodyLength, ByteOrder::Little);
    appendU16(bytes, transactionId, ByteOrder::Little);
    bytes.push_back(code);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The checksum is the 16-bit wrapping sum of every byte before it. checksumError is added
    // afterwards, so 1 makes the sent value one more than the computed one.
    uint16_t sum = 0;
    for (uint8_t byte : bytes)
        sum = static_cast<uint16_t>(sum + byte);
    appendU16(bytes, static_cast<uint16_t>(sum + checksumError), ByteOrder::Little);
    return bytes;
}

// A monitor response (class 0xDD) in low-byte-first order: the port byte, then text records
// read by the counter rule (L counts down to 2).
Bytes monitorResponse(uint8_t code, uint8_t portByte, const std::vector<std::string>& texts, uint16_t transactionId,
                      uint8_t lastMacByte = 0x0E)
{
    // From the fifth byte on, the header carries 00 0A 0B 0C 0D and lastMacByte, which with the
    // default 0x0E is kMac. The credentials are fixed at admin and secret.
    Bytes bytes{0x03, 0xA8, 0x16, 0xDD, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, lastMacByte, 5, 'a', 'd', 'm', 'i', 'n',
                6, 's', 'e', 'c', 'r', 'e', 't'};
    // Counts 2 plus each text's length byte and text. For Status and Host Mode that is 2 + 7 + 10
    // = 19.
    uint16_t bodyLength = 2;
    for (const std::string& text : texts)
        bodyLength = static_cast<uint16_t>(bodyLength + 1 + text.size());
    appendU16(bytes, bodyLength, ByteOrder::Little);
    appendU16(bytes, transactionId, ByteOrder::Little);
    bytes.push_back(code);
    // The port byte follows the code. For a port list it sets the number of rows; for a status
    // answer it picks the port.
    bytes.push_back(portByte);
    for (const std::string& text : texts) {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    uint16_t sum = 0;
    for (uint8_t byte : bytes)
        sum = static_cast<uint16_t>(sum + byte);
    appendU16(bytes, sum, ByteOrder::Little);
    return bytes;
}

QByteArray datagram(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

class ManagementSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped data supplies the parameter definitions that fill the configuration list.
        test::copyShippedData(dir.path());
        console = std::make_unique<Console>(WorkingDirectory(dir.path()), prompter, [] { return false; });
        // The only device row; its address and MAC are the ones deliver answers from and
        // monitorResponse names.
        console->devices().appendRow(DeviceRow{{"lab", "127.0.0.9", kMac, "03", "2.1", "1", "1", "Quick", ""}});
        session = makeManagementSession(console->managementParts(), kFast, [] { return kTransactionId; });
        // Created before any operation is requested, so it sees every end the engine announces.
        ended = std::make_unique<test::OperationEndWaiter>(session->engine());
    }

    // An answer from the device's own address.
    void deliver(const Bytes& bytes) { session->handleDatagram(datagram(bytes), QHostAddress(kDeviceAddress)); }

    // Waits for the engine to announce that an operation of this type ended, and says how.
    std::optional<OperationOutcome> waitForEnd(Operation operation) { return ended->waitFor(operation); }

    // Stores admin and secret for kMac before selection. Selecting the row then finds them and
    // sets STATUS_CORRECT_ID instead of prompting.
    void storeCredentials()
    {
        CredentialStore store(dir.file("pwd.ini"), prompter);
        store.load();
        store.append("00:0A:0B:0C:0D:0E", "admin", "secret");
    }

    void selectDevice() { console->deviceList().select(0); }

    // The record of the whole table: every row's value at its definition size, with the given
    // texts; its value length counts all of them.
    Bytes wholeTable(const std::map<std::string, std::string>& texts)
    {
        // The first byte comes from the code; bytes 2 and 3 are placeholders that receive the
        // record length at the end.
        Bytes record{0x01, 0x00, 0x00, 0x00};
        const ParameterModel& model = session->parameters();
        for (int row = 0; row < model.rowCount(); ++row) {
            const ParameterRecord& parameter = model.record(row);
            const auto text = texts.find(parameter.identifier);
            Bytes value;
            if (text != texts.end()) {
                // Encoded values start with two bytes that the table record leaves out, so those
                // are cut off.
                ValueCodec::encode(value, text->second, parameter, model.valueNames(row), ByteOrder::Little);
                value.erase(value.begin(), value.begin() + 2);
            }
            // Each value takes exactly its definition size, padded with zeros or cut. Parameters
            // not given are all zeros.
            value.resize(static_cast<size_t>(parameter.size), 0);
            record.insert(record.end(), value.begin(), value.end());
        }
        // The length excludes the four leading bytes: values totalling 200 bytes make a 204-byte
        // record that stores 200.
        writeU16(&record[2], static_cast<uint16_t>(record.size() - 4), ByteOrder::Little);
        return record;
    }

    int displayRowOf(const std::string& identifier)
    {
        // Display rows start at the list's firstModelRow, so a model row is shifted down by it.
        return session->parameters().findRowByIdentifier(identifier) - session->configurationList().firstModelRow();
    }

    QString valueOf(const std::string& identifier) { return session->configurationList().value(displayRowOf(identifier)); }

    void readDevice()
    {
        storeCredentials();
        selectDevice();
        ASSERT_EQ(session->requestOperation(Operation::Get), 1);
        deliver(response(0xA2, wholeTable({{"1.1.3", "lab one"}, {"2.1.1", "admin"}})));
        ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
        ASSERT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_GET_SUCCESS");
        // Cleared so that later checks count only the prompts that follow the read.
        prompter.clear();
    }

    test::TempDir dir;
    test::RecordingPrompter prompter;
    std::unique_ptr<Console> console;
    std::unique_ptr<ManagementSession> session;
    std::unique_ptr<test::OperationEndWaiter> ended;
};

TEST_F(ManagementSessionTest, FullGetShowsValuesAndSucceeds)
{
    storeCredentials();
    selectDevice();
    ASSERT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_CORRECT_ID");
    ASSERT_EQ(session->requestOperation(Operation::Get), 1);
    // The console stays busy from the request until the engine announces the end.
    EXPECT_TRUE(console->isBusy());
    EXPECT_GT(session->configurationList().displayRowCount(), 20) << "the definition file was loaded";

    // A response with another transaction id is dropped.
    deliver(response(0xA2, wholeTable({}), "admin", "secret", 0x4321));
    // The unchanged status shows that the answer with the wrong id was dropped.
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_CORRECT_ID");

    deliver(response(0xA2, wholeTable({{"1.1.3", "lab one"}, {"1.1.6", "3600"}})));
    EXPECT_EQ(valueOf("1.1.3"), "lab one");
    // The shown value has the parameter's unit appended after two spaces.
    EXPECT_EQ(valueOf("1.1.6"), "3600  sec");
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_GET_SUCCESS");
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    EXPECT_TRUE(session->engine().isIdle());
    EXPECT_FALSE(console->isBusy());
    EXPECT_FALSE(session->configurationList().isStale());
    // No prompt of any kind was raised during the whole get.
    for (const auto& entry : prompter.entries())
        ADD_FAILURE() << "unexpected message: [" << entry.caption << "] " << entry.text;
}

TEST_F(ManagementSessionTest, OnlyTheAnswerOfTheDeviceAskedIsTaken)
{
    // A second row gives the table a spare credential slot, which never carried a request.
    console->devices().appendRow(DeviceRow{{"spare", "127.0.0.10", "00:0a:0b:0c:0d:0f", "03", "2.1", "1", "1", "Quick", ""}});
    storeCredentials();
    selectDevice();
    ASSERT_EQ(session->requestOperation(Operation::Get), 1);
    // Right id and right MAC; only the sender address or the id is wrong in the two deliveries
    // below.
    const Bytes forged = response(0xA2, wholeTable({{"1.1.3", "forged"}}));
    // The right id, from another address of this host.
    session->handleDatagram(datagram(forged), QHostAddress("127.0.0.66"));
    // From the device's address, but with the id 0 of the spare slot.
    deliver(response(0xA2, wholeTable({{"1.1.3", "forged"}}), "admin", "secret", 0));
    // Neither answer was taken: the status and the value are untouched.
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_CORRECT_ID");
    EXPECT_NE(valueOf("1.1.3"), "forged");

    deliver(response(0xA2, wholeTable({{"1.1.3", "lab one"}})));
    EXPECT_EQ(valueOf("1.1.3"), "lab one");
    EXPECT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
}

TEST_F(ManagementSessionTest, BroadcastAnswerMustNameTheDevicesMac)
{
    // Protocol 2 with search type probe sends the request by broadcast, as the interface test
    // below checks. The answer is then matched by the MAC it names, not by its sender.
    console->devices().setField(0, ColProtocol, "2");
    console->devices().setField(0, ColSearchType, "probe");
    storeCredentials();
    selectDevice();
    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    // Last MAC byte 0x99 names another device, so the answer is dropped even though the id
    // matches.
    session->handleDatagram(datagram(monitorResponse(0xD5, 2, {}, kTransactionId, 0x99)), QHostAddress("127.0.0.66"));
    EXPECT_EQ(session->monitorTable().rowCount(), 0) << "another device's answer";
    session->handleDatagram(datagram(monitorResponse(0xD5, 2, {}, kTransactionId)), QHostAddress("127.0.0.66"));
    EXPECT_EQ(session->monitorTable().rowCount(), 2) << "any address, the device's MAC";
}

TEST_F(ManagementSessionTest, GetChecksumErrorIsShownAndValuesKept)
{
    storeCredentials();
    selectDevice();
    session->requestOperation(Operation::Get);
    const Bytes bad = response(0xA2, wholeTable({{"1.1.3", "x"}}), "admin", "secret", kTransactionId, 1);
    // The checksum as sent; the expected text shows the computed value, one less.
    const uint16_t received = readU16(&bad[bad.size() - 2], ByteOrder::Little);
    deliver(bad);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].caption, "Error");
    EXPECT_EQ(prompter.messages()[0].text,
              "cal : " + std::to_string(received - 1) + " recv : " + std::to_string(received) + " ");
    // Values and the success status still come from the datagram despite the error notice.
    EXPECT_EQ(valueOf("1.1.3"), "x");
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_GET_SUCCESS");
}

TEST_F(ManagementSessionTest, UnknownParameterEndsTheDatagram)
{
    storeCredentials();
    selectDevice();
    session->requestOperation(Operation::Get);
    // The get does not reach success, so the status stays STATUS_CORRECT_ID.
    deliver(response(0xA2, {0x03, 0x63, 0x01, 0x01, 0x01, 0x00, 0x07}));
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_CORRECT_ID");
}

TEST_F(ManagementSessionTest, RecordsLongerThanTheDatagramReportALengthError)
{
    storeCredentials();
    selectDevice();
    session->requestOperation(Operation::Get);
    Bytes table = wholeTable({});
    // Halving the table leaves its stated length longer than the bytes that follow.
    table.resize(table.size() / 2);
    deliver(response(0xA2, table));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].text, "Message length error");
}

TEST_F(ManagementSessionTest, TypedCredentialsAreStoredOnlyWhenEchoed)
{
    // With nothing stored, selecting the row asks the prompter and takes the queued credentials.
    prompter.queueCredentials(Credentials{"admin", "typed"});
    selectDevice();
    ASSERT_EQ(console->credentialSlots().first().password, "typed");
    EXPECT_EQ(dir.read("pwd.ini"), "");
    session->requestOperation(Operation::Get);
    deliver(response(0xA2, wholeTable({}), "admin", "other"));
    EXPECT_EQ(dir.read("pwd.ini"), "") << "the device echoed other credentials";
    session->requestOperation(Operation::Get);
    // The echo now matches the typed credentials, and only then are they written to pwd.ini.
    deliver(response(0xA2, wholeTable({}), "admin", "typed"));
    CredentialStore store(dir.file("pwd.ini"), prompter);
    store.load();
    // The stored entry for the MAC is found at index 0.
    EXPECT_EQ(store.find("00:0A:0B:0C:0D:0E"), 0);
}

TEST_F(ManagementSessionTest, RefusalOpensThePromptAndGetsAgain)
{
    storeCredentials();
    selectDevice();
    QSignalSpy sent(&session->engine(), &RequestEngine::requestSent);
    session->requestOperation(Operation::Get);
    // Queued before the refusal, so the prompt that the refusal opens returns these credentials.
    prompter.queueCredentials(Credentials{"admin", "new"});
    deliver(response(0xC0, {}));
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].kind, test::RecordingPrompter::Kind::Credentials);
    EXPECT_TRUE(prompter.entries()[0].refused);
    EXPECT_EQ(prompter.entries()[0].caption, "[lab : 127.0.0.9] Enter Device Password");
    EXPECT_EQ(console->credentialSlots().first().password, "new");
    // One send for the first get, one for its repeat with the new password.
    EXPECT_EQ(sent.count(), 2) << "the get was repeated with the new credentials";

    // Cancelled: the row stays without credentials and nothing more is sent.
    deliver(response(0xC0, {}));
    EXPECT_EQ(console->selectedDevice()->field(ColStatus), "STATUS_EMPTY_ID");
    EXPECT_EQ(sent.count(), 2);
}

TEST_F(ManagementSessionTest, SetAcknowledgedAsksToRebootThenReboots)
{
    readDevice();
    ConfigurationListModel& list = session->configurationList();
    list.markModified(displayRowOf("1.1.3"));
    list.setValueByDisplayRow(displayRowOf("1.1.3"), "renamed");
    prompter.queueAnswer(Answer::Ok);  // Set Confirm
    ASSERT_EQ(session->requestOperation(Operation::Set), 1);
    prompter.queueAnswer(Answer::Ok);  // reboot now?
    prompter.queueAnswer(Answer::Ok);  // Reboot Confirm of the reboot request
    // The acknowledgement clears the modified mark and asks whether to reboot. The two Ok answers
    // confirm and start the reboot request.
    deliver(response(0xB2, {}));
    EXPECT_FALSE(list.isModified(displayRowOf("1.1.3")));
    // Prompts in order: Set Confirm, the reboot question, Reboot Confirm.
    ASSERT_EQ(prompter.entries().size(), 3u);
    EXPECT_EQ(prompter.entries()[1].caption, "Reboot Confirm");
    EXPECT_EQ(prompter.entries()[1].text,
              "Parameter values updated !\nYou have to reboot device(s) to apply changes.\nDo you want to reboot "
              "device(s) now?");
    EXPECT_EQ(session->engine().currentOperation(), static_cast<int>(Operation::Reboot));
    // The reboot answer ends with a Done message and frees the console.
    deliver(response(0xFF, {}));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].caption, "Done");
    EXPECT_EQ(prompter.messages()[0].text, "Shut down completed!. Now rebooting...");
    EXPECT_FALSE(console->isBusy());
}

TEST_F(ManagementSessionTest, LateSetResponseChangesNothing)
{
    readDevice();
    session->configurationList().markModified(displayRowOf("1.1.3"));
    prompter.queueAnswer(Answer::Ok);
    session->requestOperation(Operation::Set);
    // Nobody answers, so the set ends by its timer and shows one time-out message.
    ASSERT_EQ(waitForEnd(Operation::Set), OperationOutcome::TimedOut);
    ASSERT_EQ(prompter.messages().size(), 1u) << "the set time-out message";
    // An acknowledgement after the time-out is not applied. The mark stays, and only Set Confirm
    // and the time-out message are in the entries.
    deliver(response(0xB2, {}));
    EXPECT_TRUE(session->configurationList().isModified(displayRowOf("1.1.3")));
    EXPECT_EQ(prompter.entries().size(), 2u) << "no reboot question";
}

TEST_F(ManagementSessionTest, RefusalAfterPasswordChangeKeepsTheNewPassword)
{
    readDevice();
    ConfigurationListModel& list = session->configurationList();
    // Acknowledging this change puts "changed" into the credential slot and into pwd.ini, as
    // checked at the end. Cancel skips the reboot.
    list.markModified(displayRowOf("2.1.2"));
    list.setValueByDisplayRow(displayRowOf("2.1.2"), "changed");
    prompter.queueAnswer(Answer::Ok);
    session->requestOperation(Operation::Set);
    prompter.queueAnswer(Answer::Cancel);  // no reboot now
    deliver(response(0xB2, {}));
    QSignalSpy sent(&session->engine(), &RequestEngine::requestSent);
    session->requestOperation(Operation::Get);
    // The refused get is sent once more with the slot's password, without a prompt, and then ends
    // Refused.
    deliver(response(0xC0, {}));
    EXPECT_EQ(sent.count(), 2) << "the get is repeated without asking";
    EXPECT_EQ(waitForEnd(Operation::Get), OperationOutcome::Refused);
    EXPECT_TRUE(std::none_of(prompter.entries().begin(), prompter.entries().end(),
                             [](const auto& e) { return e.kind == test::RecordingPrompter::Kind::Credentials; }));
    EXPECT_EQ(console->credentialSlots().first().password, "changed");
    CredentialStore store(dir.file("pwd.ini"), prompter);
    store.load();
    EXPECT_EQ(store.get(0)->password, "changed");
}

TEST_F(ManagementSessionTest, RefusedRebootEndsTheRebootWithItsTimer)
{
    // The password is changed by a set; the reboot that follows still carries the old one,
    // and the device refuses it.
    readDevice();
    ConfigurationListModel& list = session->configurationList();
    list.markModified(displayRowOf("2.1.2"));
    list.setValueByDisplayRow(displayRowOf("2.1.2"), "changed");
    prompter.queueAnswer(Answer::Ok);  // Set Confirm
    session->requestOperation(Operation::Set);
    prompter.queueAnswer(Answer::Ok);  // reboot now?
    prompter.queueAnswer(Answer::Ok);  // Reboot Confirm
    deliver(response(0xB2, {}));
    ASSERT_EQ(waitForEnd(Operation::Set), OperationOutcome::Answered);
    ASSERT_TRUE(session->engine().isCurrent(Operation::Reboot));

    // The reboot is refused: it ends Refused, its timer stops, and a get starts with the changed
    // password.
    deliver(response(0xC0, {}));
    EXPECT_EQ(waitForEnd(Operation::Reboot), OperationOutcome::Refused);
    EXPECT_FALSE(session->engine().isTimerActive(Operation::Reboot));
    EXPECT_TRUE(session->engine().isCurrent(Operation::Get)) << "the device is read again with the new password";
    EXPECT_EQ(console->credentialSlots().first().password, "changed");

    // The repeated get times out here (nobody answers); no reboot time-out follows it.
    EXPECT_EQ(waitForEnd(Operation::Get), OperationOutcome::TimedOut);
    EXPECT_TRUE(session->engine().isIdle());
    // No message begins with the reboot time-out text.
    for (const auto& message : prompter.messages())
        EXPECT_NE(message.text.rfind("No response to reboot command", 0), 0u) << message.text;
}

TEST_F(ManagementSessionTest, MonitorResponsesFillTheTableAndThePortCount)
{
    storeCredentials();
    selectDevice();
    MonitorTableModel& table = session->monitorTable();

    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    // Port byte 2 with no texts gives two rows and only the index column.
    deliver(monitorResponse(0xD5, 2, {}, kTransactionId));
    EXPECT_EQ(table.columnNames(), QStringList{"Port Index"}) << "L equal to 2 carries no names";
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(console->selectedDevice()->field(ColPortCount), "2");

    session->requestOperation(Operation::MonitorPortList);
    // The names that are given become the columns after Port Index.
    deliver(monitorResponse(0xD5, 2, {"Status", "Host Mode"}, kTransactionId));
    EXPECT_EQ(table.columnNames(), (QStringList{"Port Index", "Status", "Host Mode"}));
    ASSERT_EQ(waitForEnd(Operation::MonitorPortList), OperationOutcome::Answered);
    ASSERT_TRUE(session->engine().isCurrent(Operation::MonitorPortStatus))
        << "the port list's completion starts the poll cycle";
    // A status answer for port 2 fills row 1. Its id 5000 differs from the request's, yet the
    // answer is taken.
    deliver(monitorResponse(0xD7, 2, {"Open", "TCP"}, 5000));
    EXPECT_EQ(table.text(1, 1), "Open");
    EXPECT_EQ(table.text(1, 2), "TCP");
    EXPECT_EQ(table.text(0, 1), "") << "port 1 has not answered";

    // A wrong checksum drops a monitor response silently.
    Bytes bad = monitorResponse(0xD7, 1, {"Closed", "UDP"}, 5000);
    // Flipping the low checksum bit breaks the checksum. Port 1 stays empty and no message opens.
    bad.back() ^= 0x01;
    deliver(bad);
    EXPECT_EQ(table.text(0, 1), "");
    EXPECT_TRUE(prompter.messages().empty());
}

// A set replaced by a get before its answer came: the set's late answer is dropped, the set
// announces no end and no reboot question follows.
TEST_F(ManagementSessionTest, AnswerOfAReplacedSetIsDropped)
{
    readDevice();
    session->configurationList().markModified(displayRowOf("1.1.3"));
    QSignalSpy ends(&session->engine(), &RequestEngine::operationEnded);
    prompter.queueAnswer(Answer::Ok);  // Set Confirm
    ASSERT_EQ(session->requestOperation(Operation::Set), 1);
    // The get replaces the set before any answer has come.
    ASSERT_EQ(session->requestOperation(Operation::Get), 1);
    prompter.queueAnswer(Answer::Ok);  // would answer a reboot question
    // The set's acknowledgement arrives late and is dropped, and the queued Ok is left unused.
    deliver(response(0xB2, {}));
    EXPECT_TRUE(session->engine().isCurrent(Operation::Get));
    ASSERT_EQ(prompter.entries().size(), 1u) << "only Set Confirm was asked";
    deliver(response(0xA2, wholeTable({{"1.1.3", "lab one"}})));
    ASSERT_EQ(waitForEnd(Operation::Get), OperationOutcome::Answered);
    // No operationEnded signal names the set.
    for (const QList<QVariant>& end : ends)
        EXPECT_NE(end.at(0).value<Operation>(), Operation::Set);
    EXPECT_EQ(prompter.entries().size(), 1u);
    // The session no longer counts the set as waiting for an answer.
    EXPECT_FALSE(session->operations().setUnanswered());
}

TEST_F(ManagementSessionTest, BroadcastThroughTheDevicesInterfaceTakesAnswersArrivingThereOnly)
{
    const int loopback = interfaceIndexOf("lo");
    ASSERT_GT(loopback, 0);
    console->devices().setField(0, ColProtocol, "2");
    console->devices().setField(0, ColSearchType, "probe");
    console->devices().setInterfaceName(0, "lo");
    storeCredentials();
    selectDevice();
    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    // The broadcast goes out through the row's interface, lo.
    EXPECT_TRUE(session->engine().lastSentByBroadcast());
    EXPECT_EQ(session->engine().lastInterfaceIndex(), loopback);
    const QByteArray answer = datagram(monitorResponse(0xD5, 2, {}, kTransactionId));
    // The last argument is the receiving interface. Only the send interface is accepted; another
    // index or 0 is refused.
    session->handleDatagram(answer, QHostAddress("127.0.0.66"), loopback + 1);
    EXPECT_EQ(session->monitorTable().rowCount(), 0) << "the device's MAC, on another interface";
    session->handleDatagram(answer, QHostAddress("127.0.0.66"), 0);
    EXPECT_EQ(session->monitorTable().rowCount(), 0) << "the device's MAC, on no known interface";
    session->handleDatagram(answer, QHostAddress("127.0.0.66"), loopback);
    EXPECT_EQ(session->monitorTable().rowCount(), 2) << "the device's MAC, on its interface";
}

TEST_F(ManagementSessionTest, AnInterfaceThatIsGoneLeavesTheBroadcastToTheRouting)
{
    console->devices().setField(0, ColProtocol, "2");
    console->devices().setField(0, ColSearchType, "probe");
    console->devices().setInterfaceName(0, "gone0");
    storeCredentials();
    selectDevice();
    ASSERT_EQ(session->requestOperation(Operation::MonitorPortList), 1);
    // An unknown interface name gives index 0, so the broadcast is left to routing.
    EXPECT_EQ(session->engine().lastInterfaceIndex(), 0);
    // With no interface fixed, an answer arriving on any index (7 here) is taken by its MAC.
    session->handleDatagram(datagram(monitorResponse(0xD5, 2, {}, kTransactionId)), QHostAddress("127.0.0.66"), 7);
    EXPECT_EQ(session->monitorTable().rowCount(), 2);
}

}  // namespace
