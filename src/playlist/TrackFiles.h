#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Which files can become tracks, and how they are collected from folders. Paths are the bytes
// the file system gives.

// The file dialogs' filters, as "description|patterns" pairs joined by "|".
extern const QString kMediaFileFilter;
extern const QString kPlayListFileFilter;

// A "description|patterns|…" filter in the form the file dialogs take: entries joined by ";;",
// each "description (pattern pattern …)". "*.*" becomes "*", which matches every file here.
QString QtFileFilter(const QString& filter);

// The file-name part's text from its last "." on, the "." included; empty without a ".".
QByteArray FileExtension(const QByteArray& path);

// True for the extensions .mp3 .avi .mpg .mid .rmi .wav .wma .mpeg, with ASCII capitals
// allowed and nothing else changed.
bool IsSupportedFile(const QByteArray& path);

// The supported paths, in their order.
QList<QByteArray> FilterSupported(const QList<QByteArray>& paths);

// Called by a scan after each file it adds, with the number of supported files found so far;
// the scan stops at once, keeping what it found, when this answers false. Runs on the thread
// that scans.
using ScanProgress = std::function<bool(qsizetype supportedFound)>;

// Sorts names the way a file manager shows them: by the collation of the user's language (Czech
// for the C locale, which has none), letters of either case together, numbers by their value
// ("2" before "10"). Names that collate alike
// keep the order of their bytes, so the order never depends on the directory's.
void SortByName(QList<QByteArray>& names);

// Adds to `list` the full paths of the entries of `folder` that are not folders (hidden files
// included), in the order of their names (SortByName); then, when `subfolders` is set, does the
// same depth first for each subfolder whose name does not begin with ".", in the same order. A
// folder that cannot be listed adds nothing. Links are followed, but no folder is entered twice in
// one scan (whatever links lead to it), and no folder of a kernel or device file system (proc,
// sysfs, devpts, cgroup, the one on /dev) is entered at all, so every scan ends. Safe to run on any
// thread.
void ScanFolder(QList<QByteArray>& list, const QByteArray& folder, bool subfolders,
                const ScanProgress& progress = {});

// False for a path with a line end in it, which a list file would give back as two entries, and
// for one with a NUL byte, which names no file and which a list file cannot give back at all.
bool CanBeListed(const QByteArray& path);
// Removes the paths that cannot be listed; gives how many there were.
qsizetype RemoveUnlistable(QList<QByteArray>& paths);

// The candidates of one dropped item: a file is its own candidate; a folder gives its own
// files, never its subfolders'; a path whose attributes cannot be read gives none.
QList<QByteArray> DroppedCandidates(const QByteArray& path);
