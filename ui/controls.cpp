#include "ui/controls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <algorithm>

char16_t keyCharacter(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0; // moves the focus before any field sees it
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        const int key = event->key();
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        return 0;
    }
    // Delete and Ctrl+Delete carry the character DEL; they edit, they type nothing.
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return 0;
    return text.front().unicode();
}

bool isEditingCommand(const QKeyEvent* event) {
    // The commands of an edit field's context menu, by their keys.
    for (const QKeySequence::StandardKey command :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
          QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll}) {
        if (event->matches(command))
            return true;
    }
    return false;
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(this);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    if (focusPolicy() != Qt::NoFocus &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        event->accept();
        emit clicked(this);
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TReadOnlyCheckBox::TReadOnlyCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {
    // A disabled box would be greyed; this one takes neither clicks nor the focus instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

namespace {

// The tab row marks the current tab whenever it has the focus, as the designed platform does,
// not only after a focus move by the keyboard: at start the focus is on the tab row.
class TPageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override {
        QTabBar::initStyleOption(option, tabIndex);
        if (option->state & QStyle::State_HasFocus)
            option->state |= QStyle::State_KeyboardFocusChange;
    }
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    // Connected ahead of the tab widget's own switch, so that it still sees the page left.
    auto* bar = new TPageTabBar(this);
    connect(bar, &QTabBar::currentChanged, this, &TPageControl::pageLeaving);
    setTabBar(bar);
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::pageShown);

    // Drop-down lists and the results table would take these keys for themselves.
    for (const int step : {1, -1}) {
        auto* keys = new QShortcut(this);
        if (step > 0)
            keys->setKey(QKeySequence(Qt::CTRL | Qt::Key_Tab));
        else
            keys->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
        keys->setContext(Qt::WidgetWithChildrenShortcut);
        connect(keys, &QShortcut::activated, this, [this, step] { stepPage(step); });
    }
}

void TPageControl::stepPage(int step) {
    const int pages = count();
    int page = currentIndex();
    for (int pass = 1; pass < pages; ++pass) {
        page = (page + step + pages) % pages;
        if (isTabEnabled(page)) {
            setCurrentIndex(page);
            return;
        }
    }
}

void TPageControl::addPage(QWidget* page, const QString& caption) {
    m_pages.push_back({page, caption});
    QTabWidget::addTab(page, caption);
}

bool TPageControl::isTabVisible(const QWidget* page) const {
    return indexOf(page) >= 0;
}

void TPageControl::setTabVisible(QWidget* page, bool visible) {
    const int at = indexOf(page);
    if (visible == (at >= 0))
        return;
    if (!visible) {
        if (QAccessible::isActive()) {
            QAccessibleEvent gone(tabBar(), QAccessible::ObjectDestroyed);
            gone.setChild(at);
            QAccessible::updateAccessibility(&gone);
        }
        removeTab(at);
        return;
    }
    int place = 0;
    for (const TPage& entry : m_pages) {
        if (entry.Page == page) {
            insertTab(place, page, entry.Caption);
            if (QAccessible::isActive()) {
                QAccessibleEvent came(tabBar(), QAccessible::ObjectCreated);
                came.setChild(place);
                QAccessible::updateAccessibility(&came);
            }
            return;
        }
        if (indexOf(entry.Page) >= 0)
            ++place;
    }
}

void TPageControl::pageLeaving() {
    m_leaving = currentWidget();
    const QWidget* focus = QApplication::focusWidget();
    m_focusWasOnLeaving = focus && m_leaving && m_leaving->isAncestorOf(focus);
}

void TPageControl::pageShown() {
    QWidget* shown = currentWidget();
    const bool follow = m_focusWasOnLeaving && shown && shown != m_leaving;
    m_focusWasOnLeaving = false;
    m_leaving = nullptr;
    if (!follow)
        return;
    if (QWidget* first = firstControlOf(shown))
        first->setFocus(Qt::OtherFocusReason);
}

QWidget* firstControlOf(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void fitToText(QLabel* label) {
    const QString text = label->text();
    // What QLabel measures for one line of plain text in a frameless label without indent;
    // anything else takes QLabel's own way.
    if (label->textFormat() != Qt::PlainText || label->wordWrap() || label->frameWidth() != 0 ||
        label->indent() > 0 || text.contains(u'&') || text.contains(u'\n') ||
        !label->pixmap().isNull()) {
        label->adjustSize();
        return;
    }
    label->ensurePolished();
    const int extra = 2 * label->margin();
    const QMargins margins = label->contentsMargins();
    const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
                          ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int room = 2000 - extra - margins.left() - margins.right();
    const QRect box = label->fontMetrics().boundingRect(0, 0, room, 2000, flags, text);
    const QSize size(box.width() + extra + margins.left() + margins.right(),
                     box.height() + extra + margins.top() + margins.bottom());
    label->resize(size.expandedTo(label->minimumSize()).boundedTo(label->maximumSize()));
}

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), EditLabel(new TClickLabel(caption, parent)) {
    EditLabel->setTextFormat(Qt::PlainText);
    EditLabel->setBuddy(this);
    setAccessibleName(caption); // screen readers name the field by its caption
    fitToText(EditLabel);
}

void TLabeledEdit::setGeometry(int left, int top, int width, int height) {
    QLineEdit::setGeometry(left, top, width, height);
    placeLabel();
}

void TLabeledEdit::setLabelSize(int width, int height) {
    EditLabel->setWordWrap(true);
    EditLabel->setFixedSize(width, height);
    placeLabel();
}

void TLabeledEdit::placeLabel() {
    const QSize size = EditLabel->size();
    EditLabel->move(x() - 5 - size.width(), y() + (height() - size.height()) / 2);
}

namespace {

// Offers the key's character to the handler; true when the handler discarded it.
bool discardedByHandler(QObject* sender, QKeyEvent* event, const TKeyPressHandler& handler) {
    char16_t key = keyCharacter(event);
    if (key == 0 || !handler)
        return false;
    handler(sender, key);
    if (key != 0)
        return false;
    event->accept();
    return true;
}

} // namespace

void TLabeledEdit::keyPressEvent(QKeyEvent* event) {
    // The keys of the context menu's commands do what the menu does; only typed characters
    // meet the key handler. Pasted text is not filtered either way: leaving the field validates
    // whatever it holds.
    if (isEditingCommand(event) || !discardedByHandler(this, event, OnKeyPress))
        QLineEdit::keyPressEvent(event);
}

void TLabeledEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking the focus is no exit from the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit exited(this);
}

