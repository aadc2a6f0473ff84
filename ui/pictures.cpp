// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The format is named by the file's suffix, never guessed: guessing asks every image plugin
// installed whether it reads the file, which loads them all.
QImage decodePicture(const QString& path) {
    QImageReader reader(path, path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

class TFileIconEngine final : public QIconEngine {
public:
    explicit TFileIconEngine(std::vector<TIconFile> files)
        : m_files(std::move(files)), m_pictures(m_files.size()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int index = bestFile(size, mode);
        if (index < 0) {
            // Normal has no other mode to fall back on, and this return also ends the recursion
            // below after one step.
            if (mode == QIcon::Normal)
                return {};
            const QPixmap normal = pixmap(size, QIcon::Normal, state);
            if (normal.isNull())
                return normal;
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, normal, &option);
        }
        QPixmap& picture = m_pictures[static_cast<std::size_t>(index)];
        if (picture.isNull())
            picture =
                QPixmap::fromImage(decodePicture(m_files[static_cast<std::size_t>(index)].Path));
        // A picture that fits is handed out at its own size, never enlarged: a 16x16 file asked
        // for at 24x24 stays 16x16.
        if (picture.width() <= size.width() && picture.height() <= size.height())
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    // Answers from the listed sizes alone, so asking for a size decodes nothing. It falls back to
    // the normal files as pixmap() does, to keep the two in agreement.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        int index = bestFile(size, mode);
        if (index < 0)
            index = bestFile(size, QIcon::Normal);
        if (index < 0)
            return {};
        const QSize own = m_files[static_cast<std::size_t>(index)].Size;
        return own.width() <= size.width() && own.height() <= size.height()
                   ? own
                   : own.scaled(size, Qt::KeepAspectRatio);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The rectangle is in logical pixels and the files are in real ones: 16x16 at a ratio of
        // 1.5 asks for 24x24.
        const qreal ratio =
            painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const TIconFile& file : m_files) {
            if (file.Mode == mode)
                sizes.append(file.Size);
        }
        return sizes;
    }

    bool isNull() override { return m_files.empty(); }
    QIconEngine* clone() const override { return new TFileIconEngine(*this); }

private:
    // Only clone() copies an engine; pictures already decoded go along, shared by Qt rather than
    // decoded again.
    TFileIconEngine(const TFileIconEngine&) = default;

    // The smallest file of the mode that covers the size, else the largest; -1 when the mode has
    // no file.
    int bestFile(const QSize& size, QIcon::Mode mode) const {
        // With files of 16, 32 and 48 pixels square, a request for 20 takes 16 first, then 32
        // because it covers, and passes over 48 as larger; a request for 64 ends at 48. Of equal
        // areas the earlier file stays.
        int best = -1;
        bool bestCovers = false;
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const QSize own = m_files[i].Size;
            if (m_files[i].Mode != mode)
                continue;
            const bool covers = own.width() >= size.width() && own.height() >= size.height();
            const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
            const bool better =
                best < 0 ||
                (covers && (!bestCovers || area(own) < area(m_files[std::size_t(best)].Size))) ||
                (!covers && !bestCovers && area(own) > area(m_files[std::size_t(best)].Size));
            if (better) {
                best = static_cast<int>(i);
                bestCovers = covers;
            }
        }
        return best;
    }

    std::vector<TIconFile> m_files;
    std::vector<QPixmap> m_pictures; // decoded on first use, parallel to m_files
};

} // namespace

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        QString doubled = path;
        doubled.insert(doubled.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (QFile::exists(doubled)) {
            QPixmap picture = QPixmap::fromImage(decodePicture(doubled));
            // The ratio is that of the file, not of the screen: 40x40 pixels count as 20x20
            // logical ones even on a screen of 1.25.
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap::fromImage(decodePicture(path));
}

void TImageList::setSources(std::vector<QString> paths, qreal devicePixelRatio) {
    m_paths = std::move(paths);
    // Drops what was decoded for the former paths or ratio and keeps both lists equally long, so
    // the bounds check of at() in operator[] covers m_paths too.
    m_pictures.assign(m_paths.size(), QPixmap());
    m_ratio = devicePixelRatio;
}

QPixmap& TImageList::operator[](std::size_t index) {
    QPixmap& picture = m_pictures.at(index);
    if (picture.isNull())
        picture = loadPicture(m_paths[index], m_ratio);
    return picture;
}

QIcon iconFromFiles(std::vector<TIconFile> files) {
    // The icon takes ownership of the engine.
    return QIcon(new TFileIconEngine(std::move(files)));
}
