#pragma once

#include <QDialog>

class QTextBrowser;

namespace quenda {

// The help document shown inside the application, so that Help works where no web browser
// is registered; links between its pages and its pictures are followed from its folder.
class HelpViewer final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpViewer)

public:
    static constexpr auto kTitle = "Quenda Manager Help";

    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the document; false, with the reason, when it cannot be read.
    bool showDocument(const QString& path, QString& reason);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

}  // namespace quenda
