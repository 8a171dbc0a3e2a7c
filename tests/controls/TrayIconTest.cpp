/*
 * Drives a tray icon by passing it mouse messages directly and checks which callbacks run, when
 * the menu opens and which tip is shown. A recorder puts the names of the callbacks into one list,
 * so a single comparison covers both their choice and their order. The icons get an owner widget,
 * except in the last test, which shows that nothing works without one.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QWidget>

#include "controls/TTrayIcon.h"

namespace {

struct Recorder {
    QStringList events;
    // The returned callback keeps a pointer to this recorder and to `name`, so both must outlive
    // its last call.
    TTrayIcon::Event Record(const char* name) {
        return [this, name](TTrayIcon*) { events << QString::fromLatin1(name); };
    }
};

TEST(TrayIcon, IdCountsTheOwnersTrayIcons) {
    QWidget owner;
    TTrayIcon first(&owner);
    TTrayIcon second(&owner);
    EXPECT_EQ(first.ID(), 1);
    EXPECT_EQ(second.ID(), 2);
}

TEST(TrayIcon, PressRaisesMouseDownOrElseClick) {
    QWidget owner;
    TTrayIcon icon(&owner);
    Recorder r;
    icon.OnClick = r.Record("click");
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::LeftButton);
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::MiddleButton);
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::RightButton);
    // OnClick is still set, yet the next press adds only "down": a mouse down handler takes the
    // place of the click.
    icon.OnMouseDown = r.Record("down");
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::LeftButton);
    icon.OnMouseUp = r.Record("up");
    icon.OnDblClick = r.Record("dbl");
    icon.OnMouseMove = r.Record("move");
    icon.MouseMessage(TTrayIcon::Message::Up);
    icon.MouseMessage(TTrayIcon::Message::DoubleClick);
    icon.MouseMessage(TTrayIcon::Message::Move);
    EXPECT_EQ(r.events, (QStringList{"click", "click", "click", "down", "up", "dbl", "move"}));
}

TEST(TrayIcon, RightPressWithAnAutoPopupMenuShowsItAndRaisesNoEvent) {
    QWidget owner;
    TTrayIcon icon(&owner);
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    Recorder r;
    icon.OnClick = r.Record("click");
    icon.SetPopupMenu(&menu, true);
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(r.events.isEmpty());
    menu.hide();
    // The menu is still attached but no longer opens by itself, so the same right press now falls
    // through to OnClick.
    icon.SetPopupMenu(&menu, false);
    icon.MouseMessage(TTrayIcon::Message::Down, Qt::RightButton);
    EXPECT_EQ(r.events, QStringList{"click"});
}

TEST(TrayIcon, TipsAreCutToSixtyThreeAndAnEmptyOneKeepsThePrevious) {
    QWidget owner;
    TTrayIcon icon(&owner);
    icon.SetTip(QStringLiteral("Zastaveno"));
    EXPECT_EQ(icon.ShownTip(), "");  // not in the notification area yet
    icon.ShowIcon();
    EXPECT_EQ(icon.ShownTip(), "Zastaveno");
    struct Case {
        QString tip;
        QString shown;
    };
    const QString exact(63, QLatin1Char('a'));
    // The order matters, because the tip carries over. The second case cuts 65 characters to 63,
    // and the empty tip of the third leaves those 63 in place.
    const Case cases[] = {
        {exact, exact},
        {exact + QStringLiteral("bc"), exact},
        {QString(), exact},
        {QStringLiteral("Aktivováno, zbývá 0:00:59"), QStringLiteral("Aktivováno, zbývá 0:00:59")},
    };
    for (const Case& c : cases) {
        icon.SetTip(c.tip);
        EXPECT_EQ(icon.ShownTip(), c.shown);
    }
}

TEST(TrayIcon, WithoutAnOwnerNothingIsShownOrRaised) {
    TTrayIcon icon(nullptr);
    Recorder r;
    icon.OnClick = r.Record("click");
    EXPECT_FALSE(icon.ShowIcon());
    // For an icon with an owner this press would raise OnClick.
    icon.MouseMessage(TTrayIcon::Message::Down);
    EXPECT_TRUE(r.events.isEmpty());
}

}  // namespace
