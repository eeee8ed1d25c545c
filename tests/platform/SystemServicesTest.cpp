// Code page 936, GUID texts, the private temporary folder, and the tests' own data path.
#include "platform/Codepage936.h"
#include "platform/Guid.h"
#include "platform/TempFolder.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Codepage936, RoundTripAndReplacements) {
    bool lossless = false;
    const std::string gbk = Utf16ToCp936(CString(u"中文abc€"), &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(gbk, std::string("\xD6\xD0\xCE\xC4"
                               "abc\x80"));
    EXPECT_TRUE(Cp936ToUtf16(gbk.data(), gbk.size(), &lossless) == u"中文abc€");
    EXPECT_TRUE(lossless);

    // A character outside the code page becomes '?', and the caller is told.
    EXPECT_EQ(Utf16ToCp936(CString(u"a\u0E01b"), &lossless), "a?b");
    EXPECT_FALSE(lossless);
    // A lone lead byte at the end and an invalid pair decode as U+FFFD, nothing is dropped.
    const char bad[] = {'x', '\xD6'};
    EXPECT_TRUE(Cp936ToUtf16(bad, 2, &lossless) == u"x\uFFFD");
    EXPECT_FALSE(lossless);
    const char invalid[] = {'\xFF', 'y'};
    EXPECT_TRUE(Cp936ToUtf16(invalid, 2, &lossless) == u"\uFFFDy");
}

// The codes where Windows' table differs from glibc's: pinyin letters, the euro sign and the
// first and last codes of each user-defined area, both ways and inside other text.
TEST(Codepage936, WindowsMappingsBothWays) {
    const struct {
        const char* bytes;
        char16_t ch;
    } cases[] = {
        {"\xA8\xBF", u'\u01F9'}, {"\xA8\xBC", u'\uE7C7'}, {"\x80", u'\u20AC'},
        {"\xAA\xA1", u'\uE000'}, {"\xAA\xFE", u'\uE05D'}, {"\xAB\xA1", u'\uE05E'},
        {"\xAF\xFE", u'\uE233'}, {"\xF8\xA1", u'\uE234'}, {"\xFE\xFE", u'\uE4C5'},
        {"\xA1\x40", u'\uE4C6'}, {"\xA1\x7E", u'\uE504'}, {"\xA1\x80", u'\uE505'},
        {"\xA1\xA0", u'\uE525'}, {"\xA2\x40", u'\uE526'}, {"\xA7\xA0", u'\uE765'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(c.ch));
        const std::string bytes = std::string("a") + c.bytes + "\xD6\xD0";
        const std::u16string text = std::u16string(u"a") + c.ch + u"中";
        bool lossless = false;
        EXPECT_TRUE(Cp936ToUtf16(bytes.data(), bytes.size(), &lossless).Str() == text);
        EXPECT_TRUE(lossless);
        EXPECT_EQ(Utf16ToCp936(CString(std::u16string_view(text)), &lossless), bytes);
        EXPECT_TRUE(lossless);
    }
    // Just past the areas: private-use characters Windows does not map, and a row's gap.
    bool lossless = true;
    EXPECT_EQ(Utf16ToCp936(CString(u"\uE766"), &lossless), "?");
    EXPECT_FALSE(lossless);
    const char gap[] = {'\xA1', '\x7F'};
    EXPECT_TRUE(Cp936ToUtf16(gap, 2, &lossless) == u"\uFFFD\u007F");
}

TEST(Guid, TextIs36LowerCaseCharactersAndFresh) {
    const CString a = NewGuidText();
    const CString b = NewGuidText();
    EXPECT_EQ(a.GetLength(), 36);
    EXPECT_FALSE(a == b);
    for (int i = 0; i < a.GetLength(); ++i) {
        const char16_t c = a[i];
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(c, u'-');
        else
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    }
}

TEST(TempFolder, IsPrivateAndRefusesAForeignFolder) {
    const QByteArray oldTmp = qgetenv("TMPDIR");
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    qputenv("TMPDIR", base.path().toUtf8());
    ResetPrivateTempFolderForTests();

    const CString folder = PrivateTempFolder();
    struct stat st {};
    ASSERT_EQ(::lstat(folder.ToUtf8().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(folder.ToQString().startsWith(base.path() + "/vornazx-"));

    // A world-writable folder under the expected name is not trusted.
    ASSERT_EQ(::chmod(folder.ToUtf8().c_str(), 0777), 0);
    ResetPrivateTempFolderForTests();
    const CString other = PrivateTempFolder();
    EXPECT_FALSE(other == folder);
    ASSERT_EQ(::lstat(other.ToUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    qputenv("TMPDIR", oldTmp);
    ResetPrivateTempFolderForTests();
}

// The data folder is found from the executable, not from a compiled-in absolute path; the
// environment can point elsewhere.
TEST(TestData, PathLeadsIntoTheTestsFolderOfTheSourceTree) {
    const std::filesystem::path data = vzxtest::TestDataPath("golden.png");
    EXPECT_EQ(data.filename(), "golden.png");
    EXPECT_EQ(data.parent_path().filename(), "data");
    EXPECT_TRUE(
        std::filesystem::exists(data.parent_path().parent_path() / "common" / "TestSupport.h"))
        << data;
    ::setenv("VZX_TEST_DATA_DIR", "/elsewhere", 1);
    EXPECT_EQ(vzxtest::TestDataPath("a.png"), "/elsewhere/a.png");
    ::unsetenv("VZX_TEST_DATA_DIR");
}
