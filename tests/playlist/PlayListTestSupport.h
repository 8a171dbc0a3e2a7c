#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "RecordingDialogs.h"
#include "platform/IniFile.h"
#include "playlist/TForm2.h"

inline void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
inline QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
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

    std::unique_ptr<TForm2> MakeWindow(const QString& autoPath = QString()) {
        return std::make_unique<TForm2>(dialogs_, IniFile(SettingsPath()),
                                        autoPath.isEmpty() ? AutoPath() : autoPath);
    }
    std::unique_ptr<TForm2> ShownWindow() {
        auto window = MakeWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
};
