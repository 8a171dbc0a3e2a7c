#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// A captioned group of radio buttons with one chosen index, -1 when none is chosen.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const { return buttons_.checkedId(); }
    // Below -1 chooses nothing; beyond the last item chooses the last.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.buttons().size()); }
    QAbstractButton* Item(int index) const { return buttons_.button(index); }

  Q_SIGNALS:
    // The user chose an item.
    void Click();

  private:
    QButtonGroup buttons_;
};
