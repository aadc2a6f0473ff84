// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The seams to the desktop without their hooks: the real message boxes.
#include "tests/ui/window_fixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>

namespace {

// The real boxes, through the seam without a hook: each is closed by its first button as soon as
// it shows, and where it stood is kept.
class RealBoxes : public WindowTest {
protected:
    struct TShown {
        QRect Frame;
        QRect Screen;
        QString Caption;
        QString Text;
        QStringList Buttons;
    };

    void SetUp() override {
        WindowTest::SetUp();
        desktop::setMessageBoxHook({});
        m_closer.setInterval(5);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Where it stands once what its showing brought has been handled too.
            if (box != m_seen) {
                m_seen = box;
                m_ticks = 0;
            }
            if (++m_ticks < 4)
                return;
            QStringList buttons;
            for (const QAbstractButton* button : box->buttons())
                buttons << button->text();
            Shown.push_back({box->frameGeometry(), box->screen()->availableGeometry(),
                             box->windowTitle(), box->text(), buttons});
            box->buttons().front()->click();
        });
        m_closer.start();
    }

    std::vector<TShown> Shown;

private:
    QTimer m_closer;
    QPointer<QMessageBox> m_seen;
    int m_ticks = 0;
};

TEST_F(RealBoxes, StandCentredOnTheScreen) {
    TTempDir dir;
    open(dir / "missing");
    TMainForm& form = openShown();
    for (QCheckBox* race : boxesOf(form, RaceBoxes))
        race->setChecked(false);
    form.StartSearchBtn->click();
    // Its end request ends no box's event loop: it waits for the program's own.
    TBlockFixture damaged;
    damaged.Trailer = 0;
    open(damaged.write(dir / "damaged"));

    ASSERT_EQ(Shown.size(), 3u);
    const std::pair<QString, QString> expected[] = {
        {errorBoxText(FileNotFoundText), QStringLiteral("OK")},
        {NoHitBox.Text, NoHitBox.Buttons.front()},
        {DamagedBox.Text, DamagedBox.Buttons.front()}};
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        const TShown& box = Shown[i];
        SCOPED_TRACE(box.Text.toStdString());
        EXPECT_EQ(box.Text, expected[i].first);
        EXPECT_EQ(box.Buttons, QStringList{expected[i].second})
            << "the program's own captions, whatever Qt's language";
        const QPoint offset = box.Frame.center() - box.Screen.center();

        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();

        // The caption shows whole beside a title bar's icon and three buttons, each at least as
        // wide as a line of the title's text is high.
        QFont title = QApplication::font("QMdiSubWindowTitleBar");
        title.setBold(true);
        const QFontMetrics metrics(title);
        EXPECT_GE(box.Frame.width(), metrics.horizontalAdvance(box.Caption) + 4 * metrics.height())
            << box.Caption.toStdString();
    }
    EXPECT_EQ(TApplication::instance()->Run(), 1); // the damaged block's end request
}

// Every box the program goes on after gives the keyboard back to the control that had it: on
// Windows the activation goes to the box's owner, the application's hidden window, and stays.
TEST_F(RealBoxes, GiveTheKeyboardBackToTheControlThatHadIt) {
    using TControl = QAbstractButton* (*)(TMainForm&);
    struct TCase {
        const char* Name;
        TControl Used;   // the control in use before the box
        TControl Holder; // the control that holds the focus as the box shows
        void (*ShowBox)(TMainForm&);
    };
    const TControl start = [](TMainForm& form) -> QAbstractButton* { return form.StartSearchBtn; };
    const TControl firstRace = [](TMainForm& form) -> QAbstractButton* { return form.cbMalok; };
    const TCase cases[] = {
        // The search page comes back before the box, its first control focused.
        {"no hits, after Space on «Старт!»", start, firstRace,
         [](TMainForm& form) { QTest::keyClick(form.windowHandle(), Qt::Key_Space); }},
        {"an escaped error, with a race's box in use", firstRace, firstRace,
         [](TMainForm&) {
             showEscapedException(std::make_exception_ptr(std::runtime_error("Disk full")));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMainForm& form = openShown();
        untickAll(boxesOf(form, RaceBoxes));
        form.setActivePage(form.TabSearch);
        QAbstractButton* used = c.Used(form);
        used->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return used->hasFocus(); }));
        const std::size_t before = Shown.size();

        c.ShowBox(form);
        ASSERT_EQ(Shown.size(), before + 1);
        QAbstractButton* holder = c.Holder(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }))
            << "the active window: " << QApplication::activeWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == holder; }))
            << "the focus: " << QApplication::focusWidget();

        // The player's next key reaches that control.
        QSignalSpy clicked(holder, &QAbstractButton::clicked);
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
        EXPECT_EQ(clicked.count(), 1);
    }
}

} // namespace
