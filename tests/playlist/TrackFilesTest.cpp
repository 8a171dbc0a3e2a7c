#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>

#include "TestFiles.h"
#include "playlist/TrackFiles.h"
#include "playlist/TrackList.h"

namespace {

// x.mp3, README, track.MP3, song.mp3.bak, .secret.mp3, sub/y.wav, sub/deeper/w.mid,
// .hidden/z.mp3, and a link sub/back that leads to the top folder again.
class FolderTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = QFile::encodeName(dir_.path());
        MakeMediaTree(dir_.path());
    }

    QList<QByteArray> FilesOf(const QByteArray& folder) const {
        return ListedFiles(folder.isEmpty() ? root_ : root_ + "/" + folder);
    }

    QTemporaryDir dir_;
    QByteArray root_;
};

}  // namespace

TEST(TrackFiles, SupportedExtensions) {
    struct Case {
        const char* path;
        bool supported;
    };
    const Case cases[] = {
        {"/m/a.mp3", true},         {"/m/TRACK.MP3", true},
        {"/m/a.Wav", true},         {"/m/a.mPeG", true},
        {"/m/a.avi", true},         {"/m/a.mpg", true},
        {"/m/a.mid", true},         {"/m/a.rmi", true},
        {"/m/a.wma", true},         {"/m/.mp3", true},
        {"/m/a.mp3 ", false},       {"/m/a.mp4", false},
        {"/m/song.mp3.txt", false}, {"/m/song.mp3.bak", false},
        {"/m/README", false},       {"/m/alb.mp3/README", false},
        {"/m/a.mp3/", false},       {"", false},
        {"/m/a.\xc3\x8cP3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSupportedFile(c.path), c.supported) << c.path;
    }
    EXPECT_EQ(FilterSupported({"/a/1.txt", "/a/2.WMA", "/a/3", "/a/4.mp3", "/a/2.WMA"}),
              QList<QByteArray>({"/a/2.WMA", "/a/4.mp3", "/a/2.WMA"}));
}

// The dialogs hide each entry's last bracket, so what shows is the description as it stands.
TEST(TrackFiles, FiltersInTheDialogsForm) {
    EXPECT_EQ(QtFileFilter(kMediaFileFilter),
              QStringLiteral("Podporované soubory (*.mp3 *.wav *.mid *.rmi *.avi *.mpg *.mpeg "
                             "*.wma);;Audio module files (*.mp3;*.wav;*.wma) (*.mp3 *.wav *.wma);;"
                             "Midi module files (*.mid;*.rmi) (*.mid *.rmi);;Video files "
                             "(*.avi;*.mpg;*.mpeg) (*.avi *.mpg *.mpeg);;Všechny soubory (*.*) "
                             "(*)"));
    EXPECT_EQ(QtFileFilter(kPlayListFileFilter),
              QStringLiteral("Soubory seznamů skladeb (*.plf) (*.plf)"));
}

TEST_F(FolderTree, ScanFolderListsFilesBeforeSubfoldersInNameOrder) {
    QList<QByteArray> flat;
    ScanFolder(flat, root_, false);
    EXPECT_EQ(flat, FilesOf(""));
    EXPECT_EQ(flat.size(), 5);  // hidden files are kept
    EXPECT_TRUE(flat.contains(root_ + "/.secret.mp3"));

    QList<QByteArray> deep;
    ScanFolder(deep, root_ + "/", true);
    // The link back to the top is not entered again, and ".hidden" never.
    EXPECT_EQ(deep, FilesOf("") + FilesOf("sub") + FilesOf("sub/deeper"));

    const QList<QByteArray> supported = FilterSupported(deep);
    QList<QByteArray> names;
    for (const QByteArray& path : supported) {
        names << path.mid(root_.size() + 1);
    }
    EXPECT_EQ(names, QList<QByteArray>(
                         {".secret.mp3", "track.MP3", "x.mp3", "sub/y.wav", "sub/deeper/w.mid"}));
}

// Names as a file manager orders them: numbers by their value, either case together, and letters
// where the user's language puts them (in Czech "č" after "c" and "ch" after "h").
TEST(FolderScan, NameOrderFollowsTheUsersLanguage) {
    struct Case {
        QLocale::Language language;
        QList<QByteArray> names;
    };
    const QList<QByteArray> czech = {"1 Skladba.wav", "2 skladba.wav", "10 Skladba.wav", "Alfa.wav",
                                     "beta.wav",      "cesta.wav",     "čaj.wav",        "dům.wav",
                                     "hrad.wav",      "Chata.wav",     "sova.wav",       "Šum.wav",
                                     "zima.wav"};
    const Case cases[] = {
        {QLocale::Czech, czech},
        // The C locale has no language of its own: the program's.
        {QLocale::C, czech},
        {QLocale::English,
         {"1 Skladba.wav", "2 skladba.wav", "10 Skladba.wav", "Alfa.wav", "beta.wav", "čaj.wav",
          "cesta.wav", "Chata.wav", "dům.wav", "hrad.wav", "sova.wav", "Šum.wav", "zima.wav"}},
    };
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        QLocale::setDefault(QLocale(c.language));
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // Made backwards and shuffled, so that no directory order gives the right one by chance.
        QList<QByteArray> made = c.names;
        std::reverse(made.begin(), made.end());
        std::rotate(made.begin(), made.begin() + 5, made.end());
        for (const QByteArray& name : made) {
            WriteFile(QFile::decodeName(root + "/" + name), QByteArray());
        }
        for (const char* folder : {"CD 10", "cd 2", "CD 1"}) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
            WriteFile(dir.path() + "/" + QString::fromLatin1(folder) + "/a.wav", QByteArray());
        }
        QList<QByteArray> found;
        ScanFolder(found, root, true);
        QList<QByteArray> expected;
        for (const QByteArray& name : c.names) {
            expected << root + "/" + name;
        }
        expected << root + "/CD 1/a.wav" << root + "/cd 2/a.wav" << root + "/CD 10/a.wav";
        EXPECT_EQ(found, expected);
        EXPECT_EQ(DroppedCandidates(root), expected.mid(0, c.names.size()));
    }
}

