#pragma once
// Ends a wait that hangs, so that a test fails instead of hanging: a wait
// for a database server that is bound to end (at a deadline of seconds) and
// did not within a hang's limit, ended by letting the server answer again.

#include "tests/support/HangLimits.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs `act` on a thread of its own unless dismissed within kHangLimitMs.
class HangRescue
{
public:
    explicit HangRescue(std::function<void()> act)
        : thread_([this, act = std::move(act)] {
              std::unique_lock lock(mutex_);
              if (!dismissed_.wait_for(lock, std::chrono::milliseconds(kHangLimitMs), [this] { return done_; })) {
                  rescued_ = true;
                  act();
              }
          })
    {
    }
    ~HangRescue() { dismiss(); }
    HangRescue(const HangRescue &) = delete;
    HangRescue &operator=(const HangRescue &) = delete;

    // True when the wait hung and had to be ended.
    bool dismiss()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        dismissed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

private:
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};
