// CFont: a LOGFONT-style font. The face name goes through the font substitutions (so that the
// faces the drawing code asks for resolve to fonts with fixed metrics), and the font is
// realised at a whole pixel size without hinting, so that widths agree between machines.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GdiObject.h"
#include "platform/String.h"

#include <QString>
#include <memory>

class CDC;
class CFontFace;

class CFont : public CGdiObject {
public:
    CFont() = default;
    ~CFont() override;

    Kind GetKind() const override { return Kind::Font; }

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // A font of pointSize tenths of a point at 96 pixels per inch (dc is accepted for the
    // familiar call form; every context has that resolution).
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

    // The realised font: metrics, glyphs and widths. Null when empty.
    std::shared_ptr<const CFontFace> GetFace() const { return m_face; }

protected:
    void Clear() override { m_face.reset(); }

private:
    std::shared_ptr<const CFontFace> m_face;
};

// Registers the face substitutions with Qt ("Times New Roman" -> Liberation Serif, "Arial" ->
// Liberation Sans, "SimSun" and its Chinese name -> AR PL UMing, "Symbol" -> Standard Symbols
// PS, "Wingdings"/"Webdings" and "Wingdings 2"/"Wingdings 3" -> D050000L...). Safe to call more
// than once; the control and the test main call it at start-up.
void RegisterFontSubstitutions();

// The installed family that stands for a face name: its substitute when it has one, the face
// itself when installed, otherwise the default family (Liberation Sans).
QString ResolveFontFamily(const QString& faceName);
// Whether a face name is one of the symbol faces ("Symbol", "Wingdings", "Webdings"...).
bool IsSymbolFace(const QString& faceName);
