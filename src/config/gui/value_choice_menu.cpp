/*
 * A QMenu of allowed values whose items carry their 1-based position as data. choose runs it
 * modally at a point moved to stay on the screen and returns the chosen position, or 0 when the
 * menu is dismissed.
 */
#include "config/gui/value_choice_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "ui/popup_placement.h"

namespace quenda {

ValueChoiceMenu::ValueChoiceMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("ValueChoiceMenu");
    // The highlighted item keeps the second text colour on a pale ground, so the dark blue
    // names stay readable whichever item is under the pointer.
    setStyleSheet(QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid #808080; }"
                                 "QMenu::item { padding: 2px 21px 2px 21px; }"
                                 "QMenu::item:selected { background-color: #ccccff; color: %3; }")
                      .arg(kBackground.name(), kText.name(), kSecondText.name()));
}

void ValueChoiceMenu::addChoice(const QString& name)
{
    QString text = name;
    // Doubling "&" makes Qt show it literally instead of taking it as a mnemonic.
    text.replace('&', QStringLiteral("&&"));
    QAction* action = addAction(text);
    // The data is set after addAction, so the count already includes the new item: the first item
    // gets 1.
    action->setData(static_cast<int>(actions().size()));
}

QPoint ValueChoiceMenu::placeOnScreen(const QPoint& globalPosition) const
{
    // The screen under the point is used, then the primary screen; with neither, the point is
    // returned unchanged.
    const QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return globalPosition;
    const QRect work = screen->availableGeometry();
    // sizeHint gives the size before the menu is shown, which is what keepPopupOnScreen needs.
    const QSize size = sizeHint();
    const ScreenPoint placed = keepPopupOnScreen({globalPosition.x(), globalPosition.y()}, size.width(),
                                                 size.height(), {work.x(), work.y(), work.width(), work.height()});
    return {placed.x, placed.y};
}

int ValueChoiceMenu::choose(const QPoint& globalPosition)
{
    const QAction* chosen = exec(placeOnScreen(globalPosition));
    // exec returns null when the menu is dismissed, which becomes 0.
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace quenda
