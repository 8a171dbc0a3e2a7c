#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

// The file-name part of a path: everything after its last "/"; a path without one is its own
// file-name part, and a path ending in "/" has an empty one.
QByteArray FileNamePart(const QByteArray& path);

// The file-name part of a path as the user reads it, cut to a length a line can show.
QString ShownFileName(const QByteArray& path);

// The track list: the paths (ListA, never shown) and the display texts (ListB) kept
// index-parallel, the current index, the highlight, the marking mode and the marks.
//
// Paths are the bytes the file system gives and are never converted. In single mode the current
// index is ListA's selected entry and the highlight ListB's; in marking mode they are the lists'
// focus positions and the marks are ListB's selected entries. Index −1 means none.
//
// Reading an entry outside the list throws the list-index AppError; setting an index outside
// −1 … Count()−1 has no effect.
class TrackList : public QObject {
    Q_OBJECT

  public:
    enum Which { ListA, ListB };

    TrackList() = default;

    int Count() const { return static_cast<int>(paths_.size()); }
    const QByteArray& Path(int index) const;
    QString Text(int index) const;
    QList<QByteArray> Paths() const;

    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int index);
    // Where the entry that followed the current one stands since the current entry was removed
    // (Count() when the removed entry was the last); −1 when no current entry has been removed
    // since a current index was last set. Entries removed before it move it up.
    int FollowingPlace() const { return following_; }
    int Highlight() const { return highlight_; }
    void SetHighlight(int index);

    bool MarkingMode() const { return marking_; }
    // Both lists switch together; every mark goes. Nothing happens when already in that mode.
    void SetMarkingMode(bool on);
    // Marks or unmarks one entry of ListB as the user does it in marking mode.
    void SetMark(int index, bool on);
    // Marking mode: the marked entries become unmarked and all others marked.
    void InvertMarks();

    // The selection requests of both lists, with their single and marking mode rules.
    void Select(Which list, int index);
    bool IsSelected(Which list, int index) const;
    void ClearSelection(Which list);
    void SelectAll(Which list);

    // Adds the path and its file-name part (not numbered) at the end. Indexes stay.
    void AppendTrack(const QByteArray& path);
    void AppendTracks(const QList<QByteArray>& paths);
    // Throws the list-index AppError for an index outside the list.
    void RemoveTrack(int index);
    void ClearTracks();
    // Takes entry `from` out of both lists and puts it back so that it stands at `to`; the
    // entries between shift by one. The current index, the highlight and the marks stay with
    // their entries. Throws the list-index AppError when either index is outside the list.
    void MoveTrack(int from, int to);

    // Every text becomes "<position from 1>. <file-name part>", in one reset that leaves no
    // highlight and no marks. The current index stays.
    void RenumberList();
    // The current index takes the highlight's value, then the highlight the current index's.
    void SyncSelection();
    // Single mode: removes the highlighted entry from both lists. Marking mode: removes every
    // marked entry from both lists.
    void DeleteSelectedPair();

  Q_SIGNALS:
    // Every change, for any number of listeners to follow. Entries are inserted only at the end;
    // texts change only through a reset.
    void AppendStarting(int first, int last);
    void AppendDone();
    void RemoveStarting(int index);
    void RemoveDone();
    void ResetStarting();
    void ResetDone();
    // The current index, the highlight, the marks or the marking mode may have changed.
    void SelectionChanged();

  private:
    void RemoveMarked();
    void CheckIndex(int index) const;
    void FollowRemoval(const std::vector<bool>& removed);
    bool IsIndex(int index) const { return index >= -1 && index < Count(); }
    void NotifySelection();

    std::vector<QByteArray> paths_;
    // A text is the file-name part of its path, after the number the last renumbering gave the
    // entry (0: none yet). Made when asked for, so only the lines shown are ever decoded.
    std::vector<int> numbers_;
    std::vector<bool> marks_;  // one per entry; all false in single mode
    int current_ = -1;
    int highlight_ = -1;
    int following_ = -1;
    bool marking_ = false;
};
