// Stored forms of text blocks: golden bytes in the three schemas, round trips, and refusal of
// damaged records.
#include "FailedLoad.h"
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "objects/items/PageAttributes.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A character format record: face, 16-bit size, four single bytes of which the second is bold, and
// a 32-bit zero.
Bytes CharFormatBytes(std::u16string_view face, unsigned size = 210, BYTE bold = 0) {
    return Cat({WideStr(face), Le16(size), {0, bold, 0, 0}, Le32(0)});
}

// A paragraph format record takes 14 bytes: one each for alignment and spacing, then three 32-bit
// indents. The active flag test counts on that size to find its offset.
Bytes ParaFormatBytes(BYTE align, BYTE spacing, int first = 0, int left = 0, int right = 0) {
    return Cat({{align, spacing},
                Le32(static_cast<unsigned long>(first)),
                Le32(static_cast<unsigned long>(left)),
                Le32(static_cast<unsigned long>(right))});
}

const Bytes kTimes = CharFormatBytes(u"Times New Roman");
// Differs from the other two formats in size and weight as well as face, so a mix-up of formats
// shows in the comparisons.
const Bytes kArial = CharFormatBytes(u"Arial", 240, 1);
const Bytes kSong = CharFormatBytes(u"SimSun");

Bytes Char(unsigned kind, const Bytes& format, unsigned code) {
    return Cat({Le16(kind), format, Le16(code)});
}

// A paragraph or end mark as schemas 2 and 3 store it. Unlike a character it has no code; a name,
// two numbers and its own paragraph format follow the character format.
Bytes Mark2(unsigned kind, const Bytes& format, std::u16string_view name, const Bytes& para) {
    return Cat({Le16(kind), format, WideStr(name), Le32(4), Le32(1000), para});
}

// The elements of the stored block in schemas 2 and 3 (formats as records).
Bytes Elements(unsigned lastKind) {
    // Eight elements, at indexes 0 to 7, with the paragraph mark at 4. Only the kind of the last
    // one can be changed: 0xFF11 is the end of text, while 0xFF12 makes it a second paragraph mark
    // and leaves the block without an end.
    return Cat({Char(0xFF14, kArial, 'a'), Char(0xFF1A, kSong, 0x4E2D), Char(0xFF17, kArial, '1'),
                Char(0xFF18, kArial, '.'),
                Mark2(0xFF12, kArial, u"m1", ParaFormatBytes(3, 1, 100, 200, 300)),
                Char(0xFF13, kTimes, ' '), Char(0xFF1E, kSong, 0xFF0C),
                Mark2(lastKind, kTimes, u"m2", ParaFormatBytes(1, 0))});
}

// Schema 2: a paragraph "a中1." (Latin letter, CJK character, digit, full stop), a paragraph
// break, then " ，" and the end of text; caret 1, anchor 3, not active.
Bytes Schema2Block(unsigned count = 8, int caret = 1, BYTE level = 0, unsigned lastKind = 0xFF11,
                   std::u16string_view caretBlock = u"blk") {
    // Each parameter replaces one field and leaves the rest valid, so a refused record has a
    // single known cause. The count is written as given and does not change how many elements
    // follow, which is how the tests get counts that disagree with the data.
    return Cat({kTimes,
                ParaFormatBytes(1, 2),
                Le32(static_cast<unsigned long>(caret)),
                WideStr(caretBlock),
                Le32(3),
                WideStr(u"blk"),
                Le32(0),
                WideStr(u"blk"),
                {level},
                Le32(count),
                Elements(lastKind)});
}

