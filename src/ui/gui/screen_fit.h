#pragma once

#include <QObject>
#include <QSize>

class QCoreApplication;
class QWidget;

namespace quenda {

// The size nearest to wanted that fits the available area of the widget's screen.
QSize sizeWithinScreen(const QWidget& window, QSize wanted);

// Keeps every window and dialog inside the available area of its screen, whatever the
// scale: when a window is shown, a size or minimum size larger than the area is cut to it
// and a window lying partly outside is moved in. Menus and tooltips are left alone.
class ScreenFit final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Fits the window now.
    static void fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Fits every window the application shows from now on.
void installScreenFit(QCoreApplication& application);

}  // namespace quenda
