/*
 * Implements the inline value box. It refits its width on each edit; Enter commits the text with
 * the unit, Escape cancels, and losing focus commits. finish lets only the first of these emit a
 * signal.
 */
#include "config/gui/configuration_value_editor.h"

#include <QKeyEvent>

#include <algorithm>

#include "config/value_entry.h"

namespace quenda {

ConfigurationValueEditor::ConfigurationValueEditor(const QString& text, const QString& unit, const QRect& cell,
                                                   int rightEdge, QWidget* parent)
    : QLineEdit(text, parent), m_unit(unit), m_cellWidth(cell.width()), m_rightEdge(rightEdge)
{
    setFrame(false);
    setGeometry(cell);
    connect(this, &QLineEdit::textEdited, this, &ConfigurationValueEditor::fitToText);
    fitToText();
}

QString ConfigurationValueEditor::withUnit(const QString& text, const QString& unit)
{
    return QString::fromStdString(committedValueText(text.toStdString(), unit.toStdString()));
}

void ConfigurationValueEditor::fitToText()
{
    // The box never gets narrower than the cell and never reaches past the list's edge.
    const int wanted = std::max(m_cellWidth, fontMetrics().horizontalAdvance(text()) + kTextMargin);
    // Example: a cell 80 wide at x 100 with right edge 300 and text 245 wide gives wanted 250,
    // widest 200, and a width of 200.
    const int widest = std::max(m_cellWidth, m_rightEdge - x());
    resize(std::min(wanted, widest), height());
}

void ConfigurationValueEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setText(withUnit(text(), m_unit));
        finish(true);
        return;
    case Qt::Key_Escape:
        finish(false);
        return;
    default:
        // Other keys edit as usual, and textEdited then refits the box.
        QLineEdit::keyPressEvent(event);
    }
}

void ConfigurationValueEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus commits the text as typed, without the unit that Enter adds.
    finish(true);
}

void ConfigurationValueEditor::finish(bool commit)
{
    if (m_finished)
        return;
    m_finished = true;
    if (commit)
        emit committed(text());
    else
        emit cancelled();
}

}  // namespace quenda
