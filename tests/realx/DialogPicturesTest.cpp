// The pictures of the item properties dialog, opened by a double click on a picture.
#include "RealTwin.h"

#include "TestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/CommandIds.h"
#include "frame/DrawExtButton.h"
#include "frame/FigurePropDlg.h"
#include "frame/IkoMain.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"

#include <QHash>

namespace vzxtest {

namespace {

// The share of the pixels that differ from the most common colour: 0 for a blank square.
double Drawn(const QImage& image) {
    // Counts the pixels of each exact colour; the largest count is taken as the background. With
    // 90 of 100 pixels white the result is 0.1.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    int most = 0;
    for (int count : counts)
        most = std::max(most, count);
    const int all = image.width() * image.height();
    // An image without pixels gives 0, like a blank one, and avoids a division by zero.
    return all ? 1.0 - static_cast<double>(most) / all : 0.0;
}

using DialogPictures = RealTwin;

TEST_F(DialogPictures, WrapOptionsOfThePicturePropertiesShowTheirPictures) {
    const CString picture = CString::FromQString(
        QString::fromStdString(TestDataPath("../host/scripts/data/picture.png")));
    // Answers the request for a file with the test picture, so the insert button needs no file
    // dialog.
    Ctrl(kLeft)->SetOpenFileHandler([picture](const CVornaZxCtrl::OpenFileRequest&, CString* path) {
        *path = picture;
        return TRUE;
    });
    ClickButton(kLeft, ID_INSERT_PICTURE);
    CItemList* items = Ctrl(kLeft)->GetBoardPageSet()->GetItemList();
    ASSERT_EQ(items->GetCount(), 1);
    const CRect place = items->GetAt(0)->GetRect();
    // The item's place is in twips. It is turned into document pixels, then the document position
    // of the window's top left corner is subtracted to get a point within the window: with a
    // centre at 500 and an origin at 120, that is 380.
    CPoint centre;
    Frame(kLeft)->GetDocument()->TwipsToPixelsPt(&centre, place.CenterPoint().x,
                                                 place.CenterPoint().y);
    CPoint origin;
    Page(kLeft)->WindowToDoc(&origin, 0, 0);
    const QPoint at = OnPage(kLeft, centre.x - origin.x, centre.y - origin.y);

    std::vector<double> drawn;
    // Set up before the double click because it works the dialog while that is open. A failed
    // ASSERT in here leaves just this function, so the test checks the number of results
    // afterwards.
    DialogAnswer answer([&](QWidget* dialog) {
        auto* properties = dynamic_cast<CFigurePropDlg*>(dialog);
        ASSERT_NE(properties, nullptr);
        for (int wrap = 0; wrap < 4; ++wrap) {
            QWidget* option = properties->GetOption(wrap);
            // Leaves out 4 pixels on each side, since the option's edge would count as drawn and
            // hide a blank picture.
            const QRect inside(option->mapToGlobal(QPoint(4, 4)), option->size() - QSize(8, 8));
            drawn.push_back(Drawn(Display().Grab(inside)));
        }
        SavePicture(QStringLiteral("picture-properties"), ScreenPlace(dialog));
        Display().Key("Escape");
    });
    // The double click takes no position and lands where the pointer is, so the pointer is moved
    // first.
    Display().MoveTo(at);
    Settle();
    Display().DoubleClick();
    Settle();
    ASSERT_TRUE(answer.Answered()) << "no properties dialog opened";
    ASSERT_EQ(drawn.size(), 4u);
    // More than 5 percent of the pixels must differ from the background, so a few stray ones do
    // not pass as a picture.
    for (int wrap = 0; wrap < 4; ++wrap)
        EXPECT_GT(drawn[static_cast<size_t>(wrap)], 0.05) << "option " << wrap << " is blank";
}

} // namespace

} // namespace vzxtest
