// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/source_tables.h"

#include "catalogue/cp1251.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// The position here is the column number used everywhere below: limitsOf and fieldProblem branch
// on it, fieldsOf lists its values in this order and numbers stores by it. Moving or adding a name
// means changing all four together.
constexpr const char* NumberColumns[] = {
    "RaceMask", "TypeMask", "Weapons",   "Artifacts", "Radar", "Scanner", "Droid",
    "Tractor",  "Shield",   "Afterburn", "Capacity",  "Price", "Time",    "Rarity"};
// Must equal the length of NumberColumns: header walks the array itself, while the loops over
// values run to this count.
constexpr int NumberCount = 14;

// What a field may hold, and why when the bounds are not the field's width.
struct TLimits {
    // Both bounds are inclusive.
    long long Min;
    long long Max;
    // When null, the message gives the range alone.
    const char* Why = nullptr;
};

constexpr TLimits Unsigned8{0, 255};
constexpr TLimits Signed8{-128, 127};
constexpr TLimits Unsigned16{0, 65535};
// Lets 0 through because a series may keep the base hull's value; for a base hull fieldProblem
// refuses 0 before these limits are looked at.
constexpr TLimits Equipment{-1, 1, "0 keeps the base hull's value, 1 a place, -1 none"};
constexpr TLimits Time{0, 100, "0 the start of the game, 100 almost the end"};
constexpr TLimits Rarity{1, 65535, "the information page divides by it"};

enum class TTable { Base, Series };

// The limits of column c (0 = RaceMask) of one table; a base hull's masks are checked apart.
TLimits limitsOf(TTable table, int column) {
    if (table == TTable::Series) {
        switch (column) {
        case 0: {
            // Static, so that the pointer from c_str() put in the returned TLimits still points at
            // living text after the return.
            static const std::string why = "bits 0 to " + std::to_string(RaceCount - 1) +
                                           ", one per race; 0 would apply to no hull";
            return {1, AllRacesMask, why.c_str()};
        }
        case 1: {
            static const std::string why = "bits 0 to " + std::to_string(ShipTypeCount - 1) +
                                           ", one per ship type; 0 would apply to no hull";
            return {1, AllShipTypesMask, why.c_str()};
        }
        }
    }
    // Reached only for a base hull, since both series masks returned above. The tests below run in
    // ascending order, each relying on the earlier ones having returned: column 3 is Signed8, 4 to
    // 9 are Equipment, and 10 and 11 fall through to Unsigned16.
    if (column < 2)
        return Unsigned8;
    if (column < 4)
        return Signed8;
    if (column < 10)
        return Equipment;
    if (column == 12)
        return Time;
    if (column == 13)
        return Rarity;
    return Unsigned16;
}

std::string outside(const TLimits& limits) {
    return " lies outside " + std::to_string(limits.Min) + " to " + std::to_string(limits.Max) +
           (limits.Why ? std::string(" (") + limits.Why + ")" : std::string());
}

// What is wrong with one field's value, or nothing; record is a base hull's place in its
// table (race-major) and unused for a series.
std::string fieldProblem(TTable table, int column, long long value, int record) {
    const std::string field = std::string(NumberColumns[column]) + " " + std::to_string(value);
    if (table == TTable::Base && column < 2) {
        const int index = column == 0 ? record / ShipTypeCount : record % ShipTypeCount;
        if (value != 1 << index)
            return field + " must be " + std::to_string(1 << index) + ", the bit of " +
                   (column == 0 ? "race " : "ship type ") + std::to_string(index) +
                   ", whose base hull this is (race-major order)";
    }
    if (table == TTable::Base && column >= 4 && column < 10 && value != 1 && value != -1)
        return field + " must be 1 or -1: a base hull has a place for the device (1) or none (-1)";
    const TLimits limits = limitsOf(table, column);
    if (value < limits.Min || value > limits.Max)
        return field + outside(limits);
    return {};
}

// Widens every field to one type, so that a single loop can check or print signed and unsigned
// fields alike.
std::array<long long, NumberCount> fieldsOf(const THullCharacteristics& h) {
    return {h.RaceMask, h.TypeMask, h.Weapons,   h.Artifacts, h.Radar, h.Scanner, h.Droid,
            h.Tractor,  h.Shield,   h.Afterburn, h.Capacity,  h.Price, h.Time,    h.Rarity};
}

