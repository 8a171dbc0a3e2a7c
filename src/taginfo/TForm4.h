#pragma once

#include <QWidget>

#include "taginfo/ID3Tag.h"

class Dialogs;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TrackList;
class TrackPlayer;

// The information window: the full path of the track list's current entry and the six texts of
// that file's ID3v1 tag, with buttons that step the current entry back and forth.
//
// The window keeps nothing of its own: every refresh reads the current entry afresh, and nothing
// but its own buttons refreshes it. It is made filled and not yet shown. Closing it, by "OK" or
// by the title bar, hides it for good: it deletes itself once hidden, so a new window is made for
// every look. It steps the entry with the player's own operations. It must not outlive the
// player or the track list; an owner that goes before them takes it along.
class TForm4 : public QWidget {
    Q_OBJECT

  public:
    // Errors of its buttons go to the general error report through `dialogs`.
    TForm4(TrackPlayer& player, TrackList& tracks, Dialogs& dialogs, QWidget* owner = nullptr);

    // Shows the path of the current entry and its ID3v1 tag. The file the player has open is read
    // while the player lets go of it. A file without an ID3v1 tag shows its other tag's texts
    // (ID3v2, ASF, RIFF INFO) a moment later. A file that cannot be read shows six empty fields;
    // so does a list without a current entry, with an empty path.
    void ShowTrackInfo();

    void SpeedButton1Click();  // "OK"
    void SpeedButton2Click();  // "Předchozí "
    void SpeedButton3Click();  // "Další"

    QLineEdit* Edit7;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Title;
    QLabel* Label2;
    QLineEdit* Artist;
    QLabel* Label3;
    QLineEdit* Album;
    QLabel* Label4;
    QLineEdit* Year;
    QLabel* Label5;
    QLineEdit* Genre;
    QLabel* Label6;
    QLineEdit* Comment;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;

  private:
    void CreateControls();
    void CreateRows();
    void CreateButtons();
    void FormCreate();
    void ShowTag(const ID3Tag& tag);
    void ShowRicherTags(const QByteArray& path);

    TrackPlayer& player_;
    TrackList& tracks_;
    Dialogs& dialogs_;
    // Counts the refreshes, so that a late read shows only while its refresh is the last.
    int shown_ = 0;
};
