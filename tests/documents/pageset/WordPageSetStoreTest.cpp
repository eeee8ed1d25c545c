/*
 * Checks the stored form of a board's page against hand-built bytes, by storing, loading and
 * storing again, and by loading damaged input. The first test fills a board, stores its page with
 * schema 2, replaces the GUIDs with running numbers and compares the result with the expected
 * form. The round trip runs with schemas 1 and 2 and compares raw bytes, then looks at the loaded
 * objects themselves. The last test takes the same expected form as its starting bytes but loads
 * into a board with different content.
 */
#include "../BoardFixture.h"
#include "FailedLoad.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

using vzxtest::Board;
using vzxtest::Bytes;

namespace {

// The GUID texts of a stored form (wide strings of 36 characters) numbered in the order they
// first appear: "00000000-0000-0000-0000-000000000001", ...
Bytes NumberGuids(Bytes bytes) {
    // Holds the original texts, copied before they are overwritten, so a repeated GUID finds its
    // earlier entry and gets the same number: A, B, A becomes 1, 2, 1.
    std::vector<Bytes> seen;
    // A candidate needs 76 bytes: a 4-byte prefix and 36 two-byte characters. Adding on the left
    // keeps the unsigned comparison from wrapping when the input is shorter.
    for (size_t i = 0; i + 4 + 72 <= bytes.size(); ++i) {
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xFE || bytes[i + 2] != 0xFF || bytes[i + 3] != 36)
            continue;
        const Bytes text(bytes.begin() + static_cast<long>(i) + 4,
                         bytes.begin() + static_cast<long>(i) + 76);
        bool guid = true;
        for (int k = 0; k < 36 && guid; ++k) {
            const char16_t c = static_cast<char16_t>(text[2 * k] | (text[2 * k + 1] << 8));
            const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
            // Only lowercase hex digits count; a 36-character string with anything else is left as
            // it is.
            guid = dash ? c == u'-' : ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        }
        if (!guid)
            continue;
        auto found = std::find(seen.begin(), seen.end(), text);
        size_t number = static_cast<size_t>(found - seen.begin()) + 1;
        if (found == seen.end())
            seen.push_back(text);
        char replacement[37];
        // 24 fixed characters and 12 padded digits make 36, so the text is replaced in place and
        // no later offset moves.
        std::snprintf(replacement, sizeof replacement, "00000000-0000-0000-0000-%012zu", number);
        for (int k = 0; k < 36; ++k) {
            bytes[i + 4 + 2 * k] = static_cast<unsigned char>(replacement[k]);
            bytes[i + 5 + 2 * k] = 0;
        }
        // With the loop's own increment this skips the 76 bytes just handled.
        i += 75;
    }
    return bytes;
}

// "ab" and two items.
void FillTwoItems(Board& b) {
    // The second item differs from the first in wrap, layer and selection, so a mix-up between the
    // two shows in the bytes.
    b.Type(u"ab");
    b.AddItem(CRect(1000, 2000, 3000, 2500), 3)->SetId(u"item-1");
    CBoardItem* second = b.AddItem(CRect(4000, 5000, 4500, 6000), 0);
    second->SetId(u"item-2");
    second->SetLayer(9);
    second->SetSelected(1);
    b.Flow();
}

// Keeps the board's real GUIDs; pass the result through NumberGuids before comparing it with
// Golden.
Bytes Stored(Board& b, int schema) {
    return vzxtest::StoreBytes([&](CArchive& ar) { b.Page().Store(ar, schema); });
}

// Takes a single digit, 0 to 9, because n becomes one character after 35 fixed ones.
Bytes Guid(int n) {
    return vzxtest::WideStr(u"00000000-0000-0000-0000-00000000000" + std::u16string(1, u'0' + n));
}

