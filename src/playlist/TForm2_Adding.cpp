// Adding tracks: the file and folder dialogs and files dropped on ListB.
#include "playlist/TForm2.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QUrl>

#include "platform/Dialogs.h"
#include "playlist/TrackFiles.h"

QList<QByteArray> DroppedLocalPaths(const QMimeData& data) {
    QList<QByteArray> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            // The encoded form keeps names that are not UTF-8 byte for byte.
            paths << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        }
    }
    return paths;
}

void TForm2::OpenFilesIntoList() {
    const QStringList files =
        dialogs_.GetOpenFileNames(DialogParent(), QtFileFilter(kMediaFileFilter));
    if (!files.isEmpty()) {
        QList<QByteArray> paths;
        for (const QString& file : files) {
            paths << QFile::encodeName(file);
        }
        tracks_.AppendTracks(paths);
        if (tracks_.CurrentIndex() < 0) {
            tracks_.SetCurrentIndex(0);
            tracks_.SetHighlight(tracks_.CurrentIndex());
        }
    }
    ShowTrackCount();
}

void TForm2::AddFiles1Click() {
    OpenFilesIntoList();
    tracks_.RenumberList();
    ShowTrackCount();
}

void TForm2::AddFolder1Click() {
    const QString folder = dialogs_.GetExistingDirectory(
        DialogParent(), QStringLiteral("Vyhledat soubory v adresáři"));
    if (folder.isEmpty()) {
        return;
    }
    // The next folder dialog opens where this one ended.
    QDir::setCurrent(folder);
    QList<QByteArray> found;
    ScanFolder(found, QFile::encodeName(folder), IncludeSubfolder1->isChecked());
    tracks_.AppendTracks(FilterSupported(found));
    tracks_.RenumberList();
    ShowTrackCount();
}

void TForm2::DropFiles(const QList<QByteArray>& paths) {
    for (const QByteArray& path : paths) {
        tracks_.AppendTracks(FilterSupported(DroppedCandidates(path)));
    }
    tracks_.RenumberList();
    setWindowTitle(QStringLiteral("Seznam písní: %1 skladeb").arg(tracks_.Count()));
}

void TForm2::RegisterDrops(bool on) {
    ListB->viewport()->setAcceptDrops(on);
    if (on) {
        ListB->viewport()->installEventFilter(this);
    } else {
        ListB->viewport()->removeEventFilter(this);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListB->viewport() && HandleDrag(event)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Dropped files are only read, so the drop is taken as a copy: a source that offers a move
// must never delete what it dropped here.
bool TForm2::HandleDrag(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QByteArray> paths = DroppedLocalPaths(*drop->mimeData());
    if (paths.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        DropFiles(paths);
    }
    return true;
}
