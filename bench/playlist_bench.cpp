// Loads a generated play list of 100,000 entries through "Otevřít seznam" into the shown play
// list window, renumbers and paints it, and compares that with reading and splitting the same
// file in plain C++.
#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "playlist/TForm2.h"
#include "playlist/TrackFiles.h"
#include "support/Fakes.h"

namespace {

constexpr int kEntries = 100000;
// Odd, so that the sorted timings have one middle element.
constexpr int kRuns = 5;

// Answers every file-open dialog with one prepared file.
class FixedDialogs : public Dialogs {
  public:
    explicit FixedDialogs(QString file) : file_(std::move(file)) {}
    void ShowMessage(QWidget*, const QString&) override {}
    // Errors go to standard error, apart from the figures on standard output, and never hold up a
    // run.
    void ShowError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    // Every question is answered with yes at once, so a timed run never waits for a user.
    bool Ask(QWidget*, const QString&) override { return true; }
    QStringList GetOpenFileNames(QWidget*, const QString&) override { return {file_}; }
    QString GetSaveFileName(QWidget*, const QString&) override { return {}; }
    QString GetExistingDirectory(QWidget*, const QString&) override { return {}; }

  private:
    QString file_;
};

// Only the names are made up, no such files are created. Entry 100, for example, lies in
// "Interpret 3/Album 9", since 100 % 97 is 3 and 100 % 13 is 9.
void WriteList(const QString& fileName) {
    QByteArray content;
    for (int i = 0; i < kEntries; ++i) {
        content += "/home/user/Hudba/Interpret " + QByteArray::number(i % 97) + "/Album " +
                   QByteArray::number(i % 13) + "/" + QByteArray::number(i) +
                   " - Skladba s docela dlouhým jménem.mp3\r\n";
    }
    QFile file(fileName);
    // A failed write returns -1 and a short one a smaller count, so one comparison catches both
    // before a truncated list can be timed.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        std::exit(1);
    }
}

// Reads the whole file and splits it into lines at CR, LF and CR LF.
size_t PlainReadAndSplit(const std::string& fileName) {
    // A file that cannot be opened leaves the content empty and gives 0 lines, which shows in the
    // printed entry count.
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r' || content[i] == '\n') {
            lines.emplace_back(content, start, i - start);
            // CR LF is one line end: in "a\r\nb" the CR at 1 ends "a", the LF at 2 is skipped and
            // the next line starts at 3. Without this step each CR LF would add an empty line.
            if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // Text after the last line end is still a line; a file that ends with a line end has start
    // equal to its size here and gains none.
    if (start < content.size()) {
        lines.emplace_back(content, start, content.size() - start);
    }
    return lines.size();
}

// The median of kRuns timings of `work`, in milliseconds.
double MedianMs(const std::function<void()>& work) {
    std::vector<double> times;
    // The work is repeated in the same process, so whatever it changes outside itself carries over
    // into the next run.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Timings of 30, 5, 4, 9 and 6 ms sort to 4, 5, 6, 9, 30 and give 6, so a single slow run does
    // not shift the result.
    return times[kRuns / 2];
}

// Peak resident memory of the process so far, in megabytes.
double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so the
    // difference of two calls shows only growth beyond the earlier peak.
    return usage.ru_maxrss / 1024.0;
}

constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 100;

// kFolders folders of kFilesPerFolder files each, four in five of a supported type.
void MakeTree(const QString& root) {
    const char* kinds[] = {".mp3", ".wav", ".txt", ".wma", ".mid"};
    for (int d = 0; d < kFolders; ++d) {
        // The number d is part of each name, so no two folders coincide: folder 45 becomes a5/b45.
        // The 20 upper folders hold 25 each, and mkpath creates missing parents, the root
        // included.
        const QString folder = QStringLiteral("%1/a%2/b%3").arg(root).arg(d % 20).arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            // Opening for writing creates an empty file, and the temporary QFile closes it at the
            // end of the statement, so no descriptors pile up.
            QFile(QStringLiteral("%1/%2%3").arg(folder).arg(f).arg(QLatin1String(kinds[f % 5])))
                .open(QIODevice::WriteOnly);
        }
    }
}

