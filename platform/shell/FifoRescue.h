#pragma once
// For tests that put a FIFO where the program expects a file. Header-only,
// so the program itself does not carry it.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace shell::test {

// Makes a FIFO at `path`; false where the system has none.
inline bool MakeFifo(const QString& path) {
#ifdef Q_OS_UNIX
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
  Q_UNUSED(path);
  return false;
#endif
}

// While it lives, a code that blocks on opening the FIFO at `path` (as an
// open for reading or writing without O_NONBLOCK does until the other end
// is opened) is freed after `patience` by opening the other end, again and
// again, so that a test of such code ends instead of hanging: `rescued()`
// then tells that the code did block.
class FifoRescue {
 public:
  explicit FifoRescue(QString path, std::chrono::milliseconds patience = std::chrono::seconds(10))
      : path_(QFile::encodeName(path)), thread_([this, patience] { Run(patience); }) {}
  ~FifoRescue() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;

  bool rescued() const { return rescued_; }

 private:
  void Run(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> l(m_);
    if (cv_.wait_for(l, patience, [this] { return done_; })) return;
    while (!done_) {
#ifdef Q_OS_UNIX
      // Read and write at once: never blocks, and frees a blocked reader as
      // well as a blocked writer; closed again so that a reader sees the end.
      const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        rescued_ = true;
        l.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(fd);
        l.lock();
      }
#endif
      cv_.wait_for(l, std::chrono::milliseconds(50), [this] { return done_; });
    }
  }

  QByteArray path_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

}  // namespace shell::test
