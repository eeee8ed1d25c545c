/*
 * Pins how CString behaves on UTF-16 text: searching, slicing, in-place editing, comparing,
 * printf-style formatting, and conversion to and from UTF-8 and QString. Every test builds its own
 * strings, so the tests share no state and can run in any order. Within a test the editing calls
 * build on one another, so each expected text depends on the steps before it.
 */
#include "platform/String.h"

#include <gtest/gtest.h>

TEST(CString, SlicingAndSearchingClampLikeTheClassLibrary) {
    const CString s(u"Hello, 世界!");
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_TRUE(s.Mid(7) == u"世界!");
    EXPECT_TRUE(s.Mid(7, 1) == u"世");
    EXPECT_TRUE(s.Mid(20) == u"");
    // A negative start counts as 0 and the count stays 2, so the result is "He" and not an empty
    // text.
    EXPECT_TRUE(s.Mid(-3, 2) == u"He");
    EXPECT_TRUE(s.Left(5) == u"Hello");
    EXPECT_TRUE(s.Left(50) == s);
    EXPECT_TRUE(s.Right(1) == u"!");
    EXPECT_EQ(s.Find(u'l'), 2);
    // The letter stands at 2 and 3, so a search starting at 4 finds nothing.
    EXPECT_EQ(s.Find(u'l', 4), -1);
    EXPECT_EQ(s.Find(u"世界"), 7);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.ReverseFind(u'l'), 3);
    EXPECT_EQ(s.FindOneOf(u",!"), 5);
}

TEST(CString, CaseTrimReplaceAndCompare) {
    CString s(u"  MiXed Ä  ");
    s.Trim();
    EXPECT_TRUE(s == u"MiXed Ä");
    CString up = s;
    up.MakeUpper();
    EXPECT_TRUE(up == u"MIXED Ä");
    CString low = s;
    low.MakeLower();
    EXPECT_TRUE(low == u"mixed ä");
    EXPECT_EQ(up.CompareNoCase(low), 0);
    EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
    EXPECT_GT(CString(u"b").Compare(u"abc"), 0);

    CString r(u"a-b-c");
    // Inserted text is not searched again: two matches become four dashes, which the next call
    // then counts.
    EXPECT_EQ(r.Replace(u"-", u"--"), 2);
    EXPECT_TRUE(r == u"a--b--c");
    EXPECT_EQ(r.Replace(u'-', u'+'), 4);
    EXPECT_EQ(r.Remove(u'+'), 4);
    EXPECT_TRUE(r == u"abc");
    r.Insert(1, u"XY");
    r.Delete(0);
    EXPECT_TRUE(r == u"XYbc");
    CString t(u"xxabcxx");
    // The argument is a set of characters, not a word: from the right x, x and c all go, and b
    // stops the trimming.
    t.TrimLeft(u"x").TrimRight(u"xc");
    EXPECT_TRUE(t == u"ab");
}

TEST(CString, TextsAreEqualOnlyWhenEveryCharacterIs) {
    // Equality by the texts' bytes: a character's high byte, a longer text with the same start,
    // a difference after a zero character, the empty text.
    const struct {
        std::u16string a;
        std::u16string b;
        bool equal;
    } cases[] = {
        {u"Times New Roman", u"Times New Roman", true},
        {u"Times New Roman", u"Times New Romam", false},
        {u"\u0041", u"\u0141", false},
        {u"Arial", u"Arial ", false},
        {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), false},
        {u"", u"", true},
        {u"", u"a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.size() << " " << c.b.size());
        // The explicit length keeps what follows a zero character; the "a\0b" pair differs only at
        // index 2.
        const CString a(c.a.c_str(), static_cast<int>(c.a.size()));
        const CString b(c.b.c_str(), static_cast<int>(c.b.size()));
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(b == a, c.equal);
        EXPECT_EQ(a != b, !c.equal);
    }
}

TEST(CString, FormatConversions) {
    struct Case {
        CString got;
        const char16_t* want;
    };
    auto fmt = [](const char16_t* f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    const CString name(u"页面");
    // %s takes UTF-16 text and %S takes UTF-8 bytes. %I64d and %lld both print 64-bit values: 1LL
    // << 40 is 1099511627776.
    const Case cases[] = {
        {fmt(u"%d|%5d|%-4d|%08d", -42, 7, 3, 123), u"-42|    7|3   |00000123"},
        {fmt(u"%x %X %04x %u", 255, 255, 10, 4000000000u), u"ff FF 000a 4000000000"},
        {fmt(u"%s-%d", name.GetString(), 3), u"页面-3"},
        {fmt(u"[%6s][%-3s][%.1s]", u"ab", u"c", u"xyz"), u"[    ab][c  ][x]"},
        {fmt(u"%c%c", u'中', 'A'), u"中A"},
        {fmt(u"%.2f %g", 3.14159, 0.5), u"3.14 0.5"},
        {fmt(u"%ld %I64d %lld", 5, 1LL << 40, -1LL), u"5 1099511627776 -1"},
        {fmt(u"100%% %S", "utf8 ü"), u"100% utf8 ü"},
        {fmt(u"%s\\%s.tmp", u"/tmp/x", u"id"), u"/tmp/x\\id.tmp"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.got == c.want) << c.got.ToUtf8();

    CString s(u"a");
    s.AppendFormat(u"%d", 1);
    EXPECT_TRUE(s == u"a1");
}

TEST(CString, ConversionsAndBuffer) {
    const CString s("grüße 中");
    // Length counts UTF-16 units, not bytes: these seven characters take 11 bytes in UTF-8.
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_EQ(s.ToUtf8(), "grüße 中");
    EXPECT_EQ(s.ToQString(), QString::fromUtf8("grüße 中"));
    EXPECT_TRUE(CString::FromQString(QStringLiteral("x")) == u"x");

    CString b;
    char16_t* p = b.GetBuffer(10);
    p[0] = u'o';
    p[1] = u'k';
    // ReleaseBuffer gets no length here, so the text ends at this zero; it has to be written
    // before the call.
    p[2] = 0;
    b.ReleaseBuffer();
    EXPECT_TRUE(b == u"ok");
    EXPECT_TRUE(CString(u'-', 3) + u"x" + CString(u"y") == u"---xy");
}
