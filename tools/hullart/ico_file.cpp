// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullart/ico_file.h"

#include "tools/hullart/art_image.h"

namespace {

void putU8(QByteArray& out, unsigned v) {
    out.append(char(v & 0xff));
}

// Low byte first: 0x1234 goes out as 34 12. putU8 masks, so higher bits are dropped.
void putU16(QByteArray& out, unsigned v) {
    putU8(out, v);
    putU8(out, v >> 8);
}

void putU32(QByteArray& out, quint32 v) {
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}

// Bitmap rows are padded to whole 32-bit units. A 48-pixel row takes 48 bytes at 8 bits and 8
// bytes, not 6, at 1 bit.
int rowBytes(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

QByteArray encodeDib(const TIcoImage& entry) {
    const QImage argb = entry.image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const int bits = entry.bitCount;
    const int xorRow = rowBytes(w, bits), andRow = rowBytes(w, 1);

    QList<QRgb> palette;
    QImage indexed;
    if (bits == 8) {
        // Pinning black puts it at index 0, the index that transparent pixels are given below.
        palette = buildPalette(argb, 256, {qRgb(0, 0, 0)});
        indexed = toIndexed(argb, palette);
        // The header announces 256 entries, so a shorter table would make readers take pixels for
        // colours.
        while (palette.size() < 256)
            palette.append(qRgb(0, 0, 0));
    }

    QByteArray out;
    putU32(out, 40); // biSize
    putU32(out, quint32(w));
    putU32(out, quint32(2 * h)); // XOR and AND bitmaps stacked
    putU16(out, 1);              // biPlanes
    putU16(out, unsigned(bits));
    putU32(out, 0); // BI_RGB
    // For 16 x 16 at 32 bits this is (64 + 4) * 16 = 1088.
    putU32(out, quint32((xorRow + andRow) * h));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, bits == 8 ? 256 : 0);
    putU32(out, 0);
    for (QRgb c : palette) {
        putU8(out, unsigned(qBlue(c)));
        putU8(out, unsigned(qGreen(c)));
        putU8(out, unsigned(qRed(c)));
        putU8(out, 0);
    }

    // Rows go bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const qsizetype start = out.size();
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                // Transparent pixels point at black so the AND mask alone decides.
                putU8(out, qAlpha(line[x]) >= 128 ? indexed.constScanLine(y)[x] : 0);
            } else {
                putU8(out, unsigned(qBlue(line[x])));
                putU8(out, unsigned(qGreen(line[x])));
                putU8(out, unsigned(qRed(line[x])));
                putU8(out, unsigned(qAlpha(line[x])));
            }
        }
        // Pads 8-bit rows, 18 pixels to 20 bytes for instance; 32-bit rows already fit.
        out.append(QByteArray(xorRow - (out.size() - start), '\0'));
    }
    // An 8-bit image has no alpha, so its mask cuts at the same 128 as the colour rows above. At
    // 32 bits only fully transparent pixels are masked.
    const int threshold = bits == 8 ? 128 : 1;
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // A set bit means transparent, the leftmost pixel being the highest bit: x = 10 sets 0x20
        // in byte 1.
        QByteArray mask(andRow, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < threshold)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out.append(mask);
    }
    return out;
}

} // namespace

QByteArray encodeIco(const QList<TIcoImage>& images) {
    QList<QByteArray> dibs;
    for (const TIcoImage& entry : images) {
        // The directory has one byte for each dimension, in which 0 stands for 256.
        if (entry.image.width() > 256 || entry.image.height() > 256)
            throw TArtError("icon images are limited to 256 x 256");
        dibs.append(encodeDib(entry));
    }

    QByteArray out;
    putU16(out, 0); // reserved
    putU16(out, 1); // icon, not cursor
    putU16(out, unsigned(images.size()));
    // The first bitmap follows the directory: with six images it starts at 6 + 96 = 102.
    quint32 offset = quint32(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QImage& image = images[i].image;
        putU8(out, unsigned(image.width() & 0xff)); // 256 is written as 0
        putU8(out, unsigned(image.height() & 0xff));
        putU8(out, 0); // colour count: 0 also for a full 256-entry palette
        putU8(out, 0);
        putU16(out, 1);
        putU16(out, unsigned(images[i].bitCount));
        putU32(out, quint32(dibs[i].size()));
        putU32(out, offset);
        offset += quint32(dibs[i].size());
    }
    for (const QByteArray& dib : dibs)
        out.append(dib);
    return out;
}
