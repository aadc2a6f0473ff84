// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The text a screen reader reads by character, word, sentence, line and paragraph: every
// boundary at the start, inside, at the end and past the end of a text, in the window's edit
// fields and in its data labels alike. An offset at the end of a text once made the program loop
// for ever.
#include "tests/support/named_case.h"
#include "ui/accessibility.h"
#include "ui/controls.h"
#include "ui/labeled_edit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using support::PrintTo;

// "text[start,end)", or "-" for a stretch outside the text.
std::string shown(const QString& text, int start, int end) {
    // An empty stretch within the text still prints its place, so "[21,21)" at the end of a text
    // and "-" outside it stay distinct. A miss needs both offsets negative and no text; if only
    // one is negative, the raw values are printed and match no row.
    if (start < 0 && end < 0 && text.isEmpty())
        return "-";
    return text.toStdString() + "[" + std::to_string(start) + "," + std::to_string(end) + ")";
}

// What the three text queries should give at one offset, each written in the form that shown()
// prints.
struct TOffsetCase {
    // Counted in QString units, not UTF-8 bytes, so a Cyrillic letter counts as one. The rows that
    // use -1 expect the same answers as for the text's length.
    int Offset;
    const char* At;
    const char* Before;
    const char* After;
};

// One row of the table, run as one test: a text, one kind of boundary and the offsets to ask
// about.
struct TBoundaryCase {
    // Becomes the end of the test's name, so it has to be unique in the table and made of ASCII
    // letters and digits.
    const char* Name;
    const char* Text;
    QAccessible::TextBoundaryType Boundary;
    std::vector<TOffsetCase> Offsets;
};

// Two sentences of three words: "Две фразы. " and "Вторая тут", 21 characters; 5 is inside
// "фразы".
constexpr const char* Full = "Две фразы. Вторая тут";
constexpr const char* FullText = "Две фразы. Вторая тут[0,21)";
// Three lines and an empty one between the last two, 12 characters.
constexpr const char* Lines = "Раз\nДва\n\nТри";

