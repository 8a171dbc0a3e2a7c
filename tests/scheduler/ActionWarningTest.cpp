/*
 * Checks the countdown warning shown before an action, with a button to cancel and one to
 * postpone. ActionWarning gets repeated Show calls with the current text and passes them to a
 * desktop notification, updated in place, or to its own window when no server with action buttons
 * is there. Between Show and Close it is one and the same warning: what the user closes stays
 * closed until Close has ended it and a new Show begins the next. Server answers come later than
 * the request, so ids, late answers and servers that come and go make up most of the cases.
 */
#include <gtest/gtest.h>

#include "scheduler/ActionWarning.h"
#include "support/Fakes.h"

namespace {

class ActionWarningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both choices end up in counters, whether they come from a notification's button or from
        // the window, so the tests need not care which one was used.
        QObject::connect(&warning, &ActionWarning::CancelChosen, [this] { ++cancels; });
        QObject::connect(&warning, &ActionWarning::PostponeChosen, [this] { ++postpones; });
    }
    // Moves the clock first and shows then, so ms is the time since the previous call. The tests
    // read as a timeline of such calls.
    void ShowAfter(int ms, const char* body) {
        clock.Advance(ms);
        warning.Show(QString::fromUtf8(body), QStringLiteral("Odložit o 10 min"));
    }

    FakeClock clock;
    RecordingNotifications notifications;
    FakeWarningWindow window;
    // Declared after the clock, the notifications and the window, as it is built from them and
    // must go before them.
    ActionWarning warning{clock, notifications, window};
    int cancels = 0;
    int postpones = 0;
};

// The calls come at 0, 0.5, 0.9, 1.0, 1.5 and 2.0 s. Three are sent: the first, the one at 1.0 s
// with a new text a full second later, and the one at 2.0 s. At 0.9 s the text is new, but the
// second is not over yet.
TEST_F(ActionWarningTest, OneNotificationIsUpdatedInPlaceAtMostOnceASecond) {
    ShowAfter(0, "Za 60 s: restartovat.");
    ShowAfter(500, "Za 60 s: restartovat.");
    ShowAfter(400, "Za 59 s: restartovat.");  // 0.9 s after the first: waits
    ShowAfter(100, "Za 59 s: restartovat.");
    ShowAfter(500, "Za 59 s: restartovat.");
    ShowAfter(500, "Za 58 s: restartovat.");
    ASSERT_EQ(notifications.sent.size(), 3);
    EXPECT_EQ(notifications.Bodies(), (QStringList{"Za 60 s: restartovat.", "Za 59 s: restartovat.",
                                                   "Za 58 s: restartovat."}));
    // A replaces value of 0 asks for a new notification; the later ones name id 1 and so change it
    // in place.
    EXPECT_EQ(notifications.sent[0].replaces, 0u);
    EXPECT_EQ(notifications.sent[1].replaces, 1u);
    EXPECT_EQ(notifications.sent[2].replaces, 1u);
    for (const RecordingNotifications::Sent& sent : notifications.sent) {
        EXPECT_TRUE(sent.notice.critical);
        EXPECT_TRUE(sent.notice.quiet);
    }
    // The list runs in pairs, a key and then its label. The key is what comes back when a button
    // is pressed.
    EXPECT_EQ(notifications.sent[0].notice.actions,
              (QStringList{"zrusit", "Zrušit", "odlozit", "Odložit o 10 min"}));
    warning.Close();
    EXPECT_EQ(notifications.closed, QList<uint>{1});
    EXPECT_FALSE(window.shown);
}

TEST_F(ActionWarningTest, OnlyTheActionsOfTheShownWarningCount) {
    struct Case {
        uint id;
        const char* key;
        int cancels;
        int postpones;
    };
    // Both the id and the key have to match: id 2 belongs to some other notification, 0 is no id,
    // and "default" is not one of the two buttons.
    const Case cases[] = {
        {1, "zrusit", 1, 0},  {1, "odlozit", 0, 1}, {2, "zrusit", 0, 0},
        {1, "default", 0, 0}, {0, "zrusit", 0, 0},
    };
    for (const Case& c : cases) {
        cancels = postpones = 0;
        // Each round's notification gets id 1 again, which is the id the rows are written for.
        notifications.nextId = 1;
        // No time passes between rounds, so the new warning must go out at once: the limit of one
        // a second does not reach across Close.
        ShowAfter(0, "Za 10 s: vypnout počítač.");
        notifications.Invoke(c.id, QString::fromLatin1(c.key));
        EXPECT_EQ(cancels, c.cancels) << c.id << c.key;
        EXPECT_EQ(postpones, c.postpones) << c.id << c.key;
        warning.Close();
        notifications.Invoke(c.id, QString::fromLatin1(c.key));  // too late
        EXPECT_EQ(cancels + postpones, c.cancels + c.postpones) << c.id << c.key;
    }
}

