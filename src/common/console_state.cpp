/*
 * Setters that store a new value and emit changed() only when it differs from the current one.
 */
#include "common/console_state.h"

namespace quenda {

void StateFlag::set(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit changed(value);
}

void LowerPaneState::set(LowerPane pane)
{
    if (m_value == pane)
        return;
    m_value = pane;
    emit changed(pane);
}

}  // namespace quenda
