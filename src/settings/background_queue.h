#pragma once
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>

// Network and file work of the settings, kept off the program's thread so touches, keys and
// remotes go on while a picture server is slow.
namespace kaq::settings {

// Runs jobs one at a time on a worker thread, in the order they were posted. A job has three
// steps: when its turn comes its preparation runs on the program's thread (so it sees what the
// jobs before it changed) and returns the work; the work runs on the worker and returns what to
// do with its result; that runs on the program's thread again, posted to the loop like any
// event. Then the next job's turn comes.
class BackgroundQueue : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void()>;
    using Work = std::function<Apply()>;
    using Prepare = std::function<Work()>;

    explicit BackgroundQueue(QObject* parent = nullptr);
    ~BackgroundQueue() override;

    // A preparation that returns no work ends the job at once.
    void Post(Prepare prepare);
    // No job runs or waits.
    bool Idle() const { return !running_ && pending_.empty(); }
    // Set while the queue stops: long work looks at it and ends early.
    const std::atomic<bool>* CancelFlag() const { return &cancel_; }
    // Ends the work under way as soon as it looks at the flag, drops the jobs waiting and waits
    // for the worker; results still on their way are dropped. The queue takes jobs again after.
    void Stop();

signals:
    // The last job has ended.
    void idle();

private:
    void StartNext();

    std::deque<Prepare> pending_;
    bool running_ = false;
    std::atomic<bool> cancel_{false};
    unsigned generation_ = 0;
    QThreadPool pool_;
};

}  // namespace kaq::settings
