// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// How the window looks: group boxes, the hot tab, every character drawn, Qt's own texts, the
// taskbar's name for the window and labels fitted to their text.
#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"
#include "ui/window_font.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#ifdef _WIN32
#include <windows.h>
#endif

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

// Run at ratio 1 with the suite and again at 1.5 and 2.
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

        // The line is drawn where the style says: there, beyond the title, and not below it. At
        // 125 % or 150 % a line of the row falls on either device row that the row touches.
        const QImage image = box->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const int x = int((title.right() + box->width()) / 2 * ratio);
        const auto pixel = [&](int y) { return image.pixel(x, int(y * ratio)); };
        const QRgb above = pixel(frame.top() - 1);
        bool line = false;
        for (int y = int(frame.top() * ratio); y < int(std::ceil((frame.top() + 1) * ratio)); ++y)
            line = line || image.pixel(x, y) != above;
        EXPECT_TRUE(line);
        EXPECT_EQ(pixel(contents.top()), pixel(contents.top() + 1));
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
    EXPECT_EQ(form.windowIconText(), ApplicationTitle);
    EXPECT_EQ(form.windowTitle(), WindowCaption);
}

#ifdef _WIN32
// What the shell reads for the taskbar (on the Windows platform only): the window is owned, so it
// has no button of its own; its owner is shown, unowned, no tool window and bears the title. Qt
// gives a window the owner it knows of, none, each time it shows it: so again after a hide.
TEST_F(Look, TheTaskbarButtonIsTheApplicationsOwnWindows) {
    TMainForm& form = openShown();
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown ? "shown again" : "shown");
        const auto window = reinterpret_cast<HWND>(form.winId());
        const HWND owner = ::GetWindow(window, GW_OWNER);
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(::IsWindowVisible(owner));
        EXPECT_EQ(::GetWindow(owner, GW_OWNER), nullptr);
        EXPECT_FALSE(::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        wchar_t text[64] = {};
        ::GetWindowTextW(owner, text, 64);
        EXPECT_EQ(QString::fromWCharArray(text), ApplicationTitle);
        form.hide();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
}
#endif

// Whether a character leaves ink where a face draws it, at the screen's density, on an opaque
// background as a window's own: there the glyphs may take another path than on a clear one.
bool leavesInk(QFont font, QChar character, qreal ratio) {
    // As the control has it: what it inherits would otherwise come from the painter's default.
    font.setResolveMask(QFont::AllPropertiesResolved);
    const QFontMetrics metrics(font);
    const int pad = metrics.height();
    QImage image(QSize(metrics.horizontalAdvance(character) + 2 * pad, 3 * pad) * ratio,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pad, pad + metrics.ascent(), QString(character));
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qGray(pixel) < 255; }))
            return true;
    }
    return false;
}

// Every character of every caption and catalogue text is drawn, in the face that shows it: a
// glyph cut to nothing reads as a missing letter, as «Старт!» read «Старт» once.
// Run at ratio 1 with the suite and again at 1.5 and 2.
TEST_F(Look, EveryCharacterShownLeavesInk) {
    TMainForm& form = open();
    form.show();
    form.setActivePage(form.TabAbout);
    form.StartSearchBtnClick(form.StartSearchBtn);
    // The characters to draw, for each face that shows them.
    std::map<QString, std::pair<QFont, QSet<QChar>>> shown;
    const auto add = [&](const QFont& font, const QString& text) {
        auto& [face, characters] = shown[font.key()];
        face = font;
        for (QChar c : text) {
            if (!c.isSpace())
                characters.insert(c);
        }
    };
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            add(label->font(), label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->font(), button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            add(box->font(), box->title());
        else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                add(list->font(), list->itemText(i));
        }
    }
    for (int i = 0; i < form.PageControl->count(); ++i)
        add(form.PageControl->tabBar()->font(), form.PageControl->tabText(i));
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        add(form.SearchResults->horizontalHeader()->font(),
            form.SearchResultsModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (std::size_t i = 0; i < Catalogue.SeriesNames.size(); ++i) {
        add(form.e_Mod->font(), fromCatalogueText(Catalogue.SeriesNames[i]));
        add(form.SearchResults->font(), fromCatalogueText(Catalogue.SeriesNames[i]));
        add(form.DescrText->font(), fromCatalogueText(Catalogue.SeriesDescriptions[i]));
    }
    ASSERT_TRUE(shown.count(form.font().key()));
    EXPECT_TRUE(shown[form.font().key()].second.contains(QLatin1Char('!'))) << "«Старт!»";

    const qreal ratio = form.devicePixelRatioF();
    for (const auto& [key, entry] : shown) {
        const auto& [font, characters] = entry;
        QString blank;
        for (QChar c : characters) {
            if (!leavesInk(font, c, ratio))
                blank += c;
        }
        EXPECT_TRUE(blank.isEmpty())
            << QFontInfo(font).family().toStdString() << " " << QFontInfo(font).pixelSize()
            << " px draws nothing for " << blank.toStdString();
    }
}

} // namespace

