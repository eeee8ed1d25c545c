// The font list and its face tests, and the character metrics cache.
#include "TextTestSupport.h"

#include "richtext/elements/CharElement.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/FontMetrics.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

using namespace vzxtest;

namespace {

// EnumFontFamProc decides for one face at a time whether it enters the list passed last. SimSun
// and PMingLiU get in by their Chinese character sets, Arial by its name although its character
// set is 0.
TEST(FontList, FacesAndCharsets) {
    CFontList list;
    EnumFontFamProc(u"SimSun", kCharsetGb2312, TRUE, &list);
    EnumFontFamProc(u"Arial", 0, TRUE, &list);
    EnumFontFamProc(u"@SimSun", kCharsetGb2312, TRUE, &list); // vertical face
    EnumFontFamProc(u"Liberation Serif", 0, TRUE, &list);     // neither Chinese nor allowed
    EnumFontFamProc(u"MingLiU", kCharsetBig5, FALSE, &list);  // not TrueType
    EnumFontFamProc(u"PMingLiU", kCharsetBig5, TRUE, &list);
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_NE(list.Find(u"SimSun"), nullptr);
    EXPECT_TRUE(list.Find(u"SimSun")->IsChineseCharset());
    EXPECT_TRUE(list.Find(u"PMingLiU")->IsChineseCharset());
    EXPECT_FALSE(list.Find(u"Arial")->IsChineseCharset());
    // Lookup compares case, so a caller has to pass the face exactly as it was enumerated.
    EXPECT_EQ(list.Find(u"simsun"), nullptr);
    EXPECT_EQ(list.Find(u"Liberation Serif"), nullptr);

    // IsChineseFont answers from this shared list, so the test empties it before filling it, and
    // again at the end so that its two faces do not reach later tests.
    CFontList& global = GetFontList();
    global.DeleteAll();
    global.Add(u"SimSun", kCharsetGb2312);
    global.Add(u"Arial", 0);
    EXPECT_TRUE(IsChineseFont(u"SimSun"));
    EXPECT_FALSE(IsChineseFont(u"simsun"));
    EXPECT_FALSE(IsChineseFont(u"Arial"));
    EXPECT_FALSE(IsChineseFont(u"KaiTi")); // not installed
    global.DeleteAll();
}

TEST(FontList, AllowedAndSymbolFaces) {
    EXPECT_TRUE(IsAllowedLatinFont(u"Comic Sans MS"));
    EXPECT_FALSE(IsAllowedLatinFont(u"arial"));
    EXPECT_EQ(MapToAllowedFont(u"Georgia"), CString(u"Georgia"));
    // A face that is not allowed, the empty name included, falls back to Times New Roman, so a
    // caller gets a usable face back.
    EXPECT_EQ(MapToAllowedFont(u"Liberation Serif"), CString(u"Times New Roman"));
    EXPECT_EQ(MapToAllowedFont(u""), CString(u"Times New Roman"));
    EXPECT_TRUE(IsSymbolFontName(u"ikosymbol"));
    EXPECT_TRUE(IsSymbolFontName(u"Sym CodeExt B"));
    // The plain name Symbol does not count as a symbol face, although it resembles the names
    // above.
    EXPECT_FALSE(IsSymbolFontName(u"Symbol"));
}

TEST(FontList, InstalledFontsAndSubstitutedFaces) {
    EXPECT_TRUE(InitFontsAndCursors());
    const CFontList& list = GetFontList();
    EXPECT_TRUE(IsChineseFont(u"AR PL UMing CN"));
    EXPECT_TRUE(IsChineseFont(u"SimSun"));
    ASSERT_NE(list.Find(u"Times New Roman"), nullptr);
    EXPECT_FALSE(IsChineseFont(u"Times New Roman"));
    EXPECT_EQ(list.Find(u"Liberation Serif"), nullptr);
    EXPECT_EQ(list.Find(u"DejaVu Sans"), nullptr);
    // A second start does not duplicate entries.
    const int count = list.GetCount();
    // The count was taken after the first start, so a second start that appended without looking
    // for existing faces would raise it.
    InitFontsAndCursors();
    EXPECT_EQ(list.GetCount(), count);
}

// The list asks the font database only some facts of each family: of the installed families
// it takes the faces that asking every family all of them gives, with their character sets.
TEST(FontList, InstalledFamiliesAsAFullEnumerationFindsThem) {
    ASSERT_TRUE(InitFontsAndCursors());
    const CFontList& list = GetFontList();
    CFontList full;
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        // Qt writes a family that several foundries supply as "Name [Foundry]". Cutting at " ["
        // leaves the bare face name under which the list keeps it.
        const CString face = CString::FromQString(family.section(u" ["_qs, 0, 0));
        installed << face.ToQString();
        // Two foundries' versions of a family shorten to the same face; the first one that was
        // accepted stands.
        if (full.Find(face))
            continue;
        const bool chinese =
            QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
        // This is the same filter the list's own faces have to pass, so full holds just the
        // installed families that qualify, not the whole database.
        EnumFontFamProc(face, chinese ? kCharsetGb2312 : 0,
                        QFontDatabase::isSmoothlyScalable(family) ? TRUE : FALSE, &full);
    }
    // Without a qualifying family the loop below would run zero times and the test would pass
    // without comparing anything.
    ASSERT_GT(full.GetCount(), 0);
    for (int i = 0; i < full.GetCount(); ++i) {
        const CFontEntry* expected = full.GetAt(i);
        const CFontEntry* found = list.Find(expected->m_strFace);
        ASSERT_NE(found, nullptr) << expected->m_strFace.ToQString().toStdString();
        EXPECT_EQ(found->IsChineseCharset(), expected->IsChineseCharset())
            << expected->m_strFace.ToQString().toStdString();
    }
    // The others are faces the control asks for by their Windows names, not installed ones.
    for (int i = 0; i < list.GetCount(); ++i) {
        const CString& face = list.GetAt(i)->m_strFace;
        // A face absent from full may be in the list only if it is not installed at all. An
        // installed family that the filter turned down fails here.
        EXPECT_TRUE(full.Find(face) || !installed.contains(face.ToQString()))
            << face.ToQString().toStdString();
    }
}

