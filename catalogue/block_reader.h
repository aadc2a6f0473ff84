// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_file.h"
#include "catalogue/block_layout.h"
#include "catalogue/hull_catalogue.h"

#include <filesystem>

enum class TLoadResult {
    Loaded,
    Damaged, // no trailer or a wrong magic: nothing was read into the catalogue
};

// Reads the block found through the trailer in the file's last four bytes and appends it to the
// catalogue, which the caller has emptied. A failing file operation throws TReadError and leaves
// what was read so far in the catalogue. The file is closed on every path.
TLoadResult loadHullBlock(TBlockFile& file, THullCatalogue& catalogue);
TLoadResult loadHullBlock(const std::filesystem::path& path, THullCatalogue& catalogue);
