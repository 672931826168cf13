#pragma once

#include <QObject>

namespace quenda {

// Whether new traps pop up as desktop notifications: the key "TrapNotifications" (true or
// false, true when missing) added to the console's stored settings (organisation "Morvant",
// application "RURodudoz"), beside the window state; settings.txt keeps its nine lines.
class TrapNoticeSetting final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapNoticeSetting)

public:
    static constexpr auto kKey = "TrapNotifications";

    explicit TrapNoticeSetting(QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Stores the choice; changed() follows when it differs from the one in force.
    void setEnabled(bool enabled);

signals:
    void changed(bool enabled);

private:
    bool m_enabled = true;
};

}  // namespace quenda
