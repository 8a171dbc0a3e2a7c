/*
 * Escapes tooltip text only when Qt would take it for markup.
 */
#include "platform/ShownText.h"

#include <QTextDocument>

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}
