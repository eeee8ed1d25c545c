/*
 * Produces the date text of a field and passes it to the screen, the HTML export and the RTF
 * export. The text is not kept: GetText asks FormatDate, which reads the local clock and leaves
 * the wording to FormatDateOf. Measure sets the size and ascent of the field, and Draw needs that
 * ascent to find the baseline.
 */
#include "richtext/elements/DateField.h"

#include "documents/export/HtmlWriter.h"
#include "objects/gdi/Units.h"
#include "platform/Archive.h"
#include "platform/DC.h"
#include "platform/Font.h"
#include "richtext/text/RtfRunState.h"
#include "richtext/text/TextBlock.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>
#include <ctime>

namespace {

// Includes the terminator, leaving 31 characters. The longest English form with a four-digit year,
// such as "Wednesday, September 30, 2005", takes 29.
constexpr int kBufferLength = 32;

const char16_t* const kMonths[] = {u"January",   u"February", u"March",    u"April",
                                   u"May",       u"June",     u"July",     u"August",
                                   u"September", u"October",  u"November", u"December"};
// Sunday comes first to match tm_wday, which counts from 0 at Sunday.
const char16_t* const kWeekdays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};

// Copies text into a static buffer, cut to fit with its terminator.
const char16_t* IntoBuffer(char16_t (&buffer)[kBufferLength], const CString& text) {
    const int n = std::min(text.GetLength(), kBufferLength - 1);
    // Clears the whole buffer, which both ends the new text and removes what a longer earlier text
    // left behind.
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    std::copy_n(text.GetString(), n, buffer);
    return buffer;
}

} // namespace

CString FormatDateOf(int style, int year, int month, int day, int weekday) {
    // Clamping keeps the lookups inside the name tables: month 13 reads as December. The styles
    // that print the month as a number show the value as given.
    const char16_t* monthName = kMonths[std::clamp(month, 1, 12) - 1];
    const char16_t* weekdayName = kWeekdays[std::clamp(weekday, 0, 6)];
    CString text;
    switch (style) {
    case 1:
        text.Format(u"%d/%d/%d", year, month, day);
        break;
    case 2:
        text.Format(u"%s, %s %d, %d", weekdayName, monthName, day, year);
        break;
    case 3:
        text.Format(u"%s %d, %d", monthName, day, year);
        break;
    case 4:
        text.Format(u"%d年%d月", year, month);
        break;
    case 6:
        text.Format(u"%d月%d日", month, day);
        break;
    case 7:
        text.Format(u"%d.%d.%d", year, month, day);
        break;
    case 8:
        text.Format(u"%d年%d月%d日", year, month, day);
        break;
    case 9:
        text.Format(u"%d %s %d", day, monthName, year);
        break;
    // Style 5 has no case of its own and ends here along with unknown values.
    default:
        text.Format(u"%d-%d-%d", year, month, day);
        break;
    }
    return text;
}

const char16_t* FormatDate(int style) {
    static char16_t buffer[kBufferLength];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so September 2005 arrives as 105 and 8.
    return IntoBuffer(buffer, FormatDateOf(style, local.tm_year + 1900, local.tm_mon + 1,
                                           local.tm_mday, local.tm_wday));
}

// Has a buffer of its own, so a date returned by FormatDate stays intact.
const char16_t* FormatPageNumber(int page, int count) {
    static char16_t buffer[kBufferLength];
    CString text;
    // The total comes before the page number in the text, so the arguments are in the reverse
    // order of the parameters.
    text.Format(u"共 %d 页·第 %d 页", count, page);
    return IntoBuffer(buffer, text);
}

CDateField::CDateField(CIkoDoc* document, CBoardObject* parent) : CInlineElement(document, parent) {
    SetKind(kElemDateField);
}

CDateField::~CDateField() = default;

void CDateField::Load(CArchive& ar, int schema) {
    CInlineElement::Load(ar, schema);
    WORD style = 0;
    ar >> style;
    // The style is taken unchecked; a value without a format of its own shows as year-month-day
    // with dashes.
    SetStyle(style);
}

void CDateField::Store(CArchive& ar, int schema) {
    CInlineElement::Store(ar, schema);
    ar << GetStyle();
}

void CDateField::WriteHtml(CHtmlWriter* writer, int*) {
    writer->WriteEscaped(GetText());
}

void CDateField::WriteRtf(CRtfContext& context) {
    // A local copy keeps the characters alive while WriteRtfChars reads them through the pointer.
    const CString text = GetText();
    CTextBlock::WriteRtfChars(context.m_pFile, context.m_pDocument, context.m_pFonts,
                              context.m_pColors, this, GetFormat().m_strFace, text.GetString(),
                              context.m_pRun);
}

CString CDateField::GetText() const {
    // Copies the text out of the static buffer at once, before another call can overwrite it.
    return CString(FormatDate(GetStyle()));
}

void CDateField::Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure* measure) {
    measure->SetTextColor(dc, GetFormat().m_crColor);
    measure->SelectFont(dc, scale, GetFormat().m_strFace, GetScaledFontSize(), GetFormat().m_bBold,
                        0, 0);
    dc->TextOut(TwipsToPixels(dc, scale, m_x) + dx,
                TwipsToPixels(dc, scale, GetY() + m_nAscent) + dy, GetText());
}

void CDateField::Measure() {
    CDC dc;
    // Without a screen context the earlier width, height and ascent stay as they were.
    if (!dc.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr))
        return;
    LOGFONT logFont;
    // A negative height asks for the size of the characters rather than of the line cell. The twip
    // value is used directly: size 210 gives -210, so the results come out in twips.
    logFont.lfHeight = -GetScaledFontSize();
    logFont.lfWeight = GetFormat().m_bBold ? 700 : 400;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // A longer face name is cut, leaving the last place for the terminator.
    const int length = std::min(GetFormat().m_strFace.GetLength(), LF_FACESIZE - 1);
    std::copy_n(GetFormat().m_strFace.GetString(), length, logFont.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* previous = dc.SelectObject(&font);
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    m_nWidth = dc.GetTextExtent(GetText()).cx;
    m_nHeight = metrics.tmHeight;
    m_nAscent = metrics.tmAscent;
    // The font is destroyed before the context, being declared after it, so it must be deselected
    // first.
    dc.SelectObject(previous);
}
