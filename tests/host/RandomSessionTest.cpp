// The random sessions' operation table and what a session reads back from the relay: every
// command the factory builds is either produced by a row or named as one nothing sends, a seed
// always gives the same session, and the carried command types are read from commands and
// packages alike.
#include "host/RandomClipboard.h"
#include "host/RandomOperations.h"
#include "host/TwinRandomSession.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CommandQueue.h"
#include "protocol/MessageFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(RandomOperations, EveryCommandTheFactoryBuildsHasARowOrAReason) {
    std::set<int> produced;
    for (const RandomOperation& row : RandomOperations()) {
        EXPECT_GT(row.weight, 0) << row.name;
        produced.insert(row.produces.begin(), row.produces.end());
    }
    std::set<int> unsent;
    for (const UnsentCommandType& entry : UnsentCommandTypes()) {
        EXPECT_TRUE(CCommandQueue::CreateCommand(entry.type))
            << "0x" << std::hex << entry.type << " is listed as unsent but the factory does not "
            << "build it";
        EXPECT_FALSE(produced.count(entry.type))
            << "0x" << std::hex << entry.type << " is both produced and listed as unsent";
        unsent.insert(entry.type);
    }
    for (const CommandType type : kAllCommandTypes) {
        if (!CCommandQueue::CreateCommand(type))
            continue;
        EXPECT_TRUE(produced.count(type) || unsent.count(type))
            << "command type 0x" << std::hex << type
            << " has no row in host/RandomOperations.cpp that produces it";
    }
}

TEST(RandomOperations, ASeedGivesTheSameSessionAndSeedsDiffer) {
    const std::vector<QStringList> first = DrawOperations(11, 300);
    ASSERT_EQ(first.size(), 300u);
    EXPECT_EQ(first.front(), QStringList{QStringLiteral("grant left")});
    EXPECT_EQ(DrawOperations(11, 300), first);
    EXPECT_NE(DrawOperations(12, 300), first);
    for (const QStringList& operation : first) {
        ASSERT_FALSE(operation.isEmpty());
        for (const QString& statement : operation) {
            EXPECT_FALSE(statement.contains(QLatin1Char('#'))) << statement.toStdString();
            EXPECT_FALSE(statement.back().isSpace()) << statement.toStdString();
        }
    }
}

TEST(RandomOperations, ThePlantedOperationRunsOnOneSideOnly) {
    const std::vector<QStringList> planted = DrawOperations(11, 50, 20);
    const std::vector<QStringList> plain = DrawOperations(11, 50);
    ASSERT_EQ(planted.size(), 50u);
    EXPECT_TRUE(planted[20].back().startsWith(QStringLiteral("unrelayed type ")));
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 20, planted.begin()));
}

// The session writes RandomPictures(), the documents and the long text beside its scripts; a file
// statement naming anything else would fail every session that draws it.
TEST(RandomOperations, FileStatementsNameOnlyTheFilesTheSessionWrites) {
    std::set<QString> written;
    for (const RandomDocument& document : RandomDocuments())
        written.insert(QString::fromUtf8(document.name));
    for (const RandomPicture& picture : RandomPictures())
        written.insert(QString::fromUtf8(picture.name));
    written.insert(QString::fromUtf8(RandomLongText().name));
    // Several seeds, as the rows drawn differ between builds (no web pages under the sanitizers).
    std::set<QString> named;
    for (uint64_t seed = 5; seed < 9; ++seed) {
        for (const QStringList& operation : DrawOperations(seed, 3000)) {
            for (const QString& statement : operation) {
                const QStringList words = statement.split(QLatin1Char(' '));
                if (words.front() == QLatin1String("file")) {
                    ASSERT_EQ(words.size(), 3) << statement.toStdString();
                    named.insert(words[2]);
                }
            }
        }
    }
    EXPECT_TRUE(std::includes(written.begin(), written.end(), named.begin(), named.end()));
    EXPECT_TRUE(named.count(QStringLiteral("document.rtf")));
    EXPECT_TRUE(named.count(QStringLiteral("long-text.txt")));
}

TEST(RandomSession, CarriedTypesComeFromCommandsAndPackages) {
    CCmdTypeText typed(CString(u"白板"));
    CCmdHandshake handshake;
    const CString big = EncodeCommandText(handshake, 0);
    const QString text = big.ToQString();
    const QString log = "# a note\n"
                        "L>R " +
                        EncodeCommandText(typed, 101).ToQString() + "\nR>L " +
                        PackageLengthText(text.size()).ToQString() + "\nR>L " +
                        PackageChunkText(0, big.GetString(), 20).ToQString() + "\nR>L " +
                        PackageChunkText(20, big.GetString() + 20, text.size() - 20).ToQString() +
                        "\n# dropped L>R IKOZXCMD00000102AAAA\nL>R IKOZXCMD00000103\n";
    EXPECT_EQ(CarriedCommandTypes(log), (std::set<int>{cmdTypeText, cmdHandshake}));
}

// The hang limit counts the child's processor time from its /proc stat line: user, system and
// its waited-for children's, after a name that may hold spaces and parentheses.
TEST(RandomSession, ProcessorTimeIsReadFromTheStatLine) {
    const QByteArray stat = "4242 (vornazx (twin) x) S 1 4242 4242 0 -1 4194304 100 0 0 0 "
                            "250 50 7 3 20 0 1 0 100 0 0";
    EXPECT_EQ(ProcessorMsFromStat(stat, 100), 3100);
    EXPECT_EQ(ProcessorMsFromStat(stat, 1000), 310);
    EXPECT_EQ(ProcessorMsFromStat("4242 (twin) S 1 2 3", 100), 0);
    EXPECT_EQ(ProcessorMsFromStat("no stat line", 100), 0);
    EXPECT_EQ(ProcessorMsFromStat(stat, 0), 0);
}

} // namespace
