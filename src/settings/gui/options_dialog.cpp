/*
 * Builds the Options dialog's controls, fills them from ConsoleSettings::openForm(), and passes
 * the controls' values back as an OptionsForm to ConsoleSettings::set() when Set is pressed. The
 * locating server's starting state is kept so set() can decide whether to restart the server. The
 * dialog closes after any Set that was not refused and otherwise focuses the refused field.
 * keyPressEvent swallows Enter for the whole dialog, and the event filter lets the two lists see
 * only Tab, the arrows and Escape.
 */
#include "settings/gui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/working_directory.h"
#include "settings/console_settings.h"
#include "settings/trap_notice_setting.h"

namespace quenda {

namespace {

// Five characters fit 65535; longer text cannot be typed into the port field.
constexpr int kPortMaxLength = 5;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The lists' entries in their order.
constexpr const char* kTrapEntries[] = {"Enable", "Disable"};
// The two lists differ in order: the trap list starts with "Enable", the locating list with
// "Disable"; the index helpers below depend on these orders.
constexpr const char* kLocatingEntries[] = {"Disable", "Enable"};

int trapIndex(ListChoice choice)
{
    // None has no entry of its own in the trap list and shows as "Disable".
    return choice == ListChoice::Enable ? 0 : 1;
}

int locatingIndex(ListChoice choice)
{
    switch (choice) {
    case ListChoice::Disable:
        return 0;
    case ListChoice::Enable:
        return 1;
    case ListChoice::None:
        break;
    }
    // None yields -1, which leaves the locating list with no entry selected; choiceOf then reads
    // it back as None.
    return -1;
}

ListChoice choiceOf(const QComboBox* list)
{
    // With no selection the form reports None, which settingsFromForm writes as "Disable".
    if (list->currentIndex() < 0)
        return ListChoice::None;
    return list->currentText() == "Enable" ? ListChoice::Enable : ListChoice::Disable;
}

QString chooseWithFileDialog(QWidget* parent, const QString& title)
{
    // Programs on this system rarely end in ".exe"; all files are shown unless the operator
    // picks the other filter.
    QString filter = "All Files (*)";
    // A save dialog with DontConfirmOverwrite lets any path be picked without an overwrite prompt;
    // passing filter preselects "All Files (*)" over the first listed filter.
    return QFileDialog::getSaveFileName(parent, title, QString(), "exe Files (*.exe);;All Files (*)", &filter,
                                        QFileDialog::DontConfirmOverwrite);
}

bool isListKey(int key)
{
    // Tab and Backtab move the focus and the arrows change the entry; eventFilter lets only these
    // keys and Escape reach the two lists.
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Left || key == Qt::Key_Right;
}

}  // namespace

OptionsDialog::OptionsDialog(ConsoleSettings& settings, const WorkingDirectory& directory, ProgramChooser chooser,
                             QWidget* parent)
    : QDialog(parent), m_settings(settings), m_directory(directory), m_chooser(std::move(chooser))
{
    setWindowTitle("Options");
    setObjectName("Options");
    // An empty chooser falls back to the system file dialog, parented to this dialog.
    if (!m_chooser)
        m_chooser = [this](const QString& title) { return chooseWithFileDialog(this, title); };
    buildLayout();
    showForm(m_settings.openForm());

    // Connected after showForm, so the index changes it makes fire no handler; showForm calls
    // updateEnabledFields itself.
    connect(m_trapReceiver, &QComboBox::currentIndexChanged, this, &OptionsDialog::updateEnabledFields);
    connect(m_locatingServer, &QComboBox::currentIndexChanged, this, &OptionsDialog::updateEnabledFields);
    connect(m_telnetSearch, &QPushButton::clicked, this,
            [this] { searchProgram(m_telnetPath, "Search emulator-file for Telnet"); });
    connect(m_sshSearch, &QPushButton::clicked, this,
            [this] { searchProgram(m_sshPath, "Search emulator-file for SSH"); });
    connect(m_set, &QPushButton::clicked, this, &OptionsDialog::onSet);
    connect(m_close, &QPushButton::clicked, this, &OptionsDialog::reject);
}

void OptionsDialog::buildLayout()
{
    const auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    m_trapReceiver = new QComboBox(this);
    m_trapReceiver->setObjectName("TrapReceiver");
    for (const char* entry : kTrapEntries)
        m_trapReceiver->addItem(entry);
    m_community = lineEdit("Community");
    auto* snmp = new QGroupBox("SNMP", this);
    auto* snmpForm = new QFormLayout(snmp);
    snmpForm->addRow("Trap Receiver", m_trapReceiver);
    snmpForm->addRow("Trap Community", m_community);
    // The notifications box stays hidden until setTrapNoticeSetting receives a setting.
    m_trapNotices = new QCheckBox("Desktop notifications for new traps", snmp);
    m_trapNotices->setObjectName("TrapNotices");
    m_trapNotices->hide();
    snmpForm->addRow(m_trapNotices);

    // Builds one program group and writes the widgets it creates back through the reference
    // parameters into the dialog's members.
    const auto toolGroup = [&](const char* title, QLineEdit*& path, QLineEdit*& option, QPushButton*& search,
                               const char* pathName, const char* optionName) {
        path = lineEdit(pathName);
        option = lineEdit(optionName);
        search = new QPushButton("Search", this);
        search->setAutoDefault(false);
        auto* pathRow = new QHBoxLayout;
        pathRow->addWidget(path, 1);
        pathRow->addWidget(search);
        auto* group = new QGroupBox(title, this);
        auto* form = new QFormLayout(group);
        form->addRow("Path", pathRow);
        form->addRow("Option", option);
        return group;
    };
    QGroupBox* telnet =
        toolGroup("Telnet", m_telnetPath, m_telnetOption, m_telnetSearch, "TelnetPath", "TelnetOption");
    QGroupBox* ssh = toolGroup("SSH", m_sshPath, m_sshOption, m_sshSearch, "SshPath", "SshOption");

    m_locatingServer = new QComboBox(this);
    m_locatingServer->setObjectName("LocatingServer");
    for (const char* entry : kLocatingEntries)
        m_locatingServer->addItem(entry);
    m_port = lineEdit("Port");
    m_port->setMaxLength(kPortMaxLength);
    auto* locating = new QGroupBox("Locating Server", this);
    auto* locatingForm = new QFormLayout(locating);
    locatingForm->addRow(m_locatingServer);
    locatingForm->addRow("TCP Listen Port", m_port);

    m_interval = lineEdit("Interval");
    auto* monitoring = new QGroupBox("Monitoring Interval", this);
    auto* intervalRow = new QHBoxLayout(monitoring);
    intervalRow->addWidget(m_interval, 1);
    intervalRow->addWidget(new QLabel("Sec.", monitoring));

    m_set = new QPushButton("Set", this);
    m_close = new QPushButton("Close", this);
    // No button is default or auto-default, so Enter never presses Set, Search or Close.
    for (QPushButton* button : {m_set, m_close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_set);
    buttons->addWidget(m_close);

    auto* lower = new QHBoxLayout;
    lower->addWidget(locating, 1);
    lower->addWidget(monitoring, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(snmp);
    layout->addWidget(telnet);
    layout->addWidget(ssh);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // The filter sees each key press on the two lists before the list handles it.
    for (QComboBox* list : {m_trapReceiver, m_locatingServer})
        list->installEventFilter(this);
}

void OptionsDialog::showForm(const OptionsForm& form)
{
    m_trapReceiver->setCurrentIndex(trapIndex(form.trapReceiver));
    // When the platform cannot run the trap receiver, the form arrives with this list disabled on
    // "Disable".
    m_trapReceiver->setEnabled(form.trapReceiverListEnabled);
    m_community->setText(qs(form.community));
    m_telnetPath->setText(qs(form.telnetPath));
    m_telnetOption->setText(qs(form.telnetOption));
    m_sshPath->setText(qs(form.sshPath));
    m_sshOption->setText(qs(form.sshOption));
    m_locatingServer->setCurrentIndex(locatingIndex(form.locatingServer));
    // Kept unchanged until Set, so set() learns whether the server was enabled when the dialog
    // opened, whatever the operator has since chosen in the list.
    m_locatingServerWasEnabled = form.locatingServerWasEnabled;
    m_port->setText(qs(form.port));
    m_interval->setText(qs(form.interval));
    updateEnabledFields();
}

OptionsForm OptionsDialog::form() const
{
    OptionsForm form;
    form.trapReceiver = choiceOf(m_trapReceiver);
    form.community = m_community->text().toStdString();
    form.telnetPath = m_telnetPath->text().toStdString();
    form.telnetOption = m_telnetOption->text().toStdString();
    form.sshPath = m_sshPath->text().toStdString();
    form.sshOption = m_sshOption->text().toStdString();
    form.locatingServer = choiceOf(m_locatingServer);
    form.port = m_port->text().toStdString();
    form.interval = m_interval->text().toStdString();
    form.locatingServerWasEnabled = m_locatingServerWasEnabled;
    form.trapReceiverListEnabled = m_trapReceiver->isEnabled();
    return form;
}

QLineEdit* OptionsDialog::field(OptionsField field) const
{
    switch (field) {
    case OptionsField::Community:
        return m_community;
    case OptionsField::TelnetPath:
        return m_telnetPath;
    case OptionsField::TelnetOption:
        return m_telnetOption;
    case OptionsField::SshPath:
        return m_sshPath;
    case OptionsField::SshOption:
        return m_sshOption;
    case OptionsField::Port:
        return m_port;
    case OptionsField::Interval:
        return m_interval;
    // None, which comes with outcomes that refused nothing, maps to no field, and onSet then moves
    // no focus.
    case OptionsField::None:
        break;
    }
    return nullptr;
}

void OptionsDialog::updateEnabledFields()
{
    // The community and port fields are editable only while their list shows "Enable"; a locating
    // list with no selection disables the port.
    m_community->setEnabled(choiceOf(m_trapReceiver) == ListChoice::Enable);
    m_port->setEnabled(choiceOf(m_locatingServer) == ListChoice::Enable);
}

void OptionsDialog::searchProgram(QLineEdit* target, const QString& title)
{
    const QString path = m_chooser(title);
    // The file dialog may leave the process in another folder.
    m_directory.makeCurrent();
    if (!path.isEmpty())
        target->setText(path);
}

void OptionsDialog::setTrapNoticeSetting(TrapNoticeSetting* setting)
{
    m_trapNoticeSetting = setting;
    // A null setting hides the box, and onSet then stores nothing.
    m_trapNotices->setVisible(setting != nullptr);
    if (setting)
        m_trapNotices->setChecked(setting->isEnabled());
}

void OptionsDialog::onSet()
{
    const ConsoleSettings::SetOutcome outcome = m_settings.set(form());
    // Saved and NotWritten both close the dialog and store the notification choice; set() has
    // already shown any write problem.
    if (outcome.result != ConsoleSettings::SetResult::Refused) {
        if (m_trapNoticeSetting)
            m_trapNoticeSetting->setEnabled(m_trapNotices->isChecked());
        accept();
        return;
    }
    if (QLineEdit* refused = field(outcome.refusedField)) {
        // Focus goes to the refused field with its text selected, so the operator can retype it at
        // once.
        refused->setFocus(Qt::OtherFocusReason);
        refused->selectAll();
    }
}

void OptionsDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return are accepted and dropped here, so they never reach QDialog's own key
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_trapReceiver || watched == m_locatingServer) && event->type() == QEvent::KeyPress) {
        // Any other key is dropped before the list sees it, so typed letters cannot select an
        // entry.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape still reaches the dialog: it closes it as Close does.
        if (!isListKey(key->key()) && key->key() != Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quenda
