// CFlowRegion: a rectangle of a page (twips) into which board-page text flows, with the index
// of its page.
#pragma once

struct CFlowRegion {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int page = 0;
};
