// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// hullart: renders the program's SVG art into the PNG and ICO files it ships as resources.
#include "tools/hullart/art_image.h"
#include "tools/hullart/ico_file.h"
#include "ui/captions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// Returns the exit status for a wrong call, 2, which main passes on; a command that fails ends
// with 1 instead.
int usage() {
    std::fputs(
        "usage:\n"
        "  hullart png IN.svg OUT.png SIZE      ARGB picture\n"
        "  hullart opaque IN.svg OUT.png SIZE   as png, fails on any translucent pixel\n"
        "  hullart indexed IN.svg OUT.png SIZE  256-colour palette with alpha\n"
        "  hullart grey IN.svg OUT.png SIZE     disabled look\n"
        "  hullart ico IN.svg OUT.ico [SMALL.svg]\n"
        "                                       16, 32, 48 px at 8 and 32 bpp; SMALL.svg,\n"
        "                                       when given, draws the 16 px images\n"
        "  hullart clearance IN.svg SIZE GAP    fails if a star lies within GAP px of the ship\n"
        "  hullart overlap A.svg B.svg SIZE    prints how much the two ships cover the same\n"
        "                                       pixels: both over either, 0 to 1\n"
        "  hullart sheet DIR OUT.png SIZE       all hull pictures of DIR, races by types\n"
        "  hullart magnify IN.svg OUT.png SIZE FACTOR\n"
        "                                       rendered at SIZE, blown up pixel by pixel\n",
        stderr);
    return 2;
}

// Accepts whole numbers from 1 to max. Text such as "12px", an empty argument or a number too
// large for an int leaves ok false and is refused like one out of range. what names the argument
// in the message.
int parseNumber(const QString& text, const char* what, int max) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > max)
        throw TArtError("bad " + std::string(what) + " '" + text.toStdString() + "': expected 1.." +
                        std::to_string(max));
    return n;
}

int parseSize(const QString& text) {
    return parseNumber(text, "SIZE", 4096);
}

std::string local(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

// Race rows by ship-type columns, named as the window names them.
QImage contactSheet(const QString& dir, int size) {
    const QStringList races = captions::texts(captions::Races);
    const QStringList types = captions::texts(captions::ShipTypes);
    const int gap = 8, labelWidth = 70, labelHeight = 18;
    // A picture and the gap after it. At size 32 a column is 40 wide, so column 2 starts at 70 + 8
    // + 2 * 40 = 158.
    const int cell = size + gap;
    QImage sheet(labelWidth + gap + int(types.size()) * cell,
                 labelHeight + gap + int(races.size()) * cell, QImage::Format_ARGB32);
    // The window's face colour: the pictures sit on it in the program.
    sheet.fill(QColor(0xef, 0xef, 0xef));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int t = 0; t < types.size(); ++t)
        painter.drawText(QRect(labelWidth + gap + t * cell, 0, size, labelHeight), Qt::AlignCenter,
                         types[t]);
    // The row and column numbers, both from 0, also make up the file names: row 1, column 0 is
    // hull_r1_t0.svg. The order of the captions must therefore match the numbering of the files.
    // One missing picture makes renderSvg throw, and no sheet is written.
    for (int r = 0; r < races.size(); ++r) {
        const int top = labelHeight + gap + r * cell;
        painter.drawText(QRect(0, top, labelWidth, size), Qt::AlignVCenter | Qt::AlignRight,
                         races[r]);
        for (int t = 0; t < types.size(); ++t)
            painter.drawImage(
                labelWidth + gap + t * cell, top,
                renderSvg(dir + QStringLiteral("/hull_r%1_t%2.svg").arg(r).arg(t), size));
    }
    painter.end();
    return sheet;
}

