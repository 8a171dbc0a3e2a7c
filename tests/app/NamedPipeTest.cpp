// A named pipe in the list (a folder scan adds one named x.mp3 like any file): nothing may wait
// on its open, which would hold the window for as long as no writer comes.
#include <QAction>
#include <QLineEdit>
#include <functional>

#include "app/PlayerFixture.h"
#include "support/NamedPipe.h"
#include "taginfo/TForm4.h"

namespace {

class NamedPipeTest : public PlayerFixture {};

TEST_F(NamedPipeTest, PlayTheFileCheckAndTheInformationWindowReturnAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool pipeKept;
    };
    const Case cases[] = {
        {"Play",
         [&] {
             Main().PlayClick();
             Settle();
         },
         false},
        {"file check", [&] { Form2().ClearBadFiles1->trigger(); }, false},
        {"information window",
         [&] {
             TForm4* window = Main().ShowTrackInfoWindow();
             ASSERT_NE(window, nullptr);
             EXPECT_EQ(window->Edit7->text(), QFile::decodeName(Tracks().Path(1)));
             EXPECT_EQ(window->Title->text(), QString());
             window->close();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NamedPipe pipe(QFile::encodeName(folder.filePath(QStringLiteral("x.mp3"))));
        ASSERT_TRUE(pipe.Made());
        Tracks().ClearTracks();
        Load({"tone.wav", pipe.Path().constData()});
        Tracks().SetCurrentIndex(1);
        Tracks().SetHighlight(1);
        c.act();
        EXPECT_EQ(pipe.Releases(), 0) << "waited for a writer";
        EXPECT_EQ(Tracks().Paths().contains(pipe.Path()), c.pipeKept);
        EXPECT_TRUE(Tracks().Paths().contains(Fixture("tone.wav")));
        EXPECT_TRUE(dialogs.errors.isEmpty());
        ThePlayer().Stop();
        MP().Close();
    }
}

}  // namespace