TEST(FontMetrics, MeasuresByKind) {
    TestDoc doc;
    CElementBlock top(&doc, nullptr, 0);
    CCharFormat arial;
    arial.m_strFace = u"Arial";
    // The elements are 0 the Chinese character, 1 the space, 2 the letter a, 3 the Cyrillic letter
    // and 4 the end mark; the indexes below rely on this order.
    AppendText(top, u"中 a\u0416", arial);
    for (int i = 0; i < top.GetCount(); ++i)
        top.GetElement(i)->Measure();
    const CInlineElement* cjk = top.GetElement(0);
    EXPECT_GT(cjk->m_nWidth, 0);
    // A Chinese character takes a square cell, as wide as it is high.
    EXPECT_EQ(cjk->m_nWidth, cjk->m_nHeight);

    // A space measures in Times New Roman whatever its face.
    int w = 0, h = 0, a = 0;
    CElementBlock times(&doc, nullptr, 0);
    AppendText(times, u" ");
    times.GetElement(0)->Measure();
    EXPECT_EQ(top.GetElement(1)->m_nWidth, times.GetElement(0)->m_nWidth);
    EXPECT_GT(top.GetElement(1)->m_nWidth, 0);
    EXPECT_EQ(top.GetElement(4)->m_nWidth, 0); // the end mark
    EXPECT_GT(top.GetElement(4)->m_nHeight, 0);

    // Latin letters come from the width table of Arial at 96 dpi, in twips.
    const CFontMetrics* m = GetFontMetricsCache().Find(u"Arial", 210, 0, 0, 0);
    EXPECT_EQ(top.GetElement(2)->m_nWidth, m->Width('a'));
    // A pixel at 96 dpi is 1440 / 96 = 15 twips, so a width made of whole pixels divides by 15
    // without remainder.
    EXPECT_EQ(top.GetElement(2)->m_nWidth % 15, 0);
    EXPECT_EQ(top.GetElement(3)->m_nWidth, m->Width(0x416));

    // Direct measures: one pixel stands for one twip.
    MeasureCharWithFont(u'M', u"Arial", 1440, 0, 0, 0, &w, &h, &a);
    EXPECT_GT(w, 1000);
    EXPECT_GT(h, 1440);
    EXPECT_GT(a, 1000);
}

// The block level is part of what decides the measured size: text of size 210 in a group of level
// 2 is measured at 140, two thirds of it, and so needs a cache entry of its own.
TEST(FontMetrics, LevelsUseTheirOwnEntries) {
    TestDoc doc;
    CElementBlock top(&doc, nullptr, 0);
    CElementBlock group(&doc, nullptr, 2);
    AppendText(top, u"x");
    AppendText(group, u"x");
    top.GetElement(0)->Measure();
    // Counted after the top-level letter is measured, so the group's size can add one entry at
    // most. It may add none, because the cache is shared and another test may have filled it
    // already.
    const int before = GetFontMetricsCache().GetCount();
    group.GetElement(0)->Measure();
    EXPECT_LT(group.GetElement(0)->m_nHeight, top.GetElement(0)->m_nHeight);
    EXPECT_NE(group.GetElement(0)->m_nWidth, top.GetElement(0)->m_nWidth);
    // Measuring again reuses the entries.
    top.GetElement(0)->Measure();
    group.GetElement(0)->Measure();
    EXPECT_LE(GetFontMetricsCache().GetCount(), before + 1);
    const CFontMetrics* a = GetFontMetricsCache().Find(u"Times New Roman", 210, 0, 0, 0);
    const CFontMetrics* b = GetFontMetricsCache().Find(u"Times New Roman", 140, 0, 0, 0);
    EXPECT_NE(a, b);
    // Asking for size 140 in between must not move or replace the entry for 210: the same key
    // gives back the same pointer.
    EXPECT_EQ(GetFontMetricsCache().Find(u"Times New Roman", 210, 0, 0, 0), a);
}

TEST(FontMetrics, SymbolsAndUnusedKinds) {
    TestDoc doc;
    CElementBlock block(&doc, nullptr, 0);
    auto symbol = std::make_unique<CCharElement>(&doc, &block);
    symbol->SetKind(kElemSymbol);
    symbol->SetCode(0x014A); // phonetic: three code points
    auto unused = std::make_unique<CCharElement>(&doc, &block);
    unused->SetKind(kElemUnused19);
    unused->SetCode('a');
    // Plain pointers are taken before the elements move into the block, which owns them from then
    // on; the unique_ptr variables are empty afterwards.
    CCharElement* s = symbol.get();
    CCharElement* u = unused.get();
    block.Add(std::move(symbol));
    block.Add(std::move(unused));
    s->Measure();
    u->Measure();
    int w = 0, h = 0, a = 0;
    MeasureCharWithFont(u'j', u"Lucida Sans Unicode", 210, 0, 0, 0, &w, &h, &a);
    // One letter of the default size is the lower bound: a symbol made of three code points has to
    // come out wider than a single j.
    EXPECT_GT(s->m_nWidth, w);
    // The unused kind takes no room even though its code is that of an ordinary letter.
    EXPECT_EQ(u->m_nWidth, 0);
    EXPECT_EQ(u->m_nHeight, 0);
}

} // namespace
