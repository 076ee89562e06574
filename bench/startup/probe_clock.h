// What both start-up probes report: the wall clock when their window was first painted, and
// their peak resident memory, one "key value" per line on standard output. Under callgrind the
// count of instructions ends there too: what a program does after its first paint (work it put
// off until then, closing down) is not its start.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SCALVANE_PROBE_STOP_COUNTING() CALLGRIND_TOGGLE_COLLECT  // collecting is on from the start
#else
#define SCALVANE_PROBE_STOP_COUNTING() (void)0
#endif

inline long long WallClockNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline void ReportPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
}

// Watches for the first paint of a top-level widget accepted by `isTarget`; once that paint has
// been handled, reports the time and calls `finish`.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<bool(QWidget*)> isTarget, std::function<void(QWidget*)> finish)
        : m_isTarget(std::move(isTarget)), m_finish(std::move(finish)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && m_isTarget(w)) {
                m_seen = true;
                QTimer::singleShot(0, w, [this, w] {  // after the paint, children included
                    SCALVANE_PROBE_STOP_COUNTING();
                    std::printf("shown_ns %lld\nwindow %dx%d\n", WallClockNs(), w->width(), w->height());
                    std::fflush(stdout);
                    m_finish(w);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QWidget*)> m_isTarget;
    std::function<void(QWidget*)> m_finish;
    bool m_seen = false;
};
