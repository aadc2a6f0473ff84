// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// res_check: checks the compiled Windows resources (a .res file) of the program: the manifest,
// the main icon and the version record. Prints each fault and exits 1 if there was any.
#include "catalogue/block_layout.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t TypeIcon = 3;
constexpr std::uint16_t TypeGroupIcon = 14;
constexpr std::uint16_t TypeVersion = 16;
constexpr std::uint16_t TypeManifest = 24;
constexpr std::uint16_t LanguageRussian = 0x0419;
constexpr std::uint16_t CodePageCyrillic = 1251;

int faults = 0;

// Does not stop the caller; where the checks cannot go on, they leave with return fault(...).
void fault(const std::string& text) {
    std::fprintf(stderr, "res_check: %s\n", text.c_str());
    ++faults;
}

void expect(bool ok, const std::string& text) {
    if (!ok)
        fault(text);
}

// Little-endian reads that fail past the end instead of reading garbage.
class TReader {
public:
    // Keeps a reference, so the bytes must outlive the reader. Positions count from the start of
    // bytes, not from begin.
    TReader(const std::string& bytes, std::size_t begin, std::size_t end)
        : m_bytes(bytes), m_pos(begin), m_end(end) {}

    std::uint16_t u16() {
        need(2);
        const std::uint16_t v = loadLe16(m_bytes.data() + m_pos);
        m_pos += 2;
        return v;
    }
    std::uint32_t u32() {
        // The low half is read in its own statement because two u16() calls in one expression
        // could run in either order.
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    std::string bytes(std::size_t n) {
        need(n);
        std::string out = m_bytes.substr(m_pos, n);
        m_pos += n;
        return out;
    }
    // A NUL-terminated UTF-16 string of ASCII characters, as keys and names are.
    std::string text() {
        // A character outside ASCII becomes '?', and a missing terminator ends in the exception
        // from u16().
        std::string out;
        for (std::uint16_t c; (c = u16()) != 0;)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    void align(std::size_t base) {
        // Rounds up to a multiple of 4 counted from base: base 2 and position 9 give 2 + 8 = 10.
        // The last item may lack its padding, so the result stops at the end.
        m_pos = base + (m_pos - base + 3) / 4 * 4;
        if (m_pos > m_end)
            m_pos = m_end;
    }
    std::size_t pos() const { return m_pos; }
    std::size_t end() const { return m_end; }
    // Takes any position; one past the end shows at the next read.
    void seek(std::size_t pos) { m_pos = pos; }

private:
    void need(std::size_t n) const {
        if (m_pos + n > m_end)
            throw std::runtime_error("truncated data");
    }

    const std::string& m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
};

// A resource's type or name: a number, or a string stored in upper case.
struct TId {
    std::optional<std::uint16_t> Number;
    std::string Name;
    bool operator<(const TId& o) const {
        return std::tie(Number, Name) < std::tie(o.Number, o.Name);
    }
};

TId readId(TReader& r) {
    const std::uint16_t first = r.u16();
    if (first == 0xFFFF)
        return {r.u16(), {}};
    // The word was the string's first character, so it is read again.
    r.seek(r.pos() - 2);
    return {std::nullopt, r.text()};
}

struct TResource {
    std::uint16_t Language;
    std::string Data;
};

std::map<std::pair<TId, TId>, TResource> readResources(const std::string& file) {
    std::map<std::pair<TId, TId>, TResource> out;
    std::size_t at = 0;
    // Each entry starts with two 4-byte sizes; fewer than 8 bytes left are no entry, and an empty
    // file gives an empty map.
    while (at + 8 <= file.size()) {
        TReader r(file, at, file.size());
        const std::uint32_t dataSize = r.u32();
        const std::uint32_t headerSize = r.u32();
        const TId type = readId(r);
        const TId name = readId(r);
        r.align(at);
        r.u32(); // data version
        r.u16(); // memory flags
        const std::uint16_t language = r.u16();
        // The header's own size leads to the data and skips the fields not read here.
        r.seek(at + headerSize);
        const std::string data = r.bytes(dataSize);
        // A 32-bit .res file opens with an empty entry of type 0, which is left out. A named type
        // has no Number, which differs from 0, so it is kept. A later entry with the same type and
        // name replaces an earlier one, whatever its language.
        if (dataSize > 0 || type.Number != 0)
            out[{type, name}] = {language, data};
        // Data ending at 42 puts the next entry at 44.
        at = (r.pos() + 3) / 4 * 4;
    }
    return out;
}

// The pointer leads into the map and is valid as long as the map is; null means no such resource.
const TResource* find(const std::map<std::pair<TId, TId>, TResource>& all, std::uint16_t type,
                      TId name) {
    const auto it = all.find({TId{type, {}}, name});
    return it == all.end() ? nullptr : &it->second;
}

// The attribute's value inside the first element that starts with `element`, or "".
std::string attribute(const std::string& xml, const std::string& element, const std::string& name) {
    const std::size_t start = xml.find(element);
    if (start == std::string::npos)
        return {};
    const std::size_t close = xml.find('>', start);
    const std::string tag = xml.substr(start, close - start);
    // The leading space keeps type from matching the end of a longer name such as subtype.
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    // Skips the space, the name, the equals sign and the quote: 7 characters for type.
    const std::size_t value = at + name.size() + 3;
    return tag.substr(value, tag.find('"', value) - value);
}

void checkManifest(const std::map<std::pair<TId, TId>, TResource>& all,
                   const std::string& version) {
    const TResource* manifest = find(all, TypeManifest, TId{1, {}});
    if (!manifest)
        return fault("no manifest (type 24, id 1)");
    const std::string& xml = manifest->Data;
    // rfind with position 0 looks at the very start only, so a byte order mark fails. An absent
    // encoding gives npos, which is not below any position, and fails too.
    expect(xml.rfind("<?xml", 0) == 0 && xml.find("encoding=\"UTF-8\"") < xml.find("?>"),
           "the manifest is not UTF-8 XML without a byte order mark");
    const std::string own = "<assemblyIdentity";
    // attribute() takes the first match, so the program's own identity must stand before that of
    // the dependency.
    expect(attribute(xml, own, "type") == "win32", "the assembly type is not win32");
    expect(attribute(xml, own, "version") == version, "the assembly version is not " + version);
    expect(attribute(xml, own, "processorArchitecture") == "*",
           "the assembly is not for every processor");

    const std::size_t dependency = xml.find("<dependentAssembly>");
    if (dependency == std::string::npos)
        return fault("the manifest depends on no assembly");
    // Cutting off what comes before makes the same search find the dependent assembly's identity.
    const std::string dependent = xml.substr(dependency);
    const std::map<std::string, std::string> wanted{{"type", "win32"},
                                                    {"name", "Microsoft.Windows.Common-Controls"},
                                                    {"version", "6.0.0.0"},
                                                    {"processorArchitecture", "*"},
                                                    {"publicKeyToken", "6595b64144ccf1df"},
                                                    {"language", "*"}};
    for (const auto& [name, value] : wanted)
        expect(attribute(dependent, own, name) == value,
               "the dependent assembly's " + name + " is not \"" + value + "\"");
}

void checkIcon(const std::map<std::pair<TId, TId>, TResource>& all) {
    const TResource* group = find(all, TypeGroupIcon, TId{std::nullopt, "MAINICON"});
    if (!group)
        return fault("no MAINICON group icon");
    TReader r(group->Data, 0, group->Data.size());
    expect(r.u16() == 0 && r.u16() == 1, "MAINICON's header is not that of an icon");
    const std::uint16_t count = r.u16();
    expect(count == 6, "MAINICON holds " + std::to_string(count) + " images, not 6");
    std::set<std::pair<int, int>> images;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string entry = r.bytes(4);
        // A width of 256 does not fit the byte and is stored as 0. The cast keeps 128 to 255 from
        // turning negative where char is signed.
        const int size = entry[0] == 0 ? 256 : static_cast<unsigned char>(entry[0]);
        r.u16(); // planes
        const int bits = r.u16();
        const std::uint32_t bytes = r.u32();
        const std::uint16_t id = r.u16();
        images.insert({size, bits});
        const TResource* image = find(all, TypeIcon, TId{id, {}});
        if (!image) {
            fault("MAINICON's image " + std::to_string(id) + " is missing");
            continue;
        }
        expect(image->Data.size() == bytes,
               "icon image " + std::to_string(id) + " has " + std::to_string(image->Data.size()) +
                   " bytes, its directory says " + std::to_string(bytes));
        // A DIB image starts with its header's size and width; a PNG one needs no check here.
        if (image->Data.rfind("\x89PNG", 0) != 0) {
            TReader dib(image->Data, 0, image->Data.size());
            // 40 is the size of a BITMAPINFOHEADER, whose second field is the width.
            expect(dib.u32() == 40 && dib.u32() == static_cast<std::uint32_t>(size),
                   "icon image " + std::to_string(id) + " is not a " + std::to_string(size) +
                       " px bitmap");
        }
    }
    const std::set<std::pair<int, int>> wanted{{16, 8},  {32, 8},  {48, 8},
                                               {16, 32}, {32, 32}, {48, 32}};
    // Sets ignore the order of the directory. Together with the count of 6, equality also rules
    // out an image listed twice.
    expect(images == wanted, "MAINICON's images are not 16, 32 and 48 px at 8 and 32 bpp");
}

// One node of the version record: key, value and children.
struct TVersionNode {
    std::string Key;
    std::uint16_t Type = 0;
    std::string Value;
    std::vector<TVersionNode> Children;