TResultsGrid::TResultsGrid(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->viewport()->installEventFilter(this);
    // A header measures every title in bold as soon as it has a model; a table that is not on
    // screen has its header measured when it first shows, or when a screen reader comes.
    if (!QAccessible::isActive()) {
        m_headerWaiting = true;
        horizontalHeader()->hide();
        QAccessible::installActivationObserver(this);
    }
}

TResultsGrid::~TResultsGrid() {
    if (m_headerWaiting)
        QAccessible::removeActivationObserver(this);
}

void TResultsGrid::revealHeader() {
    if (!m_headerWaiting)
        return;
    m_headerWaiting = false;
    QAccessible::removeActivationObserver(this);
    horizontalHeader()->show();
}

void TResultsGrid::accessibilityActiveChanged(bool active) {
    if (active)
        revealHeader();
}

void TResultsGrid::showEvent(QShowEvent* event) {
    revealHeader();
    QTableView::showEvent(event);
}

bool TResultsGrid::eventFilter(QObject* watched, QEvent* event) {
    // The header row and the blank area below the rows take part in a double-click too.
    if (event->type() == QEvent::MouseButtonDblClick && watched == horizontalHeader()->viewport()) {
        emit doubleClicked(this);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TResultsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the double-click already made its row current.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

QItemSelectionModel::SelectionFlags TResultsGrid::selectionCommand(const QModelIndex& index,
                                                                   const QEvent*) const {
    // The current row is always the one selected row, whole: nothing deselects it (Ctrl+click,
    // Ctrl+Space), and a click or drag below the last row leaves it as it is.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void TResultsGrid::setSelectionModel(QItemSelectionModel* selection) {
    QTableView::setSelectionModel(selection);
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { keepCurrentRowSelected(selected); });
}

void TResultsGrid::keepCurrentRowSelected(const QItemSelection& selected) {
    // A screen reader selects through the table's interface, past the view's own commands, and
    // that leaves the current row where it was: the row it selects becomes current, as a click's
    // would, and the current row stays the one row selected.
    if (m_keepingCurrent || !model())
        return;
    const QModelIndex current = currentIndex();
    int row = current.row();
    for (const QModelIndex& index : selected.indexes()) {
        if (index.row() != current.row()) {
            row = index.row();
            break;
        }
    }
    const QModelIndexList shown = selectionModel()->selectedIndexes();
    const bool whole = row == current.row() && shown.size() == model()->columnCount() &&
                       std::all_of(shown.cbegin(), shown.cend(), [&](const QModelIndex& index) {
                           return index.row() == current.row();
                       });
    if (row < 0 || whole)
        return;
    m_keepingCurrent = true;
    selectionModel()->setCurrentIndex(model()->index(row, std::max(current.column(), 0)),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
    m_keepingCurrent = false;
}

void TResultsGrid::widenColumnToFit(int column, int row) {
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // One pixel more for the grid line.
    const int needed =
        itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0);
    if (columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

QString TResultsGrid::currentRowText() const {
    const QAbstractItemModel* m = model();
    const int row = currentIndex().row();
    if (!m || row < 0)
        return {};
    QStringList header, cells;
    for (int c = 0; c < m->columnCount(); ++c) {
        header << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        cells << m->index(row, c).data(Qt::DisplayRole).toString();
    }
    return header.join(QLatin1Char('\t')) + QLatin1Char('\n') + cells.join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

void TResultsGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        QGuiApplication::clipboard()->setText(currentRowText());
        return;
    }
    if (!discardedByHandler(this, event, OnKeyPress))
        QTableView::keyPressEvent(event);
}
