// Element containers and blocks: ownership, copied element ranges, text extraction, moves,
// levels and point-to-position hit tests.
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "richtext/elements/CharElement.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextElementFactory.h"
#include "richtext/elements/TextFrameElement.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// Counts its destructions.
class Probe : public CBoardObject {
public:
    // The counter belongs to the caller and must outlive the probe, because the destructor writes
    // to it.
    Probe(int* deleted) : CBoardObject(nullptr, nullptr), m_deleted(deleted) {}
    ~Probe() override { ++*m_deleted; }
    int* m_deleted;
};

TEST(ElementContainer, OwnsAndReleasesChildren) {
    // Declared outside the inner scope, so that deletions made by the list's own destructor can
    // still be counted.
    int deleted = 0;
    {
        CElementContainer list(nullptr, nullptr);
        auto a = std::make_unique<Probe>(&deleted);
        auto b = std::make_unique<Probe>(&deleted);
        auto c = std::make_unique<Probe>(&deleted);
        // The unique_ptrs are empty once moved into the list, so the plain pointers are kept for
        // the lookups.
        Probe* pa = a.get();
        Probe* pb = b.get();
        Probe* pc = c.get();
        list.Add(std::move(a));
        list.Add(std::move(c));
        // Inserting at 1 puts b between a and c, which gives the order a, b, c.
        list.InsertAt(1, std::move(b));
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.IndexOf(pb), 1);
        EXPECT_EQ(list.IndexOf(nullptr), -1);

        list.Remove(pb); // released, not deleted
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(list.IndexOf(pc), 1);
        // Remove leaves the child without an owner, so the test takes it over here; otherwise it
        // would leak.
        std::unique_ptr<CBoardObject> keep(pb);

        // DetachAt hands ownership back to the caller, unlike DeleteAt below, which destroys the
        // child at once.
        std::unique_ptr<CBoardObject> detached = list.DetachAt(0);
        EXPECT_EQ(detached.get(), pa);
        EXPECT_EQ(list.GetCount(), 1);
        list.DeleteAt(0);
        EXPECT_EQ(deleted, 1);
        list.Add(std::move(detached));
        // A null child takes up a slot like another one, so the count below is 2: pa and the null.
        list.Add(nullptr);
        list.Remove(pb); // absent: nothing happens
        EXPECT_EQ(list.GetCount(), 2);
    }
    EXPECT_EQ(deleted, 3); // pa with the list, pb through keep
}