TEST(TextBlockStore, Schema2GoldenRoundTrip) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    const Bytes golden = Schema2Block();
    // Load must use up the record exactly, because in a larger archive a leftover byte would be
    // read as the start of whatever comes next.
    LoadBytes(golden, [&](CArchive& ar) {
        block.Load(ar, 2);
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    });
    EXPECT_EQ(block.GetName(), CString(u"blk"));
    EXPECT_EQ(Kinds(block), "Letter Cjk Digit FullStop Paragraph Space CjkClosing EndOfText");
    EXPECT_EQ(block.GetCaret(), CTextPosition(1, u"blk"));
    EXPECT_EQ(block.GetAnchor(), CTextPosition(3, u"blk"));
    EXPECT_EQ(block.GetParaFormat().m_nLineSpacing, 2);
    // The cast relies on index 4 being the Paragraph in the list of kinds above. The mark was
    // stored with alignment 3 and right indent 300, unlike the block's own 1 and 0, so these
    // checks tell the two paragraph formats apart.
    const auto* mark = static_cast<CParagraphMark*>(block.GetElement(4));
    EXPECT_EQ(mark->GetName(), CString(u"m1"));
    EXPECT_EQ(mark->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(mark->GetParaFormat().m_nRightIndent, 300);
    EXPECT_EQ(block.GetElement(0)->GetFormat().m_strFace, CString(u"Arial"));
    EXPECT_EQ(block.GetElement(0)->GetFormat().m_nSize, 240);
    EXPECT_EQ(doc.GetPageAttributes()->GetActiveText(), nullptr);

    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { block.Store(ar, 2); })), Hex(golden));
}

TEST(TextBlockStore, NeverPlacedCaretLoads) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    // Index 7 is the end mark, the last place a caret can have among eight elements.
    // DamagedRecordsAreRefused shows index 8 being turned away.
    LoadBytes(Schema2Block(8, 7, 0, 0xFF11, u""), [&](CArchive& ar) { block.Load(ar, 2); });
    EXPECT_EQ(block.GetCaret(), CTextPosition(7, u""));
}

TEST(TextBlockStore, Schema2ActiveFlagMakesTheBlockActive) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    Bytes golden = Schema2Block();
    // The active flag follows caret (4 + 9 bytes) and anchor after the two formats.
    const size_t flagAt = kTimes.size() + 14 + 2 * (4 + WideStr(u"blk").size());
    // The flag is 32 bits with the low byte first, so this one byte makes it 1. Its offset is 14
    // for the paragraph format plus 2 * 13 for caret and anchor, 40 bytes after the character
    // format.
    golden[flagAt] = 1;
    LoadBytes(golden, [&](CArchive& ar) { block.Load(ar, 2); });
    EXPECT_EQ(doc.GetPageAttributes()->GetActiveText(), &block);
    // The block is still the page's active text, so the flag must be written back as 1.
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { block.Store(ar, 2); })), Hex(golden));
}

