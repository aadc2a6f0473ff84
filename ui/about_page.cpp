// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The About page: what the program is, the game's site and the author's address.
#include "ui/about_page.h"

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/pictures.h"

#include <QApplication>

const char* const GameSiteAddress = "https://quarzelinthoven.example.org/";
const char* const AuthorMailAddress = "hullref-author@example.org";
const char* const AuthorCreditLine = "© Н. Звездин, 2026";

namespace {

QFont aboutFont(const QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

void TMainForm::buildAboutPage() {
    TabAbout = new QWidget;
    TabAbout->setObjectName(QStringLiteral("TabAbout"));
    PageControl->addPage(TabAbout, QStringLiteral("?"));
    const QFont font = aboutFont(this);

    Label4 = new QLabel(QStringLiteral("Программа-справочник по корпусам космических кораблей для "
                                       "наикрутейшей игры"),
                        TabAbout);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setFont(font);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setGeometry(16, 8, 376, 32);
    setTextColour(Label4, palette().color(QPalette::WindowText));

    Label5 = new TLinkLabel(QStringLiteral("Кварцелинтовен: Велмурины"), TabAbout);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setFont(font);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(QString::fromUtf8(GameSiteAddress));
    setTextColour(Label5, QColor(0, 0, 128));
    Label5->setAccessibleName(Label5->text());
    Label5->setAccessibleDescription(QString::fromUtf8(GameSiteAddress));

    Image2 = new QLabel(TabAbout);
    Image2->setGeometry(292, 152, 100, 100);
    // The artwork's own description; a test holds the two equal.
    Image2->setAccessibleName(QStringLiteral("Рейнджеры пяти рас в строю"));

    Label6 = new TLinkLabel(QString::fromUtf8(AuthorCreditLine), TabAbout);
    Label6->setTextFormat(Qt::PlainText);
    Label6->setFont(font);
    Label6->move(148, 236);
    setTextColour(Label6, Qt::black);
    Label6->setAccessibleName(Label6->text());

    // Only this page shows its picture and its face of 13 pixels, so both wait until the page is
    // first shown: the window opens on another one.
    whenFirstShown(TabAbout, [this] {
        // A label that takes the focus lays its text out as a document, in that face too.
        Label5->setFocusPolicy(Qt::StrongFocus);
        Label6->setFocusPolicy(Qt::StrongFocus);
        Label4->setFixedHeight(Label4->heightForWidth(376));
        Label5->adjustSize();
        // Centred on the 413-pixel page.
        Label5->move((413 - Label5->width()) / 2, 44);
        Label6->adjustSize();
        // The picture carries its own alpha, antialiased edges too, so any page colour shows
        // through around it and no colour is keyed out.
        Image2->setPixmap(
            loadPicture(QStringLiteral(":/about/about.png"), qApp->devicePixelRatio()));
    });

    connect(Label5, &TClickLabel::clicked, this, bound(&TMainForm::Label5Click, Label5));
    connect(Label6, &TClickLabel::clicked, this, bound(&TMainForm::Label6Click, Label6));
}

void TMainForm::Label5Click(QObject*) {
    desktop::openAddress(this, QString::fromUtf8(GameSiteAddress));
}

void TMainForm::Label6Click(QObject*) {
    desktop::openAddress(this, QStringLiteral("mailto:") + QString::fromUtf8(AuthorMailAddress) +
                                   QStringLiteral("?subject=\"Quarzelinthoven\""));
}
