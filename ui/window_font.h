// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

// The sizes the window draws text at: its own font (the description in its bold) and the About
// page's bold captions.
inline constexpr int WindowTextPixelSize = 11;
inline constexpr int AboutTextPixelSize = 13;

// Every character the window may show: its captions and the catalogue's texts are all
// Windows-1251; spaces and the soft hyphen leave no mark of their own.
QString windowCharacters();

// Why a face, in its regular and bold, cannot be the window's at a size in device pixels, or an
// empty text if it can: a character it lacks or draws blank, a bold drawn no heavier than the
// regular, or a bitmap strike of that size, which Wine measures by the outline but draws from the
// strike, so that Qt cuts glyphs and leaves gaps inside words.
// Drawn rasterises every character and weighs its ink, which is what finds the faces that Wine's
// GDI maps but draws blank or draws bold as light as regular; Mapped asks the face's own tables
// only (its character map and weight), which is all that a FreeType desktop needs and costs a
// fraction of a start-up instead of a third of it.
enum class TFaceCheck { Drawn, Mapped };

QString faceFault(QRawFont regular, QRawFont bold, qreal pixelSize, const QString& characters,
                  TFaceCheck check = TFaceCheck::Drawn);

// The window's font: the first face of the chain that draws every character the window may show,
// regular and bold, at every size it shows at on the screen's density.
QFont windowFont();

// Constructed before the application object. Qt lays text out in whole pixels hinted at the
// unscaled size and draws it scaled, so at 125 % and 150 % GDI's glyphs fall unevenly, with
// gaps inside words; there Qt takes DirectWrite, which lays text out unhinted, but under Wine
// DirectWrite knows none of the host's faces and Qt falls back to GDI. Under Wine at such a
// density the window takes Qt's FreeType engine, its text laid out unhinted and hinted only
// vertically, as DirectWrite does, and drawn by the rasteriser Wine's own GDI uses. A platform the
// user asked for stays.
class TFontEngineChoice {
protected:
    TFontEngineChoice();
};