// Stops at the first bad column, so a record with several faults reports the leftmost. The record
// number matters only for a base hull; series callers pass -1.
std::string recordProblem(TTable table, const THullCharacteristics& h, int record) {
    const auto v = fieldsOf(h);
    for (int c = 0; c < NumberCount; ++c) {
        std::string problem = fieldProblem(table, c, v[static_cast<std::size_t>(c)], record);
        if (!problem.empty())
            return problem;
    }
    return {};
}

// A character the tables cannot hold in a cell or the window cannot show on one line: the C0
// controls (tab and line breaks among them), DEL, and U+0098, the one C1 control that
// Windows-1251 holds. Checked on the Windows-1251 bytes.
bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

// Where a text holds a control character, as a message's end.
std::string controlAt(unsigned codePoint, std::size_t offset) {
    // "U+" with four hexadecimal digits and the closing null takes 7 bytes. The offset counts from
    // 0 and is printed from 1.
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", codePoint);
    return std::string("holds the control character ") + text + " at byte " +
           std::to_string(offset + 1) +
           ", which a table cannot hold in a cell and the window cannot show on one line";
}

std::string controlProblem(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isControl(byte))
            return controlAt(cp1251::toUnicode(byte), i);
    }
    return {};
}

// A name as one sees it in the window, so that two names that look the same there compare
// equal: a Latin letter as the Cyrillic one it looks like, letter case ignored (as the
// look-up by name ignores it), no soft hyphen, a no-break space as a space, runs of spaces as
// one and none at either end. Windows-1251 in and out.
std::string lookOf(std::string_view name) {
    static const std::unordered_map<char, unsigned char> LookAlikes = {
        {'A', 0xC0}, {'B', 0xC2}, {'C', 0xD1}, {'E', 0xC5}, {'H', 0xCD}, {'K', 0xCA}, {'M', 0xCC},
        {'O', 0xCE}, {'P', 0xD0}, {'T', 0xD2}, {'X', 0xD5}, {'Y', 0xD3}, {'I', 0xB2}, {'J', 0xA3},
        {'S', 0xBD}, {'a', 0xE0}, {'c', 0xF1}, {'e', 0xE5}, {'o', 0xEE}, {'p', 0xF0}, {'x', 0xF5},
        {'y', 0xF3}, {'i', 0xB3}, {'j', 0xBC}, {'s', 0xBE}};
    std::string seen;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xAD) // soft hyphen
            continue;
        if (byte == 0xA0 || c == ' ') {
            if (!seen.empty() && seen.back() != ' ')
                seen += ' ';
            continue;
        }
        const auto alike = LookAlikes.find(c);
        seen += alike == LookAlikes.end() ? c : static_cast<char>(alike->second);
    }
    if (!seen.empty() && seen.back() == ' ')
        seen.pop_back();
    return cp1251::foldCase(seen);
}

constexpr const char* LooksTheSame =
    ": the window shows no difference (a space at either end or doubled, a no-break space, a "
    "soft hyphen, a Latin letter for the Cyrillic one it looks like, letter case)";

