/*
 * Keeps radio buttons in a button group under their item index as id, so the checked id is the
 * chosen index; idClicked comes from clicks and not from setChecked, so SetItemIndex emits no
 * Click.
 */
#include "controls/TRadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_.addButton(button, i);
        layout->addWidget(button);
    }
    connect(&buttons_, &QButtonGroup::idClicked, this, [this] { Q_EMIT Click(); });
}

void TRadioGroup::SetItemIndex(int index) {
    // With three items, 7 becomes 2; with none, any index becomes negative and takes the clearing
    // branch.
    index = qMin(index, Count() - 1);
    if (index < 0) {
        // An exclusive group keeps one button checked; let go of it to choose none.
        buttons_.setExclusive(false);
        for (QAbstractButton* button : buttons_.buttons()) {
            button->setChecked(false);
        }
        buttons_.setExclusive(true);
        return;
    }
    buttons_.button(index)->setChecked(true);
}