    const TVersionNode* child(const std::string& key) const {
        for (const auto& c : Children)
            if (c.Key == key)
                return &c;
        return nullptr;
    }
    // A text value without its terminating NUL, narrowed from UTF-16.
    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i + 1 < Value.size(); i += 2) {
            const std::uint16_t c = loadLe16(Value.data() + i);
            if (c == 0)
                break;
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return out;
    }
};

// Reads a node and, by calling itself, its children. Alignment counts from 0, so the reader must
// cover the record from its first byte.
TVersionNode readVersionNode(TReader& r) {
    const std::size_t start = r.pos();
    const std::uint16_t length = r.u16();
    const std::uint16_t valueLength = r.u16();
    TVersionNode node;
    node.Type = r.u16();
    node.Key = r.text();
    r.align(0);
    // Text values count UTF-16 characters, binary ones bytes.
    node.Value = r.bytes(node.Type == 1 ? valueLength * 2u : valueLength);
    r.align(0);
    // The length covers the node with its value and children, so it tells where the children stop.
    const std::size_t end = start + length;
    if (end > r.end())
        throw std::runtime_error("version node '" + node.Key + "' runs past its parent");
    while (r.pos() < end) {
        node.Children.push_back(readVersionNode(r));
        r.align(0);
    }
    // Alignment may have gone past the end: a node that ends at 42 leaves the position at 44.
    // Going back to its stated end lets the caller align from there.
    r.seek(end);
    return node;
}

