// The table commands on the wire: the split of the current cell and the border set of the cell
// selection, their golden bytes and decode, and the received ones that no table could have
// produced, which are refused whole.
#include "CommandWire.h"

#include "protocol/CmdTable.h"
#include "protocol/CommandTypes.h"
#include "richtext/tables/TableModel.h"

#include <gtest/gtest.h>

using namespace cmdtest;

namespace {

// The six borders differ in style and colour, and the two flags differ too, so swapped fields
// change the bytes. Style 13 is the highest used; 14 is refused below. The inner vertical border
// has style 0 and flag 0 but keeps a colour, which must still be written.
CBorderSet SampleBorders() {
    CBorderSet set;
    set.m_top = CTableBorder(2, 0x0000FF);
    set.m_innerHorz = CTableBorder(3, 0x00FF00);
    set.m_bottom = CTableBorder(13, 0xFF0000);
    set.m_left = CTableBorder(1, 0);
    set.m_innerVert = CTableBorder(0, 0x123456);
    set.m_right = CTableBorder(7, 0x808080);
    set.m_bHasInnerHorz = 1;
    set.m_bHasInnerVert = 0;
    return set;
}

// Six pairs of style and colour, in the order top, inner horizontal, bottom, left, inner vertical,
// right, then the horizontal and vertical flags. Each value takes four bytes, low byte first:
// 0x123456 is 56 34 12 00. That makes 6 * 8 + 2 * 4 = 56 bytes.
constexpr const char* kSampleBorderBytes = "02000000 FF000000 03000000 00FF0000 0D000000 0000FF00 "
                                           "01000000 00000000 00000000 56341200 07000000 80808000 "
                                           "01000000 00000000";

} // namespace

TEST(TableCommands, SplitCellBytesAndDecode) {
    CCmdSplitCell split(2, 3);
    const std::vector<BYTE> payload = Payload(split);
    EXPECT_EQ(payload, Hex("02000000 03000000"));
    auto decoded = Decode<CCmdSplitCell>(cmdSplitCell, payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_nRows, 2);
    EXPECT_EQ(decoded->m_nColumns, 3);
    // The largest counts a one-cell table offers.
    CCmdSplitCell largest(CTableModel::kMaxRows, CTableModel::kMaxColumns);
    EXPECT_TRUE(Decode<CCmdSplitCell>(cmdSplitCell, Payload(largest)));
}

TEST(TableCommands, BorderSetIsAlwaysFiftySixBytes) {
    CCmdTableBorders borders(SampleBorders());
    const std::vector<BYTE> payload = Payload(borders);
    ASSERT_EQ(payload.size(), 56u);
    EXPECT_EQ(payload, Hex(kSampleBorderBytes));
    auto decoded = Decode<CCmdTableBorders>(cmdTableBorders, payload);
    ASSERT_TRUE(decoded);
    // The sets are compared through their != operator. The flags are checked separately below, so
    // the test does not depend on that operator covering them.
    EXPECT_FALSE(decoded->m_borders != SampleBorders());
    EXPECT_EQ(decoded->m_borders.m_bHasInnerHorz, 1);
    EXPECT_EQ(decoded->m_borders.m_bHasInnerVert, 0);
    EXPECT_EQ(Payload(*decoded), payload) << "the decoded command writes the same bytes";
    // A default border set takes the same 56 bytes, so no border is left out for being unset.
    CCmdTableBorders plain;
    EXPECT_EQ(Payload(plain).size(), 56u);
}

TEST(TableCommands, MalformedTableCommandsAreRefused) {
    const std::string borders = kSampleBorderBytes;
    // Fields count from 0: 0 is the top style, 5 the bottom colour, 10 the right style and 12 the
    // horizontal flag. Field 10 starts at character 90.
    const auto patched = [&borders](size_t field, const char* value) {
        // Each field is 4 bytes: 8 hex digits plus the separating space.
        std::string text = borders;
        // Eight characters replace eight, so the fields behind keep their places.
        text.replace(field * 9, 8, value);
        return text;
    };
    // The values sit just outside what is accepted: 3D is 61, 29 is 41, 0E is 14, and 00000001
    // read low byte first is 0x01000000, one above the largest RGB colour. The last case keeps 12
    // of the 14 fields, 48 bytes, and loses both flags.
    const struct {
        const char* what;
        WORD type;
        std::string payload;
        // Set for payloads that stop before their last field; it is handed on to Message.
        bool cut = false;
    } cases[] = {
        {"split into 0 rows", cmdSplitCell, "00000000 02000000"},
        {"split into 0 columns", cmdSplitCell, "02000000 00000000"},
        {"split into negative rows", cmdSplitCell, "FFFFFFFF 01000000"},
        {"split into 61 rows", cmdSplitCell, "3D000000 01000000"},
        {"split into 41 columns", cmdSplitCell, "01000000 29000000"},
        {"split without its columns", cmdSplitCell, "02000000", true},
        {"border style 14", cmdTableBorders, patched(0, "0E000000")},
        {"border style -1", cmdTableBorders, patched(10, "FFFFFFFF")},
        {"border colour above RGB", cmdTableBorders, patched(5, "00000001")},
        {"inner-line flag 2", cmdTableBorders, patched(12, "02000000")},
        {"border set cut before its flags", cmdTableBorders, borders.substr(0, 12 * 9), true},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeCommandText(Message(c.type, Hex(c.payload.c_str()), c.cut), nullptr))
            << c.what;
}