TEST(TextBlockStore, Schema1GoldenUsesFormatIndexes) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    LoadBytes(Schema2Block(), [&](CArchive& ar) { block.Load(ar, 2); });
    // Schema 1 stores an element's format as an index into the document's table, so the formats
    // have to be registered before storing. Equal formats share an entry: eight elements need only
    // three.
    block.RegisterFormats(0);
    // Registration order: Arial (letter), SimSun, Times (the space; the end mark is Times too).
    ASSERT_EQ(doc.GetFormatTable()->GetCount(), 3);
    const Bytes marks1 = Cat({Le16(0xFF12), Le32(0), WideStr(u"m1"), Le32(4), Le32(1000),
                              Bytes(16, 0), ParaFormatBytes(3, 1, 100, 200, 300)});
    // The block's default character format is still a full record here; only the elements use
    // indexes. Schema 1 also has no active flag: the block's name directly follows the anchor.
    const Bytes golden = Cat({kTimes,
                              Bytes(32, 0),
                              ParaFormatBytes(1, 2),
                              Le32(1),
                              WideStr(u"blk"),
                              Le32(3),
                              WideStr(u"blk"),
                              WideStr(u"blk"),
                              {0},
                              Le32(8),
                              Cat({Le16(0xFF14), Le32(0), Le16('a')}),
                              Cat({Le16(0xFF1A), Le32(1), Le16(0x4E2D)}),
                              Cat({Le16(0xFF17), Le32(0), Le16('1')}),
                              Cat({Le16(0xFF18), Le32(0), Le16('.')}),
                              marks1,
                              Cat({Le16(0xFF13), Le32(2), Le16(' ')}),
                              Cat({Le16(0xFF1E), Le32(1), Le16(0xFF0C)}),
                              Cat({Le16(0xFF11), Le32(2), WideStr(u"m2"), Le32(4), Le32(1000),
                                   Bytes(16, 0), ParaFormatBytes(1, 0)})});
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { block.Store(ar, 1); })), Hex(golden));

    // Read back against the same document: formats return through the table; caret and
    // anchor go to index 0.
    CTextBlock back(&doc, nullptr);
    LoadBytes(golden, [&](CArchive& ar) {
        back.Load(ar, 1);
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    });
    EXPECT_EQ(back.GetName(), CString(u"blk"));
    EXPECT_EQ(back.GetCaret(), CTextPosition(0, u"blk"));
    EXPECT_EQ(back.GetAnchor(), CTextPosition(0, u"blk"));
    EXPECT_EQ(static_cast<CParagraphMark*>(back.GetElement(4))->GetName(), CString(u"m1"));
    // Compares the formats themselves, so a stored index that led to the wrong table entry would
    // show up here with its element's number.
    for (int i = 0; i < block.GetCount(); ++i)
        EXPECT_TRUE(back.GetElement(i)->GetFormat() == block.GetElement(i)->GetFormat()) << i;
}

TEST(TextBlockStore, Schema3GoldenKeepsOwnNames) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    LoadBytes(Schema2Block(), [&](CArchive& ar) { block.Load(ar, 2); });
    // Schema 3 leaves out caret, anchor and active flag: the two formats are followed directly by
    // name, level, count and elements. The elements are the same bytes as in schema 2.
    const Bytes golden =
        Cat({kTimes, ParaFormatBytes(1, 2), WideStr(u"blk"), {0}, Le32(8), Elements(0xFF11)});
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { block.Store(ar, 3); })), Hex(golden));

    CTextBlock pasted(&doc, nullptr);
    // Taken before the load, as the point is that loading does not replace it with the stored
    // "blk".
    const CString ownName = pasted.GetName();
    LoadBytes(golden, [&](CArchive& ar) {
        pasted.Load(ar, 3);
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    });
    EXPECT_EQ(pasted.GetName(), ownName);
    EXPECT_EQ(ownName.GetLength(), 36);
    // With no caret in the record, both positions go to index 0, and they must carry the block's
    // own name rather than the stored one.
    EXPECT_EQ(pasted.GetCaret(), CTextPosition(0, ownName));
    EXPECT_EQ(pasted.GetAnchor(), pasted.GetCaret());
    // Marks inside the block follow the same rule, so a pasted paragraph does not share the name
    // of the one it was copied from.
    EXPECT_NE(static_cast<CParagraphMark*>(pasted.GetElement(4))->GetName(), CString(u"m1"));
    EXPECT_EQ(Kinds(pasted), Kinds(block));
}

// An element stored on its own after its kind (as undo steps store them) gives the bytes the
// block stores for it, which the golden tests pin, in every schema.
TEST(TextBlockStore, AnElementStoredOnItsOwnMatchesTheBlocksRecord) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    LoadBytes(Schema2Block(), [&](CArchive& ar) { block.Load(ar, 2); });
    // Needed for the schema 1 pass, which writes indexes into the format table.
    block.RegisterFormats(0);
    for (int schema = 1; schema <= 3; ++schema) {
        for (int i = 0; i < block.GetCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "schema " << schema << ", element " << i);
            CInlineElement* element = block.GetElement(i);
            EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) {
                          ar << element->GetKind();
                          element->Store(ar, schema);
                      })),
                      Hex(StoreBytes([&](CArchive& ar) { element->StoreWithKind(ar, schema); })));
        }
    }
}

