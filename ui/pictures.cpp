#include "ui/pictures.h"

#include <QFile>
#include <QImage>

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        QString doubled = path;
        doubled.insert(doubled.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (QFile::exists(doubled)) {
            QPixmap picture(doubled);
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

QPixmap withBottomLeftTransparent(const QPixmap& picture) {
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

void TImageList::setSources(std::vector<QString> paths, qreal devicePixelRatio) {
    m_paths = std::move(paths);
    m_pictures.assign(m_paths.size(), QPixmap());
    m_ratio = devicePixelRatio;
}

QPixmap& TImageList::operator[](std::size_t index) {
    QPixmap& picture = m_pictures.at(index);
    if (picture.isNull())
        picture = loadPicture(m_paths[index], m_ratio);
    return picture;
}
