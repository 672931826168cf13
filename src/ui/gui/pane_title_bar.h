#pragma once

#include <QColor>
#include <QWidget>

class QDockWidget;
class QPalette;
class QToolButton;

namespace quenda {

struct CaptionColours {
    QColor background;
    QColor text;
};

// The caption strip of a docking pane: its title on the active caption colour while the
// keyboard focus is inside the pane and on the inactive one otherwise, with a button that
// floats or docks the pane and one that hides it. Drags and double-clicks on the strip are
// left to the pane, which moves, floats and docks itself.
class PaneTitleBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneTitleBar)

public:
    explicit PaneTitleBar(QDockWidget* dock);

    // Taken from the palette, so a dark theme gets a dark strip.
    static CaptionColours captionColours(const QPalette& palette, bool active);
    bool isActive() const { return m_active; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* addButton(const char* name, const QString& tip);
    void followFocus(QWidget* focused);
    void drawButtonGlyphs();
    QRect textRect() const;

    QDockWidget* m_dock;
    QToolButton* m_floatButton;
    QToolButton* m_closeButton;
    bool m_active = false;
};

}  // namespace quenda