const TBoundaryCase BoundaryCases[] = {
    {"EmptyChar",
     "",
     QAccessible::CharBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},
    {"EmptyWord",
     "",
     QAccessible::WordBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},
    {"EmptySentence",
     "",
     QAccessible::SentenceBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},
    {"EmptyLine",
     "",
     QAccessible::LineBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},
    {"EmptyParagraph",
     "",
     QAccessible::ParagraphBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},
    {"EmptyWhole",
     "",
     QAccessible::NoBoundary,
     {{0, "[0,0)", "[0,0)", "[0,0)"}, {1, "-", "-", "-"}}},

    {"OneChar",
     "7",
     QAccessible::CharBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "[1,1)", "7[0,1)", "[1,1)"}, {2, "-", "-", "-"}}},
    {"OneWord",
     "7",
     QAccessible::WordBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "7[0,1)", "7[0,1)", "[1,1)"}, {2, "-", "-", "-"}}},
    {"OneSentence",
     "7",
     QAccessible::SentenceBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "7[0,1)", "7[0,1)", "[1,1)"}, {2, "-", "-", "-"}}},
    {"OneLine",
     "7",
     QAccessible::LineBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "7[0,1)", "7[0,1)", "[1,1)"}, {2, "-", "-", "-"}}},
    {"OneParagraph",
     "7",
     QAccessible::ParagraphBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "7[0,1)", "7[0,1)", "[1,1)"}, {2, "-", "-", "-"}}},
    {"OneWhole",
     "7",
     QAccessible::NoBoundary,
     {{0, "7[0,1)", "[0,0)", "[1,1)"}, {1, "7[0,1)", "[0,0)", "[1,1)"}, {2, "-", "-", "-"}}},

    {"FullChar",
     Full,
     QAccessible::CharBoundary,
     {{0, "Д[0,1)", "[0,0)", "в[1,2)"},
      {5, "р[5,6)", "ф[4,5)", "а[6,7)"},
      {21, "[21,21)", "т[20,21)", "[21,21)"},
      {-1, "[21,21)", "т[20,21)", "[21,21)"},
      {22, "-", "-", "-"}}},
    {"FullWord",
     Full,
     QAccessible::WordBoundary,
     {{0, "Две[0,3)", "[0,0)", " [3,4)"},
      {5, "фразы[4,9)", " [3,4)", ". [9,11)"},
      {21, "тут[18,21)", "тут[18,21)", "[21,21)"},
      {-1, "тут[18,21)", "тут[18,21)", "[21,21)"},
      {22, "-", "-", "-"}}},
    {"FullSentence",
     Full,
     QAccessible::SentenceBoundary,
     {{0, "Две фразы. [0,11)", "[0,0)", "Вторая тут[11,21)"},
      {5, "Две фразы. [0,11)", "[0,0)", "Вторая тут[11,21)"},
      {21, "Вторая тут[11,21)", "Вторая тут[11,21)", "[21,21)"},
      {22, "-", "-", "-"}}},
    {"FullLine",
     Full,
     QAccessible::LineBoundary,
     {{0, FullText, "[0,0)", "[21,21)"},
      {5, FullText, "[0,0)", "[21,21)"},
      {21, FullText, FullText, "[21,21)"},
      {22, "-", "-", "-"}}},
    {"FullParagraph",
     Full,
     QAccessible::ParagraphBoundary,
     {{0, FullText, "[0,0)", "[21,21)"},
      {5, FullText, "[0,0)", "[21,21)"},
      {21, FullText, FullText, "[21,21)"},
      {22, "-", "-", "-"}}},
    {"FullWhole",
     Full,
     QAccessible::NoBoundary,
     {{0, FullText, "[0,0)", "[21,21)"},
      {5, FullText, "[0,0)", "[21,21)"},
      {21, FullText, "[0,0)", "[21,21)"},
      {22, "-", "-", "-"}}},
    // Lines that end in their line breaks, an empty one among them: "Раз\n" [0,4), "Два\n"
    // [4,8), "\n" [8,9) and "Три" [9,12). 3 is the first line break, 8 the empty line.
    {"LinesLine",
     Lines,
     QAccessible::LineBoundary,
     {{0, "Раз\n[0,4)", "[0,0)", "Два\n[4,8)"},
      {3, "Раз\n[0,4)", "[0,0)", "Два\n[4,8)"},
      {4, "Два\n[4,8)", "Раз\n[0,4)", "\n[8,9)"},
      {8, "\n[8,9)", "Два\n[4,8)", "Три[9,12)"},
      {10, "Три[9,12)", "\n[8,9)", "[12,12)"},
      {12, "Три[9,12)", "Три[9,12)", "[12,12)"},
      {-1, "Три[9,12)", "Три[9,12)", "[12,12)"},
      {13, "-", "-", "-"}}},
    {"LinesParagraph",
     Lines,
     QAccessible::ParagraphBoundary,
     {{3, "Раз\n[0,4)", "[0,0)", "Два\n[4,8)"},
      {8, "\n[8,9)", "Два\n[4,8)", "Три[9,12)"},
      {12, "Три[9,12)", "Три[9,12)", "[12,12)"}}},
    {"LinesWhole",
     Lines,
     QAccessible::NoBoundary,
     {{4, "Раз\nДва\n\nТри[0,12)", "[0,0)", "[12,12)"}}},
};

class TextBoundary : public testing::TestWithParam<TBoundaryCase> {
protected:
    // Has to run before the test asks QAccessible for an interface. It runs again for each row, so
    // repeated calls in one process must do no harm.
    void SetUp() override { installAccessibleInterfaces(); }
};

