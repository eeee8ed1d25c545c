// CJpegEncodeQueue: encodes pictures as JPEG on worker threads while the caller makes the next
// ones, and gives the encoded pictures back in the order they were added. Each is encoded as
// CImageFileWriter::EncodeJpeg encodes it, so its bytes do not depend on the number of workers
// or on which thread encoded it. Each worker has one picture waiting for it besides the one it
// encodes, so it goes straight on to the next when the caller makes pictures a little slower
// than the worker encodes them; when every worker is busy and has one waiting, Add encodes the
// picture itself rather than wait idle. The caller takes the encoded pictures as they come, so
// at most one picture more than twice the workers is held at a time, besides those taken.
#pragma once

#include <QByteArray>
#include <QImage>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CJpegEncodeQueue {
public:
    // workers: at least one.
    explicit CJpegEncodeQueue(int workers);
    CJpegEncodeQueue(const CJpegEncodeQueue&) = delete;
    CJpegEncodeQueue& operator=(const CJpegEncodeQueue&) = delete;
    // Waits for the pictures being encoded and stops the workers.
    virtual ~CJpegEncodeQueue();

    // Hands the pixels over to be encoded, or encodes them here when every worker is busy with
    // one more waiting; the caller must not paint on them any more.
    void Add(QImage pixels);
    // The next picture in the order they were added, once encoded (empty when it could not
    // be): without waiting when wait is false (nothing when it is not encoded yet), else
    // waiting for it; nothing when every picture added has been taken.
    std::optional<QByteArray> Next(bool wait);

private:
    struct Job {
        QImage pixels;
        int number;
    };

    void Work();
    void Encoded(int number, QByteArray jpeg);

    std::mutex m_mutex;
    std::condition_variable m_queued;  // a job or the stop is waiting for the workers
    std::condition_variable m_encoded; // a picture is encoded
    std::deque<Job> m_jobs;
    // Encoded pictures by number, until they are taken.
    std::map<int, QByteArray> m_done;
    int m_nAdded = 0;
    int m_nTaken = 0;
    int m_nBusy = 0; // queued or being encoded by the workers
    int m_nWorkers;
    bool m_bStopping = false;
    std::vector<std::thread> m_workers;
};
