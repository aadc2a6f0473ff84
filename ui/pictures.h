#pragma once

#include <QPixmap>
#include <QString>

// A picture from the resources for a screen of the given device pixel ratio: the source of
// double resolution ("name@2x.png") when the ratio calls for it, so nothing is scaled up.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QPixmap withBottomLeftTransparent(const QPixmap& picture);
