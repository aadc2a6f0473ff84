// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The About page: its links and its picture.
#include "tests/ui/window_fixture.h"

#include "ui/about_page.h"

#include <QTabWidget>

namespace {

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
                                               QStringLiteral("mailto:") +
                                                   QString::fromUtf8(AuthorMailAddress) +
                                                   QStringLiteral("?subject=\"Quarzelinthoven\""),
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
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(picture.pixel(0, 99)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 50)), 255) << "the motif itself stays opaque";
}

} // namespace
