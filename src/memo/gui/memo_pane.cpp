/*
 * Shows the selected device's note read-only. The edit is placed by hand in resizeEvent rather
 * than by a layout. One event filter on the edit and its viewport swallows key presses and
 * right-button presses.
 */
#include "memo/gui/memo_pane.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>

namespace quenda {

MemoPane::MemoPane(QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this))
{
    setObjectName("MemoPane");
    m_edit->setObjectName("MemoText");
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->installEventFilter(this);
    // Mouse presses arrive at the viewport rather than at the edit, so both are filtered.
    m_edit->viewport()->installEventFilter(this);
}

void MemoPane::showNote(const QString& text)
{
    m_edit->setPlainText(text);
}

void MemoPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // std::max keeps the size at zero when the pane is smaller than the margin; for example, a
    // width of 15 gives 0 rather than -5.
    m_edit->setGeometry(0, 0, std::max(0, width() - kEditMargin), std::max(0, height() - kEditMargin));
}

bool MemoPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        return true;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quenda
