#pragma once

#include <QDialog>

#include <functional>

#include "settings/options_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quenda {

class ConsoleSettings;
class TrapNoticeSetting;
class WorkingDirectory;

// The Options dialog: the trap receiver list and community, the telnet and SSH programs
// with their options, the locating server list and port, the monitoring interval, "Set"
// (check, save, apply through ConsoleSettings) and "Close". Enter does nothing; the two
// lists take only Tab and the arrow keys.
class OptionsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsDialog)

public:
    // Asks for a program's path with the given title; an empty text when cancelled.
    using ProgramChooser = std::function<QString(const QString& title)>;

    // chooser: the system's file dialog when empty. The working directory is made the
    // current one again after a search (the file dialog may move it).
    OptionsDialog(ConsoleSettings& settings, const WorkingDirectory& directory, ProgramChooser chooser = {},
                  QWidget* parent = nullptr);

    // Offers "Desktop notifications for new traps" (stored by Set); none hides the choice.
    void setTrapNoticeSetting(TrapNoticeSetting* setting);
    QCheckBox* trapNoticeBox() const { return m_trapNotices; }

    // The form as the controls show it now.
    OptionsForm form() const;

    QComboBox* trapReceiverList() const { return m_trapReceiver; }
    QComboBox* locatingServerList() const { return m_locatingServer; }
    QLineEdit* field(OptionsField field) const;
    QPushButton* searchButton(bool ssh) const { return ssh ? m_sshSearch : m_telnetSearch; }
    QPushButton* setButton() const { return m_set; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void showForm(const OptionsForm& form);
    void updateEnabledFields();
    void searchProgram(QLineEdit* target, const QString& title);
    void onSet();

    ConsoleSettings& m_settings;
    const WorkingDirectory& m_directory;
    ProgramChooser m_chooser;
    bool m_locatingServerWasEnabled = false;
    QComboBox* m_trapReceiver = nullptr;
    QLineEdit* m_community = nullptr;
    QLineEdit* m_telnetPath = nullptr;
    QLineEdit* m_telnetOption = nullptr;
    QLineEdit* m_sshPath = nullptr;
    QLineEdit* m_sshOption = nullptr;
    QComboBox* m_locatingServer = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_interval = nullptr;
    QPushButton* m_telnetSearch = nullptr;
    QPushButton* m_sshSearch = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_close = nullptr;
    QCheckBox* m_trapNotices = nullptr;
    TrapNoticeSetting* m_trapNoticeSetting = nullptr;
};

}  // namespace quenda
