// The editing commands: removing and marking entries, moving them with the mouse, and the
// context menu of ListB.
#include "playlist/TForm2.h"

#include <QRandomGenerator>
#include <QUrl>

#include "platform/Desktop.h"

namespace {

// The folder part of a path: everything up to its last "/", the "/" included.
QByteArray FolderPart(const QByteArray& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

// A file address built from the path's bytes, so that names that are not UTF-8 reach the file
// manager unchanged.
QUrl FolderUrl(const QByteArray& folder) {
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    if (folder.startsWith('/')) {
        url.setHost(QString());
    }
    url.setPath(QString::fromLatin1(folder.toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

}  // namespace

void TForm2::ConnectListBInput() {
    connect(ListB, &TrackListView::KeyDown, this, Handler(&TForm2::ListBKeyDown));
    connect(ListB, &TrackListView::KeyUp, this, Handler(&TForm2::ListBKeyUp));
    connect(ListB, &TrackListView::MouseDown, this, Handler(&TForm2::ListBMouseDown));
    connect(ListB, &TrackListView::MouseUp, this, Handler(&TForm2::ListBMouseUp));
    connect(ListB, &TrackListView::DoubleClicked, this, Handler(&TForm2::ListBDblClick));
}

void TForm2::RemoveMarked() {
    tracks_.DeleteSelectedPair();
}

void TForm2::Clearplaylist1Click() {
    if (tracks_.Count() > 0) {
        tracks_.ClearTracks();
        ShowTrackCount();
    }
}

void TForm2::Clearselected1Click() {
    if (tracks_.Count() > 0) {
        tracks_.SetMarkingMode(true);
        RemoveMarked();
        ShowTrackCount();
    }
    tracks_.RenumberList();
}

void TForm2::Crop1Click() {
    if (tracks_.Count() > 0) {
        tracks_.SetMarkingMode(true);
        tracks_.InvertMarks();
        RemoveMarked();
        ShowTrackCount();
    }
    tracks_.RenumberList();
}

void TForm2::SelectAll1Click() {
    tracks_.SetMarkingMode(true);
    tracks_.SelectAll(TrackList::ListB);
}

void TForm2::DeselectAll2Click() {
    tracks_.ClearSelection(TrackList::ListB);
    tracks_.ClearSelection(TrackList::ListA);
}

void TForm2::ListBKeyDown(int key) {
    tracks_.SyncSelection();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT PlayCurrentTrackRequested();
            break;
        case Qt::Key_Control:
            CtrlDown = true;
            break;
        case Qt::Key_Delete:
            RemoveMarked();
            tracks_.RenumberList();
            ShowTrackCount();
            break;
        default:
            break;
    }
}

void TForm2::ListBKeyUp(int key) {
    if (key == Qt::Key_Control) {
        CtrlDown = false;
    }
}

void TForm2::ListBMouseDown(Qt::MouseButton) {
    if (tracks_.Count() == 0) {
        return;
    }
    PressIndex = tracks_.Highlight();
    tracks_.SetMarkingMode(CtrlDown);
}

// The entry moves to the line released on in both lists alike, also when the player has
// moved the current index while the button was held.
void TForm2::ListBMouseUp(Qt::MouseButton button) {
    if (tracks_.Count() == 0 || button != Qt::LeftButton || CtrlDown) {
        return;
    }
    const int released = tracks_.Highlight();
    const auto inList = [this](int index) { return index >= 0 && index < tracks_.Count(); };
    if (!inList(PressIndex) || !inList(released)) {
        return;
    }
    tracks_.MoveTrack(PressIndex, released);
    tracks_.RenumberList();
    tracks_.Select(TrackList::ListB, released);
    tracks_.Select(TrackList::ListA, released);
}

void TForm2::Gotofile1Click() {
    const QByteArray& path = tracks_.Path(tracks_.CurrentIndex());
    desktop_.OpenUrl(FolderUrl(FolderPart(path)));
}

void TForm2::Viewfileinfo1Click() {
    if (tracks_.Highlight() < 0) {
        tracks_.Select(TrackList::ListB, 0);
        tracks_.Select(TrackList::ListA, 0);
        tracks_.SetCurrentIndex(0);
    }
    if (tracks_.Count() == 0) {
        return;
    }
    Q_EMIT ViewFileInfoRequested();
}

void TForm2::Refresh1Click() {
    constexpr int kMoves = 100;
    const QPoint start = pos();
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < kMoves; ++i) {
        move(start.x() - 10 + random->bounded(20), start.y() - 10 + random->bounded(20));
    }
    move(start);
}
