// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// hullblock: builds the catalogue block from its source tables, writes a block back out as
// tables, and attaches a block to an executable.
#include "catalogue/block_format.h"
#include "catalogue/block_reader.h"
#include "tools/hullblock/file_replace.h"
#include "tools/hullblock/input_file.h"
#include "tools/hullblock/source_error.h"
#include "tools/hullblock/source_tables.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>

namespace {

int usage() {
    std::fputs(
        "usage:\n"
        "  hullblock [OPTIONS] build BASE.tsv SERIES.tsv OUT.block\n"
        "  hullblock [OPTIONS] dump FILE BASE.tsv SERIES.tsv\n"
        "                           (FILE: a block or a file ending in one)\n"
        "  hullblock [OPTIONS] attach EXECUTABLE BLOCK\n"
        "                           (replaces a block already there)\n"
        "options:\n"
        "  --split-hard-links   replace this name alone of a file that has other hard links\n"
        "  --lock-wait SECONDS  wait so long for another process's lock on the folder (10)\n"
        "A file written through a symbolic link is the file it leads to.\n",
        stderr);
    return 2;
}

// An output that is also an input, or another output, would be lost in the writing.
void refuseOneFile(const std::string& output, const std::string& other, const char* why) {
    if (identityOf(output) == identityOf(other))
        throw TSourceError(output + ": " + why + " " + other + ": refused");
}

std::string readTable(const std::string& path) {
    return TInputFile(path).readAll(MaxTableBytes, "a table of any hull block");
}

void build(const std::string& basePath, const std::string& seriesPath, const std::string& out,
           const TReplaceOptions& options) {
    refuseOneFile(out, basePath, "is the same file as the input");
    refuseOneFile(out, seriesPath, "is the same file as the input");
    const TFileState before = stateOf(out);
    const auto content =
        parseSourceTables(readTable(basePath), readTable(seriesPath), basePath, seriesPath);
    replaceFile(out, encodeHullBlock(content), before, options);
}

void dump(const std::string& file, const std::string& basePath, const std::string& seriesPath,
          const TReplaceOptions& options) {
    refuseOneFile(basePath, file, "is the same file as the input");
    refuseOneFile(seriesPath, file, "is the same file as the input");
    refuseOneFile(seriesPath, basePath, "is the same file as the other table");
    const TFileState baseBefore = stateOf(basePath);
    const TFileState seriesBefore = stateOf(seriesPath);
    // The block alone, found from the file's end: not the program before it, however large.
    const TInputFile input(file);
    const off_t start = input.blockStart();
    THullBlockContent content;
    try {
        content = decodeHullBlock(start < 0 ? std::string() : input.readFrom(start));
    } catch (const TBlockFormatError& e) {
        throw TSourceError(file + ": " + e.what());
    }
    const std::string base = formatBaseTable(content);
    const std::string series = formatSeriesTable(content);
    // Both refused before either is written; the second written only once the first is.
    checkReplaceable(basePath, baseBefore, options);
    checkReplaceable(seriesPath, seriesBefore, options);
    replaceFile(basePath, base, baseBefore, options);
    replaceFile(seriesPath, series, seriesBefore, options);
}

// The program's own file calls, on the descriptor of a temporary that may have no name.
class TDescriptorCalls final : public TFileCalls {
public:
    explicit TDescriptorCalls(int fd) : m_fd(fd) {}
    int open(const std::filesystem::path&) override { return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0); }

private:
    int m_fd;
};

// The block as the program will read it: loaded by the program's own reader from the file that
// would replace the executable, and every record within what the tables allow.
void checkAttached(int candidate, const std::string& blockPath) {
    THullCatalogue catalogue;
    try {
        TDescriptorCalls calls(candidate);
        TOsFile file(blockPath, calls);
        if (loadHullBlock(file, catalogue) != TLoadResult::Loaded)
            throw TSourceError(blockPath + ": not a hull block");
    } catch (const TReadError& e) {
        throw TSourceError(blockPath + ": the block's records are broken: the program would " +
                           "stop its load with \"" + e.what() + "\"");
    }
    const std::string problem = catalogueProblem(catalogue);
    if (!problem.empty())
        throw TSourceError(blockPath + ": " + problem);
}

void attach(const std::string& executable, const std::string& blockPath, TReplaceOptions options) {
    refuseOneFile(executable, blockPath, "is the same file as the block");
    const TFileState before = stateOf(executable);
    // The program is copied from its file, not read into memory, and keeps its holes.
    const TInputFile program(executable);
    const std::string block = TInputFile(blockPath).readAll(MaxBlockBytes, "any hull block");
    if (findHullBlock(block) != 0)
        throw TSourceError(blockPath + ": not a hull block");
    const off_t old = program.blockStart();
    THullBlockContent content;
    options.Check = [&](int candidate) {
        checkAttached(candidate, blockPath);
        // And as dump would read it back, which the program's reader does not need all of.
        try {
            content = decodeHullBlock(block);
        } catch (const TBlockFormatError& e) {
            throw TSourceError(blockPath + ": " + e.what());
        }
    };
    replaceFile(executable, TContent{program.fd(), old < 0 ? program.size() : old, block}, before,
                options);
    // Only a warning: a block made elsewhere may leave hulls bare on purpose, and the program
    // loads it as it is.
    const std::string bare = bareHullsProblem(content);
    if (!bare.empty())
        std::fprintf(stderr, "hullblock: warning: %s: %s\n", blockPath.c_str(), bare.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TReplaceOptions options;
    while (!args.empty() && args[0].starts_with("--")) {
        if (args[0] == "--split-hard-links") {
            options.SplitHardLinks = true;
            args.erase(args.begin());
        } else if (args[0] == "--lock-wait" && args.size() > 1) {
            unsigned seconds = 0;
            const std::string& v = args[1];
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            if (v.empty() || ec != std::errc() || end != v.data() + v.size() || seconds > 86400)
                return usage();
            options.LockWait = std::chrono::seconds(seconds);
            args.erase(args.begin(), args.begin() + 2);
        } else {
            return usage();
        }
    }
    try {
        // An unset shell variable, say: otherwise it reads as ": names a folder, not a file".
        static const char* const places[] = {"first", "second", "third"};
        for (std::size_t i = 1; i < args.size() && i <= std::size(places); ++i) {
            if (args[i].empty())
                throw TSourceError(std::string("the ") + places[i - 1] +
                                   " file's name is empty: it names no file");
        }
        if (args.size() == 4 && args[0] == "build")
            build(args[1], args[2], args[3], options);
        else if (args.size() == 4 && args[0] == "dump")
            dump(args[1], args[2], args[3], options);
        else if (args.size() == 3 && args[0] == "attach")
            attach(args[1], args[2], options);
        else
            return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hullblock: %s\n", e.what());
        return 1;
    }
    return 0;
}
