// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Every page's controls where the player can see them: a box that a new race, ship type or kind
// of equipment adds, or a column the results table gains, must not land under another control
// or past the window's edge.
#include "tests/ui/window_fixture.h"

#include "ui/results_model.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionGroupBox>

namespace {

class Layout : public WindowTest {};

// The room a group box gives its controls: inside its frame's line. The style's contents keep a
// margin that the design's boxes reach into by a pixel of their blank right end; the title's
// place above the first row is the look's test (Look.GroupBoxFramesRun...).
class TGroupBoxProbe : public QGroupBox {
public:
    static QRect room(QGroupBox* box) {
        QStyleOptionGroupBox option;
        static_cast<TGroupBoxProbe*>(box)->initStyleOption(&option);
        return box->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box)
            .adjusted(1, 1, -1, -1);
    }
};

// As the design gives places: left, top, width x height.
std::string placeOf(const QRect& r) {
    return std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) +
           " x " + std::to_string(r.height());
}

// The controls a player sees in the container: its visible children.
QList<QWidget*> controlsIn(QWidget* container) {
    QList<QWidget*> controls;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(container))
            controls << child;
    }
    return controls;
}

// Every control inside the room its container gives it and apart from its siblings; group boxes
// are containers in turn.
void expectLaidOut(QWidget* container, const QRect& room) {
    const QList<QWidget*> controls = controlsIn(container);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget* control = controls[i];
        EXPECT_TRUE(room.contains(control->geometry()))
            << controlName(control) << " at " << placeOf(control->geometry()) << " lies outside "
            << controlName(container) << "'s " << placeOf(room);
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // The design's boxes are 17 high at a pitch of 16: neighbours share a line of pixels.
            const QRect shared = control->geometry() & controls[j]->geometry();
            EXPECT_TRUE(shared.width() <= 1 || shared.height() <= 1)
                << controlName(control) << " at " << placeOf(control->geometry()) << " overlaps "
                << controlName(controls[j]) << " at " << placeOf(controls[j]->geometry());
        }
        if (auto* group = qobject_cast<QGroupBox*>(controls[i]))
            expectLaidOut(group, TGroupBoxProbe::room(group));
    }
}

TEST_F(Layout, EveryControlLiesInsideItsGroupAndItsPageAndOverlapsNoOther) {
    TMainForm& form = openShown();
    form.StartSearchBtnClick(form.StartSearchBtn); // the results page shows
    for (QWidget* page : {form.TabInfo, form.TabSearch, form.TabResults, form.TabAbout}) {
        SCOPED_TRACE(page->objectName().toStdString());
        form.setActivePage(page);
        QApplication::processEvents();
        ASSERT_TRUE(page->isVisible());
        EXPECT_GE(controlsIn(page).size(), 1);
        expectLaidOut(page, page->rect());
        EXPECT_TRUE(form.rect().contains(QRect(page->mapTo(&form, QPoint()), page->size())))
            << "the page runs off the window";
    }
}

// The widest table the shipped catalogue gives, every row with a number of three digits, shows
// every column whole, beside the scroll bar its rows need.
TEST_F(Layout, TheResultsColumnsFitTheWindow) {
    TMainForm& form = openShown();
    untickAll(boxesOf(form, RequiredEquipmentBoxes));
    form.setActivePage(form.TabSearch);
    form.StartSearchBtnClick(form.StartSearchBtn);
    ASSERT_GE(rows(form), 100);
    QApplication::processEvents();
    const QHeaderView* header = form.SearchResults->horizontalHeader();
    ASSERT_EQ(header->count(), TResultsModel::ColumnCount);
    EXPECT_TRUE(form.SearchResults->verticalScrollBar()->isVisible());
    EXPECT_LE(header->length(), form.SearchResults->viewport()->width());
    EXPECT_EQ(form.SearchResults->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < TResultsModel::ColumnCount; ++c)
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  form.SearchResults->viewport()->width())
            << "column " << c << " off the window";
}

} // namespace
