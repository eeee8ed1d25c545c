#include "host/RandomOperations.h"

#include "host/RandomClipboard.h"
#include "host/RandomDraw.h"

#include <QPoint>

#include <iterator>

namespace {

// The frame's commands that a toolbar click or menu posts today.
constexpr int kShowSidePane = 35101;
constexpr int kFullScreen = 35110;

QString Statement(const char* verb, const QString& side, const QString& rest = QString()) {
    return rest.isEmpty() ? QStringLiteral("%1 %2").arg(verb, side)
                          : QStringLiteral("%1 %2 %3").arg(verb, side, rest);
}

QStringList Type(CRandomDraw& draw) {
    return {Statement("type", draw.HolderName(), draw.Text())};
}

QString KeyName(CRandomDraw& draw) {
    static const QStringList names = {"Left", "Right",  "Up",       "Down",   "Home",
                                      "End",  "PageUp", "PageDown", "Return", "Delete",
                                      "Back", "Tab",    "Space",    "Escape", "Insert"};
    return names[draw.Below(static_cast<int>(names.size()))];
}

// Caret moves and editing keys, with shift to select and ctrl to jump; ctrl with a letter is
// one of the accelerators (select all, copy, cut, paste, undo, redo, bold...).
QStringList Key(CRandomDraw& draw) {
    if (draw.Chance(15)) {
        const QString letter =
            draw.Pick<const char*>({"A", "C", "X", "V", "Z", "Y", "B", "I", "U", "L", "E", "R"});
        return {Statement("key", draw.HolderName(), letter + QStringLiteral(" ctrl"))};
    }
    QString rest = KeyName(draw);
    if (draw.Chance(20))
        rest += QStringLiteral(" ctrl");
    if (draw.Chance(25))
        rest += QStringLiteral(" shift");
    return {Statement("key", draw.HolderName(), rest)};
}

QStringList CharacterFormat(CRandomDraw& draw) {
    QString rest;
    switch (draw.Below(4)) {
    case 0:
        rest = draw.Pick<const char*>({"bold on", "bold off", "italic on", "italic off"});
        break;
    case 1:
        rest = QStringLiteral("underline %1").arg(draw.Below(4));
        break;
    case 2:
        rest = QStringLiteral("color %1")
                   .arg(draw.Pick<const char*>(
                       {"000000", "FFFFFF", "0000FF", "00FF00", "123456", "FEFEFE"}));
        break;
    default:
        rest = QStringLiteral("font %1 %2")
                   .arg(QString::number(
                            draw.Pick({20, 100, 160, 210, 240, 320, 480, 720, 1440, 4000})),
                        draw.Pick<const char*>({"Times New Roman", "Arial", "SimSun", "宋体",
                                                "Lucida Sans Unicode", "Symbol", "Wingdings"}));
        break;
    }
    return {Statement("format", draw.HolderName(), rest)};
}

QStringList ParagraphFormat(CRandomDraw& draw) {
    QString rest;
    switch (draw.Below(4)) {
    case 0:
        rest = QStringLiteral("align %1")
                   .arg(draw.Pick<const char*>({"left", "right", "center", "justify"}));
        break;
    case 1:
        rest = QStringLiteral("spacing %1").arg(draw.Between(1, 5));
        break;
    case 2:
        rest = QStringLiteral("valign %1").arg(draw.Pick<const char*>({"top", "center", "bottom"}));
        break;
    default:
        rest = QStringLiteral("indent %1").arg(draw.Pick<const char*>({"more", "less"}));
        break;
    }
    return {Statement("format", draw.HolderName(), rest)};
}

QStringList Wheel(CRandomDraw& draw) {
    const int delta = draw.Pick({120, -120, 360, -360, 1200, -1200, 12000, -12000});
    return {Statement("wheel", draw.HolderName(),
                      QStringLiteral("%1 %2 %3").arg(delta).arg(draw.X()).arg(draw.Y()))};
}

// The automation methods a host page calls for its user: the edit and format accelerators and
// the harmless queries (the message and package methods are the host's own traffic).
QStringList Call(CRandomDraw& draw) {
    const char* method = draw.Pick<const char*>(
        {"AccelEditCut", "AccelEditCopy", "AccelEditPaste", "AccelEditUndo", "AccelEditRedo",
         "AccelEditSelectAll", "AccelCharBold", "AccelCharItalic", "AccelCharUnderline",
         "AccelCharLeft", "AccelCharCenter", "AccelCharRight", "GetVersion", "IsEnableMode"});
    return {Statement("call", draw.HolderName(), QString::fromUtf8(method))};
}

QStringList FullScreen(CRandomDraw& draw) {
    if (draw.Chance(50))
        return {Statement("fullscreen", draw.HolderName())};
    return {Statement("command", draw.HolderName(), QString::number(kFullScreen))};
}

QStringList SidePane(CRandomDraw& draw) {
    draw.TogglePane(draw.Holder());
    return {Statement("command", draw.HolderName(), QString::number(kShowSidePane))};
}

// A click on a gallery cell, with the side pane opened first when it is closed.
QStringList Gallery(CRandomDraw& draw) {
    QStringList lines;
    if (!draw.PaneShown(draw.Holder())) {
        lines << Statement("command", draw.HolderName(), QString::number(kShowSidePane));
        draw.TogglePane(draw.Holder());
    }
    // Every group has at least nine cells.
    const char* group =
        draw.Pick<const char*>({"线条类", "基本形状", "箭头总汇", "多边形", "动作按钮", "流程图",
                                "天气", "日常用品", "办公用品", "时间"});
    lines << Statement("gallery", draw.HolderName(),
                       QStringLiteral("%1 %2").arg(QString::fromUtf8(group)).arg(draw.Below(9)));
    return lines;
}

// The holder passes the right (the host hands it over), or the host grants it to a side.
// The holder asks to pass the right (the control-switch button or the host's own request), or
// the host grants it to the other side.
QStringList PassRight(CRandomDraw& draw) {
    const QString holder = draw.HolderName();
    draw.SetHolder(CTwinRelay::Other(draw.Holder()));
    if (draw.Chance(35))
        return {Statement("switch", holder)};
    if (draw.Chance(55))
        return {Statement("command", holder, QStringLiteral("35032"))};
    return {Statement("grant", draw.HolderName())};
}

// The right passes while the holder's work is still on its way: the holder asks to pass it
// and types on before the host hands it over, or the host grants it to the other side while
// the holder's texts travel. The new holder's user may try to type before the hand-over is
// complete. (A drag cut off by a grant has its own script: a grant cannot come between the
// press and the release of a pen stroke, whose capture holds the script until the release.)
QStringList HandOverInFlight(CRandomDraw& draw) {
    const QString holder = draw.HolderName();
    const QString other = draw.OtherName();
    QStringList lines;
    const bool request = draw.Chance(50);
    if (request)
        lines << Statement("switch", holder);
    lines << Statement("type", holder, draw.Text());
    if (draw.Chance(40))
        lines << Statement("key", holder, KeyName(draw));
    if (!request)
        lines << Statement("grant", other);
    draw.SetHolder(CTwinRelay::Other(draw.Holder()));
    if (draw.Chance(30))
        lines << Statement("type", other, draw.Text());
    return lines;
}

// What a person on the side without the right tries: it must change nothing anywhere.
QStringList FollowerInput(CRandomDraw& draw) {
    if (draw.Chance(50))
        return {Statement("type", draw.OtherName(), draw.Text())};
    return {Statement("key", draw.OtherName(), KeyName(draw))};
}

// ---- Item properties: the figure dialog (wrap options 1321..1324) of a shape or text box, the
// table dialog (wrap options 1922..1925 and the comment edit 1921) of a table, picture or group.
// A double click on an item opens it too, so every double click carries an answer: it lapses
// when no dialog opens, and each dialog leaves out the other's controls.

constexpr int kItemProperties = 51001;
constexpr int kFigureWrapOption = 1321;
constexpr int kTableWrapOption = 1922;
constexpr int kCommentEdit = 1921;

QString PropertiesAnswer(CRandomDraw& draw, const QString& side) {
    const int wrap = draw.Below(4);
    QString items =
        QStringLiteral("%1 %2").arg(kFigureWrapOption + wrap).arg(kTableWrapOption + wrap);
    if (draw.Chance(50)) {
        // No comment, short ones and one that wraps under a small item.
        const char* comment = draw.Pick<const char*>(
            {"", "注释", "Table-1", "图表说明：VornaZx白板上的一段较长的注释文字，会折成几行"});
        items += QStringLiteral(" %1=%2").arg(kCommentEdit).arg(QString::fromUtf8(comment));
    }
    return Statement("maybe-answer", side, items);
}

// ---- Tables: one dragged out, its cells clicked, dragged across, stepped through with the
// keys and resized by their lines, and the table commands with their dialogs. Clicks aim at
// the box of the last table dragged out; the page may have scrolled since, so some miss.

constexpr int kInsertTable = 50505;
constexpr int kSplitCell = 51027;
constexpr int kTableBorders = 51028;
// The grid starts 7 pixels inside the table; new rows are about 27 pixels high.
constexpr int kGridInset = 7;
constexpr int kRowPixels = 27;

QString Mouse(const QString& side, const char* action, const QPoint& p) {
    return Statement("mouse", side, QStringLiteral("%1 %2 %3").arg(action).arg(p.x()).arg(p.y()));
}

QStringList Press(const QString& side, const QPoint& from, const QPoint& to) {
    return {Mouse(side, "down", from), Mouse(side, "move", (from + to) / 2),
            Mouse(side, "move", to), Mouse(side, "up", to)};
}

// Mostly a few rows and columns, from the default grid of the smallest drag up; sometimes a
// drag far beyond the window in any direction. (A click without a drag would leave the
// creation waiting for a second click on this side only.)
QStringList InsertTable(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    const QPoint start(draw.X(), draw.Y());
    const auto far = [&draw] { return draw.Pick({-1, 1}) * draw.Between(200, 2000); };
    const QPoint end =
        start + (draw.Chance(10) ? QPoint(far(), far())
                                 : QPoint(draw.Between(20, 400), draw.Between(20, 250)));
    QRect box = QRect(start, end).normalized();
    box.setSize(box.size().expandedTo(QSize(100, 100)));
    draw.SetTableBox(box);
    return QStringList{Statement("command", side, QString::number(kInsertTable))} +
           Press(side, start, end);
}

QStringList TableCells(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    const QRect& box = draw.TableBox();
    const QPoint press = draw.TablePoint();
    switch (draw.Below(6)) {
    case 0:
        return {Mouse(side, "down", press), Mouse(side, "up", press)};
    case 1:
        return Press(side, press, draw.TablePoint());
    case 2: {
        // Along the left or the top strip: whole rows or columns.
        const bool rows = draw.Chance(50);
        const QPoint strip =
            rows ? QPoint(box.left() + 2, press.y()) : QPoint(press.x(), box.top() + 2);
        const QPoint to = draw.TablePoint();
        return Press(side, strip, rows ? QPoint(strip.x(), to.y()) : QPoint(to.x(), strip.y()));
    }
    case 3: {
        // A row line dragged up or down.
        const QPoint line(press.x(), box.top() + kGridInset + kRowPixels * draw.Between(1, 6));
        return Press(side, line, line + QPoint(0, draw.Between(-60, 60)));
    }
    case 4:
        return {PropertiesAnswer(draw, side), Mouse(side, "dblclick", press)};
    default: {
        QStringList lines = {Mouse(side, "down", press), Mouse(side, "up", press)};
        for (int i = draw.Between(1, 4); i > 0; --i)
            lines << Statement(
                "key", side,
                QStringLiteral("%1 shift")
                    .arg(draw.Pick<const char*>({"Left", "Right", "Up", "Down", "Home", "End"})));
        return lines;
    }
    }
}

// The table commands; the split and border dialogs get entries that may not exist (the
// answer takes a list's last entry then) and lapse when the command is disabled.
QStringList TableEdit(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    switch (draw.Below(3)) {
    case 0:
        return {Statement("command", side,
                          QString::number(draw.Pick({51020, 51021, 51022, 51023, 51026})))};
    case 1:
        return {Statement("maybe-answer", side,
                          QStringLiteral("1960=%1 1961=%2").arg(draw.Below(5)).arg(draw.Below(5))),
                Statement("command", side, QString::number(kSplitCell))};
    default:
        return {Statement(
                    "maybe-answer", side,
                    QStringLiteral("%1 1930=%2").arg(draw.Between(1939, 1950)).arg(draw.Below(13))),
                Statement("command", side, QString::number(kTableBorders))};
    }
}

// ---- Mouse gestures on the page window ----

constexpr int kPenMode = 32785;
constexpr int kPenRecognize = 33016;
constexpr int kInsertTextBox = 50509;

QString Mouse(CRandomDraw& draw, const char* action, const QPoint& at,
              const QString& modifiers = QString()) {
    const QString line = Mouse(draw.HolderName(), action, at);
    return modifiers.isEmpty() ? line : line + QLatin1Char(' ') + modifiers;
}

QPoint Point(CRandomDraw& draw) {
    const int x = draw.X();
    return {x, draw.Y()};
}

// Where a drag from start ends: a pixel or two away, across the whole page, or anywhere.
QPoint DragEnd(CRandomDraw& draw, const QPoint& start) {
    switch (draw.Below(3)) {
    case 0: {
        const int dx = draw.Between(-3, 3);
        return {start.x() + dx, start.y() + draw.Between(-3, 3)};
    }
    case 1:
        return {start.x() < 345 ? 730 : -40, start.y() < 200 ? 440 : -40};
    default:
        return Point(draw);
    }
}

// Press, up to three moves on the way, release.
QStringList Drag(CRandomDraw& draw, const QPoint& from, const QPoint& to,
                 const QString& modifiers = QString()) {
    QStringList lines = {Mouse(draw, "down", from, modifiers)};
    const int moves = draw.Below(4);
    for (int i = 1; i <= moves; ++i) {
        const QPoint step = from + (to - from) * i / (moves + 1);
        lines << Mouse(draw, "move", step, modifiers);
    }
    lines << Mouse(draw, "up", to, modifiers);
    return lines;
}

QStringList Click(CRandomDraw& draw) {
    const QPoint at = Point(draw);
    return {Mouse(draw, "down", at), Mouse(draw, "up", at)};
}

// Drags an item, a handle, the page text's selection or nothing, as the press hits.
QStringList DragGesture(CRandomDraw& draw) {
    const QPoint from = Point(draw);
    return Drag(draw, from, DragEnd(draw, from));
}

// The rubber band: the items wholly inside are selected.
QStringList SelectBox(CRandomDraw& draw) {
    const QPoint from = Point(draw);
    return Drag(draw, from, DragEnd(draw, from), QStringLiteral("ctrl"));
}

QStringList DoubleClick(CRandomDraw& draw) {
    const QPoint at = Point(draw);
    return {Mouse(draw, "down", at), Mouse(draw, "up", at),
            PropertiesAnswer(draw, draw.HolderName()), Mouse(draw, "dblclick", at),
            Mouse(draw, "up", at)};
}

// A right click cancels a placement under way: a shape of clicked points is begun and dropped.
QStringList RightClick(CRandomDraw& draw) {
    QStringList lines = {Statement("command", draw.HolderName(),
                                   QString::number(draw.Pick({50004, 50005, 50008, 50009})))};
    const QPoint from = Point(draw);
    lines << Mouse(draw, "down", from) << Mouse(draw, "up", DragEnd(draw, from));
    const QPoint at = Point(draw);
    lines << Mouse(draw, "rdown", at) << Mouse(draw, "rup", at);
    return lines;
}

// A stroke of the pencil, the transparent pen or the eraser, with the pen panel shown first
// and sometimes hidden again afterwards; sometimes the shape recognition of the side is switched
// on or off first (it stays so on that side).
QStringList PenStroke(CRandomDraw& draw) {
    QStringList lines;
    if (!draw.PenShown(draw.Holder())) {
        lines << Statement("command", draw.HolderName(), QString::number(kPenMode));
        draw.TogglePen(draw.Holder());
    }
    if (draw.Chance(15))
        lines << Statement("command", draw.HolderName(), QString::number(kPenRecognize));
    lines << Statement("command", draw.HolderName(),
                       QString::number(draw.Pick({33010, 33011, 33012})));
    const QPoint from = Point(draw);
    lines << Drag(draw, from, DragEnd(draw, from));
    if (draw.Chance(30)) {
        lines << Statement("command", draw.HolderName(), QString::number(kPenMode));
        draw.TogglePen(draw.Holder());
    }
    return lines;
}

// A new item: a gallery cell, an insert command or a gallery id straight from the frame, then
// dragged out; two more clicks at one place end a shape that takes clicked points (for the
// other kinds they are clicks on the page).
QStringList InsertItem(CRandomDraw& draw) {
    QStringList lines;
    switch (draw.Below(4)) {
    case 0:
        lines << Gallery(draw);
        break;
    case 1:
        lines << Statement("command", draw.HolderName(),
                           QString::number(draw.Pick({kInsertTable, kInsertTextBox})));
        break;
    default:
        lines << Statement("command", draw.HolderName(),
                           QString::number(draw.Between(50001, 50184)));
        break;
    }
    const QPoint from = Point(draw);
    const QPoint to = DragEnd(draw, from);
    draw.SetItemBox(QRect(from, to).normalized());
    lines << Drag(draw, from, to);
    if (draw.Chance(60)) {
        const QPoint last = Point(draw);
        lines << Mouse(draw, "down", last) << Mouse(draw, "up", last) << Mouse(draw, "down", last)
              << Mouse(draw, "up", last);
    }
    return lines;
}

// ---- Item edits: pictures from files, line colour, fill, line and frame styles, layers,
// alignment, groups and sizes of the selected items ----

constexpr int kInsertPicture = 50501;
constexpr int kLineColor = 51040;
constexpr int kFill = 51043;
constexpr int kFillPopup = 51045;
constexpr int kLineStylePopup = 51060;
constexpr int kTextBoxStylePopup = 51080;

// A shape or a text box dragged out within the page (selected once it is added); the item box
// remembers it.
QStringList NewDraggedItem(CRandomDraw& draw) {
    const int id =
        draw.Pick({draw.Pick({50001, 50002, 50003, 50006, 50007}), draw.Between(50021, 50045),
                   draw.Between(50061, 50092), draw.Between(50101, 50117),
                   draw.Between(50121, 50142), kInsertTextBox});
    const QPoint from(draw.Between(10, 500), draw.Between(10, 300));
    const QPoint to = from + QPoint(draw.Between(30, 180), draw.Between(20, 90));
    draw.SetItemBox(QRect(from, to).normalized());
    return QStringList{Statement("command", draw.HolderName(), QString::number(id))} +
           Press(draw.HolderName(), from, to);
}

// The items to edit: a new one, or a rubber band around the last item (and whatever else lies
// wholly inside), or around a large part of the page.
QStringList SelectItems(CRandomDraw& draw) {
    if (draw.ItemBox().isEmpty() || draw.Chance(40))
        return NewDraggedItem(draw);
    QRect band = draw.ItemBox().adjusted(-8, -8, 8, 8);
    if (draw.Chance(30))
        band = QRect(QPoint(draw.Between(-5, 100), draw.Between(-5, 80)),
                     QPoint(draw.Between(400, 700), draw.Between(250, 420)));
    return Drag(draw, band.topLeft(), band.bottomRight(), QStringLiteral("ctrl"));
}

// A picture file from the frame's dialog: a small one, one wider than a page (the question
// whether it becomes a page of its own is answered No), one of a single pixel, or the dialog
// cancelled.
QStringList InsertPicture(CRandomDraw& draw) {
    QStringList lines;
    if (!draw.Chance(15)) {
        const std::vector<RandomPicture>& pictures = RandomPictures();
        const RandomPicture& picture = pictures[draw.Below(static_cast<int>(pictures.size()))];
        lines << Statement("file", draw.HolderName(), QString::fromUtf8(picture.name));
    }
    lines << Statement("command", draw.HolderName(), QString::number(kInsertPicture));
    return lines;
}

// A choice in the fill popup (a colour cell or a style button), the line-style grid or the
// text-box-style grid, answered before the popup opens; it lapses when the popup is disabled.
QStringList StylePopup(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    switch (draw.Below(3)) {
    case 0: {
        const int choice = draw.Chance(70) ? draw.Between(5001, 5064) : draw.Between(5242, 5249);
        return {Statement("maybe-answer", side, QString::number(choice)),
                Statement("command", side, QString::number(kFillPopup))};
    }
    case 1:
        return {Statement("maybe-answer", side, QString::number(draw.Between(51062, 51075))),
                Statement("command", side, QString::number(kLineStylePopup))};
    default:
        return {Statement("maybe-answer", side, QString::number(draw.Between(51081, 51098))),
                Statement("command", side, QString::number(kTextBoxStylePopup))};
    }
}

// Line colour, fill, a line style or a text-box frame style for the selected items, straight
// from the toolbar or through the popups.
QStringList ItemStyle(CRandomDraw& draw) {
    QStringList lines = SelectItems(draw);
    for (int i = draw.Between(1, 3); i > 0; --i) {
        if (draw.Chance(40)) {
            lines << StylePopup(draw);
            continue;
        }
        const int id =
            draw.Pick({kLineColor, kFill, draw.Between(51062, 51075), draw.Between(51081, 51098)});
        lines << Statement("command", draw.HolderName(), QString::number(id));
    }
    return lines;
}

// Grouping, layers, alignment and equal sizes of the selected items.
QStringList ArrangeItems(CRandomDraw& draw) {
    QStringList lines = SelectItems(draw);
    const int id = draw.Pick({draw.Between(51004, 51015), draw.Between(51100, 51102)});
    lines << Statement("command", draw.HolderName(), QString::number(id));
    return lines;
}

// The selected item's wrap mode and comment through its properties dialog; the command is
// disabled unless exactly one item is selected, and the answer lapses then.
QStringList ItemProperties(CRandomDraw& draw) {
    QStringList lines = SelectItems(draw);
    lines << PropertiesAnswer(draw, draw.HolderName())
          << Statement("command", draw.HolderName(), QString::number(kItemProperties));
    return lines;
}

// ---- The page window's right-button menus ----

QStringList RightClickAt(const QString& side, const QPoint& at) {
    return {Mouse(side, "rdown", at), Mouse(side, "rup", at)};
}

// A shape with point handles dragged out (a line that becomes a curve, a regular polygon or a
// star), then one to three point commands from the menu of a right click on its first or last
// point or inside its box: the menu has the point group only on a handle.
QStringList PointEdit(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    const int id = draw.Pick({50007, draw.Between(50101, 50110)});
    const QPoint from(draw.Between(10, 500), draw.Between(10, 300));
    const QPoint to = from + QPoint(draw.Between(40, 180), draw.Between(30, 90));
    draw.SetItemBox(QRect(from, to).normalized());
    QStringList lines =
        QStringList{Statement("command", side, QString::number(id))} + Press(side, from, to);
    for (int i = draw.Between(1, 3); i > 0; --i) {
        const QPoint at = draw.Pick({from, to, draw.ItemBox().center()});
        lines << Statement("maybe-menu", side, QString::number(draw.Between(51140, 51142)))
              << RightClickAt(side, at);
    }
    return lines;
}

// The context menu of a right click on the page, the last item or the last table, with one of
// its entries that runs at once (the colour, style and dialog entries would wait for a choice
// the script cannot make). The menu lapses where the entry is missing or greyed.
QStringList ContextMenu(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    QPoint at = Point(draw);
    if (!draw.ItemBox().isEmpty() && draw.Chance(40))
        at = draw.ItemBox().center();
    else if (!draw.TableBox().isEmpty() && draw.Chance(30))
        at = draw.TablePoint();
    const int id = draw.Pick({draw.Pick({57635, 57634, 57637, 35030, 35031}),
                              draw.Pick({51020, 51021, 51022, 51023, 51026}),
                              draw.Pick({34020, 34021, 34031, 34032, 34033}),
                              draw.Between(34050, 34054), draw.Between(34060, 34063),
                              draw.Between(34070, 34072), draw.Between(34082, 34089),
                              draw.Between(51004, 51015), draw.Between(51100, 51102)});
    return QStringList{Statement("maybe-menu", side, QString::number(id))} + RightClickAt(side, at);
}

// A right click on the side without the right: the sync-mode menu (or, in full sync, the switch
// to input sync); it changes no page.
QStringList FollowerMenu(CRandomDraw& draw) {
    const QString side = draw.OtherName();
    return QStringList{Statement("maybe-menu", side, QString::number(draw.Between(35130, 35132)))} +
           RightClickAt(side, Point(draw));
}

// ---- Hand-overs with a press or work under way.

// Hides the holder's pen panel: a press then starts a drag, not a stroke, whose capture would
// hold the script until its release.
QStringList HidePen(CRandomDraw& draw) {
    if (!draw.PenShown(draw.Holder()))
        return {};
    draw.TogglePen(draw.Holder());
    return {Statement("command", draw.HolderName(), QString::number(kPenMode))};
}

// A press whose gesture the peer hears of only at its release: a Ctrl rubber band, a drag
// along the last table's left strip, a drag of the last item, a text selection, or a click
// after a format key (with nothing selected, Ctrl+B, I or U set the next text's format).
struct PressGesture {
    QStringList before;
    QPoint from;
    QPoint to;
    QString modifiers;
};

PressGesture DrawPress(CRandomDraw& draw) {
    PressGesture press;
    press.from = Point(draw);
    press.to = DragEnd(draw, press.from);
    switch (draw.Below(5)) {
    case 0:
        press.modifiers = QStringLiteral("ctrl");
        break;
    case 1:
        if (!draw.TableBox().isEmpty()) {
            press.from = QPoint(draw.TableBox().left() + 2, draw.TablePoint().y());
            press.to = QPoint(press.from.x(), draw.TablePoint().y());
        }
        break;
    case 2:
        if (!draw.ItemBox().isEmpty())
            press.from = draw.ItemBox().center();
        break;
    case 3:
        break;
    default:
        press.before << Statement("key", draw.HolderName(),
                                  QStringLiteral("%1 ctrl").arg(draw.Pick({'B', 'I', 'U'})));
        press.to = press.from;
        break;
    }
    return press;
}

// The right passes while the holder's button is down: the holder asks to pass it just before
// it presses (the host hands it over before the release), or the host grants it to the other
// side between the press and the release. The side that pressed must end as its peer sees it
// (checked at once, on the stored forms: later operations may set the caret and the selection
// alike again, and drawing every page after each such row would cost a long session more than
// all its checkpoints); the new holder then types and deletes where the press left the caret or
// the selection.
QStringList HandOverDuringPress(CRandomDraw& draw) {
    const QString holder = draw.HolderName();
    const QString other = draw.OtherName();
    QStringList lines = HidePen(draw);
    const PressGesture press = DrawPress(draw);
    lines << press.before;
    const QPoint middle = (press.from + press.to) / 2;
    if (draw.Chance(50)) {
        lines << Statement("switch", holder) << Mouse(draw, "down", press.from, press.modifiers)
              << Mouse(draw, "move", middle, press.modifiers)
              << Mouse(draw, "up", press.to, press.modifiers);
    } else {
        lines << Mouse(draw, "down", press.from, press.modifiers);
        if (draw.Chance(50))
            lines << Mouse(draw, "move", middle, press.modifiers);
        lines << Statement("grant", other) << Mouse(draw, "up", press.to, press.modifiers);
    }
    draw.SetHolder(CTwinRelay::Other(draw.Holder()));
    lines << QStringLiteral("expect-same forms");
    if (draw.Chance(70))
        lines << Statement("type", other, draw.Text());
    if (draw.Chance(40))
        lines << Statement("key", other, QStringLiteral("Delete"));
    return lines;
}

// What a side does while it holds the right for a moment: typing, a paragraph, and (once its
// hand-over is surely complete) a pen stroke.
QStringList BriefWork(CRandomDraw& draw, bool withStroke) {
    const QString side = draw.HolderName();
    QStringList lines;
    if (withStroke && draw.Chance(50)) {
        if (!draw.PenShown(draw.Holder())) {
            lines << Statement("command", side, QString::number(kPenMode));
            draw.TogglePen(draw.Holder());
        }
        lines << Statement("command", side, QStringLiteral("33010"));
        const QPoint from = Point(draw);
        lines << Drag(draw, from, DragEnd(draw, from));
    }
    lines << Statement("type", side, draw.Text());
    if (draw.Chance(30))
        lines << Statement("key", side, QStringLiteral("Return"));
    return lines;
}

// Two grants close together: the host grants the right to the other side and back again, the
// other side working in between (after a relay, or trying to before its hand-over is complete);
// or the host's grant reaches the other side before the host has taken the right from the
// holder, which works on meanwhile and then lets it go; or both sides ask at once to pass the
// right (crossing requests), and the host hands it over and back.
QStringList TwoGrants(CRandomDraw& draw) {
    const QString holder = draw.HolderName();
    const QString other = draw.OtherName();
    const CTwinRelay::Side holderSide = draw.Holder();
    QStringList lines;
    switch (draw.Below(3)) {
    case 0: {
        lines << Statement("grant", other);
        const bool relayed = draw.Chance(50);
        if (relayed)
            lines << QStringLiteral("relay");
        draw.SetHolder(CTwinRelay::Other(holderSide));
        lines << BriefWork(draw, relayed) << Statement("grant", holder);
        draw.SetHolder(holderSide);
        if (draw.Chance(50))
            lines << BriefWork(draw, false);
        return lines;
    }
    case 1:
        lines << Statement("call", other, QStringLiteral("SetEnable 1"));
        if (draw.Chance(50))
            lines << QStringLiteral("relay");
        lines << BriefWork(draw, false) << Statement("call", holder, QStringLiteral("SetEnable 0"));
        draw.SetHolder(CTwinRelay::Other(holderSide));
        return lines;
    default:
        lines << Statement("switch", holder) << Statement("grant", other)
              << Statement("switch", other);
        draw.SetHolder(CTwinRelay::Other(holderSide));
        draw.SetHolder(holderSide);
        if (draw.Chance(50))
            lines << Statement("type", draw.Pick({holder, other}), draw.Text());
        return lines;
    }
}

// The planted divergence: a new text box dragged out (with the pen panel hidden first, as the
// pen would take the drag) holds the caret whatever the page held before, so the typing always
// changes the page.
QStringList PlantedTyping(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    QStringList lines;
    if (draw.PenShown(draw.Holder())) {
        lines << Statement("command", side, QString::number(kPenMode));
        draw.TogglePen(draw.Holder());
    }
    lines << Statement("command", side, QString::number(kInsertTextBox))
          << Mouse(side, "down", QPoint(120, 120)) << Mouse(side, "up", QPoint(320, 220))
          << QStringLiteral("unrelayed type %1 %2").arg(side, QStringLiteral("planted 单边"));
    return lines;
}

// ---- Pages and formats through the frame's commands, the document menu and the font dialog.

constexpr int kNewPage = 35000;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFirstPageSwitch = 52000;
constexpr int kFontDialog = 34000;
constexpr int kCharColorPick = 34040;

// Every page keeps its pen panel and side pane hidden: a new page starts so, and the draw's
// idea of what a side shows holds for whichever page it shows.
QStringList HidePanels(CRandomDraw& draw) {
    QStringList lines;
    if (draw.PenShown(draw.Holder())) {
        lines << Statement("command", draw.HolderName(), QString::number(kPenMode));
        draw.TogglePen(draw.Holder());
    }
    if (draw.PaneShown(draw.Holder())) {
        lines << Statement("command", draw.HolderName(), QString::number(kShowSidePane));
        draw.TogglePane(draw.Holder());
    }
    return lines;
}

// An entry of the document menu, which the new-page button's drop-down part opens.
QStringList DocumentMenu(const QString& side, int id) {
    return {Statement("maybe-menu", side, QString::number(id)),
            Statement("button", side, QStringLiteral("%1 arrow").arg(kNewPage))};
}

// A new page, the previous or next one, a page of the document menu, a picture or RTF file
// opened as a page, or the current page closed (a modified one after a Yes).
QStringList Pages(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    QStringList lines = HidePanels(draw);
    switch (draw.Below(6)) {
    case 0:
        return lines << Statement("command", side, QString::number(kNewPage));
    case 1:
        return lines << Statement("command", side, draw.Pick<const char*>({"35011", "35012"}));
    case 2:
        return lines + DocumentMenu(side, kFirstPageSwitch + draw.Below(4));
    case 3: {
        // A picture, or one of the documents (RTF as this program and as LibreOffice write it,
        // a UTF-8 text file).
        const std::vector<RandomPicture>& pictures = RandomPictures();
        const std::vector<RandomDocument>& documents = RandomDocuments();
        const int count = static_cast<int>(pictures.size() + documents.size());
        const int pick = draw.Below(count);
        const int picture = static_cast<int>(pictures.size());
        const char* name = pick < picture ? pictures[pick].name
                                          : documents[static_cast<size_t>(pick - picture)].name;
        lines << Statement("file", side, QString::fromUtf8(name));
        return lines + DocumentMenu(side, kFileOpen);
    }
    default:
        if (draw.Chance(50))
            lines << Statement("yes", side);
        return lines + DocumentMenu(side, kFileClose);
    }
}

// ---- A page long enough that a step of its scroll bar stands for more than one pixel.

// The caret's moves on the long page: typed text, a line or a page up or down, a new
// paragraph, a character taken back, or the text's start and its end again.
QStringList LongPageStep(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    switch (draw.Below(4)) {
    case 0:
        return {Statement("type", side, draw.Text())};
    case 1: {
        QString key =
            draw.Pick<const char*>({"Up", "Down", "PageUp", "PageDown", "Return", "Back"});
        if (draw.Chance(25))
            key += QStringLiteral(" shift");
        return {Statement("key", side, key)};
    }
    case 2:
        return {Statement("key", side, QStringLiteral("End")),
                Statement("type", side, draw.Text())};
    default:
        return {Statement("key", side, QStringLiteral("Home ctrl")),
                Statement("key", side, QStringLiteral("End ctrl"))};
    }
}

// The long text opened as a page of its own, the caret taken to its end and typed at, then
// moved about there, sometimes after the wheel has taken the window away from it: after each
// move the holder's window shows the caret. The page is closed again without saving, so that
// the later checkpoints do not draw all its pages.
QStringList LongPage(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    QStringList lines = HidePanels(draw);
    lines << Statement("file", side, QString::fromUtf8(RandomLongText().name))
          << DocumentMenu(side, kFileOpen) << Statement("key", side, QStringLiteral("End ctrl"))
          << Statement("type", side, draw.Text()) << Statement("expect-caret-shown", side);
    for (int steps = draw.Between(1, 3); steps > 0; --steps) {
        if (draw.Chance(30))
            lines << Statement("wheel", side,
                               QStringLiteral("%1 %2 %3")
                                   .arg(draw.Pick({360, 1200, 12000}))
                                   .arg(draw.X())
                                   .arg(draw.Y()));
        lines << LongPageStep(draw) << Statement("expect-caret-shown", side);
    }
    lines << Statement("yes", side);
    return lines + DocumentMenu(side, kFileClose);
}

// ---- Web pages from the session's own server (the script serves the folder "web").

#if defined(__SANITIZE_ADDRESS__)
// The browser engine's own code fails AddressSanitizer's checks (a new-delete type mismatch
// inside Qt WebEngine): the sanitizer build's sessions open no web page.
constexpr bool kWebPages = false;
#else
constexpr bool kWebPages = true;
#endif
// What the web-page operation makes the control send: the page on both sides with the full
// screen it is shown in, the pointer, clicks, the wheel and ink on the overlay, and the close.
constexpr CommandType kWebCommands[] = {
    cmdOpenWebPage,  cmdWebLoaded,   cmdFullScreenOn, cmdWebScroll, cmdWebClick,
    cmdWebMouseMove, cmdInkBegin,    cmdInkPoint,     cmdInkEnd,    cmdInkStroke,
    cmdInkErase,     cmdMenuCommand, cmdCloseDocument};

constexpr int kWebPageList = 35004;
constexpr int kWebMouseTool = 33020;
constexpr int kWebPenTool = 33021;
constexpr int kWebEraserTool = 33022;
constexpr int kWebRefresh = 33024;
// The link block at the top left of every session page: clicks stay off it, so that the
// page that closes again is the one the operation opened.
constexpr int kLinkRight = 320;
constexpr int kLinkBottom = 120;

QPoint OffTheLink(CRandomDraw& draw) {
    const QPoint at = Point(draw);
    return at.x() > kLinkRight || at.y() > kLinkBottom ? at : QPoint(at.x(), kLinkBottom + at.y());
}

// A web page opened through the web-page dialog, a few things done on it (the wheel, a click
// through the overlay, the pointer moved over it, a stroke of the pen or the eraser, now and
// then a refresh) and the page closed again, so that the session goes on on the board page it
// left.
QStringList WebPage(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    const std::vector<RandomWebPage>& pages = RandomWebPages();
    QStringList lines = HidePanels(draw);
    lines << Statement("answer", side,
                       QStringLiteral("341=$WEB/%1 345")
                           .arg(QString::fromUtf8(
                               pages[draw.Below(static_cast<int>(pages.size()))].name)))
          << Statement("command", side, QString::number(kWebPageList));
    int closes = 1;
    // Tab goes to the link at the page's top until a click on the page moves the place the
    // keyboard goes on from.
    bool clicked = false;
    for (int steps = draw.Between(1, 3); steps > 0; --steps) {
        if (draw.Chance(10)) {
            lines << Statement("command", side, QString::number(kWebRefresh));
            continue;
        }
        // The keyboard takes the link: on the holder it opens as a page of its own on both
        // sides (closed again at the end), on the other side nothing moves. Often enough that
        // the test suite's short sessions draw it too.
        if (draw.Chance(20)) {
            const bool holder = closes == 1 && !clicked && draw.Chance(50);
            const QString keys = holder ? side : draw.OtherName();
            lines << Statement("key", keys, QStringLiteral("Tab"))
                  << Statement("key", keys, QStringLiteral("Return"));
            closes += holder ? 1 : 0;
            continue;
        }
        switch (draw.Below(4)) {
        case 0:
            lines << Statement("wheel", side,
                               QStringLiteral("%1 %2 %3")
                                   .arg(draw.Pick({-120, -360, 240, -2400, 12000}))
                                   .arg(draw.X())
                                   .arg(draw.Y()));
            break;
        case 1: {
            const QPoint at = OffTheLink(draw);
            lines << Mouse(side, "down", at) << Mouse(side, "up", at);
            clicked = true;
            break;
        }
        case 2:
            lines << Mouse(side, "move", OffTheLink(draw));
            break;
        default: {
            const QPoint from = OffTheLink(draw);
            lines << Statement("command", side,
                               QString::number(draw.Chance(70) ? kWebPenTool : kWebEraserTool))
                  << Press(side, from, OffTheLink(draw))
                  << Statement("command", side, QString::number(kWebMouseTool));
            break;
        }
        }
    }
    while (closes-- > 0)
        lines << Statement("command", side, QString::number(kFileClose));
    return lines;
}

// A format command as the toolbar, the context menu or an accelerator posts it.
QStringList FormatCommand(CRandomDraw& draw) {
    static const int ids[] = {34020, 34021, 34030, 34031, 34032, 34033, 34041, 34050, 34051, 34052,
                              34053, 34054, 34060, 34061, 34062, 34063, 34070, 34071, 34072, 34080,
                              34081, 34082, 34083, 34084, 34085, 34086, 34087, 34088, 34089};
    const QString side = draw.HolderName();
    if (draw.Chance(15)) {
        return {Statement("maybe-answer", side, QString::number(5001 + draw.Below(64))),
                Statement("command", side, QString::number(kCharColorPick))};
    }
    if (draw.Chance(20)) {
        QString items = QStringLiteral("1300=%1 1302=%2")
                            .arg(draw.Pick<const char*>({"宋体", "Arial", "Times", "Courier"}))
                            .arg(draw.Below(30));
        for (int box : {1303, 1304, 1305, 1306, 1307}) {
            if (draw.Chance(20))
                items += QStringLiteral(" %1").arg(box);
        }
        return {Statement("maybe-answer", side, items),
                Statement("command", side, QString::number(kFontDialog))};
    }
    return {Statement("command", side,
                      QString::number(ids[draw.Below(static_cast<int>(std::size(ids)))]))};
}

// A line a paragraph, enough of them for some thirty pages: more pixels than a scroll bar
// addresses one by one.
QByteArray LongText() {
    QByteArray bytes;
    for (int line = 1; line <= 1100; ++line)
        bytes += "Line " + QByteArray::number(line) + '\n';
    return bytes;
}

} // namespace

