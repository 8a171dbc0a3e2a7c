#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <memory>

#include "platform/IniFile.h"
#include "playlist/TForm2.h"
#include "support/Fakes.h"

inline void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
inline QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
// The rows a list view shows selected, as "1,3".
inline QString ShownSelection(const QListView* list) {
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (int row : rows) {
        texts << QString::number(row);
    }
    return texts.join(QLatin1Char(','));
}
inline QPoint RowCentre(const QListView* list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}
inline QStringList Texts(const TrackList& tracks) {
    QStringList texts;
    for (int i = 0; i < tracks.Count(); ++i) {
        texts << tracks.Text(i);
    }
    return texts;
}

// x.mp3, README, track.MP3, song.mp3.bak, .secret.mp3, sub/y.wav, sub/deeper/w.mid,
// .hidden/z.mp3, and a link sub/back that leads to the top folder again.
inline void MakeMediaTree(const QString& root) {
    for (const char* folder : {"sub", "sub/deeper", ".hidden"}) {
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
    }
    for (const char* file : {"x.mp3", "README", "track.MP3", "song.mp3.bak", ".secret.mp3",
                             "sub/y.wav", "sub/deeper/w.mid", ".hidden/z.mp3"}) {
        WriteFile(root + QLatin1Char('/') + QString::fromLatin1(file), QByteArray());
    }
    const QByteArray top = QFile::encodeName(root);
    ASSERT_EQ(symlink(top.constData(), (top + "/sub/back").constData()), 0);
}

// The full paths of the entries of `folder` that are not folders, in the order the system
// lists them, read with readdir.
inline QList<QByteArray> ListedFiles(const QByteArray& folder) {
    QList<QByteArray> files;
    DIR* dir = opendir(folder.constData());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        const QByteArray path = folder + "/" + entry->d_name;
        if (!QFileInfo(QFile::decodeName(path)).isDir()) {
            files << path;
        }
    }
    if (dir) {
        closedir(dir);
    }
    return files;
}

// A play list window over files in a temporary folder, with recorded dialogs.
class PlayListWindow : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QString SettingsPath() const { return Path("somnivo.ini"); }
    QString AutoPath() const { return Path("PlayList.plf"); }

    // Each window shows a list of its own, as in a run of the program of its own.
    std::unique_ptr<TForm2> MakeWindow(const QString& autoPath = QString()) {
        return std::make_unique<TForm2>(others_.With(dialogs_, desktop_), lists_.emplace_back(),
                                        player_, IniFile(SettingsPath()),
                                        autoPath.isEmpty() ? AutoPath() : autoPath);
    }
    std::unique_ptr<TForm2> ShownWindow() {
        auto window = MakeWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QTemporaryDir dir_;
    std::deque<TrackList> lists_;
    IdlePlayer player_;
    RecordingDialogs dialogs_;
    RecordingDesktop desktop_;
    FakeServices others_;
};
