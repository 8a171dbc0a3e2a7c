/*
 * Builds the play list window and keeps its parts in place: the list on top, a button panel below
 * it, and two boxes for progress that start hidden over the list. The constructor makes the
 * controls, then the menus that hang on them, then the list's connections, and last applies the
 * stored place and queues the loading of the automatic list; the destructor saves that list again.
 * The tracks themselves live in the TrackList given, which the view shows through a
 * TrackListModel. Each resize lays everything out anew, from the outer size where the settings'
 * measures count.
 */
#include "playlist/TForm2.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Services.h"
#include "platform/WindowPlace.h"
#include "playlist/ListPlace.h"
#include "playlist/TrackListModel.h"

namespace {

constexpr int kPanelHeight = 41;
// Outer sizes, frame included, as the settings file keeps them.
constexpr int kMinimumWidth = 267;
constexpr int kMinimumHeight = 137;
// The group box keeps its centre at the same fraction of the window's outer height as in the
// designed window: centre 30 + 81 / 2 of a 417 pixel high window.
constexpr int kGroupBoxTop = 30;
constexpr int kGroupBoxHeight = 81;
constexpr int kDesignHeight = 417;
constexpr int kScanBoxHeight = 58;

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TForm2::TForm2(const Services& services, TrackList& tracks, TrackPlayer& player,
               const IniFile& settings, QString autoPlayListPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      player_(player),
      dialogs_(services.dialogs),
      desktop_(services.desktop),
      autoPlayListPath_(std::move(autoPlayListPath)),
      tracks_(tracks) {
    // Qt ends the program when the last window with this attribute closes; without it this window
    // does not count.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Play List"));
    const WindowPlace outer = PlaceOf(*this);
    // Qt's minimum is for the inside of the window while the constants include the frame, so the
    // frame's share comes off: with a frame 10 pixels wider than the inside, 267 becomes 257.
    setMinimumSize(kMinimumWidth - (outer.width - width()),
                   kMinimumHeight - (outer.height - height()));
    // The order matters: the menus attach to the panel's buttons and to ListB, and a resize set
    // off by the stored place moves controls that PlaceControls uses without a null check.
    CreateControls();
    CreateMenus();
    ConnectListB();
    ConnectListBInput();
    FormCreate(settings);
}

TForm2::~TForm2() {
    // Runs here, before QWidget's destructor deletes the children, so the controls still exist
    // while the list is saved.
    FormDestroy();
}

void TForm2::CreateControls() {
    model_ = new TrackListModel(tracks_, this);
    ListB = new TrackListView(this);
    ListB->setModel(model_);
    // Lets the view measure one row and take that size for the rest, which keeps a long list quick
    // to lay out.
    ListB->setUniformItemSizes(true);
    ListB->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListB->setTextElideMode(Qt::ElideNone);
    ListB->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A proportional face, as the list was designed to look: asking for a fixed pitch where
    // Tahoma is missing would swap it for a monospaced one.
    QFont listFont(QStringLiteral("Tahoma"), 8);
    listFont.setStyleHint(QFont::SansSerif);
    ListB->setFont(listFont);
    QPalette colours = ListB->palette();
    // The list borrows the tooltip's colours from the palette, background and text as a pair, so
    // the text stays readable under a theme that changes both.
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    ListB->setPalette(colours);
    CreatePanel();
    // Made after the list so that it lies above it, as later children do, and before the scan box,
    // which copies the palettes of GroupBox1 and Button1.
    CreateGroupBox();
    CreateScanBox();
}

void TForm2::CreatePanel() {
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1 = panel;
    Add = MakeButton(Panel1, QStringLiteral("Přidat"), QRect(5, 8, 60, 25));
    Add->setIcon(QIcon::fromTheme(QStringLiteral("list-add"),
                                  style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    Rem = MakeButton(Panel1, QStringLiteral("Odebrat"), QRect(70, 8, 67, 25));
    Rem->setIcon(QIcon::fromTheme(QStringLiteral("list-remove"),
                                  style()->standardIcon(QStyle::SP_TrashIcon)));
    SpeedButton1 = MakeButton(Panel1, QStringLiteral("Označit"), QRect(143, 8, 50, 25));
    List = MakeButton(Panel1, QStringLiteral("Seznam"), QRect(200, 8, 60, 25));
    connect(Add, &QPushButton::clicked, this, Handler(&TForm2::AddClick));
    connect(Rem, &QPushButton::clicked, this, Handler(&TForm2::RemClick));
    connect(SpeedButton1, &QPushButton::clicked, this, Handler(&TForm2::SpeedButton1Click));
    connect(List, &QPushButton::clicked, this, Handler(&TForm2::ListClick));
}

void TForm2::CreateGroupBox() {
    GroupBox1 = new QGroupBox(QStringLiteral("Kontrola souborů"), this);
    GroupBox1->setGeometry(36, kGroupBoxTop, 205, kGroupBoxHeight);
    // A child widget does not paint its background by default, and the list would show through the
    // box.
    GroupBox1->setAutoFillBackground(true);
    QPalette colours = GroupBox1->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    GroupBox1->setPalette(colours);
    // Laid out inside the box's frame and title, whatever the font; long names are cut, never
    // widen the box.
    auto* inside = new QVBoxLayout(GroupBox1);
    inside->setContentsMargins(6, 0, 6, 4);
    inside->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("Soubor"), GroupBox1);
    // A label guesses the format of its text otherwise, and a file name such as <b>x</b> would be
    // shown as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inside->addWidget(Label1);
    Label2 = new QLabel(QStringLiteral("0%"), GroupBox1);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    inside->addWidget(Label2);
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setFixedSize(158, 9);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    inside->addWidget(ProgressBar1, 0, Qt::AlignHCenter);
    Button1 = MakeButton(GroupBox1, QStringLiteral("Stop"), QRect(56, 56, 95, 17));
    // The layout sets the geometry anew, so the one given at creation does not last; the fixed
    // size does.
    Button1->setFixedSize(95, 17);
    inside->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, Handler(&TForm2::Button1Click));
    QPalette red = Button1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    Button1->setPalette(red);
    // A large font can make the contents need more than 81 pixels. The box then grows, and
    // PlaceControls centres it by its real height.
    GroupBox1->resize(205, std::max(kGroupBoxHeight, GroupBox1->sizeHint().height()));
    GroupBox1->hide();
    GroupBox1->raise();
}

void TForm2::CreateScanBox() {
    ScanBox = new QGroupBox(QStringLiteral("Hledání souborů"), this);
    ScanBox->resize(205, kScanBoxHeight);
    ScanBox->setAutoFillBackground(true);
    ScanBox->setPalette(GroupBox1->palette());
    ScanCount = new QLabel(ScanBox);
    ScanCount->setGeometry(6, 16, 193, 13);
    ScanCount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScanStop = MakeButton(ScanBox, QStringLiteral("Stop"), QRect(56, 34, 95, 17));
    ScanStop->setPalette(Button1->palette());
    ScanBox->hide();
}

QAction* TForm2::AddItem(QMenu* menu, const QString& text, void (TForm2::*handler)()) {
    QAction* item = menu->addAction(text);
    // An item without a handler is only a switch to be read, as IncludeSubfolder1 is.
    if (handler) {
        connect(item, &QAction::triggered, this, Handler(handler));
    }
    return item;
}

// A right click on a menu button opens its menu at the pointer.
QMenu* TForm2::CreateButtonMenu(QPushButton* button) {
    auto* menu = new QMenu(this);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal comes only under the policy set above. With the menu as the receiver, the
    // connection ends when the menu is deleted, so the captured pointer is not used after that.
    connect(button, &QWidget::customContextMenuRequested, menu,
            Reported(dialogs_, [menu] { menu->popup(QCursor::pos()); }));
    return menu;
}

void TForm2::CreateMenus() {
    PopupMenu1 = CreateButtonMenu(List);
    Newlist1 = AddItem(PopupMenu1, QStringLiteral("Nový seznam"), &TForm2::Newlist1Click);
    LoadList1 = AddItem(PopupMenu1, QStringLiteral("Otevřít seznam"), &TForm2::LoadList1Click);
    Savelist1 = AddItem(PopupMenu1, QStringLiteral("Uložit seznam"), &TForm2::Savelist1Click);
    PopupMenu1->addSeparator();
    Addtolist1 =
        AddItem(PopupMenu1, QStringLiteral("Připojit k seznamu"), &TForm2::Addtolist1Click);

    PopupMenu4 = CreateButtonMenu(Add);
    AddFolder1 = AddItem(PopupMenu4, QStringLiteral("Přidat adresář"), &TForm2::AddFolder1Click);
    IncludeSubfolder1 = AddItem(PopupMenu4, QStringLiteral("Včetně podadresářů"));
    IncludeSubfolder1->setCheckable(true);
    IncludeSubfolder1->setChecked(true);
    AddFiles1 = AddItem(PopupMenu4, QStringLiteral("Přidat soubor(y)"), &TForm2::AddFiles1Click);
    CreateEditMenus();
}

void TForm2::CreateEditMenus() {
    PopupMenu2 = CreateButtonMenu(Rem);
    Clearplaylist1 = AddItem(PopupMenu2, QStringLiteral("Vyprázdnit seznam skladeb"),
                             &TForm2::Clearplaylist1Click);
    PopupMenu2->addSeparator();
    ClearBadFiles1 =
        AddItem(PopupMenu2, QStringLiteral("Odebrat vadné soubory"), &TForm2::ClearBadFiles1Click);
    Crop1 = AddItem(PopupMenu2, QStringLiteral("Odebrat neoznačené"), &TForm2::Crop1Click);
    Clearselected1 =
        AddItem(PopupMenu2, QStringLiteral("Odebrat označené"), &TForm2::Clearselected1Click);

    PopupMenu3 = CreateButtonMenu(SpeedButton1);
    DeselectAll2 =
        AddItem(PopupMenu3, QStringLiteral("Zrušit označení"), &TForm2::DeselectAll2Click);
    SelectAll1 = AddItem(PopupMenu3, QStringLiteral("Označit vše"), &TForm2::SelectAll1Click);

    PopupMenu5 = new QMenu(this);
    Gotofile1 = AddItem(PopupMenu5, QStringLiteral("Přejít do  adresáře"), &TForm2::Gotofile1Click);
    Viewfileinfo1 =
        AddItem(PopupMenu5, QStringLiteral("Zobrazit informace"), &TForm2::Viewfileinfo1Click);
    Refresh1 = AddItem(PopupMenu5, QStringLiteral("Aktualizovat"), &TForm2::Refresh1Click);
    Refresh1->setShortcut(Qt::Key_F5);
    // F5 then works only while the widget holding the action has the focus. That is why the action
    // is added to ListB as well as to the menu.
    Refresh1->setShortcutContext(Qt::WidgetShortcut);
    ListB->addAction(Refresh1);
    ListB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListB, &QWidget::customContextMenuRequested, this,
            Reported(dialogs_, [this](const QPoint& at) {
                // A scroll area reports this point in its viewport's coordinates, so mapping it
                // from ListB itself would be off by the frame.
                PopupMenu5->popup(ListB->viewport()->mapToGlobal(at));
            }));
}

void TForm2::ListClick() {
    // A left click opens the same menu as a right click on the button, only higher up.
    PopupAbovePointer(PopupMenu1, 100);
}

void TForm2::RemClick() {
    PopupAbovePointer(PopupMenu2, 100);
}

void TForm2::SpeedButton1Click() {
    PopupAbovePointer(PopupMenu3, 57);
}

void TForm2::AddClick() {
    PopupAbovePointer(PopupMenu4, 75);
}

// Opens `menu` with its top left corner at the pointer, raised by `raise` pixels.
void TForm2::PopupAbovePointer(QMenu* menu, int raise) {
    // Screen coordinates grow downwards: a pointer at 500 and a raise of 100 put the menu's top at
    // 400.
    menu->popup(QCursor::pos() - QPoint(0, raise));
}

void TForm2::FormCreate(const IniFile& settings) {
    ApplyPlace(*this, ReadPlace(settings, "PlayList", {100, 100, 417, 276}));
    // Asks for the raw strings, since ReadPlace gives a usable place either way and does not tell
    // a stored one from the default. One of the two is enough to count as stored.
    placed_ = !settings.ReadString("PlayList", "Left").isEmpty() ||
              !settings.ReadString("PlayList", "Top").isEmpty();
    RegisterDrops(true);
    // From the event loop, once the windows shown at start are on their way to the screen: a
    // long list would otherwise be put in before they are.
    QTimer::singleShot(0, this, [this] { LoadAutoPlayList(); });
}

void TForm2::ShowBeside(const WindowPlace& owner) {
    // The place is worked out at most once; later calls show the window where it was left.
    if (!placed_) {
        placed_ = true;
        // The owner's centre decides the screen: one at 100, 100 and 300 by 200 in size is looked
        // up at 250, 200. A centre outside every screen gives null, hence the fallbacks to the
        // primary screen and then to DesktopArea.
        const QScreen* screen = QGuiApplication::screenAt(
            QPoint(owner.left + owner.width / 2, owner.top + owner.height / 2));
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        const QRect area = screen != nullptr ? screen->availableGeometry() : DesktopArea();
        const WindowPlace place = PlaceBeside(owner, PlaceOf(*this), area);
        move(place.left, place.top);
    }
    show();
}

void TForm2::FormDestroy() {
    RunWarned([this] { SaveAutoPlayList(); });
    // Takes back what FormCreate registered.
    RegisterDrops(false);
}

void TForm2::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Sent while the window is still visible: Qt hides it only after this handler has returned.
    Q_EMIT Closed();
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // PlaceControls sets the group box's height on the window and keeps its x; FormResize then
    // sets the x and keeps that y.
    PlaceControls();
    FormResize();
}

