// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/accessible_text.h"
#include "ui/reader_bridge.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

// Where the stretches of the text begin, and its length last: 0 = b0 < b1 < ... < bn = length.
std::vector<int> stretchBounds(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> bounds{0};
    const auto add = [&](int at) {
        // Dropping a place that does not exceed the last bound keeps the list strictly rising, so
        // no stretch is empty. The closing add(length) relies on it too: "ab\n" already has 3 from
        // its line break, and the result stays 0, 3.
        if (at > bounds.back() && at <= length)
            bounds.push_back(at);
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const auto type = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                  : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(type, text);
        // Each step moves forward or ends; the count guards the loop should a finder not.
        for (int step = 0; step <= length; ++step) {
            // Gives -1 once there is no further boundary, which the next test takes as the end. By
            // words, "ab cd" yields 2, 3 and 5, so its stretches are "ab", the space and "cd".
            const qsizetype at = finder.toNextBoundary();
            if (at <= bounds.back() || at > length)
                break;
            // A word's stretches are the words and the runs between them, not every place a
            // word may break (inside a number, say).
            if (boundary != QAccessible::WordBoundary ||
                finder.boundaryReasons() &
                    (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
                add(static_cast<int>(at));
        }
        break;
    }
    // Both kinds are cut at line feeds alone: "ab\ncd" gives 0, 3, 5, and the first stretch keeps
    // its line feed.
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // A line ends after its line break.
        for (int at = 0; at < length; ++at) {
            if (text.at(at) == u'\n')
                add(at + 1);
        }
        break;
    case QAccessible::NoBoundary:
        break;
    }
    // Closes the last stretch, and for NoBoundary makes the whole text the only one. An empty text
    // adds nothing here and leaves just {0}, a list without stretches, so callers must not index
    // into it.
    add(length);
    return bounds;
}

// Needs index + 1 to be a valid position in bounds; the callers check or clamp the index first.
TTextStretch stretch(const QString& text, const std::vector<int>& bounds, std::size_t index) {
    const int start = bounds[index];
    const int end = bounds[index + 1];
    return {text.mid(start, end - start), start, end};
}

// The offset as a place in the text, or -1 outside it.
int placeIn(const QString& text, int offset) {
    const int length = static_cast<int>(text.size());
    // The length itself is a valid place, the caret behind the last character; any negative offset
    // other than -1 is refused.
    if (offset == -1)
        return length;
    return offset >= 0 && offset <= length ? offset : -1;
}

// The stretch that holds the place; the number of stretches for the end of the text.
std::size_t stretchAt(const std::vector<int>& bounds, int place) {
    // Finds the first bound beyond the place and steps back one. With bounds 0, 2, 3, 5, place 2
    // gives stretch 1, since a bound belongs to the stretch it starts, and place 5 gives 3, one
    // more than the last valid index.
    const auto after = std::upper_bound(bounds.cbegin(), bounds.cend(), place);
    return static_cast<std::size_t>(after - bounds.cbegin()) - 1;
}

} // namespace

TTextStretch textAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const int place = placeIn(text, offset);
    if (place < 0)
        return {};
    const int length = static_cast<int>(text.size());
    // An empty text must leave here: it has no stretches, and stretches - 1 below would wrap round
    // to a huge unsigned number.
    if (length == 0 || (place == length && boundary == QAccessible::CharBoundary))
        return {QString(), place, place};
    const std::vector<int> bounds = stretchBounds(text, boundary);
    const std::size_t stretches = bounds.size() - 1;
    // At the end of the text stretchAt gives one index too many, and the minimum brings it back to
    // the last stretch: offset 5 in "ab cd" answers "cd", 3 to 5.
    return stretch(text, bounds, std::min(stretchAt(bounds, place), stretches - 1));
}

TTextStretch textBeforeOffset(const QString& text, int offset,
                              QAccessible::TextBoundaryType boundary) {
    const int place = placeIn(text, offset);
    if (place < 0)
        return {};
    if (text.isEmpty() || boundary == QAccessible::NoBoundary)
        return {QString(), 0, 0};
    const std::vector<int> bounds = stretchBounds(text, boundary);
    const std::size_t at = stretchAt(bounds, place);
    // The first stretch has nothing before it, and at - 1 would wrap round. By characters, the end
    // of "abc" has index 3, so the answer is "c".
    if (at == 0)
        return {QString(), 0, 0};
    return stretch(text, bounds, at - 1);
}

TTextStretch textAfterOffset(const QString& text, int offset,
                             QAccessible::TextBoundaryType boundary) {
    const int place = placeIn(text, offset);
    if (place < 0)
        return {};
    const int length = static_cast<int>(text.size());
    if (text.isEmpty() || boundary == QAccessible::NoBoundary)
        return {QString(), length, length};
    const std::vector<int> bounds = stretchBounds(text, boundary);
    const std::size_t next = stretchAt(bounds, place) + 1;
    // The stretch after needs both its own bound and the one behind it. In "ab cd", offset 0 gives
    // next = 1, the space from 2 to 3; offset 3 gives next = 3, the last of four bounds, and so an
    // empty answer at the length.
    if (next + 1 >= bounds.size())
        return {QString(), length, length};
    return stretch(text, bounds, next);
}