TEST_F(ActionWarningTest, WithoutNotificationsWithActionsTheOwnWindowWarns) {
    struct Case {
        bool server;
        bool actions;
    };
    // First no server at all, then one that cannot show buttons. Without buttons the user could
    // neither cancel nor postpone, so both cases go to the window.
    for (const Case& c : {Case{false, false}, Case{true, false}}) {
        notifications.server = c.server;
        notifications.actions = c.actions;
        ShowAfter(0, "Za 30 s: režim spánku.");
        EXPECT_TRUE(window.shown);
        EXPECT_EQ(window.text, "Za 30 s: režim spánku.");
        EXPECT_EQ(window.postponeLabel, "Odložit o 10 min");
        ShowAfter(1000, "Za 29 s: režim spánku.");
        EXPECT_EQ(window.text, "Za 29 s: režim spánku.");
        // Both are chosen one after the other, and both count: a choice alone does not end the
        // warning, which takes Close.
        window.OnPostpone();
        window.OnCancel();
        EXPECT_EQ(postpones, 1);
        EXPECT_EQ(cancels, 1);
        warning.Close();
        EXPECT_FALSE(window.shown);
        EXPECT_TRUE(notifications.closed.isEmpty());
        cancels = postpones = 0;
    }
}

TEST_F(ActionWarningTest, TheOwnWindowClosedByTheUserStaysClosedUntilTheNextWarning) {
    notifications.server = false;
    ShowAfter(0, "Za 20 s: restartovat.");
    // The next Show must not open the window again, or the user would have to close it every
    // second. Close marks the end of this warning, and the Show after it opens the window.
    window.CloseByUser();
    ShowAfter(1000, "Za 19 s: restartovat.");
    EXPECT_FALSE(window.shown);
    warning.Close();
    EXPECT_TRUE(notifications.closed.isEmpty());
    ShowAfter(1000, "Za 60 s: restartovat.");
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.text, "Za 60 s: restartovat.");
}

TEST_F(ActionWarningTest, AWarningTakenAwayOnItsWayIsClosedWhenItArrives) {
    // From here on the fake holds back its answers, so a notification has been sent but its id is
    // not known.
    notifications.deferred = true;
    ShowAfter(0, "Za 5 s: restartovat.");
    ShowAfter(1000, "Za 4 s: restartovat.");  // no id yet: nothing more is sent
    EXPECT_EQ(notifications.sent.size(), 1);
    warning.Close();
    // The id arrives after Close. The notification it names has to be closed then, as it would
    // otherwise stay on the screen with nobody counting it down.
    notifications.AnswerPending();
    EXPECT_EQ(notifications.closed, QList<uint>{1});
    notifications.Invoke(1, QStringLiteral("zrusit"));
    EXPECT_EQ(cancels, 0);
}

TEST_F(ActionWarningTest, AWarningTheUserClosedStaysClosedUntilTheNextOne) {
    ShowAfter(0, "Za 20 s: restartovat.");
    // The signal names id 2, which is not this warning, so the 19 s update still goes out.
    Q_EMIT notifications.Closed(2);  // another one
    ShowAfter(1000, "Za 19 s: restartovat.");
    Q_EMIT notifications.Closed(1);
    ShowAfter(1000, "Za 18 s: restartovat.");
    EXPECT_EQ(notifications.Bodies(),
              (QStringList{"Za 20 s: restartovat.", "Za 19 s: restartovat."}));
    // The button press may be reported after the closing, so the id still counts until Close.
    // Forgetting it with the Closed signal would lose the user's choice.
    notifications.Invoke(1, QStringLiteral("odlozit"));  // chosen as it closed
    EXPECT_EQ(postpones, 1);
    warning.Close();
    ShowAfter(1000, "Za 60 s: restartovat.");
    EXPECT_EQ(notifications.sent.last().replaces, 0u);
    EXPECT_EQ(notifications.sent.last().id, 2u);
}

