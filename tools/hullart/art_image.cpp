// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullart/art_image.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

std::string local(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

struct TColourBox {
    QList<QRgb> colours; // distinct colours
    QList<int> counts;   // pixel count per colour

    int channel(QRgb c, int ch) const {
        return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : ch == 2 ? qBlue(c) : qAlpha(c);
    }

    // Returns the channel whose lowest and highest values lie furthest apart, and that spread
    // through range. Starting from -1 lets a box of one colour report a spread of 0; on equal
    // spreads the earlier channel wins.
    int widestChannel(int* range) const {
        int best = 0;
        *range = -1;
        for (int ch = 0; ch < 4; ++ch) {
            int lo = 255, hi = 0;
            for (QRgb c : colours) {
                lo = std::min(lo, channel(c, ch));
                hi = std::max(hi, channel(c, ch));
            }
            if (hi - lo > *range) {
                *range = hi - lo;
                best = ch;
            }
        }
        return best;
    }

    // Mean weighted by pixel count, rounded to nearest by adding n / 2 before the division. Red 10
    // on three pixels and 20 on one gives (50 + 2) / 4 = 13. The box must hold at least one
    // colour, or n is 0.
    QRgb average() const {
        qint64 r = 0, g = 0, b = 0, a = 0, n = 0;
        for (qsizetype i = 0; i < colours.size(); ++i) {
            r += qint64(qRed(colours[i])) * counts[i];
            g += qint64(qGreen(colours[i])) * counts[i];
            b += qint64(qBlue(colours[i])) * counts[i];
            a += qint64(qAlpha(colours[i])) * counts[i];
            n += counts[i];
        }
        return qRgba(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n),
                     int((a + n / 2) / n));
    }
};

// Callers only compare the results, so no square root is taken. The largest possible value is 12 *
// 255 * 255 = 780300, well inside an int. Two fully transparent colours are 0 apart whatever their
// RGB.
int distance(QRgb a, QRgb b) {
    // A colour counts as much as it covers: compared premultiplied, with alpha as a channel of
    // its own. Green weighs most to the eye.
    const int aa = qAlpha(a), ab = qAlpha(b);
    const int dr = (qRed(a) * aa - qRed(b) * ab) / 255,
              dg = (qGreen(a) * aa - qGreen(b) * ab) / 255,
              db = (qBlue(a) * aa - qBlue(b) * ab) / 255, da = aa - ab;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db + 3 * da * da;
}

} // namespace

namespace {

QImage render(QSvgRenderer& renderer, const std::string& name, int size, QColor background) {
    if (!renderer.isValid())
        throw TArtError(name + ": not a valid SVG picture");
    // Painted premultiplied, which suits QPainter's blending, and converted at the end so that
    // callers read colour channels not scaled by alpha.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray readSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TArtError(local(path) + ": cannot read: " + local(file.errorString()));
    return file.readAll();
}

// The same picture with the groups of the given ids left out.
QByteArray without(QByteArray svg, const QString& name, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        const QByteArray attribute = QByteArray("id=\"") + id + '"';
        // A plain text search: the id must be written with double quotes, and a second match
        // anywhere in the text is refused.
        const qsizetype at = svg.indexOf(attribute);
        if (at < 0 || svg.indexOf(attribute, at + 1) >= 0)
            throw TArtError(local(name) + ": needs exactly one element with " +
                            attribute.toStdString());
        // Turns id="ship" into id="ship" display="none", in this function's own copy of the bytes.
        svg.insert(at + attribute.size(), " display=\"none\"");
    }
    return svg;
}

// Pixels where two renderings differ by more than antialiasing and faint glow.
QList<QPoint> differing(const QImage& a, const QImage& b) {
    QList<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest change in red, green or blue decides, so a shift in a single channel is
            // enough. A change of exactly 24 does not count yet.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 24)
                points.append({x, y});
        }
    return points;
}

} // namespace

QImage renderSvg(const QString& path, int size, QColor background) {
    // Checked first, because the renderer would report a missing file only as an invalid picture.
    if (!QFileInfo::exists(path))
        throw TArtError(local(path) + ": no such file");
    QSvgRenderer renderer(path);
    return render(renderer, local(path), size, background);
}

QImage renderSvgData(const QByteArray& svg, const QString& name, int size, QColor background) {
    QSvgRenderer renderer(svg);
    return render(renderer, local(name), size, background);
}

namespace {

struct TStarsAndShip {
    QList<QPoint> stars, ship;
};

// The pixels each group changes against the picture drawn without both.
TStarsAndShip starsAndShip(const QString& path, int size) {
    const QByteArray svg = readSvg(path);
    const QImage bare = renderSvgData(without(svg, path, {"stars", "ship"}), path, size);
    TStarsAndShip groups{differing(renderSvgData(without(svg, path, {"ship"}), path, size), bare),
                         differing(renderSvgData(without(svg, path, {"stars"}), path, size), bare)};
    if (groups.stars.isEmpty() || groups.ship.isEmpty())
        throw TArtError(local(path) + ": the stars or the ship draw nothing");
    return groups;
}

} // namespace

double shipOverlap(const QString& a, const QString& b, int size) {
    // One byte per pixel, row by row: bit 1 for the ship of a, bit 2 for the ship of b, so a value
    // of 3 means both.
    std::vector<unsigned char> covered(std::size_t(size) * std::size_t(size), 0);
    const auto mark = [&](const QString& path, unsigned char bit) {
        for (const QPoint& p : starsAndShip(path, size).ship)
            covered[std::size_t(p.y()) * std::size_t(size) + std::size_t(p.x())] |= bit;
    };
    mark(a, 1);
    mark(b, 2);
    const auto both = std::count(covered.cbegin(), covered.cend(), 3);
    const auto either =
        std::count_if(covered.cbegin(), covered.cend(), [](auto c) { return c != 0; });
    // With 50 pixels in both ships, 100 only in a and 50 only in b, this is 50 / 200 = 0.25.
    return double(both) / double(either);
}

