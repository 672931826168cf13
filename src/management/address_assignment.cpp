/*
 * Runs the address change as a state machine driven by signals. start() moves to Reading and
 * requests a Get, and onEnded moves on from Reading to Setting, Rebooting and Following as each
 * operation ends answered; the RebootFollow result finishes the run in onFollowed. Every failing
 * step goes through fail, which returns to Idle, clears the expected address and emits
 * finished(false). Only one assignment runs at a time, and operation ends of other kinds are
 * ignored while a step waits for its own.
 */
#include "management/address_assignment.h"

#include <QChar>

#include <algorithm>

#include "inventory/device_list.h"
#include "management/configuration_edit.h"
#include "management/configuration_json.h"
#include "management/management_session.h"
#include "management/reboot_follow.h"

namespace quenda {

namespace {

constexpr const char* kIpMode = "IP Mode";
constexpr const char* kAddress = "IP Address";
constexpr const char* kNetmask = "Subnet Mask";
constexpr const char* kGateway = "Gateway";
constexpr const char* kStatic = "Static";

}  // namespace

AddressAssignment::AddressAssignment(ManagementSession& session, DeviceList& devices, RebootFollow& follow,
                                     QObject* parent)
    : QObject(parent), m_session(session), m_devices(devices), m_follow(follow)
{
    // Every operation end of the engine arrives here; onEnded filters by the current step and
    // operation.
    connect(&session.engine(), &RequestEngine::operationEnded, this, &AddressAssignment::onEnded);
    // m_rebootAsked, reset by start, limits this to one extra reboot request per assignment.
    connect(&session.operations(), &ManagementOperations::rebootAfterSetDeclined, this, [this] {
        if (m_step != Step::Rebooting || m_rebootAsked)
            return;
        // The new address takes effect only with the reboot: ask for it once more.
        m_rebootAsked = true;
        m_follow.expectAt(QHostAddress(m_assignment.address));
        // A zero from requestOperation counts as a failure only when the engine is not already
        // running that operation; the same test guards the Get and the Set.
        if (m_session.requestOperation(Operation::Reboot) == 0 && !m_session.engine().isCurrent(Operation::Reboot))
            fail("The device was not rebooted: it keeps its address until it reboots.");
    });
    connect(&follow, &RebootFollow::followed, this,
            [this](const FollowTarget&, bool back, const QHostAddress& from, const QString& text) {
                // Follow results outside the Following step, such as one arriving after a failure,
                // are ignored.
                if (m_step == Step::Following)
                    onFollowed(back, from, text);
            });
}

bool AddressAssignment::isParameter(const std::string& shown, const char* name)
{
    // Matching ignores blanks around the name, underscores for spaces and letter case: "
    // ip_address " matches "IP Address".
    QString text = QString::fromStdString(shown).trimmed();
    text.replace(QChar('_'), QChar(' '));
    return text.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0;
}

bool AddressAssignment::start(const IpAssignment& assignment)
{
    if (m_step != Step::Idle)
        return false;
    const DeviceRow* device = m_devices.table().selectedDevice();
    if (!device) {
        emit finished(false, "No device is selected.");
        return false;
    }
    m_assignment = assignment;
    // The MAC is kept to find the device's row again once it answers at its new address.
    m_mac = QString::fromStdString(device->field(ColMac));
    m_rebootAsked = false;
    // A full read first: every row is shown and holds the device's values.
    m_step = Step::Reading;
    if (m_session.requestOperation(Operation::Get, 0) == 0 && !m_session.engine().isCurrent(Operation::Get)) {
        fail("The configuration of the device could not be read.");
        return false;
    }
    return true;
}

void AddressAssignment::onEnded(Operation operation, OperationOutcome outcome)
{
    switch (m_step) {
    case Step::Reading:
        if (operation != Operation::Get)
            return;
        // A Get that is answered but brings no values counts as failed too.
        if (outcome != OperationOutcome::Answered || m_session.valuesRead() == 0)
            return fail("The configuration of the device could not be read.");
        return markAndSet();
    case Step::Setting:
        if (operation != Operation::Set)
            return;
        // Either an unanswered outcome or setUnanswered() ends the assignment here.
        if (outcome != OperationOutcome::Answered || m_session.operations().setUnanswered())
            return fail("The device did not take the new address.");
        // The question after the set follows; a reboot it leads to is followed to the new address.
        m_step = Step::Rebooting;
        // The follower learns the new address now, before any reboot begins.
        m_follow.expectAt(QHostAddress(m_assignment.address));
        return;
    case Step::Rebooting:
        if (operation != Operation::Reboot)
            return;
        if (outcome != OperationOutcome::Answered)
            return fail("The device was not rebooted: it keeps its address until it reboots.");
        // From here only RebootFollow::followed moves the assignment on.
        m_step = Step::Following;
        return;
    case Step::Following:
    case Step::Idle:
        return;
    }
}

void AddressAssignment::markAndSet()
{
    struct Value {
        const char* parameter;
        std::string value;
        bool required;
    };
    // IP mode and gateway are optional, so a device lacking those rows still gets an address and
    // netmask; a missing address or netmask row fails.
    const std::vector<Value> values{
        {kIpMode, kStatic, false},
        {kAddress, dottedQuadText(m_assignment.address), true},
        {kNetmask, dottedQuadText(m_assignment.netmask), true},
        {kGateway, dottedQuadText(m_assignment.gateway), false},
    };
    const std::vector<ConfigurationLine> lines = configurationLinesOf(m_session.configurationList());
    for (const Value& wanted : values) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const ConfigurationLine& shown) {
            // Lines with an empty identifier, the detail rows, never match.
            return !shown.identifier.empty() && isParameter(shown.parameter, wanted.parameter);
        });
        if (line == lines.end()) {
            if (wanted.required)
                return fail(QString("The device has no parameter \"%1\".").arg(wanted.parameter));
            continue;
        }
        // Values the device already holds stay unmarked; Set is requested all the same.
        if (line->value == wanted.value)
            continue;
        // The first marking error ends the loop; rows marked before it stay marked.
        if (const std::string problem = markNewValue(m_session, line->identifier, wanted.value); !problem.empty())
            return fail(QString::fromStdString(problem));
    }
    m_step = Step::Setting;
    if (m_session.requestOperation(Operation::Set) == 0 && !m_session.engine().isCurrent(Operation::Set))
        fail("The new address was not sent.");
}

void AddressAssignment::onFollowed(bool back, const QHostAddress& from, const QString& text)
{
    // Idle is set before finished is emitted, so a slot connected to finished can call start
    // again.
    m_step = Step::Idle;
    if (!back) {
        emit finished(false, text);
        return;
    }
    DeviceTable& table = m_devices.table();
    const std::string address = from.toString().toStdString();
    // Rows are matched by MAC regardless of letter case; only the first match is corrected, and
    // only when its IP text differs from the answering address.
    for (int row = 0; row < table.count(); ++row) {
        if (QString::fromStdString(table.field(row, ColMac)).compare(m_mac, Qt::CaseInsensitive) != 0)
            continue;
        if (table.field(row, ColIp) != address)
            m_devices.moveByReport(row, address);
        break;
    }
    emit finished(true, text);
}

void AddressAssignment::fail(const QString& text)
{
    m_step = Step::Idle;
    // Clearing the expected address stops the follower from waiting for this device.
    m_follow.clearExpected();
    emit finished(false, text);
}

}  // namespace quenda
