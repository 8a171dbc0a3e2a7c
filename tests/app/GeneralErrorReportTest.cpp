#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "app/Application.h"
#include "app/TMain1.h"
#include "playlist/TForm2.h"
#include "support/Fakes.h"
#include "support/ProgramTestMain.h"

namespace {

// The program's windows on doubles, run by the program's own application object.
class GeneralErrorReport : public ::testing::Test, protected FakeServices {
  protected:
    void SetUp() override { ApplicationDialogs().errors.clear(); }

    ProgramWindows& Windows(const QString& settings) {
        windows_ = std::make_unique<ProgramWindows>(AllServices(), settings, MediaOutput::Null);
        return *windows_;
    }

    QTemporaryDir folder;

  private:
    std::unique_ptr<ProgramWindows> windows_;
};

// A handler's error is reported where the handler is connected, through the window's own
// dialogs, and never reaches the application's last catch.
TEST_F(GeneralErrorReport, AHandlerErrorIsReportedWhereTheHandlerIsConnected) {
    struct Case {
        const char* what;
        QString settings;
        std::function<void(RecordingDialogs&)> prepare;
        std::function<void(ProgramWindows&)> act;
        QString report;
    };
    const QString missing = folder.filePath(QStringLiteral("missing/list.plf"));
    const QString readOnly = folder.filePath(QStringLiteral("no-folder/somnivo.ini"));
    const QString settings = folder.filePath(QStringLiteral("somnivo.ini"));
    const Case cases[] = {
        {"a menu item without a current entry", settings, [](RecordingDialogs&) {},
         [](ProgramWindows& w) { w.playlist->Gotofile1->trigger(); },
         QStringLiteral("List index out of bounds (-1).")},
        {"a menu item on a list file that is not there", settings,
         [&](RecordingDialogs& d) { d.openFiles = {missing}; },
         [](ProgramWindows& w) { w.playlist->LoadList1->trigger(); },
         // The system's reason comes in Qt's Czech.
         QStringLiteral("Cannot open file \"%1\". %2.")
             .arg(missing, QCoreApplication::translate("QIODevice", "No such file or directory"))},
        {"a button whose settings cannot be written", readOnly, [](RecordingDialogs&) {},
         [](ProgramWindows& w) { w.main->Spustit->click(); },
         QStringLiteral("Unable to write to %1.").arg(readOnly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.errors.clear();
        c.prepare(dialogs);
        ProgramWindows& windows = Windows(c.settings);
        c.act(windows);
        EXPECT_EQ(dialogs.errors, QStringList{c.report});
        EXPECT_TRUE(ApplicationDialogs().errors.isEmpty())
            << ApplicationDialogs().errors.join(u'|').toStdString();
    }
}

// What escapes a handler all the same is caught around the event's dispatch, and the program
// goes on with the next event.
TEST_F(GeneralErrorReport, TheApplicationCatchesWhatAnEventLetsThrough) {
    class Throwing : public QObject {
      public:
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User) {
                throw AppError(QStringLiteral("Broken"));
            }
            return QObject::event(event);
        }
    } receiver;
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &first);
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &second);
    EXPECT_EQ(ApplicationDialogs().errors, (QStringList{"Broken.", "Broken."}));
}

}  // namespace
