/*
 * Checks the full stop put after an error text and the answers a real question box returns. The
 * box is modal and blocks its caller, so a timer set beforehand finds it, notes what it shows and
 * answers it from inside its own event loop.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/Dialogs.h"

TEST(ErrorReportText, AddsFullStopOnlyWhenMissing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An empty text has no full stop at its end, so it becomes a single one.
    const Case cases[] = {
        {"Unable to write to /x.ini", "Unable to write to /x.ini."},
        {"List index out of bounds (5).", "List index out of bounds (5)."},
        {"", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
    }
}

// The real question box, answered as a user would, one box for each way of answering.
TEST(QtDialogs, AQuestionIsAnsweredYesByAnoOrEnterOnly) {
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    };
    // Makes an answer that presses the button with this caption. If no button has it, nothing is
    // pressed and the box stays open.
    const auto click = [](const char* caption) {
        return [caption](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == QString::fromUtf8(caption)) {
                    button->click();
                }
            }
        };
    };
    const Case cases[] = {
        {"Ano", click("Ano"), true},
        {"Ne", click("Ne"), false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        QStringList seen;
        // Has to be set before Ask, which does not return until the box is closed. The captured
        // locals outlive the callback because Ask is still running then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                seen << button->text();
            }
            // The order of the buttons depends on the platform, so they are sorted. The title and
            // text are added afterwards and keep their places at the end.
            seen.sort();
            seen << box->windowTitle() << box->text();
            // As plain text, the <b> in the question is shown as typed and not taken as markup.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            c.answer(*box);
            if (box->isVisible()) {
                box->reject();  // unanswered: the test fails below, and does not hang
            }
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.Ask(nullptr, QStringLiteral("Opravdu <b>nastavit</b>?")), c.expected)
            << c.how;
        EXPECT_EQ(seen, (QStringList{"Ano", "Ne", "Somnivo", "Opravdu <b>nastavit</b>?"})) << c.how;
    }
}