// Packs two parts into one 32-bit value: 1 and 2 give 0x00010002.
std::uint32_t versionWord(int high, int low) {
    return static_cast<std::uint32_t>(high) << 16 | static_cast<std::uint32_t>(low);
}

void checkVersion(const std::map<std::pair<TId, TId>, TResource>& all, const std::string& version) {
    const TResource* record = find(all, TypeVersion, TId{1, {}});
    if (!record)
        return fault("no version record (type 16, id 1)");
    expect(record->Language == LanguageRussian, "the version record is not in Russian");
    TReader r(record->Data, 0, record->Data.size());
    const TVersionNode root = readVersionNode(r);
    expect(root.Key == "VS_VERSION_INFO", "the version record's key is " + root.Key);

    int v[4] = {};
    // All four parts are needed; the exception reaches main and counts as a fault.
    if (std::sscanf(version.c_str(), "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]) != 4)
        throw std::runtime_error("bad expected version " + version);
    // 52 bytes are the 13 fields of VS_FIXEDFILEINFO, 4 bytes each. The reads below go field by
    // field, so those of no interest are still read to reach the next.
    if (root.Value.size() != 52)
        return fault("the fixed file information has " + std::to_string(root.Value.size()) +
                     " bytes, not 52");
    TReader fixed(root.Value, 0, root.Value.size());
    expect(fixed.u32() == 0xFEEF04BD, "the fixed file information has no signature");
    fixed.u32(); // structure version
    const std::uint32_t fileHigh = fixed.u32(), fileLow = fixed.u32();
    const std::uint32_t productHigh = fixed.u32(), productLow = fixed.u32();
    expect(fileHigh == versionWord(v[0], v[1]) && fileLow == versionWord(v[2], v[3]),
           "FILEVERSION is not " + version);
    expect(productHigh == versionWord(v[0], v[1]) && productLow == versionWord(v[2], v[3]),
           "PRODUCTVERSION is not " + version);
    fixed.u32(); // flags mask
    fixed.u32(); // flags
    expect(fixed.u32() == 0x00000004, "FILEOS is not VOS__WINDOWS32");
    expect(fixed.u32() == 1, "FILETYPE is not VFT_APP");

    const TVersionNode* strings = root.child("StringFileInfo");
    // The key is language 0419 followed by code page 04E3, which is 1251.
    const TVersionNode* table = strings ? strings->child("041904E3") : nullptr;
    if (!table) {
        fault("no string table 041904E3 (Russian, code page 1251)");
    } else {
        std::map<std::string, std::string> values;
        for (const auto& s : table->Children)
            values[s.Key] = s.text();
        const std::map<std::string, std::string> wanted{
            {"CompanyName", ""},  {"FileDescription", ""},    {"FileVersion", version},
            {"InternalName", ""}, {"LegalCopyright", ""},     {"OriginalFilename", ""},
            {"ProductName", ""},  {"ProductVersion", version}};
        // Compares whole maps, so a missing or an additional key is a fault as well as a wrong
        // value.
        expect(values == wanted, "the string table's values are not those expected");
    }

    const TVersionNode* vars = root.child("VarFileInfo");
    const TVersionNode* translation = vars ? vars->child("Translation") : nullptr;
    // One translation is a 2-byte language and a 2-byte code page; a second pair would make 8
    // bytes.
    if (!translation || translation->Value.size() != 4)
        return fault("no single translation in VarFileInfo");
    TReader t(translation->Value, 0, 4);
    const std::uint16_t language = t.u16();
    expect(language == LanguageRussian && t.u16() == CodePageCyrillic,
           "the translation is not 0x0419, 1251");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: res_check FILE.res VERSION (as 1.0.0.0)\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    // A file that did not open sets the fail bit without the end-of-file bit.
    if (!in && !in.eof()) {
        std::fprintf(stderr, "res_check: cannot read %s\n", argv[1]);
        return 2;
    }
    try {
        const auto all = readResources(file);
        checkManifest(all, argv[2]);
        checkIcon(all);
        checkVersion(all, argv[2]);
    } catch (const std::exception& e) {
        // Data that cannot be parsed ends the remaining checks but still counts as a fault.
        fault(e.what());
    }
    // Reduced to 0 or 1, as a count of 256 would look like 0 where an exit status keeps 8 bits.
    return faults ? 1 : 0;
}
