/*
 * Shows a local help document in a non-modal dialog with a text browser and a Close button;
 * showDocument checks that the file can be read before pointing the browser at it and bringing the
 * dialog to the front.
 */
#include "tools/gui/help_viewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quenda {

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName("HelpViewer");
    setWindowTitle(kTitle);
    setModal(false);
    // Links leaving the document go to the system's handler instead of replacing the help page.
    m_browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton("Close", QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    // Two thirds of the screen, which any screen has room for.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1280 by 720 area is assumed, which gives a dialog of 853 by 480.
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 720);
    resize(available * 2 / 3);
}

bool HelpViewer::showDocument(const QString& path, QString& reason)
{
    QFile file(path);
    // The file is opened only to learn whether it can be read, and why not; it is closed again
    // before the browser loads it.
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    file.close();
    // An absolute file URL lets the browser resolve the document's relative links and pictures
    // against its folder.
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // On a dialog that is already open, this just brings it back to the front.
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace quenda
