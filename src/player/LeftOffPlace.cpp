#include "player/LeftOffPlace.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>

#include "platform/OwnFiles.h"
#include "platform/Paths.h"

namespace {

// A path of the file system and a number fit many times over.
constexpr qint64 kMaxFileSize = 64 * 1024;
// Enough for a track of thirty years.
constexpr qsizetype kMaxDigits = 12;
// A little of what was heard last is heard again, to find one's way back into the track.
constexpr qint64 kReplayMs = 10000;

// The file: the position in milliseconds as decimal digits and LF, then the path and LF. The
// path runs to the last LF, so it may hold line ends of its own.
QByteArray Format(const QByteArray& path, qint64 positionMs) {
    return QByteArray::number(positionMs) + '\n' + path + '\n';
}

bool AllDigits(const QByteArray& text) {
    return !text.isEmpty() && text.size() <= kMaxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LeftOffPlace::LeftOffPlace(QString fileName)
    : fileName_(std::move(fileName)), place_(Read(fileName_)) {
    saver_.setMaxThreadCount(1);
}

LeftOffPlace::~LeftOffPlace() {
    saver_.waitForDone();
}

std::optional<LeftOffPlace::Place> LeftOffPlace::Read(const QString& fileName) {
    const FileContent content = ReadRegularFile(fileName, kMaxFileSize);
    if (content.status != FileContent::Status::Read || !content.bytes.endsWith('\n') ||
        content.bytes.contains('\0')) {
        return std::nullopt;
    }
    const QByteArray lines = content.bytes.chopped(1);
    const qsizetype firstEnd = lines.indexOf('\n');
    if (firstEnd < 0) {
        return std::nullopt;
    }
    const QByteArray digits = lines.first(firstEnd);
    const QByteArray path = lines.sliced(firstEnd + 1);
    if (!AllDigits(digits) || path.isEmpty()) {
        return std::nullopt;
    }
    return Place{path, digits.toLongLong()};
}

void LeftOffPlace::Remember(const QByteArray& path, qint64 positionMs) {
    if (path.isEmpty() || path.contains('\0')) {
        Forget();
        return;
    }
    place_ = Place{path, std::max<qint64>(positionMs, 0)};
    SaveLater([fileName = fileName_,
               content = Format(place_->path, place_->positionMs)]() -> std::optional<QString> {
        if (const std::optional<QString> reason = SaveWholeFile(fileName, content)) {
            return QStringLiteral("Místo, kde hudba skončila, se neuložilo do souboru \"%1\": %2")
                .arg(fileName, *reason);
        }
        return std::nullopt;
    });
}

void LeftOffPlace::Forget() {
    if (!place_) {
        return;
    }
    place_.reset();
    SaveLater([fileName = fileName_]() -> std::optional<QString> {
        const int error = ::unlink(QFile::encodeName(fileName).constData()) == 0 ? 0 : errno;
        if (error == 0 || error == ENOENT) {
            return std::nullopt;
        }
        return QStringLiteral("Soubor \"%1\" s místem, kde hudba skončila, nejde smazat: %2")
            .arg(fileName, qt_error_string(error));
    });
}

std::optional<qint64> LeftOffPlace::StartOf(const QByteArray& path) const {
    if (!place_ || place_->path != path) {
        return std::nullopt;
    }
    return std::max<qint64>(place_->positionMs - kReplayMs, 0);
}

void LeftOffPlace::SaveLater(std::function<std::optional<QString>()> save) {
    saver_.start([this, save = std::move(save)] {
        if (const std::optional<QString> failure = save()) {
            // Told on the main thread; dropped when this object is gone by then.
            QMetaObject::invokeMethod(
                this, [this, text = *failure] { Q_EMIT SaveFailed(text); }, Qt::QueuedConnection);
        }
    });
}

void LeftOffPlace::WaitForSaves() {
    saver_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

QString LeftOffPlacePath() {
    return Paths::StateDirectory() + QStringLiteral("LeftOff.txt");
}
