// Adding tracks: the file and folder dialogs and files dropped on ListB.
#include "playlist/TForm2.h"

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <thread>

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

// Appends `paths` but those whose names a list file cannot hold; gives how many were left out.
qsizetype TForm2::AppendListable(QList<QByteArray> paths) {
    const qsizetype skipped = RemoveUnlistable(paths);
    tracks_.AppendTracks(paths);
    return skipped;
}

// Adds to the caption how many names were left out (a narrow title bar has room for little
// more), and says why on standard error.
void TForm2::NoteSkipped(qsizetype skipped) {
    if (skipped == 0) {
        return;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" (vynecháno: %1)").arg(skipped));
    qWarning("%s", qPrintable(QStringLiteral("Vynecháno souborů s koncem řádku nebo nulovým "
                                             "bajtem v názvu: %1 (seznam skladeb je neumí "
                                             "uložit).")
                                  .arg(skipped)));
}

qsizetype TForm2::AddChosenFiles() {
    const QStringList files =
        dialogs_.GetOpenFileNames(DialogParent(), QtFileFilter(kMediaFileFilter));
    QList<QByteArray> paths;
    for (const QString& file : files) {
        paths << QFile::encodeName(file);
    }
    const qsizetype skipped = AppendListable(paths);
    if (!files.isEmpty() && tracks_.CurrentIndex() < 0) {
        tracks_.SetCurrentIndex(0);
        tracks_.SetHighlight(tracks_.CurrentIndex());
    }
    return skipped;
}

void TForm2::OpenFilesIntoList() {
    const qsizetype skipped = AddChosenFiles();
    ShowTrackCount();
    NoteSkipped(skipped);
}

void TForm2::AddFiles1Click() {
    const qsizetype skipped = AddChosenFiles();
    tracks_.RenumberList();
    ShowTrackCount();
    NoteSkipped(skipped);
}

void TForm2::AddFolder1Click() {
    if (scanning_) {
        return;
    }
    const QString folder = dialogs_.GetExistingDirectory(
        DialogParent(), QStringLiteral("Vyhledat soubory v adresáři"));
    if (folder.isEmpty()) {
        return;
    }
    // The next folder dialog opens where this one ended.
    QDir::setCurrent(folder);
    const QList<QByteArray> found =
        ScanWithProgress(QFile::encodeName(folder), IncludeSubfolder1->isChecked());
    const qsizetype skipped = AppendListable(FilterSupported(found));
    tracks_.RenumberList();
    ShowTrackCount();
    NoteSkipped(skipped);
}

// The scan runs beside the window, which goes on answering; once it has taken a moment, the
// count found so far shows with a button that stops it. The folders found until then stay.
QList<QByteArray> TForm2::ScanWithProgress(const QByteArray& folder, bool subfolders) {
    scanning_ = true;
    std::atomic<bool> stop{false};
    std::atomic<qsizetype> supported{0};
    QList<QByteArray> found;
    QEventLoop loop;
    std::thread worker([&] {
        ScanFolder(found, folder, subfolders, [&](qsizetype count) {
            supported = count;
            return !stop;
        });
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const auto showProgress = [&] {
        if (elapsed.elapsed() >= ScanMomentMs) {
            ScanCount->setText(QStringLiteral("Nalezeno skladeb: %1").arg(supported.load()));
            ScanBox->show();
        }
    };
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, showProgress);
    const QMetaObject::Connection stopping =
        connect(ScanStop, &QPushButton::clicked, this, [&stop] { stop = true; });
    tick.start(100);
    showProgress();
    // Also ends when the program is closed meanwhile; the scan then stops where it is.
    loop.exec();
    stop = true;
    worker.join();
    disconnect(stopping);
    ScanBox->hide();
    scanning_ = false;
    return found;
}

void TForm2::DropFiles(const QList<QByteArray>& paths) {
    qsizetype skipped = 0;
    for (const QByteArray& path : paths) {
        skipped += AppendListable(FilterSupported(DroppedCandidates(path)));
    }
    tracks_.RenumberList();
    setWindowTitle(QStringLiteral("Seznam písní: %1 skladeb").arg(tracks_.Count()));
    NoteSkipped(skipped);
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
        RunReported(dialogs_, [&] { DropFiles(paths); });
    }
    return true;
}
