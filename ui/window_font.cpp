// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/window_font.h"

#include "catalogue/cp1251.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QtEndian>
#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

Q_LOGGING_CATEGORY(fontLog, "hullref.font", QtWarningMsg)

// Whether TFontEngineChoice asked for Qt's FreeType engine.
bool freeTypeEngine = false;

// A bold whose glyphs carry less ink than this, against the regular's, reads as the regular.
constexpr double BoldInkRatio = 1.15;

// The coverage a glyph leaves where the face's engine draws it. On Windows either map may be
// the one the screen uses: Wine's GDI leaves a one-pixel stem (the «!» of «Старт!») out of the
// grey map while the subpixel map holds it. Elsewhere the grey map is the one drawn.
qint64 ink(const QRawFont& font, quint32 glyph) {
    qint64 best = 0;
    for (auto type : {QRawFont::PixelAntialiasing,
#ifdef _WIN32
                      QRawFont::SubPixelAntialiasing
#endif
         }) {
        const QImage image = font.alphaMapForGlyph(glyph, type);
        const bool bytes = image.format() == QImage::Format_Alpha8 ||
                           image.format() == QImage::Format_Grayscale8 ||
                           image.format() == QImage::Format_Indexed8;
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = bytes ? 0 : image.pixel(x, y);
                sum += bytes ? line[x] : std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            }
        }
        best = std::max(best, sum);
    }
    return best;
}

// The pixel sizes of the face's bitmap strikes (the table EBLC: a header of 8 bytes, then one
// record of 48 bytes per strike, its ppem at byte 45).
bool hasStrike(const QRawFont& font, int ppem) {
    const QByteArray table = font.fontTable("EBLC");
    if (table.size() < 8)
        return false;
    const quint32 strikes = qFromBigEndian<quint32>(table.constData() + 4);
    for (quint32 i = 0; i < strikes && 8 + 48 * (i + 1) <= quint32(table.size()); ++i) {
        if (uchar(table[8 + 48 * i + 45]) == ppem)
            return true;
    }
    return false;
}

QString glyphFault(const QRawFont& font, const QString& characters, TFaceCheck check,
                   qint64* total) {
    QString lacking;
    *total = 0;
    for (QChar c : characters) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
        const bool mapped = font.supportsCharacter(c) && glyphs.size() == 1 && glyphs[0] != 0;
        const qint64 mark = !mapped ? 0 : check == TFaceCheck::Mapped ? 1 : ink(font, glyphs[0]);
        if (mark == 0)
            lacking += c;
        *total += mark;
    }
    return lacking.isEmpty() ? QString() : QStringLiteral("draws nothing for ") + lacking;
}

} // namespace

// Only Wine's GDI has been seen to map a glyph it then draws blank.
#ifdef _WIN32
constexpr TFaceCheck windowFaceCheck = TFaceCheck::Drawn;
#else
constexpr TFaceCheck windowFaceCheck = TFaceCheck::Mapped;
#endif

QString windowCharacters() {
    QString characters;
    for (int byte = 0x21; byte <= 0xff; ++byte) {
        const QChar c(cp1251::toUnicode(uchar(byte)));
        if (!c.isSpace() && c.category() != QChar::Other_Control &&
            c.category() != QChar::Other_Format)
            characters += c;
    }
    return characters;
}

QString faceFault(QRawFont regular, QRawFont bold, qreal pixelSize, const QString& characters,
                  TFaceCheck check) {
    if (!regular.isValid() || !bold.isValid())
        return QStringLiteral("not found");
    regular.setPixelSize(pixelSize);
    bold.setPixelSize(pixelSize);
    const int ppem = qRound(pixelSize);
    if (hasStrike(regular, ppem) || hasStrike(bold, ppem))
        return QStringLiteral("has a bitmap strike of %1 pixels").arg(ppem);
    qint64 regularInk = 0;
    qint64 boldInk = 0;
    if (QString fault = glyphFault(regular, characters, check, &regularInk); !fault.isEmpty())
        return fault;
    if (QString fault = glyphFault(bold, characters, check, &boldInk); !fault.isEmpty())
        return QStringLiteral("in bold ") + fault;
    if (check == TFaceCheck::Mapped) {
        if (bold.weight() <= regular.weight())
            return QStringLiteral("draws its bold as light as its regular (weight %1 of %2)")
                .arg(bold.weight())
                .arg(regular.weight());
        return {};
    }
    if (double(boldInk) < BoldInkRatio * double(regularInk))
        return QStringLiteral("draws its bold as light as its regular (%1 of its ink)")
            .arg(double(boldInk) / double(regularInk), 0, 'f', 2);
    return {};
}

QFont windowFont() {
    // The designed face, or one of like metrics, picked here once from the installed families:
    // a font of a missing family makes Qt sort every installed face for fallbacks before it
    // tries substitutes, once for each style, size and script drawn. A raster face is never
    // taken: Qt draws it at the strike of the wrong size and without Cyrillic. On Windows that
    // rules out the designed "MS Sans Serif" itself, whose TrueType twin every Windows has.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        const QString characters = windowCharacters();
        for (const QString& candidate : {
#ifdef _WIN32
                 QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
#else
                 QStringLiteral("MS Sans Serif"),
#endif
                 QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                 QStringLiteral("DejaVu Sans")}) {
            if (!installed.contains(candidate, Qt::CaseInsensitive) ||
                !QFontDatabase::isSmoothlyScalable(candidate))
                continue;
            QString fault;
            for (int size : {WindowTextPixelSize, AboutTextPixelSize}) {
                QFont face(candidate);
                face.setPixelSize(size);
                QFont heavy = face;
                heavy.setBold(true);
                fault = faceFault(QRawFont::fromFont(face), QRawFont::fromFont(heavy), size * ratio,
                                  characters, windowFaceCheck);
                if (!fault.isEmpty())
                    break;
            }
            if (fault.isEmpty())
                return candidate;
            qCInfo(fontLog) << candidate << "at" << ratio << "device pixels a pixel:" << fault;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setPixelSize(WindowTextPixelSize);
    // Unhinted advances and vertical hinting only, as DirectWrite lays text out.
    if (freeTypeEngine)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

TFontEngineChoice::TFontEngineChoice() {
#ifdef _WIN32
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version"))
        return;
    // Wine's density for every process: the desktop's LogPixels, 96 unless set.
    DWORD dpi = 96;
    DWORD size = sizeof(dpi);
    ::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", RRF_RT_REG_DWORD,
                   nullptr, &dpi, &size);
    if (dpi % 96 != 0) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
        freeTypeEngine = true;
    }
#endif
}