TEST_F(FolderTree, ScanFolderOfMissingFolderAddsNothing) {
    QList<QByteArray> list = {"/kept.mp3"};
    ScanFolder(list, root_ + "/none", true);
    EXPECT_EQ(list, QList<QByteArray>({"/kept.mp3"}));
}

TEST_F(FolderTree, DroppedCandidates) {
    EXPECT_EQ(DroppedCandidates(root_ + "/README"), QList<QByteArray>({root_ + "/README"}));
    EXPECT_EQ(DroppedCandidates(root_ + "/sub"), FilesOf("sub"));
    EXPECT_EQ(DroppedCandidates(root_ + "/none.mp3"), QList<QByteArray>());
}

// Four folders, each with one track and a link to each of the others, to the top and to itself:
// walked by the paths on the way down, such links multiply the folders without end.
TEST(FolderScan, EntersEveryFolderOnceWhateverTheLinks) {
    QTemporaryDir dir;
    const QByteArray top = QFile::encodeName(dir.path());
    const QList<QByteArray> names = {"a", "b", "c", "d"};
    for (const QByteArray& name : names) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(top + "/" + name)));
        WriteFile(QFile::decodeName(top + "/" + name + "/" + name + ".mp3"), QByteArray());
    }
    for (const QByteArray& from : names) {
        for (const QByteArray& to : names + QList<QByteArray>{"."}) {
            const QByteArray link = top + "/" + from + "/to_" + (to == "." ? "top" : to);
            ASSERT_EQ(::symlink((top + "/" + to).constData(), link.constData()), 0);
        }
    }
    QList<QByteArray> found;
    ScanFolder(found, top, true);
    // Each track once, by whichever way the walk came to its folder first.
    std::vector<std::string> tracks;
    for (const QByteArray& path : found) {
        tracks.push_back(FileNamePart(path).toStdString());
    }
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(tracks, std::vector<std::string>({"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
}

// Kernel file systems are never entered, whether reached by a link or chosen themselves.
TEST(FolderScan, LeavesKernelFileSystemsAlone) {
    QTemporaryDir dir;
    const QByteArray top = QFile::encodeName(dir.path());
    for (const char* target : {"/proc/sys/kernel", "/sys/kernel/mm", "/dev/pts"}) {
        if (!QFileInfo(QString::fromLatin1(target)).isDir()) {
            continue;
        }
        const QByteArray link = top + "/" + QByteArray(target).replace('/', '_');
        ASSERT_EQ(::symlink(target, link.constData()), 0);
        QList<QByteArray> found;
        ScanFolder(found, top, true);
        EXPECT_EQ(found, QList<QByteArray>()) << target;
        ScanFolder(found, target, true);
        EXPECT_EQ(found, QList<QByteArray>()) << target;
        ASSERT_EQ(::unlink(link.constData()), 0);
    }
}

TEST_F(FolderTree, StoppedScanKeepsWhatItFound) {
    QList<QByteArray> all;
    ScanFolder(all, root_, true);
    const QList<QByteArray> supported = FilterSupported(all);
    ASSERT_GE(supported.size(), 3);
    for (qsizetype stopAt = 1; stopAt <= 3; ++stopAt) {
        QList<QByteArray> found;
        QList<qsizetype> counts;
        ScanFolder(found, root_, true, [&](qsizetype count) {
            counts << count;
            return count < stopAt;
        });
        // Up to and with the file that made the count.
        EXPECT_EQ(found, all.mid(0, all.indexOf(supported[stopAt - 1]) + 1)) << stopAt;
        EXPECT_EQ(counts.size(), found.size()) << stopAt;
        EXPECT_EQ(counts.back(), stopAt) << stopAt;
    }
}

TEST(TrackFiles, PathsWithLineEndsOrNulsCannotBeListed) {
    QList<QByteArray> paths = {"/m/a.mp3",         "/m/two\nlines.mp3",
                               "/m/b.mp3",         "/m/cr\r.mp3",
                               "/m/line\r\n.mp3",  QByteArray("/m/a.mp3\0.mp3", 13),
                               QByteArray("\0", 1)};
    EXPECT_EQ(RemoveUnlistable(paths), 5);
    EXPECT_EQ(paths, QList<QByteArray>({"/m/a.mp3", "/m/b.mp3"}));
}
