#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzzer's input as bytes, not copied: reading past its end is caught by the address checks.
inline QByteArray FuzzInput(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

// Stops on a broken promise, so that libFuzzer keeps the input that shows it.
inline void FuzzCheck(bool holds, const char* promise, const QByteArray& detail = {}) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "Broken: %s\n%s\n", promise,
                 detail.toPercentEncoding(" =[];|").constData());
    std::abort();
}

// The bytes as the contents of a file, in memory: a name a reader opens as any other. One file a
// target, written anew for each input.
inline QByteArray FileHolding(const QByteArray& bytes) {
    static const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    FuzzCheck(fd >= 0 && ftruncate(fd, 0) == 0 &&
                  pwrite(fd, bytes.constData(), bytes.size(), 0) == bytes.size(),
              "the file in memory is written");
    return "/proc/self/fd/" + QByteArray::number(fd);
}
