#include "documents/PageWnd.h"

// The inner frame's class is not part of the system yet; once it is, this reactivates the
// control through the frame (CIkoMain::ReactivateControl).
void CPageWnd::Refresh() {}