// Edits at moving places, against a plain vector of the same children: the order, the count,
// IndexOf and every deletion stay right wherever the container's spare slots lie.
TEST(ElementContainer, EditsAnywhereKeepTheOrder) {
    int deleted = 0;
    int created = 0;
    // Holds bare pointers for comparing addresses and owns nothing, so the deletion counter
    // reflects the container's work alone.
    std::vector<CBoardObject*> model;
    {
        CElementContainer list(nullptr, nullptr);
        // The fixed seed makes each run repeat the same edits, so a failing step number can be
        // reproduced.
        unsigned seed = 7;
        // Returns 0 to bound - 1, and the bound must be at least 1 because of the remainder. The
        // upper bits are used since the low bits of such a generator repeat after short periods.
        const auto next = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<unsigned>(bound));
        };
        const auto make = [&] {
            ++created;
            return std::make_unique<Probe>(&deleted);
        };
        for (int step = 0; step < 600; ++step) {
            const int count = static_cast<int>(model.size());
            // The place may equal the count. That is a valid spot to insert at but not to delete
            // from, hence the test in case 1.
            const int at = next(count + 1);
            switch (next(4)) {
            case 0: {
                auto child = make();
                // The model has to take the address before the move below empties the pointer.
                model.insert(model.begin() + at, child.get());
                list.InsertAt(at, std::move(child));
                break;
            }
            case 1:
                if (at < count) {
                    model.erase(model.begin() + at);
                    list.DeleteAt(at);
                }
                break;
            case 2: {
                // Stays within the children from this place on: with 10 children and place 7 it is
                // 0 to 3. Removing none is a case too.
                const int removed = next(count - at + 1);
                std::vector<std::unique_ptr<CBoardObject>> children;
                std::vector<CBoardObject*> added;
                // The number of new children is drawn once, 0 to 39, so a replacement can also be
                // a plain removal or change nothing.
                for (int i = next(40); i > 0; --i) {
                    children.push_back(make());
                    added.push_back(children.back().get());
                }
                model.erase(model.begin() + at, model.begin() + at + removed);
                model.insert(model.begin() + at, added.begin(), added.end());
                // Takes over the new children and deletes the ones it removes, which the live
                // count at the end of the step confirms.
                list.ReplaceRange(at, removed, std::move(children));
                break;
            }
            default: {
                auto child = make();
                model.push_back(child.get());
                list.Add(std::move(child));
            }
            }
            // Checked first and fatally, because the loop below indexes the model by the list's
            // count.
            ASSERT_EQ(list.GetCount(), static_cast<int>(model.size())) << step;
            for (int i = 0; i < list.GetCount(); ++i)
                ASSERT_EQ(list.GetAt(i), model[static_cast<size_t>(i)]) << step << " " << i;
            if (!model.empty()) {
                const int probe = next(static_cast<int>(model.size()));
                ASSERT_EQ(list.IndexOf(model[static_cast<size_t>(probe)]), probe) << step;
                // A run of the children, before, across or after the spare slots, is the
                // model's run and not the same run with one child another.
                const int size = static_cast<int>(model.size());
                const int from = next(size);
                // The run holds at least one child and ends inside the list: with 5 children and a
                // start of 3, its length is 1 or 2.
                const auto length = static_cast<size_t>(1 + next(size - from));
                std::vector<const CBoardObject*> run(model.begin() + from,
                                                     model.begin() + from + length);
                ASSERT_TRUE(list.HoldsInOrder(from, run.data(), length)) << step;
                // No child in the model is null, so one null entry must make the comparison fail
                // wherever it falls in the run.
                run[static_cast<size_t>(next(static_cast<int>(length)))] = nullptr;
                ASSERT_FALSE(list.HoldsInOrder(from, run.data(), length)) << step;
            }
            // Children made minus children destroyed is the number alive. A leak makes it too
            // high, an early deletion too low.
            ASSERT_EQ(created - deleted, static_cast<int>(model.size())) << step;
        }
        CElementContainer other(nullptr, nullptr);
        // The swap must also give the children their new parent, which the loop checks, and leave
        // the first list with the empty set.
        other.SwapChildren(list);
        ASSERT_EQ(other.GetCount(), static_cast<int>(model.size()));
        for (int i = 0; i < other.GetCount(); ++i)
            ASSERT_EQ(other.GetAt(i)->GetParentObject(), &other);
        EXPECT_EQ(list.GetCount(), 0);
    }
    // Both containers are gone here, so each probe made must have been destroyed.
    EXPECT_EQ(deleted, created);
}

