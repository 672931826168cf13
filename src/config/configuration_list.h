#pragma once

#include <string>

namespace quenda {

// What the request builders need of the configuration list: refilling it around a
// definition load, the "Detail Configuration" row, and the shown rows with their values.
// The list model of the configuration view implements it.
class ConfigurationList {
public:
    virtual ~ConfigurationList() = default;

    virtual void clearRows() = 0;
    // Shows every row of the model just loaded, with "All classes" selected.
    virtual void showLoadedRows() = 0;
    virtual void appendDetailRow() = 0;

    virtual int displayRowCount() const = 0;
    // The model row a display row stands for; -1 for rows without one.
    virtual int modelRowForDisplayRow(int displayRow) const = 0;
    virtual std::string valueText(int displayRow) const = 0;
};

}  // namespace quenda
