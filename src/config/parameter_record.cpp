/*
 * Turns a definition file's access text into an AccessCode; matching is exact and case-sensitive,
 * and any other text gives Other.
 */
#include "config/parameter_record.h"

namespace quenda {

AccessCode accessCodeForText(std::string_view access)
{
    if (access == "R/W")
        return AccessCode::ReadWrite;
    if (access == "R/O")
        return AccessCode::ReadOnly;
    if (access == "HIDDEN")
        return AccessCode::Hidden;
    return AccessCode::Other;
}

}  // namespace quenda
