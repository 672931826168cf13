/*
 * Displays a large log read-only by drawing only the visible lines itself. setText indexes where
 * each line starts and how long the longest line is. The vertical scroll bar counts lines, the
 * horizontal one pixels. A single selection, set by select, is highlighted on the line where it
 * starts and scrolled into view.
 */
#include "traps/gui/trap_log_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace quenda {

namespace {

constexpr int kMargin = 4;

// Log text is decoded as UTF-8 for both drawing and measuring.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TrapLogView::TrapLogView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setText({});
}

void TrapLogView::setText(std::string text)
{
    m_text = std::move(text);
    m_lineStarts.assign(1, 0);
    m_longestLine = 0;
    const char* begin = m_text.data();
    const char* end = begin + m_text.size();
    for (const char* position = begin; position < end;) {
        const auto* newline = static_cast<const char*>(std::memchr(position, '\n', static_cast<size_t>(end - position)));
        const char* lineEnd = newline ? newline : end;
        // Lengths are in bytes and include a trailing carriage return.
        m_longestLine = std::max(m_longestLine, static_cast<size_t>(lineEnd - position));
        if (!newline)
            break;
        position = newline + 1;
        m_lineStarts.push_back(static_cast<size_t>(position - begin));
    }
    // The old selection holds offsets into the old text, so it is dropped and the view returns to
    // the top.
    m_selection.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

void TrapLogView::select(std::optional<Selection> selection)
{
    m_selection = selection;
    if (selection) {
        const int index = lineOf(selection->position);
        const int visible = std::max(1, viewport()->height() / fontMetrics().lineSpacing());
        if (index < firstVisibleLine() || index >= firstVisibleLine() + visible)
            verticalScrollBar()->setValue(std::max(0, index - visible / 2));
        const std::string_view text = line(index);
        // The column is clamped to the line's length.
        const size_t column = std::min(text.size(), selection->position - m_lineStarts[static_cast<size_t>(index)]);
        const int x = fontMetrics().horizontalAdvance(qs(text.substr(0, column)));
        QScrollBar* horizontal = horizontalScrollBar();
        // Scrolls only when the match start lies outside the visible width less the margins, and
        // then centres the start.
        if (x < horizontal->value() || x > horizontal->value() + viewport()->width() - 2 * kMargin)
            horizontal->setValue(std::max(0, x - viewport()->width() / 2));
    } else {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    viewport()->update();
}

size_t TrapLogView::selectionEnd() const
{
    // Zero when nothing is selected.
    return m_selection ? m_selection->position + m_selection->length : 0;
}

int TrapLogView::firstVisibleLine() const
{
    // The vertical range is in lines, so its value is the index of the top line.
    return verticalScrollBar()->value();
}

void TrapLogView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const int spacing = metrics.lineSpacing();
    const int left = kMargin - horizontalScrollBar()->value();
    const int first = firstVisibleLine();
    // The two extra lines cover a partly shown line at the bottom.
    const int last = std::min(lineCount(), first + viewport()->height() / spacing + 2);
    const int selectedLine = m_selection ? lineOf(m_selection->position) : -1;
    for (int index = first; index < last; ++index) {
        const int top = (index - first) * spacing;
        const std::string_view text = line(index);
        painter.setPen(palette().text().color());
        painter.drawText(QPoint(left, top + metrics.ascent()), qs(text));
        if (m_selection && selectedLine == index) {
            const size_t column = std::min(text.size(), m_selection->position - m_lineStarts[static_cast<size_t>(index)]);
            // A selection running past the end of its line is highlighted only up to that end.
            const size_t length = std::min(text.size() - column, m_selection->length);
            const QString selected = qs(text.substr(column, length));
            // The selected part is filled with the highlight colour and drawn again over the
            // normal text in the highlighted-text colour.
            const QRect area(left + metrics.horizontalAdvance(qs(text.substr(0, column))), top,
                             metrics.horizontalAdvance(selected), spacing);
            painter.fillRect(area, palette().highlight());
            painter.setPen(palette().highlightedText().color());
            painter.drawText(QPoint(area.left(), top + metrics.ascent()), selected);
        }
    }
}

void TrapLogView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many lines and pixels fit, and so both ranges.
    updateScrollBars();
}

int TrapLogView::lineOf(size_t position) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return static_cast<int>(after - m_lineStarts.begin()) - 1;
}

std::string_view TrapLogView::line(int index) const
{
    const size_t start = m_lineStarts[static_cast<size_t>(index)];
    // The next line's start minus one is the newline, which is left out.
    size_t end = static_cast<size_t>(index) + 1 < m_lineStarts.size() ? m_lineStarts[static_cast<size_t>(index) + 1] - 1
                                                                       : m_text.size();
    if (end > start && m_text[end - 1] == '\r')
        --end;
    return std::string_view(m_text).substr(start, end - start);
}

void TrapLogView::updateScrollBars()
{
    const int spacing = fontMetrics().lineSpacing();
    const int visible = std::max(1, viewport()->height() / spacing);
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The width treats every byte as being as wide as 'x' in the fixed font, and caps the count at
    // 100000 to keep the product in int range. A 200-byte line with 8-pixel characters in a
    // 600-pixel viewport gives a range of 1608 - 600 = 1008.
    const int width = static_cast<int>(std::min<size_t>(m_longestLine, 100000)) * fontMetrics().horizontalAdvance('x');
    horizontalScrollBar()->setRange(0, std::max(0, width + 2 * kMargin - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

}  // namespace quenda