// Expects at least four entries, the program's name first, which main has checked. Commands with
// arguments of their own are handled first, each with its own count and return; those that take
// just IN, OUT and SIZE share the checks further down.
void run(const QStringList& args) {
    const QString& command = args[1];
    if (command == u"ico" && (args.size() == 4 || args.size() == 5)) {
        // Without SMALL.svg the main picture draws the 16 px images too.
        const QString& small = args.size() == 5 ? args[4] : args[2];
        QList<TIcoImage> images;
        for (int bits : {8, 32})
            for (int size : {16, 32, 48})
                images.append({renderSvg(size == 16 ? small : args[2], size), bits});
        // Six images, the three sizes at 8 bits and then at 32. The file is written only once all
        // of them have been rendered and encoded.
        writeAtomically(args[3], encodeIco(images));
        return;
    }
    if (command == u"clearance" && args.size() == 5) {
        const int size = parseSize(args[3]);
        const int gap = parseNumber(args[4], "GAP", 64);
        const QList<QPoint> close = starsNearShip(args[2], size, gap);
        // Lists every offending pixel before failing, so that one run shows all that has to move.
        for (const QPoint& p : close)
            std::fprintf(stderr, "%s: star pixel (%d, %d) within %d px of the ship at %d px\n",
                         local(args[2]).c_str(), p.x(), p.y(), gap, size);
        if (!close.isEmpty())
            throw TArtError(local(args[2]) + ": stars too close to the ship");
        return;
    }
    if (command == u"overlap" && args.size() == 5) {
        // The result goes to standard output, apart from the error messages on standard error, so
        // a script can read it.
        std::printf("%.3f\n", shipOverlap(args[2], args[3], parseSize(args[4])));
        return;
    }
    if (command == u"sheet" && args.size() == 5) {
        savePng(contactSheet(args[2], parseSize(args[4])), args[3]);
        return;
    }
    if (command == u"magnify" && args.size() == 6) {
        // Both numbers are checked before anything is saved. The fast transformation takes the
        // nearest pixel without smoothing, so each one becomes a block of factor x factor: 32 px
        // at factor 8 gives a picture of 256 px.
        const int factor = parseNumber(args[5], "FACTOR", 64);
        const QImage image = renderSvg(args[2], parseSize(args[4]));
        savePng(image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                args[3]);
        return;
    }
    // Also reached by the commands above when their argument count did not match.
    if (args.size() != 5)
        throw TArtError("wrong number of arguments for '" + local(command) + "'");

    const QString& in = args[2];
    const QString& out = args[3];
    const int size = parseSize(args[4]);
    if (command == u"png") {
        savePng(renderSvg(in, size), out);
    } else if (command == u"opaque") {
        const QImage image = renderSvg(in, size);
        const QPoint at = firstTranslucentPixel(image);
        // An x of -1 means that no translucent pixel was found. The file is saved only after this
        // check, so a picture that fails it leaves an earlier output as it was.
        if (at.x() >= 0)
            throw TArtError(local(in) + ": pixel (" + std::to_string(at.x()) + ", " +
                            std::to_string(at.y()) + ") is not opaque at " + std::to_string(size) +
                            " px");
        savePng(image, out);
    } else if (command == u"indexed") {
        const QImage image = renderSvg(in, size);
        // The picture is drawn by its alpha, so its edges blend with any page colour; the page
        // shows through at the bottom-left corner as through all the background.
        if (qAlpha(image.pixel(0, size - 1)) != 0)
            throw TArtError(local(in) + ": bottom-left pixel is not transparent");
        // Pinned so that the background keeps an exact entry, the first one, instead of being
        // averaged with faint edge colours. That leaves 255 entries for the rest of the picture.
        const QRgb clear = qRgba(0, 0, 0, 0);
        const QImage indexed = toIndexed(
            image, buildPalette(image, 256, {clear}, TPaletteAlpha::Kept), TPaletteAlpha::Kept);
        // pixel() looks the index up in the colour table, so this compares the colour that will be
        // shown and not the entry's number.
        if (indexed.pixel(0, size - 1) != clear)
            throw TArtError(local(in) + ": bottom-left pixel lost its transparency");
        savePng(indexed, out);
    } else if (command == u"grey") {
        savePng(greyed(renderSvg(in, size)), out);
    } else {
        throw TArtError("unknown command '" + local(command) + "'");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // The shortest valid call has the program's name, a command and two arguments. Anything less
    // gets the usage text, while wrong counts beyond that are reported by run.
    if (args.size() < 4)
        return usage();
    try {
        if (args[1] == u"sheet") {
            // Only the sheet writes text, and text needs the font database of a GUI
            // application; the build's own renderings run without one, display or not.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Created after the variable is set, because the application chooses its platform
            // plugin as it starts. A platform the user has set is kept. It must live until run
            // returns, since the sheet's text is drawn in there.
            QGuiApplication app(argc, argv);
            run(args);
        } else {
            // The art uses no SVG text, which would need fonts.
            run(args);
        }
    } catch (const TArtError& e) {
        // Errors from rendering, checking, encoding and writing all arrive here as TArtError and
        // end the program with status 1.
        std::fprintf(stderr, "hullart: %s\n", e.what());
        return 1;
    }
    return 0;
}
