#include "objects/ink/CursorManager.h"

#include "objects/ink/CursorPictures.h"
#include "objects/items/HitCodes.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace {

CCursorManager g_cursorManager;

// Every exact hit code with a cursor of its own, and its slot.
struct CodeSlot {
    DWORD code;
    int slot;
};

// Win32 shows a cursor set by SetCursor in whatever window the mouse is over; here that is the
// widget under the mouse, which then keeps the cursor while the mouse stays in it.
void ShowCursor(const QCursor& cursor) {
    if (QWidget* widget = QApplication::widgetAt(QCursor::pos()))
        widget->setCursor(cursor);
}

} // namespace

CCursorManager* GetCursorManager() {
    return &g_cursorManager;
}

CCursorManager::CCursorManager() = default;

CCursorManager::~CCursorManager() = default;

void CCursorManager::FreeCursors() {
    for (auto& cursor : m_cursors)
        cursor.reset();
    m_bLoaded = false;
}

void CCursorManager::LoadCursors() {
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    // The process's manager frees its cursors while the application still stands, before its
    // platform layer goes; other managers free theirs when they are destroyed.
    static const bool freedAtExit =
        (qAddPostRoutine([] { GetCursorManager()->FreeCursors(); }), true);
    static_cast<void>(freedAtExit);
}

// A cursor is drawn when first shown: most of them a session never shows, and drawing all
// twenty-two pictures was a noticeable part of start-up. Shared for the rest of the process,
// like the module's cursor resources: never freed before the application ends.
HCURSOR CCursorManager::Cursor(int slot) const {
    if (!m_bLoaded)
        return nullptr;
    std::unique_ptr<QCursor>& cursor = m_cursors[static_cast<size_t>(slot)];
    if (!cursor)
        cursor = std::make_unique<QCursor>(MakeCursor(slot));
    return cursor.get();
}

QCursor CCursorManager::MakeCursor(int slot) {
    struct Picture {
        int slot;
        UINT id;
    };
    static constexpr Picture kPictures[] = {
        {kPicturePoint, IDC_PICTURE_POINT},
        {kShapePoint, IDC_SHAPE_POINT},
        {kTextPoint, IDC_TEXT_POINT},
        {kSelectBox, IDC_SELECT_BOX},
        {kPictureMove, IDC_PICTURE_MOVE},
        {kPictureRotate, IDC_PICTURE_ROTATE},
        {kShapeMove, IDC_SHAPE_MOVE},
        {kShapeRotate, IDC_SHAPE_ROTATE},
        {kTextMove, IDC_TEXT_MOVE},
        {kTextRotate, IDC_TEXT_ROTATE},
        {kTableMove, IDC_TABLE_MOVE},
        {kTableRight, IDC_TABLE_SELECT_RIGHT},
        {kTableLeft, IDC_TABLE_SELECT_LEFT},
        {kTableDown, IDC_TABLE_SELECT_DOWN},
        {kTableUp, IDC_TABLE_SELECT_UP},
        {kTableRow, IDC_TABLE_SIZE_ROW},
        {kTableColumn, IDC_TABLE_SIZE_COLUMN},
        {kPen, IDC_PEN},
        {kEraserRect, IDC_ERASER_RECT},
        {kEraserSmall, IDC_ERASER_SMALL},
        {kEraserLarge, IDC_ERASER_LARGE},
        {kEraserCross, IDC_ERASER_CROSS},
    };
    for (const Picture& p : kPictures) {
        if (p.slot == slot)
            return LoadCursorPicture(p.id);
    }
    switch (slot) {
    case kSizeNwse:
        return QCursor(Qt::SizeFDiagCursor);
    case kSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

HCURSOR CCursorManager::GetHitCursor(DWORD hitCode, DWORD* resolvedCode) const {
    // Point handles of pictures, shapes and text boxes: the whole class shares one cursor.
    switch (hitCode >> 24) {
    case HitCode::picturePoint >> 24:
        *resolvedCode = HitCode::picturePoint;
        return Cursor(kPicturePoint);
    case HitCode::shapePoint >> 24:
        *resolvedCode = HitCode::shapePoint;
        return Cursor(kShapePoint);
    case HitCode::textBoxPoint >> 24:
        *resolvedCode = HitCode::textBoxPoint;
        return Cursor(kTextPoint);
    default:
        break;
    }
    // Besides the hit codes, 1 is the selection box, 0xB000001 the pen and 0xC000001..4 the
    // erasers.
    using namespace HitCode;
    static constexpr CodeSlot kCodes[] = {
        {1, kSelectBox},
        {pictureMove, kPictureMove},
        {pictureRotate, kPictureRotate},
        {shapeMove, kShapeMove},
        {shapeRotate, kShapeRotate},
        {shapeSize, kSizeNwse},
        {textBoxMove, kTextMove},
        {textBoxRotate, kTextRotate},
        {textBoxSize, kTextPoint},
        {tableMove, kTableMove},
        {tableLeftStrip, kTableRight},
        {tableRightStrip, kTableLeft},
        {tableTopStrip, kTableDown},
        {tableBottomStrip, kTableUp},
        {tableRowLine, kTableRow},
        {tableColumnLine, kTableColumn},
        {groupMove, kSizeAll},
        {0xB000001, kPen},
        {0xC000001, kEraserRect},
        {0xC000002, kEraserSmall},
        {0xC000003, kEraserLarge},
        {0xC000004, kEraserCross},
        {multiMove, kSizeAll},
    };
    for (const CodeSlot& c : kCodes) {
        if (c.code == hitCode) {
            *resolvedCode = hitCode;
            return Cursor(c.slot);
        }
    }
    *resolvedCode = 0;
    return Cursor(kArrow);
}

BOOL CCursorManager::SetHitCursor(DWORD hitCode, BOOL force) {
    if (!force && hitCode == m_lastResolved)
        return FALSE;
    DWORD resolved = 0;
    const HCURSOR cursor = GetHitCursor(hitCode, &resolved);
    if (!force && resolved == m_lastResolved)
        return FALSE;
    m_lastResolved = resolved;
    if (cursor)
        ShowCursor(*cursor);
    return TRUE;
}
