/*
 * Takes frames from a capture source and keeps either a raw copy for a grab or an upright picture
 * for the preview. A pending grab comes before the preview. The copy waits for WriteGrabbedFrame,
 * and a waiting picture holds back new ones until TakePreview.
 */
#include "convert/FrameHandOver.h"

#include <cstring>

void CFrameHandOver::SetFrameSize(CSize size) {
    m_size = size;
    m_nFrameBytes = FrameBytes(size);
}

// The frame's rows run from the bottom; the preview shows them from the top.
QImage CFrameHandOver::MakePreview(const BYTE* data) const {
    // The first image only wraps the caller's bytes; mirrored returns one with its own pixels,
    // which may outlive the call. 921600 bytes over 480 rows give a stride of 1920.
    const qsizetype stride = static_cast<qsizetype>(m_nFrameBytes / static_cast<size_t>(m_size.cy));
    const QImage frame(data, m_size.cx, m_size.cy, stride, QImage::Format_BGR888);
    return frame.mirrored(false, true);
}

void CFrameHandOver::OnFrame(const BYTE* data, size_t bytes, double sampleTime) {
    if (!data || bytes != m_nFrameBytes || m_nFrameBytes == 0)
        return;
    if (m_bGrab.load()) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // The grab may have ended while this thread waited for the lock; a copy stored now
            // would answer no request.
            if (!m_bGrab.load())
                return;
            if (m_buffer.size() < bytes)
                m_buffer.resize(bytes);
            std::memcpy(m_buffer.data(), data, bytes);
            m_nHeldBytes = bytes;
            m_dSampleTime = sampleTime;
        }
        if (m_fnNotify)
            m_fnNotify();
        return;
    }
    if (m_bPreviewWaits.load())
        return;
    QImage preview = MakePreview(data);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_preview = std::move(preview);
    }
    m_bPreviewWaits.store(true);
    if (m_fnNotify)
        m_fnNotify();
}

BOOL CFrameHandOver::WriteGrabbedFrame(const FrameWriter& write) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bGrab.load() || m_nHeldBytes == 0)
        return FALSE;
    m_bGrab.store(false);
    // The frame counts as taken even when write fails. The lock is not recursive, so write must
    // not call TakePreview or Free.
    const size_t bytes = std::exchange(m_nHeldBytes, 0);
    return write(m_buffer.data(), bytes);
}

QImage CFrameHandOver::TakePreview() {
    QImage preview;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        preview = std::move(m_preview);
        m_preview = QImage();
    }
    m_bPreviewWaits.store(false);
    return preview;
}

void CFrameHandOver::Free() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bGrab.store(false);
    m_nHeldBytes = 0;
    std::vector<BYTE>().swap(m_buffer);
    m_preview = QImage();
}
