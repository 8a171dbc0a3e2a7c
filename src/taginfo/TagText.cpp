/*
 * Passes a tag field's bytes on to the shared DecodeText.
 */
#include "taginfo/TagText.h"

#include "platform/ShownText.h"

QString DecodeTagText(QByteArrayView bytes) {
    return DecodeText(bytes);
}
