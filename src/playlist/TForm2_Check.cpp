// The file check of the play list window.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/MediaPlayer.h"
#include "playlist/TForm2.h"
#include "playlist/TrackPlayer.h"

namespace {
const QColor kNavy(0, 0, 128);
}

void TForm2::RemoveBadFiles() {
    // Events run inside the check; a second check started from one of them would pull the
    // list from under the first.
    if (checkRunning_) {
        return;
    }
    checkRunning_ = true;
    QPalette colours = ProgressBar1->palette();
    colours.setColor(QPalette::Highlight, kNavy);
    ProgressBar1->setPalette(colours);
    StopCheckRequested = false;
    // A media system that cannot be used ends the check with the list as it is.
    const auto finish = qScopeGuard([this] {
        GroupBox1->hide();
        checkRunning_ = false;
    });
    // Opened only, never played: no sound, and no video window for a moment per file.
    MediaPlayer second(MediaOutput::Probe);
    GroupBox1->show();
    for (int i = tracks_.Count() - 1; i >= 0 && i < tracks_.Count(); --i) {
        Label1->setText(ShownFileName(tracks_.Path(i)));
        const int percent = 100 - static_cast<int>(double(i) / tracks_.Count() * 100);
        Label2->setText(QString::number(percent) + QLatin1Char('%'));
        ProgressBar1->setValue(percent);
        QApplication::processEvents();
        if (StopCheckRequested || i >= tracks_.Count()) {
            break;
        }
        CheckEntry(second, i);
    }
}

void TForm2::CheckEntry(MediaPlayer& second, int index) {
    try {
        const QByteArray& path = tracks_.Path(index);
        if (path != player_.PlayerFile()) {
            second.SetNativeFileName(path);
            second.Open();
            return;
        }
        player_.ReopenPlayingFile();
    } catch (const MediaSystemError&) {
        throw;
    } catch (const AppError&) {
        tracks_.RemoveTrack(index);
    }
}

void TForm2::ClearBadFiles1Click() {
    try {
        RemoveBadFiles();
        tracks_.RenumberList();
        ShowTrackCount();
        for (int i = 0; i < tracks_.Count(); ++i) {
            if (tracks_.Path(i) == player_.PlayerFile()) {
                tracks_.Select(TrackList::ListB, i);
                break;
            }
        }
    } catch (const MediaSystemError& error) {
        ReportError(dialogs_, error.Text());
    } catch (const AppError&) {
        // The command ends silently.
    }
}

void TForm2::Button1Click() {
    StopCheckRequested = true;
}
