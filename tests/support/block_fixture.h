// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_format.h"
#include "catalogue/block_reader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes blocks of any shape, well-formed or not, so that each bad-block case is one line.
class TBlockFixture {
public:
    TBlockFixture() {
        // Race by race: the ship types of race 0 come first, and record ShipTypeCount is race 1,
        // type 0.
        for (int i = 0; i < BaseRecordCount; ++i)
            Base.push_back(base(i / ShipTypeCount, i % ShipTypeCount));
    }

    // Takes indices and turns each into a one-bit mask, so race 2 becomes 4. An index must be
    // below 8 for its bit to fit the mask.
    static THullCharacteristics base(int race, int type, int weapons = 3, int artifacts = 1) {
        THullCharacteristics h{};
        h.RaceMask = static_cast<std::uint8_t>(1 << race);
        h.TypeMask = static_cast<std::uint8_t>(1 << type);
        h.Weapons = static_cast<std::int8_t>(weapons);
        h.Artifacts = static_cast<std::int8_t>(artifacts);
        h.Radar = h.Scanner = h.Droid = h.Tractor = h.Shield = h.Afterburn = 1;
        h.Capacity = h.Price = 100;
        h.Rarity = 1;
        return h;
    }

    // Unlike base(), takes finished masks, so one series can cover several races: 5 means races 0
    // and 2.
    static THullCharacteristics series(int raceMask, int typeMask, int rarity = 1) {
        THullCharacteristics h{};
        h.RaceMask = static_cast<std::uint8_t>(raceMask);
        h.TypeMask = static_cast<std::uint8_t>(typeMask);
        h.Capacity = 90;
        h.Price = 110;
        h.Time = 5;
        h.Rarity = static_cast<std::uint16_t>(rarity);
        return h;
    }

    struct TSeries {
        std::string Name;
        std::string Description;
        THullCharacteristics Hull;
    };

    std::vector<THullCharacteristics> Base;
    std::vector<TSeries> Series;
    std::string Magic{HullBlockMagic};
    std::string BaseText = "Text";
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape.
    std::string Prefix = "\x7f"
                         "ELF pretend executable image";
    std::string Padding;        // bytes between the last record and the trailer
    long long RecordCount = -1; // -1: BaseRecordCount plus the series
    long long Trailer = -1;     // -1: the block's real length
    // Counted from the start of the block, after Prefix. A value above the body's size would
    // lengthen it with zero bytes instead.
    long long TruncateTo = -1;  // cut the file's bytes after this many (trailer kept)

    void addSeries(std::string name, std::string description, THullCharacteristics hull) {
        Series.push_back({std::move(name), std::move(description), hull});
    }

    // Where base record i and series record k begin in blockBody(), as the records stand now.
    std::size_t baseRecordAt(std::size_t i) const {
        // Both texts of a base record are BaseText, each behind a 2-byte length: "Text" makes 2 *
        // (2 + 4) = 12 bytes before the hull. FirstRecordOffset does not follow a change in the
        // length of Magic.
        return FirstRecordOffset + i * (2 * (2 + BaseText.size()) + HullRecordSize);
    }
    // With k equal to Series.size() this is the end of the records, where Padding begins.
    std::size_t seriesRecordAt(std::size_t k) const {
        std::size_t at = baseRecordAt(Base.size());
        for (std::size_t s = 0; s < k; ++s)
            at += 2 + Series[s].Name.size() + 2 + Series[s].Description.size() + HullRecordSize;
        return at;
    }

    std::string blockBody() const {
        std::string b = Magic;
        // An override of 0 is written as such, since only negative values mean the real count. The
        // field has 16 bits, so 65536 would be written as 0.
        appendLe16(b, static_cast<std::uint16_t>(RecordCount >= 0
                                                     ? static_cast<std::size_t>(RecordCount)
                                                     : Base.size() + Series.size()));
        for (const auto& h : Base) {
            putText(b, BaseText);
            putText(b, BaseText);
            b.append(reinterpret_cast<const char*>(&h), HullRecordSize);
        }
        for (const auto& s : Series) {
            putText(b, s.Name);
            putText(b, s.Description);
            b.append(reinterpret_cast<const char*>(&s.Hull), HullRecordSize);
        }
        return b + Padding;
    }

    std::string fileBytes() const {
        std::string body = blockBody();
        if (TruncateTo >= 0)
            body.resize(static_cast<std::size_t>(TruncateTo));
        // Taken after the cut, so a truncated block still gets a trailer that matches its
        // shortened length. The length includes the trailer itself but not Prefix.
        const auto trailer = static_cast<std::uint32_t>(
            Trailer >= 0 ? Trailer : static_cast<long long>(body.size() + TrailerSize));
        std::string out = Prefix + body;
        appendLe32(out, trailer);
        return out;
    }

    std::filesystem::path write(const std::filesystem::path& path) const {
        writeBytes(path, fileBytes());
        return path;
    }

    static void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
        // Binary mode keeps Windows from turning a byte 10 into 13 10, which would shift the
        // offsets.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The length counts bytes and no terminator follows. Text over 65535 bytes would be written
    // whole behind a wrapped length.
    static void putText(std::string& out, const std::string& text) {
        appendLe16(out, static_cast<std::uint16_t>(text.size()));
        out += text;
    }
};

// A folder of its own for one test, removed afterwards.
class TTempDir {
public:
    TTempDir() {
        // The name must end in six X's: mkdtemp replaces them, and the Windows version cuts off
        // the last six characters.
        std::string pattern = (std::filesystem::temp_directory_path() / "hullref-XXXXXX").string();
        m_path = mkdtempPath(pattern);
    }
    ~TTempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    static std::filesystem::path mkdtempPath(std::string& pattern);
    std::filesystem::path m_path;
};
