#include "host/RandomClipboard.h"

#include "host/RandomDraw.h"
#include "platform/EnhMetaFile.h"

#include <QBuffer>
#include <QImage>
#include <QRect>

namespace {

constexpr int kCopy = 57634;
constexpr int kCut = 57635;
constexpr int kPaste = 57637;

QString ScriptLine(const QString& verb, const QString& side, const QString& rest) {
    return QStringLiteral("%1 %2 %3").arg(verb, side, rest);
}

QString CommandLine(const QString& side, int id) {
    return ScriptLine(QStringLiteral("command"), side, QString::number(id));
}

QString MouseLine(const QString& side, const char* action, QPoint at, const char* extra = "") {
    QString rest = QStringLiteral("%1 %2 %3").arg(QLatin1String(action)).arg(at.x()).arg(at.y());
    if (*extra)
        rest += QLatin1Char(' ') + QLatin1String(extra);
    return ScriptLine(QStringLiteral("mouse"), side, rest);
}

// An RTF document with formatted text, a table and a picture, as another program writes it.
QByteArray RtfDocument() {
    return QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}{\\colortbl;\\red0\\green0\\blue0;"
        "\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs28\\b RTF \\cf2 red\\cf1\\b0  "
        "\\f1\\'d6\\'d0\\'ce\\'c4\\par\\pard\\f0\\fs20 "
        "\\trowd\\cellx1500\\cellx3000\\pard\\intbl one\\cell two\\cell\\row"
        "\\trowd\\cellx3000\\pard\\intbl wide\\cell\\row\\pard{after "
        "{\\pict\\pngblip 89504e470d0a1a0a0000000d49484452000000020000000208020000fdd49a7300"
        "0000164944415478"
        "9c63f8cfc0f01f0418fe33fc07000f1f03fd7de1b4b50000000049454e44ae426082}}\\par}");
}

// A document as LibreOffice writes RTF: a centred paragraph with nothing but its alignment,
// Chinese text whose size and bold are double-byte associated formats, a starred footnote, an
// indented paragraph and one after \pard with no format of its own.
QByteArray LibreOfficeRtf() {
    return QByteArrayLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f1\\fnil\\fprq2\\fcharset0 SimSun;}}\\pard\\plain \\s0\\ql\\qc\\ltrpar"
        "{\\hich\\af1\\loch\\f1\\dbch\\afs36\\ab\\dbch \\u20250\\'3f\\u35758\\'3f}\\par "
        "\\pard\\plain \\s0\\ql\\li720\\ri360\\fi-360{\\loch\\f0\\fs24 Indented}"
        "{{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain {\\loch\\fs20 A note.}}}}\\par "
        "\\pard\\plain \\s0{\\loch\\f0\\fs24 Plain}\\par }");
}

// Six hundred 1500-point letters of a fixed-width face, more than the pages take: pasted, the
// text runs past the last page and the paste is taken back on the side that pastes, which must
// leave its page as the peer has it.
QByteArray PastThePagesRtf() {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs3000 " +
           QByteArray("W ").repeated(600) + "\\par}";
}

// A text file as Linux programs write it: UTF-8 without a byte-order mark.
QByteArray Utf8Text() {
    return QStringLiteral("UTF-8 文本\nsecond line\n").toUtf8();
}

QByteArray Metafile() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const std::vector<BYTE> bytes = MakeEnhMetaFile(image, CString(u"Random"));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

} // namespace

const std::vector<RandomDocument>& RandomDocuments() {
    static const std::vector<RandomDocument> documents = {{"document.rtf", RtfDocument},
                                                          {"picture.emf", Metafile},
                                                          {"libreoffice.rtf", LibreOfficeRtf},
                                                          {"past-the-pages.rtf", PastThePagesRtf},
                                                          {"notes.txt", Utf8Text}};
    return documents;
}

QStringList ClipboardEdit(CRandomDraw& draw) {
    const QString side = draw.HolderName();
    QStringList lines;
    if (!draw.ItemBox().isEmpty() && draw.Chance(40)) {
        const QRect band = draw.ItemBox().adjusted(-8, -8, 8, 8);
        lines << MouseLine(side, "down", band.topLeft(), "ctrl")
              << MouseLine(side, "move", band.center(), "ctrl")
              << MouseLine(side, "up", band.bottomRight(), "ctrl");
    } else {
        for (int i = draw.Between(1, 6); i > 0; --i)
            lines << ScriptLine(
                QStringLiteral("key"), side,
                draw.Pick<const char*>({"Left shift", "Right shift", "Up shift", "Home shift"}));
    }
    lines << CommandLine(side, draw.Chance(30) ? kCut : kCopy);
    if (draw.Chance(75)) {
        if (draw.Chance(50))
            lines << ScriptLine(QStringLiteral("key"), side, QStringLiteral("End"));
        for (int i = draw.Between(1, 2); i > 0; --i)
            lines << CommandLine(side, kPaste);
    }
    return lines;
}

QStringList ForeignPaste(CRandomDraw& draw) {
    QString content;
    switch (draw.Below(5)) {
    case 0:
        content = QStringLiteral("text ") + draw.Text();
        break;
    case 1:
        content = QStringLiteral("ansi ") + draw.Text();
        break;
    case 2:
        content = draw.Chance(20) ? QStringLiteral("rtf past-the-pages.rtf")
                                  : QStringLiteral("rtf document.rtf");
        break;
    case 3:
        content = QStringLiteral("image picture.png");
        break;
    default:
        content = QStringLiteral("emf picture.emf");
        break;
    }
    return {QStringLiteral("clipboard ") + content, CommandLine(draw.HolderName(), kPaste)};
}
