#pragma once

#include <gtest/gtest.h>

#include <QListView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <memory>

#include "TestFiles.h"
#include "platform/IniFile.h"
#include "playlist/TForm2.h"
#include "support/Fakes.h"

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

// A play list window over files in a temporary folder, with recorded dialogs.
class PlayListWindow : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QString SettingsPath() const { return Path("somnivo.ini"); }
    QString AutoPath() const { return Path("PlayList.plf"); }

    // Each window shows a list of its own, as in a run of the program of its own.
    // Once its automatic play list has been read.
    std::unique_ptr<TForm2> MakeWindow(const QString& autoPath = QString()) {
        auto window = std::make_unique<TForm2>(
            others_.With(dialogs_, desktop_), lists_.emplace_back(), player_,
            IniFile(SettingsPath()), autoPath.isEmpty() ? AutoPath() : autoPath);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->AutoPlayListIn(); }))
            << "the automatic play list was not read";
        return window;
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
