// How the window looks: group boxes, the hot tab, Qt's own texts, the taskbar's name for the
// window and labels fitted to their text.
#include "tests/ui/window_fixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

class Look : public WindowTest {};

// Exposes the style option a group box paints with.
class TGroupBoxProbe : public QGroupBox {
public:
    static QStyleOptionGroupBox option(QGroupBox* box) {
        QStyleOptionGroupBox o;
        static_cast<TGroupBoxProbe*>(box)->initStyleOption(&o);
        return o;
    }
};

// Run at ratio 1 with the suite and again with QT_SCALE_FACTOR=2.
TEST_F(Look, GroupBoxFramesRunThroughTheirTitlesAboveTheContent) {
    TMainForm& form = openShown();
    const QList<QGroupBox*> boxes = form.findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 9);
    for (QGroupBox* box : boxes) {
        SCOPED_TRACE(box->title().toStdString());
        const QStyleOptionGroupBox option = TGroupBoxProbe::option(box);
        const auto rect = [&](QStyle::SubControl part) {
            return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box);
        };
        const QRect title = rect(QStyle::SC_GroupBoxLabel);
        const QRect frame = rect(QStyle::SC_GroupBoxFrame);
        const QRect contents = rect(QStyle::SC_GroupBoxContents);
        EXPECT_GT(frame.top(), title.top());
        EXPECT_LT(frame.top(), title.bottom()) << "the line runs through the title";
        EXPECT_GT(contents.top(), frame.top() + 1) << "inside the line and its light edge";
        EXPECT_GT(contents.top(), title.bottom());
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GE(child->y(), contents.top())
                << child->metaObject()->className() << " at " << child->y();
        }

        // The line is drawn where the style says: there, beyond the title, and not below it.
        const QImage image = box->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const auto pixel = [&](int x, int y) {
            return image.pixel(int(x * ratio), int(y * ratio));
        };
        const int x = (title.right() + box->width()) / 2;
        EXPECT_NE(pixel(x, frame.top()), pixel(x, frame.top() - 1));
        EXPECT_EQ(pixel(x, contents.top()), pixel(x, contents.top() + 1));
    }
}

TEST_F(Look, TheTabUnderThePointerIsHighlighted) {
    TMainForm& form = openShown();
    QTabBar* tabs = form.PageControl->tabBar();
    const QRect search = tabs->tabRect(form.PageControl->indexOf(form.TabSearch));
    const auto grabWithPointerAt = [&](QWidget* over, QPoint at) {
        QTest::mouseMove(over, at);
        QApplication::processEvents();
        return tabs->grab(search).toImage();
    };
    const QImage away = grabWithPointerAt(form.TabInfo, form.TabInfo->rect().center());
    const QImage hot = grabWithPointerAt(tabs, search.center());
    const QImage awayAgain = grabWithPointerAt(form.TabInfo, form.TabInfo->rect().center());
    EXPECT_NE(hot, away);
    EXPECT_EQ(awayAgain, away) << "the highlight goes with the pointer";
}

// At start the focus is on the tab row, put there by the program rather than by a key: the
// current tab shows it all the same, and only while the row has the focus.
TEST_F(Look, TheFocusedTabRowMarksTheCurrentTab) {
    TMainForm& form = openShown();
    form.setAttribute(Qt::WA_KeyboardFocusChange, false);
    QTabBar* tabs = form.PageControl->tabBar();
    ASSERT_TRUE(tabs->hasFocus());
    const QRect current = tabs->tabRect(tabs->currentIndex());
    const auto grab = [&] {
        QApplication::processEvents();
        return tabs->grab(current).toImage();
    };
    const QImage focused = grab();
    firstControlOf(form.PageControl->currentWidget())->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(tabs->hasFocus());
    const QImage left = grab();
    EXPECT_NE(focused, left) << "no focus mark on the current tab";

    // Leaving the focus again by the keyboard draws no mark either.
    tabs->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(grab(), focused);
    firstControlOf(form.PageControl->currentWidget())->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(grab(), left) << "the mark stays after the focus left";
}

bool hasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4ff; });
}

TEST_F(Look, QtsOwnTextsAreRussian) {
    EXPECT_FALSE(TApplication::instance()->qtTranslationsPath().isEmpty());
    TMainForm& form = open();
    const std::unique_ptr<QMenu> menu(form.e1_Weapons->createStandardContextMenu());
    QStringList english;
    int texts = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++texts;
        if (!hasCyrillic(action->text()))
            english << action->text();
    }
    EXPECT_GE(texts, 5); // undo, redo, cut, copy, paste, delete, select all
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();

    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(hasCyrillic(box.button(QMessageBox::Cancel)->text()));
}

TEST_F(Look, TheTaskbarShowsTheApplicationTitleAndTheFrameTheCaption) {
    const TMainForm& form = open();
    EXPECT_EQ(form.windowIconText(), QStringLiteral("Кварцелинтовен - типы корпусов"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Кварцелинтовен - типы кораблей"));
}

} // namespace

// A label fitted to its text takes the size QLabel itself asks for, whatever its margins and
// alignment, and one that QLabel lays out otherwise (mnemonic, wrapped, rich) too.
TEST_F(Look, FittedLabelsTakeTheSizeQLabelAsksFor) {
    TMainForm& form = openShown();
    struct TCase {
        QString Text;
        int Margin;
        QMargins Contents;
        Qt::Alignment Alignment;
        Qt::TextFormat Format;
        bool Wrap;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const TCase cases[] = {
        {QStringLiteral("Оружие"), 0, {}, left, Qt::PlainText, false},
        {QStringLiteral("%"), 0, {}, left, Qt::PlainText, false},
        {QStringLiteral("Вероятность появления"),
         2,
         {1, 2, 3, 4},
         Qt::AlignRight | Qt::AlignTop,
         Qt::PlainText,
         false},
        {QStringLiteral("Казённые верфи Трантболл"), 0, {}, Qt::AlignCenter, Qt::PlainText, false},
        {QStringLiteral("&Оружие"), 0, {}, left, Qt::PlainText, false},
        {QStringLiteral("Оружие, не меньше"), 0, {}, left, Qt::PlainText, true},
        {QStringLiteral("<b>Цена</b>"), 0, {}, left, Qt::RichText, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        QLabel fitted(c.Text, form.TabInfo);
        QLabel own(c.Text, form.TabInfo);
        for (QLabel* label : {&fitted, &own}) {
            label->setMargin(c.Margin);
            label->setContentsMargins(c.Contents);
            label->setAlignment(c.Alignment);
            label->setTextFormat(c.Format);
            label->setWordWrap(c.Wrap);
            label->setBuddy(form.eWeapons);
            label->setGeometry(3, 3, 7, 7);
        }
        fitToText(&fitted);
        own.adjustSize();
        EXPECT_EQ(fitted.size(), own.size());
    }
}
