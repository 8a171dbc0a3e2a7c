#pragma once

// Files for the play list's tests: written, read back, and a small tree of media names.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <algorithm>

inline void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
inline QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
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

// The full paths of the entries of `folder` that are not folders, read with readdir, in the order
// a file manager shows names of plain letters without numbers: ignoring case.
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
    std::sort(files.begin(), files.end(), [](const QByteArray& a, const QByteArray& b) {
        return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) < 0;
    });
    return files;
}