void TForm2::PlaceControls() {
    ListB->setGeometry(0, 0, width(), height() - kPanelHeight);
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    // Twice the centre, so that half of 81 is not lost in whole numbers. At an outer height of 417
    // this is 141 and the top (141 - 81) / 2 = 30, as designed; at 276 it is 93 and the top 6.
    const int centre2 =
        (2 * kGroupBoxTop + kGroupBoxHeight) * PlaceOf(*this).height / kDesignHeight;
    GroupBox1->move(GroupBox1->x(), (centre2 - GroupBox1->height()) / 2);
    // Needs the list's new height, so it comes after ListB's geometry: the box ends 8 pixels above
    // the list's bottom edge.
    ScanBox->move((width() - ScanBox->width()) / 2, ListB->height() - kScanBoxHeight - 8);
}

void TForm2::FormResize() {
    // At an outer width of 417 the box starts at 208 - 102 = 106.
    GroupBox1->move(PlaceOf(*this).width / 2 - GroupBox1->width() / 2, GroupBox1->y());
}

void TForm2::ShowTrackCount() {
    // Replaces the title given in the constructor; the number is taken at the time of the call and
    // does not follow the list by itself.
    setWindowTitle(QStringLiteral("Seznam: %1 skladeb").arg(tracks_.Count()));
}

void TForm2::ListBClick() {
    tracks_.SyncSelection();
}

void TForm2::ListBDblClick() {
    // The signal carries no row, so whoever receives it has to take the track from the list's own
    // state.
    Q_EMIT PlayCurrentTrackRequested();
}
