#pragma once

#include <QIcon>

#include "app/command_table.h"

class QStyle;

namespace quenda {

// The 16 x 15 image of a command on the toolbar and beside its menu item; null for commands
// without one.
QIcon toolbarIcon(CommandId id, const QStyle* style);

}  // namespace quenda
