/*
 * Finds the first model row of a serial port from the first row of its class, keeping far-off
 * ports within int range.
 */
#include "config/port_rows.h"

#include <algorithm>

#include "config/definition_file.h"

namespace quenda {

int portFirstRow(int classFirstRow, int port)
{
    const long long first = classFirstRow + static_cast<long long>(kRowsPerPort) * (port - 1LL);
    // Clamped to -21..kMaxRows; for example, class row 100 and port 3 give 100 + 21 * 2 = 142.
    return static_cast<int>(std::clamp<long long>(first, -kRowsPerPort, DefinitionFile::kMaxRows));
}

}  // namespace quenda
