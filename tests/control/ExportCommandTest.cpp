// The control's export commands: the save dialog each asks, the file it writes, the modified
// flag cleared only by a complete export, the failure shown to the user, and nothing without
// the operating right or sent to the peer.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "protocol/CommandQueue.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ExportControl {
    ExportControl() {
        ctrl.OnCreate();
        ctrl.SetEnable(1);
        while (ctrl.HasNextMessage())
            ctrl.GetNextMessage();
        ctrl.SetMessageBoxHandler([this](const CString& text) { boxes.push_back(text); });
        ctrl.SetSaveFileHandler(
            [this](const CVornaZxCtrl::SaveFileRequest& request, CString* path) {
                requests.push_back(request);
                if (answer.IsEmpty())
                    return FALSE;
                *path = answer;
                return TRUE;
            });
        document()->SetPathAndTitle(u"/somewhere/notes.rtf", CString());
        document()->SetModifiedFlag(TRUE);
    }
    CIkoDoc* document() { return ctrl.GetActiveDocument(); }

    CVornaZxCtrl ctrl;
    CString answer;
    std::vector<CVornaZxCtrl::SaveFileRequest> requests;
    std::vector<CString> boxes;
};

} // namespace

TEST(ExportCommand, EachExportAsksForItsFileWritesItAndMarksThePageSaved) {
    const struct {
        UINT id;
        const char16_t* title;
        const char16_t* filter;
        const char16_t* extension;
        const char* file;
    } cases[] = {
        {35020, u"导出MsWord文件", u"MsOffice文档文件(*.doc)", u"doc", "notes.doc"},
        {35021, u"导出Acrobat文件", u"Acrobat文件(*.pdf)", u"pdf", "notes.pdf"},
        {35022, u"导出网页文件", u"网页文件(*.htm)", u"htm", "notes.htm"},
    };
    for (const auto& c : cases) {
        ExportControl x;
        QTemporaryDir dir;
        x.answer = CString::FromQString(dir.filePath(QString::fromUtf8(c.file)));
        EXPECT_TRUE(x.ctrl.OnCommand(c.id, nullptr));
        ASSERT_EQ(x.requests.size(), 1u) << c.id;
        EXPECT_EQ(x.requests[0].title, CString(c.title));
        EXPECT_EQ(x.requests[0].filter, CString(c.filter));
        EXPECT_EQ(x.requests[0].extension, CString(c.extension));
        // The page's title without its extension.
        EXPECT_EQ(x.requests[0].proposedName, CString(u"notes"));
        EXPECT_GT(QFileInfo(x.answer.ToQString()).size(), 0) << c.id;
        EXPECT_FALSE(x.document()->IsModified()) << c.id;
        EXPECT_TRUE(x.boxes.empty());
        // Export is never sent to the peer.
        EXPECT_EQ(x.ctrl.HasNextMessage(), 0) << c.id;
    }
}

TEST(ExportCommand, AFailedExportIsShownAndThePageStaysModified) {
    for (UINT id : {35020u, 35021u, 35022u}) {
        ExportControl x;
        x.answer = u"/nonexistent-folder/notes.x";
        x.ctrl.OnCommand(id, nullptr);
        EXPECT_TRUE(x.document()->IsModified()) << id;
        ASSERT_EQ(x.boxes.size(), 1u) << id;
        EXPECT_EQ(x.boxes[0], CString(u"文件</nonexistent-folder/notes.x>导出失败"));
    }
}

TEST(ExportCommand, CancelledOrWithoutTheRightNothingHappens) {
    ExportControl cancelled;
    cancelled.ctrl.OnCommand(35020, nullptr);
    EXPECT_EQ(cancelled.requests.size(), 1u);
    EXPECT_TRUE(cancelled.document()->IsModified());
    EXPECT_TRUE(cancelled.boxes.empty());

    ExportControl follower;
    follower.ctrl.SetEnable(0);
    QTemporaryDir dir;
    follower.answer = CString::FromQString(dir.filePath(QStringLiteral("x.doc")));
    EXPECT_TRUE(follower.ctrl.OnCommand(35020, nullptr));
    EXPECT_TRUE(follower.requests.empty());
    EXPECT_FALSE(QFileInfo::exists(follower.answer.ToQString()));
}

TEST(ExportCommand, ProposedNames) {
    const struct {
        const char16_t* title;
        const char16_t* proposed;
    } cases[] = {{u"notes.rtf", u"notes"},
                 {u"notes", u"notes"},
                 {u".doc", u".doc"},
                 {u"a.b.txt", u"a.b"},
                 {u"report.html", u"report.html"}};
    for (const auto& c : cases) {
        ExportControl x;
        x.document()->SetPathAndTitle(CString(u"/folder/") + c.title, CString());
        x.ctrl.OnCommand(35022, nullptr);
        ASSERT_EQ(x.requests.size(), 1u);
        EXPECT_EQ(x.requests[0].proposedName, CString(c.proposed)) << CString(c.title).ToUtf8();
    }
}
