// hullblock: builds the catalogue block from its source tables, writes a block back out as
// tables, and attaches a block to an executable.
#include "catalogue/block_format.h"
#include "tools/hullblock/source_tables.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fputs(
        "usage:\n"
        "  hullblock build BASE.tsv SERIES.tsv OUT.block\n"
        "  hullblock dump FILE BASE.tsv SERIES.tsv   (FILE: a block or a file ending in one)\n"
        "  hullblock attach EXECUTABLE BLOCK         (replaces a block already there)\n",
        stderr);
    return 2;
}

void build(const std::string& basePath, const std::string& seriesPath, const std::string& out) {
    const auto content =
        ParseSourceTables(ReadWholeFile(basePath), ReadWholeFile(seriesPath), basePath, seriesPath);
    WriteWholeFile(out, EncodeHullBlock(content));
}

void dump(const std::string& file, const std::string& basePath, const std::string& seriesPath) {
    const std::string bytes = ReadWholeFile(file);
    THullBlockContent content;
    try {
        content = DecodeHullBlock(bytes);
    } catch (const TBlockFormatError& e) {
        throw TSourceError(file + ": " + e.what());
    }
    const std::string base = FormatBaseTable(content);
    const std::string series = FormatSeriesTable(content);
    WriteWholeFile(basePath, base);
    WriteWholeFile(seriesPath, series);
}

void attach(const std::string& executable, const std::string& blockPath) {
    std::string bytes = ReadWholeFile(executable);
    const std::string block = ReadWholeFile(blockPath);
    if (FindHullBlock(block) != 0)
        throw TSourceError(blockPath + ": not a hull block");
    const std::size_t old = FindHullBlock(bytes);
    if (old != std::string::npos)
        bytes.resize(old);
    bytes += block;
    WriteWholeFile(executable, bytes);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "build")
            build(args[1], args[2], args[3]);
        else if (args.size() == 4 && args[0] == "dump")
            dump(args[1], args[2], args[3]);
        else if (args.size() == 3 && args[0] == "attach")
            attach(args[1], args[2]);
        else
            return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hullblock: %s\n", e.what());
        return 1;
    }
    return 0;
}