QList<QPoint> starsNearShip(const QString& path, int size, int minDistance) {
    const auto [stars, ship] = starsAndShip(path, size);

    // The ship is first grown by a disc of radius minDistance, so that each star pixel needs one
    // lookup instead of a search through all ship pixels.
    QImage near(size, size, QImage::Format_Grayscale8);
    near.fill(0);
    for (const QPoint& p : ship)
        for (int dy = -minDistance; dy <= minDistance; ++dy)
            for (int dx = -minDistance; dx <= minDistance; ++dx) {
                // The rim of the disc counts as near: for minDistance 5 an offset of (3, 4) gives
                // 25 and is marked, (4, 4) gives 32 and is not. Positions beyond the picture's
                // edge are skipped.
                const QPoint q = p + QPoint(dx, dy);
                if (dx * dx + dy * dy <= minDistance * minDistance && near.rect().contains(q))
                    near.setPixel(q, 255);
            }
    QList<QPoint> close;
    for (const QPoint& p : stars)
        if (qGray(near.pixel(p)) != 0)
            close.append(p);
    return close;
}

QPoint firstTranslucentPixel(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return {x, y};
    }
    return {-1, -1};
}

QList<QRgb> buildPalette(const QImage& image, int maxColours, const QList<QRgb>& pinned,
                         TPaletteAlpha alpha) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb opaque = alpha == TPaletteAlpha::Kept ? 0 : 0xff000000u;
    // Ordered, so that the palette and so the file are the same on every run: a QHash's order
    // changes with its per-process seed.
    QMap<QRgb, int> histogram;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const bool counts =
                alpha == TPaletteAlpha::Kept ? qAlpha(line[x]) > 0 : qAlpha(line[x]) >= 128;
            if (counts && !pinned.contains(line[x] | opaque))
                ++histogram[line[x] | opaque];
        }
    }

    QList<QRgb> palette;
    for (QRgb p : pinned)
        palette.append(p | opaque);
    const int free = maxColours - int(palette.size());
    if (histogram.size() <= free) {
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
            palette.append(it.key());
        return palette;
    }

    QList<TColourBox> boxes(1);
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
        boxes[0].colours.append(it.key());
        boxes[0].counts.append(it.value());
    }
    while (boxes.size() < free) {
        // Split the box with the widest spread weighted by how many pixels it covers.
        qsizetype pick = -1;
        qint64 bestScore = 0;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            int range = 0;
            boxes[i].widestChannel(&range);
            qint64 pixels = 0;
            for (int n : boxes[i].counts)
                pixels += n;
            const qint64 score = qint64(range) * qint64(std::sqrt(double(pixels)) + 1);
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        if (pick < 0)
            break;
        TColourBox box = boxes.takeAt(pick);
        int range = 0;
        const int ch = box.widestChannel(&range);
        QList<qsizetype> order(box.colours.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return box.channel(box.colours[a], ch) < box.channel(box.colours[b], ch);
        });
        qint64 total = 0;
        for (int n : box.counts)
            total += n;
        TColourBox low, high;
        qint64 seen = 0;
        for (qsizetype k = 0; k < order.size(); ++k) {
            const qsizetype i = order[k];
            // Keep at least one colour on each side of the cut.
            const bool toLow = k == 0 || (seen < total / 2 && k < order.size() - 1);
            seen += box.counts[i];
            (toLow ? low : high).colours.append(box.colours[i]);
            (toLow ? low : high).counts.append(box.counts[i]);
        }
        boxes.append(low);
        boxes.append(high);
    }
    for (const TColourBox& box : boxes)
        palette.append(box.average());
    return palette;
}

QImage toIndexed(const QImage& image, const QList<QRgb>& palette, TPaletteAlpha alpha) {
    const QRgb opaque = alpha == TPaletteAlpha::Kept ? 0 : 0xff000000u;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Remembers the entry found for each colour, so the palette is searched once per distinct
    // colour and not once per pixel.
    QHash<QRgb, uchar> cache;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = in[x] | opaque;
            auto hit = cache.constFind(c);
            if (hit == cache.cend()) {
                // Only a strictly smaller distance replaces the best, so of equal entries the
                // first wins, which favours pinned colours. The index must fit a uchar: the
                // palette needs 1 to 256 entries.
                int best = 0, bestDistance = INT_MAX;
                for (qsizetype i = 0; i < palette.size(); ++i) {
                    const int d = distance(c, palette[i]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = int(i);
                    }
                }
                hit = cache.insert(c, uchar(best));
            }
            line[x] = *hit;
        }
    }
    return out;
}

QImage greyed(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Squeeze the luma into a light band so the shape reads but looks inactive.
            const int luma = qGray(c);
            // Maps luma 0..255 onto 110..210; a luma of 128 becomes 110 + 50 = 160.
            const int grey = 110 + luma * 100 / 255;
            // Alpha drops to three quarters, 255 to 191. Multiplying before dividing keeps the
            // integer arithmetic from losing the factor.
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 3 / 4);
        }
    }
    return out;
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes a temporary beside the file and renames it only on commit; a failure
    // or an early end removes the temporary.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TArtError(local(path) + ": cannot write: " + local(file.errorString()));
    // After a short write commit is not reached, so the old file stays in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TArtError(local(path) + ": cannot write: " + local(file.errorString()));
}

// Encodes into memory first, so a failed encoding never touches the file at path.
void savePng(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw TArtError(local(path) + ": cannot encode PNG");
    writeAtomically(path, bytes);
}