void BenchScan(const QString& root) {
    MakeTree(root);
    size_t found = 0;
    const double scan = MedianMs([&] {
        // Each run starts with a new list, so the count kept in `found` is that of the last run
        // alone.
        QList<QByteArray> list;
        ScanFolder(list, QFile::encodeName(root), true);
        found = static_cast<size_t>(list.size());
    });
    const double find = MedianMs([&] {
        QProcess process;
        process.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
        // Waits without a limit, where the default would give up after 30 seconds. The time for
        // find includes starting the process and receiving its output.
        process.waitForFinished(-1);
        process.readAllStandardOutput();
    });
    // A scan that misses files would measure less than the real work.
    if (found != static_cast<size_t>(kFolders * kFilesPerFolder)) {
        std::fprintf(stderr, "the scan found %zu files, not %d\n", found,
                     kFolders * kFilesPerFolder);
        std::exit(1);
    }
    std::printf("scan of %d files (%zu found):           %8.1f ms\n", kFolders * kFilesPerFolder,
                found, scan);
    std::printf("find over the same tree:                     %8.1f ms\n", find);
    std::printf("ratio scan/find: %.2f (aim: at most 2)\n", scan / find);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("big.plf"));
    WriteList(listFile);

    FixedDialogs dialogs(listFile);
    QtDesktop desktop;
    FakeServices others;
    TrackList tracks;
    IdlePlayer player;
    // The dialogs are the fixed ones above and the desktop is the real one; the remaining services
    // are fakes.
    TForm2 window(Services{others.clock, dialogs, others.power, others.volume, desktop,
                           others.system, others.mixer, others.notifications},
                  tracks, player, IniFile(dir.filePath(QStringLiteral("none.ini"))),
                  dir.filePath(QStringLiteral("PlayList.plf")));
    window.show();
    // Handles the events of the first showing now, so that their cost falls into the idle memory
    // figure and not into the first load.
    QApplication::processEvents();
    const double idleMb = PeakMb();

    // LoadList1Click gets its file from the dialogs without waiting. Pending events are then
    // handled, and repaint() draws at once where update() would only schedule it, so the painting
    // is inside the measured time.
    const double load = MedianMs([&] {
        window.LoadList1Click();
        QApplication::processEvents();
        window.ListB->viewport()->repaint();
    });
    // Scrolls to row 50,000 before the timer starts, so the next timing paints rows from the
    // middle of the list.
    window.ListB->scrollTo(window.ListB->model()->index(kEntries / 2, 0));
    const double renumber = MedianMs([&] {
        window.Tracks().RenumberList();
        QApplication::processEvents();
        window.ListB->viewport()->repaint();
    });
    size_t lines = 0;
    const double plain = MedianMs([&] { lines = PlainReadAndSplit(listFile.toStdString()); });

    std::printf("entries: %d (window) / %zu (plain)\n", window.Tracks().Count(), lines);
    std::printf("open list in shown window, renumber, paint: %8.1f ms\n", load);
    std::printf("renumber and paint again (mid-list):         %8.1f ms\n", renumber);
    std::printf("plain C++ read and split:                    %8.1f ms\n", plain);
    // The aims are only printed: missing one does not change the exit code.
    std::printf("ratio open/plain: %.1f (aim: at most 5, and under 500 ms)\n", load / plain);
    std::printf("memory above the shown empty window: %.1f MB (aim: under 50)\n",
                PeakMb() - idleMb);
    // Runs after the memory figure is printed, so the lists and output of the folder scan do not
    // count towards it.
    BenchScan(dir.filePath(QStringLiteral("tree")));
    return 0;
}
