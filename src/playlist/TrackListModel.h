#pragma once

#include <QAbstractListModel>
#include <functional>

#include "playlist/TrackList.h"

// The display texts of a track list as a Qt list model. Every change of the list reaches the
// views through the model's own signals; changes of the current index, the highlight, the
// marks or the marking mode come as SelectionStateChanged, for the window to show.
class TrackListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    // Every row is this many pixels high, so views can lay out any number of rows at once.
    static constexpr int kRowHeight = 13;

    explicit TrackListModel(TrackList& tracks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // True between the start and the end of a change of the rows.
    bool Changing() const { return changing_; }

  Q_SIGNALS:
    void SelectionStateChanged();

  private:
    void Follow();
    void Begin(const std::function<void()>& begin);
    void End(const std::function<void()>& end);

    TrackList& tracks_;
    bool changing_ = false;
};
