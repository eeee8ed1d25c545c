#include "installer/ActivityEntry.h"

#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <optional>

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\"?>";

// The entry element's lines; two of them end with two spaces.
const char* const kEntryLines[] = {
    "<Entry>",
    "  <EntryID>7</EntryID>",
    "  <Error />",
    "  <Locale>en-us</Locale>",
    "  <Kids>1</Kids>",
    "  <Page>1</Page>",
    "  <Category>50</Category>",
    "  <Sequence>10</Sequence>",
    "  <Name>IkoBoard Remote on MSN</Name>",
    "  <Description>IkoBoard Remote on MSN</Description>",
    "  <URL>https://www.example.org/vornazx/activity/VornaZx.htm</URL>",
    "  <IconURL />",
    "  <PassportSiteID>0</PassportSiteID>",
    "  <Type>App</Type>",
    "  <Height>500</Height>",
    "  <Width>710</Width>",
    "  <Location>side</Location>",
    "  <MinUsers>2</MinUsers>",
    "  <MaxUsers>2</MaxUsers>",
    "  <PassportSiteID>0</PassportSiteID>",
    "  <EnableIP>True</EnableIP>",
    "  <ActiveX>True</ActiveX>",
    "  <SendFile>True</SendFile>",
    "  <SendIM>True</SendIM>",
    "  <ReceiveIM>True</ReceiveIM>",
    "  <ReplaceIM>True</ReplaceIM>",
    "  <Windows>True</Windows>",
    "  <MaxPacketRate>120</MaxPacketRate>",
    "  <UserProperties>True</UserProperties>  ",
    "  <ClientVersion>6.0</ClientVersion>",
    "  <AppType>0</AppType>  ",
    "  <Hidden>false</Hidden>",
    "</Entry>",
};

const QString kOurEntryId = QStringLiteral("7");

QByteArray EntryElement() {
    QByteArray text;
    for (const char* line : kEntryLines) {
        if (!text.isEmpty())
            text += "\r\n";
        text += line;
    }
    return text;
}

// The range of the text that this activity's entry replaces; an empty range for an entry
// added after the root's last child.
struct Placement {
    qsizetype from = 0;
    qsizetype to = 0;
    bool added = false;
};

// Reads one <Entry> element (its start tag just read) to its end; whether its EntryID is ours.
bool ReadEntryIsOurs(QXmlStreamReader& reader) {
    bool ours = false;
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        reader.readNext();
        if (reader.isStartElement() && depth == 1 && reader.name() == u"EntryID")
            ours = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed() ==
                   kOurEntryId;
        else if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement())
            --depth;
    }
    return ours;
}

// For a list of entries (a root element that is not itself an entry): where this activity's
// entry goes among the root's children. None for any other file.
std::optional<Placement> FindPlacement(const QString& text) {
    QXmlStreamReader reader(text);
    std::optional<Placement> placement;
    bool inRoot = false;
    qsizetype before = 0;     // the offset after the token before
    qsizetype afterChild = 0; // after the root's start tag or its last child
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !inRoot) {
            if (reader.name() == u"Entry")
                return std::nullopt;
            inRoot = true;
        } else if (reader.isStartElement()) {
            // The reader's offset after a text may already lie past the next '<'; the start
            // tag (whose attributes hold no '<') begins at the last one before its end.
            const qsizetype start = text.lastIndexOf(u'<', reader.characterOffset() - 1);
            const bool entry = reader.name() == u"Entry";
            if (entry && ReadEntryIsOurs(reader) && !placement)
                placement = Placement{start, reader.characterOffset(), false};
            else if (!entry)
                reader.skipCurrentElement();
        } else if (reader.isEndElement() && !placement) {
            // A root written as one empty-element tag has no place inside it.
            if (reader.characterOffset() == before)
                return std::nullopt;
            placement = Placement{afterChild, afterChild, true};
        }
        before = reader.characterOffset();
        if (reader.isStartElement() || reader.isEndElement())
            afterChild = before;
    }
    if (reader.hasError() || !inRoot)
        return std::nullopt;
    return placement;
}

} // namespace

QByteArray ActivityEntryFile() {
    return QByteArray(kDeclaration) + "\r\n" + EntryElement();
}

QByteArray MergeActivityEntry(const QByteArray& existing) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(existing);
    if (decoder.hasError())
        return ActivityEntryFile();
    const std::optional<Placement> placement = FindPlacement(text);
    if (!placement)
        return ActivityEntryFile();
    const QByteArray entry = EntryElement();
    return text.left(placement->from).toUtf8() +
           (placement->added ? QByteArray("\r\n") + entry : entry) +
           text.mid(placement->to).toUtf8();
}
