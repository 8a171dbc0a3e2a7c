// How ListB and the track list stay together: the track list holds the state, ListB shows it,
// and what the user does in ListB goes back into the track list.
#include "playlist/TForm2.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

#include "playlist/TrackListModel.h"

void TForm2::ConnectListB() {
    QItemSelectionModel* selection = ListB->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            Handler(&TForm2::ListBSelectionChanged));
    connect(selection, &QItemSelectionModel::currentChanged, this,
            Handler(&TForm2::ListBCurrentChanged));
    connect(ListB, &QAbstractItemView::clicked, this, Handler(&TForm2::ListBClick));
    connect(model_, &TrackListModel::SelectionStateChanged, this, Handler(&TForm2::ShowSelection));
    // Replacing all texts keeps the first visible line, as far as the new list allows.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            Reported(dialogs_, [this] { rememberedFirstRow_ = FirstVisibleRow(); }));
    connect(model_, &QAbstractItemModel::modelReset, this,
            Reported(dialogs_, [this] { ScrollToRow(rememberedFirstRow_); }));
}

void TForm2::ShowSelection() {
    if (showingSelection_) {
        return;
    }
    QScopedValueRollback<bool> showing(showingSelection_, true);
    const bool marking = tracks_.MarkingMode();
    ListB->setSelectionMode(marking ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    QItemSelectionModel* selection = ListB->selectionModel();
    const QModelIndex highlight = model_->index(tracks_.Highlight());
    if (!marking) {
        if (highlight.isValid()) {
            selection->setCurrentIndex(highlight, QItemSelectionModel::ClearAndSelect);
        } else {
            selection->clear();
        }
        return;
    }
    QItemSelection marks;
    for (int row = 0; row < tracks_.Count(); ++row) {
        const int first = row;
        while (row < tracks_.Count() && tracks_.IsSelected(TrackList::ListB, row)) {
            ++row;
        }
        if (row > first) {
            marks.select(model_->index(first), model_->index(row - 1));
        }
    }
    selection->select(marks, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(highlight, QItemSelectionModel::NoUpdate);
}

void TForm2::ListBSelectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    if (showingSelection_ || model_->Changing()) {
        return;
    }
    {
        QScopedValueRollback<bool> showing(showingSelection_, true);
        if (!tracks_.MarkingMode()) {
            const QModelIndexList rows = ListB->selectionModel()->selectedRows();
            tracks_.SetHighlight(rows.isEmpty() ? -1 : rows.first().row());
        } else {
            const auto mark = [this](const QItemSelection& ranges, bool on) {
                for (const QItemSelectionRange& range : ranges) {
                    for (int row = range.top(); row <= range.bottom(); ++row) {
                        tracks_.SetMark(row, on);
                    }
                }
            };
            mark(deselected, false);
            mark(selected, true);
        }
    }
    ListBClick();
}

// In marking mode the highlight is ListB's focus position.
void TForm2::ListBCurrentChanged(const QModelIndex& current) {
    if (showingSelection_ || model_->Changing() || !tracks_.MarkingMode()) {
        return;
    }
    {
        QScopedValueRollback<bool> showing(showingSelection_, true);
        tracks_.SetHighlight(current.isValid() ? current.row() : -1);
    }
    ListBClick();
}

// ListB scrolls by whole lines, so the scroll bar counts lines. It stays right while a layout is
// pending, when the view cannot yet tell which row is at its top.
int TForm2::FirstVisibleRow() const {
    return ListB->verticalScrollBar()->value();
}

void TForm2::ScrollToRow(int row) {
    if (row <= 0 || tracks_.Count() == 0) {
        ListB->scrollToTop();
        return;
    }
    ListB->scrollTo(model_->index(std::min(row, tracks_.Count() - 1)),
                    QAbstractItemView::PositionAtTop);
}
