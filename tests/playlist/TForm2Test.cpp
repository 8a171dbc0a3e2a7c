/*
 * Checks the play list window from outside: its menus, its place and size, and the automatic play
 * list it reads at the start and writes back at the end. Most windows come from the fixture, which
 * waits until the automatic list is in; tests that need the time before that, or another file,
 * construct TForm2 themselves. Destroying a window writes its list to the file, so a test that
 * reads the result back first ends the window with reset() or a closing brace. SaveAutoPlayList
 * does the same while the window lives.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <QItemSelectionModel>
#include "PlayListTestSupport.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/WindowPlace.h"
#include "playlist/PlayListFile.h"
#include "playlist/TForm2.h"

namespace {

// Puts the whole menu into one string, with "-" for a separator, so a single comparison covers
// texts, order and grouping.
QString MenuItems(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items.join(QLatin1Char('|'));
}

}  // namespace

TEST_F(PlayListWindow, ButtonsOpenTheirMenusAbovePointerAndOnRightClick) {
    struct Case {
        QPushButton* TForm2::*button;
        QMenu* TForm2::*menu;
        // Pixels between the pointer and the top of the menu after a left click: with the pointer
        // at (400, 300), 57 puts the menu at (400, 243).
        int raise;
        const char* items;
    };
    const Case cases[] = {
        {&TForm2::List, &TForm2::PopupMenu1, 100,
         "Nový seznam|Otevřít seznam|Uložit seznam|-|Připojit k seznamu"},
        {&TForm2::Rem, &TForm2::PopupMenu2, 100,
         "Vyprázdnit seznam skladeb|-|Odebrat vadné soubory|Odebrat neoznačené|Odebrat označené"},
        {&TForm2::SpeedButton1, &TForm2::PopupMenu3, 57, "Zrušit označení|Označit vše"},
        {&TForm2::Add, &TForm2::PopupMenu4, 75,
         "Přidat adresář|Včetně podadresářů|Přidat soubor(y)"},
    };
    auto window = ShownWindow();
    const QPoint pointer(400, 300);
    for (const Case& c : cases) {
        QPushButton* button = (*window).*c.button;
        QMenu* menu = (*window).*c.menu;
        EXPECT_EQ(MenuItems(menu), QString::fromUtf8(c.items));

        // The menu's place is counted from the cursor, not from the point clicked in the button,
        // so the cursor has to be set first.
        QCursor::setPos(pointer);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(menu->isVisible()) << c.items;
        EXPECT_EQ(menu->pos(), pointer - QPoint(0, c.raise)) << c.items;
        // Hidden again, or the next visibility check would pass without the right click having
        // opened anything.
        menu->hide();

        // The menu is still expected at the cursor, (400, 300), and not at the point this event
        // carries.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(3, 3),
                                     button->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(button, &rightClick);
        EXPECT_TRUE(menu->isVisible()) << c.items;
        EXPECT_EQ(menu->pos(), pointer) << c.items;
        menu->hide();
    }
    EXPECT_TRUE(window->IncludeSubfolder1->isCheckable());
    EXPECT_TRUE(window->IncludeSubfolder1->isChecked());
    window->IncludeSubfolder1->trigger();
    EXPECT_FALSE(window->IncludeSubfolder1->isChecked());
}

TEST_F(PlayListWindow, RightClickInListOpensItsMenu) {
    auto window = ShownWindow();
    // A list view gets its mouse input through its viewport, so the event goes there with viewport
    // coordinates. Unlike the button menus, this one opens at the event's own point.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                                 window->ListB->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(window->ListB->viewport(), &rightClick);
    EXPECT_TRUE(window->PopupMenu5->isVisible());
    EXPECT_EQ(window->PopupMenu5->pos(), window->ListB->viewport()->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(MenuItems(window->PopupMenu5),
              QStringLiteral("Přejít do  adresáře|Zobrazit informace|Aktualizovat"));
    EXPECT_EQ(window->Refresh1->shortcut(), QKeySequence(Qt::Key_F5));
    window->PopupMenu5->hide();
}

// A stored place wins; with none, the window first shows beside the main window.
TEST_F(PlayListWindow, PlaceComesFromSettings) {
    struct Case {
        const char* ini;
        // Place and size after construction, before the window is shown; the next field holds them
        // after the first ShowBeside.
        QRect geometry;
        QRect shown;
    };
    // Absent keys give left 100, top 100, height 417 and width 276. Sizes are raised to at least
    // 267 by 137, and the window is then pulled onto the desktop: a huge Top with height 137 gives
    // 800 - 137 = 663, and Top=790 with height 417 gives 383. Left or Top alone counts as a stored
    // place, even when it is 0; Height and Width without them do not, so that window still goes
    // beside the main one.
    const Case cases[] = {
        {nullptr, QRect(100, 100, 276, 417), QRect(465, 100, 276, 417)},
        {"[PlayList]\r\nLeft=150\r\nTop=120\r\nHeight=300\r\nWidth=280\r\n",
         QRect(150, 120, 280, 300), QRect(150, 120, 280, 300)},
        {"[PlayList]\r\nTop=-5\r\nHeight=50\r\nWidth=10\r\n", QRect(100, 0, 267, 137),
         QRect(100, 0, 267, 137)},
        {"[PlayList]\r\nLeft=0\r\n", QRect(0, 100, 276, 417), QRect(0, 100, 276, 417)},
        // Kept on the desktop, never larger than it.
        {"[PlayList]\r\nTop=2147483647\r\nHeight=-1\r\n", QRect(100, 663, 276, 137),
         QRect(100, 663, 276, 137)},
        {"[PlayList]\r\nWidth=99999999\r\nHeight=99999999\r\n", QRect(0, 0, 800, 800),
         QRect(0, 0, 800, 800)},
        {"[PlayList]\r\nHeight=417\r\nWidth=276\r\n", QRect(100, 100, 276, 417),
         QRect(465, 100, 276, 417)},
        {"[PlayList]\r\nLeft=-2147483648\r\nTop=790\r\n", QRect(0, 383, 276, 417),
         QRect(0, 383, 276, 417)},
    };
    // The expected numbers hold for a desktop of this size, so another size ends the test here
    // instead of failing row by row.
    ASSERT_EQ(DesktopArea(), QRect(0, 0, 800, 800));  // the offscreen screen
    // Height comes before width in WindowPlace: the main window is 365 wide, and its right edge,
    // 100 + 365 = 465, is the left of a window shown beside it.
    const WindowPlace main{100, 100, 458, 365};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "none");
        // A row with a null ini means no settings file at all, whatever an earlier row left.
        QFile::remove(SettingsPath());
        if (c.ini) {
            WriteFile(SettingsPath(), c.ini);
        }
        auto window = MakeWindow();
        const auto geometry = [&] {
            const WindowPlace place = PlaceOf(*window);
            return QRect(place.left, place.top, place.width, place.height);
        };
        EXPECT_EQ(geometry(), c.geometry);
        window->ShowBeside(main);
        EXPECT_EQ(geometry(), c.shown);
        window->close();
        // Neither a stored place nor the one beside the main window, so a second choice of place
        // would show.
        window->move(10, 10);
        window->ShowBeside(main);  // only the first showing chooses the place
        EXPECT_EQ(geometry().topLeft(), QPoint(10, 10));
        window->close();
    }
}

TEST_F(PlayListWindow, FileCheckTextsStayInsideTheirFrame) {
    auto window = ShownWindow();
    QGroupBox* box = window->GroupBox1;
    box->show();
    // The second name is far wider than the frame, which must keep its 205 pixels all the same.
    for (const QString& name : {QString("a.mp3"), QString(300, QChar('W')) + ".mp3"}) {
        window->Label1->setText(name);
        // A new text changes the layout through posted events; measured before they run, the parts
        // would still have their old geometry.
        QApplication::processEvents();
        EXPECT_EQ(box->width(), 205);
        for (const QWidget* part : std::initializer_list<const QWidget*>{
                 window->Label1, window->Label2, window->ProgressBar1, window->Button1}) {
            // geometry() is relative to the parent and contentsRect() to the box itself, so the
            // comparison needs these parts to be direct children of the box.
            EXPECT_TRUE(box->contentsRect().contains(part->geometry()))
                << part->metaObject()->className() << " " << part->geometry().y() << " in "
                << box->contentsRect().y();
        }
        // A label squeezed flat would also lie inside the frame, so it must keep the height of a
        // full line.
        EXPECT_GE(window->Label1->height(), window->Label1->fontMetrics().height());
    }
}

TEST_F(PlayListWindow, ShapeAndGroupBoxCentring) {
    auto window = ShownWindow();
    // With CustomizeWindowHint, Qt leaves out the default title bar buttons, and the window has
    // just those asked for.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
    // With this attribute off, an open play list does not keep the program running once its other
    // windows are closed.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(window->GroupBox1->isVisible());

    struct Case {
        QSize asked;
        QSize size;
        // Half of what the outer width leaves beside the box's 205 pixels, a half rounded up: (276
        // - 205) / 2 = 35.5 gives 36, and (401 - 205) / 2 gives 98.
        int groupBoxLeft;
    };
    const Case cases[] = {
        {QSize(276, 417), QSize(276, 417), 36},
        {QSize(267, 137), QSize(267, 137), 31},
        {QSize(100, 50), QSize(267, 137), 31},
        {QSize(401, 600), QSize(401, 600), 98},
    };
    // Sizes are outer ones, frame included, as the settings file keeps them.
    for (const Case& c : cases) {
        ApplyPlace(*window, {0, 0, c.asked.height(), c.asked.width()});
        const WindowPlace place = PlaceOf(*window);
        EXPECT_EQ(QSize(place.width, place.height), c.size);
        EXPECT_EQ(window->GroupBox1->x(), c.groupBoxLeft) << c.asked.width();
    }
    ApplyPlace(*window, {0, 0, 417, 276});
    // center() rounds to whole pixels, hence the tolerance of one.
    EXPECT_NEAR(window->GroupBox1->geometry().center().y(), 70, 1);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PlayListWindow, StartsWithoutAutomaticList) {
    auto window = MakeWindow();
    // An absent file is no error: the list counts as read, and the title shows a count of 0. After
    // a failed read the title stays "Play List".
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seznam: 0 skladeb"));
    EXPECT_EQ(window->Tracks().Count(), 0);
    EXPECT_EQ(window->Tracks().CurrentIndex(), -1);
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(PlayListWindow, UnreadableAutomaticListIsReportedAndLeavesListEmpty) {
    ASSERT_TRUE(QDir().mkpath(AutoPath()));  // a folder where the list should be
    auto window = MakeWindow();
    EXPECT_EQ(
        dialogs_.errors,
        QStringList(
            QStringLiteral("Cannot open file \"%1\". Není to obyčejný soubor.").arg(AutoPath())));
    EXPECT_EQ(window->Tracks().Count(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Play List"));
    // The end of a window is when its list is written, and that must not replace the folder lying
    // at the path.
    window.reset();
    EXPECT_TRUE(QFileInfo(AutoPath()).isDir());
}

// The automatic list is read off the main thread and comes in after the window is made; entries
// added meanwhile stay ahead of it, whether it comes in then or the program ends first.
TEST_F(PlayListWindow, EntriesAddedWhileTheListIsReadStayAheadOfIt) {
    for (const bool endsFirst : {false, true}) {
        SCOPED_TRACE(endsFirst ? "the program ends first" : "the list comes in");
        WriteFile(AutoPath(), "/m/a.mp3\n/m/b.wav\n");
        // Made directly, since MakeWindow would return only after the list had come in.
        auto window =
            std::make_unique<TForm2>(others_.With(dialogs_, desktop_), lists_.emplace_back(),
                                     player_, IniFile(SettingsPath()), AutoPath());
        EXPECT_FALSE(window->AutoPlayListIn());
        window->Tracks().AppendTrack("/m/new.mp3");
        if (!endsFirst) {
            // wait() runs the event loop in which the list comes in; the spy has to be connected
            // before that to catch the signal.
            QSignalSpy read(window.get(), &TForm2::AutoPlayListRead);
            ASSERT_TRUE(read.wait());
            EXPECT_EQ(window->Tracks().Paths(),
                      QList<QByteArray>({"/m/new.mp3", "/m/a.mp3", "/m/b.wav"}));
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Seznam: 3 skladeb"));
        }
        window.reset();
        // The same bytes are due in both cases: even when the window ends before the list has come
        // in, the entries on disk are kept after the new one. Lines read with LF are written with
        // CR LF.
        EXPECT_EQ(ReadFile(AutoPath()), QByteArray("/m/new.mp3\r\n/m/a.mp3\r\n/m/b.wav\r\n"));
    }
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(PlayListWindow, SaveAutoPlayListWritesAtOnceAndNamesAFailure) {
    auto window = MakeWindow();
    window->Tracks().AppendTracks({"/m/a.mp3", "/m/b.wav"});
    window->SaveAutoPlayList();
    // Read while the window still lives, so the bytes come from the call and not from its end.
    EXPECT_EQ(ReadFile(AutoPath()), QByteArray("/m/a.mp3\r\n/m/b.wav\r\n"));

    // The folder "missing" is never made, so the file cannot be created.
    const QString blocked = Path("missing/PlayList.plf");
    TForm2 other(others_.With(dialogs_, desktop_), lists_.emplace_back(), player_,
                 IniFile(SettingsPath()), blocked);
    // A failed save reaches the caller as an exception, and its text must name the file.
    try {
        other.SaveAutoPlayList();
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.Text().contains(blocked)) << error.Text().toStdString();
    }
}

// Three runs: the first leaves five paths, the second finds them and leaves none, the third
// finds none.
void ExpectRestartKeepsList(RecordingDialogs& dialogs, const IniFile& settings,
                            const QString& path) {
    RecordingDesktop desktop;
    FakeServices others;
    // Adding to the end of a deque leaves its elements where they are, so references to earlier
    // lists stay valid. Declared before the windows, the lists also outlive them.
    std::deque<TrackList> runs;  // every run of the program has a list of its own
    IdlePlayer player;
    QFile::remove(path);
    // The bytes \xed and \xf2 are not valid UTF-8 here, so they survive only if paths are kept as
    // bytes. The empty path and the one ending in a slash must come back as entries too.
    const QList<QByteArray> paths = {
        "/hudba/p\xed"
        "se\xf2 1.mp3",
        "/m/b.wav", "", "/m/d/", "/m/e.MID"};
    {
        TForm2 first(others.With(dialogs, desktop), runs.emplace_back(), player, settings, path);
        EXPECT_EQ(first.Tracks().Count(), 0);
        first.Tracks().AppendTracks(paths);
    }
    // Leaving the block destroyed the window and wrote the file. The empty path is a bare CR LF
    // between its neighbours.
    EXPECT_EQ(ReadFile(path), QByteArray("/hudba/p\xed"
                                         "se\xf2 1.mp3\r\n/m/b.wav\r\n\r\n/m/d/\r\n/m/e.MID\r\n"));
    {
        TForm2 second(others.With(dialogs, desktop), runs.emplace_back(), player, settings, path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.AutoPlayListIn(); }));
        EXPECT_EQ(second.Tracks().Paths(), paths);
        // A list read at the start makes its first track current but neither highlights nor
        // selects it.
        EXPECT_EQ(second.Tracks().CurrentIndex(), 0);
        EXPECT_EQ(second.Tracks().Highlight(), -1);
        // A text is the number and the part after the last slash, so the empty path and "/m/d/"
        // leave just "3. " and "4. ". The first row is left out because its text depends on how
        // its bytes are decoded.
        EXPECT_EQ(Texts(second.Tracks()).mid(1),
                  QStringList({"2. b.wav", "3. ", "4. ", "5. e.MID"}));
        EXPECT_EQ(second.windowTitle(), QStringLiteral("Seznam: 5 skladeb"));
        EXPECT_TRUE(second.ListB->selectionModel()->selectedIndexes().isEmpty());
        second.Tracks().ClearTracks();
    }
    // ReadFile gives "<unreadable>" for a file it cannot open, so this also shows that clearing
    // the list leaves an empty file, not none.
    EXPECT_EQ(ReadFile(path), QByteArray());
    TForm2 third(others.With(dialogs, desktop), runs.emplace_back(), player, settings, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return third.AutoPlayListIn(); }));
    EXPECT_EQ(third.Tracks().Count(), 0);
    EXPECT_EQ(third.Tracks().CurrentIndex(), -1);
}

TEST_F(PlayListWindow, AutomaticListSurvivesRestartInStateDirectory) {
    struct Case {
        const char* name;
        bool xdgStateHome;
        const char* folder;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME", true, "state/somnivo"},
        {"HOME", false, "home/.local/state/somnivo"},
    };
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    for (const Case& c : cases) {
        // HOME is set in both rows, so the first one shows that XDG_STATE_HOME wins over it.
        qputenv("HOME", QFile::encodeName(Path("home")));
        if (c.xdgStateHome) {
            qputenv("XDG_STATE_HOME", QFile::encodeName(Path("state")));
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
        // The path is worked out from the environment at the time of the call, so the variables
        // are set first. The folder must exist afterwards, as its permissions are read next.
        const QString path = AutoPlayListPath();
        EXPECT_EQ(path, Path(c.folder) + QStringLiteral("/PlayList.plf")) << c.name;
        // Access for the owner alone, mode 0700. Qt gives the rights of the file's owner and of
        // the current user as separate bits; the mask takes in both, along with group and others,
        // which must be clear.
        EXPECT_EQ(QFileInfo(Path(c.folder)).permissions() & 0x7777,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                      QFile::WriteUser | QFile::ExeUser)
            << c.name;
        ExpectRestartKeepsList(dialogs_, IniFile(SettingsPath()), path);
    }
    qputenv("HOME", savedHome);
    // A null value means the variable was not set before, which differs from set but empty, so it
    // is removed again.
    savedState.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", savedState);
}
