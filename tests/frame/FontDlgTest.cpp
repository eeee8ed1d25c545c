// The font dialog: its texts and lists, the format it starts from, the underline boxes as one
// choice, the preview, and the font command that runs it on the board page.
#include "frame/FontDlg.h"
#include "FrameFixture.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/PageAttributes.h"
#include "platform/DC.h"
#include "richtext/elements/FontList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FontDialog : public ::testing::Test {
protected:
    void SetUp() override {
        InitFontsAndCursors();
        m_dialog.m_cf.m_strFace = u"Arial";
        m_dialog.m_cf.m_nSize = 200;
        m_dialog.m_cf.m_bBold = 1;
        m_dialog.m_cf.m_nUnderline = 2;
        m_dialog.OnInitDialog();
    }
    QCheckBox* Box(int id) { return m_dialog.GetBox(id); }
    QStringList Faces() {
        QStringList faces;
        for (int i = 0; i < m_dialog.GetFaceList()->count(); ++i)
            faces << m_dialog.GetFaceList()->itemText(i);
        return faces;
    }

    CFontDlg m_dialog{nullptr};
};

TEST_F(FontDialog, TextsListsAndTheFormatItStartsFrom) {
    EXPECT_EQ(m_dialog.windowTitle(), QString::fromUtf8("字体"));
    EXPECT_EQ(m_dialog.findChild<QPushButton*>("1")->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(m_dialog.findChild<QPushButton*>("2")->text(), QString::fromUtf8("取消"));
    QStringList groups;
    for (QGroupBox* group : m_dialog.findChildren<QGroupBox*>())
        groups << group->title();
    groups.sort();
    EXPECT_EQ(groups, QStringList({QString::fromUtf8("字体"), QString::fromUtf8("字体预览")}));
    const char* boxes[] = {"粗体", "斜体", "单下划线", "双下划线", "点线"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Box(CFontDlg::kBold + i)->text(), QString::fromUtf8(boxes[i]));

    // Faces sorted, the Chinese face under its Chinese name, no symbol face.
    const QStringList faces = Faces();
    QStringList sorted = faces;
    sorted.sort();
    EXPECT_EQ(faces, sorted);
    EXPECT_TRUE(faces.contains(QString::fromUtf8("宋体")));
    EXPECT_TRUE(faces.contains("Arial"));
    for (const char* absent : {"SimSun", "Symbol", "Wingdings", "Sym Phonetic", "IkoSymbol"})
        EXPECT_FALSE(faces.contains(absent)) << absent;
    EXPECT_EQ(m_dialog.GetFaceList()->currentText(), QString("Arial"));

    // Thirty sizes from the largest; 200 twips selects 五号 (210).
    QComboBox* sizes = m_dialog.GetSizeList();
    ASSERT_EQ(sizes->count(), 30);
    EXPECT_GT(sizes->itemData(0).toInt(), sizes->itemData(29).toInt());
    EXPECT_EQ(sizes->currentText(), QString::fromUtf8("五号"));
    EXPECT_EQ(sizes->currentData().toInt(), 210);

    EXPECT_TRUE(Box(CFontDlg::kBold)->isChecked());
    EXPECT_FALSE(Box(CFontDlg::kItalic)->isChecked());
    EXPECT_TRUE(Box(CFontDlg::kSingleUnderline + 1)->isChecked());
}

// A face given in another case ("arial") names the same font: the list selects it.
TEST_F(FontDialog, AFaceInAnotherCaseSelectsItsEntry) {
    for (const char16_t* face : {u"arial", u"ARIAL", u"times new roman"}) {
        m_dialog.m_cf.m_strFace = face;
        m_dialog.OnInitDialog();
        EXPECT_EQ(m_dialog.GetFaceList()->currentText().compare(CString(face).ToQString(),
                                                                Qt::CaseInsensitive),
                  0)
            << CString(face).ToUtf8();
    }
}

// Every list and box lies on top where the mouse meets it: the group boxes around them take no
// click meant for them.
TEST_F(FontDialog, TheListsAndBoxesTakeTheMouseOverTheirGroupBoxes) {
    std::vector<QWidget*> controls{m_dialog.GetFaceList(), m_dialog.GetSizeList()};
    for (int id = CFontDlg::kBold; id <= CFontDlg::kDottedUnderline; ++id)
        controls.push_back(Box(id));
    for (QWidget* control : controls) {
        const QPoint centre = control->geometry().center();
        QWidget* hit = m_dialog.childAt(centre);
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString() << " lies under "
            << (hit ? hit->metaObject()->className() : "nothing");
    }
}

TEST_F(FontDialog, AFaceNotInstalledSelectsNoneAndStays) {
    m_dialog.m_cf.m_strFace = u"No Such Face";
    m_dialog.OnInitDialog();
    EXPECT_EQ(m_dialog.GetFaceList()->currentIndex(), -1);
    m_dialog.OnSelChangeSize();
    EXPECT_EQ(m_dialog.m_cf.m_strFace, CString(u"No Such Face"));
}

TEST_F(FontDialog, TheUnderlineBoxesAreOneChoice) {
    const struct {
        int click;
        int kind;
    } steps[] = {{1305, 1}, {1305, 0}, {1307, 3}, {1306, 2}, {1306, 0}};
    for (const auto& step : steps) {
        Box(step.click)->click();
        EXPECT_EQ(m_dialog.m_cf.m_nUnderline, step.kind) << step.click;
        for (int kind = 1; kind <= 3; ++kind)
            EXPECT_EQ(Box(1304 + kind)->isChecked(), kind == step.kind) << step.click;
    }
    Box(CFontDlg::kBold)->click();
    Box(CFontDlg::kItalic)->click();
    EXPECT_EQ(m_dialog.m_cf.m_bBold, 0);
    EXPECT_EQ(m_dialog.m_cf.m_bItalic, 1);
    EXPECT_TRUE(Box(CFontDlg::kItalic)->isChecked());
}

TEST_F(FontDialog, ChoicesGoIntoTheFormatAndTheColourStays) {
    m_dialog.m_cf.m_crColor = 0x123456;
    QComboBox* faces = m_dialog.GetFaceList();
    faces->setCurrentIndex(faces->findText(QString::fromUtf8("宋体")));
    emit faces->activated(faces->currentIndex());
    m_dialog.GetSizeList()->setCurrentIndex(0);
    emit m_dialog.GetSizeList()->activated(0);
    EXPECT_EQ(m_dialog.m_cf.m_strFace, CString(u"宋体"));
    EXPECT_EQ(m_dialog.m_cf.m_nSize, m_dialog.GetSizeList()->itemData(0).toInt());
    EXPECT_EQ(m_dialog.m_cf.m_crColor, 0x123456u);
}

// The face's name centred on white; a dotted underline puts one dot under each character.
TEST_F(FontDialog, ThePreviewDrawsTheFaceNameAndItsUnderline) {
    m_dialog.m_cf.m_nUnderline = 3;
    m_dialog.m_cf.m_strFace = u"Arial";
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::gray);
    CDC dc;
    dc.AttachImage(&image);
    m_dialog.DrawPreview(&dc, CRect(0, 0, 300, 120));
    dc.DetachImage();
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    // The dots lie on one row below the text: five characters, five dots.
    int dots = 0;
    for (int y = 60; y < 120 && dots == 0; ++y) {
        bool inDot = false;
        int row = 0;
        for (int x = 0; x < 300; ++x) {
            const bool black = qGray(image.pixel(x, y)) < 64;
            if (black && !inDot)
                ++row;
            inDot = black;
        }
        // The first row with marks below the glyphs' bottom holds only the dots.
        bool textAbove = false;
        for (int x = 0; x < 300; ++x)
            textAbove |= qGray(image.pixel(x, y - 3)) < 64;
        if (row > 0 && !textAbove)
            dots = row;
    }
    EXPECT_EQ(dots, 5);
}

