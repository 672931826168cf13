#pragma once

#include <QDialog>

#include <functional>

#include "management/ip_assignment.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenda {

// "Assign IP Address": asks for the new address, netmask and gateway of the selected device,
// checks them as they are typed (the first problem is shown and Assign stays disabled), then
// starts the assignment and follows it: the fields lock, the line under them tells each step
// and how it ended, and Assign becomes Close.
class AssignAddressDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssignAddressDialog)

public:
    using Starter = std::function<bool(const IpAssignment&)>;

    AssignAddressDialog(const QString& deviceName, const QString& currentAddress, Starter start,
                        QWidget* parent = nullptr);

    QLineEdit* addressField() const { return m_address; }
    QLineEdit* netmaskField() const { return m_netmask; }
    QLineEdit* gatewayField() const { return m_gateway; }
    QPushButton* assignButton() const { return m_assign; }
    QLabel* problemLine() const { return m_problem; }
    QLabel* statusLine() const { return m_status; }
    bool isRunning() const { return m_running; }

    // A step of the assignment runs ("Writing the new address ...").
    void showStep(const QString& text);
    // The assignment ended.
    void showOutcome(bool moved, const QString& text);

private:
    void check();
    void assign();

    Starter m_start;
    QLineEdit* m_address;
    QLineEdit* m_netmask;
    QLineEdit* m_gateway;
    QLabel* m_problem;
    QLabel* m_status;
    QDialogButtonBox* m_buttons;
    QPushButton* m_assign;
    bool m_running = false;
    bool m_done = false;
};

}  // namespace quenda