TEST(ElementFactory, KindsAndUnknownCodes) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    for (unsigned kind = 0xFF00; kind <= 0xFFFF; ++kind) {
        auto element = CreateTextElement(static_cast<WORD>(kind), &block);
        // The known codes have gaps, such as 0xFF1F between the first two runs, and for those the
        // factory returns null.
        const bool known = (kind >= 0xFF10 && kind <= 0xFF1E) ||
                           (kind >= 0xFF20 && kind <= 0xFF24) || kind == 0xFF41 || kind == 0xFF61 ||
                           kind == 0xFF63 || kind == 0xFF65;
        ASSERT_EQ(element != nullptr, known) << std::hex << kind;
        if (!element)
            continue;
        EXPECT_EQ(element->GetKind(), kind);
        // The factory gives the new element its parent and document, but does not add it to the
        // block: the caller owns it.
        EXPECT_EQ(element->GetParentObject(), &block);
        EXPECT_EQ(element->GetDocument(), &doc);
    }
    // The temporary owner lives until the end of the statement, so the cast result may be compared
    // here but not kept.
    EXPECT_NE(dynamic_cast<CCharElement*>(CreateTextElement(0xFF20, &block).get()), nullptr);
    EXPECT_NE(dynamic_cast<CParagraphMark*>(CreateTextElement(0xFF10, &block).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPictureElement*>(CreateTextElement(0xFF63, &block).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTextFrameElement*>(CreateTextElement(0xFF65, &block).get()), nullptr);
}

TEST(ElementBlock, ChildLevels) {
    // Levels 2 and 3 pass to the children unchanged, while 0 and the out-of-range 7 both give 1.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 1}};
    for (const auto& c : cases) {
        CElementBlock block(nullptr, nullptr, static_cast<BYTE>(c[0]));
        EXPECT_EQ(block.GetChildLevel(), c[1]) << c[0];
        EXPECT_EQ(block.IsTopLevel(), c[0] == 0);
    }
}

TEST(ElementBlock, ScaledFontSizesByLevel) {
    TestDoc doc;
    // Level 2 takes two thirds and level 3 a half, both cut to whole numbers: 422 / 3 is 140 and
    // 211 / 2 is 105. An odd size that 3 does not divide makes the cut visible.
    const int cases[][2] = {{0, 211}, {1, 211}, {2, 140}, {3, 105}};
    for (const auto& c : cases) {
        CElementBlock block(&doc, nullptr, static_cast<BYTE>(c[0]));
        CCharFormat format;
        format.m_nSize = 211;
        AppendText(block, u"a", format);
        EXPECT_EQ(block.GetElement(0)->GetScaledFontSize(), c[1]) << c[0];
    }
}

TEST(ElementBlock, TextOfARange) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    // The last argument leaves out the end mark, since more elements follow.
    AppendText(block, u"a\n", {}, false);
    auto symbol = std::make_unique<CCharElement>(&doc, &block);
    symbol->SetKind(kElemSymbol);
    symbol->SetCode(0x0241);
    block.Add(std::move(symbol));
    AppendText(block, u"b\f中 ，");
    // Elements 0 to 3 are the letter, the break, the symbol and b; the symbol adds nothing to the
    // text.
    EXPECT_EQ(block.GetText(0, 4), CString(u"a\nb"));
    // The form feed comes out as a line break, and the end mark adds nothing.
    EXPECT_EQ(block.GetText(0, block.GetCount()), CString(u"a\nb\n中 ，"));
    // The second argument is an end index and not a count: two elements from index 2 would have
    // given b.
    EXPECT_EQ(block.GetText(2, 2), CString());
}

TEST(ElementBlock, CopiedRangeInsertsAtThePosition) {
    TestDoc doc;
    CElementBlock source(&doc, nullptr, 0);
    AppendText(source, u"xyz");
    // Here the last argument is a count, unlike in GetText: three elements from index 0, so the
    // end mark at 3 stays out.
    const Bytes range = StoreBytes([&](CArchive& ar) { source.StoreElements(ar, 0, 3); });

    CElementBlock target(&doc, nullptr, 0);
    AppendText(target, u"abcdefg");
    int position = 5;
    LoadBytes(range, [&](CArchive& ar) { target.LoadElements(ar, 3, &position); });
    // The position moves past what was inserted: 5 + 3.
    EXPECT_EQ(position, 8);
    EXPECT_EQ(target.GetText(0, target.GetCount()), CString(u"abcdexyzfg"));
    EXPECT_EQ(target.GetElement(5)->GetParentObject(), &target);

    // A range that carries an end-of-text mark, or a position outside the block, is refused
    // and changes nothing.
    const Bytes withMark = StoreBytes([&](CArchive& ar) { source.StoreElements(ar, 2, 2); });
    // Back to a valid place, so that the mark in the range is the one reason for the refusal.
    position = 0;
    EXPECT_THROW(LoadBytes(withMark, [&](CArchive& ar) { target.LoadElements(ar, 3, &position); }),
                 CArchiveException);
    // Now the range is good and the place is not, as the block holds 11 elements: seven letters,
    // three inserted ones and the end mark.
    position = 99;
    EXPECT_THROW(LoadBytes(range, [&](CArchive& ar) { target.LoadElements(ar, 3, &position); }),
                 CArchiveException);
    EXPECT_EQ(target.GetCount(), 11);
}

