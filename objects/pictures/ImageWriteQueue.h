// CImageWriteQueue: writes images to files on worker threads while the caller goes on making
// the next ones. Each file is written as CImageFileWriter::SaveImage writes it (the format
// follows the extension), so its bytes do not depend on the number of workers or on which
// thread wrote it. Each worker has one image waiting for it besides the one it writes, so it
// goes straight on to the next when the caller makes images a little slower than the worker
// writes them. When every worker is busy and has one waiting, Add writes the image itself
// rather than wait idle, so at most one image more than twice the workers is held at a time.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CImageWriteQueue {
public:
    // workers: at least one.
    explicit CImageWriteQueue(int workers);
    CImageWriteQueue(const CImageWriteQueue&) = delete;
    CImageWriteQueue& operator=(const CImageWriteQueue&) = delete;
    // Waits for the queued writes and stops the workers.
    virtual ~CImageWriteQueue();

    // Hands the pixels over to be written to path, or writes them here when every worker is
    // busy with one more waiting; the caller must not paint on them any more. FALSE when a write
    // has failed (nothing more is written then).
    BOOL Add(QImage pixels, const CString& path);
    // Waits until every queued image is written; TRUE when all of them were.
    BOOL Finish();

private:
    struct Job {
        QImage pixels;
        CString path;
    };

    void Work();
    // Notes a write's outcome; FALSE once any write has failed.
    BOOL Written(bool written);

    std::mutex m_mutex;
    std::condition_variable m_queued;  // a job or the stop is waiting for the workers
    std::condition_variable m_written; // a worker's job is done
    std::deque<Job> m_jobs;
    int m_nUnwritten = 0; // queued or being written by the workers
    int m_nWorkers;
    bool m_bFailed = false;
    bool m_bStopping = false;
    std::vector<std::thread> m_workers;
};