// Returns one part more than there are separators, so empty cells keep their place: "a\t\tb" gives
// "a", "" and "b", and an empty line gives one empty part. The parts are views into line and last
// no longer than its text.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        // With no separator left, at is npos and the length is far too large; substr cuts it to
        // the rest of the line.
        parts.push_back(line.substr(start, at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// Either argument may be null, which leaves out that end of the line without leaving a stray tab
// behind.
std::string header(const char* before, const char* after) {
    std::string h;
    if (before)
        h = before;
    for (const char* name : NumberColumns) {
        if (!h.empty())
            h += '\t';
        h += name;
    }
    if (after) {
        h += '\t';
        h += after;
    }
    return h;
}

std::string baseHeader() {
    return "RaceText\tTypeText\t" + header(nullptr, nullptr);
}
std::string seriesHeader() {
    return header("Name", "Description");
}

class TTableReader {
public:
    TTableReader(std::string_view text, std::string name) : m_text(text), m_name(std::move(name)) {}

    // Blames the line that next took last, so a cell must be checked before the following line is
    // fetched.
    [[noreturn]] void fail(const std::string& message) const { failAt(m_line, message); }
    [[noreturn]] void failAt(int line, const std::string& message) const {
        throw TSourceError(m_name + ":" + std::to_string(line) + ": " + message);
    }

    int line() const { return m_line; }

    // The next line's cells, or false at the end of the table. Blank lines may end a table but
    // not stand inside it.
    bool next(std::vector<std::string_view>& cells) {
        // Caught before the header is compared; the mark would make that comparison fail with two
        // lines that look the same on screen.
        if (m_line == 0 && m_text.starts_with("\xEF\xBB\xBF"))
            failAt(1, "the file begins with a UTF-8 byte-order mark; save it as UTF-8 without one");
        if (m_position >= m_text.size())
            return false;
        std::string_view line = lineAt(m_position);
        ++m_line;
        // Steps over the line and its '\n' while the length still counts a '\r'; trimming first
        // would leave the position one byte short. After a last line without '\n' the position is
        // one past the end, which the >= test above allows for.
        m_position += line.size() + 1;
        trimCarriageReturn(line);
        if (line.empty()) {
            // Looks ahead without moving m_line, so the error names the first blank line and not
            // the text found after it.
            for (std::size_t at = m_position; at < m_text.size();) {
                std::string_view rest = lineAt(at);
                at += rest.size() + 1;
                trimCarriageReturn(rest);
                if (!rest.empty())
                    fail("a blank line inside the table");
            }
            return false;
        }
        cells = split(line, '\t');
        return true;
    }

    // Joins the cells again to compare the whole line, so a renamed, missing, extra or reordered
    // column is refused. Letter case and spaces count.
    void expectHeader(const std::string& expected) {
        std::vector<std::string_view> cells;
        if (!next(cells))
            failAt(1, "the table is empty; expected the header line");
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                joined += '\t';
            joined.append(cells[i]);
        }
        if (joined != expected)
            fail("the header line must read: " + expected);
    }

    std::string text(std::string_view cell, const char* what, std::size_t column) const {
        cp1251::TUtf8Failure failure;
        auto encoded = cp1251::fromUtf8(cell, &failure);
        const std::string where = std::string(what) + " in column " + std::to_string(column + 1);
        if (!encoded && failure.Malformed)
            fail(where + " is not valid UTF-8 at byte " + std::to_string(failure.Offset + 1) +
                 "; the tables are UTF-8 text");
        // Before the characters Windows-1251 lacks, so that every C1 control is named as one.
        for (std::size_t i = 0; i < cell.size(); ++i) {
            const auto byte = static_cast<unsigned char>(cell[i]);
            const auto next = i + 1 < cell.size() ? static_cast<unsigned char>(cell[i + 1]) : 0;
            if (byte == 0xC2 && next >= 0x80 && next <= 0x9F)
                fail(where + " " + controlAt(next, i));
            if (byte < 0x80 && isControl(byte))
                fail(where + " " + controlAt(byte, i));
        }
        if (!encoded) {
            std::size_t length = 1;
            while (failure.Offset + length < cell.size() &&
                   (static_cast<unsigned char>(cell[failure.Offset + length]) & 0xC0) == 0x80)
                ++length;
            // The code point too: a mark such as U+200F shows nothing between the quotes.
            const auto lead = static_cast<unsigned char>(cell[failure.Offset]);
            unsigned codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k)
                codePoint =
                    codePoint << 6 | (static_cast<unsigned char>(cell[failure.Offset + k]) & 0x3Fu);
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", codePoint);
            fail(where + " holds the character \"" +
                 std::string(cell.substr(failure.Offset, length)) + "\" (" + name + ") at byte " +
                 std::to_string(failure.Offset + 1) + ", which Windows-1251 cannot hold");
        }
        if (encoded->size() > std::numeric_limits<std::uint16_t>::max())
            fail(std::string(what) + " is longer than 65,535 bytes");
        return *encoded;
    }

    // The fourteen numbers of a record; record is the base hull's place in its table (race
    // major), or -1 for a series.
    THullCharacteristics numbers(const std::vector<std::string_view>& cells, std::size_t first,
                                 int record = -1) const {
        const TTable table = record < 0 ? TTable::Series : TTable::Base;
        long long v[NumberCount];
        for (int c = 0; c < NumberCount; ++c) {
            const std::string_view cell = cells[first + static_cast<std::size_t>(c)];
            long long value = 0;
            const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
            const bool whole = !cell.empty() && end == cell.data() + cell.size();
            if (whole && ec == std::errc::result_out_of_range)
                fail(std::string(NumberColumns[c]) + " " + std::string(cell) +
                     outside(limitsOf(table, c)));
            if (!whole || ec != std::errc())
                fail(std::string(NumberColumns[c]) + " \"" + std::string(cell) +
                     "\" is not a whole number");
            const std::string problem = fieldProblem(table, c, value, record);
            if (!problem.empty())
                fail(problem);
            v[c] = value;
        }
        THullCharacteristics h{};
        h.RaceMask = static_cast<std::uint8_t>(v[0]);
        h.TypeMask = static_cast<std::uint8_t>(v[1]);
        h.Weapons = static_cast<std::int8_t>(v[2]);
        h.Artifacts = static_cast<std::int8_t>(v[3]);
        h.Radar = static_cast<std::int8_t>(v[4]);
        h.Scanner = static_cast<std::int8_t>(v[5]);
        h.Droid = static_cast<std::int8_t>(v[6]);
        h.Tractor = static_cast<std::int8_t>(v[7]);
        h.Shield = static_cast<std::int8_t>(v[8]);
        h.Afterburn = static_cast<std::int8_t>(v[9]);
        h.Capacity = static_cast<std::uint16_t>(v[10]);
        h.Price = static_cast<std::uint16_t>(v[11]);
        h.Time = static_cast<std::uint16_t>(v[12]);
        h.Rarity = static_cast<std::uint16_t>(v[13]);
        return h;
    }

    void expectCells(const std::vector<std::string_view>& cells, std::size_t count) const {
        if (cells.size() != count)
            fail("expected " + std::to_string(count) + " tab-separated fields, found " +
                 std::to_string(cells.size()));
    }

private:
    std::string_view lineAt(std::size_t at) const {
        const std::size_t end = m_text.find('\n', at);
        return m_text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    }
    static void trimCarriageReturn(std::string_view& line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }

    std::string_view m_text;
    std::string m_name;
    std::size_t m_position = 0;
    // The number of lines taken so far, and so the 1-based number of the current one; 0 until the
    // first call of next.
    int m_line = 0;
};

