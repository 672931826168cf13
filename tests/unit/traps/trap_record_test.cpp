/*
 * Checks how a received trap becomes text. renderValue prints each binding value by its SMI
 * syntax, formatUptime turns ticks into a clock, and describeOidValue swaps known OIDs for names.
 * bindingLine joins a label or the OID with that text, or gives nullopt for a binding that is left
 * out. decodeTrap puts those lines between the IP and the time under a version header, and refuses
 * a trap with an error status or no bindings. The time is passed in as a filled std::tm, so
 * results depend neither on the clock nor on the zone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traps/trap_record.h"

namespace quenda {
using namespace std::string_literals;

namespace {

// Saturday 5 December 2026, 09:03:07: tm_mon counts from 0 and tm_wday from Sunday, so 11 is
// December and 6 is Saturday.
std::tm fixedLocalTime()
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 5;
    time.tm_wday = 6;
    time.tm_hour = 9;
    time.tm_min = 3;
    time.tm_sec = 7;
    return time;
}

struct ValueCase {
    TrapValue value;
    std::string text;
};

TEST(TrapValueRendering, EverySyntaxHasItsText)
{
    // Bits and OctetString text ends at the first zero byte. IpAddress and NsapAddress print each
    // byte in decimal joined by dots, and an empty address prints nothing. Empty-valued syntaxes
    // print fixed phrases, and a syntax number with no named member prints Unknown ValueType.
    const std::vector<ValueCase> cases{
        {integerValue(-42), "-42"},
        {octetValue(SmiSyntax::Bits, std::string("ab\0cd", 5)), "ab"},
        {octetValue(SmiSyntax::OctetString, "Port 1"), "Port 1"},
        {octetValue(SmiSyntax::OctetString, std::string("xy\0z", 4)), "xy"},
        {emptyValue(SmiSyntax::Null), "Type is Null"},
        {oidValue(std::vector<uint32_t>{1, 3, 6, 1, 4294967295u}), "1.3.6.1.4294967295"},
        {octetValue(SmiSyntax::IpAddress, "\x7f\x00\x00\xfe"s), "127.0.0.254"},
        {octetValue(SmiSyntax::IpAddress, ""), ""},
        {unsignedValue(SmiSyntax::Counter32, 4294967295u), "4294967295"},
        {unsignedValue(SmiSyntax::Gauge32, 7), "7"},
        {unsignedValue(SmiSyntax::TimeTicks, 123456), "123456"},
        {octetValue(SmiSyntax::Opaque, "opaque"), "opaque"},
        {octetValue(SmiSyntax::NsapAddress, "\x01\x02"), "1.2"},
        {unsignedValue(SmiSyntax::Counter64, 18446744073709551615ull), "18446744073709551615"},
        {unsignedValue(SmiSyntax::UInteger32, 9), "9"},
        {emptyValue(SmiSyntax::NoSuchObject), "No such object"},
        {emptyValue(SmiSyntax::NoSuchInstance), "No such instance"},
        {emptyValue(SmiSyntax::EndOfMibView), "End of Mib view"},
        {emptyValue(static_cast<SmiSyntax>(0x78)), "Unknown ValueType"},
    };
    // The syntax number is streamed so a failing case in the loop can be told apart.
    for (const ValueCase& c : cases)
        EXPECT_EQ(renderValue(c.value), c.text) << "syntax " << int(c.value.syntax);
}

TEST(TrapValueRendering, OctetStringLongerThan200BytesIsCutWithDots)
{
    // Past 200 bytes an OctetString keeps its first 200 and gains three dots; exactly 200 stays
    // whole.
    EXPECT_EQ(renderValue(octetValue(SmiSyntax::OctetString, std::string(300, 'x'))), std::string(200, 'x') + "...");
    EXPECT_EQ(renderValue(octetValue(SmiSyntax::OctetString, std::string(200, 'x'))), std::string(200, 'x'));
    // BITS and Opaque are not cut by the value; their line is.
    EXPECT_EQ(renderValue(octetValue(SmiSyntax::Opaque, std::string(300, 'o'))), std::string(300, 'o'));
}

TEST(TrapUptime, HundredthsBecomeHoursMinutesSecondsHundredths)
{
    // Ticks are hundredths of a second: 123456 is 1234 seconds and 56 hundredths, which is 20
    // minutes 34 seconds, so 0:20:34.56. Hours do not wrap into days (36000000 gives 100 hours),
    // and negative or non-numeric text gives zero. The largest 32-bit count, 4294967295, is
    // 42949672 seconds, which gives 11930 hours, 27 minutes and 52 seconds.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0", "0:00:00.00"},         {"123456", "0:20:34.56"},  {"5999", "0:00:59.99"},
        {"6000", "0:01:00.00"},      {"360000", "1:00:00.00"},  {"36000000", "100:00:00.00"},
        {"-5", "0:00:00.00"},        {"abc", "0:00:00.00"},     {"4294967295", "11930:27:52.95"},
    };
    for (const auto& [ticks, text] : cases)
        EXPECT_EQ(formatUptime(ticks), text) << ticks;
}

TEST(TrapDescriptions, GenericTraps)
{
    // Only the exact OIDs ending in .1 to .7 are named; .8 and the bare prefix come back
    // unchanged, so an unknown value prints as its OID.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.3.6.1.6.3.1.1.5.1", "Cold Start"},        {"1.3.6.1.6.3.1.1.5.2", "Warm Start"},
        {"1.3.6.1.6.3.1.1.5.3", "Link Down"},         {"1.3.6.1.6.3.1.1.5.4", "Link Up"},
        {"1.3.6.1.6.3.1.1.5.5", "Authentication Failure"}, {"1.3.6.1.6.3.1.1.5.6", "EGP Neighbor Loss"},
        {"1.3.6.1.6.3.1.1.5.7", "Enterprise Specific"}, {"1.3.6.1.6.3.1.1.5.8", "1.3.6.1.6.3.1.1.5.8"},
        {"1.3.6.1.6.3.1.1.5", "1.3.6.1.6.3.1.1.5"},
    };
    for (const auto& [oid, text] : cases)
        EXPECT_EQ(describeOidValue(oid), text) << oid;
}

TEST(TrapDescriptions, ProductSubTrees)
{
    // Products 1 to 6 are named, while 7 and a prefix with a trailing dot come back unchanged: the
    // match is on the whole OID, not on a prefix.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.3.6.1.4.1.40731.1.1", "morvVoltrun"}, {"1.3.6.1.4.1.40731.1.2", "morvVRX"},
        {"1.3.6.1.4.1.40731.1.3", "morvKLV"},     {"1.3.6.1.4.1.40731.1.4", "morvTRV"},
        {"1.3.6.1.4.1.40731.1.5", "morvKMR"},     {"1.3.6.1.4.1.40731.1.6", "morvQX"},
        {"1.3.6.1.4.1.40731.1.7", "1.3.6.1.4.1.40731.1.7"},
        {"1.3.6.1.4.1.40731.1.", "1.3.6.1.4.1.40731.1."},
    };
    for (const auto& [oid, text] : cases)
        EXPECT_EQ(describeOidValue(oid), text) << oid;
}

TEST(TrapDescriptions, NotificationsAndTrapGroups)
{
    // A notification is named both directly under its trap group (.1) and under the group's .0
    // branch (.0.1). An unlisted group (.2.3) or a .0 branch directly under the product stays an
    // OID.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.3.6.1.4.1.40731.1.1.2.1", "Voltrun Alarm Description"},
        {"1.3.6.1.4.1.40731.1.6.2.1", "Login Traps"},
        {"1.3.6.1.4.1.40731.1.6.2.2", "Port Event Traps"},
        {"1.3.6.1.4.1.40731.1.6.2.1.1", "Login Success Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.1.0.1", "Login Success Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.1.2", "Login Failure Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.1.0.2", "Login Failure Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.2.1", "Port Event Alarm Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.2.0.1", "Port Event Alarm Notification"},
        {"1.3.6.1.4.1.40731.1.6.2.3", "1.3.6.1.4.1.40731.1.6.2.3"},
        {"1.3.6.1.4.1.40731.1.6.0.1", "1.3.6.1.4.1.40731.1.6.0.1"},
    };
    for (const auto& [oid, text] : cases)
        EXPECT_EQ(describeOidValue(oid), text) << oid;
}

TEST(TrapDescriptions, UpsAlarms)
{
    const std::vector<std::string> texts{
        "One or more batteries have been determined to require replacement",
        "The UPS is drawing power from the batteries",
        "The remaining battery run-time is less than or equal to upsConfigLowBattTime",
        "The UPS will be unable to sustain the present load when and if the utility power is lost",
        "A temperature is out of tolerance",
        "An input condition is out of tolerance",
        "An output condition is out of tolerance",
        "The output load exceeds the UPS output capacity",
        "The Bypass is presently engaged on the UPS",
        "The Bypass is out of tolerance",
        "The UPS has shutdown as requested",
        "The entire UPS has shutdown as commanded",
        "An uncorrected problem has been detected within the UPS charger subsystem",
        "The output of the UPS is in the off state",
        "The UPS system is in the off state",
        "The failure of one or more fans in the UPS has been detected",
        "The failure of one or more fuses has been detected",
        "A general fault in the UPS has been detected",
        "The result of the last diagnostic test indicates a failure",
        "A problem has been encountered in the communications between the agent and the UPS",
        "The UPS output is off and the UPS is awaiting the return of input power",
        "A upsShutdownAfterDelay countdown is underway",
        "The UPS will turn off power to the load in less than 5 seconds; this may be either a timed shutdown or a "
        "low battery shutdown",
        "A test is in progress",
        "A User specific UPS alarm has been detected",
        "The UPS power source has been restored to normal",
    };
    // Alarm numbers 1 to 26 under the .10.0 branch map in order onto these texts; 27 is past the
    // table.
    for (size_t alarm = 1; alarm <= texts.size(); ++alarm) {
        const std::string oid = "1.3.6.1.4.1.40731.1.1.10.0." + std::to_string(alarm);
        EXPECT_EQ(describeOidValue(oid), texts[alarm - 1]) << oid;
    }
    EXPECT_EQ(describeOidValue("1.3.6.1.4.1.40731.1.1.10.0.27"), "1.3.6.1.4.1.40731.1.1.10.0.27");
    // An OID outside the product tree gets no UPS text.
    EXPECT_EQ(describeOidValue("1.3.6.1.2.1.33.2"), "1.3.6.1.2.1.33.2");
}

TEST(TrapBindingLines, LabelsByName)
{
    // Only exact OIDs get a label; .1.5 in the port subtree and the product OID itself fall back
    // to OID : value.
    const std::vector<std::pair<TrapBinding, std::string>> cases{
        {{"1.3.6.1.2.1.1.3.0", unsignedValue(SmiSyntax::TimeTicks, 123456)}, "SysUpTime : 0:20:34.56"},
        {{"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.6.3.1.1.5.3")}, "TrapOID : Link Down"},
        {{"1.3.6.1.6.3.1.1.4.3.0", oidValue("1.3.6.1.4.1.40731.1.6")}, "SnmpTrapEnterprise : morvQX"},
        {{"1.3.6.1.4.1.40731.1.6.1.1", integerValue(2)}, "Port : 2"},
        {{"1.3.6.1.4.1.40731.1.6.1.2", octetValue(SmiSyntax::OctetString, "Rack 4")}, "Port Title : Rack 4"},
        {{"1.3.6.1.4.1.40731.1.6.1.3", octetValue(SmiSyntax::OctetString, "DSR off")},
         "Port Alarm Description : DSR off"},
        {{"1.3.6.1.4.1.40731.1.6.1.4", octetValue(SmiSyntax::OctetString, "admin")}, "Login Name : admin"},
        {{"1.3.6.1.4.1.40731.1.6.1.5", integerValue(1)}, "1.3.6.1.4.1.40731.1.6.1.5 : 1"},
        {{"1.3.6.1.4.1.40731.1.6", integerValue(1)}, "1.3.6.1.4.1.40731.1.6 : 1"},
        {{"1.3.6.1.2.1.2.2.1.1.3", integerValue(3)}, "1.3.6.1.2.1.2.2.1.1.3 : 3"},
        // Only values of OID syntax are described; a text that looks like an OID stays as it is.
        {{"1.3.6.1.2.1.1.2.0", octetValue(SmiSyntax::OctetString, "1.3.6.1.6.3.1.1.5.3")},
         "1.3.6.1.2.1.1.2.0 : 1.3.6.1.6.3.1.1.5.3"},
    };
    for (const auto& [binding, line] : cases)
        EXPECT_EQ(bindingLine(binding), line) << binding.oid;
    // The agent-address binding gives no line at all, which is how decodeTrap leaves it out of
    // records.
    EXPECT_EQ(bindingLine({"1.3.6.1.3.1057.1", octetValue(SmiSyntax::IpAddress, "\x7f\0\0\x01"s)}), std::nullopt);
}

TEST(TrapBindingLines, LineBreaksBecomeSpacesAndLongLinesAreCut)
{
    // Only a CR LF pair becomes a space; a lone CR or LF stays in the text.
    EXPECT_EQ(bindingLine({"1.3.6.1.4.1.40731.1.6.1.3", octetValue(SmiSyntax::OctetString, "DCD\r\nlost\rx\n")}),
              "Port Alarm Description : DCD lost\rx\n");
    const std::optional<std::string> line =
        bindingLine({"1.3.6.1.4.1.99999.1", octetValue(SmiSyntax::Opaque, std::string(400, 'o'))});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->size(), 255u);
    // Lines are capped at 255 characters: the 22-character prefix, 230 value characters and three
    // dots.
    EXPECT_EQ(*line, "1.3.6.1.4.1.99999.1 : " + std::string(255 - 22 - 3, 'o') + "...");
}

// Uptime, trap OID and a port, followed by the agent address and the enterprise as the last two
// bindings, the pair that marks version 1.
std::vector<TrapBinding> version1Bindings()
{
    return {
        {"1.3.6.1.2.1.1.3.0", unsignedValue(SmiSyntax::TimeTicks, 4567)},
        {"1.3.6.1.6.3.1.1.4.1.0", oidValue("1.3.6.1.6.3.1.1.5.1")},
        {"1.3.6.1.4.1.40731.1.6.1.1", integerValue(3)},
        {"1.3.6.1.3.1057.1", octetValue(SmiSyntax::IpAddress, "\x7f\x00\x00\x09"s)},
        {"1.3.6.1.6.3.1.1.4.3.0", oidValue("1.3.6.1.4.1.40731.1.6")},
    };
}

TEST(TrapRecords, Version1RecordFromItsVersion2Form)
{
    // 4567 ticks show as 0:00:45.67, and the agent address adds no line, so six lines sit between
    // the header and the end, IP first and Time last.
    const TrapDecoding decoding = decodeTrap({"127.0.0.1", 0, version1Bindings()}, fixedLocalTime());
    ASSERT_TRUE(decoding.record);
    EXPECT_EQ(decoding.record->version, TrapVersion::V1);
    EXPECT_EQ(decoding.record->text,
              " \r\n[ Trap-V1 ]\r\n"
              "IP : 127.0.0.1\r\n"
              "SysUpTime : 0:00:45.67\r\n"
              "TrapOID : Cold Start\r\n"
              "Port : 3\r\n"
              "SnmpTrapEnterprise : morvQX\r\n"
              "Time : Sat Dec 05 09:03:07 2026 \r\n");
    // lines holds the same lines without the header or CR LF; the Time line keeps its trailing
    // space.
    EXPECT_EQ(decoding.record->lines,
              (std::vector<std::string>{"IP : 127.0.0.1", "SysUpTime : 0:00:45.67", "TrapOID : Cold Start",
                                        "Port : 3", "SnmpTrapEnterprise : morvQX",
                                        "Time : Sat Dec 05 09:03:07 2026 "}));
}

TEST(TrapRecords, VersionIsDecidedByTheLastTwoBindings)
{
    std::vector<TrapBinding> bindings = version1Bindings();
    // The agent address elsewhere does not make a version 1 trap; its line is still left out.
    std::swap(bindings[2], bindings[3]);
    TrapDecoding decoding = decodeTrap({"127.0.0.1", 0, bindings}, fixedLocalTime());
    ASSERT_TRUE(decoding.record);
    EXPECT_EQ(decoding.record->version, TrapVersion::V2);
    EXPECT_EQ(decoding.record->text.substr(0, 16), " \r\n[ Trap-V2 ]\r\n");
    EXPECT_EQ(decoding.record->text.find("1.3.6.1.3.1057.1"), std::string::npos);

    bindings = version1Bindings();
    // Without the enterprise as the last binding, the closing pair no longer matches.
    bindings.pop_back();
    EXPECT_EQ(decodeTrap({"127.0.0.1", 0, bindings}, fixedLocalTime()).record->version, TrapVersion::V2);
    // A lone enterprise binding is not enough either.
    EXPECT_EQ(decodeTrap({"127.0.0.1", 0, {version1Bindings().back()}}, fixedLocalTime()).record->version,
              TrapVersion::V2);
}

TEST(TrapRecords, ErrorStatusAndMissingBindingsAreRefused)
{
    // Status 5 refuses the trap with SNMP Error even though its bindings are complete; an empty
    // binding list is refused with a different text.
    TrapDecoding decoding = decodeTrap({"127.0.0.1", 5, version1Bindings()}, fixedLocalTime());
    EXPECT_FALSE(decoding.record);
    EXPECT_EQ(decoding.refusal, "SNMP Error");
    decoding = decodeTrap({"127.0.0.1", 0, {}}, fixedLocalTime());
    EXPECT_FALSE(decoding.record);
    EXPECT_EQ(decoding.refusal, "Error in SnmpGetVb()");
}

TEST(TrapRecords, TimeIsTwentyFourCharactersWithTwoDigitDay)
{
    // The day is zero-padded, 05 rather than a space and 5, which keeps the text at 24 characters.
    std::tm time = fixedLocalTime();
    EXPECT_EQ(formatTrapTime(time), "Sat Dec 05 09:03:07 2026");
    // The weekday comes from tm_wday, not from the date: 31 January 2026 falls on a Saturday, but
    // it prints as Sun because tm_wday is 0.
    time.tm_wday = 0;
    time.tm_mon = 0;
    time.tm_mday = 31;
    time.tm_hour = 23;
    EXPECT_EQ(formatTrapTime(time), "Sun Jan 31 23:03:07 2026");
}

}  // namespace
}  // namespace quenda
