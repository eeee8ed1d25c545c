#include "richtext/elements/FontList.h"

#include "objects/ink/CursorManager.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <optional>

namespace {

constexpr const char16_t* kAllowedLatin[] = {
    u"Arial",     u"Comic Sans MS",   u"Courier New", u"Georgia", u"Microsoft Sans Serif",
    u"MS Gothic", u"Times New Roman",
};

constexpr const char16_t* kSymbolFaces[] = {
    u"Sym Phonetic",  u"SYM Syllabary", u"Sym CodeExt 8", u"Sym CodeExt 9",
    u"Sym CodeExt A", u"Sym CodeExt B", u"IkoSymbol",
};

// The Windows faces the text and shape code asks for; the control substitutes installed
// families for them (Qt keeps substitution names only in lower case, so they are listed here).
constexpr const char16_t* kRequestedFaces[] = {
    u"Times New Roman",     u"Arial",  u"SimSun",    u"宋体",
    u"Lucida Sans Unicode", u"Symbol", u"Wingdings", u"Webdings",
};

// What the enumeration knows of an installed family. Whether it scales smoothly is asked only
// of the families the list could take (Chinese or allowed Latin faces): the font database
// answers that slowly, and most installed families are neither.
struct FamilyFacts {
    WORD charset;
    std::optional<BOOL> trueType;
};

FamilyFacts FactsOf(const QString& family) {
    const bool chinese =
        QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
    return {static_cast<WORD>(chinese ? kCharsetGb2312 : 0), std::nullopt};
}

BOOL IsTrueType(FamilyFacts& facts, const QString& family) {
    if (!facts.trueType)
        facts.trueType = QFontDatabase::isSmoothlyScalable(family) ? TRUE : FALSE;
    return *facts.trueType;
}

// Whether the list takes a face of this character set that scales smoothly.
bool Listable(const CString& face, WORD charset) {
    return !face.IsEmpty() && face[0] != u'@' &&
           (charset == kCharsetGb2312 || charset == kCharsetBig5 || IsAllowedLatinFont(face));
}

// The font database answers slowly and every control fills the list when it starts: the facts
// read are kept while the installed families stay the same.
using FactsCache = QHash<QString, FamilyFacts>;

FactsCache& CachedFacts(const QStringList& installed) {
    static QStringList known;
    static FactsCache facts;
    if (installed != known) {
        known = installed;
        facts.clear();
        facts.reserve(installed.size());
    }
    return facts;
}

FamilyFacts& FactsOf(FactsCache& cache, const QString& family) {
    auto it = cache.find(family);
    if (it == cache.end())
        it = cache.insert(family, FactsOf(family));
    return *it;
}

void AddIfListable(CFontList* list, const CString& face, FamilyFacts& facts,
                   const QString& family) {
    if (Listable(face, facts.charset))
        EnumFontFamProc(face, facts.charset, IsTrueType(facts, family), list);
}

} // namespace

void CFontList::Add(const CString& face, WORD charset) {
    m_entries.push_back(std::make_unique<CFontEntry>(face, charset));
}

CFontEntry* CFontList::Find(const CString& face) const {
    for (const auto& entry : m_entries) {
        if (entry->m_strFace == face)
            return entry.get();
    }
    return nullptr;
}

CFontList& GetFontList() {
    static CFontList list;
    return list;
}

int EnumFontFamProc(const CString& face, WORD charset, BOOL trueType, CFontList* list) {
    if (trueType && Listable(face, charset))
        list->Add(face, charset);
    return 1;
}

BOOL InitFontsAndCursors() {
    CFontList& list = GetFontList();
    list.DeleteAll();
    const QStringList families = QFontDatabase::families();
    FactsCache& facts = CachedFacts(families);
    for (const QString& family : families) {
        // Families installed by several foundries carry the foundry ("Nimbus Roman [urw]"):
        // the face is the family name, listed once.
        const CString face = CString::FromQString(family.section(u" ["_qs, 0, 0));
        if (list.Find(face))
            continue;
        AddIfListable(&list, face, FactsOf(facts, family), family);
    }
    // The faces the control asks for by their Windows names resolve through substitutions to
    // installed families; they count as installed with the facts of their substitute.
    for (const char16_t* face : kRequestedFaces) {
        const QStringList targets = QFont::substitutes(CString(face).ToQString());
        if (targets.isEmpty() || !families.contains(targets.front(), Qt::CaseInsensitive) ||
            list.Find(face))
            continue;
        AddIfListable(&list, face, FactsOf(facts, targets.front()), targets.front());
    }
    GetCursorManager()->LoadCursors();
    return TRUE;
}

BOOL IsChineseFont(const CString& face) {
    const CFontEntry* entry = GetFontList().Find(face);
    return entry && entry->IsChineseCharset();
}

BOOL IsAllowedLatinFont(const CString& face) {
    for (const char16_t* allowed : kAllowedLatin) {
        if (face == allowed)
            return TRUE;
    }
    return FALSE;
}

CString MapToAllowedFont(const CString& face) {
    return IsAllowedLatinFont(face) ? face : CString(u"Times New Roman");
}

BOOL IsSymbolFontName(const CString& face) {
    for (const char16_t* symbol : kSymbolFaces) {
        if (face.CompareNoCase(symbol) == 0)
            return TRUE;
    }
    return FALSE;
}
