/*
 * Checks the about window's captions, links and feedback mail against recording fakes, then its
 * links against the real desktop class with a scripted launcher, and last the JPEG decoder by
 * itself. The fixture inherits the fakes: a test sets `system` or `desktop`, creates the window
 * with Make() and reads what `desktop` and `dialogs` have recorded. Tests that run through a table
 * of launch results hand the window their own dialogs and desktop through With(), so that one
 * case's records do not mix with the next one's.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "about/Author.h"
#include "about/JpegPicture.h"
#include "about/SystemReport.h"
#include "about/TAutor.h"
#include "controls/TmyLabel3d.h"
#include "platform/Desktop.h"
#include "support/Fakes.h"

namespace {

// GoogleTest builds a new fixture for each test, so changes to the inherited fakes end with the
// test that made them.
class AboutWindow : public ::testing::Test, protected FakeServices {
  protected:
    // The default locale belongs to the whole process, hence the reset in TearDown. Within the
    // tests QLocale() means Czech unless a test sets another.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    std::unique_ptr<TAutor> Make() { return std::make_unique<TAutor>(nullptr, AllServices()); }
};

TEST_F(AboutWindow, CreationFillsInVersionAndDate) {
    const auto autor = Make();
    EXPECT_EQ(autor->windowTitle(), "Autor programu");
    EXPECT_EQ(autor->size(), QSize(450, 338));
    EXPECT_EQ(autor->myLabel3d1->text(), "Somnivo verze 2.0");
    EXPECT_EQ(autor->Label2->text(), "Tato verze spatřila světlo světa: 05.03.24");
    autor->show();  // the picture is decoded when the window is first shown
    ASSERT_FALSE(autor->Image1->pixmap().isNull());
    EXPECT_EQ(autor->Image1->pixmap().size(), QSize(450, 338));
    EXPECT_EQ(autor->myLabel3d3->text(), Author::kWebAddress);
    EXPECT_EQ(autor->myLabel3d4->text(), Author::kMailAddress);
    for (const TmyLabel3d* link : {autor->myLabel3d3, autor->myLabel3d4}) {
        // The label has to be wide enough for its address and still end inside the window.
        EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
        EXPECT_LE(link->geometry().right(), autor->width());
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The date ends a Czech sentence: Czech whatever the user's language.
TEST_F(AboutWindow, DateIsCzechWhateverTheLanguage) {
    // The default is changed before Make(), because the caption is written while the window is
    // created.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(Make()->Label2->text(), "Tato verze spatřila světlo světa: 05.03.24");
    }
}

TEST_F(AboutWindow, UnreadableExecutableDateLeavesTheDateOut) {
    // An invalid date stands for one that could not be read. The caption then ends at the colon,
    // with no blank after it.
    system.modified = QDateTime();
    EXPECT_EQ(Make()->Label2->text(), "Tato verze spatřila světlo světa:");
}

TEST_F(AboutWindow, AddressLinksOpenTheirCaptions) {
    struct Case {
        const char* name;
        bool mail;
        bool opens;
        QUrl url;
        QStringList errors;
    };
    const Case cases[] = {
        {"web", false, true, QUrl(Author::kWebAddress), {}},
        {"web fails",
         false,
         false,
         QUrl(Author::kWebAddress),
         {"Nemohu spustit webový prohlížeč."}},
        {"mail", true, true, QUrl("mailto:" + Author::kMailAddress), {}},
        {"mail fails",
         true,
         false,
         QUrl("mailto:" + Author::kMailAddress),
         {"Nemohu spustit poštovní program."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, so that they are destroyed after it and outlive its use of
        // them.
        RecordingDialogs caseDialogs;
        RecordingDesktop caseDesktop;
        caseDesktop.result = c.opens;
        TAutor autor(nullptr, With(caseDialogs, caseDesktop));
        if (c.mail) {
            autor.myLabel3d4Click(autor.myLabel3d4);
        } else {
            autor.myLabel3d3Click(autor.myLabel3d3);
        }
        // Exactly one address is handed over, also when opening it fails: there is no second try.
        EXPECT_EQ(caseDesktop.urls, QList<QUrl>{c.url});
        EXPECT_EQ(caseDialogs.errors, c.errors);
        EXPECT_TRUE(caseDialogs.messages.isEmpty());
    }
}

TEST_F(AboutWindow, FeedbackMailCarriesTheReport) {
    const auto autor = Make();
    autor->myLabel3d6Click();
    // Fatal on a mismatch, as the next line takes the first element.
    ASSERT_EQ(desktop.urls.size(), 1);
    const QUrl& mail = desktop.urls[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), Author::kMailAddress);
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded),
              "Informace o programu Somnivo verze 2.0");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), SystemReport(system, QLocale()));
    // The path holds "&", a blank and "#". Left unescaped in the address, "&" would end the body
    // early and "#" would start a fragment, so finding the path whole shows that they were
    // encoded.
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).contains("Cesta:/opt/a&b #c/"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(AboutWindow, FeedbackWithoutAMailProgramShowsTheReport) {
    desktop.result = false;
    const auto autor = Make();
    autor->myLabel3d6Click();
    // Without a mail program the click leads to two dialogs: an error that names the second
    // address, and a message with the same report the mail would have carried.
    EXPECT_EQ(dialogs.errors,
              QStringList{"Nemohu spustit poštovní program. Pošlete, prosím, následující údaje "
                          "na adresu " +
                          Author::kSecondMailAddress});
    EXPECT_EQ(dialogs.messages, QStringList{SystemReport(system, QLocale())});
}

TEST_F(AboutWindow, CommandLinksAnswerClicks) {
    const auto autor = Make();
    // Shown first, or the last check would prove nothing: a window never shown is not visible,
    // whatever the click does.
    autor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(autor.get()));
    QTest::mouseClick(autor->myLabel3d6, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(desktop.urls.size(), 1);
    QTest::mouseClick(autor->myLabel3d7, Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(autor->isVisible());
}

// The real desktop with a stand-in xdg-open (or none) on PATH: a launcher that fails is reported
// like a missing one, and only once it has answered, while the window keeps running.
TEST_F(AboutWindow, LinksReportAFailedLaunch) {
    struct Case {
        const char* name;
        const char* script;  // nullptr: no xdg-open at all
        bool reported;
    };
    // The launcher's end decides: exit code 0 counts as opened, code 3 and death by a signal as
    // failures. The last case leaves the folder empty, so there is nothing to start.
    const Case cases[] = {
        {"opened", "sleep 0.3; exit 0", false},
        {"no program for it", "sleep 0.3; exit 3", true},
        {"killed", "kill -9 $$", true},
        {"missing", nullptr, true},
    };
    const QByteArray oldPath = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        if (c.script != nullptr) {
            QFile opener(bin.filePath("xdg-open"));
            ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
            // Closed before it is run, since Linux refuses to execute a file that is still open
            // for writing. The shell needs the read permission too, to read the script.
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH names this folder alone, so an xdg-open installed on the machine is not found in
        // place of the script.
        qputenv("PATH", QFile::encodeName(bin.path()));
        QtDesktop realDesktop;
        RecordingDialogs caseDialogs;
        TAutor autor(nullptr, With(caseDialogs, realDesktop));
        autor.myLabel3d3Click(autor.myLabel3d3);
        autor.myLabel3d6Click();
        if (c.script != nullptr) {
            EXPECT_TRUE(caseDialogs.errors.isEmpty());  // not waited for
        }
        // Two launches were asked for, the web link and the feedback mail, and each reports its
        // own failure.
        const int expected = c.reported ? 2 : 0;
        // A count of 0 is met at once, so the case without errors first waits 800 ms to let a
        // wrong report appear. The others go straight to polling, for up to 5 seconds.
        QTest::qWait(c.reported ? 0 : 800);
        QTRY_COMPARE_WITH_TIMEOUT(caseDialogs.errors.size(), expected, 5000);
        if (c.reported) {
            // The web error is looked for anywhere in the list, so the order in which the two
            // launches answer does not matter. The failed mail also brings up the report.
            EXPECT_TRUE(caseDialogs.errors.contains("Nemohu spustit webový prohlížeč."));
            EXPECT_EQ(caseDialogs.messages, QStringList{SystemReport(system, QLocale())});
        }
    }
    qputenv("PATH", oldPath);
}

TEST(AboutPicture, DecodesOurPictureAndRefusesBrokenData) {
    QFile file(":/about/Autor.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QString error;
    const QImage picture = DecodeJpeg(jpeg, &error);
    ASSERT_EQ(picture.size(), QSize(450, 338)) << error.toStdString();
    EXPECT_GT(qGray(picture.pixel(225, 10)), 200);  // light sky at the top
    EXPECT_LT(qGray(picture.pixel(225, 330)), 80);  // night band at the bottom
    // Nothing, plain text, the two-byte start marker alone, and a file cut after 300 bytes.
    for (const QByteArray& broken :
         {QByteArray(), QByteArray("not a picture at all"), jpeg.left(2), jpeg.left(300)}) {
        // Emptied for each input, so that a reason left by the one before cannot satisfy the
        // check.
        error.clear();
        const QImage decoded = DecodeJpeg(broken, &error);
        // A cut picture may decode as far as it goes; anything else is refused with a reason.
        if (decoded.isNull()) {
            EXPECT_FALSE(error.isEmpty());
        } else {
            EXPECT_EQ(decoded.size(), QSize(450, 338));
        }
    }
    // The error pointer may be left out; refusal then shows only as a null image.
    EXPECT_TRUE(DecodeJpeg("not a picture at all").isNull());
}

}  // namespace
