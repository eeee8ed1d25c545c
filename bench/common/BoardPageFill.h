// A board page filled for the speed measurements: paragraphs of mixed Chinese and Latin text
// and ink strokes spread down the page, laid out with the caret in the text.
#pragma once

#include <QPoint>

#include <cstddef>
#include <memory>
#include <vector>

class CVornaZxCtrl;
class CWordPageSet;

// The strokes and items are spread over the first `spread` twips of the page's height.
void FillBoardPage(CWordPageSet* page, int paragraphs, int strokes, int spread = 60000);

// Adds items spread down the page (rectangles, ellipses and text boxes with a line of text, each
// with a wrap mode),
// then flows the text around them again.
void AddBoardItems(CWordPageSet* page, int items, int spread = 60000);

// The stored bytes of the stretch of text an undo step keeps around the caret: from the second
// paragraph before the caret's to the second after it.
size_t UndoStretchBytes(CWordPageSet* page);

// A shown control of 710 x 500 pixels with the operating right, whose board page holds the
// paragraphs, strokes and items (spread as FillBoardPage spreads them), with the caret at the
// end of the text.
std::unique_ptr<CVornaZxCtrl> MakeFilledControl(int paragraphs, int strokes, int items = 0,
                                                int spread = 60000);
// Takes the control's waiting messages as a host does.
void DrainMessages(CVornaZxCtrl* ctrl);

// Scrolls the page's window so that the caret's line is in the middle of it, as for a person
// typing there: what a key changes is on the screen and painted, and a key moves the caret
// without scrolling, however long the page.
void ShowCaretMidWindow(CWordPageSet* page);
// Carries the sender's messages to the receiver as the host does, and lets both repaint.
void RelayMessages(CVornaZxCtrl* sender, CVornaZxCtrl* receiver);
// A press at the first point, moves through the others and a release at the last, on the
// control's page window; all but the press come from a timer, as a person's would arrive inside
// the loop that the press may start (the pen's capture).
void Drag(CVornaZxCtrl* ctrl, const std::vector<QPoint>& points);
