/*
 * Walks Word property lists and extracts indents and exact colours from them. ForEachSprm steps
 * through a list with SprmOperandSize, which takes each operand's length from its code, and the
 * two public readers supply a visitor that picks out their own codes. Later modifiers override
 * earlier ones, so the list order matters.
 */
#include "convert/WordSprms.h"

namespace {

constexpr unsigned kDxaLeft97 = 0x840F;
constexpr unsigned kDxaLeft1_97 = 0x8411;
constexpr unsigned kDxaRight97 = 0x840E;
constexpr unsigned kDxaLeft = 0x845E;
constexpr unsigned kDxaLeft1 = 0x8460;
constexpr unsigned kDxaRight = 0x845D;
constexpr unsigned kCCv = 0x6870;
// Any bit set in the top byte makes the colour automatic.
constexpr DWORD kAutomaticColour = 0xFF000000;
// The sprms whose variable operand is not a one-byte count.
constexpr unsigned kTDefTable = 0xD608;
constexpr unsigned kTDefTable10 = 0xD606;
constexpr unsigned kPChgTabs = 0xC615;

// sprmPChgTabs with a count of 255: a list of deleted tabs with their close zones, then the
// added ones.
size_t ChangedTabsSize(const BYTE* operand, size_t room) {
    if (room < 2)
        return 0;
    const size_t deleted = operand[1];
    // Each deleted tab takes 4 bytes and each added one 3. With 2 deleted the added count is at
    // 10; if it is 5, the operand has 11 + 15 = 26 bytes.
    const size_t addedAt = 2 + deleted * 4;
    if (room <= addedAt)
        return 0;
    return addedAt + 1 + operand[addedAt] * size_t{3};
}

// Calls visit(code, operand, operand size) for each sprm of a property list in its order; a
// list cut short ends the walk.
template <typename Visit>
void ForEachSprm(const BYTE* grpprl, size_t size, Visit visit) {
    size_t at = 0;
    while (grpprl && at + 2 <= size) {
        const BYTE* p = grpprl + at;
        const size_t operand = SprmOperandSize(p, size - at - 2);
        // Zero means the operand does not fit, and without its length the next code cannot be
        // found.
        if (operand == 0)
            return;
        visit(WordGet16(p), p + 2, operand);
        at += 2 + operand;
    }
}

} // namespace

size_t SprmOperandSize(const BYTE* p, size_t room) {
    const unsigned sprm = WordGet16(p);
    const BYTE* operand = p + 2;
    size_t size = 0;
    // The code's top three bits give the operand size: 0x840F yields 4, so 2 bytes, and 0x6870
    // yields 3, so 4 bytes. The value 6 falls to the default, where the operand states its own
    // length.
    switch (sprm >> 13) {
    case 0:
    case 1:
        size = 1;
        break;
    case 2:
    case 4:
    case 5:
        size = 2;
        break;
    case 3:
        size = 4;
        break;
    case 7:
        size = 3;
        break;
    default:
        if (sprm == kTDefTable || sprm == kTDefTable10)
            size = room >= 2 ? WordGet16(operand) + size_t{1} : 0;
        else if (sprm == kPChgTabs && room >= 1 && operand[0] == 255)
            size = ChangedTabsSize(operand, room);
        else
            size = room >= 1 ? operand[0] + size_t{1} : 0;
        break;
    }
    return size <= room ? size : 0;
}

void ApplyIndentSprms(const BYTE* grpprl, size_t size, WordIndents* indents) {
    ForEachSprm(grpprl, size, [indents](unsigned sprm, const BYTE* operand, size_t length) {
        // Indents are signed: 0xFE98 becomes -360.
        const int value = static_cast<short>(length >= 2 ? WordGet16(operand) : 0);
        switch (sprm) {
        case kDxaLeft:
            // Is never cleared here, so it survives when further lists are applied to the same
            // indents.
            indents->newForm = true;
            [[fallthrough]];
        case kDxaLeft97:
            indents->left = value;
            break;
        case kDxaLeft1:
            indents->newForm = true;
            [[fallthrough]];
        case kDxaLeft1_97:
            indents->firstLine = value;
            break;
        case kDxaRight:
            indents->newForm = true;
            [[fallthrough]];
        case kDxaRight97:
            indents->right = value;
            break;
        default:
            break;
        }
    });
}

int TrueColourSprm(const BYTE* grpprl, size_t size) {
    int colour = -1;
    ForEachSprm(grpprl, size, [&colour](unsigned sprm, const BYTE* operand, size_t length) {
        if (sprm != kCCv || length < 4)
            return;
        const DWORD cv = WordGet32(operand);
        // A later automatic colour cancels an earlier exact one. Exact values have a zero top
        // byte, so they cannot collide with -1.
        colour = (cv & kAutomaticColour) != 0 ? -1 : static_cast<int>(cv);
    });
    return colour;
}
