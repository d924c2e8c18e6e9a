#pragma once
// A counter of completed steps out of a fixed number, with a state for every step.
#include "platform/core/signal.h"

class KWProgressTrack {
public:
    enum class StepState { COMPLETED, CURRENT, UPCOMING, INVALID };

    explicit KWProgressTrack(int total = 0, int completed = 0);
    KWProgressTrack(const KWProgressTrack&) = delete;
    KWProgressTrack& operator=(const KWProgressTrack&) = delete;

    // Announces nothing: a reconfigured track starts over quietly.
    void configure(int total, int completed = 0);
    int completed_steps() const { return _completed; }
    int total_steps() const { return _total; }
    // Clamped to 0..total; moving backwards reports no step.
    void set_completed_steps(int count);
    // Completes up to `steps` further steps; answers how many were crossed.
    int advance(int steps = 1);
    // Back to the first step, quietly.
    void reset() { _completed = 0; }

    StepState state_of(int index) const;
    int next_step_index() const;  // -1 when complete or empty
    double ratio() const;
    bool is_complete() const { return _total > 0 && _completed == _total; }

    // Once per newly completed step, ascending; the count already holds the call's final value.
    Signal<int> step_completed;
    // (completed, total) after each advance or set that changed the count.
    Signal<int, int> progress_changed;

private:
    int _total = 0;
    int _completed = 0;
};
