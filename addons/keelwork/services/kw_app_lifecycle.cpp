/*
 * Turns device notices into one interruption at a time: _interrupted makes repeated requests
 * harmless, and _stopped_by_it records whether this node paused the tree, since only then may it
 * unpause it.
 */
#include "addons/keelwork/services/kw_app_lifecycle.h"

#include "platform/device/device.h"
#include "platform/scene/scene_tree.h"

KWAppLifecycle::KWAppLifecycle(std::string name) : Node(std::move(name)) {
    set_process_mode(ProcessMode::Always);
}

void KWAppLifecycle::_enter_tree() {
    Device& device = Device::instance();
    _background = device.went_to_background.connect(sigc::mem_fun(*this, &KWAppLifecycle::_on_background));
    _foreground = device.came_to_foreground.connect(sigc::mem_fun(*this, &KWAppLifecycle::_on_foreground));
    _focus = device.focus_gained.connect(sigc::mem_fun(*this, &KWAppLifecycle::_on_foreground));
}

void KWAppLifecycle::_exit_tree() {
    _background.disconnect();
    _foreground.disconnect();
    _focus.disconnect();
    // A stop this node caused must not outlive it in the tree it leaves.
    if (_stopped_by_it && tree()) tree()->set_paused(false);
    _stopped_by_it = false;
}

void KWAppLifecycle::request_pause(Name reason) {
    if (_interrupted) return;
    _interrupted = true;
    SceneTree* t = tree();
    // Stays false when the tree was already paused; resume() then emits resumed but leaves that
    // earlier pause in force.
    _stopped_by_it = t && !t->is_paused();
    if (_stopped_by_it) t->set_paused(true);
    pause_requested.emit(reason);
}

void KWAppLifecycle::resume() {
    if (!_interrupted) return;
    // Cleared before resumed is emitted, so a listener can call request_pause from inside the
    // signal and begin a new interruption.
    _interrupted = false;
    if (_stopped_by_it && tree()) tree()->set_paused(false);
    _stopped_by_it = false;
    resumed.emit();
}

void KWAppLifecycle::_on_background() { request_pause(REASON_APPLICATION_PAUSED); }

void KWAppLifecycle::_on_foreground() {
    if (_interrupted) resume_available.emit();
}
