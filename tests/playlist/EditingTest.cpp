/*
 * Drives a shown play list window through menu actions, mouse events and keys, then compares the
 * track list, the view's selection, the line texts and the window title with the expected state.
 * Open() writes the automatic list file before building the window, so the entries arrive by the
 * same path as at program start. The table tests that change the list reopen the window for each
 * row, so no mode, mark or highlight passes from one case to the next. Mouse events go to the
 * view's viewport and keys to the view itself, and the Ctrl key is sent apart from the Ctrl
 * modifier of a click because the two have different effects. Signals and moves are recorded by
 * lambdas and an event filter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QMoveEvent>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "PlayListTestSupport.h"
#include "platform/Error.h"

namespace {

// A shown window whose automatic play list held /m/a.mp3 … /m/e.mp3: numbered, current
// index 0, no highlight, single mode.
class Editing : public PlayListWindow {
  protected:
    // Each character of names becomes one entry, so "ab" gives /m/a.mp3 and /m/b.mp3. The file has
    // to exist before the window is built, since the window takes its entries from it.
    void Open(const QByteArray& names = "abcde") {
        QByteArray list;
        for (char name : names) {
            list += "/m/" + QByteArray(1, name) + ".mp3\r\n";
        }
        // The old window goes first, so that nothing it does while being destroyed can touch the
        // file written next.
        window_.reset();
        WriteFile(AutoPath(), list);
        window_ = ShownWindow();
    }
    TrackList& Tracks() { return window_->Tracks(); }
    QWidget* Rows() { return window_->ListB->viewport(); }

    // The entries by the letter of their file names, as "cabde".
    QByteArray Order() {
        QByteArray order;
        for (const QByteArray& path : Tracks().Paths()) {
            // In "/m/a.mp3" the letter stands at index 3. This holds only for paths in the
            // one-letter folder that Open() uses.
            order += path.at(3);
        }
        return order;
    }
    // The marked entries of the track list, as "1,3".
    QString Marks() {
        QStringList marks;
        for (int i = 0; i < Tracks().Count(); ++i) {
            // Outside marking mode the result is empty, so an empty string alone does not tell
            // whether marking is off or merely nothing is marked. The tests check the mode
            // separately for that reason.
            if (Tracks().MarkingMode() && Tracks().IsSelected(TrackList::ListB, i)) {
                marks << QString::number(i);
            }
        }
        return marks.join(QLatin1Char(','));
    }
    // What ListB shows selected, in the same form.
    QString ShownSelection() { return ::ShownSelection(window_->ListB); }

    QPoint RowCentre(int row) { return ::RowCentre(window_->ListB, row); }
    // The keys argument only sets the modifier carried by the mouse event; no key event is sent. A
    // Ctrl click without a preceding CtrlKey(true) is therefore a case of its own, in which the
    // list stays in single mode.
    void Click(int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(Rows(), button, keys, RowCentre(row));
    }
    void CtrlClick(int row) { Click(row, Qt::LeftButton, Qt::ControlModifier); }
    // The move through the middle row gives the view a path to follow instead of a single jump:
    // from 0 to 3 it passes row 1. whileHeld runs after the last move and before the release, the
    // moment at which something else may change the track list under the drag.
    void Drag(int from, int to, const std::function<void()>& whileHeld = {}) {
        QTest::mousePress(Rows(), Qt::LeftButton, Qt::NoModifier, RowCentre(from));
        QTest::mouseMove(Rows(), RowCentre((from + to) / 2));
        QTest::mouseMove(Rows(), RowCentre(to));
        if (whileHeld) {
            whileHeld();
        }
        QTest::mouseRelease(Rows(), Qt::LeftButton, Qt::NoModifier, RowCentre(to));
    }
    // The key goes to ListB unless another widget is named. Naming one for the release imitates a
    // user who lets go of Ctrl after the focus has moved, so that the list does not learn of it.
    void CtrlKey(bool down, QWidget* where = nullptr) {
        QWidget* target = where ? where : window_->ListB;
        if (down) {
            QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
        } else {
            QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
        }
    }
    void Key(Qt::Key key) { QTest::keyClick(window_->ListB, key); }

    std::unique_ptr<TForm2> window_;
};

}  // namespace

TEST_F(Editing, CommandsKeysAndMouse) {
    // The fields after steps are the expected state, with -1 for no current entry or no highlight.
    // The order string serves twice, for the sequence of entries and for the text of each line.
    struct Case {
        const char* name;
        std::function<void()> steps;
        const char* order;
        bool marking;
        const char* marks;
        int current;
        int highlight;
    };
    const Case cases[] = {
        {"remove marked from single mode removes nothing",
         [&] {
             // The click makes row 1 current in single mode. The command then switches to marking
             // mode, where nothing is marked yet, so all five entries stay, the highlight goes and
             // the current index remains 1.
             Click(1);
             window_->Clearselected1->trigger();
         },
         "abcde", true, "", 1, -1},
        {"remove marked after marking all empties the list",
         [&] {
             window_->SelectAll1->trigger();
             window_->Clearselected1->trigger();
         },
         "", true, "", -1, -1},
        {"remove unmarked from single mode empties the list",
         [&] {
             // The same switch to marking mode has the opposite effect here: with no entry marked,
             // all five count as unmarked and are removed.
             Click(2);
             window_->Crop1->trigger();
         },
         "", true, "", -1, -1},
        {"remove unmarked keeps the two marked entries",
         [&] {
             CtrlKey(true);
             // The click on row 0 only switches the mode, so rows 1 and 3 end up marked. Row 3 was
             // clicked last and is current; once a, c and e are gone its entry d has index 1,
             // which shows that the current index follows the entry.
             for (int row : {0, 1, 3}) {
                 CtrlClick(row);
             }
             CtrlKey(false);
             window_->Crop1->trigger();
         },
         "bd", true, "", 1, -1},
        {"the first Ctrl click marks nothing, further ones mark and unmark",
         [&] {
             CtrlKey(true);
             // Row 0 switches the mode, 2 and 4 become marked, and the second click on 2 unmarks
             // it again. Current index and highlight stay on 2, the row clicked last, although
             // only 4 is marked.
             for (int row : {0, 2, 4, 2}) {
                 CtrlClick(row);
             }
         },
         "abcde", true, "4", 2, 2},
        {"Delete removes the highlighted entry",
         [&] {
             // The highlighted entry is also the current one, so removing it leaves neither a
             // current index nor a highlight, and no neighbour takes its place.
             Click(2);
             Key(Qt::Key_Delete);
         },
         "abde", false, "", -1, -1},
        {"Delete in marking mode removes the marked entries",
         [&] {
             CtrlKey(true);
             // Row 1 appears twice because the first click only switches the mode and the second
             // one marks. Row 3, the current entry, is among the removed, so the current index
             // becomes -1.
             for (int row : {1, 1, 3}) {
                 CtrlClick(row);
             }
             Key(Qt::Key_Delete);
         },
         "ace", true, "", -1, -1},
        {"dragging the third entry onto the first line", [&] { Drag(2, 0); }, "cabde", false, "", 0,
         0},
        {"dragging the first entry onto the fourth line", [&] { Drag(0, 3); }, "bcdae", false, "",
         3, 3},
        {"the player moves on while the entry is dragged",
         [&] { Drag(2, 0, [&] { Tracks().SetCurrentIndex(4); }); }, "cabde", false, "", 0, 0},
        {"a plain click keeps the order", [&] { Click(3); }, "abcde", false, "", 3, 3},
        {"a Ctrl click on the highlighted line keeps it highlighted",
         [&] {
             // No Ctrl key event reaches the list here, only the modifier on the second click. The
             // mode stays single and the line is not toggled off, as an ordinary Ctrl click in an
             // item view could do.
             Click(3);
             CtrlClick(3);
         },
         "abcde", false, "", 3, 3},
        {"a right click drops the marks",
         [&] {
             // The right click ends marking mode without choosing its row: the current index stays
             // at the 0 it had after loading instead of moving to 2.
             window_->SelectAll1->trigger();
             Click(2, Qt::RightButton);
         },
         "abcde", false, "", 0, -1},
        {"Ctrl released in another window: the next press switches marking on",
         [&] {
             // The list sees Ctrl go down but not up, so a click without any modifier still counts
             // as the first Ctrl click: it turns marking on, marks nothing, and makes row 1
             // current and highlighted.
             CtrlKey(true);
             CtrlKey(false, window_->Rem);
             Click(1);
         },
         "abcde", true, "", 1, 1},
        {"Ctrl released in the list: the next press keeps single mode",
         [&] {
             // Here the list receives both key events, so the same click is a plain one.
             CtrlKey(true);
             CtrlKey(false);
             Click(1);
         },
         "abcde", false, "", 1, 1},
        {"unmarking all in single mode leaves no current entry",
         [&] {
             Click(2);
             window_->DeselectAll2->trigger();
         },
         "abcde", false, "", -1, -1},
        {"emptying the list", [&] { window_->Clearplaylist1->trigger(); }, "", false, "", -1, -1},
    };
    for (const Case& c : cases) {
        // The steps reach window_ through the fixture when they run, so the table can be built
        // before a window exists and its lambdas stay valid after each reopening.
        Open();
        c.steps();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Order(), QByteArray(c.order));
        EXPECT_EQ(Tracks().MarkingMode(), c.marking);
        EXPECT_EQ(Marks(), QString::fromLatin1(c.marks));
        EXPECT_EQ(Tracks().CurrentIndex(), c.current);
        EXPECT_EQ(Tracks().Highlight(), c.highlight);
        // In marking mode the view shows the marks and not the highlight: with marks "4" and
        // highlight 2 only row 4 is selected. In single mode the highlight is the whole selection.
        EXPECT_EQ(ShownSelection(), c.marking                  ? Marks()
                                    : Tracks().Highlight() < 0 ? QString()
                                                               : QString::number(c.highlight));
        for (int i = 0; i < Tracks().Count(); ++i) {
            // Numbers must match positions after each command, so "cabde" has to begin with "1.
            // c.mp3" and not keep the 3 from before the drag.
            EXPECT_EQ(Tracks().Text(i), QStringLiteral("%1. %2.mp3").arg(i + 1).arg(c.order[i]));
        }
        EXPECT_EQ(window_->windowTitle(),
                  QStringLiteral("Seznam: %1 skladeb").arg(Tracks().Count()));
    }
}

TEST_F(Editing, EnterPlaysTheHighlightedEntry) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        Qt::Key key;
        int current;
    };
    const Case cases[] = {
        {"a line moved to by key",
         [&] {
             Click(1);
             // Down moves the highlight from row 1 to row 2, and the request must already see 2 as
             // the current index.
             Key(Qt::Key_Down);
         },
         Qt::Key_Return, 2},
        {"the keypad's Enter", [&] { Click(4); }, Qt::Key_Enter, 4},
        {"no highlight", [] {}, Qt::Key_Return, -1},
    };
    for (const Case& c : cases) {
        Open();
        QList<int> requested;  // the current index at each request
        QObject::connect(window_.get(), &TForm2::PlayCurrentTrackRequested,
                         [&] { requested << Tracks().CurrentIndex(); });
        c.steps();
        Key(c.key);
        // A list of one element checks the number of requests as well as the index. Without a
        // highlight the request is still made, but the current index, 0 after loading, is -1 by
        // then.
        EXPECT_EQ(requested, QList<int>{c.current}) << c.name;
    }
}

// Paths are plain bytes in no fixed encoding, so the URL has to carry them unchanged: byte 0xED
// becomes %ED, not a UTF-8 pair. A #, ? or % in a folder name must be escaped too, or it would end
// the path or be read as an escape.
TEST_F(Editing, GoToFolderOpensTheFolderOfTheCurrentEntry) {
    struct Case {
        QByteArray path;
        QByteArray url;
    };
    const Case cases[] = {
        {"/m/a.mp3", "file:///m/"},
        {"/hudba/p\xed"
         "se\xf2 #1?/x.mp3",
         "file:///hudba/p%EDse%F2%20%231%3F/"},
        {"/m/100%/a b.mp3", "file:///m/100%25/"},
    };
    Open();
    for (const Case& c : cases) {
        Tracks().AppendTrack(c.path);
        // The command works on the current entry, so the path just appended is made current first.
        Tracks().SetCurrentIndex(Tracks().Count() - 1);
        desktop_.urls.clear();
        window_->Gotofile1->trigger();
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(desktop_.urls.size(), 1) << c.path.constData();
        const QUrl& url = desktop_.urls.first();
        EXPECT_EQ(url.toEncoded(), c.url);
        EXPECT_TRUE(url.isLocalFile());
        // The file manager gets the folder's bytes back.
        EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()),
                  c.path.left(c.path.lastIndexOf('/') + 1));
    }

    desktop_.urls.clear();
    Tracks().SetCurrentIndex(-1);
    try {
        // The handler is called directly and not through its action, so the exception reaches this
        // catch without crossing Qt's signal delivery.
        window_->Gotofile1Click();
        ADD_FAILURE() << "no error without a current entry";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("List index out of bounds (-1)"));
    }
    EXPECT_TRUE(desktop_.urls.isEmpty());
}

TEST_F(Editing, ViewFileInfoMakesTheFirstEntryCurrentWithoutHighlight) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        bool requested;
        int current;
        int highlight;
    };
    const Case cases[] = {
        {"after start", [] {}, true, 0, 0},
        {"a clicked line", [&] { Click(3); }, true, 3, 3},
        {"a highlight without a current entry",
         [&] {
             // Clearing the current index leaves the highlight alone, which gives the state where
             // the two differ. The command still sends its request and changes neither value; only
             // the empty list sends none.
             Tracks().SetHighlight(2);
             Tracks().SetCurrentIndex(-1);
         },
         true, -1, 2},
        {"an empty list", [&] { window_->Clearplaylist1->trigger(); }, false, -1, -1},
    };
    for (const Case& c : cases) {
        Open();
        int requests = 0;
        QObject::connect(window_.get(), &TForm2::ViewFileInfoRequested, [&] { ++requests; });
        c.steps();
        window_->Viewfileinfo1->trigger();
        EXPECT_EQ(requests, c.requested ? 1 : 0) << c.name;
        EXPECT_EQ(Tracks().CurrentIndex(), c.current) << c.name;
        EXPECT_EQ(Tracks().Highlight(), c.highlight) << c.name;
    }
}

namespace {

// Records where a window is moved to.
class MoveRecorder : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            places << static_cast<QMoveEvent*>(event)->pos();
        }
        // Returning false lets the window handle the event as usual, so recording does not alter
        // the movement.
        return false;
    }
    QList<QPoint> places;
};

}  // namespace

TEST_F(Editing, RefreshShakesTheWindowAndPutsItBack) {
    Open();
    // The second way sends F5 to ListB, so the window is made active and the list focused first,
    // as they would be when a user presses the key.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->ListB->setFocus();
    const QPoint start = window_->pos();
    const std::function<void()> ways[] = {
        [&] { window_->Refresh1->trigger(); },
        [&] { Key(Qt::Key_F5); },
    };
    for (const auto& shake : ways) {
        MoveRecorder recorder;
        // The filter is attached only for the shake, and removed before the recorder goes out of
        // scope at the end of the pass.
        window_->installEventFilter(&recorder);
        shake();
        window_->removeEventFilter(&recorder);
        ASSERT_FALSE(recorder.places.isEmpty());
        EXPECT_EQ(recorder.places.last(), start);
        // A place drawn twice in a row is no move, so a few of the hundred may be missing.
        EXPECT_GE(recorder.places.size(), 90);
        // The last place is the return to the start and was checked above. The others may lie from
        // -10 to 9 pixels off on either axis, measured from the start and not from the place
        // before.
        for (const QPoint& place : recorder.places.mid(0, recorder.places.size() - 1)) {
            const QPoint offset = place - start;
            EXPECT_TRUE(offset.x() >= -10 && offset.x() <= 9 && offset.y() >= -10 &&
                        offset.y() <= 9)
                << offset.x() << ", " << offset.y();
        }
        EXPECT_EQ(window_->pos(), start);
    }
}
