// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The window under a plain QApplication, as QTEST_MAIN makes one: it needs nothing of the
// program's own application object. The error box takes Qt's display name as caption and a
// damaged block's end request quits Qt's event loop.
#include "tests/support/block_fixture.h"
#include "tests/support/expected_texts.h"
#include "ui/captions.h"
#include "ui/desktop.h"
#include "ui/main_form.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class PlainApplication : public testing::Test {
protected:
    void SetUp() override {
        desktop::setMessageBoxHook(
            [this](const desktop::TMessageBox& box) { Boxes.push_back(box); });
    }
    void TearDown() override {
        Form.reset();
        desktop::setMessageBoxHook({});
    }

    TMainForm& open(const std::filesystem::path& block) {
        Form.reset();
        Catalogue.clear();
        SearchHits.clear();
        Form = std::make_unique<TMainForm>(block);
        return *Form;
    }

    std::unique_ptr<TMainForm> Form;
    std::vector<desktop::TMessageBox> Boxes;
};

TEST_F(PlainApplication, OpensTheShippedCatalogue) {
    TMainForm& form = open(ownExecutablePath());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_GT(form.e_Mod->count(), 0);
    form.show();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PlainApplication, ReadErrorIsCaptionedWithTheDisplayName) {
    TTempDir dir;
    TBlockFixture block;
    block.TruncateTo = FirstRecordOffset; // the base records are missing
    open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("plain display name"));
    EXPECT_EQ(Boxes[0].Text, QString::fromUtf8(ShortReadText.data()) + QLatin1Char('.'));
}

TEST_F(PlainApplication, DamagedBlockEndsTheEventLoopWithAFailureStatus) {
    TTempDir dir;
    TBlockFixture block;
    block.Trailer = 0;
    open(block.write(dir / "exe"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, captions::text(windowtexts::DamagedText));
    EXPECT_EQ(QApplication::exec(), 1);
}

// A handler's error is shown and the event loop runs on: the step after it, a pass later, runs
// and ends the loop with its own status.
TEST_F(PlainApplication, AnEscapedErrorIsShownAndTheLoopRunsOn) {
    TMainForm& form = open(ownExecutablePath());
    desktop::setOpenAddressHook(
        [](const QString&) { throw std::runtime_error("No program opens the address"); });
    bool after = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            after = true;
            QApplication::exit(7);
        });
        emit form.Label5->clicked(form.Label5);
    });
    EXPECT_EQ(QApplication::exec(), 7);
    desktop::setOpenAddressHook({});
    EXPECT_TRUE(after);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("No program opens the address."));
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("plain display name"));
    return RUN_ALL_TESTS();
}
