/*
 * Loads parameter tables per product and firmware version and keeps them. productName reads the
 * product catalogue on first use. load builds the definition file path from that name and parses
 * it into a ParameterTable. tableFor stores each outcome, failures included, in a map keyed by
 * product and version.
 */
#include "devsim/parameter_table_library.h"

#include <cstdio>
#include <cstdlib>

#include "common/atomic_file.h"

namespace quenda::devsim {

ParameterTableLibrary::ParameterTableLibrary(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

std::string ParameterTableLibrary::productName(int productId)
{
    if (!m_catalogue) {
        m_catalogue.emplace(m_dataDir + "/" + std::string(ProductCatalogue::kFileName));
        // A missing catalogue file is parsed as empty text, so every product then has no name.
        m_catalogue->parse(readWholeFile(m_catalogue->path()).value_or(""));
    }
    char idText[8];
    // Ids are compared as text of at least two digits: product 7 is looked up as "07".
    std::snprintf(idText, sizeof idText, "%02d", productId);
    const int index = m_catalogue->findById(idText);
    return index < 0 ? std::string{} : m_catalogue->entries()[static_cast<size_t>(index)].name;
}

std::shared_ptr<const ParameterTable> ParameterTableLibrary::tableFor(int productId, int major, int minor,
                                                                      std::string& problem)
{
    // Product 60 with firmware 2.3 gives (60 × 256 + 2) × 256 + 3 = 3932675. Keys stay distinct
    // while major and minor lie in 0..255.
    const int key = (productId * 256 + major) * 256 + minor;
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        Entry entry;
        entry.table = load(productId, major, minor, entry.problem);
        found = m_tables.emplace(key, std::move(entry)).first;
    }
    // A failed load is stored as well, so later calls return the same null table and problem
    // without reading the disk again.
    problem = found->second.problem;
    return found->second.table;
}

std::shared_ptr<const ParameterTable> ParameterTableLibrary::load(int productId, int major, int minor,
                                                                  std::string& problem)
{
    const std::string name = productName(productId);
    if (name.empty()) {
        problem = "product " + std::to_string(productId) + " is not in " + m_dataDir + "/prodid.ini";
        return nullptr;
    }
    const std::string path = m_dataDir + "/" + name + "_" + std::to_string(major) + "." + std::to_string(minor) + ".dcf";
    const auto text = readWholeFile(path);
    if (!text) {
        problem = "no definition file " + path;
        return nullptr;
    }
    auto table = ParameterTable::fromDefinition(DefinitionFile::parse(*text), name, problem);
    if (!table) {
        problem = path + ": " + problem;
        return nullptr;
    }
    return std::make_shared<const ParameterTable>(std::move(*table));
}

std::string chooseDataDir(const std::string& given)
{
    if (!given.empty())
        return given;
    const char* fromEnvironment = std::getenv("QUENDA_DATA_DIR");
    // An empty variable counts as unset.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ".";
}

}  // namespace quenda::devsim
