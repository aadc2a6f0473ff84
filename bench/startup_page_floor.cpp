// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The floor of start-up for the program's own first page: the same controls, texts, picture and
// face built plainly with stock Qt widgets, up to the first paint, then out. No catalogue is read
// and no other page is built; the two other tabs of the tab row are empty.
#include "bench/first_paint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>

namespace {

// The parent owns the box, and x and y are relative to the parent, so the helpers that place
// controls inside a box count from its own corner.
QGroupBox* groupBox(const QString& caption, QWidget* parent, int x, int y, int w, int h) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(x, y, w, h);
    return box;
}

// All three lists share one geometry, since each sits in its own box of the same size. Adding
// items to an empty combo box selects the first, so no index is set.
void dropDownList(QGroupBox* parent, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setGeometry(6, 20, 145, 21);
    list->addItems(items);
}

QLabel* label(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    // Plain text spares Qt the check for rich text that a label makes by default.
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

// A read-only field with its caption on its left, 5 pixels away, centred on it.
void field(const QString& caption, const QString& text, QWidget* parent, int top,
           const QString& hint = {}, QSize captionSize = {}) {
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    edit->setGeometry(240, top, 41, 21);
    edit->setToolTip(hint);
    QLabel* name = label(caption, parent);
    // The default QSize is invalid, which means a caption on one line, sized to its text. A given
    // size turns on word wrap instead.
    if (captionSize.isValid()) {
        name->setWordWrap(true);
        name->setFixedSize(captionSize);
    } else {
        // The size must be settled before the move below, which computes the position from it.
        name->adjustSize();
    }
    // For a caption of 65 x 26 beside the field at top 240, x is 240 - 5 - 65 = 170 and y is 240 +
    // (21 - 26) / 2 = 238, as the division rounds towards zero.
    name->move(240 - 5 - name->width(), top + (21 - name->height()) / 2);
}

// Callers pass a point 3 pixels right of the field and 4 below its top: a field at 240 with width
// 41 ends at 281, so the sign stands at 284.
void percentSign(QWidget* parent, int x, int y) {
    label(QStringLiteral("%"), parent)->move(x, y);
}

// Boxes are 17 pixels high and callers step them by 16, so neighbours overlap by one pixel.
void checkBox(const QString& caption, bool checked, QWidget* parent, int top) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(8, top, 103, 17);
    box->setChecked(checked);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TQuitAfterFirstPaint quitter;
    // Installed before the window is shown, so that the first paint cannot be missed.
    application.installEventFilter(&quitter);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    // Set before any widget exists, because the captions are measured with this font as they are
    // built.
    QApplication::setFont(font);

    // Declared after the application and so destroyed before it, as Qt requires of widgets. It
    // owns everything placed in it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Кварцелинтовен - типы кораблей"));
    window.setFixedSize(421, 306);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 4, 421, 302);
    // Created without a parent, since addTab hands the page over to the tab widget.
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Информация"));
    tabs->addTab(new QWidget, QStringLiteral("Поиск"));
    tabs->addTab(new QWidget, QStringLiteral("?"));

    // The application's ratio is the highest of all screens, and it is known before the window is
    // shown.
    const bool doubled = application.devicePixelRatio() > 1.0;
    QPixmap picture(doubled ? QStringLiteral(":/hulls/hull_r0_t0@2x.png")
                            : QStringLiteral(":/hulls/hull_r0_t0.png"),
                    "PNG");
    // A ratio of 2 makes a picture with twice the pixels cover the same area as the plain one.
    picture.setDevicePixelRatio(doubled ? 2.0 : 1.0);
    auto* image = new QLabel(groupBox(QStringLiteral("Изображение"), page, 4, 4, 93, 105));
    image->setGeometry(8, 20, 75, 75);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(picture);

    dropDownList(groupBox(QStringLiteral("Раса"), page, 4, 112, 157, 50),
                 {QStringLiteral("Малоки"), QStringLiteral("Пеленги"), QStringLiteral("Люди"),
                  QStringLiteral("Фэяне"), QStringLiteral("Гаальцы")});
    dropDownList(groupBox(QStringLiteral("Тип корабля"), page, 4, 166, 157, 50),
                 {QStringLiteral("Рейнджер"), QStringLiteral("Военный"), QStringLiteral("Пират"),
                  QStringLiteral("Транспорт"), QStringLiteral("Лайнер"),
                  QStringLiteral("Дипломат")});
    // FIRST_SERIES_NAME is a narrow UTF-8 string, so it is converted at run time, unlike the
    // literals around it.
    dropDownList(groupBox(QStringLiteral("Серия"), page, 4, 220, 157, 50),
                 {QString::fromUtf8(FIRST_SERIES_NAME)});

    QLabel* description = label(QString::fromUtf8(FIRST_SERIES_DESCRIPTION),
                                groupBox(QStringLiteral("Описание"), page, 104, 4, 305, 105));
    description->setGeometry(8, 16, 289, 81);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A copy is made bold, so that the application's font stays as it is for the other controls.
    QFont bold = font;
    bold.setBold(true);
    description->setFont(bold);

    const QString rarityHint =
        QStringLiteral("Число показывает, во сколько раз эта модель встречается реже базовой");
    field(QStringLiteral("Оружие"), QStringLiteral("4"), page, 120);
    field(QStringLiteral("Артефакты"), QStringLiteral("2"), page, 144);
    field(QStringLiteral("Вместимость"), QStringLiteral("100"), page, 168,
          QStringLiteral("Доля (в процентах) вместимости корпуса от объёма базовой модели"));
    percentSign(page, 284, 172);
    field(QStringLiteral("Цена"), QStringLiteral("100"), page, 192,
          QStringLiteral("Доля (в процентах) цены корпуса от цены базовой модели"));
    percentSign(page, 284, 196);
    field(QStringLiteral("Время появл."), QStringLiteral("0"), page, 216,
          QStringLiteral("Примерное время появления корпуса в продаже. 0 - начало игры, 50 - "
                         "середина, а 100 - почти конец"));
    // This caption is too long for one line, so it gets a fixed size and wraps. The same hint
    // serves this field and the percentage beside it.
    field(QStringLiteral("Вероятность появления"), QStringLiteral("1"), page, 240, rarityHint,
          QSize(65, 26));
    auto* percent = new QLineEdit(QStringLiteral("100"), page);
    percent->setReadOnly(true);
    percent->setGeometry(288, 240, 33, 21);
    percent->setToolTip(rarityHint);
    percentSign(page, 324, 244);

    QGroupBox* equipment = groupBox(QStringLiteral("Оборудование"), page, 296, 112, 113, 121);
    // Disabling the group box disables the check boxes created in it afterwards too, so they show
    // their state but cannot be clicked.
    equipment->setEnabled(false);
    checkBox(QStringLiteral("Радар"), true, equipment, 17);
    checkBox(QStringLiteral("Сканер"), true, equipment, 33);
    checkBox(QStringLiteral("Дроид"), true, equipment, 49);
    checkBox(QStringLiteral("Захват"), true, equipment, 65);
    checkBox(QStringLiteral("Генератор поля"), true, equipment, 81);
    checkBox(QStringLiteral("Форсаж"), false, equipment, 97);

    window.show();
    const int status = application.exec();
    // Quitting after a paint gives exec's status, normally 0. A window closed before it painted
    // gives 3, so that the run is not taken for a valid timing.
    return quitter.painted() ? status : 3;
}
