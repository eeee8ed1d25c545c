// Hit codes: 32-bit codes whose high byte names the class of target and whose low 24 bits the
// part. Point handles carry the point's index in the low 24 bits.
#pragma once

namespace HitCode {

constexpr int none = 0;
constexpr int pictureMove = 0x1000001;
constexpr int pictureRotate = 0x1000002;
constexpr int picturePoint = 0x10000000;
constexpr int shapeMove = 0x2000001;
constexpr int shapeRotate = 0x2000002;
constexpr int shapeSize = 0x2000004;
constexpr int shapePoint = 0x20000000;
constexpr int textBoxMove = 0x3000001;
constexpr int textBoxRotate = 0x3000002;
constexpr int textBoxSize = 0x3000004;
constexpr int textBoxText = 0x3000005;
constexpr int textBoxPoint = 0x30000000;
constexpr int tableMove = 0x4000001;
// Inside a table: the margin strips (rows and columns), a row or column line held for a
// drag, and the cells.
constexpr int tableLeftStrip = 0x4000002;
constexpr int tableRightStrip = 0x4000003;
constexpr int tableTopStrip = 0x4000004;
constexpr int tableBottomStrip = 0x4000005;
constexpr int tableRowLine = 0x4000006;
constexpr int tableColumnLine = 0x4000007;
constexpr int tableCell = 0x4000008;
constexpr int groupMove = 0x9000001;
constexpr int multiMove = 0xF000001;

constexpr int kIndexMask = 0xFFFFFF;

// A point-handle code of a picture, shape or text box: high byte 0x10, 0x20 or 0x30.
constexpr bool IsPointHandle(int code) {
    const int high = (code >> 24) & 0xFF;
    return high == 0x10 || high == 0x20 || high == 0x30;
}
constexpr int PointIndex(int code) {
    return code & kIndexMask;
}

} // namespace HitCode
