#include "platform/workbook/ReleaseLater.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace zbt::workbook {
namespace {

// What waits to be freed and the one thread that frees it, started with the
// first; when the program ends it frees what is left and stops.
class Releaser {
 public:
  ~Releaser() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::shared_ptr<void> held) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;  // freed here, on return
      if (!thread_.joinable()) {
        // Without a thread of its own, the caller frees it after all.
        try {
          thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
          return;
        }
      }
      waiting_.push_back(std::move(held));
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      std::shared_ptr<void> held = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      held.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<void>> waiting_;
  std::thread thread_;
  bool stopping_ = false;
};

}  // namespace

void releaseLater(std::shared_ptr<void> held) {
  static Releaser releaser;
  if (held) releaser.add(std::move(held));
}

}  // namespace zbt::workbook
