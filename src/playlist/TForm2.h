#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/WindowPlace.h"
#include "playlist/TrackList.h"
#include "playlist/TrackListView.h"

class Desktop;
class MediaPlayer;
class IniFile;
class QAction;
class QGroupBox;
class QItemSelection;
class QLabel;
class QMenu;
class QMimeData;
class QModelIndex;
class QProgressBar;
class QPushButton;
class TrackListModel;
class TrackPlayer;
struct AutoListRead;
struct Services;

// The play list window. It holds the track list, shows its texts in ListB, and carries the
// commands that fill it (list files, file and folder dialogs, files dropped on ListB) and that
// edit it (removing, marking, moving entries with the mouse).
//
// The window is a separate top-level window without title-bar buttons. show() shows it and
// close() only hides it; closing it never ends the program. The track list is handed over and
// must outlive the window; every change made to it shows in ListB at once.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // Shows `tracks`, which `player` plays. Takes its place from the "PlayList" section of
    // `settings` and starts reading the automatic play list `autoPlayListPath`, off the main
    // thread; once read, its entries follow any added meanwhile and AutoPlayListRead tells it. A
    // list that exists but cannot be read is reported through the dialogs, leaves the track list
    // as it was and is never written over in this run. Folders are opened on the services'
    // desktop.
    TForm2(const Services& services, TrackList& tracks, TrackPlayer& player,
           const IniFile& settings, QString autoPlayListPath, QWidget* parent = nullptr);
    // Saves the automatic play list.
    ~TForm2() override;

    TrackList& Tracks() { return tracks_; }
    const TrackList& Tracks() const { return tracks_; }

    // Shows the window. The first time, when the settings held no place of it, it opens beside
    // the main window (`owner`, outer edges) on the owner's screen; a stored place wins.
    void ShowBeside(const WindowPlace& owner);

    // Caption "Seznam: <count> skladeb".
    void ShowTrackCount();
    // Writes the track list to the automatic play list; one not read yet is read first, here.
    // Throws AppError naming the file when it cannot be written, or could not be read; the old
    // file then stays whole.
    void SaveAutoPlayList();
    // The automatic play list has been read (or found missing, or unreadable).
    bool AutoPlayListIn() const { return autoPlayListIn_; }

    // The file dialog over the media filter: appends every chosen file; when the list had no
    // current index, the first entry becomes current and highlighted. Sets the caption by
    // ShowTrackCount, also after a cancel; does not renumber. Like every adding command, leaves
    // out names with a line end or a NUL byte (a list file cannot hold them) and adds their
    // number to the caption.
    void OpenFilesIntoList();
    // Asks for a list file and appends its paths; indexes stay. Throws AppError when the file
    // cannot be read, before anything is appended.
    void AppendListFile();
    // Appends the supported files of dropped items in their order (a folder gives its own files,
    // never its subfolders'), renumbers, and sets the caption "Seznam písní: <count> skladeb".
    void DropFiles(const QList<QByteArray>& paths);

    // Menu and button handlers. The list-file ones throw AppError naming the file when it
    // cannot be read or written. "Přidat adresář" scans beside the window, which goes on
    // answering; a scan that takes a moment shows ScanBox with the count found so far, and its
    // ScanStop ends the scan keeping what was found.
    void Newlist1Click();
    void LoadList1Click();
    void Savelist1Click();
    void Addtolist1Click();
    void AddFolder1Click();
    void AddFiles1Click();
    void ListClick();
    void RemClick();
    void SpeedButton1Click();
    void AddClick();
    void ListBClick();
    void ListBDblClick();

    // Single mode: removes the highlighted entry, as DeleteSelectedPair does; marking mode:
    // removes the marked entries.
    void RemoveMarked();
    // The editing menus. "Odebrat označené" and "Odebrat neoznačené" switch marking mode on
    // before they act, so from single mode the first removes nothing and the second all.
    void Clearplaylist1Click();
    void Clearselected1Click();
    void Crop1Click();
    void SelectAll1Click();
    void DeselectAll2Click();
    // Opens the folder of the current entry. Throws the list-index AppError without one.
    void Gotofile1Click();
    // Makes the first entry current when nothing is highlighted, then asks for the information
    // window, unless the list is empty.
    void Viewfileinfo1Click();
    // Shakes the window around its place and puts it back.
    void Refresh1Click();

    // ListB's keys and mouse buttons (Qt::Key and Qt::MouseButton values). A press with the
    // Ctrl key down in ListB switches marking mode on, any other press switches it off; a left
    // release without it moves the entry pressed on to the line released on.
    void ListBKeyDown(int key);
    void ListBKeyUp(int key);
    void ListBMouseDown(Qt::MouseButton button);
    void ListBMouseUp(Qt::MouseButton button);

    // Controls, under their designer names.
    TrackListView* ListB = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Rem = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* List = nullptr;
    // The folder scan's progress, over the lower part of the list.
    QGroupBox* ScanBox = nullptr;
    QLabel* ScanCount = nullptr;
    QPushButton* ScanStop = nullptr;
    // How long a scan runs before its progress shows.
    int ScanMomentMs = 250;

    QMenu* PopupMenu1 = nullptr;
    QAction* Newlist1 = nullptr;
    QAction* LoadList1 = nullptr;
    QAction* Savelist1 = nullptr;
    QAction* Addtolist1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Clearplaylist1 = nullptr;
    QAction* ClearBadFiles1 = nullptr;
    QAction* Crop1 = nullptr;
    QAction* Clearselected1 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* DeselectAll2 = nullptr;
    QAction* SelectAll1 = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QAction* AddFolder1 = nullptr;
    QAction* IncludeSubfolder1 = nullptr;  // checks and unchecks itself
    QAction* AddFiles1 = nullptr;
    QMenu* PopupMenu5 = nullptr;
    QAction* Gotofile1 = nullptr;
    QAction* Viewfileinfo1 = nullptr;
    QAction* Refresh1 = nullptr;

    // The file check. Tries every entry with an engine of its own, from the last up, and removes
    // those that cannot be opened; the player's own file is opened again by the player and plays
    // on where it was.
    // Lets pending events run once per entry. Ends at "Stop", or when the list has changed under
    // it so that its index is no longer valid. Neither renumbers nor counts.
    void RemoveBadFiles();
    void ClearBadFiles1Click();
    void Button1Click();
    bool StopCheckRequested = false;
    bool CheckRunning() const { return checkRunning_; }

  Q_SIGNALS:
    // The window was closed, by the main window or by its own close box.
    void Closed();
    // A double click in ListB or Enter there asks the player to play the current entry.
    void PlayCurrentTrackRequested();
    // "Zobrazit informace" asks for the information window on the current entry.
    void ViewFileInfoRequested();
    // The automatic play list is in the track list, or could not be read (and was reported).
    void AutoPlayListRead();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void CreatePanel();
    void CreateGroupBox();
    void CreateScanBox();
    void CreateMenus();
    void CreateEditMenus();
    void ConnectListB();
    void ConnectListBInput();
    QMenu* CreateButtonMenu(QPushButton* button);
    void PopupAbovePointer(QMenu* menu, int raise);
    QAction* AddItem(QMenu* menu, const QString& text, void (TForm2::*handler)() = nullptr);
    // One of this window's handlers, to connect: its errors go to the general error report.
    template <class Method>
    auto Handler(Method method) {
        return Reported(dialogs_, this, method);
    }

    void FormCreate(const IniFile& settings);
    void FormDestroy();
    void FormResize();
    void PlaceControls();
    void LoadAutoPlayList();
    void TakeAutoPlayList(const AutoListRead& read, bool report);
    void RegisterDrops(bool on);
    bool HandleDrag(QEvent* event);

    void ShowSelection();
    void ListBSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void ListBCurrentChanged(const QModelIndex& current);
    int FirstVisibleRow() const;
    void ScrollToRow(int row);

    qsizetype AppendListable(QList<QByteArray> paths);
    void NoteSkipped(qsizetype skipped);
    qsizetype AddChosenFiles();
    QList<QByteArray> ScanWithProgress(const QByteArray& folder, bool subfolders);

    QString ChoosePlayListFile();
    QWidget* DialogParent();

    void CheckEntry(MediaPlayer& second, int index);

    TrackPlayer& player_;
    // The window has its place: stored in the settings, or chosen beside the main window.
    bool placed_ = false;
    bool checkRunning_ = false;
    Dialogs& dialogs_;
    Desktop& desktop_;
    const QString autoPlayListPath_;
    bool autoPlayListLeftAlone_ = false;
    bool autoPlayListIn_ = false;
    bool scanning_ = false;
    TrackList& tracks_;
    TrackListModel* model_ = nullptr;
    bool showingSelection_ = false;  // the view and the track list are being brought together
    int rememberedFirstRow_ = 0;
    // The Ctrl key went down in ListB and has not come up there since.
    bool CtrlDown = false;
    // The highlight at the last mouse press in ListB.
    int PressIndex = -1;
};

// The raw path bytes of the local files among dropped data, in their order.
QList<QByteArray> DroppedLocalPaths(const QMimeData& data);
