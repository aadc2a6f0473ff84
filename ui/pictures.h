// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

// A picture from the resources for a screen of the given device pixel ratio: the source of
// double resolution ("name@2x.png") when the ratio calls for it, so nothing is scaled up.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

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

// One picture file of an icon: its size in pixels and the mode it is drawn in.
struct TIconFile {
    QString Path;
    QSize Size;
    QIcon::Mode Mode = QIcon::Normal;
};

// An icon that decodes a file only when a size it serves is asked for (Qt's own icon decodes
// every file as it is added). A size between the files' is scaled down from the next larger
// file; a mode without files of its own is derived from the normal files by the style.
QIcon iconFromFiles(std::vector<TIconFile> files);
