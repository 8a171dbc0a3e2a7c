#include "about/TAutor.h"

#include <QLabel>

TAutor::TAutor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Autor programu"));
    setFixedSize(450, 338);
    auto* label = new QLabel(QStringLiteral("Somnivo verze 2.0"), this);
    label->setGeometry(16, 16, 418, 24);
}
