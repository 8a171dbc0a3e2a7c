#include "playlist/TrackListModel.h"

#include <QSize>

TrackListModel::TrackListModel(TrackList& tracks, QObject* parent)
    : QAbstractListModel(parent), tracks_(tracks) {
    tracks_.SetObserver(this);
}

TrackListModel::~TrackListModel() {
    tracks_.SetObserver(nullptr);
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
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

void TrackListModel::BeginAppend(int first, int last) {
    changing_ = true;
    beginInsertRows(QModelIndex(), first, last);
}

void TrackListModel::EndAppend() {
    endInsertRows();
    changing_ = false;
}

void TrackListModel::BeginRemove(int index) {
    changing_ = true;
    beginRemoveRows(QModelIndex(), index, index);
}

void TrackListModel::EndRemove() {
    endRemoveRows();
    changing_ = false;
}

void TrackListModel::BeginReset() {
    changing_ = true;
    beginResetModel();
}

void TrackListModel::EndReset() {
    endResetModel();
    changing_ = false;
}

void TrackListModel::SelectionChanged() {
    Q_EMIT SelectionStateChanged();
}