// Puts a tab before each number and none after the last, so the caller writes a text first and
// adds its own tab if another cell follows.
void appendNumbers(std::string& out, const THullCharacteristics& h) {
    for (long long value : fieldsOf(h)) {
        out += '\t';
        out += std::to_string(value);
    }
}

// what names the text by its record, since the text itself may not print.
std::string tableText(const std::string& text, const std::string& what) {
    // Checked before conversion because a tab or line break in the text would split the row when
    // the table is read back.
    const std::string problem = controlProblem(text);
    if (!problem.empty())
        throw TSourceError(what + " " + problem);
    return cp1251::toUtf8(text);
}

} // namespace

THullBlockContent parseSourceTables(std::string_view baseText, std::string_view seriesText,
                                    const std::string& baseName, const std::string& seriesName) {
    THullBlockContent content;
    std::vector<std::string_view> cells;

    TTableReader base(baseText, baseName);
    base.expectHeader(baseHeader());
    std::size_t count = 0;
    while (base.next(cells)) {
        if (count == content.BaseHulls.size())
            base.fail("more than the " + std::to_string(BaseRecordCount) + " base hulls");
        base.expectCells(cells, 2 + NumberCount);
        auto& entry = content.BaseHulls[count++];
        entry.RaceText = base.text(cells[0], "the race text", 0);
        entry.TypeText = base.text(cells[1], "the ship-type text", 1);
        entry.Hull = base.numbers(cells, 2, static_cast<int>(count - 1));
    }
    if (count != content.BaseHulls.size())
        throw TSourceError(baseName + ": " + std::to_string(count) + " base hulls, expected " +
                           std::to_string(BaseRecordCount) + " (race-major, " +
                           std::to_string(ShipTypeCount) + " ship types a race)");

    TTableReader series(seriesText, seriesName);
    series.expectHeader(seriesHeader());
    // Names as the window shows them, with the line that first used them and how.
    std::unordered_map<std::string, std::pair<int, std::string>> names;
    while (series.next(cells)) {
        series.expectCells(cells, 2 + NumberCount);
        TSeriesEntry entry;
        entry.Name = series.text(cells[0], "the name", 0);
        entry.Hull = series.numbers(cells, 1);
        entry.Description = series.text(cells[1 + NumberCount], "the description", 15);
        if (lookOf(entry.Name).empty())
            series.fail("the name in column 1 is empty or blank: the window would list a series "
                        "that no one can tell by its name");
        const auto [earlier, added] =
            names.try_emplace(lookOf(entry.Name), series.line(), std::string(cells[0]));
        const auto& [line, earlierName] = earlier->second;
        if (!added && cp1251::equalsIgnoreCase(*cp1251::fromUtf8(earlierName), entry.Name))
            series.fail("the name \"" + std::string(cells[0]) +
                        "\" is already taken (letter case ignored) by the series on line " +
                        std::to_string(line));
        if (!added)
            series.fail("the name \"" + std::string(cells[0]) + "\" looks the same as \"" +
                        earlierName + "\", the series on line " + std::to_string(line) +
                        LooksTheSame);
        if (content.Series.size() + content.BaseHulls.size() >= 65535)
            series.fail("more series than the 16-bit record count can hold");
        content.Series.push_back(std::move(entry));
    }
    const std::string bare = bareHullsProblem(content);
    if (!bare.empty())
        throw TSourceError(seriesName + ": " + bare);
    return content;
}

