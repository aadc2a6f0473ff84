// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/block_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Straight from the file's buffer when it has one: the fixed-size fields then copy inline,
// where readExact would pay a call and a general copy for each of them.
void readInto(TBlockFile& file, void* destination, std::size_t count) {
    if (const char* bytes = file.tryConsume(count))
        std::memcpy(destination, bytes, count);
    else
        file.readExact(destination, count);
}

std::uint16_t readU16(TBlockFile& file) {
    unsigned char b[2];
    readInto(file, b, sizeof b);
    return loadLe16(b);
}

std::uint32_t readU32(TBlockFile& file) {
    unsigned char b[4];
    file.readExact(b, sizeof b);
    return loadLe32(b);
}

// Appended only once read whole, so a failure leaves the texts read so far.
void appendText(TBlockFile& file, TStringList& list) {
    const std::uint16_t length = readU16(file);
    if (const char* bytes = file.tryConsume(length)) {
        list.push_back(std::string_view(bytes, length));
        return;
    }
    list.appendFilled(length, [&](char* destination) {
        if (length > 0)
            file.readExact(destination, length);
    });
}

void skipText(TBlockFile& file) {
    const std::uint16_t length = readU16(file);
    file.seek(file.position() + length);
}

TLoadResult readBlock(TBlockFile& file, THullCatalogue& catalogue) {
    const std::int64_t fileSize = file.size();
    file.seek(fileSize - static_cast<std::int64_t>(TrailerSize));
    const std::uint32_t trailer = readU32(file);

    std::string candidate;
    if (trailer != 0) {
        file.seek(fileSize - static_cast<std::int64_t>(trailer));
        candidate.resize(HullBlockMagic.size());
        file.readExact(candidate.data(), candidate.size());
    }
    if (candidate != HullBlockMagic)
        return TLoadResult::Damaged;

    std::uint16_t records = readU16(file);
    for (int race = 0; race < RaceCount; ++race) {
        for (int type = 0; type < ShipTypeCount; ++type) {
            skipText(file);
            skipText(file);
            file.readExact(&catalogue.BaseHulls[race][type], HullRecordSize);
            --records; // 16-bit on purpose: a count below BaseRecordCount wraps to 65,506 and more
                       // series
        }
    }

    const std::size_t seriesCount = records;
    catalogue.SeriesHulls.resize(seriesCount);
    // The texts can outgrow neither what is left of the file nor 65,535 bytes each. Room that
    // is never written costs no memory, while growing a buffer of millions of bytes would copy
    // it; but reserved room counts against an address-space limit, so bytes that the records
    // cannot reach (a gap before the trailer) are not reserved.
    const auto left =
        static_cast<std::size_t>(std::max<std::int64_t>(file.size() - file.position(), 0));
    const std::size_t textsCanNeed = std::min(left, seriesCount * std::size_t{65535});
    catalogue.SeriesNames.reserve(catalogue.SeriesNames.size() + seriesCount,
                                  std::min(textsCanNeed, seriesCount * std::size_t{32}));
    catalogue.SeriesDescriptions.reserve(catalogue.SeriesDescriptions.size() + seriesCount,
                                         textsCanNeed);
    for (std::size_t i = 0; i < seriesCount; ++i) {
        appendText(file, catalogue.SeriesNames);
        appendText(file, catalogue.SeriesDescriptions);
        readInto(file, &catalogue.SeriesHulls[i], HullRecordSize);
    }
    return TLoadResult::Loaded;
}

} // namespace

TLoadResult loadHullBlock(TBlockFile& file, THullCatalogue& catalogue) {
    TLoadResult result;
    try {
        result = readBlock(file, catalogue);
    } catch (...) {
        try {
            file.close();
        } catch (const TReadError&) {
            // The first failure is the one to report.
        }
        throw;
    }
    file.close();
    return result;
}

TLoadResult loadHullBlock(const std::filesystem::path& path, THullCatalogue& catalogue) {
    TOsFile file(path);
    return loadHullBlock(file, catalogue);
}