TEST(TextBlockStore, LatinFacesAndWingdingsCodesOnCopyLoads) {
    TestDoc doc;
    const Bytes lucida = CharFormatBytes(u"Lucida Sans Unicode");
    const Bytes wing = CharFormatBytes(u"wingdings");
    for (int schema : {2, 3}) {
        SCOPED_TRACE(schema);
        CElementBlock block(&doc, nullptr, 0);
        // An element block's record starts at its name, without the formats and positions of a
        // text block, and it loads without an end mark.
        const Bytes record =
            Cat({WideStr(u"g"), {0}, Le32(2), Char(0xFF14, lucida, 'a'), Char(0xFF21, wing, 0x4A)});
        LoadBytes(record, [&](CArchive& ar) { block.Load(ar, schema); });
        const auto* letter = static_cast<CCharElement*>(block.GetElement(0));
        const auto* symbol = static_cast<CCharElement*>(block.GetElement(1));
        // Only schema 3 replaces the face; schema 2 must return what was stored.
        EXPECT_EQ(letter->GetFormat().m_strFace,
                  CString(schema == 3 ? u"Times New Roman" : u"Lucida Sans Unicode"));
        // Schema 3 moves the symbol's code up by 0x300, from 0x4A to 0x34A. The face is written in
        // lower case here, so recognising it must not depend on case.
        EXPECT_EQ(symbol->GetCode(), schema == 3 ? 0x34A : 0x4A);
        if (schema == 3) {
            // Loading the stored copy again keeps the symbol in the Wingdings range.
            const Bytes again = StoreBytes([&](CArchive& ar) { block.Store(ar, 3); });
            CElementBlock second(&doc, nullptr, 0);
            LoadBytes(again, [&](CArchive& ar) { second.Load(ar, 3); });
            // A second shift would give 0x64A, so a code already in the range has to stay as it
            // is.
            EXPECT_EQ(static_cast<CCharElement*>(second.GetElement(1))->GetCode(), 0x34A);
        }
    }
}

TEST(TextBlockStore, DamagedRecordsAreRefused) {
    const Bytes good = Schema2Block();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The paragraph format follows the character format, so its first byte, the alignment, sits at
    // kTimes.size().
    Bytes badAlign = good;
    badAlign[kTimes.size()] = 9; // the block's paragraph alignment
    // Most cases change one argument of the valid record. With a count of 7 the elements read are
    // 0 to 6, so the last is the closing comma and not the end mark. A last kind of 0xFF12 reads
    // all eight but also ends without one. A caret of 8 is one past the end mark at 7.
    const Case cases[] = {
        {"unknown element kind", Schema2Block(8, 1, 0, 0xFF1F)},
        {"compound kind without a class here", Schema2Block(8, 1, 0, 0xFF70)},
        {"level above the maximum", Schema2Block(8, 1, 4)},
        {"caret beyond the elements", Schema2Block(8, 8)},
        {"negative caret", Schema2Block(8, -1)},
        {"caret in a block that is not there", Schema2Block(8, 1, 0, 0xFF11, u"other")},
        {"no end-of-text mark last", Schema2Block(8, 1, 0, 0xFF12)},
        {"count larger than the data", Schema2Block(0x7FFFFFFF)},
        {"negative count", Schema2Block(0xFFFFFFFF)},
        {"count smaller than the data leaves no end mark", Schema2Block(7)},
        {"bad paragraph alignment", badAlign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDoc doc;
        CTextBlock block(&doc, nullptr);
        EXPECT_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { block.Load(ar, 2); }),
                     CArchiveException);
    }
    // Every truncation fails cleanly.
    for (size_t n = 0; n < good.size(); ++n) {
        // Lengths run from 0 to one byte short of the full record, so the cut falls inside every
        // field and between all of them. A fresh document keeps one failed load from affecting the
        // next.
        TestDoc doc;
        CTextBlock block(&doc, nullptr);
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { block.Load(ar, 2); }), CArchiveException)
            << n;
    }
}

