/*
 * Keeps the paths, the numbers and the marks as parallel vectors, with the current index, the
 * highlight and the following place pointing into them. A change of the entries emits its starting
 * signal before the vectors are touched and its done signal once vectors and indexes agree again,
 * so a listener reads a consistent list at either point. Selection setters do nothing when the
 * value stays the same, which keeps a view that writes back what it was just shown from causing
 * endless rounds.
 */
#include "playlist/TrackList.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/ShownText.h"

QByteArray FileNamePart(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QString ShownFileName(const QByteArray& path) {
    // Laying out a name of megabytes takes seconds per repaint; no line shows that much.
    constexpr qsizetype kLongest = 4096;
    QByteArray name = FileNamePart(path);
    if (name.size() > kLongest) {
        // name[cut] is the first byte dropped. If it is a continuation byte, the cut moves back to
        // its lead byte: with a two-byte character at 4095 and 4096, the name ends before 4095.
        qsizetype cut = kLongest;
        // Never in the middle of a UTF-8 sequence, which would turn the name into Windows-1250.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.truncate(cut);
    }
    return DecodeText(name);
}

namespace {

// Where an index stands once the entries flagged in `removed` are gone: −1 when its own entry
// went, otherwise lowered by the number of removed entries before it.
int IndexAfterRemoval(int index, const std::vector<bool>& removed) {
    // The sign is tested first, because −1 must not reach the vector as a subscript.
    if (index < 0 || removed[index]) {
        return -1;
    }
    // With entries 1 and 3 removed, index 5 becomes 3.
    return index - static_cast<int>(std::count(removed.begin(), removed.begin() + index, true));
}

// Where an index stands once entry `from` has moved to `to`.
int IndexAfterMove(int index, int from, int to) {
    if (index == from) {
        return to;
    }
    // Moving 1 to 4 closes the gap at 1, so indexes 2 to 4 drop by one.
    if (from < index && index <= to) {
        return index - 1;
    }
    // Moving 4 to 1 opens a gap at 1, so indexes 1 to 3 rise by one.
    if (to <= index && index < from) {
        return index + 1;
    }
    return index;
}

}  // namespace

const QByteArray& TrackList::Path(int index) const {
    CheckIndex(index);
    return paths_[index];
}

QString TrackList::Text(int index) const {
    CheckIndex(index);
    const QString name = ShownFileName(paths_[index]);
    return numbers_[index] > 0 ? QString::number(numbers_[index]) + QStringLiteral(". ") + name
                               : name;
}

QList<QByteArray> TrackList::Paths() const {
    return QList<QByteArray>(paths_.begin(), paths_.end());
}

// Stricter than IsIndex, which also admits −1 for none.
void TrackList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
}

void TrackList::NotifySelection() {
    Q_EMIT SelectionChanged();
}

void TrackList::SetCurrentIndex(int index) {
    // Any real index ends the following place, even one equal to the current index; −1 leaves it
    // standing.
    if (index >= 0 && index < Count()) {
        following_ = -1;
    }
    if (IsIndex(index) && index != current_) {
        current_ = index;
        NotifySelection();
    }
}

void TrackList::SetHighlight(int index) {
    if (IsIndex(index) && index != highlight_) {
        highlight_ = index;
        NotifySelection();
    }
}

void TrackList::SetMarkingMode(bool on) {
    if (on == marking_) {
        return;
    }
    marking_ = on;
    // Cleared in both directions, so single mode never holds a mark.
    std::fill(marks_.begin(), marks_.end(), false);
    NotifySelection();
}

void TrackList::SetMark(int index, bool on) {
    if (marking_ && index >= 0 && index < Count() && marks_[index] != on) {
        marks_[index] = on;
        NotifySelection();
    }
}

void TrackList::InvertMarks() {
    if (marking_ && !marks_.empty()) {
        marks_.flip();
        NotifySelection();
    }
}

void TrackList::Select(Which list, int index) {
    if (list == ListA) {
        if (!marking_) {
            SetCurrentIndex(index);
        }
    } else if (marking_) {
        SetMark(index, true);
    } else {
        SetHighlight(index);
    }
}

bool TrackList::IsSelected(Which list, int index) const {
    if (!marking_) {
        // Without the test for index >= 0, asking about −1 would answer true whenever nothing is
        // selected.
        return index >= 0 && index == (list == ListA ? current_ : highlight_);
    }
    return list == ListB && index >= 0 && index < Count() && marks_[index];
}

void TrackList::ClearSelection(Which list) {
    // In marking mode a request for ListA does nothing, and one for ListB leaves the highlight
    // alone.
    if (!marking_) {
        list == ListA ? SetCurrentIndex(-1) : SetHighlight(-1);
    } else if (list == ListB && std::find(marks_.begin(), marks_.end(), true) != marks_.end()) {
        std::fill(marks_.begin(), marks_.end(), false);
        NotifySelection();
    }
}

void TrackList::SelectAll(Which list) {
    if (marking_ && list == ListB && !marks_.empty()) {
        std::fill(marks_.begin(), marks_.end(), true);
        NotifySelection();
    }
}

void TrackList::AppendTrack(const QByteArray& path) {
    AppendTracks({path});
}