// The working form of "ab" and two items.
Bytes Golden() {
    using vzxtest::Cat;
    using vzxtest::Le16;
    using vzxtest::Le32;
    using vzxtest::WideStr;
    const Bytes format = Cat({WideStr(u"Times New Roman"), Le16(210), {0, 0, 0, 0}, Le32(0)});
    const Bytes justified = Cat({{4, 2}, Le32(0), Le32(0), Le32(0)});
    // Guid(1) and Guid(2) follow the order of first appearance, so moving a field that holds a
    // GUID can renumber them. Rectangles are stored as left, top, width and height: (1000, 2000,
    // 3000, 2500) gives 1000, 2000, 2000, 500.
    return Cat({
        format,       justified, // the page's current formats
        Le32(2),      Guid(1),
        Le32(2),      Guid(1), // caret and anchor after "ab"
        Le32(1),               // the page text holds the caret
        Guid(1),      {0},
        Le32(3), // block name, level, element count
        Le16(0xFF14), format,
        Le16(u'a'), //
        Le16(0xFF14), format,
        Le16(u'b'), //
        Le16(0xFF11), format,
        Guid(2),      Le32(4),
        Le32(1000),   justified, // end of text
        Le32(2),                 // items
        Le16(50),     WideStr(u"item-1"),
        {3, 7},       Le32(1000),
        Le32(2000),   Le32(2000),
        Le32(500),    WideStr(u""),
        {0},          Le32(0), // wrap 3, layer 7, not selected, no members
        Le16(50),     WideStr(u"item-2"),
        {0, 9},       Le32(4000),
        Le32(5000),   Le32(500),
        Le32(1000),   WideStr(u""),
        {1},          Le32(0), // wrap 0, layer 9, selected
        Le32(0),               // ink strokes
    });
}

TEST(WordPageSetStore, GoldenWorkingForm) {
    Board b;
    FillTwoItems(b);
    EXPECT_EQ(vzxtest::Hex(NumberGuids(Stored(b, 2))), vzxtest::Hex(Golden()));
}

TEST(WordPageSetStore, RoundTripsAndFlowsTheLoadedPage) {
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        Board source;
        FillTwoItems(source);
        // The full form puts the caret at the start when it is read.
        if (schema == 1)
            source.Page().SetCaret(CTextPosition(0, source.Page().GetName()));
        const Bytes bytes = Stored(source, schema);
        Board copy;
        // Existing text makes the load prove that it replaces content and does not add to it.
        copy.Type(u"other text");
        vzxtest::LoadBytes(bytes, [&](CArchive& ar) { copy.Page().Load(ar, schema); });
        // GUIDs are not numbered here, so they must survive loading unchanged.
        EXPECT_EQ(vzxtest::Hex(Stored(copy, schema)), vzxtest::Hex(bytes));
        EXPECT_EQ(copy.Page().GetText(0, copy.Count()), CString(u"ab"));
        // Stops the test on a wrong count, before the items are fetched by index.
        ASSERT_EQ(copy.Page().GetItems()->GetCount(), 2);
        EXPECT_EQ(copy.Page().GetItems()->GetAt(0)->GetParentObject(), copy.Page().GetItems());
        EXPECT_EQ(copy.Page().GetItems()->GetAt(1)->GetRect(), CRect(4000, 5000, 4500, 6000));
        EXPECT_EQ(copy.At(0)->GetParentObject(), &copy.Page());
        EXPECT_EQ(copy.At(0)->m_x, copy.FlowArea().left) << "laid out after loading";
        if (schema == 1) {
            // Sixteen reserved words and sixteen reserved strings close the full form.
            const Bytes tail(bytes.end() - 16 * 4 - 16 * 4, bytes.end());
            // 64 zero bytes, then sixteen 4-byte empty strings (prefix and length 0), match the
            // 128-byte tail.
            Bytes expected(16 * 4, 0);
            for (int i = 0; i < 16; ++i)
                expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 0x00});
            EXPECT_EQ(tail, expected);
        }
    }
}

TEST(WordPageSetStore, DamagedPagesAreRefusedAndChangeNothing) {
    // The board holds other text and one item instead of two, so anything taken over from the
    // Golden bytes would change what it stores.
    vzxtest::StoredForm<Board> form{[] {
                                        auto b = std::make_unique<Board>();
                                        b->Type(u"xyz\nsecond paragraph");
                                        b->AddItem(CRect(100, 100, 900, 900), 2);
                                        b->Flow();
                                        return b;
                                    },
                                    [](Board& b, CArchive& ar) { b.Page().Load(ar, 2); },
                                    [](Board& b, CArchive& ar) { b.Page().Store(ar, 2); }};
    vzxtest::ExpectFailedLoadsChangeNothing(form, Golden());
}

} // namespace