// A block holding "ab" keeps its elements, formats, name and caret when a record is refused for
// its missing end mark or its caret; so does a box block, which must keep its end mark.
TEST(TextBlockStore, RefusedBlockRecordsChangeNothing) {
    TestDoc doc;
    // Text, caret and size all differ from those in the refused records, so anything a failed load
    // left behind changes the stored bytes. The blocks refer to doc, which has to outlive them.
    const auto holdingAb = [&] {
        auto block = std::make_unique<CTextBlock>(&doc, nullptr);
        AppendText(*block, u"ab");
        block->SetCaret(CTextPosition(1, block->GetName()));
        block->ChangeCharFormat().m_nSize = 300;
        return block;
    };
    // Both records are complete and break a rule about the block as a whole, so the refusal can
    // come after all the elements have been read. That is the hardest moment to leave the block
    // untouched.
    for (const Bytes& refused : {Schema2Block(8, 1, 0, 0xFF12), Schema2Block(8, 8)}) {
        auto block = holdingAb();
        // Schema 2 is used for the comparison because it holds the most: formats, caret, anchor,
        // active flag, name and elements.
        const Bytes before = StoreBytes([&](CArchive& ar) { block->Store(ar, 2); });
        EXPECT_THROW(LoadBytes(refused, [&](CArchive& ar) { block->Load(ar, 2); }),
                     CArchiveException);
        EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { block->Store(ar, 2); })), Hex(before));
        EXPECT_EQ(Kinds(*block), "Letter Letter EndOfText");
    }
    for (int schema : {2, 3}) {
        SCOPED_TRACE(schema);
        // The three parts are how to make a block, how to load it and how to store it; the schema
        // is captured by value in the last two.
        StoredForm<CTextBlock> form{holdingAb,
                                    [schema](CTextBlock& b, CArchive& ar) { b.Load(ar, schema); },
                                    [schema](CTextBlock& b, CArchive& ar) { b.Store(ar, schema); }};
        const Bytes golden = schema == 2 ? Schema2Block()
                                         : Cat({kTimes,
                                                ParaFormatBytes(1, 2),
                                                WideStr(u"blk"),
                                                {0},
                                                Le32(8),
                                                Elements(0xFF11)});
        ExpectFailedLoadsChangeNothing(form, golden);
    }

    // A box block goes through the same check by way of CTextBlock references. Its record puts
    // three 32-bit numbers ahead of the block's, and they differ from the numbers the box is built
    // with, so one kept from a failed load can be noticed.
    StoredForm<CTextBlock> box{[&] {
                                   auto b = std::make_unique<CBoxTextBlock>(
                                       &doc, nullptr, CBoxTextBlock::typeTextBox, 2000, 1000, 1);
                                   b->InsertText(u"xy", b->GetCharFormat(), u"SimSun",
                                                 u"Times New Roman");
                                   return std::unique_ptr<CTextBlock>(std::move(b));
                               },
                               [](CTextBlock& b, CArchive& ar) { b.Load(ar, 2); },
                               [](CTextBlock& b, CArchive& ar) { b.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(box, Cat({Le32(3000), Le32(500), Le32(400), Schema2Block()}));
}

TEST(TextBlockStore, FailedElementLoadLeavesTheBlockUnchanged) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    AppendText(block, u"ab");
    const CString name = block.GetName();
    // The name, level 1 and one good letter come before the unknown kind 0xFF1F. Load has
    // therefore read valid values by the time it fails, and none of them may reach the block.
    const Bytes bad =
        Cat({WideStr(u"other"), {1}, Le32(2), Char(0xFF14, kTimes, 'x'), Le16(0xFF1F)});
    EXPECT_THROW(LoadBytes(bad, [&](CArchive& ar) { block.Load(ar, 2); }), CArchiveException);
    EXPECT_EQ(block.GetName(), name);
    EXPECT_EQ(block.GetLevel(), 0);
    EXPECT_EQ(Kinds(block), "Letter Letter EndOfText");
}

} // namespace
