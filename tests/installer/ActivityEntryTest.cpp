// The activity entry's bytes, and how it joins an existing file that lists other activities.
#include "installer/ActivityEntry.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kEntry = "<Entry>\r\n"
                          "  <EntryID>7</EntryID>\r\n"
                          "  <Error />\r\n"
                          "  <Locale>en-us</Locale>\r\n"
                          "  <Kids>1</Kids>\r\n"
                          "  <Page>1</Page>\r\n"
                          "  <Category>50</Category>\r\n"
                          "  <Sequence>10</Sequence>\r\n"
                          "  <Name>IkoBoard Remote on MSN</Name>\r\n"
                          "  <Description>IkoBoard Remote on MSN</Description>\r\n"
                          "  <URL>https://www.example.org/vornazx/activity/VornaZx.htm</URL>\r\n"
                          "  <IconURL />\r\n"
                          "  <PassportSiteID>0</PassportSiteID>\r\n"
                          "  <Type>App</Type>\r\n"
                          "  <Height>500</Height>\r\n"
                          "  <Width>710</Width>\r\n"
                          "  <Location>side</Location>\r\n"
                          "  <MinUsers>2</MinUsers>\r\n"
                          "  <MaxUsers>2</MaxUsers>\r\n"
                          "  <PassportSiteID>0</PassportSiteID>\r\n"
                          "  <EnableIP>True</EnableIP>\r\n"
                          "  <ActiveX>True</ActiveX>\r\n"
                          "  <SendFile>True</SendFile>\r\n"
                          "  <SendIM>True</SendIM>\r\n"
                          "  <ReceiveIM>True</ReceiveIM>\r\n"
                          "  <ReplaceIM>True</ReplaceIM>\r\n"
                          "  <Windows>True</Windows>\r\n"
                          "  <MaxPacketRate>120</MaxPacketRate>\r\n"
                          "  <UserProperties>True</UserProperties>  \r\n"
                          "  <ClientVersion>6.0</ClientVersion>\r\n"
                          "  <AppType>0</AppType>  \r\n"
                          "  <Hidden>false</Hidden>\r\n"
                          "</Entry>";

const QByteArray kFile = "<?xml version=\"1.0\"?>\r\n" + kEntry;

} // namespace

TEST(ActivityEntry, TheFileHoldsTheEntryByteForByte) {
    EXPECT_EQ(ActivityEntryFile(), kFile);
}

TEST(ActivityEntry, AListOfActivitiesKeepsTheOthersAndTakesThisOneInItsPlace) {
    const QByteArray other = "<Entry><EntryID>3</EntryID><Name>Chess</Name></Entry>";
    const QByteArray head = "<?xml version=\"1.0\"?>\r\n<Entries>\r\n  ";
    struct Case {
        const char* what;
        QByteArray existing;
        QByteArray merged;
    };
    const Case cases[] = {
        {"another activity only: this one is added after it", head + other + "\r\n</Entries>",
         head + other + "\r\n" + kEntry + "\r\n</Entries>"},
        {"an older copy of this one between two others is replaced where it is",
         head + other + "\r\n  <Entry> <EntryID> 7 </EntryID><Kids>0</Kids></Entry>\r\n  " + other +
             "\r\n</Entries>",
         head + other + "\r\n  " + kEntry + "\r\n  " + other + "\r\n</Entries>"},
        {"other elements of the list stay", head + "<Version>2</Version>\r\n</Entries>",
         head + "<Version>2</Version>\r\n" + kEntry + "\r\n</Entries>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeActivityEntry(c.existing), c.merged) << c.what;
}

TEST(ActivityEntry, AnyOtherFileIsReplacedWhole) {
    const QByteArray files[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?>\r\n<Entry><EntryID>3</EntryID></Entry>",
        "<?xml version=\"1.0\"?>\r\n<Entries>\r\n<Entry><EntryID>3</EntryID></Entry>",
        "<Entries/>",
        "<Entries>\xff\xfe</Entries>",
    };
    for (const QByteArray& file : files)
        EXPECT_EQ(MergeActivityEntry(file), kFile) << file.constData();
}
