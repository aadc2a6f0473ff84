// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/catalogue_text.h"

#include "catalogue/cp1251.h"

QString fromCatalogueText(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    // The unsigned cast keeps bytes from 128 up from becoming negative where char is signed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[static_cast<qsizetype>(i)] =
            QChar(cp1251::toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

std::string toCatalogueText(const QString& text) {
    return cp1251::fromUtf8(text.toStdString()).value_or(std::string());
}
