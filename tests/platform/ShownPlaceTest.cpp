/*
 * Checks which place WriteShownPlace stores for a window on each platform name, by writing to an
 * ini file and reading it back with ReadPlace. On Wayland names the position stored earlier stays
 * and only the size is taken from the window.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include "platform/IniFile.h"
#include "platform/ShownPlace.h"
#include "platform/WindowPlace.h"

namespace {

TEST(ShownPlace, WaylandKeepsThePlaceStoredBeforeAndTakesTheSize) {
    struct Case {
        const char* platform;
        bool storedBefore;
        WindowPlace read;  // -1: no number in the file
    };
    // The stored size of 232 by 306 is 32 more than the window's height of 200 and 6 more than its
    // width of 300.
    const Case cases[] = {
        {"xcb", true, {40, 50, 232, 306}},           {"xcb", false, {40, 50, 232, 306}},
        {"offscreen", true, {40, 50, 232, 306}},     {"wayland", true, {300, 200, 232, 306}},
        {"wayland-egl", true, {300, 200, 232, 306}}, {"wayland", false, {-1, -1, 232, 306}},
    };
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.storedBefore ? " stored" : " none stored"));
        // A new folder for each case keeps a place stored by one case out of the next.
        QTemporaryDir folder;
        IniFile ini(folder.filePath(QStringLiteral("somnivo.ini")));
        if (c.storedBefore) {
            // The old size of 100 by 100 differs from the window's, so a size that was not updated
            // would show.
            WritePlace(ini, "PlayList", {300, 200, 100, 100});
        }
        WriteShownPlace(ini, "PlayList", window, QString::fromLatin1(c.platform));
        const WindowPlace read = ReadPlace(ini, "PlayList", {-1, -1, -1, -1});
        EXPECT_EQ(read.left, c.read.left);
        EXPECT_EQ(read.top, c.read.top);
        EXPECT_EQ(read.height, c.read.height);
        EXPECT_EQ(read.width, c.read.width);
    }
}

}  // namespace
