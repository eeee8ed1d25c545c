/*
 * Lists the top-level windows of the desktop and lets a caller place, measure, grab or lower one
 * of them by its id. CDesktopWindows::Get picks one of two implementations on its first call: xcb
 * requests when Qt runs on X11, otherwise the program's own Qt widgets. Callers take ids from List
 * and pass them back later, when the window may already be gone, so the operations look the id up
 * again and then return false or a default result, or do nothing. The X11 side talks to the window
 * manager through properties it reads and messages it sends to the root window.
 */
#include "platform/DesktopWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// This program's own top-level widgets: the desktop of a platform without a window system.
class CWidgetWindows : public CDesktopWindows {
public:
    std::vector<CDesktopWindow> List() override {
        std::vector<CDesktopWindow> windows;
        // Child widgets, popups and tooltips are left out. Hidden windows stay in the list, with
        // shownOrMinimised false.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isWindow() || widget->windowType() == Qt::Popup ||
                widget->windowType() == Qt::ToolTip)
                continue;
            CDesktopWindow window;
            // The id is the widget's address, which Find compares with live widgets and never
            // dereferences.
            window.id = reinterpret_cast<quintptr>(widget);
            window.title = CString::FromQString(widget->windowTitle());
            window.shownOrMinimised = widget->isVisible() || widget->isMinimized();
            window.clientWidth = widget->width();
            window.clientHeight = widget->height();
            windows.push_back(window);
        }
        return windows;
    }

    bool BringToCorner(quintptr id) override {
        QWidget* widget = Find(id);
        if (!widget)
            return false;
        // A minimised or hidden window has to be shown first, as moving and raising alone would
        // not make it appear.
        if (widget->isMinimized() || !widget->isVisible())
            widget->showNormal();
        widget->move(0, 0);
        widget->raise();
        return true;
    }

    CRect GetWindowRect(quintptr id) override {
        QWidget* widget = Find(id);
        if (!widget)
            return CRect();
        // The right and bottom edges are built from the size because QRect::right() is left +
        // width - 1: a frame at 10 that is 100 wide ends at 110 here, where right() gives 109.
        const QRect frame = widget->frameGeometry();
        return CRect(frame.left(), frame.top(), frame.left() + frame.width(),
                     frame.top() + frame.height());
    }

    QImage Grab(quintptr id) override {
        QWidget* widget = Find(id);
        // The widget paints itself into the pixmap, so windows lying over it do not show in the
        // image.
        return widget ? widget->grab().toImage() : QImage();
    }

    void SendToBottom(quintptr id) override {
        if (QWidget* widget = Find(id))
            widget->lower();
    }

private:
    // The widget only while it is still one of the top-level widgets.
    static QWidget* Find(quintptr id) {
        // Walking the live widgets makes a stale id come back as null instead of being used as a
        // pointer.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (reinterpret_cast<quintptr>(widget) == id)
                return widget;
        }
        return nullptr;
    }
};

// An X11 desktop: the window manager's client list on the root window (without a window
// manager, the root's mapped children), read and changed through xcb.
class CX11Windows : public CDesktopWindows {
public:
    // The root is that of the connection's first screen. The atoms are fetched once here, with a
    // round trip to the server for each, and later calls use them by their Atom index.
    explicit CX11Windows(xcb_connection_t* connection)
        : m_pConnection(connection),
          m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {
        for (size_t i = 0; i < kAtomNames.size(); ++i)
            m_atoms[i] = Intern(kAtomNames[i]);
    }

    std::vector<CDesktopWindow> List() override {
        // The stacking list comes first because it gives the real order of the windows. The plain
        // client list is in order of mapping, so after the reversal below its newest window leads.
        std::vector<xcb_window_t> ids = ReadWindows(m_root, m_atoms[clientListStacking]);
        if (ids.empty())
            ids = ReadWindows(m_root, m_atoms[clientList]);
        if (ids.empty())
            ids = RootChildren();
        // The lists run from the bottom of the stack to the top.
        std::reverse(ids.begin(), ids.end());
        std::vector<CDesktopWindow> windows;
        for (xcb_window_t id : ids) {
            CDesktopWindow window;
            window.id = id;
            window.title = ReadTitle(id);
            window.shownOrMinimised = IsViewable(id) || IsMinimised(id);
            window.desktop = IsDesktop(id);
            // A window can close between the reading of the list and this request. The reply is
            // then null and the window is dropped, along with the title and states read for it.
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(m_pConnection, xcb_get_geometry(m_pConnection, id), nullptr);
            if (!geometry)
                continue;
            window.clientWidth = geometry->width;
            window.clientHeight = geometry->height;
            std::free(geometry);
            windows.push_back(window);
        }
        return windows;
    }

