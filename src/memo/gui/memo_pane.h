#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace quenda {

// The docked memo pane: the selected device's note, read-only, in an edit that
// fills the pane less 20 pixels to the right and below. Key presses and right-button presses
// in the pane are ignored.
class MemoPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoPane)

public:
    static constexpr int kEditMargin = 20;

    explicit MemoPane(QWidget* parent = nullptr);

    QPlainTextEdit* edit() const { return m_edit; }
    void showNote(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_edit;
};

}  // namespace quenda
