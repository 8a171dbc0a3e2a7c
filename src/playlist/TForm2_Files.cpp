// The list-file commands of the "Seznam" menu and the automatic play list.
#include "playlist/TForm2.h"

#include <QFile>

#include "platform/Background.h"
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

// What a read of the automatic play list found: its entries, none when there is no list, or
// why it could not be read.
struct AutoListRead {
    std::optional<QList<QByteArray>> paths;
    std::optional<QString> error;
};

namespace {

AutoListRead ReadAutoPlayList(const QString& path) {
    RemoveStaleSaveFiles(path);
    try {
        return {LoadPlayListFileIfPresent(path), std::nullopt};
    } catch (const AppError& error) {
        return {std::nullopt, error.Text()};
    }
}

}  // namespace

// A long list on a slow disk would hold up the first window: it is read off the main thread.
void TForm2::LoadAutoPlayList() {
    RunInBackground<AutoListRead>(
        this, [path = autoPlayListPath_] { return ReadAutoPlayList(path); },
        [this](const AutoListRead& read) { TakeAutoPlayList(read, true); });
}

void TForm2::TakeAutoPlayList(const AutoListRead& read, bool report) {
    if (autoPlayListIn_) {
        return;  // read already, by a save at an early end
    }
    autoPlayListIn_ = true;
    if (read.error) {
        // Saving over a list that could not be read would lose it.
        autoPlayListLeftAlone_ = true;
        if (report) {
            ReportError(dialogs_, *read.error);
        }
    } else if (read.paths) {
        const bool first = tracks_.Count() == 0;
        tracks_.AppendTracks(*read.paths);
        if (first) {
            tracks_.SetCurrentIndex(0);
            tracks_.SetHighlight(0);
        }
    }
    if (!read.error) {
        ShowTrackCount();
        tracks_.RenumberList();
    }
    Q_EMIT AutoPlayListRead();
}

void TForm2::SaveAutoPlayList() {
    if (!autoPlayListIn_) {
        // Ending before it came in: read here, so that entries added meanwhile stay with it.
        TakeAutoPlayList(ReadAutoPlayList(autoPlayListPath_), false);
    }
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
