#include "host/RandomOperations.h"

#include "host/RandomDraw.h"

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

// A click on a gallery cell, with the side pane opened first when it is closed.
QStringList Gallery(CRandomDraw& draw) {
    QStringList lines;
    if (!draw.PaneShown(draw.Holder())) {
        lines << Statement("command", draw.HolderName(), QString::number(kShowSidePane));
        draw.TogglePane(draw.Holder());
    }
    // Symbol groups only: a shape cell arms a creation on this side alone (the text loses the
    // caret there but not on the peer), which the page gestures that place it do not follow yet.
    const char* group = draw.Pick<const char*>({"天气", "日常用品", "办公用品", "时间"});
    lines << Statement("gallery", draw.HolderName(),
                       QStringLiteral("%1 %2").arg(QString::fromUtf8(group)).arg(draw.Below(6)));
    return lines;
}

QStringList SidePane(CRandomDraw& draw) {
    draw.TogglePane(draw.Holder());
    return {Statement("command", draw.HolderName(), QString::number(kShowSidePane))};
}

// The holder passes the right (the host hands it over), or the host grants it to a side.
QStringList PassRight(CRandomDraw& draw) {
    const QString holder = draw.HolderName();
    draw.SetHolder(CTwinRelay::Other(draw.Holder()));
    if (draw.Chance(70))
        return {Statement("switch", holder)};
    return {Statement("grant", draw.HolderName())};
}

// What a person on the side without the right tries: it must change nothing anywhere.
QStringList FollowerInput(CRandomDraw& draw) {
    if (draw.Chance(50))
        return {Statement("type", draw.OtherName(), draw.Text())};
    return {Statement("key", draw.OtherName(), KeyName(draw))};
}

} // namespace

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
        {"gallery", 3, {}, Gallery},
        {"side pane", 1, {}, SidePane},
        {"pass the right", 4, {cmdHandshake}, PassRight},
        {"follower input", 3, {}, FollowerInput},
    };
    return rows;
}

const std::vector<UnsentCommandType>& UnsentCommandTypes() {
    static const std::vector<UnsentCommandType> types = {
        {cmdNull, "the empty command; nothing sends it"},
        {cmdInsertChar, "symbol characters: no gesture inserts one yet"},
        {cmdInsertWideChar, "special characters: no gesture inserts one yet"},
        {cmdPasteStart, "pasting the own text format: the frame's paste is not built yet"},
        {cmdPastePicture, "pasting the own text format: the frame's paste is not built yet"},
        {cmdTextColor, "the text frame colour: no frame command sets it yet"},
        {cmdSplitCell, "table splits: a session cannot make a table on both sides until the "
                       "added item reaches the peer"},
        {cmdTableBorders, "table borders: a session cannot make a table on both sides until the "
                          "added item reaches the peer"},
        {cmdPointer, "the pointer report: nothing sends it yet"},
        {cmdPaste, "clipboard paste: the frame's paste is not built yet"},
        {cmdOpenFile, "opening a file as a page: no dialog or gesture sends it yet"},
        {cmdOpenWebPage, "web pages do not exist yet"},
        {cmdCloseDocument, "closing a page: no gesture sends it yet"},
        {cmdAddItem, "items created by mouse: no random operation draws one yet"},
        {cmdSelectRect, "the rubber band: no random operation drags one yet"},
        {cmdSelectItem, "selecting an item by id: nothing in this system sends it"},
        {cmdItemLayout, "moving items by mouse: no random operation drags one yet"},
        {cmdMouseDrag, "drags on the page: no random operation drags yet"},
        {cmdDoubleClick, "double clicks: no random operation makes one yet"},
        {cmdInkStroke, "ink: no random operation draws with the pen yet"},
        {cmdInkErase, "the eraser: no random operation erases yet"},
        {cmdInkBegin, "ink: no random operation draws with the pen yet"},
        {cmdInkPoint, "ink: no random operation draws with the pen yet"},
        {cmdInkEnd, "ink: no random operation draws with the pen yet"},
    };
    return types;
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
            operations.push_back({QStringLiteral("unrelayed type %1 %2")
                                      .arg(draw.HolderName(), QStringLiteral("planted 单边"))});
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
