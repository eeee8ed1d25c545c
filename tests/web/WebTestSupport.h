// Waiting in the web pages' tests.
#pragma once

#include <functional>

class QWebEnginePage;

namespace vzxtest {

// Pumps events until the condition holds or the time is up; the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000);
// Pumps events until the page draws frames again (two animation frames have passed): the
// engine drops input that arrives before a page shown anew (loaded, re-parented) has drawn.
bool WaitForPageFrames(QWebEnginePage* page, int milliseconds = 30000);

} // namespace vzxtest
