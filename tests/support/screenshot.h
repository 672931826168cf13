#pragma once

#include <QString>
#include <QWidget>

namespace quenda::test {

// Saves what the widget shows as NAME in $QUENDA_SCREENSHOT_DIR; true when the variable is not
// set (nothing to save) or the file was written.
inline bool saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUENDA_SCREENSHOT_DIR");
    return folder.isEmpty() || widget.grab().save(folder + "/" + name);
}

}  // namespace quenda::test
