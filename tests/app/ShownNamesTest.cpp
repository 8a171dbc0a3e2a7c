#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <filesystem>

#include "app/PlayerFixture.h"
#include "taginfo/TForm4.h"

namespace {

// What the user reads in a label or tooltip: markup, where Qt takes the text as markup, is
// rendered and its tags vanish.
QString Rendered(const QString& text, bool asMarkup) {
    if (!asMarkup) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString Shown(const QLabel* label) {
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return Rendered(label->text(), markup);
}

QString ShownTip(const QString& tip) {
    return Rendered(tip, Qt::mightBeRichText(tip));
}

class ShownNamesTest : public PlayerFixture {};

// A file name is shown as it is named in every place that shows it.
TEST_F(ShownNamesTest, EveryPlaceShowsTheFileNameLiterally) {
    struct Case {
        QByteArray name;
        QString shown;
    };
    const Case cases[] = {
        {"<h1><font color=red>BIG<img src=\"pic.png\" width=600>.mp3",
         QStringLiteral("<h1><font color=red>BIG<img src=\"pic.png\" width=600>.mp3")},
        {"p\xF8\xEDli\x9A \xE8"
         "ern\xE9.mp3",
         QStringLiteral("příliš černé.mp3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + c.name;
        // The bytes as they are: Qt's own names would not carry bytes that are not UTF-8.
        ASSERT_TRUE(
            std::filesystem::copy_file(Fixture("tone.mp3").toStdString(), path.toStdString()));
        Tracks().ClearTracks();
        Load({path.constData()});

        const QAbstractItemModel* list = Form2().ListB->model();
        EXPECT_TRUE(list->index(0, 0).data().toString().contains(c.shown)) << "list line";
        TForm4* info = Main().ShowTrackInfoWindow();
        EXPECT_TRUE(info->Edit7->text().endsWith(c.shown)) << "information window";
        info->close();
        Main().PlayClick();
        Settle();
        Panel().ScrollTitle();
        EXPECT_TRUE(Shown(Panel().Panel11).contains(c.shown)) << "title panel";
        Panel().Panel11MouseMove();
        EXPECT_TRUE(ShownTip(Panel().Panel11->toolTip()).endsWith(c.shown)) << "title hint";
        Panel().StopClick();
        Form2().ClearBadFiles1->trigger();
        EXPECT_EQ(Shown(Form2().Label1), c.shown) << "file check";
    }
}

}  // namespace
