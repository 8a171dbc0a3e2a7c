/*
 * Translates the track list's paired signals into the begin and end calls a Qt model owes its
 * views, and reads rows straight from the list without a copy of its own.
 */
#include "playlist/TrackListModel.h"

#include <QSize>

TrackListModel::TrackListModel(TrackList& tracks, QObject* parent)
    : QAbstractListModel(parent), tracks_(tracks) {
    Follow();
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : tracks_.Count();
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= tracks_.Count()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return tracks_.Text(index.row());
        case Qt::SizeHintRole:
            return QSize(0, kRowHeight);
        default:
            return {};
    }
}

void TrackListModel::Follow() {
    connect(&tracks_, &TrackList::AppendStarting, this,
            [this](int first, int last) { Begin([&] { beginInsertRows({}, first, last); }); });
    connect(&tracks_, &TrackList::AppendDone, this, [this] { End([this] { endInsertRows(); }); });
    connect(&tracks_, &TrackList::RemoveStarting, this,
            [this](int index) { Begin([&] { beginRemoveRows({}, index, index); }); });
    connect(&tracks_, &TrackList::RemoveDone, this, [this] { End([this] { endRemoveRows(); }); });
    connect(&tracks_, &TrackList::ResetStarting, this,
            [this] { Begin([this] { beginResetModel(); }); });
    connect(&tracks_, &TrackList::ResetDone, this, [this] { End([this] { endResetModel(); }); });
    connect(&tracks_, &TrackList::SelectionChanged, this, &TrackListModel::SelectionStateChanged);
}

void TrackListModel::Begin(const std::function<void()>& begin) {
    // Set before the views hear of the change, so that handlers they trigger already see
    // Changing().
    changing_ = true;
    begin();
}

void TrackListModel::End(const std::function<void()>& end) {
    // The flag drops only afterwards, since selection signals raised while rows go or reset are
    // not the user's doing; TForm2 ignores them while Changing() is true.
    end();
    changing_ = false;
}