std::string catalogueProblem(const THullCatalogue& c) {
    for (int i = 0; i < BaseRecordCount; ++i) {
        const std::string problem =
            recordProblem(TTable::Base, c.BaseHulls[i / ShipTypeCount][i % ShipTypeCount], i);
        if (!problem.empty())
            return "base record " + std::to_string(i) + ": " + problem;
    }
    std::unordered_map<std::string, std::size_t> names;
    for (std::size_t i = 0; i < c.SeriesHulls.size(); ++i) {
        const std::string name =
            "series " + std::to_string(i) + " \"" + cp1251::toUtf8(c.SeriesNames[i]) + "\"";
        const std::string problem = recordProblem(TTable::Series, c.SeriesHulls[i], -1);
        if (!problem.empty())
            return name + ": " + problem;
        for (const auto& [text, what] : {std::pair{c.SeriesNames[i], "name"},
                                         std::pair{c.SeriesDescriptions[i], "description"}}) {
            const std::string textProblem = controlProblem(text);
            if (!textProblem.empty())
                return "series " + std::to_string(i) + ": the " + what + " " + textProblem;
        }
        if (lookOf(c.SeriesNames[i]).empty())
            return name + ": the name is empty or blank";
        const auto [earlier, added] = names.try_emplace(lookOf(c.SeriesNames[i]), i);
        const std::size_t first = earlier->second;
        if (!added && cp1251::equalsIgnoreCase(c.SeriesNames[first], c.SeriesNames[i]))
            return name + ": the name is already taken (letter case ignored) by series " +
                   std::to_string(first);
        if (!added)
            return name + ": the name looks the same as that of series " + std::to_string(first) +
                   LooksTheSame;
    }
    return {};
}

// Compares every base hull with the series until one applies, and collects all the uncovered hulls
// in one message instead of stopping at the first. Without any series, every base hull is listed.
std::string bareHullsProblem(const THullBlockContent& content) {
    std::string bare;
    int count = 0;
    for (std::size_t i = 0; i < content.BaseHulls.size(); ++i) {
        const auto& base = content.BaseHulls[i];
        const bool covered = std::any_of(
            content.Series.begin(), content.Series.end(),
            [&](const TSeriesEntry& series) { return seriesApplies(base.Hull, series.Hull); });
        if (covered)
            continue;
        // count is read before it grows, so the first hull gets no comma and each later one does.
        bare += count++ ? ", " : "";
        bare += "\"" + cp1251::toUtf8(base.RaceText) + "\" \"" + cp1251::toUtf8(base.TypeText) +
                "\" (race " + std::to_string(i / ShipTypeCount) + ", ship type " +
                std::to_string(i % ShipTypeCount) + ")";
    }
    if (count == 0)
        return {};
    const bool one = count == 1;
    return std::string("no series applies to the base hull") + (one ? " " : "s ") + bare +
           "; the information page would list no series for " + (one ? "it" : "them") +
           " and no search would find " + (one ? "it" : "them");
}

// Writes rows in stored order, which keeps the race-major order that parseSourceTables requires.
// Numbers are written as they are, without a check against the limits; only the texts can make it
// throw.
std::string formatBaseTable(const THullBlockContent& content) {
    std::string out = baseHeader() + "\n";
    for (std::size_t i = 0; i < content.BaseHulls.size(); ++i) {
        const auto& base = content.BaseHulls[i];
        const std::string record = "base record " + std::to_string(i) + ": the ";
        out += tableText(base.RaceText, record + "race text");
        out += '\t';
        out += tableText(base.TypeText, record + "ship-type text");
        appendNumbers(out, base.Hull);
        out += '\n';
    }
    return out;
}

std::string formatSeriesTable(const THullBlockContent& content) {
    std::string out = seriesHeader() + "\n";
    for (std::size_t i = 0; i < content.Series.size(); ++i) {
        const auto& series = content.Series[i];
        const std::string record = "series " + std::to_string(i) + ": the ";
        out += tableText(series.Name, record + "name");
        appendNumbers(out, series.Hull);
        // The description comes after the numbers, and appendNumbers leaves no tab at its end.
        out += '\t';
        out += tableText(series.Description, record + "description");
        out += '\n';
    }
    return out;
}
