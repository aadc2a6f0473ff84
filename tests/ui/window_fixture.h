// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "catalogue/block_file.h"
#include "tests/support/block_fixture.h"
#include "tests/support/expected_texts.h"
#include "ui/application.h"
#include "ui/captions.h"
#include "ui/catalogue_text.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/window_texts.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace desktop {
inline bool operator==(const TMessageBox& a, const TMessageBox& b) {
    return a.Icon == b.Icon && a.Caption == b.Caption && a.Text == b.Text && a.Buttons == b.Buttons;
}
inline void PrintTo(const TMessageBox& box, std::ostream* os) {
    *os << "box " << int(box.Icon) << " \"" << box.Caption.toStdString() << "\": \""
        << box.Text.toStdString() << "\" [" << box.Buttons.join(QLatin1Char('|')).toStdString()
        << "]";
}
} // namespace desktop

// The titles as users read them: the application's (taskbar, boxes) and the window's caption.
inline const QString ApplicationTitle = captions::text(windowtexts::ApplicationTitle);
inline const QString WindowCaption = captions::text(windowtexts::WindowCaption);

// The application's error box for a failure's text.
inline desktop::TMessageBox errorBox(std::string_view text) {
    return {QMessageBox::Critical,
            ApplicationTitle,
            QString::fromUtf8(text.data(), qsizetype(text.size())),
            {QStringLiteral("OK")}};
}
// A reader's error as the error box shows it: with a full stop.
inline QString errorBoxText(std::string_view readerText) {
    return QString::fromUtf8(readerText.data(), qsizetype(readerText.size())) + QLatin1Char('.');
}
inline const desktop::TMessageBox DamagedBox{QMessageBox::Critical,
                                             captions::text(windowtexts::DamagedCaption),
                                             captions::text(windowtexts::DamagedText),
                                             {captions::text(windowtexts::DamagedButton)}};
inline const desktop::TMessageBox NoHitBox{QMessageBox::Information,
                                           QStringLiteral("Information"),
                                           QStringLiteral("Таких не бывает! ;-)"),
                                           {QStringLiteral("OK")}};

// Creates the real window as the program does, answering its message boxes through the seam
// and recording them.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        desktop::setMessageBoxHook(
            [this](const desktop::TMessageBox& box) { Boxes.push_back(box); });
        desktop::setOpenAddressHook([this](const QString& a) { Addresses.push_back(a); });
        QLocale::setDefault(QLocale::c());
    }
    // What a test leaves behind in the application must not reach the next one.
    void TearDown() override {
        EXPECT_FALSE(TApplication::instance()->terminated()) << "an end request left unserved";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a mouse button left held";
        Form.reset();
        desktop::setMessageBoxHook({});
        desktop::setOpenAddressHook({});
        QLocale::setDefault(QLocale::system());
    }

    // A fresh program state, as at start: the catalogue is unit-level and outlives a window.
    TMainForm& open(const std::filesystem::path& block = ownExecutablePath()) {
        Form.reset();
        Catalogue.clear();
        SearchHits.clear();
        Form = std::make_unique<TMainForm>(block);
        return *Form;
    }

    TMainForm& openShown() {
        TMainForm& form = open();
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    std::unique_ptr<TMainForm> Form;
    std::vector<desktop::TMessageBox> Boxes;
    std::vector<QString> Addresses;
};

// A double-click as a user makes one. Qt's widget overload of mouseDClick sends a press and the
// double-click but no release, which would leave the button held for the tests that follow.
inline void doubleClick(QWidget* widget, QPoint at) {
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

QString pageCaptions(const TMainForm& form); // the visible tabs, joined by "|"
bool samePixels(const QPixmap& a, const QPixmap& b);
QStringList row(const TMainForm& form, int k); // the cells of results row k
int rows(const TMainForm& form);               // the results' hits
void untickAll(const std::vector<QCheckBox*>& boxes);
// A control as a failure names it: its class and what the player reads on it or a reader hears.
std::string controlName(const QWidget* control);
QString controlNames(const std::vector<QWidget*>& controls); // in order, one a line
// The check box among the group's children that shows the caption, as the user finds it.
QCheckBox* checkBoxCaptioned(const QWidget* group, const char* caption);

// The form's boxes of one of its lists (RaceBoxes, TypeBoxes, ...), in the list's order.
template <typename Box, std::size_t N>
std::vector<QCheckBox*> boxesOf(const TMainForm& form,
                                const std::array<Box * TMainForm::*, N>& list) {
    std::vector<QCheckBox*> boxes;
    for (Box* TMainForm::*member : list)
        boxes.push_back(form.*member);
    return boxes;
}
