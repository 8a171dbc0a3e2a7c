/*
 * Builds the information window in code and fills it from the track list's current entry. The
 * constructor creates the controls and then calls ShowTrackInfo, which the two step buttons call
 * again after moving the entry. ShowTrackInfo shows the ID3v1 tag at once; when there is none, it
 * starts a background read whose texts arrive later through the same ShowTag. The counter shown_
 * ties such a late result to the refresh that asked for it.
 */
#include "taginfo/TForm4.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <optional>

#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ShownText.h"
#include "playlist/TrackList.h"
#include "playlist/TrackPlayer.h"
#include "taginfo/TrackTags.h"

namespace {

// Inside the group box the six rows begin at 18, 42, 66, 90, 114 and 138.
constexpr int kRowTop = 18;
constexpr int kRowStep = 24;

// The parent owns the edit and deletes it, so the callers keep a plain pointer.
QLineEdit* MakeEdit(QWidget* parent, const QRect& place) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    edit->setReadOnly(true);
    return edit;
}

// Shows the start of a text that is wider than its edit, as a path reads best.
void SetText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

QToolButton* MakeButton(QWidget* parent, const QRect& place, const QString& caption,
                        QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setGeometry(place);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// Keeps an unreadable file (no value) apart from a readable one without a tag (an empty ID3Tag),
// because ShowTrackInfo treats the two differently.
std::optional<ID3Tag> ReadTag(const QByteArray& path) {
    try {
        return ReadID3Tag(path);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

}  // namespace

TForm4::TForm4(TrackPlayer& player, TrackList& tracks, Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      player_(player),
      tracks_(tracks),
      dialogs_(dialogs) {
    // Closing deletes the object, so the window has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mp3 soubor - ID3 informace"));
    setFixedSize(272, 254);
    move(612, 254);
    // The controls come first: FormCreate writes into the edits, whose pointers are not set before
    // this call.
    CreateControls();
    FormCreate();
}

void TForm4::CreateControls() {
    Edit7 = MakeEdit(this, {8, 8, 256, 21});
    // This text is replaced by ShowTrackInfo before the constructor ends.
    Edit7->setText(QStringLiteral("Edit7"));
    GroupBox1 = new QGroupBox(QStringLiteral("ID3 Informace"), this);
    GroupBox1->setGeometry(8, 36, 256, 210);
    CreateRows();
    CreateButtons();
}

void TForm4::CreateRows() {
    struct Row {
        QLabel** label;
        QLineEdit** edit;
        const char* caption;
    };
    // Each row pairs the addresses of two member pointers with a caption, so the loop below can
    // set the members themselves.
    const Row rows[] = {
        {&Label1, &Title, "Titul"}, {&Label2, &Artist, "Autor"},
        {&Label3, &Album, "Album"}, {&Label4, &Year, "Rok vydání"},
        {&Label5, &Genre, "Žánr"},  {&Label6, &Comment, "Poznámka"},
    };
    int top = kRowTop;
    for (const Row& row : rows) {
        *row.label = new QLabel(QString::fromUtf8(row.caption), GroupBox1);
        (*row.label)->setGeometry(8, top + 3, 66, 15);
        QLineEdit* edit = MakeEdit(GroupBox1, {78, top, 170, 21});
        QPalette buttonFace = edit->palette();
        buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
        edit->setPalette(buttonFace);
        *row.edit = edit;
        top += kRowStep;
    }
}

void TForm4::CreateButtons() {
    // 18 + 6 * 24 + 8 = 170, just under the six rows; the buttons, 30 high, end at 200 in a box of
    // 210.
    const int top = kRowTop + 6 * kRowStep + 8;
    SpeedButton2 =
        MakeButton(GroupBox1, {8, top, 78, 30}, QStringLiteral("Předchozí "), QStyle::SP_ArrowBack);
    SpeedButton1 =
        MakeButton(GroupBox1, {89, top, 78, 30}, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    SpeedButton3 =
        MakeButton(GroupBox1, {170, top, 78, 30}, QStringLiteral("Další"), QStyle::SP_ArrowForward);
    // The picture stands to the right of the caption.
    SpeedButton3->setLayoutDirection(Qt::RightToLeft);
    // An exception must not escape from a slot into Qt, so the handlers are connected through
    // Reported, which gets `dialogs_` for their errors.
    connect(SpeedButton1, &QToolButton::clicked, this,
            Reported(dialogs_, this, &TForm4::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Reported(dialogs_, this, &TForm4::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Reported(dialogs_, this, &TForm4::SpeedButton3Click));
}

void TForm4::FormCreate() {
    ShowTrackInfo();
}

void TForm4::ShowTrackInfo() {
    // Counted before the early return, so that a refresh without a current entry also outdates a
    // read still under way.
    ++shown_;
    const int current = tracks_.CurrentIndex();
    if (current < 0) {
        SetText(Edit7, QString());
        ShowTag({});
        return;
    }
    const QByteArray path = tracks_.Path(current);
    SetText(Edit7, DecodeText(path));
    // `look` fills this by reference, either during LookAtPlayingFile or in the direct call after
    // it, before the comparison at the end.
    std::optional<ID3Tag> tag;
    const auto look = [&] {
        tag = ReadTag(path);
        ShowTag(tag.value_or(ID3Tag{}));
    };
    // Another file than the player's is read as it is: the player goes on untouched, also when
    // the tag cannot be read.
    if (!player_.LookAtPlayingFile(path, look)) {
        look();
    }
    // True only when the file was read and had no "TAG" marker. An unreadable file leaves no
    // value, which differs from an empty tag, and a tag with blank texts still has a genre name,
    // such as "Blues" for byte 0.
    if (tag == ID3Tag{}) {
        ShowRicherTags(path);
    }
}

// A file without an ID3v1 tag shows what its other tag tells, once read: off the main thread, as
// a large cover takes its time. A later refresh has the last word.
void TForm4::ShowRicherTags(const QByteArray& path) {
    // The path is captured by value, as the worker may run after the caller's own variable is
    // gone. If refresh 1 starts a read and a button makes shown_ 2, the result still carries 1 and
    // is dropped.
    RunInBackground<ID3Tag>(
        this, [path] { return ReadTrackTags(path).texts; },
        [this, shown = shown_](const ID3Tag& richer) {
            if (shown == shown_) {
                ShowTag(richer);
            }
        });
}

void TForm4::ShowTag(const ID3Tag& tag) {
    SetText(Title, tag.Title);
    SetText(Artist, tag.Artist);
    SetText(Album, tag.Album);
    SetText(Year, tag.Year);
    SetText(Genre, tag.Genre);
    SetText(Comment, tag.Comment);
}

void TForm4::SpeedButton1Click() {
    close();
}

void TForm4::SpeedButton2Click() {
    // The step comes first, as ShowTrackInfo asks the list for the entry that is current by then.
    player_.StepToPreviousTrack();
    ShowTrackInfo();
}

void TForm4::SpeedButton3Click() {
    player_.AdvanceToNextTrack();
    ShowTrackInfo();
}
