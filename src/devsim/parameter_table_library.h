#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "config/product_catalogue.h"
#include "devsim/parameter_table.h"

namespace quenda::devsim {

// Finds the parameter table of a product and firmware version in a data folder: the
// product name from "prodid.ini", then the definition file NAME_MAJOR.MINOR.dcf. Each
// table is read once and shared by every device of its kind.
class ParameterTableLibrary final {
public:
    explicit ParameterTableLibrary(std::string dataDir);

    // The table, or nullptr with the reason in problem.
    std::shared_ptr<const ParameterTable> tableFor(int productId, int major, int minor, std::string& problem);
    // The catalogue name of the product; empty when it is not listed.
    std::string productName(int productId);

    const std::string& dataDir() const { return m_dataDir; }

private:
    struct Entry {
        std::shared_ptr<const ParameterTable> table;
        std::string problem;
    };

    std::shared_ptr<const ParameterTable> load(int productId, int major, int minor, std::string& problem);

    std::string m_dataDir;
    std::optional<ProductCatalogue> m_catalogue;
    std::map<int, Entry> m_tables;
};

// The data folder a fleet reads its definition files from: the given folder, else the
// environment variable QUENDA_DATA_DIR, else the working directory.
std::string chooseDataDir(const std::string& given);

}  // namespace quenda::devsim
