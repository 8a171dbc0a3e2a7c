#include "about/JpegPicture.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <jpeglib.h>
// clang-format on

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg ends the program on a fault unless its error handler leaves by itself.
[[noreturn]] void LeaveOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data would go to standard error; the picture is used as far as it goes.
void IgnoreMessage(j_common_ptr) {}

// The steps that libjpeg may abort each run in a function whose locals need no destructor, so
// that the jump out of libjpeg skips nothing.
bool StartDecompress(jpeg_decompress_struct* info, ErrorManager* errors, const unsigned char* data,
                     unsigned long size) {
    if (setjmp(errors->jump) != 0) {
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    return true;
}

bool ReadScanlines(jpeg_decompress_struct* info, ErrorManager* errors, unsigned char* bits,
                   qsizetype bytesPerLine) {
    if (setjmp(errors->jump) != 0) {
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = bits + qsizetype(info->output_scanline) * bytesPerLine;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, QString* error) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = LeaveOnError;
    errors.base.output_message = IgnoreMessage;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    QImage image;
    bool ok = StartDecompress(&info, &errors, bytes, static_cast<unsigned long>(data.size()));
    if (ok) {
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
        if (image.isNull() || info.output_components != 3) {
            image = QImage();
            ok = false;
            qstrncpy(errors.message, "Picture too large", sizeof errors.message);
        } else {
            ok = ReadScanlines(&info, &errors, image.bits(), image.bytesPerLine());
        }
    }
    jpeg_destroy_decompress(&info);
    if (!ok) {
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(errors.message);
        }
        return QImage();
    }
    return image;
}
