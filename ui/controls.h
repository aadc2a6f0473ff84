#pragma once

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <vector>

// Small widgets that give Qt's controls what the window relies on: a Tag that carries data, a
// label that belongs to its field, and the key and exit events of the minimum fields.

// A control's key handler: called directly with the character a key press types, before the
// control sees the key; it may set the character to 0 to discard the key.
using TKeyPressHandler = std::function<void(QObject* sender, char16_t& key)>;

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    int Tag = 0;
};

// A push button that Enter presses as Space does, as users of the designed platform expect.
class TButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked(QObject* sender);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A link label that takes the focus opens on Enter or Space, so the keyboard reaches it.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A link of the About page: the press of a screen reader opens it as a click or a key does.
class TLinkLabel : public TClickLabel {
    Q_OBJECT
public:
    using TClickLabel::TClickLabel;
    void activate() { emit clicked(this); }
};

// A label that shows data: its text is laid out as it stands and read out as it stands.
class TPlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPlainLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }
};

// A check box that only shows a value: neither the mouse, the keyboard nor a screen reader
// changes it, and it is drawn as legibly as one that can be changed.
class TReadOnlyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TReadOnlyCheckBox(const QString& caption, QWidget* parent);
};

// The page control. A page whose tab is hidden leaves the tab row altogether, so that no click,
// key, wheel or screen reader can open it; it keeps its controls and their contents. When a
// page is made active, by the user or by code, and the focus was on the page left, the focus
// moves to the first control, in tab order, of the page shown. Ctrl+Tab and Ctrl+Shift+Tab go to
// the next and previous page from any control of the pages, lists and tables included.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent);

    // The pages in their designed order; a hidden page comes back at its place.
    void addPage(QWidget* page, const QString& caption);
    void setTabVisible(QWidget* page, bool visible);
    bool isTabVisible(const QWidget* page) const;

    // Qt's own hidden tabs stay reachable by keys, wheel and screen readers.
    void setTabVisible(int, bool) = delete;
    bool isTabVisible(int) const = delete;
    int addTab(QWidget*, const QString&) = delete;

private:
    void pageLeaving();
    void pageShown();
    void stepPage(int step);

    struct TPage {
        QWidget* Page;
        QString Caption;
    };
    std::vector<TPage> m_pages;
    QPointer<QWidget> m_leaving;
    bool m_focusWasOnLeaving = false;
};

// Sizes a label to its text as QLabel::adjustSize() does, laying a single line of plain text out
// once where QLabel's own size hint lays it out three times.
void fitToText(QLabel* label);

// The first control of a page in tab order that can take the focus, or null.
QWidget* firstControlOf(QWidget* page);

// An edit field with its caption label on its left, 5 pixels away and centred on it.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    using QLineEdit::setGeometry;
    void setGeometry(int left, int top, int width, int height);
    void setLabelSize(int width, int height); // for a caption that wraps

    TClickLabel* EditLabel;
    std::int32_t Tag = 0;
    TKeyPressHandler OnKeyPress;

signals:
    // The keyboard focus left for another control of the window.
    void exited(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeLabel();
};

// The string grid of the results page: the current row opens on a double-click anywhere on
// the table (header and blank area included) and on Enter.
class TResultsGrid : public QTableView, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit TResultsGrid(QWidget* parent);
    ~TResultsGrid() override;

    // The current row, tab-separated under the column names, as users of tables expect.
    QString currentRowText() const;
    // Wider only, so a width the user dragged stays while the cell's text fits it.
    void widenColumnToFit(int column, int row);
    void setSelectionModel(QItemSelectionModel* selection) override;

    TKeyPressHandler OnKeyPress;

signals:
    void doubleClicked(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void accessibilityActiveChanged(bool active) override;
    void revealHeader();
    void keepCurrentRowSelected(const QItemSelection& selected);

    bool m_headerWaiting = false;
    bool m_keepingCurrent = false;
};

// The character a key event stands for, as a character-based key handler sees it: the typed
// text, or the control character of Enter, Escape, Backspace and Ctrl+letter; 0 for keys that
// type nothing (arrows, Delete, function keys).
char16_t keyCharacter(const QKeyEvent* event);

// Whether the key is one of an edit field's menu commands: undo, redo, cut, copy, paste,
// delete, select all.
bool isEditingCommand(const QKeyEvent* event);
