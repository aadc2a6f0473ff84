// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The About page: what the program is, the game's site and the author's address.
#include "ui/about_page.h"

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/pictures.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QFont aboutFont(const QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(AboutTextPixelSize);
    font.setBold(true);
    return font;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour the style paints the page control's pane in, behind the page: Fusion's is a shade
// lighter than any colour of the palette.
QColor paneColour(const QWidget* page) {
    constexpr int Side = 64;
    QStyleOptionTabWidgetFrame option;
    option.initFrom(page);
    option.rect = QRect(0, 0, Side, Side);
    QImage pane(Side, Side, QImage::Format_RGB32);
    pane.fill(page->palette().color(QPalette::Window));
    QPainter painter(&pane);
    page->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
    painter.end();
    return pane.pixelColor(Side / 2, Side / 2);
}

// The designed colour where it reads on the page (WCAG AA, 4.5:1), as on every light palette;
// where the page is dark the designed colour mixed with white, the least that reads, so that the
// navy link stays a blue one. What is behind the text is the pane the style paints: a shade of
// its own on Fusion, the theme's white on Windows whatever the palette says. Where the palette's
// window and button colours are as dark (or as light) as the pane, the style may paint the page
// in them too, so the colour must read on those as well.
QColor readableOn(const QColor& designed, const QWidget* page) {
    constexpr double Readable = 4.5;
    constexpr double Dark = 0.18; // below it white stands out more than black does
    const QColor pane = paneColour(page);
    const bool darkPane = luminance(pane) < Dark;
    std::vector<QColor> behind{pane};
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        const QColor colour = page->palette().color(role);
        if ((luminance(colour) < Dark) == darkPane)
            behind.push_back(colour);
    }
    const QColor towards = darkPane ? Qt::white : Qt::black;
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const auto mix = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
        const QColor mixed(mix(designed.red(), towards.red()),
                           mix(designed.green(), towards.green()),
                           mix(designed.blue(), towards.blue()));
        if (std::all_of(behind.begin(), behind.end(),
                        [&](const QColor& b) { return contrast(mixed, b) >= Readable; }))
            return mixed;
    }
    return towards;
}

// The links' colours follow the page's background, also when the desktop's palette changes.
class TLinkColours : public QObject {
public:
    TLinkColours(QWidget* page, std::vector<std::pair<QLabel*, QColor>> designed)
        : QObject(page), m_page(page), m_designed(std::move(designed)) {
        apply();
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_page && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    // An invalid colour stands for the desktop's own text colour.
    void apply() {
        for (const auto& [label, colour] : m_designed)
            setTextColour(label, readableOn(colour.isValid()
                                                ? colour
                                                : m_page->palette().color(QPalette::WindowText),
                                            m_page));
    }

    QWidget* m_page;
    std::vector<std::pair<QLabel*, QColor>> m_designed;
};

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

    Label5 = new TLinkLabel(QStringLiteral("Кварцелинтовен: Велмурины"), TabAbout);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setFont(font);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(QString::fromUtf8(GameSiteAddress));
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
    Label6->setAccessibleName(Label6->text());
    new TLinkColours(TabAbout,
                     {{Label4, QColor()}, {Label5, QColor(0, 0, 128)}, {Label6, Qt::black}});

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
    desktop::openAddress(this, QString::fromUtf8(AuthorMailLink));
}
