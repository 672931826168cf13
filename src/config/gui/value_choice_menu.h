#pragma once

#include <QColor>
#include <QMenu>

namespace quenda {

// The popup of a cell's allowed values: items numbered 1, 2, 3, ... in the order added, names
// shown literally (an "&" is not a mnemonic), dark blue on white.
class ValueChoiceMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ValueChoiceMenu)

public:
    static inline const QColor kText{0, 0, 128};
    static inline const QColor kBackground{255, 255, 255};
    static inline const QColor kSecondText{0, 0, 0};

    explicit ValueChoiceMenu(QWidget* parent = nullptr);

    // Appends an item; its identifier is its position from 1.
    void addChoice(const QString& name);
    // Shows the menu at the screen position (kept on the screen) until an item is chosen or
    // the menu is dismissed; the chosen item's identifier, 0 for none.
    int choose(const QPoint& globalPosition);

private:
    // Where the menu opens when asked for at globalPosition: moved left or up to end at the
    // edge of the screen's work area.
    QPoint placeOnScreen(const QPoint& globalPosition) const;
};

}  // namespace quenda
