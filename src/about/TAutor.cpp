/*
 * Builds the About window in code and answers the clicks on its four active labels. The
 * constructor lays out the controls, wires the links and lets FormCreate add the date and version;
 * the picture waits for the first showEvent. Two links open the address that their own label
 * shows, one sends a system report by mail and one closes the window. Addresses go out through the
 * desktop service, which is given a callback for failure; WhileOpen wraps that callback so that it
 * does nothing once the window is destroyed.
 */
#include "about/TAutor.h"

#include <QShowEvent>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "about/Author.h"
#include "about/JpegPicture.h"
#include "about/SystemReport.h"
#include "controls/TmyLabel3d.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "platform/ShownText.h"
#include "platform/SystemInfo.h"

// The picture lives in the windows' library's resources, which a static library must register.
static void InitAboutResources() {
    // Q_INIT_RESOURCE declares an outside function and does not work inside a namespace, so this
    // helper stands before the unnamed one.
    Q_INIT_RESOURCE(about);
}

namespace {

using Style = TmyLabel3d::T3DEffect;

const QColor kMaroon(128, 0, 0);
const QColor kYellow(255, 255, 0);

QFont TahomaFont(int pixelSize, bool bold) {
    QFont font;
    // Qt tries the families in this order, so Liberation Sans serves where Tahoma is not
    // installed.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A hint "short|long": the short part is the tooltip, the long part the status text.
void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    // Takes everything after the first bar. The hints in this window begin with the bar, as in
    // "|Spustí ...", so their tooltip is empty and only the status text is set.
    widget->setStatusTip(hint.section(QLatin1Char('|'), 1));
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place, int pixelSize,
                  bool bold) {
    auto* label = new QLabel(text, parent);
    label->setFont(TahomaFont(pixelSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A place without width or height, such as {8, 176, 0, 0}, gives only the corner: the label
    // then takes the size of its text. With a real size the text wraps inside it instead. The font
    // is set earlier because adjustSize measures with it.
    if (place.isEmpty()) {
        label->move(place.topLeft());
        label->adjustSize();
    } else {
        label->setWordWrap(true);
        label->setGeometry(place);
    }
    return label;
}

TmyLabel3d* Make3d(QWidget* parent, const QString& text, const QRect& place, int pixelSize,
                   const QColor& color, Style style) {
    auto* label = new TmyLabel3d(parent);
    label->setText(text);
    label->setGeometry(place);
    label->setFont(TahomaFont(pixelSize, true));
    SetTextColor(label, color);
    label->SetAStyle3D(style);
    return label;
}

// An address is shown whole: its label grows to the right when the text is wider than designed.
void FitAddress(TmyLabel3d* label) {
    // Measures with the label's current font and text, so both must be set before this is called.
    // The larger width wins: a label 140 wide whose text needs 150 becomes 152, and a shorter text
    // leaves it at 140.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    label->resize(std::max(label->width(), needed), label->height());
}

}  // namespace

// The order of the steps matters. The size is fixed first because the picture label copies rect(),
// and FormCreate comes last because it extends texts that CreateControls has set. The services are
// kept as references and must outlive the window.
TAutor::TAutor(QWidget* parent, const Services& services)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(services.dialogs),
      desktop_(services.desktop),
      system_(services.system) {
    setWindowTitle(QStringLiteral("Autor programu"));
    setFixedSize(450, 338);
    CreateControls();
    CreateLinks();
    // Without a primary screen the window is not moved and its place is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

TAutor::~TAutor() = default;

void TAutor::CreateControls() {
    // Made before the other labels, so it lies beneath them: siblings made later are stacked on
    // top. Moving it further down would let the picture cover the texts.
    Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    myLabel3d1 = Make3d(this, QStringLiteral("Somnivo verze "), {8, 24, 305, 25}, 21, kMaroon,
                        Style::Raised3d);
    myLabel3d1->SetAShadeLeftTop(kYellow);
    myLabel3d2 =
        Make3d(this, QStringLiteral("freeware"), {384, 60, 51, 13}, 11, kMaroon, Style::Resit3d);
    myLabel3d2->SetAShadeLeftTop(kYellow);
    Label1 = MakeLabel(this, Author::kOffer, {8, 88, 433, 33}, 11, true);
    Label8 = MakeLabel(this,
                       QStringLiteral("Pokud mi zašlete informaci o tom, že používáte tento "
                                      "program, budu Vám zasílat na Váš e-mail krátkou zprávu "
                                      "vždy, když bude hotová další verze programu."),
                       {8, 132, 433, 33}, 11, false);
    // Has no fixed size, since FormCreate appends the date and fits the label again.
    Label2 = MakeLabel(this, QStringLiteral("Tato verze spatřila světlo světa:"), {8, 176, 0, 0},
                       11, false);
    Label5 = MakeLabel(this, QStringLiteral("Internetová adresa:"), {8, 210, 0, 0}, 11, true);
    Label3 =
        MakeLabel(this, QStringLiteral("E-mailová adresa autora:"), {280, 210, 0, 0}, 11, true);
}

void TAutor::CreateLinks() {
    myLabel3d3 = Make3d(this, Author::kWebAddress, {8, 224, 140, 16}, 13, kMaroon, Style::Raised3d);
    SetHint(myLabel3d3, QStringLiteral("|Spustí Váš internetový prohlížeč a najde mé stránky"));
    myLabel3d4 =
        Make3d(this, Author::kMailAddress, {288, 224, 135, 16}, 13, kMaroon, Style::Raised3d);
    SetHint(myLabel3d4, QStringLiteral("|Spustí Váš poštovní program, abyste mi mohli napsat"));
    myLabel3d6 = Make3d(this, QStringLiteral("Pošli informace"), {56, 304, 147, 23}, 19, kYellow,
                        Style::Shadowed3d);
    myLabel3d7 =
        Make3d(this, QStringLiteral("Zavřít"), {304, 304, 56, 23}, 19, kYellow, Style::Shadowed3d);
    // The two commands share a look of their own, while the cursor loop below also takes in the
    // two address links.
    for (TmyLabel3d* command : {myLabel3d6, myLabel3d7}) {
        command->SetAShadeLeftTop(kYellow);
        command->SetAHShadeOffSet(2);
        command->SetAVShadeOffSet(2);
    }
    for (TmyLabel3d* link : {myLabel3d3, myLabel3d4, myLabel3d6, myLabel3d7}) {
        link->setCursor(Qt::PointingHandCursor);
    }
    // Runs after Make3d has set the text and font that the width is measured from.
    FitAddress(myLabel3d3);
    FitAddress(myLabel3d4);
    myLabel3d3->OnClick = Reported(dialogs_, this, &TAutor::myLabel3d3Click);
    myLabel3d4->OnClick = Reported(dialogs_, this, &TAutor::myLabel3d4Click);
    // These two handlers have no use for the label that was clicked, so the lambdas drop it; the
    // address handlers above read their target from it.
    myLabel3d6->OnClick = Reported(dialogs_, [this](TmyLabel3d*) { myLabel3d6Click(); });
    myLabel3d7->OnClick = Reported(dialogs_, [this](TmyLabel3d*) { myLabel3d7Click(); });
}

void TAutor::showEvent(QShowEvent* event) {
    // Decoded when first shown rather than at start-up, which it would slow for a window that
    // is seldom opened.
    if (Image1->pixmap().isNull()) {
        LoadPicture();
    }
    QDialog::showEvent(event);
}

void TAutor::LoadPicture() {
    // Must come before the file is opened, as the ":/about" path is not found until the resources
    // are registered.
    InitAboutResources();
    QFile file(QStringLiteral(":/about/Autor.jpg"));
    QString error;
    const QImage picture =
        file.open(QIODevice::ReadOnly) ? DecodeJpeg(file.readAll(), &error) : QImage();
    if (picture.isNull()) {
        // The window stays usable on its plain background.
        qWarning("About picture: %s", qPrintable(error.isEmpty() ? file.errorString() : error));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
}

// Runs once, from the constructor: it appends to the labels' present texts, so a second call would
// show the date and version twice.
void TAutor::FormCreate() {
    const QDateTime built = system_.FileModified(system_.ExecutablePath());
    // Without a valid file time the label keeps its sentence with no date after it.
    if (built.isValid()) {
        Label2->setText(Label2->text() + QLatin1Char(' ') +
                        ShortDateText(built.date(), CzechLocale()));
        Label2->adjustSize();
    }
    myLabel3d1->setText(myLabel3d1->text() + ProductVersionText(QStringLiteral(SOMNIVO_VERSION)));
}

void TAutor::myLabel3d3Click(TmyLabel3d* sender) {
    // The label's text is the address itself, so changing what is shown also changes what is
    // opened.
    desktop_.OpenUrl(QUrl(sender->text()), WhileOpen([this] {
                         dialogs_.ShowError(this,
                                            QStringLiteral("Nemohu spustit webový prohlížeč."));
                     }));
}

void TAutor::myLabel3d4Click(TmyLabel3d* sender) {
    desktop_.OpenUrl(QUrl(QStringLiteral("mailto:") + sender->text()), WhileOpen([this] {
                         dialogs_.ShowError(this,
                                            QStringLiteral("Nemohu spustit poštovní program."));
                     }));
}

void TAutor::myLabel3d6Click() {
    // Measures the processor before it returns, so the window does not respond for about half a
    // second after the click.
    const QString report = SystemReport(system_, QLocale());
    desktop_.OpenUrl(FeedbackMailUrl(Author::kMailAddress, myLabel3d1->text(), report),
                     WhileOpen([this, report] {
                         dialogs_.ShowError(this, QStringLiteral("Nemohu spustit poštovní program. "
                                                                 "Pošlete, prosím, následující "
                                                                 "údaje na adresu ") +
                                                      Author::kSecondMailAddress);
                         // Shown after the error message, so the user has the data that the
                         // message asks to be sent by hand.
                         dialogs_.ShowMessage(this, report);
                     }));
}

// The desktop may answer after the window is gone.
Desktop::Failed TAutor::WhileOpen(std::function<void()> report) {
    // The callbacks passed in hold a bare pointer to the window. The QPointer turns null when the
    // window is destroyed, and testing it first keeps them from using that pointer.
    return [window = QPointer<TAutor>(this), report = std::move(report)] {
        if (window != nullptr) {
            report();
        }
    };
}

void TAutor::myLabel3d7Click() {
    // Closing hides the window and does not destroy it unless WA_DeleteOnClose is set, which this
    // class does not do; the loaded picture is then still there at the next show.
    close();
}
