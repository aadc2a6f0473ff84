// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Writes a picture of each page of the window to the given folder, to look at and to ship.
#include "ui/application.h"
#include "ui/captions.h"
#include "ui/main_form.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Title = captions::text(windowtexts::ApplicationTitle);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    TMainForm form;
    form.show();
    // The pointer off the tabs, so that none is drawn hot.
    QTest::mouseMove(&form, QPoint(form.width() - 2, form.height() - 2));
    QTest::qWait(50);
    const auto save = [&](const QString& name) {
        QTest::qWait(20);
        form.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    save(QStringLiteral("info"));
    form.setActivePage(form.TabSearch);
    save(QStringLiteral("search"));
    form.StartSearchBtn->click();
    save(QStringLiteral("results"));
    form.setActivePage(form.TabAbout);
    save(QStringLiteral("about"));
    form.e_Race->setCurrentIndex(3);
    form.e_Type->setCurrentIndex(4);
    form.e_TypeChange(form.e_Type);
    form.setActivePage(form.TabInfo);
    save(QStringLiteral("info-fayan-liner"));
    // Each hull, under its last series, to look at the pictures and texts in the window.
    for (int race = 0; race < form.e_Race->count(); ++race) {
        for (int type = 0; type < form.e_Type->count(); ++type) {
            form.e_Race->setCurrentIndex(race);
            form.e_Type->setCurrentIndex(type);
            form.e_TypeChange(form.e_Type);
            form.e_Mod->setCurrentIndex(form.e_Mod->count() - 1);
            form.e_ModSelect(form.e_Mod);
            save(QStringLiteral("info-r%1-t%2").arg(race).arg(type));
        }
    }
    return 0;
}
