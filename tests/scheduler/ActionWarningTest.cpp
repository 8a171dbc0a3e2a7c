#include <gtest/gtest.h>

#include "scheduler/ActionWarning.h"
#include "support/Fakes.h"

namespace {

class FakeWarningWindow : public WarningWindow {
  public:
    void ShowWarning(const QString& shownText, const QString& label) override {
        shown = true;
        text = shownText;
        postponeLabel = label;
    }
    void HideWarning() override { shown = false; }
    // The user closes it with the window manager.
    void CloseByUser() {
        shown = false;
        OnDismiss();
    }

    bool shown = false;
    QString text;
    QString postponeLabel;
};

class ActionWarningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QObject::connect(&warning, &ActionWarning::CancelChosen, [this] { ++cancels; });
        QObject::connect(&warning, &ActionWarning::PostponeChosen, [this] { ++postpones; });
    }
    void ShowAfter(int ms, const char* body) {
        clock.Advance(ms);
        warning.Show(QString::fromUtf8(body), QStringLiteral("Odložit o 10 min"));
    }

    FakeClock clock;
    RecordingNotifications notifications;
    FakeWarningWindow window;
    ActionWarning warning{clock, notifications, window};
    int cancels = 0;
    int postpones = 0;
};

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
    EXPECT_EQ(notifications.sent[0].replaces, 0u);
    EXPECT_EQ(notifications.sent[1].replaces, 1u);
    EXPECT_EQ(notifications.sent[2].replaces, 1u);
    EXPECT_TRUE(notifications.sent[0].notice.critical);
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
    const Case cases[] = {
        {1, "zrusit", 1, 0},  {1, "odlozit", 0, 1}, {2, "zrusit", 0, 0},
        {1, "default", 0, 0}, {0, "zrusit", 0, 0},
    };
    for (const Case& c : cases) {
        cancels = postpones = 0;
        notifications.nextId = 1;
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
    for (const Case& c : {Case{false, false}, Case{true, false}}) {
        notifications.server = c.server;
        notifications.actions = c.actions;
        ShowAfter(0, "Za 30 s: režim spánku.");
        EXPECT_TRUE(window.shown);
        EXPECT_EQ(window.text, "Za 30 s: režim spánku.");
        EXPECT_EQ(window.postponeLabel, "Odložit o 10 min");
        ShowAfter(1000, "Za 29 s: režim spánku.");
        EXPECT_EQ(window.text, "Za 29 s: režim spánku.");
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
    notifications.deferred = true;
    ShowAfter(0, "Za 5 s: restartovat.");
    ShowAfter(1000, "Za 4 s: restartovat.");  // no id yet: nothing more is sent
    EXPECT_EQ(notifications.sent.size(), 1);
    warning.Close();
    notifications.AnswerPending();
    EXPECT_EQ(notifications.closed, QList<uint>{1});
    notifications.Invoke(1, QStringLiteral("zrusit"));
    EXPECT_EQ(cancels, 0);
}

TEST_F(ActionWarningTest, AWarningTheUserClosedStaysClosedUntilTheNextOne) {
    ShowAfter(0, "Za 20 s: restartovat.");
    Q_EMIT notifications.Closed(2);  // another one
    ShowAfter(1000, "Za 19 s: restartovat.");
    Q_EMIT notifications.Closed(1);
    ShowAfter(1000, "Za 18 s: restartovat.");
    EXPECT_EQ(notifications.Bodies(),
              (QStringList{"Za 20 s: restartovat.", "Za 19 s: restartovat."}));
    notifications.Invoke(1, QStringLiteral("odlozit"));  // chosen as it closed
    EXPECT_EQ(postpones, 1);
    warning.Close();
    ShowAfter(1000, "Za 60 s: restartovat.");
    EXPECT_EQ(notifications.sent.last().replaces, 0u);
    EXPECT_EQ(notifications.sent.last().id, 2u);
}

}  // namespace