TEST_P(TextBoundary, AnswersEveryOffset) {
    const TBoundaryCase& c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    // Parent of the controls made below with new: its destructor deletes them, also when an ASSERT
    // leaves the test early.
    QWidget page;
    // A read-only result field, an editable minimum field, a field without a caption, and the
    // description label.
    auto* result = new TLabeledEdit(QStringLiteral("Оружие"), &page);
    result->setReadOnly(true);
    auto* minimum = new TLabeledEdit(QStringLiteral("Оружие, не меньше"), &page);
    auto* plain = new QLineEdit(&page);
    auto* description = new TPlainLabel(&page);
    // The casts give the list a single element type, which the range-based for needs to deduce it.
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(result), static_cast<QLineEdit*>(minimum), plain})
        edit->setText(text);
    description->setText(text);

    for (QWidget* control : {static_cast<QWidget*>(result), static_cast<QWidget*>(minimum),
                             static_cast<QWidget*>(plain), static_cast<QWidget*>(description)}) {
        // Names the control's class in a failure message, since the same checks run for all four
        // controls.
        SCOPED_TRACE(control->metaObject()->className());
        // QAccessible keeps ownership of the interface, so it is not deleted here.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(a);
        QAccessibleTextInterface* t = a->textInterface();
        ASSERT_TRUE(t);
        // The length and the full text are checked first, because the offsets in the rows only
        // make sense against this exact text.
        EXPECT_EQ(t->characterCount(), text.size());
        EXPECT_EQ(t->text(0, t->characterCount()), text);
        for (const TOffsetCase& o : c.Offsets) {
            SCOPED_TRACE("offset " + std::to_string(o.Offset));
            // Starting at -2 makes a first query that returns text without setting its offsets
            // print "[-2,-2)", which no row expects. The next two queries reuse the same
            // variables.
            int start = -2, end = -2;
            QString got = t->textAtOffset(o.Offset, c.Boundary, &start, &end);
            EXPECT_EQ(shown(got, start, end), o.At) << "at";
            got = t->textBeforeOffset(o.Offset, c.Boundary, &start, &end);
            EXPECT_EQ(shown(got, start, end), o.Before) << "before";
            got = t->textAfterOffset(o.Offset, c.Boundary, &start, &end);
            EXPECT_EQ(shown(got, start, end), o.After) << "after";
        }
    }
}

