// The list-file commands of the "Seznam" menu and the automatic play list.
#include "playlist/TForm2.h"

#include <QFile>

#include "platform/Dialogs.h"
#include "playlist/PlayListFile.h"
#include "playlist/TrackFiles.h"

QWidget* TForm2::DialogParent() {
    return isVisible() ? this : nullptr;
}

// The first chosen file, or empty after a cancel.
QString TForm2::ChoosePlayListFile() {
    return dialogs_.GetOpenFileNames(DialogParent(), QtFileFilter(kPlayListFileFilter)).value(0);
}

void TForm2::LoadAutoPlayList() {
    if (!QFile::exists(autoPlayListPath_)) {
        return;
    }
    tracks_.AppendTracks(LoadPlayListFile(autoPlayListPath_));
    tracks_.SetCurrentIndex(0);
    tracks_.SetHighlight(0);
}

void TForm2::SaveAutoPlayList() {
    SavePlayListFile(autoPlayListPath_, tracks_.Paths());
}

void TForm2::Newlist1Click() {
    tracks_.ClearTracks();
    ShowTrackCount();
}

void TForm2::LoadList1Click() {
    const QString fileName = ChoosePlayListFile();
    if (!fileName.isEmpty()) {
        // Read before emptying: a file that cannot be read leaves the list as it was.
        const QList<QByteArray> paths = LoadPlayListFile(fileName);
        tracks_.ClearTracks();
        tracks_.AppendTracks(paths);
    }
    ShowTrackCount();
    tracks_.RenumberList();
}

void TForm2::Savelist1Click() {
    QString fileName = dialogs_.GetSaveFileName(DialogParent(), QtFileFilter(kPlayListFileFilter));
    if (fileName.isEmpty()) {
        return;
    }
    if (FileExtension(QFile::encodeName(fileName)).isEmpty()) {
        fileName += QStringLiteral(".plf");
    }
    SavePlayListFile(fileName, tracks_.Paths());
}

void TForm2::Addtolist1Click() {
    AppendListFile();
    ShowTrackCount();
    tracks_.RenumberList();
}

void TForm2::AppendListFile() {
    const QString fileName = ChoosePlayListFile();
    if (!fileName.isEmpty()) {
        tracks_.AppendTracks(LoadPlayListFile(fileName));
    }
}
