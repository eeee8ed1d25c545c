// Waiting in the web pages' tests, and the engine behind a browser.
#pragma once

#include <functional>

class CWebBrowser;
class QWebEngineProfile;

namespace vzxtest {

// Pumps events until the condition holds or the time is up; the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000);
// Pumps events until the page draws frames again (two animation frames have passed): the
// engine drops input that arrives before a page shown anew (loaded, re-parented) has drawn.
bool WaitForPageFrames(CWebBrowser* browser, int milliseconds = 30000);
// The engine's profile behind the browser, which every browser shares.
QWebEngineProfile* EngineProfile(CWebBrowser* browser);

} // namespace vzxtest
