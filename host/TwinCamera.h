// CTwinCamera: the twin host's camera, a capture source of our own that the script statement
// "camera WIDTH HEIGHT" plugs in for the whole process (both sides see it). It delivers one
// fixed test picture again and again on a streaming thread of its own, as a device does, so
// the camera dialog, its grab and the page it makes can run in a script.
#pragma once

#include "convert/CaptureSource.h"

#include <atomic>
#include <thread>
#include <vector>

class CTwinCamera : public CCaptureSource {
public:
    explicit CTwinCamera(CSize size) : m_size(size) {}
    ~CTwinCamera() override { Stop(); }
    CTwinCamera(const CTwinCamera&) = delete;
    CTwinCamera& operator=(const CTwinCamera&) = delete;

    Error Open(CString* name) override;
    CSize GetFrameSize() const override { return m_size; }
    BOOL Start(CFrameSink* sink) override;
    void Stop() override;

    // Plugs a camera of that size in for the process; an empty size unplugs every camera.
    static void Plug(CSize size);
    // The test picture: colour bands from left to right over a grey ramp from the top.
    static std::vector<BYTE> Picture(CSize size);

private:
    CSize m_size;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