// A server that leaves, or one that fails to bring the notification up to date, moves the count
// into the own window at once, with the same buttons; the next server that shows actions takes
// it back.
TEST_F(ActionWarningTest, ALostNotificationCarriesOnInTheOwnWindowUntilAServerReturns) {
    struct Case {
        bool leaves;           // else it stays on the bus and fails the update
        QList<bool> arriving;  // whether each server that comes shows actions
    };
    const Case cases[] = {{true, {true}}, {false, {true}}, {true, {false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leaves " << c.leaves << ", " << c.arriving.size());
        // The fakes and the warning live on through the rows, so the logs, the ids and the
        // counters start over here.
        notifications.sent.clear();
        notifications.closed.clear();
        notifications.nextId = 1;
        notifications.Arrive(true);
        cancels = postpones = 0;
        ShowAfter(0, "Za 20 s: vypnout počítač.");
        ShowAfter(1000, "Za 19 s: vypnout počítač.");
        ASSERT_EQ(notifications.sent.size(), 2);
        if (c.leaves) {
            // The window takes over with the last text shown, 19 s, without waiting for the next
            // Show.
            notifications.Leave();
        } else {
            // Nothing announces this failure. It is found out by the next update, so the window
            // starts with that update's text, 18 s.
            notifications.server = false;
            ShowAfter(1000, "Za 18 s: vypnout počítač.");
        }
        EXPECT_TRUE(window.shown);
        EXPECT_EQ(window.text,
                  c.leaves ? "Za 19 s: vypnout počítač." : "Za 18 s: vypnout počítač.");
        EXPECT_EQ(window.postponeLabel, "Odložit o 10 min");
        // A notification the server still shows would tell an older count.
        // Two empty lists are not compared: Qt hands memcmp their null data.
        if (c.leaves) {
            EXPECT_TRUE(notifications.closed.isEmpty());
        } else {
            EXPECT_EQ(notifications.closed, QList<uint>{1});
        }

        // The later checks count from this number, so it does not matter what a failed update left
        // in the log.
        const qsizetype sent = notifications.sent.size();
        // While no new server has come, updates go to the window alone and no further request is
        // tried.
        ShowAfter(1000, "Za 17 s: vypnout počítač.");
        EXPECT_EQ(window.text, "Za 17 s: vypnout počítač.");
        EXPECT_EQ(notifications.sent.size(), sent);
        notifications.Invoke(1, QStringLiteral("zrusit"));  // the lost one's buttons count no more
        window.OnPostpone();
        EXPECT_EQ(cancels, 0);
        EXPECT_EQ(postpones, 1);

        // A server that has just come is asked with the update a second later.
        for (int i = 0; i < c.arriving.size(); ++i) {
            // With {false, true} the first server is asked once, shows no buttons and leaves the
            // window open; the second one takes the warning back and the window goes. The bodies
            // count down from 16 s, one second for each server.
            notifications.Arrive(c.arriving[i]);
            const std::string body =
                QStringLiteral("Za %1 s: vypnout počítač.").arg(16 - i).toStdString();
            ShowAfter(500, body.c_str());
            EXPECT_EQ(notifications.sent.size(), sent + i);
            ShowAfter(500, body.c_str());
            EXPECT_EQ(notifications.sent.size(), sent + i + 1);
            EXPECT_EQ(window.shown, !c.arriving[i]);
        }
        ShowAfter(1000, "Za 10 s: vypnout počítač.");
        ASSERT_EQ(notifications.sent.size(), sent + c.arriving.size() + 1);
        // The last two requests: the one that took the warning back and its first update. The
        // former replaces nothing, as id 1 belonged to the lost notification, and the latter
        // updates the new id 2.
        const QList<RecordingNotifications::Sent> back =
            notifications.sent.mid(sent + c.arriving.size() - 1);
        EXPECT_EQ(back[0].replaces, 0u);
        EXPECT_EQ(back[0].id, 2u);
        EXPECT_EQ(back[1].replaces, 2u);
        EXPECT_EQ(back[1].notice.body, "Za 10 s: vypnout počítač.");
        notifications.Invoke(2, QStringLiteral("zrusit"));
        EXPECT_EQ(cancels, 1);
        warning.Close();
        EXPECT_EQ(notifications.closed.last(), 2u);
        EXPECT_FALSE(window.shown);
    }
}

// Answers still on their way when the server left were meant for it: the window stays.
TEST_F(ActionWarningTest, AnswersFromAServerThatLeftCountForNothing) {
    notifications.deferred = true;
    ShowAfter(0, "Za 20 s: restartovat.");
    // The server goes while its answer is still pending, so the window opens without any id ever
    // having arrived.
    notifications.Leave();
    EXPECT_TRUE(window.shown);
    // The late id must not be taken for a shown notification, or the window would close and the
    // countdown would be seen nowhere.
    notifications.AnswerPending();
    ShowAfter(1000, "Za 19 s: restartovat.");
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.text, "Za 19 s: restartovat.");
    notifications.Invoke(1, QStringLiteral("zrusit"));
    EXPECT_EQ(cancels, 0);

    // Closed by the user while a new server was asked: what that one shows goes too.
    notifications.Arrive(true);
    ShowAfter(1000, "Za 18 s: restartovat.");
    window.CloseByUser();
    // The user has already turned this warning away, so the notification that arrives as id 2 is
    // closed and the next Show opens nothing.
    notifications.AnswerPending();
    ShowAfter(1000, "Za 17 s: restartovat.");
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(notifications.closed.last(), 2u);
}

}  // namespace
