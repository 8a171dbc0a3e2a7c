/*
 * Calls the window's handlers for opening, appending, saving and starting a list, with scripted
 * dialogs in place of real ones. The file names placed in dialogs_ are what the user would have
 * chosen, and an empty choice stands for a cancelled dialog. After a command the tests compare the
 * paths, the numbered texts, the current index and the title, as the commands differ in which of
 * these they refresh. Failures are expected as AppError, with the list left as it was.
 */
#include <gtest/gtest.h>

#include "PlayListTestSupport.h"
#include "platform/Error.h"
#include "platform/OwnFiles.h"
#include "support/SpecialFiles.h"

namespace {

const QString kPlfFilter = QStringLiteral("Soubory seznamů skladeb (*.plf) (*.plf)");

// A window holding /m/0.mp3 … /m/<n-1>.mp3, renumbered, with `current` as current index.
class ListFileCommands : public PlayListWindow {
  protected:
    void SetUp() override {
        PlayListWindow::SetUp();
        window_ = MakeWindow();
    }
    // Appends to whatever the list holds; it does not clear it first. The index must be below
    // count, or -1 for none.
    void Fill(int count, int current) {
        for (int i = 0; i < count; ++i) {
            window_->Tracks().AppendTrack("/m/" + QByteArray::number(i) + ".mp3");
        }
        window_->Tracks().RenumberList();
        window_->Tracks().SetCurrentIndex(current);
    }
    TrackList& Tracks() { return window_->Tracks(); }

    std::unique_ptr<TForm2> window_;
};

}  // namespace

TEST_F(ListFileCommands, OpenReplacesTheListWithoutCurrentEntry) {
    Fill(3, 1);
    WriteFile(Path("other.plf"), "/x/a.mp3\r\n/x/b.mid\n");
    // Two files are chosen, but only the first may be loaded. It mixes CR LF and LF, and both must
    // end a line.
    dialogs_.openFiles = {Path("other.plf"), Path("ignored.plf")};
    window_->LoadList1Click();
    EXPECT_EQ(dialogs_.filters, QStringList(kPlfFilter));
    EXPECT_EQ(Tracks().Paths(), QList<QByteArray>({"/x/a.mp3", "/x/b.mid"}));
    EXPECT_EQ(Texts(Tracks()), QStringList({"1. a.mp3", "2. b.mid"}));
    EXPECT_EQ(Tracks().CurrentIndex(), -1);
    EXPECT_EQ(Tracks().Highlight(), -1);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 2 skladeb"));

    // An empty file is a valid list with no entries, not an error, and it replaces the old list
    // like any other.
    WriteFile(Path("empty.plf"), "");
    dialogs_.openFiles = {Path("empty.plf")};
    window_->LoadList1Click();
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 0 skladeb"));
}

TEST_F(ListFileCommands, CancelledOpenOnlyRefreshesCaptionAndNumbers) {
    Fill(2, 0);
    // The new entry is appended without renumbering, so the "3." expected below can only come from
    // the cancelled command.
    Tracks().AppendTrack("/m/new.wav");
    window_->LoadList1Click();
    EXPECT_EQ(Texts(Tracks()), QStringList({"1. 0.mp3", "2. 1.mp3", "3. new.wav"}));
    EXPECT_EQ(Tracks().CurrentIndex(), 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 3 skladeb"));
}

TEST_F(ListFileCommands, UnreadableListFileKeepsTheList) {
    struct Case {
        const char* command;
        void (TForm2::*handler)();
    };
    const Case cases[] = {{"open", &TForm2::LoadList1Click}, {"append", &TForm2::Addtolist1Click}};
    Fill(3, 2);
    // A title that the window would not set itself reveals any refresh. A failed command must
    // leave even the title alone, unlike a cancelled open, which updates it.
    window_->setWindowTitle(QStringLiteral("before"));
    dialogs_.openFiles = {Path("missing.plf")};
    for (const Case& c : cases) {
        // The handlers are called through member pointers and not through actions, so the
        // exception arrives here directly.
        try {
            ((*window_).*c.handler)();
            ADD_FAILURE() << c.command << ": no error";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Text(),
                      QStringLiteral("Cannot open file \"%1\". No such file or directory")
                          .arg(Path("missing.plf")));
        }
        EXPECT_EQ(Tracks().Count(), 3) << c.command;
        EXPECT_EQ(Tracks().CurrentIndex(), 2) << c.command;
        EXPECT_EQ(window_->windowTitle(), QStringLiteral("before")) << c.command;
    }
}

