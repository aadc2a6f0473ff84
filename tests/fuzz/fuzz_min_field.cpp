// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Checks the conversion of the search page's minimum fields against the tests' own model of its
// rules.
#include "tests/support/minimum_model.h"
#include "ui/number_text.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const QString& text, const char* what) {
    std::fprintf(stderr, "fuzz_min_field: %s for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Invalid UTF-8 becomes replacement characters here, before either side sees the text, so both
    // judge the same characters.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The model takes plain UTF-16 and so works without QString.
    const std::u16string utf16 = text.toStdU16String();

    if (numtext::toInt32(text) != model::toInt32(utf16))
        fail(text, "toInt32 disagrees with the model");

    struct TField {
        std::int32_t Fallback, Low, High;
    };
    // A field is given as fallback, lowest and highest: weapons run from 1 to 5 with 1 as the
    // fallback, artifacts from 0 to 4 with 0.
    for (const TField field : {TField{1, 1, 5}, TField{0, 0, 4}}) { // weapons, artifacts
        if (numtext::validateMinimum(text, field.Fallback, field.Low, field.High) !=
            model::validatedMinimum(utf16, field.Fallback, field.Low, field.High))
            fail(text, "validateMinimum disagrees with the model");
    }
    return 0;
}
