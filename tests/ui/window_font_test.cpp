// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Which faces the window may take: every character it may show drawn, in regular and in bold.
#include "ui/window_font.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFont, TheCharactersAreWindows1251sMarks) {
    const QString characters = windowCharacters();
    for (QChar c : QStringLiteral("AzЁёЯя09!«»№—€"))
        EXPECT_TRUE(characters.contains(c)) << QString(c).toStdString();
    for (QChar c : {QChar(u' '), QChar(0xa0), QChar(0xad), QChar(0x98), QChar(0x7f)})
        EXPECT_FALSE(characters.contains(c)) << int(c.unicode());
}

#ifndef _WIN32
// Faces as files, so that each case meets the face it names whatever the system has installed.
TEST(WindowFont, AFaceIsTakenOnlyIfItDrawsEveryCharacterInRegularAndBold) {
    const QString liberation =
        QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-");
    const QString wine = QStringLiteral("/usr/share/wine/fonts/");
    struct TCase {
        const char* Name;
        QString Regular;
        QString Bold;
        qreal PixelSize;
        QString Fault; // the fault's start, or empty where the face is taken
    };
    const TCase cases[] = {
        {"Liberation Sans", liberation + "Regular.ttf", liberation + "Bold.ttf", 11, {}},
        {"Liberation Sans at 150 %", liberation + "Regular.ttf", liberation + "Bold.ttf", 16.5, {}},
        {"Liberation Sans, its bold at 13 pixels",
         liberation + "Regular.ttf",
         liberation + "Bold.ttf",
         13,
         {}},
        {"a regular in place of the bold", liberation + "Regular.ttf", liberation + "Regular.ttf",
         11, QStringLiteral("draws its bold as light")},
        {"Wine's Tahoma, with strikes of 8 to 16 pixels", wine + "tahoma.ttf",
         wine + "tahomabd.ttf", 11, QStringLiteral("has a bitmap strike of 11 pixels")},
        {"Wine's Tahoma beyond its strikes, without Ђ", wine + "tahoma.ttf", wine + "tahomabd.ttf",
         22, QStringLiteral("draws nothing for Ђ")},
        {"a bold without Ђ", liberation + "Regular.ttf", wine + "tahomabd.ttf", 22,
         QStringLiteral("in bold draws nothing for Ђ")},
        {"a face of symbols", wine + "marlett.ttf", wine + "marlett.ttf", 11,
         QStringLiteral("draws nothing for ")},
        {"a missing file", wine + "no-such-face.ttf", wine + "no-such-face.ttf", 11,
         QStringLiteral("not found")},
    };
    const QString characters = windowCharacters();
    // The face's own tables find every one of these as the drawing does.
    for (TFaceCheck check : {TFaceCheck::Drawn, TFaceCheck::Mapped}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) +
                         (check == TFaceCheck::Drawn ? ", drawn" : ", from its tables"));
            const QString fault =
                faceFault(QRawFont(c.Regular, c.PixelSize), QRawFont(c.Bold, c.PixelSize),
                          c.PixelSize, characters, check);
            if (c.Fault.isEmpty())
                EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
            else
                EXPECT_TRUE(fault.startsWith(c.Fault)) << fault.toStdString();
        }
    }
}
#endif

} // namespace