const RandomDocument& RandomLongText() {
    static const RandomDocument text = {"long-text.txt", LongText};
    return text;
}

const std::vector<RandomPicture>& RandomPictures() {
    static const std::vector<RandomPicture> pictures = {
        {"picture.png", 48, 32}, {"wide-picture.png", 800, 30}, {"pixel.png", 1, 1}};
    return pictures;
}

// Two tall pages that link to each other at their top left.
const std::vector<RandomWebPage>& RandomWebPages() {
    static const std::vector<RandomWebPage> pages = {
        {"first.html", "第一页", "second.html", 3},
        {"second.html", "第二页", "first.html", 6},
    };
    return pages;
}

QByteArray RandomWebPage::Html() const {
    QString bands;
    for (int i = 0; i < bandCount; ++i)
        bands += QStringLiteral("<div style=\"height:400px;background:#%1\">%2</div>\n")
                     .arg(QString::number(0xE0E0FF - i * 0x101000, 16))
                     .arg(i + 1);
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head>\n<body style=\"margin:0\">\n<a href=\"%2\" style=\"display:"
                          "block;width:300px;height:100px;background:#c8d8ff\">%2</a>\n%3"
                          "</body></html>\n")
        .arg(QString::fromUtf8(title), QString::fromUtf8(link), bands)
        .toUtf8();
}