// A chosen FIFO or device is never opened, so the command cannot hang or read without end.
TEST_F(ListFileCommands, SpecialListFilesAreRefusedWithoutWaiting) {
    Fill(2, 1);
    for (const SpecialFileCase& special : kSpecialFiles) {
        const QString path = Path(special.name);
        if (!MakeSpecialFile(path, special.kind, 256 * kMegabyte)) {
            continue;  // mode 0200 as root: root reads it all the same
        }
        // The watch is in place before either handler runs, so it can tell whether one of them
        // opened the FIFO for reading.
        const FifoWatch watch(path);
        dialogs_.openFiles = {path};
        for (void (TForm2::*handler)() : {&TForm2::LoadList1Click, &TForm2::Addtolist1Click}) {
            try {
                ((*window_).*handler)();
                ADD_FAILURE() << special.name << ": no error";
            } catch (const AppError& error) {
                // Only the part up to the file name is compared, which leaves the reason open for
                // the different kinds of file.
                EXPECT_TRUE(error.Text().startsWith("Cannot open file \"" + path + "\". "))
                    << error.Text().toStdString();
            }
        }
        EXPECT_EQ(Tracks().Count(), 2) << special.name;
        EXPECT_EQ(watch.Readers(), 0) << special.name;
    }
}

TEST_F(ListFileCommands, AppendKeepsCurrentEntry) {
    Fill(6, 4);
    // A lone CR separates the two paths and the last one has no line end. Both must still be read:
    // six entries become eight, and the new ones take rows 6 and 7.
    WriteFile(Path("more.plf"), "/y/a.mp3\r/y/b.mp3");
    dialogs_.openFiles = {Path("more.plf")};
    window_->Addtolist1Click();
    EXPECT_EQ(dialogs_.filters, QStringList(kPlfFilter));
    EXPECT_EQ(Tracks().Count(), 8);
    EXPECT_EQ(Tracks().Path(6), QByteArray("/y/a.mp3"));
    EXPECT_EQ(Tracks().Text(7), QStringLiteral("8. b.mp3"));
    EXPECT_EQ(Tracks().CurrentIndex(), 4);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 8 skladeb"));

    // With nothing chosen the append adds nothing and raises no error.
    dialogs_.openFiles.clear();
    window_->AppendListFile();
    EXPECT_EQ(Tracks().Count(), 8);
}

TEST_F(ListFileCommands, SaveWritesThePathsAndAddsTheExtension) {
    // The extension is added only to a name that has none. "jiny.seznam" already has another one
    // and is used as typed.
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"moje", "moje.plf"},
        {"moje.plf", "moje.plf"},
        {"jiny.seznam", "jiny.seznam"},
    };
    Fill(2, 1);
    Tracks().AppendTrack(
        "/hudba/p\xed"
        "se\xf2.wav");
    window_->setWindowTitle(QStringLiteral("before"));
    for (const Case& c : cases) {
        // The first two cases write the same moje.plf, so the old file is removed to make sure
        // that the bytes read below come from this save.
        QFile::remove(Path(c.written));
        dialogs_.saveFile = Path(c.typed);
        window_->Savelist1Click();
        // Paths are written byte for byte, so 0xED and 0xF2 appear in the file without conversion,
        // and the last path gets its CR LF too.
        EXPECT_EQ(ReadFile(Path(c.written)), QByteArray("/m/0.mp3\r\n/m/1.mp3\r\n/hudba/p\xed"
                                                        "se\xf2.wav\r\n"))
            << c.typed;
    }
    // One filter for each of the three saves. Saving leaves the title and the current index alone.
    EXPECT_EQ(dialogs_.filters, QStringList(3, kPlfFilter));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("before"));
    EXPECT_EQ(Tracks().CurrentIndex(), 1);

    dialogs_.saveFile = Path("none/list.plf");
    // The folder does not exist, so the save must fail with an error. The empty name after it is a
    // cancelled dialog, which must return quietly.
    EXPECT_THROW(window_->Savelist1Click(), AppError);
    dialogs_.saveFile.clear();
    window_->Savelist1Click();
}

TEST_F(ListFileCommands, NewListEmptiesAndCounts) {
    Fill(4, 2);
    // The current index has to go along with the entries, since 2 would point past the end of the
    // empty list.
    window_->Newlist1Click();
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_EQ(Tracks().CurrentIndex(), -1);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Seznam: 0 skladeb"));
}
