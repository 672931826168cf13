/*
 * Builds the assignment form and drives its states. While idle, check re-validates the three
 * fields on each edit and enables Assign only for a valid assignment. assign locks the fields and
 * hands the assignment to the starter, and the caller then reports through showStep and
 * showOutcome. m_running blocks re-checks while the assignment runs. m_done is set only on success
 * and turns Assign into Close.
 */
#include "management/gui/assign_address_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenda {

namespace {

QLineEdit* addressEdit(const QString& name, const QString& placeholder)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setMaxLength(15);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("255.255.255.255") + 24);
    return edit;
}

}  // namespace

AssignAddressDialog::AssignAddressDialog(const QString& deviceName, const QString& currentAddress, Starter start,
                                         QWidget* parent)
    : QDialog(parent)
    , m_start(std::move(start))
    , m_address(addressEdit("AssignAddress", "e.g. 192.168.1.20"))
    , m_netmask(addressEdit("AssignNetmask", "e.g. 255.255.255.0"))
    , m_gateway(addressEdit("AssignGateway", "none"))
    , m_problem(new QLabel)
    , m_status(new QLabel)
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel))
    , m_assign(m_buttons->addButton("Assign", QDialogButtonBox::AcceptRole))
{
    setObjectName("AssignAddressDialog");
    setWindowTitle("Assign IP Address");
    auto* intro = new QLabel(QString("New address for %1, now at %2. The device is rebooted to take it, "
                                     "then looked for at the new address.")
                                 .arg(deviceName.isEmpty() ? QString("the device") : deviceName, currentAddress));
    intro->setWordWrap(true);
    // The usual netmask is filled in, so often only the address needs typing.
    m_netmask->setText("255.255.255.0");
    m_problem->setObjectName("AssignProblem");
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #c0392b");
    m_status->setObjectName("AssignStatus");
    m_status->setWordWrap(true);
    m_assign->setObjectName("AssignButton");

    auto* form = new QFormLayout;
    form->addRow("IP &address:", m_address);
    form->addRow("&Netmask:", m_netmask);
    form->addRow("&Gateway:", m_gateway);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_status);
    layout->addStretch();
    layout->addWidget(m_buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance("M") * 34);

    for (QLineEdit* edit : {m_address, m_netmask, m_gateway})
        connect(edit, &QLineEdit::textChanged, this, &AssignAddressDialog::check);
    connect(m_assign, &QPushButton::clicked, this, [this] {
        // After a success the same button reads Close and only accepts the dialog.
        if (m_done)
            accept();
        else
            assign();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Run once at construction, so Assign starts disabled while the address is empty.
    check();
}

void AssignAddressDialog::check()
{
    // No validation while running or after success, so Assign keeps the state that assign or
    // showOutcome gave it.
    if (m_running || m_done)
        return;
    // An empty address is no mistake yet: nothing is said until something was typed.
    if (m_address->text().trimmed().isEmpty()) {
        m_problem->clear();
        m_assign->setEnabled(false);
        return;
    }
    const IpAssignmentCheck result = checkIpAssignment(m_address->text().trimmed().toStdString(),
                                                       m_netmask->text().trimmed().toStdString(),
                                                       m_gateway->text().trimmed().toStdString());
    m_problem->setText(QString::fromStdString(result.problem));
    m_assign->setEnabled(result.assignment.has_value());
}

void AssignAddressDialog::assign()
{
    // The fields are checked again at click time rather than trusting that the button was enabled.
    const IpAssignmentCheck result = checkIpAssignment(m_address->text().trimmed().toStdString(),
                                                       m_netmask->text().trimmed().toStdString(),
                                                       m_gateway->text().trimmed().toStdString());
    if (!result.assignment)
        return;
    m_running = true;
    for (QLineEdit* edit : {m_address, m_netmask, m_gateway})
        edit->setReadOnly(true);
    m_assign->setEnabled(false);
    showStep("Reading the configuration ...");
    // The starter may report an outcome itself before it returns. m_running is then false, and the
    // generic line does not overwrite that text.
    if (!m_start(*result.assignment) && m_running)
        showOutcome(false, "The assignment could not start.");
}

void AssignAddressDialog::showStep(const QString& text)
{
    m_status->setText(text);
}

void AssignAddressDialog::showOutcome(bool moved, const QString& text)
{
    m_running = false;
    m_status->setText(text);
    m_status->setStyleSheet(moved ? QString() : QString("color: #c0392b"));
    if (moved) {
        m_done = true;
        m_assign->setText("Close");
        m_assign->setEnabled(true);
        // The device has already moved, so only Close remains.
        m_buttons->button(QDialogButtonBox::Cancel)->hide();
        return;
    }
    // Not moved: the values can be corrected and tried again.
    for (QLineEdit* edit : {m_address, m_netmask, m_gateway})
        edit->setReadOnly(false);
    // Restores the problem line, and re-enables Assign if the unchanged values are still valid.
    check();
}

}  // namespace quenda
