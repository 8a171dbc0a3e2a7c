/*
 * Checks how LeftOffPlace stores one track and position in a small text file and turns them into a
 * starting point for the next play. The file holds the milliseconds in decimal, a line end, the
 * raw bytes of the path and a last line end. Some tests write such content by hand and load it,
 * others let Remember and Forget change the file and read it back. WaitForSaves comes before the
 * file or the count of reported failures is looked at, so that pending work on the file is over.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "player/LeftOffPlace.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"

namespace {

const QByteArray kTrack = "/hudba/Noc/01 Ukolébavka.mp3";

class LeftOffPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
    // Its initialiser calls PathOf, which reads dir_, so dir_ has to stay declared above it:
    // members are initialised in the order of declaration.
    QString file_ = PathOf("LeftOff.txt");
};

TEST_F(LeftOffPlaceTest, APlayOfTheSameTrackStartsTenSecondsBeforeThePlace) {
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray asked;
        std::optional<qint64> start;
    };
    // The start is the stored position less 10000 ms, held at zero: 75000 gives 65000, 10001 gives
    // 1 and 4000 gives 0. The path is compared byte for byte and in full, so the same name in
    // another folder gets no start. The path runs from the first line end to the last one, which
    // lets it hold a line end or a CR of its own.
    const Case cases[] = {
        {"well inside the track", "75000\n" + kTrack + "\n", kTrack, 65000},
        {"ten seconds in", "10000\n" + kTrack + "\n", kTrack, 0},
        {"just past ten seconds", "10001\n" + kTrack + "\n", kTrack, 1},
        {"near the start", "4000\n" + kTrack + "\n", kTrack, 0},
        {"another track", "75000\n" + kTrack + "\n", "/hudba/Noc/02.mp3", std::nullopt},
        {"the same name elsewhere", "75000\n" + kTrack + "\n", "/jinde/01 Ukolébavka.mp3",
         std::nullopt},
        {"a path with a line end", "30000\n/hudba/a\nb.mp3\n", "/hudba/a\nb.mp3", 20000},
        {"a path with a CR at its end", "30000\n/hudba/a.mp3\r\n", "/hudba/a.mp3\r", 20000},
        {"a path in no encoding", "30000\n/hudba/\xe8\xff.mp3\n", "/hudba/\xe8\xff.mp3", 20000},
        {"twelve digits", "999999999999\n/a\n", "/a", 999999989999},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteAll(file_, c.content));
        const LeftOffPlace place(file_);
        EXPECT_EQ(place.StartOf(c.asked), c.start) << c.name;
    }
}

// What is not the program's own file counts as no place, and is left as it is.
TEST_F(LeftOffPlaceTest, ContentThatIsNotOursIsNoPlaceAndStaysAsItWas) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    // The two contents with NUL bytes state their length, since a plain literal would end at the
    // first NUL. In the UTF-16 case the digit 5 is written as \x35 because a 5 right after \0
    // would be read as part of the octal escape. Twelve digits are still taken as a number in the
    // test above, thirteen are not.
    const Case cases[] = {
        {"empty", ""},
        {"no path", "75000\n"},
        {"an empty path", "75000\n\n"},
        {"no line end after the path", "75000\n/a.mp3"},
        {"CR LF after the number", "75000\r\n/a.mp3\n"},
        {"no number", "\n/a.mp3\n"},
        {"a negative number", "-5\n/a.mp3\n"},
        {"a sign", "+5\n/a.mp3\n"},
        {"a space", " 5\n/a.mp3\n"},
        {"thirteen digits", "1234567890123\n/a.mp3\n"},
        {"a NUL in the path", QByteArray("75000\n/a\0b.mp3\n", 15)},
        {"UTF-16", QByteArray("7\0\x35\0\n\0/\0a\0\n\0", 12)},
        {"a play list", "/hudba/a.mp3\r\n/hudba/b.mp3\r\n"},
        {"settings", "[Nastaveni]\nAkce=1\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteAll(file_, c.content));
        LeftOffPlace place(file_);
        // Both paths are asked for because the contents name one or the other; a wrongly accepted
        // file would give a start for one of them.
        EXPECT_EQ(place.StartOf("/a.mp3"), std::nullopt) << c.name;
        EXPECT_EQ(place.StartOf("/hudba/a.mp3"), std::nullopt) << c.name;
        // Forget normally removes the file, so this shows that it leaves alone a file whose
        // content was not recognised when it was loaded.
        place.Forget();
        place.WaitForSaves();
        EXPECT_EQ(ReadAll(file_), c.content) << c.name;
    }
}

TEST_F(LeftOffPlaceTest, WhatStandsAtTheNameIsNeverOpenedNorTouched) {
    for (const SpecialFileCase& special : kSpecialFiles) {
        const QString path = PathOf(special.name);
        if (!MakeSpecialFile(path, special.kind, 64 * 1024)) {
            continue;  // mode 0200 as root: root reads it all the same
        }
        // Taken before the object exists, so the comparison at the end covers loading as well as
        // forgetting.
        const QString before = Fingerprint(path);
        LeftOffPlace place(path);
        EXPECT_EQ(place.StartOf(kTrack), std::nullopt) << special.name;
        place.Forget();
        place.WaitForSaves();
        EXPECT_EQ(Fingerprint(path), before) << special.name;
    }
}

// The place is there after a restart, as it was remembered; forgotten, it is gone with its file.
TEST_F(LeftOffPlaceTest, ThePlaceOutlivesARestartUntilItIsForgotten) {
    struct Case {
        QByteArray path;
        qint64 positionMs;
        QByteArray file;
        std::optional<qint64> start;
    };
    // A position below zero is stored as 0. An empty path or one with a NUL cannot be remembered:
    // nothing is left in the file, not even the track remembered just before, and this does not
    // count as a failed save.
    const Case cases[] = {
        {kTrack, 90000, "90000\n" + kTrack + "\n", 80000},
        {kTrack, -300, "0\n" + kTrack + "\n", 0},
        {"/hudba/a\nb.mp3", 12345, "12345\n/hudba/a\nb.mp3\n", 2345},
        {"", 90000, "<unreadable>", std::nullopt},
        {QByteArray("/a\0b", 4), 90000, "<unreadable>", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string name = QString::fromUtf8(c.path).toStdString();
        int failures = 0;
        {
            LeftOffPlace place(file_);
            QObject::connect(&place, &LeftOffPlace::SaveFailed, [&failures] { ++failures; });
            // Another track goes in first, so the second Remember has to replace it and not add to
            // it.
            place.Remember("/drive/jina.mp3", 50000);
            place.Remember(c.path, c.positionMs);
            EXPECT_EQ(place.StartOf(c.path), c.start) << name;
            EXPECT_EQ(place.StartOf("/drive/jina.mp3"), std::nullopt) << name;
            place.WaitForSaves();
        }
        EXPECT_EQ(failures, 0) << name;
        EXPECT_EQ(ReadAll(file_), c.file) << name;
        // A second object stands for the restarted program: the first one is gone by now, so what
        // this one knows comes from the file.
        LeftOffPlace restarted(file_);
        EXPECT_EQ(restarted.StartOf(c.path), c.start) << name;
        restarted.Forget();
        EXPECT_EQ(restarted.StartOf(c.path), std::nullopt) << name;
        restarted.WaitForSaves();
        EXPECT_FALSE(QFile::exists(file_)) << name;
        EXPECT_EQ(LeftOffPlace(file_).StartOf(c.path), std::nullopt) << name;
    }
}

// A save that cannot reach the disk is told, leaves the old file as it was, and the place is
// remembered for this run all the same.
TEST_F(LeftOffPlaceTest, AFailedSaveIsToldAndLosesNothing) {
    const QByteArray old = "75000\n" + kTrack + "\n";
    // Stays alive through the loop, because the last case writes to this disk and fills it only
    // when its turn comes. The old content goes in before Fill, while there is still room for it.
    SmallDisk disk(dir_.path(), 256 * 1024);
    struct Case {
        const char* name;
        QString file;
        std::function<bool()> prepare;
    };
    const Case cases[] = {
        {"a read-only file", PathOf("ReadOnly.txt"),
         [&] {
             return WriteAll(PathOf("ReadOnly.txt"), old) &&
                    QFile::setPermissions(PathOf("ReadOnly.txt"), QFileDevice::ReadOwner);
         }},
        {"a missing folder", PathOf("no/such/folder/LeftOff.txt"), [] { return true; }},
        {"a full disk", PathOf("Full.txt"),
         [&] { return disk.Mounted() && WriteAll(PathOf("Full.txt"), old) && disk.Fill(); }},
    };
    for (const Case& c : cases) {
        // A case that cannot be set up is recorded as a failure and the loop goes on, so the other
        // cases still run.
        if (!c.prepare()) {
            ADD_FAILURE() << c.name << ": " << (disk.Mounted() ? "not prepared" : disk.kWhyNot);
            continue;
        }
        // For the missing folder there is no old content; the same reading before and after then
        // shows that no file appeared.
        const QByteArray before = ReadAll(c.file);
        LeftOffPlace place(c.file);
        QStringList told;
        QObject::connect(&place, &LeftOffPlace::SaveFailed,
                         [&told](const QString& text) { told << text; });
        place.Remember("/hudba/Noc/03 Ticho.mp3", 120000);
        place.WaitForSaves();
        // Stops the test here when nothing was told, since told[0] below needs an entry.
        ASSERT_EQ(told.size(), 1) << c.name;
        EXPECT_TRUE(told[0].startsWith(
            QStringLiteral("Místo, kde hudba skončila, se neuložilo do souboru \"%1\": ")
                .arg(c.file)))
            << c.name << ": " << told[0].toStdString();
        EXPECT_EQ(ReadAll(c.file), before) << c.name;
        // The start comes from memory: 120000 less ten seconds, though the file still has its old
        // content.
        EXPECT_EQ(place.StartOf("/hudba/Noc/03 Ticho.mp3"), 110000) << c.name;
    }
}

TEST_F(LeftOffPlaceTest, AFileThatCannotBeRemovedIsToldAndThePlaceIsForgottenAllTheSame) {
    LeftOffPlace place(file_);
    // Saved while the folder can still be written, so that Forget has a real file to remove.
    place.Remember(kTrack, 75000);
    place.WaitForSaves();
    const QByteArray saved = ReadAll(file_);
    ASSERT_EQ(saved, "75000\n" + kTrack + "\n");
    QStringList told;
    QObject::connect(&place, &LeftOffPlace::SaveFailed,
                     [&told](const QString& text) { told << text; });
    {
        // Removing a file needs write access to its folder, not to the file. WaitForSaves is
        // inside the same block, so the attempt is over before the lock's scope ends.
        const LockedFolder locked(dir_.path());
        ASSERT_TRUE(locked.Locked());
        place.Forget();
        place.WaitForSaves();
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(
        QStringLiteral("Soubor \"%1\" s místem, kde hudba skončila, nejde smazat: ").arg(file_)))
        << told[0].toStdString();
    EXPECT_EQ(place.StartOf(kTrack), std::nullopt);
    EXPECT_EQ(ReadAll(file_), saved);
}

}  // namespace
