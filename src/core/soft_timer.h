#pragma once
#include <QObject>
#include <QTimer>
#include <cstdint>

namespace kaq {

// A one-shot timer on the program's millisecond clock (GetMsTimer) rather than the wall clock,
// so the dialogs' time-outs follow the same time as everything else and tests can move it by
// hand. Armed, it wakes the program once, when it is due.
class SoftTimer : public QObject {
    Q_OBJECT
public:
    explicit SoftTimer(QObject* parent = nullptr);
    ~SoftTimer() override;

    // Arms the timer to fire `intervalMs` from now; re-arming restarts the count.
    void start(std::int64_t intervalMs);
    void stop();
    bool isActive() const { return active_; }

    // Fires every armed soft timer whose time has come (tests call it after moving the clock).
    static void ServeDue();

signals:
    void timeout();

private:
    void check();
    void WakeWhenDue();

    QTimer checker_;
    std::int64_t dueMs_ = 0;
    bool active_ = false;
};

}  // namespace kaq
