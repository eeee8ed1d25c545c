// Inline groups, text frames and picture elements: one-line layout on a shared baseline, the
// frame's room around its group, stored records and damaged ones, pictures from
// the image store (the clipboard path rule included), drawing, HTML and the text-frame
// operations of a text block.
#include "FailedLoad.h"
#include "TestCanvas.h"
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "documents/export/HtmlWriter.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageStore.h"
#include "platform/MemFile.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TextMeasure.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// An element of a fixed size.
struct Fixed : CInlineElement {
    // The wanted sizes go into fields of their own, and Measure copies them into the measured
    // ones, so a group that measures its elements again gets the same numbers.
    Fixed(CBoardObject* parent, int w, int h, int a) : CInlineElement(nullptr, parent) {
        width = w;
        height = h;
        ascent = a;
        SetKind(kElemLetter);
    }
    void Measure() override {
        m_nWidth = width;
        m_nHeight = height;
        m_nAscent = ascent;
    }
    int width, height, ascent;
};

// Face and size are spelled out so that the tests below do not depend on the defaults of
// CCharFormat.
CCharFormat Plain() {
    CCharFormat f;
    f.m_strFace = u"Times New Roman";
    f.m_nSize = 210;
    return f;
}

// A frame in a box block, its group holding the given text.
struct FrameFixture {
    // The frame is filled before it moves into the block, and its pointer is taken first because
    // the block owns it afterwards. The start mark has to be element 0 of the group, so with "ab"
    // the elements are start mark, a, b and end mark.
    explicit FrameFixture(std::u16string_view text = u"ab")
        : block(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1) {
        AppendText(block, u"xy", Plain());
        auto element = std::make_unique<CTextFrameElement>(&doc, &block);
        frame = element.get();
        frame->SetFormat(Plain());
        CInlineGroup* group = frame->CreateGroup();
        group->Add(std::make_unique<CGroupStartMark>(&doc, group));
        AppendText(*group, text, Plain());
        block.InsertAt(1, std::move(element)); // x [frame] y
    }
    CInlineGroup* Group() { return frame->GetGroup(); }

    // The document is declared before the block because members are built in this order and
    // destroyed in reverse: the block holds a pointer to the document and must go first.
    TestDoc doc;
    CBoxTextBlock block;
    CTextFrameElement* frame;
};

// A picture file of the given size in pixels, red, outside our private folder.
CString PictureFile(QTemporaryDir& dir, int cx, int cy) {
    QImage image(cx, cy, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.path() + "/picture.bmp";
    image.save(path, "BMP");
    return CString::FromQString(path);
}

} // namespace

TEST(InlineGroup, OneLineOnASharedBaseline) {
    CInlineGroup group(nullptr, nullptr, 1);
    group.Add(std::make_unique<Fixed>(&group, 100, 200, 150));
    group.Add(std::make_unique<Fixed>(&group, 50, 300, 300));
    group.Add(std::make_unique<Fixed>(&group, 30, 100, 50));
    group.Measure();
    // The widths add up, 100 + 50 + 30 = 180. The largest ascent, 300, sets the baseline, and the
    // greatest depth below it is added to get the height.
    EXPECT_EQ(group.m_nWidth, 180);
    EXPECT_EQ(group.m_nAscent, 300);
    EXPECT_EQ(group.m_nHeight, 350); // 300 above the baseline, 50 below (the first element)
    group.SetPosition(10, 20);
    // An element's top is the group's top plus the group's ascent less its own: 20 + 300 - 150 =
    // 170 for the first and 20 + 300 - 50 = 270 for the third. Each x continues where the previous
    // element ends.
    const struct { int x, y; } places[] = {{10, 170}, {110, 20}, {160, 270}};
    for (int i = 0; i < 3; ++i) {
        const CInlineElement* e = group.GetElement(i);
        EXPECT_EQ(e->m_x, places[i].x) << i;
        EXPECT_EQ(e->GetY(), places[i].y) << i;
        EXPECT_EQ(e->GetLineTop(), 20);
        EXPECT_EQ(e->m_nLineHeight, 350);
        EXPECT_EQ(e->m_nSelWidth, e->m_nWidth);
    }
}

