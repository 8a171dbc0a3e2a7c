/*
 * Drives the ways of adding tracks to the play list window: the file dialog, the folder command
 * and a drop on ListB. Each test puts the user's answers into dialogs_ or builds a drop, runs the
 * command, then checks the list's paths or texts and the window's title. The files come from a
 * small media tree made anew for each test. The folder command also changes the process's working
 * directory, which is shared state that has to be put back.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <functional>

#include "PlayListTestSupport.h"
#include "playlist/TrackFiles.h"

namespace {

// A window over a folder made by MakeMediaTree; the working directory is restored afterwards.
class AddingCommands : public PlayListWindow {
  protected:
    // The order matters: top_ is the byte form of tree_, which Path gives once the base class is
    // set up. Track paths are compared as bytes, so tests build them from top_, while the dialogs
    // take the QString.
    void SetUp() override {
        PlayListWindow::SetUp();
        tree_ = Path("media");
        MakeMediaTree(tree_);
        top_ = QFile::encodeName(tree_);
        window_ = MakeWindow();
    }
    void TearDown() override { QDir::setCurrent(workingDir_); }

    // Drags `paths` over ListB and drops them; true when the window took the drop as a copy.
    bool Drop(const QList<QByteArray>& paths, Qt::DropActions offered) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QByteArray& path : paths) {
            // The raw bytes are percent-encoded with the slashes kept, so a name that is not valid
            // UTF-8 gets through the URL: byte ED becomes %ED.
            urls << QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
        }
        data.setUrls(urls);
        // A list view receives its drag and drop events through its viewport, not through the view
        // itself.
        QWidget* target = window_->ListB->viewport();
        QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the event is handled, so the events and the data can live on the
        // stack and their accepted state can be read below. The enter event goes first, as in a
        // real drag.
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return enter.isAccepted() && drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
    // Expected paths come from the listing and filtering functions of TrackFiles.h, in the order
    // those give.
    QList<QByteArray> Supported(const QByteArray& folder) {
        return FilterSupported(ListedFiles(top_ + folder));
    }
    TrackList& Tracks() { return window_->Tracks(); }

    // Read when the fixture is constructed, before SetUp or a command can change the directory.
    const QString workingDir_ = QDir::currentPath();
    QString tree_;
    QByteArray top_;
    std::unique_ptr<TForm2> window_;
};

}  // namespace

TEST_F(AddingCommands, FileDialogAddsEveryChosenFile) {
    dialogs_.openFiles = {Path("a.mp3"), Path("notes.txt")};
    window_->OpenFilesIntoList();
    EXPECT_EQ(dialogs_.filters, QStringList(QtFileFilter(kMediaFileFilter)));
    // The file dialog's choice is taken as it is: notes.txt goes in although a drop or a folder
    // would leave out a text file. OpenFilesIntoList leaves the texts unnumbered, while
    // AddFiles1Click below numbers the whole list, earlier entries included.
    EXPECT_EQ(Texts(Tracks()), QStringList({"a.mp3", "notes.txt"}));
    EXPECT_EQ(Tracks().Path(1), QFile::encodeName(Path("notes.txt")));
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_EQ(Tracks().Highlight(), 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 2 skladeb"));

    // Moves the current entry off the first, so the next check can tell a kept index from one set
    // back to 0.
    Tracks().SetCurrentIndex(1);
    dialogs_.openFiles = {Path("c.wav")};
    window_->AddFiles1Click();
    EXPECT_EQ(Texts(Tracks()), QStringList({"1. a.mp3", "2. notes.txt", "3. c.wav"}));
    EXPECT_EQ(Tracks().CurrentIndex(), 1);

    // No chosen file stands for a cancelled dialog. The list stays as it was, but the title is
    // still written anew, unlike after a cancelled folder dialog.
    dialogs_.openFiles.clear();
    window_->setWindowTitle(QStringLiteral("before"));
    window_->OpenFilesIntoList();
    EXPECT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 3 skladeb"));
}

TEST_F(AddingCommands, FolderCommandFollowsTheSubfolderOption) {
    struct Case {
        bool subfolders;
        QList<QByteArray> expected;
    };
    // With subfolders the folder's own files come first, then those of sub, then those of
    // sub/deeper.
    const Case cases[] = {
        {false, Supported("")},
        {true, Supported("") + QList<QByteArray>{top_ + "/sub/y.wav", top_ + "/sub/deeper/w.mid"}},
    };
    dialogs_.directory = tree_;
    for (const Case& c : cases) {
        window_->Newlist1Click();
        // Put back before each run, so that the check of the current path below shows what this
        // run did and not the one before.
        QDir::setCurrent(workingDir_);
        window_->IncludeSubfolder1->setChecked(c.subfolders);
        window_->AddFolder1Click();
        EXPECT_EQ(Tracks().Paths(), c.expected) << c.subfolders;
        EXPECT_EQ(Tracks().Text(0).left(3), QStringLiteral("1. "));
        EXPECT_EQ(window_->windowTitle(),
                  QStringLiteral("Seznam: %1 skladeb").arg(c.expected.size()));
        EXPECT_EQ(QDir::currentPath(), tree_);
    }
    // Fixes the number of the tree's own tracks, so the comparisons above cannot pass with two
    // empty lists.
    EXPECT_EQ(Supported("").size(), 3);

    dialogs_.directory.clear();
    window_->setWindowTitle(QStringLiteral("before"));
    window_->AddFolder1Click();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("before"));
}

TEST_F(AddingCommands, DroppedFilesOfSupportedTypesAreAdded) {
    // The upper-case extension shows that the type is matched without regard to case; b.txt is the
    // one to be left out.
    for (const char* name : {"a.mp3", "b.txt", "c.WMA"}) {
        WriteFile(Path(name), QByteArray());
    }
    const QByteArray dir = QFile::encodeName(dir_.path());
    Tracks().AppendTrack("/m/first.mp3");
    Tracks().SetCurrentIndex(0);
    ASSERT_TRUE(
        Drop({dir + "/a.mp3", dir + "/b.txt", dir + "/c.WMA"}, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(Tracks().Paths(),
              QList<QByteArray>({"/m/first.mp3", dir + "/a.mp3", dir + "/c.WMA"}));
    EXPECT_EQ(Texts(Tracks()), QStringList({"1. first.mp3", "2. a.mp3", "3. c.WMA"}));
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam písní: 3 skladeb"));
}

TEST_F(AddingCommands, DroppedFolderGivesOnlyItsOwnFiles) {
    const QByteArray odd = top_ +
                           "/p\xed"
                           "se\xf2.mp3";
    // A Windows-1250 name, not UTF-8: made from its bytes, it must come back as the same bytes.
    std::FILE* file = std::fopen(odd.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The subfolder option is on, yet the drop of sub must not bring in sub/deeper/w.mid: the
    // option does not apply to drops. The missing file is passed over and the drop still counts as
    // taken.
    ASSERT_TRUE(window_->IncludeSubfolder1->isChecked());
    ASSERT_TRUE(Drop({top_ + "/sub", odd, top_ + "/missing.mp3"}, Qt::CopyAction));
    EXPECT_EQ(Tracks().Paths(), QList<QByteArray>({top_ + "/sub/y.wav", odd}));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam písní: 2 skladeb"));

    ASSERT_TRUE(Drop({top_}, Qt::CopyAction));
    // The first two entries are from the earlier drop; the folder's own files have to follow them.
    EXPECT_EQ(Tracks().Paths().mid(2), Supported(""));
    std::remove(odd.constData());  // the temporary folder's clean-up cannot name it
}

TEST_F(AddingCommands, DropOfferingOnlyAMoveIsRefused) {
    EXPECT_FALSE(Drop({top_ + "/x.mp3"}, Qt::MoveAction));
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 0 skladeb"));
}

// A link to / makes the scan long: it shows its count at once (the moment set to nothing), the
// window goes on answering, and Stop ends it, keeping what was found and never reaching a track
// elsewhere under /.
TEST_F(AddingCommands, LongFolderScanShowsItsCountAndStops) {
    QTemporaryDir elsewhere;
    // A track outside the tree that the scan could reach through the link to /. The comparison
    // with the tree's own files at the end would fail if it were added.
    WriteFile(elsewhere.filePath(QStringLiteral("planted.mp3")), QByteArray());
    ASSERT_EQ(::symlink("/", (top_ + "/root").constData()), 0);
    window_->show();
    window_->ScanMomentMs = 0;
    dialogs_.directory = tree_;
    bool shownAtStop = false;
    QString count;
    // Set before the command, because AddFolder1Click returns only when the scan is over. The
    // callback can run during the scan only if the scan lets events through; otherwise shownAtStop
    // stays false and the test fails.
    QTimer::singleShot(0, window_.get(), [&] {
        shownAtStop = window_->ScanBox->isVisible();
        count = window_->ScanCount->text();
        window_->ScanStop->click();
    });
    window_->AddFolder1Click();
    EXPECT_TRUE(shownAtStop);
    EXPECT_TRUE(count.startsWith(QStringLiteral("Nalezeno skladeb: "))) << count.toStdString();
    EXPECT_FALSE(window_->ScanBox->isVisible());
    const QList<QByteArray> found = Tracks().Paths();
    // Stop may come after any number of files, so what was found is compared with the beginning of
    // the full list, as long as it is.
    EXPECT_EQ(found, Supported("").mid(0, found.size()));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: %1 skladeb").arg(found.size()));
}

// A name with a line end would come back from the list file as two entries.
TEST_F(AddingCommands, NamesWithLineEndsAreLeftOutAndCounted) {
    const QByteArray odd = top_ + "/two\nlines.mp3";
    std::FILE* file = std::fopen(odd.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    struct Case {
        const char* command;
        std::function<void()> add;
        QString caption;
    };
    // The folder and the drop each find the three good files and leave out the odd one. The dialog
    // is given two files, one of them odd, so it adds one and leaves out one.
    const Case cases[] = {
        {"folder", [&] { window_->AddFolder1Click(); },
         QStringLiteral("Seznam: 3 skladeb (vynecháno: 1)")},
        {"drop", [&] { Drop({top_}, Qt::CopyAction); },
         QStringLiteral("Seznam písní: 3 skladeb (vynecháno: 1)")},
        {"dialog", [&] { window_->AddFiles1Click(); },
         QStringLiteral("Seznam: 1 skladeb (vynecháno: 1)")},
    };
    // With subfolders the folder command would add the two tracks below sub as well and count
    // five, not three.
    window_->IncludeSubfolder1->setChecked(false);
    dialogs_.directory = tree_;
    dialogs_.openFiles = {QFile::decodeName(odd), QFile::decodeName(top_ + "/x.mp3")};
    for (const Case& c : cases) {
        // Starts from an empty list, so the title counts what this command added.
        window_->Newlist1Click();
        c.add();
        EXPECT_FALSE(Tracks().Paths().contains(odd)) << c.command;
        EXPECT_EQ(window_->windowTitle(), c.caption) << c.command;
    }
    std::remove(odd.constData());
}