// ValuesIn makes one test of each row, and the lambda names it by the row instead of its index, as
// in "Stretches/TextBoundary.AnswersEveryOffset/FullWord".
INSTANTIATE_TEST_SUITE_P(Stretches, TextBoundary, testing::ValuesIn(BoundaryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Word by word through a description, forwards from its start and backwards from its end: every
// word and every run between words comes once, and a number or a sign is a word of its own.
TEST(TextBoundaryWalk, ReachesEveryWordFromEitherEnd) {
    // This test has no fixture to do it, so it installs the interfaces itself before its query.
    installAccessibleInterfaces();
    QWidget page;
    auto* description = new TPlainLabel(&page);
    description->setText(QStringLiteral("Цена 1/20, вместимость 130%."));
    QAccessibleTextInterface* t =
        QAccessible::queryAccessibleInterface(description)->textInterface();
    ASSERT_TRUE(t);
    QStringList forwards, backwards;
    int start = 0, end = 0;
    // Each step goes on from the end of the stretch just read: offset 0 gives "Цена"[0,4), 4 gives
    // " "[4,5), 5 gives "1"[5,6). The limit of 100 steps is far above the ten stretches expected.
    for (int at = 0, steps = 0; at < t->characterCount() && steps < 100; at = end, ++steps) {
        forwards << t->textAtOffset(at, QAccessible::WordBoundary, &start, &end);
        // A stretch that does not move past the offset ends the test here, rather than being read
        // again until the step limit.
        ASSERT_GT(end, at);
    }
    // Starts at the length itself, 28: the stretch before it is "%."[26,28), then the one before
    // 26 is "130"[23,26), and so on down to 0.
    for (int at = t->characterCount(), steps = 0; at > 0 && steps < 100; at = start, ++steps) {
        // Prepending restores reading order, so both walks can be compared with the same list.
        backwards.prepend(t->textBeforeOffset(at, QAccessible::WordBoundary, &start, &end));
        ASSERT_LT(start, at);
    }
    // Joined together, these pieces give the description back without gap or overlap. Neighbouring
    // signs and spaces form one run, as in ", " and "%.", while "/" splits 1/20 into three pieces.
    const QStringList words = {QStringLiteral("Цена"),        QStringLiteral(" "),
                               QStringLiteral("1"),           QStringLiteral("/"),
                               QStringLiteral("20"),          QStringLiteral(", "),
                               QStringLiteral("вместимость"), QStringLiteral(" "),
                               QStringLiteral("130"),         QStringLiteral("%.")};
    EXPECT_EQ(forwards, words);
    EXPECT_EQ(backwards, words);
}

} // namespace

namespace {

// A reader's selection starts and ends where it says, from either end and past the start of the
// text, in a read-only result field and an editable minimum field alike.
TEST(LineEditInterface, SelectionSetByAReaderStartsWhereItSays) {
    installAccessibleInterfaces();
    QWidget page;
    auto* result = new TLabeledEdit(QStringLiteral("Цена"), &page);
    result->setReadOnly(true);
    auto* minimum = new TLabeledEdit(QStringLiteral("Оружие, не меньше"), &page);
    struct TSelectionCase {
        int Start;
        int End;
        const char* Selected;
    };
    // "120 из 300": "0 из" is [2,6), "из 300" [4,10).
    const TSelectionCase cases[] = {
        {2, 6, "0 из"}, {6, 2, "0 из"}, {4, 10, "из 300"}, {0, 3, "120"}, {7, 99, "300"}};
    for (QLineEdit* edit : {static_cast<QLineEdit*>(result), static_cast<QLineEdit*>(minimum)}) {
        SCOPED_TRACE(edit->accessibleName().toStdString());
        edit->setText(QStringLiteral("120 из 300"));
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(edit)->textInterface();
        ASSERT_TRUE(t);
        for (const TSelectionCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "selection " << c.Start << ", " << c.End);
            t->setSelection(0, c.Start, c.End);
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.Selected));
            ASSERT_EQ(t->selectionCount(), 1);
            int start = -1;
            int end = -1;
            t->selection(0, &start, &end);
            EXPECT_EQ(t->text(start, end), QString::fromUtf8(c.Selected));
            EXPECT_EQ(start, std::min(c.Start, c.End));
            t->removeSelection(0);
            EXPECT_EQ(t->selectionCount(), 0);
            EXPECT_EQ(edit->selectedText(), QString());
        }
        t->addSelection(7, 10);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("300"));
        EXPECT_EQ(edit->text(), QStringLiteral("120 из 300")) << "a selection changed the text";
    }
}

// Whatever a reader writes, and wherever, a read-only figure stays as the program set it; an
// editable field takes what is written at its place.
TEST(LineEditInterface, AReaderWritesIntoAnEditableFieldOnly) {
    installAccessibleInterfaces();
    QWidget page;
    auto* result = new TLabeledEdit(QStringLiteral("Оружие"), &page);
    result->setReadOnly(true);
    result->setText(QStringLiteral("4"));
    auto* minimum = new TLabeledEdit(QStringLiteral("Оружие, не меньше"), &page);
    minimum->setText(QStringLiteral("2"));
    const auto write = [](QLineEdit* edit) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
        QAccessibleEditableTextInterface* e = a->editableTextInterface();
        QStringList after;
        e->insertText(1, QStringLiteral("5"));
        after << edit->text();
        e->deleteText(0, 1);
        after << edit->text();
        e->replaceText(0, 1, QStringLiteral("7"));
        after << edit->text();
        e->insertText(0, QStringLiteral("1"));
        after << edit->text();
        a->setText(QAccessible::Value, QStringLiteral("3"));
        after << edit->text();
        return after.join(QLatin1Char('|'));
    };
    EXPECT_EQ(write(result), QStringLiteral("4|4|4|4|4"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(result)->state().readOnly);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(result)->state().editable);
    EXPECT_EQ(write(minimum), QStringLiteral("25|5|7|17|3"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(minimum)->state().editable);
}

} // namespace
