// Word and RTF documents opened as pages on the side with the operating right arrive on the
// other side as the same page; a file that cannot be read adds no page on either side; edits of
// what the import brought (framed hyperlink text) keep both sides' undo steps alike.
#include "TestSupport.h"
#include "TwinSides.h"
#include "control/VornaZxCtrl.h"
#include "documents/document/ContentLimits.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/PageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"
#include "objects/gdi/FileUtils.h"
#include "protocol/CmdOpenFile.h"
#include "protocol/CmdPaste.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

class ImportReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
        CVornaZxCtrl* left = m_window.Ctrl(kLeft);
        left->SetMessageBoxHandler([this](const CString& text) { m_messages.push_back(text); });
    }
    int Pages(Side side) { return m_window.Ctrl(side)->GetFrameList()->GetCount(); }
    // The left side opens the file as its open command does and tells the peer.
    BOOL Open(const CString& path) {
        CVornaZxCtrl* left = m_window.Ctrl(kLeft);
        left->m_strIdPrefix = NewGuidName();
        left->m_nIdCounter = 0;
        if (!left->OpenBoardFile(path, path))
            return FALSE;
        left->SendCommandAsPackage(
            new CCmdOpenFile(path, FileNameOf(path), path, left->m_strIdPrefix));
        return TRUE;
    }
    void ExpectSame() {
        EXPECT_TRUE(m_window.Relay()->RunUntilIdle());
        const twin::Difference d = twin::CompareDocuments(
            m_window.Ctrl(kLeft)->GetActiveDocument(), m_window.Ctrl(kRight)->GetActiveDocument());
        EXPECT_TRUE(d.what.isEmpty()) << d.what.toStdString();
    }
    bool Run(const QString& script) {
        CTwinScript runner(m_window);
        const bool ok = runner.Run(script, m_out.path());
        EXPECT_TRUE(ok) << runner.GetError().toStdString();
        return ok;
    }
    static CString Fixture(const char* name) {
        return CString::FromUtf8(vzxtest::TestDataPath(name));
    }

    CTwinWindow m_window;
    QTemporaryDir m_out;
    std::vector<CString> m_messages;
};

TEST_F(ImportReplay, DocumentsOpenAsTheSamePageOnBothSides) {
    for (const char* name :
         {"import/table.doc", "import/pictures.doc", "import/notes.rtf", "import/formatted.doc"}) {
        const int before = Pages(kLeft);
        ASSERT_TRUE(Open(Fixture(name))) << name;
        ExpectSame();
        EXPECT_EQ(Pages(kLeft), before + 1) << name;
        EXPECT_EQ(Pages(kRight), before + 1) << name;
    }
}

TEST_F(ImportReplay, AFileThatCannotBeReadAddsNoPageAndSaysWhy) {
    const CString path = MakeTempPath() + u".rtf";
    {
        QFile file(path.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1{\\fonttbl{\\f0 Arial");
    }
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].Find(u"not an RTF document"), -1);
    const CString doc = MakeTempPath() + u".doc";
    {
        QFile file(doc.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("neither Word nor RTF");
    }
    EXPECT_FALSE(Open(doc));
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].Find(u"not a Word document"), -1);
    EXPECT_EQ(Pages(kLeft), 1);
    ExpectSame();
    EXPECT_EQ(Pages(kRight), 1);
    DeleteFileForce(path);
    DeleteFileForce(doc);
}

