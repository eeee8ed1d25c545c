// CCursorManager: turns the hit code of what lies under the mouse into the cursor that tells
// the user what a press would do, and shows it. One object for the whole process.
#pragma once

#include "platform/Types.h"

#include <array>
#include <memory>

class QCursor;

// A cursor handle: the manager owns the cursors; they live until the Qt application ends.
using HCURSOR = const QCursor*;

class CCursorManager {
public:
    CCursorManager();
    virtual ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    // Makes the cursors available, once, after the Qt application exists (each is drawn when
    // first asked for). Later calls keep the cursors already made. The cursors are freed when
    // the Qt application ends (a later application loads them again).
    void LoadCursors();
    void FreeCursors();
    // The cursor for a hit code and the code it resolves to (0 for the standard arrow). Null
    // before LoadCursors.
    HCURSOR GetHitCursor(DWORD hitCode, DWORD* resolvedCode) const;
    // Shows the cursor for the code; TRUE when the cursor was set. Without force, nothing is
    // done while the code, or the code it resolves to, is the one shown last.
    BOOL SetHitCursor(DWORD hitCode, BOOL force);

private:
    enum Slot {
        kArrow,
        kPicturePoint,
        kShapePoint,
        kTextPoint,
        kSelectBox,
        kPictureMove,
        kPictureRotate,
        kShapeMove,
        kShapeRotate,
        kSizeNwse,
        kTextMove,
        kTextRotate,
        kTableMove,
        kTableRight,
        kTableLeft,
        kTableDown,
        kTableUp,
        kTableRow,
        kTableColumn,
        kSizeAll,
        kPen,
        kEraserRect,
        kEraserSmall,
        kEraserLarge,
        kEraserCross,
        kSlotCount
    };

    // The slot's cursor, made on first use; null before LoadCursors.
    HCURSOR Cursor(int slot) const;
    static QCursor MakeCursor(int slot);

    bool m_bLoaded = false;
    mutable std::array<std::unique_ptr<QCursor>, kSlotCount> m_cursors;
    DWORD m_lastResolved = 0;
};

CCursorManager* GetCursorManager();
