/*
 * Checks that ListB and the track list behind it stay in step in both directions. Clicks and keys
 * in the view must set the highlight and the current index, and changes made directly on the track
 * list must show in the view's selection, row count and scroll position. The tests open a window,
 * fill it with numbered entries and then alternate between the two sides.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>

#include "PlayListTestSupport.h"

namespace {

// A shown window holding `count` renumbered entries.
class ListBView : public PlayListWindow {
  protected:
    // File names count from 0 and line numbers from 1, so row 5 reads "6. 5.mp3". Renumbering
    // comes after appending, as it is what brings the line numbers up to date.
    void Open(int count) {
        window_ = ShownWindow();
        QList<QByteArray> paths;
        for (int i = 0; i < count; ++i) {
            paths << "/m/" + QByteArray::number(i) + ".mp3";
        }
        Tracks().AppendTracks(paths);
        Tracks().RenumberList();
    }
    TrackList& Tracks() { return window_->Tracks(); }
    QListView* ListB() { return window_->ListB; }

    // The rows ListB shows selected, as "1,3".
    QString ShownSelection() { return ::ShownSelection(ListB()); }
    QPoint RowCentre(int row) { return ::RowCentre(ListB(), row); }
    void Click(int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(ListB()->viewport(), Qt::LeftButton, keys, RowCentre(row));
    }
    // Looks one pixel inside the top left corner of the viewport. An empty list has no item there
    // and gives -1.
    int FirstVisibleRow() { return ListB()->indexAt(QPoint(1, 1)).row(); }

    std::unique_ptr<TForm2> window_;
};

}  // namespace

TEST_F(ListBView, ClickMakesTheLineCurrentUntilRenumbering) {
    Open(6);
    EXPECT_EQ(ListB()->model()->data(ListB()->model()->index(5, 0)).toString(), "6. 5.mp3");
    Click(3);
    EXPECT_EQ(Tracks().Highlight(), 3);
    EXPECT_EQ(Tracks().CurrentIndex(), 3);
    // Renumbering drops the highlight and with it the visible selection, but the current index
    // survives, so the two can differ afterwards.
    Tracks().RenumberList();
    EXPECT_EQ(Tracks().Highlight(), -1);
    EXPECT_EQ(Tracks().CurrentIndex(), 3);
    EXPECT_EQ(ShownSelection(), QString());

    QTest::keyClick(ListB(), Qt::Key_Down);
    // Which row Down picks when nothing is highlighted is left open. What matters is that some row
    // is highlighted and that the current index follows it.
    EXPECT_GE(Tracks().Highlight(), 0);
    EXPECT_EQ(Tracks().CurrentIndex(), Tracks().Highlight());
}

TEST_F(ListBView, ListShowsWhatTheTrackListHolds) {
    Open(6);
    Tracks().SetHighlight(2);
    Tracks().SetCurrentIndex(2);
    EXPECT_EQ(ShownSelection(), QStringLiteral("2"));
    // Removing a line above shifts highlight and current index from 2 to 1, so they stay with
    // their entry. Removing row 1 next takes that entry itself, and both are cleared.
    Tracks().RemoveTrack(0);
    EXPECT_EQ(ShownSelection(), QStringLiteral("1"));
    Tracks().RemoveTrack(1);
    EXPECT_EQ(ShownSelection(), QString());
    EXPECT_EQ(Tracks().CurrentIndex(), -1);
    EXPECT_EQ(ListB()->model()->rowCount(), 4);

    Tracks().SetMarkingMode(true);
    EXPECT_EQ(ListB()->selectionMode(), QAbstractItemView::ExtendedSelection);
    Tracks().SelectAll(TrackList::ListB);
    EXPECT_EQ(ShownSelection(), QStringLiteral("0,1,2,3"));
    // Marking stays on for a press only while the Ctrl key went down in the list.
    QTest::keyPress(ListB(), Qt::Key_Control, Qt::ControlModifier);
    // All four rows are marked already, so this click unmarks row 1. It still moves the highlight
    // there, which shows that the highlight and the marks are separate.
    Click(1, Qt::ControlModifier);
    QTest::keyRelease(ListB(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(ShownSelection(), QStringLiteral("0,2,3"));
    EXPECT_FALSE(Tracks().IsSelected(TrackList::ListB, 1));
    EXPECT_EQ(Tracks().Highlight(), 1);
    // Rows 0 and 1 were removed earlier, which took /m/0.mp3 and then /m/2.mp3 and left 1, 3, 4
    // and 5. Row 1 is the only unmarked one, so /m/3.mp3 remains.
    Tracks().DeleteSelectedPair();
    EXPECT_EQ(Tracks().Paths(), QList<QByteArray>({"/m/3.mp3"}));
    EXPECT_EQ(ShownSelection(), QString());
    Tracks().SetMarkingMode(false);
    EXPECT_EQ(ListB()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ListBView, RenumberingKeepsTheFirstVisibleLine) {
    Open(300);
    ListB()->scrollTo(ListB()->model()->index(120, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(FirstVisibleRow(), 120);
    Tracks().RenumberList();
    EXPECT_EQ(FirstVisibleRow(), 120);
    // The scroll bar counts in lines, not pixels, so its value equals the first visible row.
    EXPECT_EQ(ListB()->verticalScrollBar()->value(), 120);
    // Appending right before, as the adding commands do, leaves the view's layout pending.
    Tracks().AppendTrack("/m/appended.mp3");
    Tracks().RenumberList();
    EXPECT_EQ(FirstVisibleRow(), 120);

    ListB()->scrollToBottom();
    const int lastTop = FirstVisibleRow();
    // Makes sure that fewer than 50 lines fit into the view, so the list stays scrollable after
    // the removals.
    ASSERT_GT(lastTop, 250);
    for (int i = 0; i < 20; ++i) {
        Tracks().RemoveTrack(0);
    }
    Tracks().RenumberList();
    // As far as the shorter list allows: its last line at the bottom.
    const QScrollBar* scroll = ListB()->verticalScrollBar();
    // The number of lines that fit is unchanged, so with 20 entries fewer the last possible top
    // line is 20 lower. The old position no longer exists and the view must settle at the new end.
    EXPECT_EQ(scroll->maximum(), lastTop - 20);
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

TEST_F(ListBView, DoubleClickAsksToPlayTheClickedEntry) {
    Open(5);
    QList<int> requested;  // the current index at each request
    QObject::connect(window_.get(), &TForm2::PlayCurrentTrackRequested,
                     [&] { requested << Tracks().CurrentIndex(); });
    // The single click makes the row current and must send no request. Only the double click may,
    // and just once, although it consists of two presses.
    Click(2);
    QTest::mouseDClick(ListB()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(2));
    EXPECT_EQ(requested, QList<int>{2});
}
