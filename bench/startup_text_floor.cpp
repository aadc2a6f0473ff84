// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The floor of start-up for a window that shows text: the program's size and face, a tab row of
// two tabs and one label of Cyrillic text, up to its first paint, then out.
#include "bench/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TQuitAfterFirstPaint quitter;
    application.installEventFilter(&quitter);
    QWidget window;
    window.setFixedSize(421, 306);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 4, 421, 302);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Информация"));
    tabs->addTab(new QWidget, QStringLiteral("Поиск"));
    auto* label = new QLabel(QStringLiteral("Малоки, Рейнджер"), page);
    label->move(8, 8);
    window.show();
    const int status = application.exec();
    return quitter.painted() ? status : 3;
}
