#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// Qt's own dialogs speak the program's language whatever the system's.
TEST(Application, QtsOwnTextsAreCzech) {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Otevřít"));
}

}  // namespace
