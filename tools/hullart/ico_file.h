// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// A minimal Windows icon container: BMP DIB images, 8 bpp with a palette or 32 bpp BGRA.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

struct TIcoImage {
    QImage image; // ARGB32, at most 256 x 256
    int bitCount; // 8 or 32
};

QByteArray encodeIco(const QList<TIcoImage>& images);