TEST(InlineGroup, EmptyGroupsAndCompressedMarks) {
    TestDoc doc;
    CInlineGroup empty(&doc, nullptr, 1);
    empty.InitEmpty(Plain());
    EXPECT_EQ(Kinds(empty), "GroupStart EndOfText");
    empty.Measure();
    EXPECT_GT(empty.m_nWidth, 0);
    // The width of an empty group comes from its start mark: half the font height, so that a group
    // without text still takes up room.
    EXPECT_EQ(empty.m_nWidth, empty.GetElement(0)->GetFontHeight() / 2);

    CInlineGroup group(&doc, nullptr, 1);
    group.Add(std::make_unique<CGroupStartMark>(&doc, &group));
    // After the start mark the elements are 1 and 2 the opening marks, 3 the letter, 4 and 5 the
    // closing marks. Of two adjoining marks the one on the inner side, next to the letter, is
    // halved.
    AppendText(group, u"「「x」」", Plain());
    group.MeasureElements();
    const int full = group.GetElement(1)->m_nWidth;
    // Guards the comparisons below, which would also hold if the marks measured zero.
    EXPECT_GT(full, 100);
    EXPECT_EQ(group.GetElement(2)->m_nWidth, full / 2); // the second opening mark
    EXPECT_EQ(group.GetElement(4)->m_nWidth, full / 2); // the first of two closing marks
    EXPECT_EQ(group.GetElement(5)->m_nWidth, full);
}

TEST(TextFrame, RoomAroundTheGroupByStyle) {
    // The group is 500 by 250 with ascent 200. Styles 8 and 1 add 170 on either side and 190 above
    // and below: 500 + 340 = 840, 250 + 380 = 630, ascent 200 + 190 = 390. Style 2 adds 105 to the
    // width, with 105 / 2 = 52 of it on the left, and 105 to the height, all of it below, so its
    // ascent stays 200.
    const struct {
        int style;
        int width, height, ascent; // of the frame
        int groupX, groupY;        // relative to the frame
    } cases[] = {
        {8, 840, 630, 390, 170, 190}, {1, 840, 630, 390, 170, 190}, {2, 605, 355, 200, 52, 0}};
    for (const auto& c : cases) {
        CTextFrameElement frame(nullptr, nullptr);
        frame.SetStyle(c.style);
        // CreateGroup runs before the arguments are evaluated, as C++17 orders a member call, so
        // GetGroup already returns the new group as the parent.
        frame.CreateGroup()->Add(std::make_unique<Fixed>(frame.GetGroup(), 500, 250, 200));
        frame.Measure();
        EXPECT_EQ(frame.m_nWidth, c.width) << c.style;
        EXPECT_EQ(frame.m_nHeight, c.height) << c.style;
        EXPECT_EQ(frame.m_nAscent, c.ascent) << c.style;
        frame.SetPosition(1000, 2000);
        EXPECT_EQ(frame.GetGroup()->m_x, 1000 + c.groupX) << c.style;
        EXPECT_EQ(frame.GetGroup()->m_y, 2000 + c.groupY) << c.style;
        // Placing the frame has to carry through the group to its elements; moving the group alone
        // would leave the text at its old place.
        EXPECT_EQ(frame.GetGroup()->GetElement(0)->m_x, 1000 + c.groupX);
    }
}

