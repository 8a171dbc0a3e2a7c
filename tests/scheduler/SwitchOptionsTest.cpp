/*
 * Checks how SwitchOptions are read from and written to a section of an INI file. Each test puts
 * raw bytes on disk through the fixture, opens them as an IniFile and compares the whole options
 * struct, so one wrong field fails the comparison.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "scheduler/SwitchOptions.h"

namespace {

// The name ends in the single byte 0xED, which is not valid UTF-8 there, so it stays a QByteArray.
const QByteArray kSection = QByteArrayLiteral("Nastaven\xED");

class SwitchOptionsTest : public ::testing::Test {
  protected:
    // Each call truncates and rewrites the same s.ini, and the file is closed first so that the
    // bytes are on disk before IniFile gets the path.
    IniFile Ini(const QByteArray& text) {
        QFile file(dir_.filePath(QStringLiteral("s.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        return IniFile(file.fileName());
    }

    QTemporaryDir dir_;
};

TEST_F(SwitchOptionsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(SwitchOptions::Read(Ini(""), kSection), SwitchOptions());
    // The comparison above would pass with any defaults; these literals pin the actual numbers.
    const SwitchOptions defaults;
    EXPECT_EQ(defaults.warningSeconds, 60);
    EXPECT_EQ(defaults.postponeMinutes, 10);
    EXPECT_EQ(defaults.fadeSeconds, 30);
    EXPECT_FALSE(defaults.finishTrack);
    EXPECT_EQ(defaults.finishTrackMaxMinutes, 15);
    EXPECT_TRUE(defaults.activityPostpones);
    EXPECT_EQ(defaults.graceMinutes, 0);
    EXPECT_TRUE(defaults.resumeWhereStopped);
}

TEST_F(SwitchOptionsTest, ValuesRoundTripThroughTheFile) {
    // Every value differs from its default, so a key that Write or Read skipped would show.
    const SwitchOptions written{.warningSeconds = 0,
                                .postponeMinutes = 120,
                                .fadeSeconds = 300,
                                .finishTrack = true,
                                .finishTrackMaxMinutes = 1,
                                .activityPostpones = false,
                                .graceMinutes = 60,
                                .resumeWhereStopped = false};
    IniFile ini = Ini("[" + kSection + "]\r\nKdy=1\r\n");
    written.Write(ini, kSection);
    EXPECT_EQ(SwitchOptions::Read(ini, kSection), written);
    // Writing the options must leave other keys of the section alone; -1 would mean Kdy was lost.
    EXPECT_EQ(ini.ReadInteger(kSection, "Kdy", -1), 1);
}

TEST_F(SwitchOptionsTest, OutOfRangeValuesAreClampedWhenRead) {
    struct Case {
        const char* text;
        SwitchOptions read;
    };
    // Numbers go to the nearest limit: 0x1000 is read as hexadecimal 4096 and becomes 300. For
    // switches, negatives and 0 give false, positives true; empty or non-numeric text gives the
    // default.
    const Case cases[] = {
        {"Varovani=-5\r\nOdlozit=0\r\nZtlumeni=-1\r\nDohrat=-3\r\nDohratMax=0\r\n"
         "Aktivita=-1\r\nProdleva=-7\r\nPokracovat=0\r\n",
         {.warningSeconds = 0,
          .postponeMinutes = 1,
          .fadeSeconds = 0,
          .finishTrack = false,
          .finishTrackMaxMinutes = 1,
          .activityPostpones = false,
          .graceMinutes = 0,
          .resumeWhereStopped = false}},
        {"Varovani=601\r\nOdlozit=999\r\nZtlumeni=0x1000\r\nDohrat=7\r\nDohratMax=100000\r\n"
         "Aktivita=9\r\nProdleva=61\r\nPokracovat=2\r\n",
         {.warningSeconds = 600,
          .postponeMinutes = 120,
          .fadeSeconds = 300,
          .finishTrack = true,
          .finishTrackMaxMinutes = 180,
          .graceMinutes = 60}},
        {"Aktivita=\r\nProdleva=x\r\nPokracovat=ano\r\n", SwitchOptions()},
        {"Varovani=abc\r\nZtlumeni=\r\nDohrat=x\r\n", SwitchOptions()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwitchOptions::Read(Ini("[" + kSection + "]\r\n" + c.text), kSection), c.read)
            << c.text;
    }
}

}  // namespace
