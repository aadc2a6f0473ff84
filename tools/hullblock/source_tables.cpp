#include "tools/hullblock/source_tables.h"

#include "catalogue/cp1251.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

namespace {

constexpr const char* NumberColumns[] = {
    "RaceMask", "TypeMask", "Weapons",   "Artifacts", "Radar", "Scanner", "Droid",
    "Tractor",  "Shield",   "Afterburn", "Capacity",  "Price", "Time",    "Rarity"};
constexpr int NumberCount = 14;

struct TLimits {
    long long Min;
    long long Max;
};

TLimits limitsOf(int column) {
    if (column < 2)
        return {0, 255};
    if (column < 10)
        return {-128, 127};
    return {0, 65535};
}

std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        parts.push_back(line.substr(start, at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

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

    [[noreturn]] void fail(const std::string& message) const {
        throw TSourceError(m_name + ":" + std::to_string(m_line) + ": " + message);
    }

    // The next line's cells, or false at the end of the table.
    bool next(std::vector<std::string_view>& cells) {
        if (m_position >= m_text.size())
            return false;
        ++m_line;
        std::size_t end = m_text.find('\n', m_position);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view line = m_text.substr(m_position, end - m_position);
        m_position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        cells = split(line, '\t');
        return true;
    }

    void expectHeader(const std::string& expected) {
        std::vector<std::string_view> cells;
        if (!next(cells))
            fail("the table is empty; expected the header line");
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i)
            joined += (i ? "\t" : "") + std::string(cells[i]);
        if (joined != expected)
            fail("the header line must read: " + expected);
    }

    std::string text(std::string_view cell, const char* what, std::size_t column) const {
        cp1251::TUtf8Failure failure;
        auto encoded = cp1251::fromUtf8(cell, &failure);
        const std::size_t bad = failure.Offset;
        if (!encoded) {
            std::size_t length = 1;
            while (bad + length < cell.size() &&
                   (static_cast<unsigned char>(cell[bad + length]) & 0xC0) == 0x80)
                ++length;
            fail(std::string(what) + " in column " + std::to_string(column + 1) +
                 " holds the character \"" + std::string(cell.substr(bad, length)) + "\" at byte " +
                 std::to_string(bad + 1) + ", which Windows-1251 cannot hold");
        }
        if (encoded->size() > std::numeric_limits<std::uint16_t>::max())
            fail(std::string(what) + " is longer than 65,535 bytes");
        return *encoded;
    }

    THullCharacteristics numbers(const std::vector<std::string_view>& cells,
                                 std::size_t first) const {
        long long v[NumberCount];
        for (int c = 0; c < NumberCount; ++c) {
            const std::string_view cell = cells[first + static_cast<std::size_t>(c)];
            long long value = 0;
            const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
            if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size())
                fail(std::string(NumberColumns[c]) + " \"" + std::string(cell) +
                     "\" is not a whole number");
            const TLimits limits = limitsOf(c);
            if (value < limits.Min || value > limits.Max)
                fail(std::string(NumberColumns[c]) + " " + std::to_string(value) +
                     " lies outside " + std::to_string(limits.Min) + " to " +
                     std::to_string(limits.Max));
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
    std::string_view m_text;
    std::string m_name;
    std::size_t m_position = 0;
    int m_line = 0;
};

void appendNumbers(std::string& out, const THullCharacteristics& h) {
    const long long v[NumberCount] = {h.RaceMask, h.TypeMask, h.Weapons, h.Artifacts, h.Radar,
                                      h.Scanner,  h.Droid,    h.Tractor, h.Shield,    h.Afterburn,
                                      h.Capacity, h.Price,    h.Time,    h.Rarity};
    for (long long value : v) {
        out += '\t';
        out += std::to_string(value);
    }
}

std::string tableText(const std::string& text, const char* what) {
    if (text.find_first_of("\t\r\n") != std::string::npos)
        throw TSourceError(std::string(what) + " holds a tab or a line break, which the table " +
                           "cannot hold: \"" + cp1251::toUtf8(text) + "\"");
    return cp1251::toUtf8(text);
}

} // namespace

THullBlockContent ParseSourceTables(std::string_view baseText, std::string_view seriesText,
                                    const std::string& baseName, const std::string& seriesName) {
    THullBlockContent content;
    std::vector<std::string_view> cells;

    TTableReader base(baseText, baseName);
    base.expectHeader(baseHeader());
    std::size_t count = 0;
    while (base.next(cells)) {
        if (count == content.BaseHulls.size())
            base.fail("more than the thirty base hulls");
        base.expectCells(cells, 2 + NumberCount);
        auto& entry = content.BaseHulls[count++];
        entry.RaceText = base.text(cells[0], "the race text", 0);
        entry.TypeText = base.text(cells[1], "the ship-type text", 1);
        entry.Hull = base.numbers(cells, 2);
    }
    if (count != content.BaseHulls.size())
        throw TSourceError(baseName + ": " + std::to_string(count) +
                           " base hulls, expected thirty (race-major, six ship types a race)");

    TTableReader series(seriesText, seriesName);
    series.expectHeader(seriesHeader());
    while (series.next(cells)) {
        series.expectCells(cells, 2 + NumberCount);
        TSeriesEntry entry;
        entry.Name = series.text(cells[0], "the name", 0);
        entry.Hull = series.numbers(cells, 1);
        entry.Description = series.text(cells[1 + NumberCount], "the description", 15);
        for (const auto& earlier : content.Series) {
            if (cp1251::equalsIgnoreCase(earlier.Name, entry.Name))
                series.fail("the name \"" + std::string(cells[0]) +
                            "\" is already taken (letter case ignored) by an earlier series");
        }
        if (content.Series.size() + content.BaseHulls.size() >= 65535)
            series.fail("more series than the 16-bit record count can hold");
        content.Series.push_back(std::move(entry));
    }
    return content;
}

std::string FormatBaseTable(const THullBlockContent& content) {
    std::string out = baseHeader() + "\n";
    for (const auto& base : content.BaseHulls) {
        out += tableText(base.RaceText, "a race text");
        out += '\t';
        out += tableText(base.TypeText, "a ship-type text");
        appendNumbers(out, base.Hull);
        out += '\n';
    }
    return out;
}

std::string FormatSeriesTable(const THullBlockContent& content) {
    std::string out = seriesHeader() + "\n";
    for (const auto& series : content.Series) {
        out += tableText(series.Name, "a series name");
        appendNumbers(out, series.Hull);
        out += '\t';
        out += tableText(series.Description, "a series description");
        out += '\n';
    }
    return out;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TSourceError(path.string() + ": cannot be opened for reading");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw TSourceError(path.string() + ": read failed");
    return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw TSourceError(temporary.string() + ": cannot be opened for writing");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw TSourceError(temporary.string() + ": write failed");
        }
    }
    std::error_code ec;
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored))
        std::filesystem::permissions(temporary, std::filesystem::status(path).permissions(), ec);
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ignored);
        throw TSourceError(path.string() + ": cannot be replaced: " + ec.message());
    }
}