// The peer hears the opened file's name, never where it lies on this side; a message about a
// file names the file itself (on the receiver too, whose copy lies in its private folder under
// another name) and says what went wrong.
TEST_F(ImportReplay, FilesAreNamedByTheirOwnNames) {
    CVornaZxCtrl* left = m_window.Ctrl(kLeft);
    CVornaZxCtrl* right = m_window.Ctrl(kRight);
    std::vector<CString> received;
    right->SetMessageBoxHandler([&received](const CString& text) { received.push_back(text); });
    const CString notes = Fixture("import/notes.rtf");
    left->SetOpenFileHandler([&notes](const CVornaZxCtrl::OpenFileRequest&, CString* path) {
        *path = notes;
        return TRUE;
    });
    left->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
    ExpectSame();
    EXPECT_EQ(left->GetActiveDocument()->GetPathName(), notes);
    EXPECT_EQ(right->GetActiveDocument()->GetPathName(), CString(u"notes.rtf"));

    // A file the receiver cannot read (sent here without the sender's own open).
    const CString broken = MakeTempPath() + u".rtf";
    {
        QFile file(broken.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1{\\fonttbl{\\f0 Arial");
    }
    left->SendCommandAsPackage(
        new CCmdOpenFile(broken, u"broken.rtf", u"broken.rtf", CString(u"9f1c-2e")));
    EXPECT_TRUE(m_window.Relay()->RunUntilIdle());
    EXPECT_EQ(received,
              std::vector<CString>{u"broken.rtf is not an RTF document that can be read, open "
                                   u"failure."});

    // A metafile the player refuses is neither protected nor unreadable.
    const CString picture = MakeTempPath() + u".wmf";
    {
        QFile file(picture.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, '\x7f'));
    }
    m_messages.clear();
    EXPECT_FALSE(Open(picture));
    EXPECT_EQ(m_messages, std::vector<CString>{FileNameOf(picture) +
                                               u" is damaged or too large to be shown as a "
                                               u"picture, open failure."});
    DeleteFileForce(broken);
    DeleteFileForce(picture);
}

// What a page cannot show is refused before it is read, on the side that opens or pastes it
// (which then sends nothing) and on the side that receives it, and the user is told.
TEST_F(ImportReplay, ContentBeyondWhatAPageShowsIsRefusedOnBothSides) {
    CVornaZxCtrl* left = m_window.Ctrl(kLeft);
    CVornaZxCtrl* right = m_window.Ctrl(kRight);
    std::vector<CString> received;
    right->SetMessageBoxHandler([&received](const CString& text) { received.push_back(text); });
    const auto write = [](const char16_t* extension, const QByteArray& bytes) {
        const CString path = MakeTempPath() + extension;
        QFile file(path.ToQString());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    const QByteArray tooManyChars(kMaxContentChars + 1, 'x');
    // Paper of an inch with lines of 72 points: one line a page, 600 pages.
    const QByteArray tooManyPages = "{\\rtf1\\paperw2880\\paperh1440\\margl360\\margr360"
                                    "\\margt360\\margb360\\fs144 " +
                                    QByteArray("x\\par ").repeated(600) + "}";
    struct Case {
        CString path;
        const char16_t* message;
    } cases[] = {
        {write(u".txt", tooManyChars), kTooMuchTextMessage},
        {write(u".rtf", "{\\rtf1 " + tooManyChars + "}"), kTooMuchTextMessage},
        {write(u".rtf", tooManyPages), kLongerThanThePagesMessage},
        {write(u".txt", QByteArray(static_cast<qsizetype>(kMaxTextFileBytes) + 1, ' ')),
         u"%s is larger than a page can hold (a text file of at most 4 MB), open failure."},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        EXPECT_FALSE(Open(c.path));
        CString expected;
        expected.Format(c.message, FileNameOf(c.path).GetString());
        EXPECT_EQ(m_messages, std::vector<CString>{expected}) << c.path.ToUtf8();
        DeleteFileForce(c.path);
    }
    EXPECT_EQ(Pages(kLeft), 1);
    ExpectSame();

    // Sent by a peer that did not refuse them: a file too large is not even unpacked, text
    // beyond the limit is not pasted.
    const CString big =
        write(u".txt", QByteArray(static_cast<qsizetype>(kMaxTextFileBytes) + 1, ' '));
    left->SendCommandAsPackage(new CCmdOpenFile(big, u"big.txt", u"big.txt", CString(u"9f1c-2e")));
    std::u16string text(kMaxContentChars + 1, u'x');
    text += u'\0';
    left->SendCommandAsPackage(new CCmdPaste(CCmdPaste::formatUnicodeText,
                                             reinterpret_cast<const BYTE*>(text.data()),
                                             static_cast<int>(text.size() * 2)));
    EXPECT_TRUE(m_window.Relay()->RunUntilIdle());
    EXPECT_EQ(received,
              (std::vector<CString>{u"收到的文件<big.txt>超过一页能容纳的大小，没有打开。",
                                    kTooMuchToPasteMessage}));
    EXPECT_EQ(Pages(kRight), 1);
    EXPECT_EQ(right->GetBoardPageSet()->GetCount(), 1);
    DeleteFileForce(big);

    // Another program's text on the clipboard: refused before the paste, nothing sent.
    m_messages.clear();
    QGuiApplication::clipboard()->setText(QString(kMaxContentChars + 1, QLatin1Char('y')));
    left->GetBoardPageSet()->Paste();
    EXPECT_EQ(m_messages, std::vector<CString>{kTooMuchToPasteMessage});
    EXPECT_EQ(left->GetBoardPageSet()->GetCount(), 1);
    // Lines that run past the last page: the paste is taken back.
    m_messages.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("x\n").repeated(30000));
    left->GetBoardPageSet()->Paste();
    EXPECT_EQ(m_messages, std::vector<CString>{kTooMuchToPasteMessage});
    EXPECT_EQ(left->GetBoardPageSet()->GetCount(), 1);
    EXPECT_TRUE(m_window.Relay()->RunUntilIdle());
    EXPECT_EQ(received.size(), 2u);
    ExpectSame();
}

// Line colour on selected framed text: the text-frame colour saves the undo step on both sides,
// so undoing it and the typing before it leaves the pages alike.
TEST_F(ImportReplay, FramedTextColourSavesOneUndoStepOnEachSide) {
    ASSERT_TRUE(Open(Fixture("import/notes.doc")));
    ExpectSame();
    ASSERT_TRUE(Run("type left typed \n"
                    "key left Down\n"
                    "key left Down\n"
                    "key left Home\n"
                    "key left End shift\n"
                    "relay\n"));
    ASSERT_TRUE(m_window.Ctrl(kLeft)->GetBoardPageSet()->HasTextSelection());
    ASSERT_TRUE(Run("command left 51040\n"
                    "relay\n"
                    "expect-same\n"
                    "command left 57643\n"
                    "relay\n"
                    "command left 57643\n"
                    "relay\n"
                    "expect-same\n"));
}

} // namespace
