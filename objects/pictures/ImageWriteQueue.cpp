/*
 * Runs a fixed set of threads that take jobs from the front of one deque and write them to files.
 * The mutex guards the deque, the count of unwritten images and both flags, and is released while
 * an image is written. Add raises the count, a worker lowers it after its write, and Finish waits
 * for 0. After a failed write, later calls of Add and Finish return FALSE.
 */
#include "objects/pictures/ImageWriteQueue.h"

#include "objects/pictures/ImageFileWriter.h"

#include <algorithm>

CImageWriteQueue::CImageWriteQueue(int workers) : m_nWorkers(std::max(1, workers)) {
    m_workers.reserve(static_cast<size_t>(m_nWorkers));
    for (int i = 0; i < m_nWorkers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

CImageWriteQueue::~CImageWriteQueue() {
    Finish();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

BOOL CImageWriteQueue::Add(QImage pixels, const CString& path) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFailed)
            return FALSE;
        // With 3 workers, a call that finds 6 images unwritten falls through and writes its own,
        // outside the lock.
        if (m_nUnwritten < 2 * m_nWorkers) {
            ++m_nUnwritten;
            m_jobs.push_back({std::move(pixels), path});
            m_queued.notify_one();
            return TRUE;
        }
    }
    return Written(CImageFileWriter::SaveImage(pixels, path));
}

BOOL CImageWriteQueue::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_written.wait(lock, [this] { return m_nUnwritten == 0; });
    return m_bFailed ? FALSE : TRUE;
}

BOOL CImageWriteQueue::Written(bool written) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bFailed = m_bFailed || !written;
    return m_bFailed ? FALSE : TRUE;
}

void CImageWriteQueue::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const bool written = CImageFileWriter::SaveImage(job.pixels, job.path);
        // The pixels go before the slot is given back: a worker holds at most one image.
        job.pixels = QImage();
        {
            // One lock covers both changes, so Finish cannot see the count at 0 before the failure
            // is noted.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bFailed = m_bFailed || !written;
            --m_nUnwritten;
        }
        m_written.notify_all();
    }
}