    bool BringToCorner(quintptr id) override {
        const auto window = static_cast<xcb_window_t>(id);
        if (!Exists(window))
            return false;
        // An iconic window is unmapped, so it is mapped again and the window manager is asked to
        // activate it. The leading 1 marks the request as coming from an ordinary application.
        if (!IsViewable(window)) {
            xcb_map_window(m_pConnection, window);
            SendClientMessage(window, m_atoms[activeWindow], {1, XCB_CURRENT_TIME, 0});
        }
        // In a _NET_WM_STATE message 1 adds the state and 0 removes it; the last 0 means that no
        // second state changes.
        SendClientMessage(window, m_atoms[wmState], {1, m_atoms[wmStateAbove], 0});
        // The values must stand in the order of the mask's bits, lowest first: x, y, then the
        // stacking mode.
        const uint32_t values[] = {0, 0, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(
            m_pConnection, window,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_STACK_MODE, values);
        // xcb only queues these requests, and none of them waits for a reply, so without the flush
        // they could stay in the buffer. The true returned below means that the window existed and
        // the requests went out, not that the window manager obeyed.
        xcb_flush(m_pConnection);
        return true;
    }

    CRect GetWindowRect(quintptr id) override {
        const auto window = static_cast<xcb_window_t>(id);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_pConnection, xcb_get_geometry(m_pConnection, window), nullptr);
        if (!geometry)
            return CRect();
        const int width = geometry->width;
        const int height = geometry->height;
        std::free(geometry);
        // A window's own x and y are relative to its parent, which is often a frame made by the
        // window manager. Translating its corner (0, 0) to the root gives the place on the screen;
        // the size is that of the window without such a frame.
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            m_pConnection, xcb_translate_coordinates(m_pConnection, window, m_root, 0, 0), nullptr);
        if (!place)
            return CRect();
        const CRect rect(place->dst_x, place->dst_y, place->dst_x + width, place->dst_y + height);
        std::free(place);
        return rect;
    }

    QImage Grab(quintptr id) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        // The check also stops id 0, which grabWindow would take as the whole screen.
        if (!screen || !Exists(static_cast<xcb_window_t>(id)))
            return QImage();
        return screen->grabWindow(static_cast<WId>(id)).toImage();
    }

    void SendToBottom(quintptr id) override {
        const auto window = static_cast<xcb_window_t>(id);
        if (!Exists(window))
            return;
        // The "above" state that BringToCorner added is removed first, since a window manager
        // keeps such windows over the normal ones and lowering alone would not get it beneath
        // them.
        SendClientMessage(window, m_atoms[wmState], {0, m_atoms[wmStateAbove], 0});
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(m_pConnection, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(m_pConnection);
    }

private:
    // The values index both kAtomNames and m_atoms, so a new entry needs its name at the same
    // place in the array. A missing name would leave a null pointer for Intern to measure.
    enum Atom {
        clientListStacking,
        clientList,
        wmName,
        utf8String,
        wmState,
        wmStateHidden,
        wmStateAbove,
        activeWindow,
        icccmState,
        windowType,
        windowTypeDesktop,
        atomCount
    };
    static constexpr std::array<const char*, atomCount> kAtomNames = {
        "_NET_CLIENT_LIST_STACKING",
        "_NET_CLIENT_LIST",
        "_NET_WM_NAME",
        "UTF8_STRING",
        "_NET_WM_STATE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_ABOVE",
        "_NET_ACTIVE_WINDOW",
        "WM_STATE",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_DESKTOP"};
    // Titles longer than this are not read further.
    static constexpr uint32_t kMaxTitleBytes = 4096;

    xcb_atom_t Intern(const char* name) {
        // The 0 asks the server to create the atom if nobody has yet, so XCB_ATOM_NONE comes back
        // only when the request itself fails.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_pConnection,
            xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A property's bytes, at most maxBytes of them; empty when it is missing or of another
    // type.
    QByteArray ReadProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                            uint32_t maxBytes) {
        // The server counts the length in units of four bytes, so maxBytes is rounded up: 4095
        // asks for 1024 units, or 4096 bytes, and the result is cut back to 4095 below.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_pConnection,
            xcb_get_property(m_pConnection, 0, window, property, type, 0, (maxBytes + 3) / 4),
            nullptr);
        if (!reply)
            return QByteArray();
        QByteArray bytes;
        // The second test matters when the wanted type is itself XCB_ATOM_NONE, after a failed
        // Intern: a missing property reports that same type and would otherwise match.
        if (reply->type == type && reply->type != XCB_ATOM_NONE) {
            const int length =
                std::min(xcb_get_property_value_length(reply), static_cast<int>(maxBytes));
            bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
        }
        std::free(reply);
        return bytes;
    }

    std::vector<uint32_t> ReadWords(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        constexpr uint32_t kMaxWindows = 4096;
        const QByteArray bytes = ReadProperty(window, property, type, kMaxWindows * 4);
        // Bytes beyond the last whole word are dropped. The words are copied out, so they outlive
        // the reply and are properly aligned.
        std::vector<uint32_t> words(static_cast<size_t>(bytes.size()) / 4);
        if (!words.empty())
            std::memcpy(words.data(), bytes.constData(), words.size() * 4);
        return words;
    }

    std::vector<xcb_window_t> ReadWindows(xcb_window_t window, xcb_atom_t property) {
        return ReadWords(window, property, XCB_ATOM_WINDOW);
    }

    std::vector<xcb_window_t> RootChildren() {
        // The server returns the children from bottom to top, like the stacking list. Unmapped
        // children are included too, and List tells them apart through shownOrMinimised.
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_pConnection, xcb_query_tree(m_pConnection, m_root), nullptr);
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree);
        std::vector<xcb_window_t> ids(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
        return ids;
    }

    // The EWMH title in UTF-8, else the ICCCM one in Latin-1.
    CString ReadTitle(xcb_window_t window) {
        const QByteArray utf8 =
            ReadProperty(window, m_atoms[wmName], m_atoms[utf8String], kMaxTitleBytes);
        if (!utf8.isEmpty())
            return CString::FromQString(QString::fromUtf8(utf8));
        return CString::FromQString(QString::fromLatin1(
            ReadProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, kMaxTitleBytes)));
    }

    bool Exists(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_pConnection, xcb_get_window_attributes(m_pConnection, window), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

    bool IsViewable(xcb_window_t window) {
        // Viewable means that the window and all its ancestors are mapped, so a mapped window
        // inside an unmapped frame does not count.
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_pConnection, xcb_get_window_attributes(m_pConnection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // Hidden by the window manager (EWMH) or iconic (ICCCM state 3).
    bool IsMinimised(xcb_window_t window) {
        for (uint32_t state : ReadWords(window, m_atoms[wmState], XCB_ATOM_ATOM)) {
            if (state == m_atoms[wmStateHidden])
                return true;
        }
        // WM_STATE is a property whose type is the atom of the same name. Its first word holds the
        // state.
        const std::vector<uint32_t> icccm =
            ReadWords(window, m_atoms[icccmState], m_atoms[icccmState]);
        return !icccm.empty() && icccm[0] == 3;
    }

    bool IsDesktop(xcb_window_t window) {
        const std::vector<uint32_t> types = ReadWords(window, m_atoms[windowType], XCB_ATOM_ATOM);
        // A window may name several types in order of preference; the desktop type counts at any
        // place among them.
        return std::find(types.begin(), types.end(), m_atoms[windowTypeDesktop]) != types.end();
    }

    void SendClientMessage(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 3> data) {
        // Zeroing the event leaves the last two of its five data words at 0, as data fills only
        // three.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        std::copy(data.begin(), data.end(), event.data.data32);
        // The message goes to the root, where the window manager listens under these masks, while
        // event.window names the window it is about. It is only queued here, so callers must
        // flush.
        xcb_send_event(m_pConnection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // Borrowed from Qt's application object, so it is never disconnected here and must not be used
    // after the application has gone.
    xcb_connection_t* m_pConnection;
    xcb_window_t m_root;
    std::array<xcb_atom_t, atomCount> m_atoms{};
};

} // namespace

// The choice is made once and kept, so the first call has to come after the application object is
// created for the X11 version to be picked.
CDesktopWindows& CDesktopWindows::Get() {
    static std::unique_ptr<CDesktopWindows> desktop;
    if (!desktop) {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 && x11->connection())
            desktop = std::make_unique<CX11Windows>(x11->connection());
        else
            desktop = std::make_unique<CWidgetWindows>();
    }
    return *desktop;
}
