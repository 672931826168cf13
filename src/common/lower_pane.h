#pragma once

namespace quenda {

// The view below the switcher strip: the configuration list or the monitor table.
enum class LowerPane { Configuration, Monitor };

}  // namespace quenda