// The faces the window took pass the check it took them by, in the fonts its controls draw
// with, at the screen's density: the fallback to the system's face too.
// Run at ratio 1 with the suite and again at 1.5 and 2.
TEST_F(Look, TheWindowsFacesDrawEveryCharacterInRegularAndBold) {
    TMainForm& form = openShown();
    const qreal ratio = form.devicePixelRatioF();
    for (const QFont& font : {form.font(), form.DescrText->font(), form.Label4->font()}) {
        SCOPED_TRACE(QFontInfo(font).family().toStdString());
        QFont regular = font;
        regular.setBold(false);
        QFont bold = font;
        bold.setBold(true);
        const QString fault = faceFault(QRawFont::fromFont(regular), QRawFont::fromFont(bold),
                                        font.pixelSize() * ratio, windowCharacters());
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
    EXPECT_TRUE(form.DescrText->font().bold());
    EXPECT_EQ(QFontInfo(form.Label4->font()).pixelSize(), AboutTextPixelSize);
}

// An edit field's frame shows on all four sides, one device pixel from the field's edge at
// most: at 150 % the native style would leave all but its left side out.
// Run at ratio 1 with the suite and again at 1.5 and 2.
TEST_F(Look, EditFieldsAreFramedOnEverySide) {
    TMainForm& form = openShown();
    for (QWidget* field : std::initializer_list<QWidget*>{form.e1_Weapons, form.eWeapons}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QImage image = field->grab().toImage();
        const int w = image.width();
        const int h = image.height();
        const QRgb inside = image.pixel(w / 2, h / 2 + 1);
        const auto framed = [&](std::initializer_list<QPoint> points) {
            return std::any_of(points.begin(), points.end(),
                               [&](QPoint p) { return image.pixel(p) != inside; });
        };
        EXPECT_TRUE(framed({{0, h / 2}, {1, h / 2}})) << "left";
        EXPECT_TRUE(framed({{w - 1, h / 2}, {w - 2, h / 2}})) << "right";
        EXPECT_TRUE(framed({{w - 4, 0}, {w - 4, 1}})) << "top";
        EXPECT_TRUE(framed({{w - 4, h - 1}, {w - 4, h - 2}})) << "bottom";
    }
}

// At a density of no whole number the window's text advances in fractions of a pixel, unhinted,
// as it is drawn: advances hinted to whole pixels at the unscaled size and then scaled put gaps
// inside words («О р ужие» at 150 %, GDI's under Wine).
// Run at 1.25 and 1.5.
TEST_F(Look, AtDensitiesOfNoWholeNumberTextIsLaidOutUnhinted) {
    TMainForm& form = openShown();
    const qreal ratio = form.devicePixelRatioF();
    if (ratio == std::floor(ratio))
        GTEST_SKIP() << "a density of " << ratio;
    const QFontMetricsF metrics(form.font());
    QString whole;
    for (QChar c : QStringLiteral("Вероятность появления")) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (advance == std::round(advance))
            whole += c;
    }
    EXPECT_LT(whole.size(), 10) << "whole advances: " << whole.toStdString();
}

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
