// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The About page: its links and its picture.
#include "tests/ui/window_fixture.h"

#include "ui/about_page.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

// Opens the form and clicks through the About page, then compares the list in Addresses, which
// ends up holding the opened links in click order. A second test reads single pixels of the
// picture to tell its see-through background from its opaque motif.
class AboutPage : public WindowTest {};

TEST_F(AboutPage, AboutLinksOpenTheirAddresses) {
    TMainForm& form = open();
    form.PageControl->setCurrentWidget(form.TabAbout);
    form.show();
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    QTest::mouseClick(form.Label6, Qt::LeftButton);
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    QTest::mouseClick(form.Image2, Qt::LeftButton);
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    EXPECT_EQ(Addresses, (std::vector<QString>{QString::fromUtf8(GameSiteAddress),
                                               QString::fromUtf8(AuthorMailLink),
                                               QString::fromUtf8(GameSiteAddress)}));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabAbout);
    EXPECT_EQ(form.Label5->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.Label5->toolTip(), QString::fromUtf8(GameSiteAddress));
    EXPECT_TRUE(form.Label6->toolTip().isEmpty());
    EXPECT_EQ(form.Label6->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(AboutPage, AboutPictureShowsThePageThroughItsBackground) {
    TMainForm& form = open();
    form.show();
    form.setActivePage(form.TabAbout);
    const QImage picture = form.Image2->pixmap().toImage();
    // The size is asserted because the pixel reads below need it: (0, 99) is the lower left corner
    // of a 100 by 100 image.
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(picture.pixel(0, 99)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 50)), 255) << "the motif itself stays opaque";
}

// WCAG's contrast ratio, worked out here apart from the page's own.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A desktop's palette for as long as it lives, then the one before.
class TDesktopPalette {
public:
    explicit TDesktopPalette(const QPalette& palette) : m_before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~TDesktopPalette() { QApplication::setPalette(m_before); }
    TDesktopPalette(const TDesktopPalette&) = delete;
    TDesktopPalette& operator=(const TDesktopPalette&) = delete;

private:
    QPalette m_before;
};

// A dark desktop as Adwaita's dark variant paints it; Qt's gtk3 theme gives it one grey for
// buttons and windows.
QPalette darkPalette(const QColor& button = QColor(0x3e, 0x3e, 0x3e),
                     const QColor& window = QColor(0x35, 0x35, 0x35)) {
    QPalette dark(button, window);
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    return dark;
}

// What a label's text reads against: the colour the window shows around it, where the style
// may paint the page control's pane in a shade of its own.
QColor pageColourAround(const QImage& window, const QWidget* label) {
    const QPoint corner = label->mapTo(label->window(), QPoint(-2, -2));
    return window.pixelColor(int(corner.x() * window.devicePixelRatio()),
                             int(corner.y() * window.devicePixelRatio()));
}

// Every text of the page reads at 4.5:1 (WCAG AA) on a light and on a dark desktop; on a light
// one the links keep the designed navy and black.
TEST_F(AboutPage, TextsReadOnLightAndDarkDesktops) {
    const struct {
        const char* Desktop;
        QPalette Palette;
        bool Light;
    } desktops[] = {
        {"light", QPalette(QColor(0xef, 0xef, 0xef)), true},
        {"the style's own", QApplication::style()->standardPalette(), true},
        {"dark", darkPalette(), false},
        {"dark, from Qt's gtk3 theme",
         darkPalette(QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32)), false},
    };
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.Desktop);
        const TDesktopPalette palette(desktop.Palette);
        TMainForm& form = openShown();
        form.setActivePage(form.TabAbout);
        QApplication::processEvents();
        const QImage page = form.grab().toImage();
        for (const QLabel* label :
             {form.Label4, static_cast<QLabel*>(form.Label5), static_cast<QLabel*>(form.Label6)}) {
            SCOPED_TRACE(label->text().toStdString());
            const QColor text = label->palette().color(QPalette::WindowText);
            const QColor around = pageColourAround(page, label);
            EXPECT_GE(contrast(text, around), 4.5)
                << text.name().toStdString() << " on " << around.name().toStdString();
        }
        if (desktop.Light) {
            EXPECT_EQ(form.Label5->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            EXPECT_EQ(form.Label6->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
    }
}

// A desktop that turns dark while the program runs takes the links along.
TEST_F(AboutPage, LinksFollowTheDesktopTurningDark) {
    TMainForm& form = openShown();
    form.setActivePage(form.TabAbout);
    const TDesktopPalette palette(darkPalette());
    QApplication::processEvents();
    const QImage page = form.grab().toImage();
    for (const QLabel* label :
         {form.Label4, static_cast<QLabel*>(form.Label5), static_cast<QLabel*>(form.Label6)})
        EXPECT_GE(
            contrast(label->palette().color(QPalette::WindowText), pageColourAround(page, label)),
            4.5)
            << label->text().toStdString();
}

} // namespace
