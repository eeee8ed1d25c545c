// Feeds arbitrary bytes to a text block: the first byte picks loading a whole block (in one of
// the three schemas) or pasting a copied element range into a block holding some text.
#include "FuzzSupport.h"

#include "platform/Archive.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/TextBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    vzxfuzz::EnsureApplication();
    vzxfuzz::FuzzDoc doc;
    CTextBlock block(&doc, nullptr);
    // Every text block holds its end-of-text mark.
    block.Add(std::make_unique<CParagraphMark>(&doc, &block, kElemEndOfText));
    const int schema = data[0] % 3 + 1;
    try {
        if (data[0] & 0x80) {
            block.InsertText(u"ab", block.GetCharFormat(), u"SimSun", u"Times New Roman");
            block.PasteElements(data + 1, static_cast<int>(size - 1), schema);
        } else {
            CMemFile file(data + 1, size - 1);
            CArchive ar(&file, CArchive::load);
            block.Load(ar, schema);
        }
        block.Layout(0);
    } catch (const CException&) {
    }
    return 0;
}
