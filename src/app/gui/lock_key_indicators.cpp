/*
 * Keeps three status-bar labels in step with the keyboard lock state. Each label is enabled while
 * its lock is on. The state is read once at construction and again whenever the application sees a
 * key release or becomes active.
 */
#include "app/gui/lock_key_indicators.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QGuiApplication>

#include "app/gui/lock_state.h"

namespace quenda {

namespace {

QLabel* makeIndicator(QStatusBar* statusBar, const char* text)
{
    auto* label = new QLabel(text, statusBar);
    label->setAlignment(Qt::AlignCenter);
    // Every pane gets the width of the widest caption plus a margin, so all three come out the
    // same size.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 12);
    statusBar->addPermanentWidget(label);
    return label;
}

}  // namespace

LockKeyIndicators::LockKeyIndicators(QStatusBar* statusBar)
    : QObject(statusBar)
    , m_caps(makeIndicator(statusBar, "CAPS"))
    , m_num(makeIndicator(statusBar, "NUM"))
    , m_scroll(makeIndicator(statusBar, "SCRL"))
{
    // The filter sits on the whole application, so key releases in any window are seen. Activation
    // is watched because a lock can change while another program has the focus.
    qApp->installEventFilter(this);
    refresh();
}

void LockKeyIndicators::refresh()
{
    const LockState state = readLockState();
    m_caps->setEnabled(state.caps);
    m_num->setEnabled(state.num);
    m_scroll->setEnabled(state.scroll);
}

bool LockKeyIndicators::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ApplicationActivate)
        refresh();
    // The event is passed on and never consumed, so the filter does not change how any widget
    // handles keys.
    return QObject::eventFilter(watched, event);
}

}  // namespace quenda
