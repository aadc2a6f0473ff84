#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

// A picture from the resources for a screen of the given device pixel ratio: the source of
// double resolution ("name@2x.png") when the ratio calls for it, so nothing is scaled up.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QPixmap withBottomLeftTransparent(const QPixmap& picture);

// A list of pictures decoded the first time each is drawn, so that start-up decodes only the
// one it shows.
class TImageList {
public:
    void setSources(std::vector<QString> paths, qreal devicePixelRatio);
    std::size_t size() const { return m_paths.size(); }
    QPixmap& operator[](std::size_t index);

private:
    std::vector<QString> m_paths;
    std::vector<QPixmap> m_pictures;
    qreal m_ratio = 1.0;
};
