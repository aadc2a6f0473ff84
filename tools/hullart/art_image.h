// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Rendering and pixel work shared by the hullart commands.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <stdexcept>

class TArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Renders the whole view box into a size x size ARGB32 image filled with background first.
QImage renderSvg(const QString& path, int size, QColor background = Qt::transparent);

// As renderSvg, from SVG text held in memory.
QImage renderSvgData(const QByteArray& svg, const QString& name, int size,
                     QColor background = Qt::transparent);

// Returns the position of the first pixel whose alpha is below 255, or (-1, -1).
QPoint firstTranslucentPixel(const QImage& image);

// Whether a palette carries alpha (for a PNG) or is opaque (for a BMP, whose mask is separate).
enum class TPaletteAlpha { Dropped, Kept };

// Median-cut palette of at most maxColours entries taken from the pixels that show (alpha of at
// least 128 when alpha is dropped, above 0 when kept), with every colour in pinned kept exact
// (they come first in the table).
QList<QRgb> buildPalette(const QImage& image, int maxColours, const QList<QRgb>& pinned = {},
                         TPaletteAlpha alpha = TPaletteAlpha::Dropped);

// Maps every pixel to its nearest palette entry, no dithering: the art is flat enough.
QImage toIndexed(const QImage& image, const QList<QRgb>& palette,
                 TPaletteAlpha alpha = TPaletteAlpha::Dropped);

// A desaturated, faded copy for the disabled look; alpha is kept.
QImage greyed(const QImage& image);

// The star pixels of a hull picture that lie closer than minDistance pixels to a pixel of its
// ship, at the given size. Stars are the group with id "stars", the ship the group with id
// "ship"; a picture without both groups, or with one that draws nothing, is an error.
QList<QPoint> starsNearShip(const QString& path, int size, int minDistance);

// How much the ships of two hull pictures cover the same pixels at the given size: the pixels of
// both over the pixels of either (0 to 1). The ship is as for starsNearShip.
double shipOverlap(const QString& a, const QString& b, int size);

// Writes through a temporary beside the file and renames it, so a failed run never leaves a
// partial file.
void writeAtomically(const QString& path, const QByteArray& bytes);
void savePng(const QImage& image, const QString& path);