namespace {

// Writes both offsets unconditionally, so start and end must point to integers; an offset outside
// the text hands out -1 for both.
QString handOut(const TTextStretch& s, int* start, int* end) {
    *start = s.Start;
    *end = s.End;
    return s.Text;
}

} // namespace

// The leading :: is needed in these three methods: without it the name would find the member
// itself, whose parameters differ, and not the free function.
QString TBoundedTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                                int* start, int* end) const {
    return handOut(::textBeforeOffset(wholeText(), offset, boundary), start, end);
}

QString TBoundedTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
    return handOut(::textAtOffset(wholeText(), offset, boundary), start, end);
}

QString TBoundedTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                               int* start, int* end) const {
    return handOut(::textAfterOffset(wholeText(), offset, boundary), start, end);
}

namespace {

// What Qt's own interface for line edits offers, on the line edit's public face: text, caret,
// selection, the places of characters, and editing where the field may be edited.
class TAccessibleLineEdit : public QAccessibleWidget,
                            public TBoundedTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleLineEdit(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Both bases have a text(): a screen reader asks this one for the name and the value and
    // the other for stretches of the text.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        // A name that only repeats the label is read twice where the field is empty: a
        // reader's review of the screen reads an empty field by its name, after the label.
        if (t == QAccessible::Name && ReadersAskAtSpi && repeatsItsLabel())
            return {};
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!edit()->isReadOnly())
            edit()->setText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        if (edit()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text interface.
    QString text(int start, int end) const override {
        const QString all = shown();
        // Start is clamped first because the clamp of end uses it as lower limit and needs it to
        // be no more than the size. A negative end means the end of the text, and an end before
        // start gives an empty string.
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *start = edit()->selectionStart();
        *end = edit()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        const int length = characterCount();
        start = std::clamp(start, 0, length);
        end = std::clamp(end, 0, length);
        // QLineEdit takes a start and a signed length, not two offsets: 5 to 2 becomes length -3,
        // a selection that runs backwards with the caret at 2.
        edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override {
        edit()->setCursorPosition(std::clamp(position, 0, characterCount()));
    }
    QRect characterRect(int offset) const override {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect room = textRoom();
        const int width = metrics.horizontalAdvance(all);
        int left = room.left();
        // The text starts where its alignment puts it: 40 pixels centred in a room of 100 start 30
        // in. The + 1 makes up for QRect::right(), which names the last pixel inside and not the
        // edge behind it.
        if (edit()->alignment() & Qt::AlignRight)
            left = room.right() + 1 - width;
        else if (edit()->alignment() & Qt::AlignHCenter)
            left = room.left() + (room.width() - width) / 2;
        const QRect r(left + metrics.horizontalAdvance(all.left(offset)),
                      room.top() + (room.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
        return {edit()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = edit()->mapFromGlobal(point);
        if (!edit()->rect().contains(at))
            return -1;
        return edit()->cursorPositionAt(at);
    }
    // QLineEdit scrolls to keep its caret in view, so moving the caret to the end of the substring
    // does the scrolling.
    void scrollToSubstring(int, int end) override { setCursorPosition(end); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // The editable text interface: nothing changes a read-only field.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting and inserting come through here as well, as a replacement by nothing and one of an
    // empty range. Replacing 1 to 3 of "abcd" by "X" gives "aXd" with the caret at 2.
    void replaceText(int start, int end, const QString& text) override {
        if (edit()->isReadOnly())
            return;
        const int length = static_cast<int>(edit()->text().size());
        start = std::clamp(start, 0, length);
        end = std::clamp(end, start, length);
        edit()->setText(edit()->text().replace(start, end - start, text));
        // Has to follow setText, which moves the caret to the end of the line.
        edit()->setCursorPosition(start + static_cast<int>(text.size()));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    bool repeatsItsLabel() const {
        const QString name = QAccessibleWidget::text(QAccessible::Name);
        const auto labels = QAccessibleWidget::relations(QAccessible::Label);
        return !name.isEmpty() && std::any_of(labels.cbegin(), labels.cend(), [&](const auto& l) {
            return l.first->text(QAccessible::Name) == name;
        });
    }
    // What the field shows: a hidden entry reads as its mask characters.
    QString shown() const {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
    // Where the field lays its text out: inside its frame and margins, 2 pixels in as Qt does.
    QRect textRoom() const {
        const int frame =
            edit()->hasFrame()
                ? edit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit())
                : 0;
        return edit()
            ->rect()
            .adjusted(frame, frame, -frame, -frame)
            .marginsRemoved(edit()->textMargins())
            .adjusted(2, 0, -2, 0);
    }
};

} // namespace

// Nothing here keeps the new object; it passes to the caller.
QAccessibleInterface* newLineEditInterface(QLineEdit* edit) {
    return new TAccessibleLineEdit(edit);
}
