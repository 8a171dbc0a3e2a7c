// The list-file commands of the "Seznam" menu and the automatic play list.
#include "playlist/TForm2.h"

#include <QFile>

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/OwnFiles.h"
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
    RemoveStaleSaveFiles(autoPlayListPath_);
    std::optional<QList<QByteArray>> paths;
    try {
        paths = LoadPlayListFileIfPresent(autoPlayListPath_);
    } catch (const AppError&) {
        // Saving over a list that could not be read would lose it.
        autoPlayListLeftAlone_ = true;
        throw;
    }
    if (paths) {
        tracks_.AppendTracks(*paths);
        tracks_.SetCurrentIndex(0);
        tracks_.SetHighlight(0);
    }
}

void TForm2::SaveAutoPlayList() {
    if (autoPlayListLeftAlone_) {
        throw AppError(QStringLiteral("Seznam skladeb se neuložil: soubor \"%1\" při spuštění "
                                      "nešel přečíst, a proto zůstal, jak byl")
                           .arg(autoPlayListPath_));
    }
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
