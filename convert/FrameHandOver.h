// CFrameHandOver: what passes between a capture source's streaming thread and the camera
// dialog's thread. The streaming thread copies a frame only while a grab is asked for (into a
// buffer it grows only for a larger frame) and otherwise hands on a picture for the preview
// when the last one has been shown. One lock covers the grab flag, the copy, the preview, the
// write of the grabbed frame and the freeing of the buffer, so the dialog never reads or frees
// a frame the streaming thread is still copying. The notification only posts to the dialog.
#pragma once

#include "convert/CaptureSource.h"
#include "platform/Size.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class CFrameHandOver : public CFrameSink {
public:
    // Called on the streaming thread after a grabbed frame or a preview was stored.
    using Notify = std::function<void()>;
    void SetNotify(Notify notify) { m_fnNotify = std::move(notify); }
    // The size of the frames that will arrive; frames of any other byte count are dropped.
    void SetFrameSize(CSize size);
    CSize GetFrameSize() const { return m_size; }

    // The dialog's thread.
    void RequestGrab() { m_bGrab.store(true); }
    BOOL IsGrabRequested() const { return m_bGrab.load() ? TRUE : FALSE; }
    // When a grab was asked for and its frame has arrived: clears the grab flag and runs write
    // on the frame's bytes under the lock. FALSE when no grabbed frame waits; else what write
    // returned.
    using FrameWriter = std::function<BOOL(const BYTE* data, size_t bytes)>;
    BOOL WriteGrabbedFrame(const FrameWriter& write);
    // The preview picture that waits (null when none); the next one may then be made.
    QImage TakePreview();
    // Drops any grab request, the held frame and its buffer.
    void Free();

    // The streaming thread.
    void OnFrame(const BYTE* data, size_t bytes, double sampleTime) override;

private:
    QImage MakePreview(const BYTE* data) const;

    CSize m_size;
    size_t m_nFrameBytes = 0;
    Notify m_fnNotify;
    std::atomic<bool> m_bGrab{false};
    std::atomic<bool> m_bPreviewWaits{false};

    std::mutex m_lock;
    std::vector<BYTE> m_buffer; // the grabbed frame's copy
    size_t m_nHeldBytes = 0;    // 0 while no grabbed frame is held
    double m_dSampleTime = 0;
    QImage m_preview;
};
