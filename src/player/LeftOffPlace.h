#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <optional>

// Where listening left off when the switch stopped the music: the track, by its path as the file
// system's bytes, and the position in it. Kept in a small file of its own so that the next start
// knows it too. Saves run on a thread of their own, one after the other, so the main thread
// never waits on the disk; each replaces the file only once every byte of it is on the disk.
class LeftOffPlace : public QObject {
    Q_OBJECT

  public:
    // Reads the place from `fileName` at once. A missing file, one that cannot be read, and
    // content that is not ours count as no place, and are left as they are.
    explicit LeftOffPlace(QString fileName);
    // Waits for the saves still on their way.
    ~LeftOffPlace() override;

    // Remembers `positionMs` (0 when below) in the track `path` and saves it; an empty path
    // remembers nothing and forgets what there was.
    void Remember(const QByteArray& path, qint64 positionMs);
    // Forgets the place and removes its file; nothing happens when there is no place.
    void Forget();
    // Where a play of the track `path` starts: 10 s before the place, not before the start of
    // the track. None for any other track, or when there is no place.
    std::optional<qint64> StartOf(const QByteArray& path) const;

    // Waits until the saves asked for so far are done and their failures told.
    void WaitForSaves();

  Q_SIGNALS:
    // A save or a removal failed, in a sentence that names the file and the system's reason.
    // The place stays remembered, or forgotten, for this run all the same.
    void SaveFailed(const QString& text);

  private:
    struct Place {
        QByteArray path;
        qint64 positionMs = 0;
    };
    static std::optional<Place> Read(const QString& fileName);
    // Runs `save` on the saving thread; a failure it gives is told by SaveFailed.
    void SaveLater(std::function<std::optional<QString>()> save);

    QString fileName_;
    std::optional<Place> place_;
    QThreadPool saver_;
};

// The file in the per-user state directory, beside the automatic play list (created when
// missing; throws AppError when it cannot be).
QString LeftOffPlacePath();