TEST(ElementBlock, MoveElementsKeepsOrderAndTheOtherEndMark) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    AppendText(block, u"ab");
    CElementBlock other(&doc, nullptr, 1);
    AppendText(other, u"xy\nz");
    // Noted before the move, to prove that the very same mark stays behind and not a new one.
    CBoardObject* endMark = other.GetAt(other.GetCount() - 1);
    // Returns the index after the last moved element: 1 + 4, the break counting as one.
    EXPECT_EQ(block.MoveElementsFrom(&other, 1), 5);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(other.GetAt(0), endMark);
    EXPECT_EQ(block.GetText(0, block.GetCount()), CString(u"axy\nzb"));
    for (int i = 0; i < block.GetCount(); ++i)
        EXPECT_EQ(block.GetElement(i)->GetParentObject(), &block);
}

TEST(ElementBlock, FindBlockComparesNamesExactly) {
    CElementBlock block(nullptr, nullptr, 0);
    CTextPosition position(0, block.GetName());
    EXPECT_EQ(block.FindBlock(position), &block);
    // Changes nothing but the letter case of the name, which is enough for the lookup to find no
    // block.
    position.m_strBlock.MakeUpper();
    EXPECT_EQ(block.FindBlock(position), nullptr);
    EXPECT_FALSE(CTextPosition(2, u"ab") == CTextPosition(2, u"AB"));
    EXPECT_TRUE(CTextPosition(2, u"ab") == CTextPosition(2, u"ab"));
    EXPECT_FALSE(CTextPosition(1, u"ab") == CTextPosition(2, u"ab"));
}

// Places the elements by hand: each 100 wide and 200 high, in lines of `perLine`.
void PlaceGrid(CElementBlock& block, int perLine) {
    for (int i = 0; i < block.GetCount(); ++i) {
        CInlineElement* e = block.GetElement(i);
        e->m_nWidth = 100;
        e->m_nHeight = 200;
        e->m_x = (i % perLine) * 100;
        e->SetY((i / perLine) * 200);
        e->SetLineTop((i / perLine) * 200);
        e->m_nLineHeight = 200;
    }
}

TEST(ElementBlock, HitTestsPointsToPositions) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    AppendText(block, u"abcdef"); // six letters and the end mark: lines "abc", "def", end mark
    PlaceGrid(block, 3);
    struct Case {
        int x, y, index;
    };
    // Inside a letter the nearer edge decides: x = 49 stays before the first letter, x = 50 goes
    // after it. Past the line end the index is that of the last letter, 2, because 3 would already
    // be the start of the next line.
    const Case cases[] = {
        {10, 10, 0},   {49, 10, 0},
        {50, 10, 1},   {250, 10, 3}, // right half of c: after it
        {140, 250, 4}, {150, 250, 5},
        {10, 450, 6},  {60, 450, 6},  // the end mark keeps its own index
        {900, 10, 2},  {900, 250, 5}, // beyond the line end: nearest on the line
        {-50, 250, 3}, {50, 5000, 6}, // left of a line; far below: the last line
    };
    for (const Case& c : cases) {
        // Starts with values no hit can give, so an output that was not written shows up.
        CTextPosition out(77, u"x");
        // A top-level block answers for points outside its text as well.
        EXPECT_TRUE(block.HitTestElements(c.x, c.y, &out));
        EXPECT_EQ(out.m_nIndex, c.index) << c.x << "," << c.y;
        EXPECT_EQ(out.m_strBlock, block.GetName());
    }

    // A nested group skips its start mark and answers nothing outside its elements.
    CElementBlock group(&doc, nullptr, 1);
    // The letter a stands in the place of the start mark at index 0, and b is the first element
    // that can be hit.
    AppendText(group, u"ab");
    PlaceGrid(group, 3);
    CTextPosition out(77, u"x");
    EXPECT_FALSE(group.HitTestElements(10, 1000, &out));
    // A miss must leave the caller's position untouched.
    EXPECT_EQ(out.m_nIndex, 77);
    EXPECT_FALSE(group.HitTestElements(10, 10, &out)); // element 0 is not examined
    EXPECT_TRUE(group.HitTestElements(110, 10, &out));
    EXPECT_EQ(out.m_nIndex, 1);
    // The right half of b gives the index after it, just as in a top-level block.
    EXPECT_TRUE(group.HitTestElements(160, 10, &out));
    EXPECT_EQ(out.m_nIndex, 2);
    EXPECT_EQ(out.m_strBlock, group.GetName());
}

} // namespace