void TrackList::AppendTracks(const QList<QByteArray>& paths) {
    // An empty append would announce a range whose last row lies before its first.
    if (paths.isEmpty()) {
        return;
    }
    const int first = Count();
    // Both ends are inclusive: three paths added to ten entries announce rows 10 to 12. No
    // selection signal follows, since existing indexes and marks stay as they are.
    Q_EMIT AppendStarting(first, first + static_cast<int>(paths.size()) - 1);
    // A long list read at start grows once; single additions still grow by doubling.
    const size_t needed = paths_.size() + static_cast<size_t>(paths.size());
    if (needed > paths_.capacity()) {
        paths_.reserve(std::max(needed, 2 * paths_.capacity()));
        numbers_.reserve(paths_.capacity());
    }
    for (const QByteArray& path : paths) {
        paths_.push_back(path);
        numbers_.push_back(0);
    }
    marks_.resize(paths_.size(), false);
    Q_EMIT AppendDone();
}

void TrackList::RemoveTrack(int index) {
    // Checked before the signal, so that a throw cannot leave listeners with a removal begun and
    // never ended.
    CheckIndex(index);
    std::vector<bool> removed(paths_.size(), false);
    removed[index] = true;
    Q_EMIT RemoveStarting(index);
    paths_.erase(paths_.begin() + index);
    numbers_.erase(numbers_.begin() + index);
    marks_.erase(marks_.begin() + index);
    // Must run before current_ is adjusted, as it needs the old index to see whether the current
    // entry went.
    FollowRemoval(removed);
    current_ = IndexAfterRemoval(current_, removed);
    highlight_ = IndexAfterRemoval(highlight_, removed);
    Q_EMIT RemoveDone();
    NotifySelection();
}

void TrackList::RemoveMarked() {
    if (std::find(marks_.begin(), marks_.end(), true) == marks_.end()) {
        return;
    }
    Q_EMIT ResetStarting();
    // A copy, because marks_ is refilled below while the old flags are still needed to adjust the
    // indexes.
    const std::vector<bool> removed = marks_;
    size_t kept = 0;
    for (size_t i = 0; i < removed.size(); ++i) {
        if (!removed[i]) {
            // kept never passes i, so no entry is overwritten before it has been read. With 1 and
            // 2 of four entries marked, entry 3 lands in slot 1 and kept ends at 2.
            paths_[kept] = std::move(paths_[i]);
            numbers_[kept] = numbers_[i];
            ++kept;
        }
    }
    paths_.resize(kept);
    numbers_.resize(kept);
    marks_.assign(kept, false);
    FollowRemoval(removed);
    current_ = IndexAfterRemoval(current_, removed);
    highlight_ = IndexAfterRemoval(highlight_, removed);
    Q_EMIT ResetDone();
    NotifySelection();
}

// Keeps the place of the entry after a removed current one, so that a player can go on there.
void TrackList::FollowRemoval(const std::vector<bool>& removed) {
    // A current entry removed now sets a new place; otherwise an earlier place is carried on, and
    // −1 stays −1.
    const int place = current_ >= 0 && removed[current_] ? current_ : following_;
    if (place >= 0) {
        // With current entry 4 removed together with entry 1, the place becomes 3, where the old
        // entry 5 now stands. A place at the very end, equal to the old count, is lowered by all
        // removed entries.
        following_ = place - static_cast<int>(std::count(
                                 removed.begin(),
                                 removed.begin() + std::min<size_t>(place, removed.size()), true));
    }
}

void TrackList::ClearTracks() {
    following_ = -1;
    Q_EMIT ResetStarting();
    paths_.clear();
    numbers_.clear();
    marks_.clear();
    current_ = -1;
    highlight_ = -1;
    Q_EMIT ResetDone();
    NotifySelection();
}

void TrackList::MoveTrack(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) {
        return;
    }
    // Reordering gives up the following place instead of adjusting it.
    following_ = -1;
    Q_EMIT ResetStarting();
    const auto move = [from, to](auto& entries) {
        const auto first = entries.begin() + std::min(from, to);
        // One past the higher index, as the range must include both ends. For A B C D, moving 1 to
        // 3 rotates B C D into C D B; moving 3 to 1 rotates it into D B C.
        const auto last = entries.begin() + std::max(from, to) + 1;
        // Towards the end the moved entry leaves the front of the range, towards the start it
        // leaves the back.
        std::rotate(first, from < to ? first + 1 : last - 1, last);
    };
    move(paths_);
    move(numbers_);
    move(marks_);
    current_ = IndexAfterMove(current_, from, to);
    highlight_ = IndexAfterMove(highlight_, from, to);
    Q_EMIT ResetDone();
    NotifySelection();
}

// The numbers are stored, not derived from the position, so later moves and removals leave them as
// they are until the next renumbering, and entries appended later show none.
void TrackList::RenumberList() {
    Q_EMIT ResetStarting();
    for (size_t i = 0; i < numbers_.size(); ++i) {
        numbers_[i] = static_cast<int>(i) + 1;
    }
    highlight_ = -1;
    std::fill(marks_.begin(), marks_.end(), false);
    Q_EMIT ResetDone();
    NotifySelection();
}

void TrackList::SyncSelection() {
    // With current index 2 and highlight 5 both end at 5. Without a highlight the current index is
    // dropped too.
    SetCurrentIndex(highlight_);
    SetHighlight(current_);
}

void TrackList::DeleteSelectedPair() {
    if (marking_) {
        RemoveMarked();
    } else if (highlight_ >= 0) {
        // One index for both lists keeps them parallel even when the caller did not sync.
        RemoveTrack(highlight_);
    }
}
