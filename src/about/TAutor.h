#pragma once

#include <QDialog>

// The About window.
class TAutor : public QDialog {
    Q_OBJECT

  public:
    explicit TAutor(QWidget* parent);
};
