// A board page filled for the speed measurements: paragraphs of mixed Chinese and Latin text
// and ink strokes spread down the page, laid out with the caret in the text.
#pragma once

class CWordPageSet;

void FillBoardPage(CWordPageSet* page, int paragraphs, int strokes);
