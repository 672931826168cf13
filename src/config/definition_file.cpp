/*
 * Reads the text of a parameter definition file with a token reader. It reads a header and ten
 * class lines, then lays out the parameter entries of each class in class order. Only the first
 * instance of a class is read from the text; later instances are copies of it, renumbered. Class
 * filter entries and their first rows are recorded as rows are added, with the total row count
 * appended last. Exceeding a limit sets `error`, while a layout mismatch or "<END>" just stops
 * reading.
 */
#include "config/definition_file.h"

#include <climits>
#include <cstdlib>

#include "common/token_reader.h"

namespace quenda {

namespace {

constexpr std::string_view kEndToken = "<END>";
constexpr std::string_view kInstancePlaceholder = "[inst]";

// Numbers that fall outside the 32-bit range are saturated to INT32_MAX or INT32_MIN.
int32_t clampToInt32(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string fieldText(std::string token)
{
    return underscoresToBlanks(noneToEmpty(token));
}

// Numbers the copies of a class: every ".0" of the identifier and every "[inst]" of the
// class path become the instance number.
void numberInstance(ParameterRecord& record, int instance)
{
    // For instance 3, "a.0.b" becomes "a.3.b" and class path "/x/[inst]/y" becomes "/x/3/y".
    const std::string number = std::to_string(instance);
    record.identifier = replaceAll(record.identifier, ".0", "." + number);
    record.classPath = replaceAll(record.classPath, kInstancePlaceholder, number);
}

// Class filter entry of a class path: "[inst]" as 1, cut before the first "/" at position 1
// or later, so a leading "/" stays part of the entry.
std::string classFilterEntryFor(std::string_view classPath)
{
    // For "/Port/[inst]/Speed", the path becomes "/Port/1/Speed", the search from position 1 finds
    // the slash at 5, and the entry is "/Port". A path with no later slash is kept whole.
    const std::string path = replaceAll(classPath, kInstancePlaceholder, "1");
    const size_t slash = path.find('/', 1);
    return slash == std::string::npos ? path : path.substr(0, slash);
}

class DefinitionParser final {
public:
    explicit DefinitionParser(std::string_view text) : m_reader(text) {}

    DefinitionFile parse()
    {
        readHeader();
        if (!m_result.error)
            layOutClasses();
        m_result.classFilterBoundaries.push_back(static_cast<int>(m_result.rows.size()));
        return std::move(m_result);
    }

private:
    enum class EntryResult { Read, Ended, Refused };

    std::optional<std::string> nextToken()
    {
        return m_reader.nextToken(DefinitionFile::kMaxTokenLength);
    }

    void readHeader()
    {
        // The match results are not checked: the three header tokens are read and dropped, and a
        // missing literal just leaves the reader where it is.
        m_reader.matchLiteral("\n<version>\n");
        for (const char* after : {"\t", "\t", "\n"}) {
            nextToken();
            m_reader.matchLiteral(after);
        }
        m_reader.matchLiteral("<common>\n");
        m_result.classes.resize(DefinitionFile::kClassCount);
        for (DefinitionFile::ClassLine& line : m_result.classes)
            readClassLine(line);
        // The look-ahead reads from a copy, so an eleventh "Class" line is detected without
        // consuming anything from the main reader.
        TokenReader lookAhead = m_reader;
        if (lookAhead.nextToken(DefinitionFile::kMaxTokenLength) == "Class") {
            m_result.error = "more than 10 classes";
            return;
        }
        m_reader.matchLiteral("<parameters>\n");
        m_result.classFilterEntries.emplace_back(DefinitionFile::kAllClasses);
        m_result.classFilterBoundaries.push_back(0);
    }

    // "Class \t%d \tinstance = %d \tstart = %d \tend = %d\n": a literal that does not match
    // leaves the numbers not yet read at their defaults (class not in use).
    void readClassLine(DefinitionFile::ClassLine& line)
    {
        // The class number itself is read only to be passed over; the line's place in `classes` is
        // what identifies the class.
        if (!m_reader.matchLiteral("Class \t") || !m_reader.nextInt())
            return;
        int* const fields[] = {&line.instances, &line.start, &line.end};
        const char* const labels[] = {" \tinstance =", " \tstart =", " \tend ="};
        for (int i = 0; i < 3; ++i) {
            if (!m_reader.matchLiteral(labels[i]))
                return;
            const auto number = m_reader.nextInt();
            if (!number)
                return;
            *fields[i] = clampToInt32(*number);
        }
        m_reader.matchLiteral("\n");
    }

    void layOutClasses()
    {
        int classIndex = 0;
        for (const DefinitionFile::ClassLine& line : m_result.classes) {
            // Classes must follow each other without gaps: a class's start must equal the number
            // of rows already laid out. The first class not in use, or the first gap, ends layout
            // without any error.
            if (line.end == -1 || line.start != rowCount())
                return;
            m_lastEntry.reset();
            if (!layOutClass(line, classIndex++))
                return;
        }
    }

    int rowCount() const { return static_cast<int>(m_result.rows.size()); }

    // Returns false when reading has to stop (end of the list, or a refusal).
    bool layOutClass(const DefinitionFile::ClassLine& line, int classIndex)
    {
        if (line.instances < 1)
            return true;
        // For start 10, end 30 and 4 instances, there are 21 rows per instance and 84 rows in all.
        // The 64-bit arithmetic keeps the limit check from overflowing, and end < start gives 0
        // rows.
        const long long rowsPerInstance = line.end >= line.start ? 1LL + line.end - line.start : 0;
        if (rowCount() + rowsPerInstance * line.instances > DefinitionFile::kMaxRows) {
            m_result.error = "more than 700 parameter rows (class " + std::to_string(classIndex) + ")";
            return false;
        }
        const size_t firstRow = m_result.rows.size();
        bool ended = false;
        for (int instance = 1; instance <= line.instances && !ended; ++instance) {
            for (long long w = 0; w < rowsPerInstance; ++w) {
                ParameterRow row;
                if (instance == 1) {
                    const EntryResult result = readEntry(row);
                    if (result == EntryResult::Refused)
                        return false;
                    if (result == EntryResult::Ended) {
                        ended = true;
                        break;
                    }
                    // A class with more instances keeps ".0" and "[inst]" in its first instance
                    // until the later copies have been made from it. The loop below then numbers
                    // those first rows as 1.
                    if (line.instances == 1)
                        numberInstance(row.record, 1);
                } else {
                    row = m_result.rows[firstRow + static_cast<size_t>(w)];
                    numberInstance(row.record, instance);
                }
                addToClassFilter(row.record.classPath);
                m_result.rows.push_back(std::move(row));
            }
        }
        if (line.instances > 1) {
            // `min` covers a first instance cut short by "<END>", which left fewer than
            // `rowsPerInstance` rows.
            const size_t firstInstanceEnd = std::min(m_result.rows.size(), firstRow + static_cast<size_t>(rowsPerInstance));
            for (size_t r = firstRow; r < firstInstanceEnd; ++r)
                numberInstance(m_result.rows[r].record, 1);
        }
        return !ended;
    }

    void addToClassFilter(const std::string& classPath)
    {
        // `m_lastEntry` is reset for every class, so each class opens at least one entry. Within a
        // class, a new entry starts only when the path no longer contains the previous entry
        // anywhere in it. The boundary recorded is the index of the row about to be added.
        if (m_lastEntry && classPath.find(*m_lastEntry) != std::string::npos)
            return;
        m_lastEntry = classFilterEntryFor(classPath);
        m_result.classFilterEntries.push_back(*m_lastEntry);
        m_result.classFilterBoundaries.push_back(rowCount());
    }

    // One parameter entry: seven "%s\t" tokens, the defined values and, for "FLAG", the
    // enumeration. "<END>" or the end of the text in place of a token ends the list; a partly
    // read entry is dropped.
    EntryResult readEntry(ParameterRow& row)
    {
        std::string tokens[7];
        for (std::string& token : tokens) {
            // Either the end token or running out of text ends the list. Tokens already read for
            // this entry are discarded.
            auto read = nextToken();
            if (!read || *read == kEndToken)
                return EntryResult::Ended;
            token = fieldText(std::move(*read));
            m_reader.matchLiteral("\t");
        }
        ParameterRecord& record = row.record;
        record.identifier = tokens[0];
        record.typeName = tokens[1];
        record.classPath = tokens[2];
        record.label = tokens[3];
        record.access = tokens[4];
        // `atoi` gives 0 for a size that is not a number.
        record.size = static_cast<int32_t>(std::atoi(tokens[5].c_str()));
        record.unit = tokens[6];
        row.access = accessCodeForText(record.access);

        // A missing count reads as 0, so no defined values are read.
        const int definedCount = readCount("\t");
        if (definedCount > DefinitionFile::kMaxNamedValues) {
            m_result.error = "more than 20 defined values for parameter " + record.identifier;
            return EntryResult::Refused;
        }
        if (definedCount > 0) {
            m_reader.matchLiteral("\t===== Defined Values =====  \n");
            readNamedValues(definedCount, row.names.defined, std::string::npos);
        }
        if (record.typeName == "FLAG") {
            m_reader.matchLiteral("\t===== Enumeration =====  size :\t");
            const int enumerationCount = readCount("\n");
            if (enumerationCount > DefinitionFile::kMaxNamedValues) {
                m_result.error = "more than 20 enumeration entries for parameter " + record.identifier;
                return EntryResult::Refused;
            }
            // Enumeration numbers are read with width 2; defined values have no fixed width.
            readNamedValues(enumerationCount, row.names.enumeration, 2);
        }
        return EntryResult::Read;
    }

    int readCount(std::string_view after)
    {
        const auto count = m_reader.nextInt();
        m_reader.matchLiteral(after);
        return count ? clampToInt32(*count) : 0;
    }

    // count times "\t[%d]\t%s \n" (numberWidth npos) or "\t[%02d]\t%s \n" (width 2).
    void readNamedValues(int count, std::vector<NamedValue>& values, size_t numberWidth)
    {
        for (int i = 0; i < count; ++i) {
            NamedValue value;
            // When a literal does not match, the value is still appended with its defaults, so
            // `values` always holds exactly `count` entries.
            if (m_reader.matchLiteral("\t[")) {
                if (const auto number = m_reader.nextIntOfWidth(numberWidth)) {
                    value.number = clampToInt32(*number);
                    if (m_reader.matchLiteral("]\t"))
                        value.name = fieldText(nextToken().value_or(""));
                    m_reader.matchLiteral(" \n");
                }
            }
            values.push_back(std::move(value));
        }
    }

    TokenReader m_reader;
    DefinitionFile m_result;
    std::optional<std::string> m_lastEntry;
};

}  // namespace

DefinitionFile DefinitionFile::parse(std::string_view text)
{
    return DefinitionParser(text).parse();
}

}  // namespace quenda
