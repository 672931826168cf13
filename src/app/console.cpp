/*
 * Builds the console's long-lived state and turns every change the enabling rules depend on into
 * the one stateChanged signal. The constructor wires the device table, the settings and each
 * shared flag to that signal. start then reads the settings before checking the trap service,
 * since the check runs over the lines just read. commandContext gathers a snapshot of all of it
 * for the command rules, and shutDown runs the registered steps once.
 */
#include "app/console.h"

#include "traps/trap_port_probe.h"

namespace quenda {

// An empty port probe falls back to the free function canBindTrapPort, so a caller may pass its
// own or nothing. Member order matters here: settings and inventory are built from the directory,
// prompter and state, which are declared and initialized before them.
Console::Console(WorkingDirectory directory, Prompter& prompter, TrapServiceCheck::PortProbe canBindTrapPort,
                 QObject* parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_prompter(prompter)
    , m_canBindTrapPort(canBindTrapPort ? std::move(canBindTrapPort) : TrapServiceCheck::PortProbe(&quenda::canBindTrapPort))
    , m_settings(m_directory.filePath("settings.txt"), m_prompter)
    , m_inventory(m_directory, m_prompter, m_state)
{
    // The enabling rules read the selected row's status and product id.
    connect(&devices(), &DeviceTable::selectedRowChanged, this, &Console::stateChanged);
    connect(&devices(), &DeviceTable::dataChanged, this, &Console::stateChanged);
    connect(&devices(), &DeviceTable::layoutChanged, this, &Console::stateChanged);
    connect(&m_settings, &ConsoleSettings::changed, this, &Console::stateChanged);
    for (StateFlag* flag : {&m_state.busy, &m_state.configurationStale, &m_state.monitorStale,
                            &m_state.monitorPortSelected, &m_state.diagnosisOpen, &m_state.deleting,
                            &m_state.probeRunning})
        connect(flag, &StateFlag::changed, this, &Console::stateChanged);
    // A lower-pane change is announced twice: once with the new pane for the views that switch,
    // and once as stateChanged for the rules.
    connect(&m_state.lowerPane, &LowerPaneState::changed, this, [this](LowerPane pane) {
        emit lowerPaneChanged(pane);
        emit stateChanged();
    });
}

void Console::start()
{
    readSettings();
    checkTrapService();
}

void Console::readSettings()
{
    m_settings.read();
}

void Console::checkTrapService()
{
    // The trap check gets its own handle on the same settings.txt that readSettings loaded. Its
    // result tells the settings whether the trap receiver is supported.
    const SettingsFile file(m_directory.filePath("settings.txt"));
    m_trapService = TrapServiceCheck(file, m_prompter, m_canBindTrapPort).run(m_settings.lines());
    m_settings.setTrapReceiverSupported(m_trapService.receiverSupported);
    emit stateChanged();
}

CommandContext Console::commandContext() const
{
    CommandContext context;
    context.busy = m_state.busy.value();
    const DeviceRow* selected = m_inventory.selectedDevice();
    context.rowSelected = selected != nullptr;
    // With no row selected, status and product id keep their default values.
    if (selected) {
        context.selectedStatus = selected->field(ColStatus);
        context.selectedProductId = selected->field(ColProductId);
    }
    context.lowerPane = m_state.lowerPane.value();
    context.configurationStale = m_state.configurationStale.value();
    context.monitorStale = m_state.monitorStale.value();
    context.monitorPortSelected = m_state.monitorPortSelected.value();
    context.diagnosisOpen = m_state.diagnosisOpen.value();
    context.trapReceiverSetting = m_settings.line(SettingTrapReceiver);
    context.locatingServerSetting = m_settings.line(SettingLocatingServer);
    context.trapReceiverSupported = m_trapService.receiverSupported;
    context.snmpServiceStarted = m_trapService.serviceStarted;
    return context;
}

void Console::addShutdownStep(std::function<void()> step)
{
    m_shutdownSteps.push_back(std::move(step));
}

void Console::shutDown()
{
    // The flag makes a second call, such as a repeated close, do nothing. The steps run in the
    // order they were added.
    if (m_shutDown)
        return;
    m_shutDown = true;
    for (const auto& step : m_shutdownSteps)
        step();
}

}  // namespace quenda
