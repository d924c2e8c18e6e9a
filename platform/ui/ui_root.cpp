/*
 * Runs one tree's interface from the tree's phase signals: the events phase drains the input queue
 * into dispatch(), and the layout phase empties the sort queue. Tree changes only mark the order
 * dirty; the next reader calls rebuild_order(), whose single walk refills the control, source and
 * receiver lists shared by hit testing, painting and unhandled input. dispatch() tries the
 * controls through deliver() and then ends in route_unhandled(), which follows each pointer's
 * gesture. Capture, hover, focus and gesture owners are handles, because handlers may destroy the
 * nodes they point to.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>
#include <unordered_map>

#include "platform/input/input_queue.h"
#include "platform/input/window_mapping.h"
#include "platform/render/layer_source.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/container.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/unhandled_input_receiver.h"

namespace {
std::unordered_map<const SceneTree*, UiRoot*>& roots() {
    static std::unordered_map<const SceneTree*, UiRoot*> map;
    return map;
}

// Depth of a node, for sorting ancestors before descendants.
int depth_of(const Node* n) {
    // Counts the node itself: the root has depth 1, its child 2, and null 0.
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}
}  // namespace

UiRoot::UiRoot(SceneTree& tree, Compositor* compositor) : _tree(tree), _compositor(compositor) {
    // A second UiRoot for the same tree replaces the first one's entry.
    roots()[&tree] = this;
    tree.events_phase.connect(sigc::mem_fun(*this, &UiRoot::on_events));
    tree.layout_phase.connect(sigc::mem_fun(*this, &UiRoot::on_layout));
    tree.draw_phase.connect(sigc::mem_fun(*this, &UiRoot::on_draw));
    tree.paused_changed.connect(sigc::mem_fun(*this, &UiRoot::on_paused));
    tree.process_mode_changed.connect(sigc::mem_fun(*this, &UiRoot::on_process_mode_changed));
    tree.child_order_changed.connect(sigc::mem_fun(*this, &UiRoot::on_child_order_changed));
    _visible.reserve(256);
    _drawing.reserve(256);
    _layers.reserve(256);
    _source_layers.reserve(64);
}

UiRoot::~UiRoot() {
    // The tree owns the tooltip panel and this object has only a handle to it, so it must be taken
    // out here or it would outlive its UI.
    if (auto* t = _tooltip.get(); t && t->parent()) t->parent()->remove_child(t).reset();
    auto& map = roots();
    auto it = map.find(&_tree);
    // An entry that a later UiRoot has taken over must survive this destructor.
    if (it != map.end() && it->second == this) map.erase(it);
    InputQueue::instance().set_text_input_wanted(false);
}

void UiRoot::sources_changed(const SceneTree* tree) {
    // Trees without a UiRoot are skipped. Nothing is lost by that, since a new one starts with its
    // order dirty and gathers everything on the first rebuild.
    if (UiRoot* root = of(tree)) root->sources_changed();
}

UiRoot* UiRoot::of(const SceneTree* tree) {
    if (!tree) return nullptr;
    auto& map = roots();
    auto it = map.find(tree);
    return it == map.end() ? nullptr : it->second;
}

void UiRoot::set_compositor(Compositor* compositor) {
    _compositor = compositor;
    // The rebuild sets _geometry_dirty as well, so this one flag renews both.
    _order_dirty = true;
}

// --- Order ---

void UiRoot::rebuild_order() {
    struct Entry {
        Control* control;
        int slot;  // the layer source's slot, or -1 for a control
        int gate;  // the slot of the nearest layer source above, or -1
        int z;
    };
    struct Visit {
        Node* node;
        int z;
        int gate;
        int slot;  // a slot given already (a source drawn behind its parent), or -1
    };
    // Static only to keep their capacity between rebuilds; nothing in them carries over.
    static thread_local std::vector<Entry> entries;
    static thread_local std::vector<Visit> stack;
    entries.clear();
    stack.clear();
    _receivers.clear();
    _sources.clear();
    stack.push_back({_tree.root(), 0, -1, -1});
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        Node* n = v.node;
        if (!n) continue;
        int child_z = v.z;
        auto* c = dynamic_cast<Control*>(n);
        if (c && !c->is_visible()) continue;  // a hidden control hides its subtree
        // z adds up along the tree: a control with z_index 2 under one at 1 sorts at 3, and its
        // children start from 3. Nodes that are not controls pass the value on unchanged.
        if (c) child_z = v.z + c->z_index();
        // Receivers in tree order, whatever the z order.
        if (auto* r = dynamic_cast<UnhandledInputReceiver*>(n)) _receivers.push_back({Handle<Node>(n), r});
        // A source is asked for its layers before anything below it, and what it answers gates
        // its whole subtree; slots are in tree order, so a gate always comes first.
        int self = v.slot;
        if (self < 0 && !c) {
            if (auto* src = dynamic_cast<LayerSource*>(n)) {
                self = static_cast<int>(_sources.size());
                _sources.push_back({src, v.gate});
            }
        }
        // A source gates what lies below it, not itself: its own entry keeps v.gate.
        const int gate = self >= 0 ? self : v.gate;
        const auto& ch = n->children();
        // Sources drawn behind their parent come before it, and not again in their own place.
        const int behind_base = static_cast<int>(_sources.size());
        int behind = 0;
        for (const auto& k : ch)
            if (is_behind_parent(*k)) {
                _sources.push_back({dynamic_cast<LayerSource*>(k.get()), gate});
                entries.push_back({nullptr, behind_base + behind++, gate, child_z});
            }
        // A source with a slot given beforehand already has its entry from its parent's visit.
        if (c) entries.push_back({c, -1, v.gate, child_z});
        else if (v.slot < 0 && self >= 0) entries.push_back({nullptr, self, v.gate, child_z});
        // Pushed last to first, so that the first child is popped first. `behind` counts back down
        // to find the slots given above: with children A, B, C, where A and C are drawn behind,
        // and behind_base 5, A got 5 and C got 6; here C comes first with 5 + 1, then A with 5 +
        // 0.
        for (std::size_t i = ch.size(); i > 0; --i) {
            Node* k = ch[i - 1].get();
            const int slot = is_behind_parent(*k) ? behind_base + --behind : -1;
            stack.push_back({k, child_z, gate, slot});
        }
    }
    // Must be stable: entries of equal z keep tree order, so a child paints over its parent and a
    // later sibling over an earlier one.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    _visible.clear();
    _drawing.clear();
    _paint.clear();
    for (const Entry& e : entries) {
        // Sources go into the paint list only, so control_at() can never return one.
        if (e.slot >= 0) {
            _paint.push_back({nullptr, e.slot, e.gate});
            continue;
        }
        _visible.push_back({e.control, e.gate});
        if (e.control->draws()) {
            _drawing.push_back(e.control);
            _paint.push_back({e.control, -1, e.gate});
        }
    }
    _order_dirty = false;
    _geometry_dirty = true;
}

bool UiRoot::gate_open(int slot) const {
    // A slot of -1 or past the end counts as open, so a control without a source above it is never
    // held back.
    return slot < 0 || static_cast<std::size_t>(slot) >= _sources.size() || _sources[static_cast<std::size_t>(slot)].open;
}

const std::vector<Control*>& UiRoot::paint_order() {
    if (_order_dirty) rebuild_order();
    return _drawing;
}

void UiRoot::control_entered(Control*) { _order_dirty = true; }

void UiRoot::control_exited(Control* c) {
    _order_dirty = true;
    // A control leaves with its whole subtree, so a holder anywhere below c is let go too.
    auto affected = [c](Control* h) { return h && (h == c || c->is_ancestor_of(h)); };
    if (affected(_capture.get())) _capture.reset();
    if (affected(_hover.get())) {
        _hover.reset();
        _hover_time = 0;
    }
    // Unlike capture and hover, which are simply dropped, focus goes through set_focus(), so that
    // focus_exited is emitted and the text input request withdrawn.
    if (affected(_focus.get())) set_focus(nullptr);
    std::erase_if(_sort_queue, [c](const Handle<Container>& h) { return h.get() == c; });
}

void UiRoot::control_visibility_changed(Control*) {
    // Has to come before check_receivers(), which recognises a newly hidden receiver by its
    // absence from the rebuilt list.
    _order_dirty = true;
    check_holders();
    check_receivers();
}

// --- Input ---

void UiRoot::on_events(double delta) {
    InputQueue::instance().drain([this](const InputEvent& e) { dispatch(e); });
    // Runs after the queue is drained, so it judges hover and capture as this frame's events left
    // them.
    update_tooltip(delta);
}

Control* UiRoot::control_at(Vec2 point) const {
    if (_order_dirty) const_cast<UiRoot*>(this)->rebuild_order();
    // Paint order is bottom first, so walking it backwards meets the topmost control first.
    for (size_t i = _visible.size(); i > 0; --i) {
        const auto& [c, gate] = _visible[i - 1];
        if (!gate_open(gate)) continue;  // under a drawn node that hid its subtree
        if (c->mouse_filter() == MouseFilter::Ignore || !c->accepts_input()) continue;
        // The clip is compared with the layout point, the control's own shape with the local one.
        // A part outside the clip cannot be hit.
        if (auto clip = c->global_clip(); clip && !clip->has_point(point)) continue;
        if (c->has_point(c->to_local(point))) return c;
    }
    return nullptr;
}

Control* UiRoot::pointer_holder() const { return _capture.get(); }
Control* UiRoot::hovered() const { return _hover.get(); }
Control* UiRoot::focused() const { return _focus.get(); }

// Each control on the way up gets a copy of the event with the position in its own coordinates,
// first through _gui_input, then through the gui_input signal, which is emitted even if the event
// was just taken. An ancestor that accepts no input ends the climb with false.
bool UiRoot::deliver(Control* target, const InputEvent& event, bool climb) {
    Handle<Control> guard(target);
    for (Control* c = target; c; c = c->parent_control()) {
        if (!c->accepts_input()) return false;
        bool wheel = event.type == InputType::Wheel;
        // Only ancestors are passed over for this; the target gets the event whatever its filter.
        if (c->mouse_filter() == MouseFilter::Ignore && c != target) continue;
        InputEvent local = event;
        if (event.is_pointer()) local.position = c->to_local(event.position);
        Handle<Control> here(c);
        bool taken = c->_gui_input(local);
        if (here) c->gui_input.emit(local);
        // A handler may destroy its own control. There is then no parent to climb to, and the
        // event counts as taken.
        if (!here || taken) return true;
        // A pointer handed over by interception belongs to its taker; keys only count when taken.
        if (!climb) return event.is_pointer();
        // Wheel steps climb to whoever scrolls; other events stop at a control that stops them.
        if (!wheel && c->mouse_filter() == MouseFilter::Stop) return true;
    }
    return false;
}

void UiRoot::cancel_capture() {
    Control* c = _capture.get();
    // Cleared before the callbacks, so that a handler asking for the pointer holder gets null and
    // a nested cancel does nothing.
    _capture.reset();
    if (!c) return;
    InputEvent cancel = InputEvent::pointer(InputType::PointerCancel, c->to_local(_pointer));
    c->_pointer_cancelled();
    c->gui_input.emit(cancel);
}

void UiRoot::update_hover(Vec2 point) {
    Control* now = WindowMapping::inside_layout(point) ? control_at(point) : nullptr;
    Control* before = _hover.get();
    if (now == before) return;
    // Stored before either control is told, so both callbacks see the new hovered(). The tooltip
    // delay starts over with each change.
    _hover = Handle<Control>(now);
    _hover_time = 0;
    if (before) before->_set_hovered(false);
    if (now) now->_set_hovered(true);
}

void UiRoot::dispatch(const InputEvent& event) {
    // Other fingers bypass the controls and leave _pointer alone, which places the tooltip and the
    // cancel events.
    if (event.is_pointer() && !event.primary) {
        route_unhandled(event, false);
        return;
    }
    if (event.is_pointer() && event.type != InputType::PointerCancel) _pointer = event.position;
    bool handled = false;
    switch (event.type) {
    case InputType::PointerPress: {
        // A capture can still be held here if its release never arrived; the old holder is
        // cancelled before the new press looks for a target.
        if (_capture) cancel_capture();
        _tooltip_text.clear();
        _hover_time = 0;
        if (auto* t = _tooltip.get()) t->hide();
        Control* target = WindowMapping::inside_layout(event.position) ? control_at(event.position) : nullptr;
        // Focus survives a press on the focused control or on one inside it; a press elsewhere,
        // even beside every control, drops it.
        if (Control* f = _focus.get(); f && f != target && !(target && f->is_ancestor_of(target))) set_focus(nullptr);
        update_hover(event.position);
        if (!target) break;
        // Capture and press point are set before delivery, so the press handler can already read
        // them.
        _capture = Handle<Control>(target);
        _press_point = event.position;
        if (target->focus_mode() == FocusMode::Click || target->focus_mode() == FocusMode::All) target->grab_focus();
        handled = deliver(target, event, true);
        break;
    }
    case InputType::PointerMove: {
        if (Control* holder = _capture.get()) {
            bool intercepted = false;
            // A held pointer's moves go to the holder wherever they are, and hover rests until the
            // release. First, though, the ancestors are asked, nearest first, whether they take
            // the pointer over; a holder that keeps its pointer skips this.
            for (Control* a = holder->keeps_pointer() ? nullptr : holder->parent_control(); a; a = a->parent_control()) {
                if (!a->accepts_input()) break;
                InputEvent local = event;
                local.position = a->to_local(event.position);
                if (a->_intercept_pointer(local, holder)) {
                    // Cancelling runs the old holder's handlers, which may destroy `a`, so the
                    // handle is tested before `a` is used again.
                    Handle<Control> taker(a);
                    cancel_capture();
                    intercepted = true;
                    handled = true;
                    if (!taker) break;
                    _capture = taker;
                    // Passes the original event, not `local`, because deliver() converts the
                    // position itself.
                    deliver(a, event, false);
                    break;
                }
            }
            // Read again, since an ancestor that was asked may have ended the capture.
            if (!intercepted && (holder = _capture.get())) handled = deliver(holder, event, true);
        } else {
            update_hover(event.position);
            if (Control* h = _hover.get()) handled = deliver(h, event, true);
        }
        break;
    }
    case InputType::PointerRelease: {
        if (Control* holder = _capture.get()) {
            // Let go before delivery, so the release handler already finds no holder.
            _capture.reset();
            handled = deliver(holder, event, true);
        } else if (Control* c = control_at(event.position)) {
            handled = deliver(c, event, true);
        }
        update_hover(event.position);
        break;
    }
    case InputType::PointerCancel: cancel_capture(); break;
    case InputType::Wheel: {
        // The wheel goes to the control under it, even while another one holds the pointer.
        if (Control* c = control_at(event.position)) handled = deliver(c, event, true);
        break;
    }
    case InputType::Key:
    case InputType::Text:
        if (Control* f = _focus.get(); f && f->accepts_input()) handled = deliver(f, event, false);
        break;
    }
    // Handled events go through too: a press a control took must be recorded, or its later moves
    // would reach the receivers.
    route_unhandled(event, handled);
}

// --- Unhandled input ---

UiRoot::Gesture* UiRoot::gesture_of(int pointer_index) {
    // Index -1 maps to slot 0 and 14 to slot 15; 15 would need slot 16 and gets null, so such a
    // pointer is routed without a gesture.
    int slot = pointer_index + 1;
    return slot >= 0 && slot < MAX_GESTURES ? &_gestures[static_cast<size_t>(slot)] : nullptr;
}

void UiRoot::route_unhandled(const InputEvent& event, bool handled) {
    bool pointer = event.is_pointer() && event.type != InputType::Wheel;
    Gesture* g = pointer ? gesture_of(event.pointer_index) : nullptr;
    if (!g) {
        if (!handled) offer_unhandled(event, nullptr);
        return;
    }
    g->at = event.position;
    bool ends = event.type == InputType::PointerRelease || event.type == InputType::PointerCancel;
    bool offer;
    if (event.type == InputType::PointerPress) {
        // A press nobody saw the end of (a lost release) leaves its owner first.
        if (g->down && g->owned && g->owner) {
            InputEvent cancel = event;
            cancel.type = InputType::PointerCancel;
            Handle<Node> owner = g->owner;
            UnhandledInputReceiver* r = g->receiver;
            // Cleared before the call, so that a handler leading to check_receivers() cannot bring
            // a second cancel.
            g->owner.reset();
            if (owner && owner->tree() == &_tree) r->_unhandled_input(cancel);
        }
        *g = Gesture{};
        g->down = true;
        g->primary = event.primary;
        // Decides for the whole gesture. After a press a control took, a move that no control
        // takes is still withheld; after a press beside them all, a release over a control is
        // still offered.
        g->unhandled = !handled;
        g->at = event.position;
        offer = g->unhandled;
    } else {
        // The rest of a gesture goes where its press went; a hover or a stray release on its own.
        offer = g->down ? g->unhandled : !handled;
    }
    if (offer) {
        if (event.type == InputType::PointerMove && event.pressed != g->down) {
            // Whether a move drags is the gesture's, whoever queued the event.
            InputEvent move = event;
            move.pressed = g->down;
            offer_unhandled(move, g);
        } else {
            offer_unhandled(event, g);
        }
    }
    // Reset only now, because the owner recorded in the gesture was needed to deliver its release.
    if (ends) *g = Gesture{};
}

bool UiRoot::dispatch_unhandled(const InputEvent& event) {
    bool pointer = event.is_pointer() && event.type != InputType::Wheel;
    // Looks up the gesture dispatch() recorded for this pointer, so a move that has an owner goes
    // to that owner alone.
    return offer_unhandled(event, pointer ? gesture_of(event.pointer_index) : nullptr);
}

bool UiRoot::offer_unhandled(const InputEvent& event, Gesture* g) {
    if (_order_dirty) rebuild_order();
    if (g && g->down && g->owned && event.type != InputType::PointerPress) {
        Handle<Node> owner = g->owner;
        // With its owner gone or cancelled, the rest of the gesture is dropped, not passed to
        // receivers that did not take its press.
        if (!owner || owner->tree() != &_tree) return false;
        return g->receiver->_unhandled_input(event);
    }
    // A key's release reaches everyone, stopped or not, so that no key stays held.
    bool key_release = event.type == InputType::Key && !event.pressed;
    // Receivers may come and go while one of them handles the event: offer through a copy.
    std::vector<Receiver> offering;
    // The swap reuses the buffer and leaves _offering empty, so an offer nested inside a handler
    // fills a vector of its own and not the one being walked.
    offering.swap(_offering);
    offering.assign(_receivers.begin(), _receivers.end());
    bool taken = false;
    for (const Receiver& r : offering) {
        Node* n = r.node.get();
        // Tested at each one's turn, since an earlier receiver may have removed or stopped it.
        if (!n || n->tree() != &_tree || (!key_release && !n->can_process())) continue;
        // A key's release is never counted as taken, so the answer for it is false.
        if (!r.receiver->_unhandled_input(event) || key_release) continue;
        taken = true;
        if (g && event.type == InputType::PointerPress) {
            g->owned = true;
            g->owner = r.node;
            g->receiver = r.receiver;
        }
        break;
    }
    offering.clear();
    // Gives the larger buffer back for the next event to reuse.
    if (_offering.capacity() < offering.capacity()) _offering.swap(offering);
    return taken;
}

void UiRoot::check_receivers() {
    // A receiver the tree stops or hides mid-gesture is told the gesture is over.
    bool any = false;
    for (const Gesture& g : _gestures) any = any || (g.owned && g.owner);
    // Spares the rebuild when no receiver owns a gesture.
    if (!any) return;
    if (_order_dirty) rebuild_order();
    for (size_t slot = 0; slot < _gestures.size(); ++slot) {
        Gesture& g = _gestures[slot];
        Node* n = g.owner.get();
        if (!g.owned || !n) continue;
        bool listed = std::any_of(_receivers.begin(), _receivers.end(), [n](const Receiver& r) { return r.node.get() == n; });
        if (n->tree() == &_tree && n->can_process() && listed) continue;
        // `owned` stays true with an empty owner, which makes offer_unhandled() drop what is left
        // of the gesture.
        g.owner.reset();
        if (n->tree() != &_tree) continue;
        InputEvent cancel = InputEvent::pointer(InputType::PointerCancel, g.at);
        // Undoes the + 1 of gesture_of().
        cancel.pointer_index = static_cast<int>(slot) - 1;
        cancel.primary = g.primary;
        g.receiver->_unhandled_input(cancel);
    }
}

std::vector<Node*> UiRoot::unhandled_receivers() {
    if (_order_dirty) rebuild_order();
    std::vector<Node*> out;
    for (const Receiver& r : _receivers)
        if (Node* n = r.node.get(); n && n->tree() == &_tree) out.push_back(n);
    return out;
}

void UiRoot::set_focus(Control* control) {
    Control* before = _focus.get();
    if (before == control) return;
    // Changed before the signals, so handlers of focus_exited already see the new focus.
    _focus = Handle<Control>(control);
    if (before) before->focus_exited.emit();
    if (control) control->focus_entered.emit();
    InputQueue::instance().set_text_input_wanted(control && control->wants_text_input());
}

void UiRoot::check_holders() {
    if (Control* c = _capture.get(); c && !c->accepts_input()) cancel_capture();
    if (Control* f = _focus.get(); f && !f->accepts_input()) set_focus(nullptr);
    if (Control* h = _hover.get(); h && !h->accepts_input()) {
        // Nothing takes its place here; the next pointer event looks for a new hover.
        _hover.reset();
        h->_set_hovered(false);
    }
}

void UiRoot::on_paused(bool) {
    check_holders();
    check_receivers();
}

void UiRoot::on_process_mode_changed(Node*) {
    // A control or receiver switched off this way lets go of what it holds, as under the stop.
    check_holders();
    check_receivers();
}

void UiRoot::update_tooltip(double delta) {
    Control* h = _hover.get();
    bool want = h && !h->tooltip_text().empty() && !InputQueue::instance().pointer_down() && !_capture;
    if (!want) {
        if (!_tooltip_text.empty()) {
            _tooltip_text.clear();
            if (auto* t = _tooltip.get()) t->hide();
        }
        return;
    }
    if (_tooltip_text == h->tooltip_text()) return;
    _hover_time += delta;
    // With steps of 0.25 the sums are 0.25, 0.5 and 0.75, so the third call passes the 0.6 delay.
    // The sum is kept after showing, so a text that changes under a resting pointer is replaced at
    // the next call.
    if (_hover_time < TOOLTIP_DELAY) return;
    _tooltip_text = h->tooltip_text();
    // Made on first need and then reused; if the panel was destroyed meanwhile, the empty handle
    // leads to a new one.
    if (!_tooltip) {
        auto panel = std::make_unique<PanelContainer>("Tooltip");
        panel->set_theme_role("TooltipPanel");
        panel->set_process_mode(ProcessMode::Always);
        // Without this control_at() could return the tooltip itself, and hover would leave the
        // control it describes.
        panel->set_mouse_filter(MouseFilter::Ignore);
        panel->set_z_index(4096);
        auto* label = panel->make_child<Label>("Text");
        label->set_theme_role("TooltipLabel");
        label->set_mouse_filter(MouseFilter::Ignore);
        _tooltip_label = Handle<Label>(label);
        _tooltip = Handle<PanelContainer>(_tree.root()->add(std::move(panel)));
    }
    PanelContainer* t = _tooltip.get();
    _tooltip_label->set_text(_tooltip_text);
    t->show();
    t->set_size({0, 0});
    Vec2 size = t->get_combined_minimum_size();
    Vec2 at = _pointer + Vec2{24, 32};
    // For a pointer at (1000, 1900) and a size of 200 by 60, `at` starts as (1024, 1932). x is
    // limited to 1080 - 200 = 880; 1932 + 60 passes 1920, so y becomes 1900 - 60 - 16 = 1824,
    // above the pointer. The inner max keeps the upper bound from falling below 0, as std::clamp
    // requires.
    at.x = std::clamp(at.x, 0.0, std::max(0.0, 1080.0 - size.x));
    if (at.y + size.y > 1920) at.y = _pointer.y - size.y - 16;
    t->set_position(at);
}

// --- Layout ---

void UiRoot::queue_sort(Container* c) { _sort_queue.push_back(Handle<Container>(c)); }

void UiRoot::flush_layout() {
    // Containers queued while a round runs wait for the next one. After 32 rounds the remainder
    // stays queued for the next flush, so containers that keep queueing each other cannot hang the
    // frame.
    for (int round = 0; round < 32 && !_sort_queue.empty(); ++round) {
        _sorting.swap(_sort_queue);
        _sort_queue.clear();
        // Ancestors run first, so a container sorts after those above it in the same round.
        // Handles of destroyed containers have depth 0, gather at the front and are skipped.
        std::stable_sort(_sorting.begin(), _sorting.end(), [](const Handle<Container>& a, const Handle<Container>& b) {
            return depth_of(a.get()) < depth_of(b.get());
        });
        for (auto& h : _sorting)
            if (Container* c = h.get()) c->_run_sort();
        _sorting.clear();
    }
}

void UiRoot::on_layout(double) { flush_layout(); }

void UiRoot::on_draw(double) { draw(); }
