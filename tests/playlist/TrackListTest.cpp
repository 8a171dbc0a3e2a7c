/*
 * Exercises TrackList, a playlist shown as two parallel lists: the selection in ListA follows the
 * current index, the one in ListB follows the highlight or, in marking mode, a set of marks. The
 * tests fill a list with numbered paths, change it through the public calls and then read back the
 * paths, the texts, both indexes and the marks. An index of -1 stands for none throughout. The
 * recurring rule is that indexes and marks belong to entries, not to places, so they must be
 * adjusted whenever entries are removed or moved.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "platform/Error.h"
#include "playlist/TrackList.h"

namespace {

// Gives entry i the path "/music/t<i>.mp3", so a path tells where its entry stood at the start.
// Order() below reads that number back as one digit, which holds for lists of up to ten entries.
void Fill(TrackList& tracks, int count) {
    for (int i = 0; i < count; ++i) {
        tracks.AppendTrack("/music/t" + QByteArray::number(i) + ".mp3");
    }
}

// The entries of ListB that count as selected, as "1,3".
QString SelectedInB(const TrackList& tracks) {
    // Nothing selected gives an empty string, which the tests compare with "" or QString().
    QStringList selected;
    for (int i = 0; i < tracks.Count(); ++i) {
        if (tracks.IsSelected(TrackList::ListB, i)) {
            selected << QString::number(i);
        }
    }
    return selected.join(QLatin1Char(','));
}

// A space is enough to keep the paths apart, as Fill puts none into them.
QByteArray PathsJoined(const TrackList& tracks) {
    return tracks.Paths().join(' ');
}

}  // namespace

// In single mode a request on ListA changes the current index and one on ListB the highlight; in
// marking mode ListB requests change the marks and leave both indexes alone, while ListA requests
// do nothing. SelectAll has no effect in single mode, and selecting index 7 of five entries is
// ignored.
TEST(TrackList, SelectionRequestsFollowTheMode) {
    enum Op { Select, Clear, SelectAll };
    struct Case {
        bool marking;
        Op op;
        TrackList::Which list;
        int index;
        int current;
        int highlight;
        const char* selectedInB;
    };
    // Start: five entries, current index 2, highlight 3; in marking mode entry 1 is marked.
    const Case cases[] = {
        {false, Select, TrackList::ListB, 4, 2, 4, "4"},
        {false, Select, TrackList::ListA, 0, 0, 3, "3"},
        {false, Select, TrackList::ListB, 7, 2, 3, "3"},
        {false, Clear, TrackList::ListB, 0, 2, -1, ""},
        {false, Clear, TrackList::ListA, 0, -1, 3, "3"},
        {false, SelectAll, TrackList::ListB, 0, 2, 3, "3"},
        {false, SelectAll, TrackList::ListA, 0, 2, 3, "3"},
        {true, Select, TrackList::ListB, 4, 2, 3, "1,4"},
        {true, Select, TrackList::ListA, 0, 2, 3, "1"},
        {true, Clear, TrackList::ListB, 0, 2, 3, ""},
        {true, Clear, TrackList::ListA, 0, 2, 3, "1"},
        {true, SelectAll, TrackList::ListB, 0, 2, 3, "0,1,2,3,4"},
        {true, SelectAll, TrackList::ListA, 0, 2, 3, "1"},
    };
    // A fresh list per row keeps one row's request from showing up in the next.
    for (const Case& c : cases) {
        TrackList tracks;
        Fill(tracks, 5);
        tracks.SetCurrentIndex(2);
        tracks.SetHighlight(3);
        tracks.SetMarkingMode(c.marking);
        // The mark comes after the choice of mode, as marks do not outlive a switch of mode. Rows
        // with marking off make the call too and still expect "3" rather than "1,3": a mark does
        // not count there.
        tracks.SetMark(1, true);
        switch (c.op) {
            case Select:
                tracks.Select(c.list, c.index);
                break;
            case Clear:
                tracks.ClearSelection(c.list);
                break;
            case SelectAll:
                tracks.SelectAll(c.list);
                break;
        }
        // The rows have no names, so the label is made of their inputs; op prints as its number, 0
        // for Select, 1 for Clear and 2 for SelectAll.
        const QString row = QStringLiteral("marking %1, op %2, list %3, index %4")
                                .arg(c.marking)
                                .arg(c.op)
                                .arg(c.list)
                                .arg(c.index);
        EXPECT_EQ(tracks.CurrentIndex(), c.current) << row.toStdString();
        EXPECT_EQ(tracks.Highlight(), c.highlight) << row.toStdString();
        EXPECT_EQ(SelectedInB(tracks), QString::fromLatin1(c.selectedInB)) << row.toStdString();
        // ListA shows entry 2 as selected in single mode while the current index is 2. In marking
        // mode it shows no selection there, although the current index is still 2.
        EXPECT_EQ(tracks.IsSelected(TrackList::ListA, 2), !c.marking && c.current == 2)
            << row.toStdString();
    }
}

TEST(TrackList, SwitchingModeDropsMarksAndKeepsIndexes) {
    TrackList tracks;
    Fill(tracks, 4);
    tracks.SetCurrentIndex(1);
    tracks.SetHighlight(2);
    tracks.SetMarkingMode(true);
    // All four entries are marked, so a repeated switch that dropped the marks would show at once.
    tracks.SelectAll(TrackList::ListB);
    tracks.SetMarkingMode(true);  // already on: the marks stay
    EXPECT_EQ(SelectedInB(tracks), QStringLiteral("0,1,2,3"));
    // With marking off, ListB falls back to the highlight, which stayed at 2 all the while.
    tracks.SetMarkingMode(false);
    EXPECT_EQ(SelectedInB(tracks), QStringLiteral("2"));
    // Marking starts again from nothing: the four earlier marks do not come back.
    tracks.SetMarkingMode(true);
    EXPECT_EQ(SelectedInB(tracks), QString());
    EXPECT_EQ(tracks.CurrentIndex(), 1);
    EXPECT_EQ(tracks.Highlight(), 2);
}

TEST(TrackList, IndexesFollowRemovalsInSingleMode) {
    struct Case {
        int current;
        int highlight;
        int removed;
        int expectedCurrent;
        int expectedHighlight;
    };
    // An index above the removed entry drops by one, one below it stays, and the index of the
    // removed entry itself becomes -1. With current 1, highlight 3 and entry 2 removed, the result
    // is 1 and 2. An index that is already -1 must stay -1 and not be counted down to -2.
    const Case cases[] = {
        {2, 2, 2, -1, -1}, {2, 2, 0, 1, 1},    {2, 2, 4, 2, 2},   {1, 3, 3, 1, -1},
        {1, 3, 2, 1, 2},   {-1, 0, 0, -1, -1}, {4, 4, 4, -1, -1},
    };
    for (const Case& c : cases) {
        TrackList tracks;
        Fill(tracks, 5);
        tracks.SetCurrentIndex(c.current);
        tracks.SetHighlight(c.highlight);
        tracks.RemoveTrack(c.removed);
        EXPECT_EQ(tracks.Count(), 4);
        EXPECT_EQ(tracks.CurrentIndex(), c.expectedCurrent) << "removed " << c.removed;
        EXPECT_EQ(tracks.Highlight(), c.expectedHighlight) << "removed " << c.removed;
        EXPECT_FALSE(tracks.Paths().contains("/music/t" + QByteArray::number(c.removed) + ".mp3"));
        // Path and shown name are compared entry by entry, so a removal that took the path from
        // one place and the name from another would be caught.
        for (int i = 0; i < tracks.Count(); ++i) {
            EXPECT_EQ(QString::fromLatin1(FileNamePart(tracks.Path(i))), tracks.Text(i));
        }
    }
}

// A line shows the name as the user reads it, however the bytes were written, and never more of
// it than a line can show; the path itself stays whole.
TEST(TrackList, TextIsTheNameAsTheUserReadsIt) {
    // Ten megabytes of one letter with a two-byte letter behind them: far longer than any text a
    // line shows.
    const QByteArray huge = QByteArray(10 * 1024 * 1024, 'a') + "\xC3\xA9.mp3";
    struct Case {
        QByteArray path;
        QString text;
    };
    // The second path is not valid UTF-8, so its bytes are read as single-byte letters instead: F8
    // as ř, 9A as š. Its literal is split after \xE8 because a hex escape takes in all hex digits
    // that follow, and the "e" of "ern" is one. The long names are cut at 4096 bytes; in the last
    // row 4095 letters and the first byte of é fit, and that lone byte is dropped, which leaves
    // 4095.
    const Case cases[] = {
        {"/hudba/p\xC3\xADse\xC5\x88.mp3", QStringLiteral("píseň.mp3")},
        {"/hudba/p\xF8\xEDli\x9A \xE8"
         "ern\xE9.wav",
         QStringLiteral("příliš černé.wav")},
        {"/hudba/" + huge, QString(4096, u'a')},
        // A cut between the two bytes of a letter keeps the rest UTF-8.
        {"/hudba/" + QByteArray(4095, 'a') + "\xC3\xA9", QString(4095, u'a')},
    };
    for (const Case& c : cases) {
        TrackList tracks;
        tracks.AppendTrack(c.path);
        // The label takes the first 40 bytes of the path, or a failure would print the
        // ten-megabyte name as its label.
        EXPECT_EQ(tracks.Text(0), c.text) << c.path.left(40).toStdString();
        EXPECT_EQ(tracks.Path(0), c.path);
    }
}

TEST(TrackList, AppendingAndClearing) {
    TrackList tracks;
    Fill(tracks, 3);
    tracks.SetCurrentIndex(1);
    tracks.SetHighlight(2);
    // Appending puts the new entries behind the old ones, so 3 + 2 gives 5, the last name stands
    // at index 4, and neither index has to move.
    tracks.AppendTracks({"/a/x.mp3", "/a/y.wav"});
    EXPECT_EQ(tracks.Count(), 5);
    EXPECT_EQ(tracks.Text(4), QStringLiteral("y.wav"));
    EXPECT_EQ(tracks.CurrentIndex(), 1);
    EXPECT_EQ(tracks.Highlight(), 2);
    tracks.ClearTracks();
    EXPECT_EQ(tracks.Count(), 0);
    EXPECT_EQ(tracks.CurrentIndex(), -1);
    EXPECT_EQ(tracks.Highlight(), -1);
    // In an empty list even 0 is out of range, so both calls are ignored and the indexes stay at
    // -1.
    tracks.SetCurrentIndex(0);
    tracks.SetHighlight(0);
    EXPECT_EQ(tracks.CurrentIndex(), -1);
    EXPECT_EQ(tracks.Highlight(), -1);
}

TEST(TrackList, ReadsOutsideThrowSetsOutsideDoNothing) {
    TrackList tracks;
    Fill(tracks, 5);
    tracks.SetCurrentIndex(3);
    for (int index : {5, -1, 100}) {
        const QString expected = QStringLiteral("List index out of bounds (%1)").arg(index);
        // The exception is caught by hand because its text is compared as well, and that text
        // names the index asked for. ADD_FAILURE covers a call that returns without throwing.
        try {
            tracks.Path(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Text(), expected);
        }
        EXPECT_THROW(tracks.Text(index), AppError);
        EXPECT_THROW(tracks.RemoveTrack(index), AppError);
    }
    // Here -2 takes the place of -1, as -1 is a valid value for the setters and means none. The
    // value 5 is the first one past the end of five entries.
    for (int index : {5, -2, 100}) {
        tracks.SetCurrentIndex(index);
        tracks.SetHighlight(index);
    }
    // The current index keeps its last valid value, 3, and the highlight was never validly set.
    // The count of 5 shows that the failed removals took nothing out.
    EXPECT_EQ(tracks.CurrentIndex(), 3);
    EXPECT_EQ(tracks.Highlight(), -1);
    EXPECT_EQ(tracks.Count(), 5);
}

TEST(TrackList, RenumberListNumbersFromOneAndClearsHighlightAndMarks) {
    TrackList tracks;
    for (int i = 1; i <= 11; ++i) {
        tracks.AppendTrack("/hudba/album/píseň " + QByteArray::number(i) + ".mp3");
    }
    // Two odd names: a path that ends in a slash has an empty name and becomes "12. ", and one
    // without a slash is a name as a whole. Numbers are not padded, so index 9 reads "10. ".
    tracks.AppendTrack("/hudba/album/");
    tracks.AppendTrack("bez-lomitka.wav");
    EXPECT_EQ(tracks.Text(0), QStringLiteral("píseň 1.mp3"));
    tracks.SetCurrentIndex(3);
    tracks.SetHighlight(3);
    tracks.RenumberList();
    EXPECT_EQ(tracks.Text(0), QStringLiteral("1. píseň 1.mp3"));
    EXPECT_EQ(tracks.Text(9), QStringLiteral("10. píseň 10.mp3"));
    EXPECT_EQ(tracks.Text(11), QStringLiteral("12. "));
    EXPECT_EQ(tracks.Text(12), QStringLiteral("13. bez-lomitka.wav"));
    EXPECT_EQ(tracks.CurrentIndex(), 3);
    EXPECT_EQ(tracks.Highlight(), -1);

    // The highlight is already -1 here, so anything still selected after the second call could
    // only be a left-over mark.
    tracks.SetMarkingMode(true);
    tracks.SelectAll(TrackList::ListB);
    tracks.RenumberList();
    EXPECT_EQ(SelectedInB(tracks), QString());
}

TEST(TrackList, SyncSelectionAndDeleteSelectedPair) {
    TrackList tracks;
    Fill(tracks, 5);
    // SyncSelection copies the highlight into the current index, and that includes -1: the 2 set
    // here is lost.
    tracks.SetCurrentIndex(2);
    tracks.SyncSelection();  // no highlight: no current index either
    EXPECT_EQ(tracks.CurrentIndex(), -1);
    tracks.DeleteSelectedPair();
    EXPECT_EQ(tracks.Count(), 5);

    // Not synced first: the highlighted pair goes from both lists, which stay parallel.
    tracks.SetCurrentIndex(1);
    // The highlight decides what is deleted, not the current index: t3 goes although 1 is current.
    // The current index stands before it and stays 1.
    tracks.SetHighlight(3);
    tracks.DeleteSelectedPair();
    EXPECT_EQ(PathsJoined(tracks), "/music/t0.mp3 /music/t1.mp3 /music/t2.mp3 /music/t4.mp3");
    EXPECT_EQ(tracks.Text(3), QStringLiteral("t4.mp3"));
    EXPECT_EQ(tracks.CurrentIndex(), 1);

    // Now both indexes stand on t1, so its removal leaves both at -1.
    tracks.SetHighlight(1);
    tracks.SyncSelection();
    tracks.DeleteSelectedPair();
    EXPECT_EQ(PathsJoined(tracks), "/music/t0.mp3 /music/t2.mp3 /music/t4.mp3");
    EXPECT_EQ(tracks.CurrentIndex(), -1);
    EXPECT_EQ(tracks.Highlight(), -1);
}

TEST(TrackList, DeleteSelectedPairInMarkingModeRemovesTheMarks) {
    TrackList tracks;
    Fill(tracks, 6);
    tracks.SetCurrentIndex(5);
    tracks.SetHighlight(2);
    tracks.SetMarkingMode(true);
    // In marking mode a Select adds a mark to those already set, so after the loop 0, 3 and 4 are
    // marked together.
    for (int i : {0, 3, 4}) {
        tracks.Select(TrackList::ListB, i);
    }
    // The marks name places before the deletion. Removing 0 and then 3 by its old number would hit
    // t4 instead of t3, as the entries have already moved up. Three marks stand before the current
    // index, 5 - 3 = 2, and one before the highlight, 2 - 1 = 1.
    tracks.DeleteSelectedPair();
    EXPECT_EQ(PathsJoined(tracks), "/music/t1.mp3 /music/t2.mp3 /music/t5.mp3");
    EXPECT_EQ(tracks.Text(2), QStringLiteral("t5.mp3"));
    EXPECT_EQ(tracks.CurrentIndex(), 2);
    EXPECT_EQ(tracks.Highlight(), 1);
    EXPECT_EQ(SelectedInB(tracks), QString());
}

namespace {

// The entries' numbers in list order, as "20134" for Fill's paths.
QByteArray Order(const TrackList& tracks) {
    QByteArray order;
    for (int i = 0; i < tracks.Count(); ++i) {
        const QByteArray& path = tracks.Path(i);
        // The last "t" in Fill's paths is the one right before the digit, as ".mp3" has none.
        order += path.at(path.lastIndexOf('t') + 1);
        // Checks in passing that the shown names were reordered together with the paths. It has to
        // be an EXPECT, since ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(QString::fromLatin1(FileNamePart(path)), tracks.Text(i)) << "entry " << i;
    }
    return order;
}

}  // namespace

TEST(TrackList, MoveTrackTakesIndexesAlongWithTheEntries) {
    struct Case {
        int from;
        int to;
        const char* order;
        int current;
        int highlight;
    };
    // Start: current index 1, highlight 3.
    const Case cases[] = {
        {2, 0, "20134", 2, 3}, {0, 3, "12304", 0, 2}, {1, 4, "02341", 4, 2},
        {4, 1, "04123", 2, 4}, {3, 3, "01234", 1, 3},
    };
    // The target is the entry's place after the move. For 0 to 3, taking t0 out leaves 1234 and
    // putting it back at 3 gives 12304; t1 and t3 each move up one place, so the indexes go from 1
    // and 3 to 0 and 2. For 1 to 4 the moved entry is the current one and takes the index with it
    // to 4.
    for (const Case& c : cases) {
        TrackList tracks;
        Fill(tracks, 5);
        tracks.SetCurrentIndex(1);
        tracks.SetHighlight(3);
        tracks.MoveTrack(c.from, c.to);
        const std::string row = std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_EQ(Order(tracks), QByteArray(c.order)) << row;
        EXPECT_EQ(tracks.CurrentIndex(), c.current) << row;
        EXPECT_EQ(tracks.Highlight(), c.highlight) << row;
    }

    TrackList tracks;
    Fill(tracks, 5);
    // A target of 5 is refused too: the last place in a list of five is 4. The first pair is
    // spelled out to give the braced list its element type.
    for (const auto& [from, to] : {std::pair{5, 0}, {0, 5}, {-1, 2}, {2, -1}}) {
        EXPECT_THROW(tracks.MoveTrack(from, to), AppError) << from << " to " << to;
    }
    EXPECT_EQ(Order(tracks), "01234");
}

TEST(TrackList, MarksMoveAlongAndInvertOnlyInMarkingMode) {
    TrackList tracks;
    Fill(tracks, 5);
    tracks.SetHighlight(2);
    // Without marking mode there is nothing to invert, so the highlighted entry stays the one
    // selected.
    tracks.InvertMarks();
    EXPECT_EQ(SelectedInB(tracks), QStringLiteral("2"));

    tracks.SetMarkingMode(true);
    tracks.SetMark(0, true);
    tracks.SetMark(2, true);
    // Marks stand on t0 and t2. The move takes t0 to place 4 and lets t2 slip to place 1, hence
    // "1,4"; the inversion then selects the other three.
    tracks.MoveTrack(0, 4);
    EXPECT_EQ(Order(tracks), "12340");
    EXPECT_EQ(SelectedInB(tracks), QStringLiteral("1,4"));
    tracks.InvertMarks();
    EXPECT_EQ(SelectedInB(tracks), QStringLiteral("0,2,3"));
}

// Once the current entry is removed, the list keeps where the entry after it stands, so that a
// player can go on there: further removals before it move it up, a new current index or a
// reordering forgets it.
TEST(TrackList, FollowingPlaceKeepsTheEntryAfterARemovedCurrentOne) {
    struct Case {
        const char* what;
        std::function<void(TrackList&)> change;
        // The expected FollowingPlace(), or -1 where there is none to go on from.
        int place;
    };
    const Case cases[] = {
        {"nothing removed", [](TrackList&) {}, -1},
        {"another entry removed", [](TrackList& t) { t.RemoveTrack(0); }, -1},
        {"the current one", [](TrackList& t) { t.RemoveTrack(2); }, 2},
        {"then one before it",
         [](TrackList& t) {
             // After the first removal t3 stands at 2; taking t0 away moves it to 1.
             t.RemoveTrack(2);
             t.RemoveTrack(0);
         },
         1},
        {"then the one after it too",
         [](TrackList& t) {
             // The second call removes t3, which has moved up to place 2. Then t4 stands there, so
             // the place does not change.
             t.RemoveTrack(2);
             t.RemoveTrack(2);
         },
         2},
        {"the last one",
         [](TrackList& t) {
             // Four entries are left, with indexes 0 to 3, so a place of 4 equals the count and
             // points behind the last one. Whoever uses the place has to compare it with Count()
             // first.
             t.SetCurrentIndex(4);
             t.RemoveTrack(4);
         },
         4},
        {"marked with others",
         [](TrackList& t) {
             // The entry after the current one goes as well, so the place passes on to t4, which
             // stands at 1 behind t0.
             t.SetMarkingMode(true);
             for (const int i : {1, 2, 3}) {
                 t.SetMark(i, true);
             }
             t.DeleteSelectedPair();
         },
         1},
        {"then a new current index",
         [](TrackList& t) {
             t.RemoveTrack(2);
             t.SetCurrentIndex(0);
         },
         -1},
        {"then a move",
         [](TrackList& t) {
             t.RemoveTrack(2);
             t.MoveTrack(0, 1);
         },
         -1},
        {"then cleared",
         [](TrackList& t) {
             t.RemoveTrack(2);
             t.ClearTracks();
         },
         -1},
        {"then appended to",
         [](TrackList& t) {
             // The new entry goes to the end, behind the remembered place, which stays as it was.
             t.RemoveTrack(2);
             t.AppendTrack("/music/new.mp3");
         },
         2},
    };
    for (const Case& c : cases) {
        TrackList tracks;
        Fill(tracks, 5);
        tracks.SetCurrentIndex(2);
        c.change(tracks);
        EXPECT_EQ(tracks.FollowingPlace(), c.place) << c.what;
    }
}
