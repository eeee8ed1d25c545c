// The web-page commands on the wire: the bytes each writes after the common header, the fields
// a decode gives back, and the received ones no sender of this system could have built.
#include "CommandWire.h"
#include "protocol/CmdWeb.h"
#include "protocol/CommandTypes.h"

#include <gtest/gtest.h>

namespace {

using cmdtest::Fields;
using cmdtest::GoldenCase;

// A case joins a name, a function that builds the command, its expected payload in hex and a check
// of the decoded fields. Hex and check state the same values independently, so a writer and a
// reader that are wrong in the same way still fail.
TEST(WebCommands, GoldenPayloadsAndTheirDecode) {
    const std::vector<GoldenCase> cases = {
        {"pointer move over the page",
         [] { return std::make_unique<CCmdWebMouseMove>(0, 0x0008, 300, -2); },
         "00000000 08000000 2C010000 FEFFFFFF", Fields<CCmdWebMouseMove>([](CCmdWebMouseMove& c) {
             // The payload is kind, key flags, x and y, four bytes each with the low byte first:
             // 300 is 0x12C, written 2C010000, and -2 is FEFFFFFF.
             EXPECT_EQ(c.m_nKind, 0u);
             EXPECT_EQ(c.m_nKeyFlags, 8u);
             EXPECT_EQ(c.m_nX, 300);
             EXPECT_EQ(c.m_nY, -2);
         })},
        {"pen cursor",
         [] { return std::make_unique<CCmdWebMouseMove>(CCmdWebMouseMove::kPen, 0, 1, 2); },
         "0100000B 00000000 01000000 02000000", Fields<CCmdWebMouseMove>([](CCmdWebMouseMove& c) {
             // Comparing with the constant would still hold if its value changed; the golden bytes
             // 01 00 00 0B are what fix it at 0x0B000001.
             EXPECT_EQ(c.m_nKind, CCmdWebMouseMove::kPen);
         })},
        {"eraser cursor",
         [] { return std::make_unique<CCmdWebMouseMove>(CCmdWebMouseMove::kEraser, 0, 0, 0); },
         "0100000C 00000000 00000000 00000000", Fields<CCmdWebMouseMove>([](CCmdWebMouseMove& c) {
             // The eraser differs from the pen in the top byte alone: 0x0C000001.
             EXPECT_EQ(c.m_nKind, CCmdWebMouseMove::kEraser);
         })},
        {"click", [] { return std::make_unique<CCmdWebClick>(120, 4000); }, "78000000 A00F0000",
         Fields<CCmdWebClick>([](CCmdWebClick& c) {
             // 120 is 0x78 and 4000 is 0xFA0, so the bytes begin with 78 and A0 0F.
             EXPECT_EQ(c.m_nX, 120);
             EXPECT_EQ(c.m_nY, 4000);
         })},
        {"scroll", [] { return std::make_unique<CCmdWebScroll>(1240); }, "D8040000",
         Fields<CCmdWebScroll>([](CCmdWebScroll& c) { EXPECT_EQ(c.m_nY, 1240); })},
        {"scroll above a short page", [] { return std::make_unique<CCmdWebScroll>(-80); },
         "B0FFFFFF", Fields<CCmdWebScroll>([](CCmdWebScroll& c) { EXPECT_EQ(c.m_nY, -80); })},
        {"load report", [] { return std::make_unique<CCmdWebLoaded>(1008, 2400); },
         "F0030000 60090000", Fields<CCmdWebLoaded>([](CCmdWebLoaded& c) {
             // The width comes first: 1008 is 0x3F0 and 2400 is 0x960.
             EXPECT_EQ(c.m_nX, 1008);
             EXPECT_EQ(c.m_nY, 2400);
         })},
    };
    cmdtest::ExpectGoldenCases(cases);
}

TEST(WebCommands, MalformedCommandsAreRefused) {
    // The bad kind is 0x0B000002, one above the pen's. FFFFFF7F is the largest 32-bit integer and
    // 00000080 the smallest, so both ends of the range are tried. A height of -1 is refused in a
    // load report, although a scroll to -80 is valid. The entries ending in true stop before their
    // last field is complete.
    cmdtest::ExpectRefused({
        {"cursor kind that names no cursor", cmdWebMouseMove,
         "0200000B 00000000 01000000 02000000"},
        {"pointer move far outside any window", cmdWebMouseMove,
         "00000000 00000000 FFFFFF7F 00000000"},
        {"pointer move cut short", cmdWebMouseMove, "00000000 00000000 01000000", true},
        {"click far outside any window", cmdWebClick, "00000080 00000000"},
        {"click cut short", cmdWebClick, "78000000", true},
        {"scroll cut short", cmdWebScroll, "D804", true},
        {"load report with a negative height", cmdWebLoaded, "F0030000 FFFFFFFF"},
        {"load report cut short", cmdWebLoaded, "F0030000", true},
    });
}

} // namespace
