#pragma once

#include <string_view>

namespace quenda {

// Every serial port takes the same number of rows in the port class, which is the fifth
// class filter entry of a definition.
inline constexpr int kRowsPerPort = 21;
inline constexpr int kPortClassEntry = 5;

// First row of port p (from 1) of a class whose first row is given; ports far off give a
// row outside the model rather than an overflow.
int portFirstRow(int classFirstRow, int port);

// Whether a class filter entry is chosen per port (the port filter applies to it).
inline bool classHasPorts(std::string_view classText)
{
    return classText.find("Port") != std::string_view::npos;
}

}  // namespace quenda
