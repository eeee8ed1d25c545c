#include "BoardPageFill.h"

#include "documents/pageset/WordPageSet.h"
#include "objects/ink/InkStrokeList.h"
#include "richtext/elements/CharFormat.h"

#include <memory>
#include <string>

void FillBoardPage(CWordPageSet* page, int paragraphs, int strokes) {
    std::u16string text;
    for (int i = 0; i < paragraphs; ++i)
        text += u"白板上的一段文字 with some Latin words in the middle of it.\r";
    if (!text.empty())
        page->CTextBlock::InsertText(text.c_str(), CCharFormat(), u"SimSun", u"Times New Roman");
    for (int i = 0; i < strokes; ++i) {
        std::unique_ptr<CInkStroke> stroke = CreateInkStroke(i % 7 ? 1 : 4, 2, 0xFF0000);
        const int x = 600 + (i * 137) % 9000;
        const int y = 600 + (i * 911) % 60000;
        for (int p = 0; p < 12; ++p)
            stroke->AddPoint(CPointEntry(x + p * 40, y + (p % 3) * 30));
        page->GetInkStrokes()->Add(std::move(stroke));
    }
    page->Reflow();
    page->Layout(TRUE);
    page->SetCaret(page->m_caret);
    page->GetPageAttributes()->SetActiveText(page);
}