const std::vector<RandomOperation>& RandomOperations() {
    static const std::vector<RandomOperation> rows = {
        {"type", 22, {cmdTypeText}, Type},
        {"key", 24, {cmdKeyDown}, Key},
        {"character format", 8, {cmdSetFont, cmdCharFormat}, CharacterFormat},
        {"paragraph format",
         6,
         {cmdParaAlign, cmdLineSpacing, cmdVertAlign, cmdMenuCommand},
         ParagraphFormat},
        {"wheel", 6, {cmdVScroll, cmdVScrollRatio, cmdHScrollRatio}, Wheel},
        {"call", 6, {}, Call},
        {"full screen", 2, {cmdFullScreenOn, cmdFullScreenOff}, FullScreen},
        {"gallery", 3, {cmdSelectRect}, Gallery},
        {"side pane", 1, {}, SidePane},
        {"pass the right", 4, {cmdHandshake}, PassRight},
        {"hand over in flight", 3, {cmdHandshake, cmdTypeText, cmdKeyDown}, HandOverInFlight},
        {"hand over during a press",
         3,
         {cmdHandshake, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdMenuCommand,
          cmdCharFormat, cmdTypeText, cmdKeyDown},
         HandOverDuringPress},
        {"two grants close together",
         2,
         {cmdHandshake, cmdTypeText, cmdKeyDown, cmdInkBegin, cmdInkPoint, cmdInkEnd, cmdInkStroke,
          cmdPointer},
         TwoGrants},
        {"follower input", 3, {}, FollowerInput},
        // Tables.
        {"insert table", 2, {cmdAddItem, cmdPointer}, InsertTable},
        {"table cells",
         6,
         {cmdMouseDrag, cmdItemLayout, cmdPointer, cmdDoubleClick, cmdKeyDown, cmdItemProperties},
         TableCells},
        {"table edit", 4, {cmdMenuCommand, cmdSplitCell, cmdTableBorders}, TableEdit},
        // Mouse gestures on the page window.
        {"click", 6, {cmdMouseDrag, cmdItemLayout, cmdPointer}, Click},
        {"drag", 5, {cmdMouseDrag, cmdItemLayout, cmdPointer}, DragGesture},
        {"select box", 3, {cmdSelectRect, cmdPointer}, SelectBox},
        {"double click",
         2,
         {cmdDoubleClick, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdItemProperties},
         DoubleClick},
        {"right click", 1, {}, RightClick},
        {"pen stroke",
         4,
         {cmdInkBegin, cmdInkPoint, cmdInkEnd, cmdInkStroke, cmdInkErase, cmdPointer},
         PenStroke},
        {"insert item",
         4,
         {cmdAddItem, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer},
         InsertItem},
        // Item edits.
        {"insert picture", 2, {cmdInsertPicture, cmdPointer}, InsertPicture},
        {"item style",
         3,
         {cmdAddItem, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdLineColor,
          cmdFillStyle, cmdMenuCommand},
         ItemStyle},
        {"arrange items",
         2,
         {cmdAddItem, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdMenuCommand},
         ArrangeItems},
        {"item properties",
         2,
         {cmdAddItem, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdItemProperties},
         ItemProperties},
        // Right-button menus.
        {"point edit",
         2,
         {cmdAddItem, cmdPointer, cmdInsertVertex, cmdDeleteVertex, cmdToggleVertex},
         PointEdit},
        {"context menu", 3, {cmdMenuCommand}, ContextMenu},
        {"follower menu", 1, {}, FollowerMenu},
        // The clipboard: copy, cut and paste on the page, and pastes of other programs' content.
        {"copy and paste",
         4,
         {cmdKeyDown, cmdSelectRect, cmdMouseDrag, cmdItemLayout, cmdPointer, cmdMenuCommand,
          cmdPasteStart, cmdPaste, cmdPastePicture, cmdItemGeometry},
         ClipboardEdit},
        {"paste from another program",
         2,
         {cmdPaste, cmdInsertPicture, cmdAddItem, cmdPointer},
         ForeignPaste},
        {"pages", 2, {cmdMenuCommand, cmdOpenFile, cmdCloseDocument}, Pages},
        {"long page",
         1,
         {cmdMenuCommand, cmdOpenFile, cmdCloseDocument, cmdKeyDown, cmdTypeText, cmdVScroll,
          cmdVScrollRatio, cmdHScrollRatio},
         LongPage},
        {"format commands",
         4,
         {cmdMenuCommand, cmdSetFont, cmdCharFormat, cmdParaAlign, cmdLineSpacing, cmdVertAlign},
         FormatCommand},
    };
    static const std::vector<RandomOperation> withWeb = [] {
        std::vector<RandomOperation> all = rows;
        if (kWebPages)
            all.push_back(
                {"web page", 1, {std::begin(kWebCommands), std::end(kWebCommands)}, WebPage});
        return all;
    }();
    return withWeb;
}

