/*
 * Maps the face names a document asks for to installed families and builds fonts from them. One
 * substitution table serves both Qt's own font matching and ResolveFontFamily. On the CFont side,
 * the creation methods funnel into CreateFontIndirect: CreatePointFont computes a height,
 * CreateFont packs its arguments into a LOGFONT, and the last step obtains the CFontFace that
 * GetLogFont later reads.
 */
#include "platform/Font.h"

#include "platform/FontFace.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>
#include <cstring>
#include <utility>

namespace {

const char* const kDefaultFamily = "Liberation Sans";

// Face names the control asks for and the installed families with matching metrics.
const std::pair<const char16_t*, const char*> kSubstitutes[] = {
    {u"Times New Roman", "Liberation Serif"},
    {u"Arial", "Liberation Sans"},
    {u"Courier New", "Liberation Mono"},
    {u"SimSun", "AR PL UMing CN"},
    {u"\x5B8B\x4F53", "AR PL UMing CN"}, // the Chinese name of SimSun
    {u"NSimSun", "AR PL UMing CN"},
    {u"\x65B0\x5B8B\x4F53", "AR PL UMing CN"},
    {u"Symbol", "Standard Symbols PS"},
    {u"Wingdings", "D050000L"},
    {u"Webdings", "D050000L"},
    {u"Wingdings 2", "D050000L"},
    {u"Wingdings 3", "D050000L"},
    {u"Lucida Sans Unicode", "DejaVu Sans"},
};

// The set is built on the first call and kept, so families added afterwards are not seen. Qt's
// font database needs the application object to exist by then.
const QSet<QString>& InstalledFamilies() {
    static const QSet<QString> families = [] {
        const QStringList list = QFontDatabase::families();
        return QSet<QString>(list.begin(), list.end());
    }();
    return families;
}

} // namespace

// Tells Qt about the same table, for QFont objects that are created with an original face name.
void RegisterFontSubstitutions() {
    for (const auto& [face, family] : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(face), QString::fromLatin1(family));
}

QString ResolveFontFamily(const QString& faceName) {
    // The table is searched before the installed families, so "Arial" gives "Liberation Sans" even
    // where Arial itself is installed.
    for (const auto& [face, family] : kSubstitutes) {
        if (faceName.compare(QString::fromUtf16(face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(family);
    }
    // Unlike the table search, this lookup is case-sensitive. An empty or unknown name falls
    // through to the default family.
    if (!faceName.isEmpty() && InstalledFamilies().contains(faceName))
        return faceName;
    return QString::fromLatin1(kDefaultFamily);
}

// Expects the requested face name, not the resolved one: "Wingdings" is a symbol face here, while
// its substitute "D050000L" is not. A symbol face added to the table has to be added here too.
bool IsSymbolFace(const QString& faceName) {
    for (const char16_t* face :
         {u"Symbol", u"Wingdings", u"Webdings", u"Wingdings 2", u"Wingdings 3"}) {
        if (faceName.compare(QString::fromUtf16(face), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    // A font is created once; a second call returns FALSE and leaves the existing face in place.
    if (IsCreated() || !logFont)
        return FALSE;
    m_face = CFontFace::Shared(*logFont);
    SetCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters, cutting longer names and leaving the last element
    // for the terminator. A null name copies nothing.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = faceName[i];
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
    // Tenths of a point at 96 pixels per inch, as a character height.
    const int height = -((pointSize * 96 + 360) / 720);
    // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 110 (11
    // points) gives (10560 + 360) / 720 = 15, passed as -15. The negative sign selects character
    // height instead of cell height.
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    // Returns 0 and leaves the output untouched when no font has been created; otherwise the
    // result is the structure's size in bytes.
    if (!m_face || !logFont)
        return 0;
    *logFont = m_face->GetLogFont();
    return static_cast<int>(sizeof(LOGFONT));
}
