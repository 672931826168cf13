#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

namespace quenda {

class StateFlag;

// The strip above the lower pane with the configuration and monitor picture buttons.
class ViewSwitcher final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewSwitcher)

public:
    enum class Button { Configuration, Monitor };
    enum class Look { Normal, Hover, Pressed };

    // How often the hover look is cleared, whether or not the pointer is still over the button.
    static constexpr std::chrono::milliseconds kDefaultHoverReset{1000};

    // The buttons do nothing while busy.
    explicit ViewSwitcher(const StateFlag& busy, QWidget* parent = nullptr,
                          std::chrono::milliseconds hoverReset = kDefaultHoverReset);

    Look look(Button button) const;
    // Shows the configuration button pressed and the monitor button normal, as a click on the
    // configuration button does, whatever the current look.
    void selectConfiguration();
    void selectMonitor();
    QRect buttonRect(Button button) const;
    static QString buttonText(Button button);
    QSize sizeHint() const override;
    std::chrono::milliseconds hoverResetPeriod() const { return m_hoverReset.intervalAsDuration(); }

signals:
    // The configuration button was clicked while not pressed: the lower pane switched back to
    // the configuration view, which should refresh; monitoring stops.
    void configurationChosen();
    // The monitor button was clicked.
    void monitorChosen();
    // A button took on or lost the hover look.
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHover(std::optional<Button> button);
    int buttonWidth() const;
    int buttonHeight() const;
    int stripHeight() const;
    void paintButton(QPainter& painter, Button button, const QString& text) const;

    const StateFlag& m_busy;
    Button m_pressed = Button::Configuration;
    std::optional<Button> m_hover;
    QTimer m_hoverReset;
};

}  // namespace quenda