const std::vector<UnsentCommandType>& UnsentCommandTypes() {
    static const std::vector<UnsentCommandType> types = {
        {cmdNull, "the empty command; nothing sends it"},
        {cmdInsertChar, "symbol characters: no gesture inserts one yet"},
        {cmdInsertWideChar, "special characters: no gesture inserts one yet"},
        {cmdTextColor, "the text frame colour: line colour sends it only with framed text "
                       "selected, and only loaded text holds text frames"},
        {cmdSelectItem, "selecting an item by id: nothing in this system sends it"},
    };
    static const std::vector<UnsentCommandType> withoutWeb = [] {
        std::vector<UnsentCommandType> all = types;
        for (const CommandType type :
             {cmdOpenWebPage, cmdWebLoaded, cmdWebScroll, cmdWebClick, cmdWebMouseMove}) {
            if (!kWebPages)
                all.push_back({type, "the sanitizer build opens no web page: the browser "
                                     "engine's own code fails its checks"});
        }
        return all;
    }();
    return withoutWeb;
}

std::vector<QStringList> DrawOperations(uint64_t seed, int count, int plantAt) {
    CRandomDraw draw(seed);
    std::vector<QStringList> operations;
    if (count < 1)
        return operations;
    operations.reserve(static_cast<size_t>(count));
    operations.push_back({QStringLiteral("grant left")});
    int total = 0;
    for (const RandomOperation& row : RandomOperations())
        total += row.weight;
    while (static_cast<int>(operations.size()) < count) {
        if (static_cast<int>(operations.size()) == plantAt) {
            operations.push_back(PlantedTyping(draw));
            continue;
        }
        int pick = draw.Below(total);
        for (const RandomOperation& row : RandomOperations()) {
            if (pick < row.weight) {
                operations.push_back(row.draw(draw));
                break;
            }
            pick -= row.weight;
        }
    }
    return operations;
}
