/*
 * Builds the eight-row configuration described in the fixture's header from a small definition
 * text and loads it into the parameter model. It then shows the rows and fills them with the
 * listed values. device() gives a matching device row, and values() collects the shown values in
 * row order.
 */
#include "configuration_fixture.h"

#include "config/definition_key.h"
#include "definition_text.h"

namespace quenda::test {

namespace {

std::string smallDefinition()
{
    // All parameters are in class "System". The access strings R/W, R/O and HIDDEN give the
    // read-write, read-only and hidden rows. The FLAG entries name their values, and Timeout
    // defines value 0 as "Disabled".
    return definitionText(
        {{1, 0, 7}},
        definitionEntry("1.0.1", "*char", "System", "Device_Name", "R/W", 16) +
            definitionEntry("1.0.2", "unsigned_long", "System", "Baud_Rate", "R/W", 4, "bps") +
            definitionEntry("1.0.3", "FLAG", "System", "Access_Mode", "R/W", 1, "<none>", {},
                            {{0, "Telnet_&_SSH"}, {1, "Off"}}) +
            definitionEntry("1.0.4", "FLAG", "System", "Link", "R/O", 1, "<none>", {}, {{0, "Auto"}, {1, "Fixed"}}) +
            definitionEntry("1.0.5", "*char", "System", "Firmware", "R/O", 8) +
            definitionEntry("1.0.6", "unsigned_short", "System", "Timeout", "R/W", 2, "sec", {{0, "Disabled"}}) +
            definitionEntry("1.0.7", "*char", "System", "Reserved", "HIDDEN", 2) +
            definitionEntry("1.0.8", "*char", "System", "Location", "R/W", 16));
}

}  // namespace

void ConfigurationFixture::SetUp()
{
    // Key 90, 2.1 matches the product and firmware fields of device(), so files the tests save
    // carry a header that loading accepts.
    ASSERT_EQ(m_model.loadText(smallDefinition(), "Test_2.1.dcf", DefinitionKey{90, 2, 1}), DefinitionLoad::Loaded);
    m_list.showLoadedRows();
    ASSERT_EQ(m_list.rowCount(), RowCount);
    const char* shown[] = {"dev", "9600  bps", "Off", "Auto", "2.1.0", "30  sec", "", "lab"};
    for (int row = 0; row < RowCount; ++row)
        m_list.setValueByDisplayRow(row, shown[row]);
    // No message may be raised while loading and filling, so each test's first recorded entry is
    // its own.
    ASSERT_TRUE(m_prompter.entries().empty());
}

DeviceRow ConfigurationFixture::device(std::string_view status) const
{
    DeviceRow row;
    // The fourth and fifth fields, "90" and "2.1", are the ones a saved file's header is checked
    // against. The last field is the status, a successful get by default.
    row.fields = {"dev", "127.0.0.2", "00:11:22:aa:bb:cc", "90", "2.1", "1", "1", "Quick", std::string(status)};
    return row;
}

std::vector<QString> ConfigurationFixture::values() const
{
    std::vector<QString> shown;
    for (int row = 0; row < m_list.rowCount(); ++row)
        shown.push_back(value(row));
    return shown;
}

}  // namespace quenda::test
