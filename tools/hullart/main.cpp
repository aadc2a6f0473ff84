// hullart: renders the program's SVG art into the PNG and ICO files it ships as resources.
#include "tools/hullart/artimage.h"
#include "tools/hullart/icofile.h"

#include <QStringList>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage:\n"
               "  hullart png IN.svg OUT.png SIZE      ARGB picture\n"
               "  hullart opaque IN.svg OUT.png SIZE   as png, fails on any translucent pixel\n"
               "  hullart indexed IN.svg OUT.png SIZE  on white, 256-colour palette\n"
               "  hullart grey IN.svg OUT.png SIZE     disabled look\n"
               "  hullart ico IN.svg OUT.ico           16, 32, 48 px at 8 and 32 bpp\n",
               stderr);
    return 2;
}

int parseSize(const QString& text) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > 4096)
        throw ArtError("bad SIZE '" + text.toStdString() + "': expected 1..4096");
    return size;
}

std::string local(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

void run(const QStringList& args) {
    const QString& command = args[1];
    const QString& in = args[2];
    const QString& out = args[3];
    if (command == u"ico") {
        QList<IcoImage> images;
        for (int bits : {8, 32})
            for (int size : {16, 32, 48})
                images.append({renderSvg(in, size), bits});
        writeAtomically(out, encodeIco(images));
        return;
    }

    const int size = parseSize(args[4]);
    if (command == u"png") {
        savePng(renderSvg(in, size), out);
    } else if (command == u"opaque") {
        const QImage image = renderSvg(in, size);
        const QPoint at = firstTranslucentPixel(image);
        if (at.x() >= 0)
            throw ArtError(local(in) + ": pixel (" + std::to_string(at.x()) + ", " +
                           std::to_string(at.y()) + ") is not opaque at " + std::to_string(size) +
                           " px");
        savePng(image, out);
    } else if (command == u"indexed") {
        const QImage image = renderSvg(in, size, Qt::white);
        // The page keys transparency on this corner, so it has to be white to begin with.
        if ((image.pixel(0, size - 1) & 0xffffffu) != 0xffffffu)
            throw ArtError(local(in) + ": bottom-left pixel is not white");
        const QRgb white = qRgb(255, 255, 255);
        const QImage indexed = toIndexed(image, buildPalette(image, 256, {white}));
        if (indexed.pixel(0, size - 1) != white)
            throw ArtError(local(in) + ": bottom-left pixel lost its white");
        savePng(indexed, out);
    } else if (command == u"grey") {
        savePng(greyed(renderSvg(in, size)), out);
    } else {
        throw ArtError("unknown command '" + local(command) + "'");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // No QGuiApplication: raster painting on a QImage needs no platform plugin, and a build
    // machine may have no display. The art uses no SVG text, which would need fonts.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() < 2)
        return usage();
    const bool ico = args[1] == u"ico";
    if ((ico && args.size() != 4) || (!ico && args.size() != 5))
        return usage();
    try {
        run(args);
    } catch (const ArtError& e) {
        std::fprintf(stderr, "hullart: %s\n", e.what());
        return 1;
    }
    return 0;
}
