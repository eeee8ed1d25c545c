/*
 * Numbers the pictures as they are added, encodes them on worker threads or in the calling one,
 * and gives them back by number. A result waits in m_done until Next has taken those before it.
 * The mutex guards the jobs, the results and the counters, and is released during encoding.
 */
#include "objects/pictures/JpegEncodeQueue.h"

#include "objects/pictures/ImageFileWriter.h"

#include <algorithm>

namespace {

QByteArray Encode(const QImage& pixels) {
    QByteArray jpeg;
    // A failure still yields a result, an empty one: a number without a result would keep
    // Next(true) waiting for ever.
    if (!CImageFileWriter::EncodeJpeg(pixels, &jpeg))
        jpeg.clear();
    return jpeg;
}

} // namespace

CJpegEncodeQueue::CJpegEncodeQueue(int workers) : m_nWorkers(std::max(1, workers)) {
    m_workers.reserve(static_cast<size_t>(m_nWorkers));
    for (int i = 0; i < m_nWorkers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

CJpegEncodeQueue::~CJpegEncodeQueue() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits for the workers' jobs only; results not yet taken are dropped with the queue.
        m_encoded.wait(lock, [this] { return m_nBusy == 0; });
        m_bStopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void CJpegEncodeQueue::Add(QImage pixels) {
    int number = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Taken before the choice of thread, so both ways share one sequence.
        number = m_nAdded++;
        if (m_nBusy < 2 * m_nWorkers) {
            ++m_nBusy;
            m_jobs.push_back({std::move(pixels), number});
            m_queued.notify_one();
            return;
        }
    }
    Encoded(number, Encode(pixels));
}

std::optional<QByteArray> CJpegEncodeQueue::Next(bool wait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nTaken == m_nAdded)
        return std::nullopt;
    // If picture 1 is done but 0 is not, m_nTaken is 0 and Next(false) gives nothing.
    const auto ready = [this] { return m_done.count(m_nTaken) != 0; };
    if (wait)
        m_encoded.wait(lock, ready);
    else if (!ready())
        return std::nullopt;
    const auto found = m_done.find(m_nTaken++);
    QByteArray jpeg = std::move(found->second);
    m_done.erase(found);
    return jpeg;
}

void CJpegEncodeQueue::Encoded(int number, QByteArray jpeg) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done.emplace(number, std::move(jpeg));
    }
    m_encoded.notify_all();
}

void CJpegEncodeQueue::Work() {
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
        QByteArray jpeg = Encode(job.pixels);
        // The pixels go before the slot is given back: a worker holds at most one picture.
        job.pixels = QImage();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done.emplace(job.number, std::move(jpeg));
            --m_nBusy;
        }
        m_encoded.notify_all();
    }
}
