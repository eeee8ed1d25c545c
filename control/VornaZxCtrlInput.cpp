// The control's keyboard input: characters type into the active text of the current board
// page, editing and navigation keys act on its page set.
#include "control/VornaZxCtrl.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/PageWnd.h"
#include "frame/IkoMain.h"
#include "platform/VirtualKeys.h"
#include "protocol/CmdKeyDown.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

constexpr UINT kDeleteChar = 127;

// The keys the control keeps for itself, as their virtual key codes; 0 for any other key.
UINT VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

} // namespace

void CVornaZxCtrl::keyPressEvent(QKeyEvent* event) {
    // On a web page keys go to the page's browser through the overlay (each side types for
    // itself: keys never go to the peer).
    CIkoDoc* document = GetActiveDocument();
    if (document && document->IsHtmlDoc() && m_pInkWnd) {
        m_pInkWnd->ForwardKey(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (const UINT key = VirtualKeyOf(event->key())) {
        OnKeyDown(key, modifiers.testFlag(Qt::ControlModifier),
                  modifiers.testFlag(Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnChar(VK_RETURN);
        return;
    }
    // The X server reports Shift+Tab as a key of its own, often without text: it is the page's
    // Tab all the same, and must not reach the parents, which would move the keyboard focus.
    if (event->key() == Qt::Key_Backtab) {
        OnChar(VK_TAB);
        return;
    }
    // Other keys reach the current frame's accelerators, only on the side with the right.
    CIkoMain* frame = GetActiveFrame();
    if (GetEnableMode() && frame && frame->PreTranslateMessage(event))
        return;
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (const QChar ch : text)
        OnChar(ch.unicode());
}

void CVornaZxCtrl::inputMethodEvent(QInputMethodEvent* event) {
    CIkoDoc* document = GetActiveDocument();
    if (document && document->IsHtmlDoc() && m_pInkWnd) {
        // The page takes text while the browser has no keyboard focus only as typed keys.
        for (const char32_t code : event->commitString().toUcs4()) {
            const QString character = QString::fromUcs4(&code, 1);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            m_pInkWnd->ForwardKey(&press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            m_pInkWnd->ForwardKey(&release);
        }
        return;
    }
    for (const QChar ch : event->commitString())
        OnChar(ch.unicode());
}

QVariant CVornaZxCtrl::inputMethodQuery(Qt::InputMethodQuery query) const {
    CPageWnd* page = GetActivePageWnd();
    if (query != Qt::ImCursorRectangle || !page || !page->GetCaret().IsCreated())
        return QWidget::inputMethodQuery(query);
    // Through the screen: in full screen the page lies in a window of its own.
    const CRect caret = page->GetCaret().GetRect();
    return QRect(mapFromGlobal(page->mapToGlobal(QPoint(caret.left, caret.top))),
                 QSize(caret.Width(), caret.Height()));
}

bool CVornaZxCtrl::focusNextPrevChild(bool) {
    return false;
}

// Characters go into the active text of a board page, only on the side that holds the
// operating right and never while a package travels or the mouse is down.
void CVornaZxCtrl::OnChar(UINT ch) {
    CIkoMain* frame = GetActiveFrame();
    if (!frame || m_bPackageBusy || !frame->GetDocument() || !frame->GetDocument()->IsWordDoc())
        return;
    CPageSet* pageSet = frame->GetActivePageSet();
    CPageAttributes* attributes = frame->GetPageAttributes();
    if (!pageSet || !attributes || attributes->m_bMouseDown || !GetEnableMode() ||
        !pageSet->HasActiveTextBlock())
        return;
    if ((ch < 32 && ch != VK_RETURN) || ch == kDeleteChar)
        return;
    pageSet->InsertText(CString(static_cast<char16_t>(ch)), attributes->m_strLatinFace,
                        attributes->m_strEastAsianFace, attributes->m_charFormat);
}

// Editing and navigation keys act on the current board page and go to the peer. Only the side
// that holds the operating right takes them: a caret moved on the other side would put the
// peer's next typing somewhere else there, and without a caret the arrows move items.
void CVornaZxCtrl::OnKeyDown(UINT key, BOOL ctrlDown, BOOL shiftDown) {
    CIkoMain* frame = GetActiveFrame();
    if (!frame || m_bPackageBusy || !GetEnableMode() || !frame->GetDocument() ||
        !frame->GetDocument()->IsWordDoc())
        return;
    CPageSet* pageSet = frame->GetActivePageSet();
    CPageAttributes* attributes = frame->GetPageAttributes();
    if (!pageSet || !attributes || attributes->m_bMouseDown)
        return;
    const bool known = key == VK_BACK || key == VK_DELETE || (key >= VK_PRIOR && key <= VK_DOWN);
    if (!known)
        return;
    pageSet->OnKey(key, ctrlDown, shiftDown);
    SendCommand(new CCmdKeyDown(static_cast<int>(key), ctrlDown ? 1 : 0, shiftDown ? 1 : 0));
}