TEST(TextFrame, DrawsItsFrameAndText) {
    FrameFixture f(u"W");
    f.frame->SetStyle(1);
    f.frame->SetColor(RGB(255, 0, 0));
    // A box this wide keeps the text on one line, so the frame's position does not depend on where
    // a line would break.
    f.block.SetBoxSize(100000, f.block.GetBoxHeight());
    f.block.Layout(0);
    Canvas canvas(300, 100);
    CTextMeasure measure(&f.doc, &canvas.dc);
    f.block.Draw(&canvas.dc, 1.0, 0, 0, 0, &measure);
    measure.Restore(&canvas.dc);
    // Positions are in twips, 15 to the pixel at scale 1. The outline stands two pixels inside the
    // frame's left and right edges but right at its top and bottom, hence the different sums.
    const int left = f.frame->m_x / 15 + 2;
    const int right = (f.frame->m_x + f.frame->m_nWidth) / 15 - 2;
    const int top = f.frame->GetY() / 15;
    const int bottom = (f.frame->GetY() + f.frame->m_nHeight) / 15;
    // The outline in the frame colour on all four sides, the text inside, white outside.
    EXPECT_EQ(canvas.At(left, (top + bottom) / 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(right - 1, (top + bottom) / 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At((left + right) / 2, top), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At((left + right) / 2, bottom - 1), RGB(255, 0, 0));
    // The area within the outline, less its white pixels, leaves the pixels the letter drew. The
    // last two arguments of Count are edges that are not counted themselves, which matches the two
    // subtracted from width and height.
    const int inside = (right - left - 2) * (bottom - top - 2);
    EXPECT_GT(inside - canvas.Count(RGB(255, 255, 255), left + 1, top + 1, right - 1, bottom - 1),
              10);
    EXPECT_EQ(canvas.At(left - 2, (top + bottom) / 2), RGB(255, 255, 255));
}

TEST(TextFrame, PositionsInsideTheGroup) {
    FrameFixture f(u"ab");
    f.block.SetBoxSize(100000, f.block.GetBoxHeight());
    f.block.Layout(0);
    // Element 0 of the group is its start mark, so b is element 2 and the position after it is 3.
    const CInlineElement* b = f.Group()->GetElement(2);
    CTextPosition hit;
    // A point in the right half of b lies after it; the frame's block is the group.
    ASSERT_TRUE(f.block.HitTestElements(b->m_x + b->m_nWidth - 1, b->GetY() + 1, &hit));
    EXPECT_EQ(hit, CTextPosition(3, f.Group()->GetName()));
    // A point in the frame's margin finds the nearest group position.
    ASSERT_TRUE(f.frame->HitTest(f.frame->m_x + 1, f.frame->GetY() + 1, &hit));
    EXPECT_EQ(hit.m_strBlock, f.Group()->GetName());
    // A position names its block, so the outer block finds the nested group by that name,
    // searching down through the frame.
    EXPECT_EQ(f.block.FindBlock(CTextPosition(0, f.Group()->GetName())), f.Group());
    // Formats reach the group's elements; the Latin face rule still holds inside.
    f.block.ApplyFormat(4, u"", 0, 0, 1, 0, 0, 0);
    // One call on the outer block has to change the frame's own format and those of the elements
    // in its group, which are stored separately.
    EXPECT_EQ(f.frame->GetFormat().m_bBold, 1);
    EXPECT_EQ(f.Group()->GetElement(1)->GetFormat().m_bBold, 1);
}

TEST(TextFrame, StoredRecordRoundTrip) {
    FrameFixture f(u"ab");
    f.frame->SetStyle(5);
    f.frame->SetLinkKind(2);
    f.frame->SetLinkTarget(u"http://example.org/");
    f.frame->SetSecondKind(7);
    f.frame->SetSecondText(u"s");
    f.frame->SetColor(0x123456);
    // The expected bytes are put together from separately stored parts: format, 32-bit style, link
    // kind and target, second kind and text, colour, and last the group. Distinct values in the
    // fields make a swapped pair visible.
    const Bytes record = StoreBytes([&](CArchive& ar) { f.frame->Store(ar, 2); });
    const Bytes format = StoreBytes([&](CArchive& ar) { f.frame->GetFormat().Store(ar, 2); });
    const Bytes group = StoreBytes([&](CArchive& ar) { f.Group()->Store(ar, 2); });
    EXPECT_EQ(record, Cat({format, Le32(5), Le16(2), WideStr(u"http://example.org/"), Le16(7),
                           WideStr(u"s"), Le32(0x123456), group}));

    // Through the factory, inside a stored block; schema 2 keeps the group's name.
    const Bytes stored = StoreBytes([&](CArchive& ar) { f.block.Store(ar, 2); });
    CBoxTextBlock loaded(&f.doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
    LoadBytes(stored, [&](CArchive& ar) { loaded.Load(ar, 2); });
    // The kinds are asserted first because the cast below is valid only if element 1 really is a
    // frame.
    ASSERT_EQ(Kinds(loaded), "Letter TextFrame Letter EndOfText");
    auto* copy = static_cast<CTextFrameElement*>(loaded.GetElement(1));
    EXPECT_EQ(copy->GetStyle(), 5);
    EXPECT_EQ(copy->GetLinkTarget().Str(), u"http://example.org/");
    EXPECT_EQ(copy->GetSecondText().Str(), u"s");
    EXPECT_EQ(copy->GetColor(), 0x123456u);
    EXPECT_EQ(Kinds(*copy->GetGroup()), "GroupStart Letter Letter EndOfText");
    // The loaded group must point to its new frame, not to the one it was stored from.
    EXPECT_EQ(copy->GetGroup()->GetParentObject(), copy);
    EXPECT_EQ(copy->GetGroup()->GetLevel(), 1);
    // Storing the loaded block again gives identical bytes, which also proves that the names were
    // kept, since they are part of the record.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Store(ar, 2); }), stored);
    // Schema 3 gives the group a fresh name.
    CBoxTextBlock pasted(&f.doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
    LoadBytes(StoreBytes([&](CArchive& ar) { f.block.Store(ar, 3); }),
              [&](CArchive& ar) { pasted.Load(ar, 3); });
    const auto* fresh = static_cast<CTextFrameElement*>(pasted.GetElement(1));
    // Positions find a block by its name, so a pasted copy that kept the name could not be told
    // apart from its source in the same document.
    EXPECT_NE(fresh->GetGroup()->GetName().Str(), f.Group()->GetName().Str());
}

TEST(TextFrame, DamagedRecordsChangeNothing) {
    FrameFixture f(u"ab");
    const Bytes record = StoreBytes([&](CArchive& ar) { f.frame->Store(ar, 2); });
    const Bytes format = StoreBytes([&](CArchive& ar) { f.frame->GetFormat().Store(ar, 2); });
    // The group begins after the format, the 4-byte style, the 2-byte link kind and its empty
    // target, the 2-byte second kind and its empty text, and the 4-byte colour. A change to the
    // frame's record has to be followed here, or the patches hit other fields.
    const size_t groupStart =
        format.size() + 4 + 2 + WideStr(u"").size() + 2 + WideStr(u"").size() + 4;
    // The group record: name, level, count, then the start mark's type code.
    const size_t firstType = groupStart + WideStr(f.Group()->GetName().Str()).size() + 1 + 4;
    const size_t count = firstType - 4;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"group without its start mark", Patch(record, firstType, Le16(kElemLetter))},
        {"group count past the data", Patch(record, count, Le32(1000))},
        {"group without its end mark", Patch(record, count, Le32(2))},
    };
    for (const Case& c : cases) {
        CTextFrameElement target(&f.doc, &f.block);
        target.SetStyle(3);
        target.ChangeFormat().m_nSize = 999;
        // The pointer is compared after the failed load: a load that built its new group in place
        // of the old one would leave a different group here.
        CInlineGroup* kept = target.CreateGroup();
        EXPECT_NE(LoadFailure(c.bytes, [&](CArchive& ar) { target.Load(ar, 2); }),
                  CArchiveException::none)
            << c.what;
        EXPECT_EQ(target.GetStyle(), 3) << c.what;
        EXPECT_EQ(target.GetFormat().m_nSize, 999) << c.what;
        EXPECT_EQ(target.GetGroup(), kept) << c.what;
    }
    // The frame gets a complete empty group, start and end mark included, so that it can be stored
    // and compared as a valid record of its own.
    StoredForm<CTextFrameElement> form{[&] {
                                           auto frame = std::make_unique<CTextFrameElement>(
                                               &f.doc, &f.block);
                                           frame->SetStyle(3);
                                           frame->SetLinkTarget(u"kept");
                                           frame->CreateGroup()->InitEmpty(Plain());
                                           return frame;
                                       },
                                       [](CTextFrameElement& e, CArchive& ar) { e.Load(ar, 2); },
                                       [](CTextFrameElement& e, CArchive& ar) { e.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(form, record);
}

TEST(TextFrame, NestingDepthIsLimited) {
    // Frames inside the groups of frames, depth deep, in a top-level block.
    auto nested = [](TestDoc& doc, CElementBlock& block, int depth) {
        CElementBlock* into = &block;
        for (int i = 0; i < depth; ++i) {
            auto frame = std::make_unique<CTextFrameElement>(&doc, into);
            CInlineGroup* group = frame->CreateGroup();
            group->InitEmpty(Plain());
            // After a group's start mark; first in the block.
            into->InsertAt(into == &block ? 0 : 1, std::move(frame));
            into = group;
        }
    };
    // The deepest nesting allowed must load and one level more must be refused. Both depths can be
    // built and stored; the limit is applied on loading, where each group is read from within the
    // one around it.
    for (int depth : {CInlineGroup::kMaxNesting, CInlineGroup::kMaxNesting + 1}) {
        TestDoc doc;
        CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 1000, 1000, 1);
        nested(doc, block, depth);
        const Bytes stored = StoreBytes([&](CArchive& ar) { block.Store(ar, 2); });
        CBoxTextBlock loaded(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
        const auto failure = LoadFailure(stored, [&](CArchive& ar) { loaded.Load(ar, 2); });
        EXPECT_EQ(failure, depth > CInlineGroup::kMaxNesting ? CArchiveException::badClass
                                                             : CArchiveException::none)
            << depth;
    }
}

TEST(PictureElement, SizeFromTheFileAndStoredRecords) {
    QTemporaryDir dir;
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    CPictureElement picture(&doc, &block, PictureFile(dir, 100, 50), CString());
    // 100 pixels are 1500 twips and the element adds 105 of room after the picture, giving 1605.
    // The height is 50 * 15 = 750 without an addition, and the ascent equals it, so the picture
    // stands on the baseline.
    EXPECT_EQ(picture.m_nWidth, 1605);
    EXPECT_EQ(picture.m_nHeight, 750);
    EXPECT_EQ(picture.m_nAscent, 750);
    EXPECT_EQ(picture.GetTransparent(), 1);
    ASSERT_NE(doc.GetImageStore()->FindInfo(picture.GetImageId()), nullptr);

    // The generated id is replaced by a fixed one so that the bytes can be written down. The store
    // does not know "pic", which is why the clipboard form below ends in an empty path.
    picture.SetImageId(u"pic");
    const Bytes format = StoreBytes([&](CArchive& ar) { picture.GetFormat().Store(ar, 2); });
    // The part shared by the three schemas: image id, width, height, ascent and the transparent
    // flag.
    const Bytes common = Cat({WideStr(u"pic"), Le32(1605), Le32(750), Le32(750), Le32(1)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { picture.Store(ar, 2); }), Cat({format, common}));
    const Bytes index = Le32(0); // the format's index in the document's table
    // The table was empty, so this format becomes entry 0, the index that the schema 1 record
    // holds in place of the format itself. Four more 32-bit zeros end that record.
    doc.GetFormatTable()->AddUnique(picture.GetFormat());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { picture.Store(ar, 1); }),
              Cat({index, common, Le32(0), Le32(0), Le32(0), Le32(0)}));
    // The clipboard form names the private copy; "" when the store has no such entry.
    const Bytes format3 = StoreBytes([&](CArchive& ar) { picture.GetFormat().Store(ar, 3); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { picture.Store(ar, 3); }),
              Cat({format3, common, WideStr(u"")}));

    CPictureElement fixed(&doc, &block, u"id", 300, 200);
    EXPECT_EQ(fixed.m_nAscent, 200);
    // The constructor brings sizes into range, -5 to 0 and one above the limit down to the limit,
    // whereas a load refuses such values.
    CPictureElement clamped(&doc, &block, u"id", -5, CPictureElement::kMaxSize + 1);
    EXPECT_EQ(clamped.m_nWidth, 0);
    EXPECT_EQ(clamped.m_nHeight, CPictureElement::kMaxSize);
}

TEST(PictureElement, PastedPicturesAndThePrivateFolderRule) {
    QTemporaryDir dir;
    TestDoc source;
    CTextBlock sourceBlock(&source, nullptr);
    CPictureElement original(&source, &sourceBlock, PictureFile(dir, 4, 2), CString());
    const Bytes copy = StoreBytes([&](CArchive& ar) { original.Store(ar, 3); });
    // Adding the picture to the store made a private copy of the file. The clipboard record
    // carries the path of that copy, not that of the file it came from.
    const CString privatePath = source.GetImageStore()->GetTempFilePath(original.GetImageId());
    ASSERT_TRUE(IsPrivateTempFile(privatePath));

    // Another document: the private copy is added under a new id and shows.
    TestDoc other;
    CTextBlock block(&other, nullptr);
    CPictureElement pasted(&other, &block, CString(), CString());
    LoadBytes(copy, [&](CArchive& ar) { pasted.Load(ar, 3); });
    // An id means something only within its own store, so the receiving document gives the picture
    // a new one.
    EXPECT_NE(pasted.GetImageId().Str(), original.GetImageId().Str());
    CImageFileInfo* info = other.GetImageStore()->FindInfo(pasted.GetImageId());
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->GetPicture(), nullptr);

    // The same document: the id is known and kept.
    CPictureElement again(&source, &sourceBlock, CString(), CString());
    LoadBytes(copy, [&](CArchive& ar) { again.Load(ar, 3); });
    EXPECT_EQ(again.GetImageId().Str(), original.GetImageId().Str());
    // Pasting back into the source document finds the id in its store and shares the entry, so the
    // count stays at one.
    EXPECT_EQ(source.GetImageStore()->GetCount(), 1);

    // A path outside our private folder is never read: the picture stays empty.
    const CString outside = PictureFile(dir, 4, 2);
    ASSERT_FALSE(IsPrivateTempFile(outside));
    TestDoc third;
    CTextBlock thirdBlock(&third, nullptr);
    CPictureElement foreign(&third, &thirdBlock, CString(), CString());
    const Bytes format3 = StoreBytes([&](CArchive& ar) { original.GetFormat().Store(ar, 3); });
    // Built by hand in the clipboard layout: format, id, 60 by 30 with ascent 30, the transparent
    // flag and then the path.
    const Bytes crafted = Cat(
        {format3, WideStr(u"x"), Le32(60), Le32(30), Le32(30), Le32(1), WideStr(outside.Str())});
    LoadBytes(crafted, [&](CArchive& ar) { foreign.Load(ar, 3); });
    // The refused path does not fail the load: the element gets an entry in the store, but one
    // without a file, and drawing it leaves the 20 * 20 = 400 pixels white.
    ASSERT_NE(third.GetImageStore()->FindInfo(foreign.GetImageId()), nullptr);
    EXPECT_TRUE(third.GetImageStore()->GetTempFilePath(foreign.GetImageId()).IsEmpty());
    Canvas canvas(20, 20);
    foreign.Draw(&canvas.dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), 0, 0, 20, 20), 400);
}

