// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QString>

class QLineEdit;

// A stretch of a text as a screen reader asks for it: its text and where it starts and ends;
// both offsets are -1 for an offset that lies outside the text.
struct TTextStretch {
    QString Text;
    int Start = -1;
    int End = -1;
};

// The character, word, sentence, line or paragraph at, before or after an offset (-1 stands for
// the end of the text). A caret at the end of a text stands in its last word, sentence and line;
// there is no character at the end. Each answer takes one pass over the text at most, whatever
// the offset.
TTextStretch textAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TTextStretch textBeforeOffset(const QString& text, int offset,
                              QAccessible::TextBoundaryType boundary);
TTextStretch textAfterOffset(const QString& text, int offset,
                             QAccessible::TextBoundaryType boundary);

// The text interface of Qt 6.4 finds words and sentences by stepping a boundary finder until it
// reaches the end of the text, and at the end itself it never does: at offset = length it loops
// for ever and the program stops answering. Our interfaces take their stretches from the
// functions above instead.
class TBoundedTextInterface : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override;

private:
    QString wholeText() const { return text(0, characterCount()); }
};

// A line edit as a screen reader meets it: its text, caret and selection, read by the bounded
// stretches above in place of Qt's own interface for line edits.
QAccessibleInterface* newLineEditInterface(QLineEdit* edit);