namespace {

TEST(InlineElement, ApplyFormatFollowsKinds) {
    InitFontsAndCursors(); // "SimSun" is installed with the GB2312 character set
    // The expected faces depend on this font counting as Chinese, so there is no point in going on
    // without it.
    ASSERT_TRUE(IsChineseFont(u"SimSun"));
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    AppendText(block, u"a中\u01CE \n");
    auto symbol = std::make_unique<CCharElement>(&doc, &block);
    symbol->SetKind(kElemSymbol);
    // Inserting at the front shifts the other elements up by one, which the indices below take
    // into account.
    block.InsertAt(0, std::move(symbol));
    // symbol0 a1 中2 pinyin3 space4 paragraph5 end6
    block.ApplyFormat(1, u"SimSun", 0, 0, 0, 0, 0, 0);
    // A Chinese face goes to the Chinese character, the space and both marks. The letter, the
    // pinyin letter and the symbol keep theirs.
    const char* song[] = {"Times New Roman", "Times New Roman", "SimSun", "Times New Roman",
                          "SimSun",          "SimSun",          "SimSun"};
    for (int i = 0; i < block.GetCount(); ++i)
        EXPECT_EQ(block.GetElement(i)->GetFormat().m_strFace, CString(song[i])) << i;
    block.ApplyFormat(1, u"Arial", 0, 0, 0, 0, 0, 0);
    // A Latin face goes to the letter, the space and both marks, while the Chinese character keeps
    // SimSun. The pinyin letter and the symbol ignore both kinds of face.
    const char* arial[] = {"Times New Roman", "Arial", "SimSun", "Times New Roman",
                           "Arial",           "Arial", "Arial"};
    for (int i = 0; i < block.GetCount(); ++i)
        EXPECT_EQ(block.GetElement(i)->GetFormat().m_strFace, CString(arial[i])) << i;

    CInlineElement* e = block.GetElement(1);
    const CCharFormat before = e->GetFormat();
    // The first argument selects the one attribute to change, and the values passed for the others
    // are ignored.
    e->ApplyFormat(2, u"x", 480, 1, 1, 1, 2, RGB(1, 2, 3));
    EXPECT_EQ(e->GetFormat().m_nSize, 480);
    EXPECT_EQ(e->GetFormat().m_bBold, 0); // only the size changes
    e->ApplyFormat(3, u"x", 0, 1, 0, 0, 0, 0);
    e->ApplyFormat(4, u"x", 0, 0, 1, 0, 0, 0);
    e->ApplyFormat(5, u"x", 0, 0, 0, 1, 0, 0);
    e->ApplyFormat(6, u"x", 0, 0, 0, 0, 2, 0);
    e->ApplyFormat(7, u"x", 0, 0, 0, 0, 0, RGB(1, 2, 3));
    // Passes 1 for each value, yet only the letter-italic flag may change: the size stays 480, the
    // underline 2 and the colour as set before.
    e->ApplyFormat(8, u"x", 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(e->GetFormat().m_bLetterItalic, 1);
    EXPECT_EQ(e->GetFormat().m_bBold, 1);
    EXPECT_EQ(e->GetFormat().m_bItalic, 1);
    EXPECT_EQ(e->GetFormat().m_nUnderline, 2);
    EXPECT_EQ(e->GetFormat().m_crColor, RGB(1, 2, 3));
    // The face "x" went along with each call, but none of them selected the face.
    EXPECT_EQ(e->GetFormat().m_strFace, before.m_strFace);
    EXPECT_EQ(e->GetFormat().m_nSize, 480);
}

} // namespace