TEST(PictureElement, DamagedRecordsChangeNothing) {
    TestDoc doc;
    const Bytes format = StoreBytes([&](CArchive& ar) { CCharFormat().Store(ar, 2); });
    // Each call varies the three sizes around otherwise valid fields, so a refusal can be put down
    // to the size alone.
    auto record = [&](int w, int h, int a) {
        return Cat({format, WideStr(u"x"), Le32(w), Le32(h), Le32(a), Le32(1)});
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {{"negative width", record(-1, 10, 10)},
                 {"height too large", record(10, CPictureElement::kMaxSize + 1, 10)},
                 {"negative ascent", record(10, 10, -3)}};
    StoredForm<CPictureElement> form{
        [&] { return std::make_unique<CPictureElement>(&doc, nullptr, u"kept", 40, 20); },
        [](CPictureElement& e, CArchive& ar) { e.Load(ar, 2); },
        [](CPictureElement& e, CArchive& ar) { e.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(form, record(1605, 750, 750));
    for (const auto& c : cases) {
        CPictureElement picture(&doc, nullptr, u"kept", 40, 20);
        // The format comes first in the record, so 777 would be lost if it were assigned before
        // the sizes are checked.
        picture.ChangeFormat().m_nSize = 777;
        EXPECT_NE(LoadFailure(c.bytes, [&](CArchive& ar) { picture.Load(ar, 2); }),
                  CArchiveException::none)
            << c.what;
        EXPECT_EQ(picture.GetImageId().Str(), u"kept") << c.what;
        EXPECT_EQ(picture.m_nWidth, 40) << c.what;
        EXPECT_EQ(picture.GetFormat().m_nSize, 777) << c.what;
    }
}

TEST(PictureElement, DrawsAtItsBoxAndWritesHtml) {
    QTemporaryDir dir;
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    CPictureElement picture(&doc, &block, PictureFile(dir, 10, 6), CString());
    picture.SetPosition(150, 300); // 10, 20 pixels
    Canvas canvas(60, 60);
    // The offsets of 5 are in pixels and are added after scaling: 150 / 15 + 5 = 15 and 300 / 15 +
    // 5 = 25 is the first red pixel, and its neighbours to the left and above stay white.
    picture.Draw(&canvas.dc, 1.0, 5, 5, 0, nullptr);
    EXPECT_EQ(canvas.At(15, 25), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(14, 25), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(15, 24), RGB(255, 255, 255));
    // The box is the element's width, which holds the room after the picture.
    EXPECT_EQ(canvas.At(15 + picture.m_nWidth / 15 - 1, 25), RGB(255, 0, 0));

    // HTML: the third picture of the page "board".
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    const CString folder = CString::FromQString(dir.path()) + u"/board.files";
    QDir().mkpath(folder.ToQString());
    CHtmlWriter writer(&doc, nullptr, &ar, &desktop, u"board", folder);
    // The counter is the zero-based number of the next picture: 2 goes into the file name, and
    // writing the picture raises it to 3 for the one after.
    int counter = 2;
    picture.WriteHtml(&writer, &counter);
    EXPECT_EQ(counter, 3);
    // The archive buffers its output, so the memory file may lack the end of the text until this
    // flush.
    ar.Flush();
    // The HTML is written as UTF-16, two bytes to the unit, hence half the file length.
    const std::u16string html(reinterpret_cast<const char16_t*>(file.GetBuffer()),
                              file.GetLength() / 2);
    EXPECT_EQ(html, u"<img width=17 height=6 align=middle border=0 "
                    u"src=\"./board.files/board00000002.jpg\">");
    const QImage saved(writer.GetPicturePath(2).ToQString());
    // The width is 10 * 15 + 105 = 255 twips, or 17 pixels: the picture is stretched over its
    // whole box when saved, as it is when drawn.
    EXPECT_EQ(saved.size(), QSize(17, 6));
    // JPEG does not keep colours exactly, so the saved red is checked against limits instead of
    // for equality.
    EXPECT_GT(qRed(saved.pixel(2, 2)), 200);
    EXPECT_LT(qGreen(saved.pixel(2, 2)), 60);

    // Without an entry in the store: nothing drawn, nothing written.
    CPictureElement missing(&doc, &block, u"unknown", 300, 300);
    Canvas blank(40, 40);
    missing.Draw(&blank.dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_EQ(blank.Count(RGB(255, 255, 255), 0, 0, 40, 40), 1600);
    missing.WriteHtml(&writer, &counter);
    // The counter stays where it was, so a picture that cannot be written leaves no gap in the
    // numbering.
    EXPECT_EQ(counter, 3);
}

TEST(PictureElement, PicturesInsideFramesStayInUse) {
    QTemporaryDir dir;
    FrameFixture f(u"a");
    auto picture =
        std::make_unique<CPictureElement>(&f.doc, f.Group(), PictureFile(dir, 4, 2), CString());
    const CString id = picture->GetImageId();
    // Index 1 is behind the start mark, which must stay first in the group.
    f.Group()->InsertAt(1, std::move(picture));
    CImageStoreEntry* entry = f.doc.GetImageStore()->FindEntry(id);
    ASSERT_NE(entry, nullptr);
    // The flag is cleared and then set again through the outer block, which has to look inside the
    // frame to find the picture; otherwise the image would count as unused.
    entry->SetUsed(FALSE);
    f.block.MarkImagesUsed(0);
    EXPECT_TRUE(entry->IsUsed());
}

TEST(TextFrame, FrameColourOperationsOfATextBlock) {
    FrameFixture f(u"ab");
    f.frame->SetStyle(5); // not drawn in the frame colour
    const CString top = f.block.GetName();
    const CString group = f.Group()->GetName();
    // The last two fields are the frame's style and whether HasTextFrame should find a frame drawn
    // in the frame colour.
    struct Case {
        CTextPosition caret, anchor;
        BOOL all;
        int style;
        BOOL has;
    } cases[] = {
        {CTextPosition(1, top), CTextPosition(1, top), FALSE, 8, TRUE},  // the frame at the caret
        {CTextPosition(0, top), CTextPosition(0, top), FALSE, 8, FALSE}, // a letter at the caret
        {CTextPosition(0, top), CTextPosition(2, top), FALSE, 2, TRUE},  // a selection over it
        {CTextPosition(2, group), CTextPosition(2, group), FALSE, 1, TRUE}, // the caret inside
        {CTextPosition(0, top), CTextPosition(0, top), TRUE, 8, TRUE},      // the whole text
        {CTextPosition(1, top), CTextPosition(1, top), FALSE, 5, FALSE},    // another style
    };
    for (const Case& c : cases) {
        // Style and colour are set anew in each round because the previous one may have turned the
        // frame blue.
        f.frame->SetStyle(c.style);
        f.frame->SetColor(0);
        f.block.SetSelection(c.caret, c.anchor);
        EXPECT_EQ(f.block.HasTextFrame(c.all), c.has) << c.caret.m_nIndex << c.all << c.style;
        f.block.SetTextFrameColor(c.all, RGB(0, 0, 255));
        // Setting the colour reaches the frame whatever its style: in the last case HasTextFrame
        // says no for style 5, yet the colour changes. The frame is missed only when caret and
        // anchor both stand at index 0 and the whole text is not asked for.
        const bool reached = c.all || c.caret.m_nIndex != 0 || c.anchor.m_nIndex != 0;
        EXPECT_EQ(f.frame->GetColor(), reached ? RGB(0, 0, 255) : 0u) << c.caret.m_nIndex;
    }
}

TEST(PictureElement, InsertedAtTheCaret) {
    TestDoc doc;
    CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
    AppendText(block, u"abc", Plain());
    block.SetBoxSize(100000, block.GetBoxHeight());
    // Caret before b and anchor after it, so the selection runs backwards and covers just that
    // letter.
    block.SetSelection(CTextPosition(1, block.GetName()), CTextPosition(2, block.GetName()));
    // The size comes from the arguments, so the image id does not have to be in the store.
    block.InsertPicture(u"img", 600, 300, 0);
    EXPECT_EQ(Kinds(block), "Letter Picture Letter EndOfText"); // the selection "b" was replaced
    const auto* picture = static_cast<const CPictureElement*>(block.GetElement(1));
    EXPECT_EQ(picture->GetImageId().Str(), u"img");
    EXPECT_EQ(picture->m_nWidth, 600);
    EXPECT_EQ(picture->GetTransparent(), 0);
    // The current format, as deleting the selection left it.
    EXPECT_EQ(picture->GetFormat(), block.GetCharFormat());
    // The caret ends up behind the picture, at index 1 + 1 = 2, and the anchor follows it, so
    // nothing is selected and typing goes on after the picture.
    EXPECT_EQ(block.GetCaret(), CTextPosition(2, block.GetName()));
    EXPECT_EQ(block.GetAnchor(), block.GetCaret());
}
