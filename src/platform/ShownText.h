#pragma once

#include <QString>

// `text` as a tooltip that shows it literally: Qt renders a tooltip as markup whenever it
// merely looks like markup, and a file name may.
QString PlainToolTip(const QString& text);