// The font command: "SimSun" in any case shows as 宋体; OK applies the dialog's choice to
// the selection; Cancel changes nothing.
class FontCommand : public vzxtest::FrameTest {};

TEST_F(FontCommand, RunsTheDialogOnTheCurrentFormat) {
    m_ctrl.SetEnable(1);
    CPageSet* page = F()->GetActivePageSet();
    for (char16_t c : std::u16string(u"word"))
        m_ctrl.OnChar(c);
    page->SelectAll();
    page->GetPageAttributes()->m_charFormat.m_strFace = u"sImSuN";
    QString shownFace;
    bool confirm = false;
    auto answer = [&] {
        auto* dialog = dynamic_cast<CFontDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFace = dialog->GetFaceList()->currentText();
        dialog->GetBox(CFontDlg::kItalic)->click();
        confirm ? dialog->accept() : dialog->reject();
    };
    QTimer::singleShot(0, answer);
    F()->OnCommand(34000);
    EXPECT_EQ(shownFace, QString::fromUtf8("宋体"));
    EXPECT_EQ(page->GetPageAttributes()->m_charFormat.m_bItalic, 0) << "cancelled";
    confirm = true;
    QTimer::singleShot(0, answer);
    F()->OnCommand(34000);
    EXPECT_EQ(page->GetPageAttributes()->m_charFormat.m_bItalic, 1);
    EXPECT_EQ(page->GetPageAttributes()->m_charFormat.m_strFace, CString(u"宋体"));
}

} // namespace
