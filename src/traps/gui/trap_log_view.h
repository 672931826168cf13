#pragma once

#include <QAbstractScrollArea>

#include <optional>
#include <string>
#include <vector>

namespace quenda {

// A read-only view of a large text (a day of trap records can be tens of megabytes): it keeps
// the text and the start of each line and paints only the lines in sight, so showing a file
// costs one pass over its bytes. A found match is shown selected.
class TrapLogView final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapLogView)

public:
    struct Selection {
        size_t position = 0;
        size_t length = 0;
    };

    explicit TrapLogView(QWidget* parent = nullptr);

    void setText(std::string text);
    const std::string& text() const { return m_text; }
    int lineCount() const { return static_cast<int>(m_lineStarts.size()); }
    // Selects the bytes and scrolls them into view; nothing clears the selection.
    void select(std::optional<Selection> selection);
    std::optional<Selection> selection() const { return m_selection; }
    // Where the current selection ends (0 without one).
    size_t selectionEnd() const;
    // The first line in sight.
    int firstVisibleLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineOf(size_t position) const;
    std::string_view line(int index) const;
    void updateScrollBars();

    std::string m_text;
    std::vector<size_t> m_lineStarts;
    size_t m_longestLine = 0;
    std::optional<Selection> m_selection;
};

}  // namespace quenda
