/*
 * Keeps a completed count between 0 and a total that is never negative, and works out step states,
 * the next index and the ratio from those two numbers alone.
 */
#include "addons/keelwork/progress/kw_progress_track.h"

#include <algorithm>

KWProgressTrack::KWProgressTrack(int total, int completed) { configure(total, completed); }

void KWProgressTrack::configure(int total, int completed) {
    _total = std::max(total, 0);
    _completed = std::clamp(completed, 0, _total);
}

void KWProgressTrack::set_completed_steps(int count) {
    count = std::clamp(count, 0, _total);
    if (count == _completed) return;
    _completed = count;
    progress_changed.emit(_completed, _total);
}

int KWProgressTrack::advance(int steps) {
    if (steps <= 0 || _completed >= _total) return 0;
    const int from = _completed;
    // steps may be huge: compare before adding so nothing overflows.
    const int to = steps >= _total - from ? _total : from + steps;
    // The count is stored before anything is emitted. From 2 of 5, advance(2) stores 4, emits
    // step_completed for 2 and 3, then progress_changed(4, 5).
    _completed = to;
    for (int i = from; i < to; ++i) step_completed.emit(i);
    progress_changed.emit(to, _total);
    return to - from;
}

KWProgressTrack::StepState KWProgressTrack::state_of(int index) const {
    if (index < 0 || index >= _total) return StepState::INVALID;
    if (index < _completed) return StepState::COMPLETED;
    if (index == _completed) return StepState::CURRENT;
    return StepState::UPCOMING;
}

// The count doubles as the index of the step in hand, because steps are completed strictly in
// order.
int KWProgressTrack::next_step_index() const { return _completed < _total ? _completed : -1; }

double KWProgressTrack::ratio() const {
    return _total > 0 ? static_cast<double>(_completed) / _total : 0.0;
}
