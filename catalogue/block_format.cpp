// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/block_format.h"

#include "catalogue/block_layout.h"

#include <cstring>
#include <limits>

namespace {

// Checked before narrowing, since the cast alone would store 65,536 as 0 and a reader would take
// what follows for the next field.
void putU16(std::string& out, std::size_t value, const char* what) {
    if (value > std::numeric_limits<std::uint16_t>::max())
        throw TBlockFormatError(std::string(what) + " does not fit in 16 bits");
    appendLe16(out, static_cast<std::uint16_t>(value));
}

void putText(std::string& out, const std::string& text, const char* what) {
    putU16(out, text.size(), what);
    out += text;
}

// Copies the struct's bytes as they lie in memory, so its layout is the record format;
// TCursor::hull is the mirror of this.
void putHull(std::string& out, const THullCharacteristics& hull) {
    out.append(reinterpret_cast<const char*>(&hull), HullRecordSize);
}

class TCursor {
public:
    TCursor(std::string_view bytes, std::size_t position) : m_bytes(bytes), m_position(position) {}

    // The position never passes the end, so the subtraction cannot wrap. The view points into the
    // caller's bytes; text() and hull() copy out of it.
    std::string_view take(std::size_t count) {
        if (count > m_bytes.size() - m_position)
            throw TBlockFormatError("the block ends inside a record at offset " +
                                    std::to_string(m_position));
        const auto part = m_bytes.substr(m_position, count);
        m_position += count;
        return part;
    }
    std::uint16_t u16() { return loadLe16(take(2).data()); }
    std::string text() { return std::string(take(u16())); }
    THullCharacteristics hull() {
        THullCharacteristics h{};
        std::memcpy(&h, take(HullRecordSize).data(), HullRecordSize);
        return h;
    }
    std::size_t position() const { return m_position; }

private:
    std::string_view m_bytes;
    std::size_t m_position;
};

std::uint32_t trailerOf(std::string_view bytes) {
    return loadLe32(bytes.data() + bytes.size() - TrailerSize);
}

} // namespace

std::string encodeHullBlock(const THullBlockContent& content) {
    std::string out(HullBlockMagic);
    putU16(out, content.BaseHulls.size() + content.Series.size(), "the record count");
    for (const auto& base : content.BaseHulls) {
        putText(out, base.RaceText, "a race text");
        putText(out, base.TypeText, "a ship-type text");
        putHull(out, base.Hull);
    }
    for (const auto& series : content.Series) {
        putText(out, series.Name, "a series name");
        putText(out, series.Description, "a series description");
        putHull(out, series.Hull);
    }
    const std::size_t total = out.size() + TrailerSize;
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw TBlockFormatError("the block does not fit its 32-bit trailer");
    appendLe32(out, static_cast<std::uint32_t>(total));
    return out;
}

std::size_t findHullBlock(std::string_view fileBytes) {
    if (fileBytes.size() < TrailerSize)
        return std::string_view::npos;
    const std::uint32_t trailer = trailerOf(fileBytes);
    // The length must cover at least the magic and itself, and at most the whole file, or the
    // subtraction below would wrap. A trailer of 300 in a file of 1,000 bytes puts the start at
    // 700.
    if (trailer < RecordCountOffset + TrailerSize || trailer > fileBytes.size())
        return std::string_view::npos;
    const std::size_t start = fileBytes.size() - trailer;
    if (fileBytes.substr(start, HullBlockMagic.size()) != HullBlockMagic)
        return std::string_view::npos;
    return start;
}

THullBlockContent decodeHullBlock(std::string_view fileBytes) {
    const std::size_t start = findHullBlock(fileBytes);
    if (start == std::string_view::npos)
        throw TBlockFormatError("no hull block at the end of the file");
    // The trailer is cut off so that no record can read into it. The least length that
    // findHullBlock accepts keeps the cursor's first position at or before this end.
    const std::size_t end = fileBytes.size() - TrailerSize;
    TCursor cursor(fileBytes.substr(0, end), start + RecordCountOffset);
    const std::uint16_t records = cursor.u16();
    if (records < BaseRecordCount)
        throw TBlockFormatError("the record count " + std::to_string(records) + " is below the " +
                                std::to_string(BaseRecordCount) + " base records");
    THullBlockContent content;
    for (auto& base : content.BaseHulls) {
        base.RaceText = cursor.text();
        base.TypeText = cursor.text();
        base.Hull = cursor.hull();
    }
    // Not negative after the check above; a count equal to BaseRecordCount gives no series.
    content.Series.resize(records - BaseRecordCount);
    for (auto& series : content.Series) {
        series.Name = cursor.text();
        series.Description = cursor.text();
        series.Hull = cursor.hull();
    }
    if (cursor.position() != end)
        throw TBlockFormatError(std::to_string(end - cursor.position()) +
                                " bytes lie between the last record and the trailer");
    return content;
}
