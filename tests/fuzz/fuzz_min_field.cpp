// Checks the conversion of the search page's minimum fields against a plain model of its rules:
// leading spaces, one sign, decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X",
// nothing after them, and a signed value within 32 bits.
#include "ui/number_text.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> referenceToInt32(std::u16string_view s) {
    while (!s.empty() && s.front() == u' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    int base = 10;
    for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (s.starts_with(prefix)) {
            base = 16;
            s.remove_prefix(prefix.size());
            break;
        }
    }
    // Only ASCII digits count, whatever else Unicode calls a digit.
    std::string digits;
    for (const char16_t c : s) {
        const bool decimal = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
        digits += static_cast<char>(c);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const std::uint64_t limit =
        std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

// What the field keeps: its fallback when the text is no number, then clamped to its range.
std::int32_t referenceMinimum(std::u16string_view text, std::int32_t fallback, std::int32_t low,
                              std::int32_t high) {
    return std::clamp(referenceToInt32(text).value_or(fallback), low, high);
}

[[noreturn]] void fail(const QString& text, const char* what) {
    std::fprintf(stderr, "fuzz_min_field: %s for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::u16string utf16 = text.toStdU16String();

    if (numtext::toInt32(text) != referenceToInt32(utf16))
        fail(text, "toInt32 disagrees with the model");

    struct TField {
        std::int32_t Fallback, Low, High;
    };
    for (const TField field : {TField{1, 1, 5}, TField{0, 0, 4}}) { // weapons, artifacts
        if (numtext::validateMinimum(text, field.Fallback, field.Low, field.High) !=
            referenceMinimum(utf16, field.Fallback, field.Low, field.High))
            fail(text, "validateMinimum disagrees with the model");
    }
    return 0;
}
