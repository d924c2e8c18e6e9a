#pragma once
// The one owner of every pause: an interruption stops the whole tree once and names its reason, a
// return to the foreground only offers a resume, and the tree runs again only on `resume`.
// Background, foreground and focus notices come from the device layer while the node is in a
// tree: the app coming back and its window regaining focus each offer a resume, once per notice.
// Losing the focus alone does not interrupt (a system dialog or the notification shade over a
// running game does not stop it).
#include "platform/scene/node.h"

class KWAppLifecycle : public Node {
public:
    // The reason of an interruption caused by the app going to the background.
    static inline const Name REASON_APPLICATION_PAUSED{"application_paused"};

    explicit KWAppLifecycle(std::string name = "AppLifecycle");
    const char* kind() const override { return "KWAppLifecycle"; }

    // Begins an interruption; nothing while one is in force.
    void request_pause(Name reason);
    // Lifts it; the tree runs again unless something else had stopped it before. Nothing while
    // none is in force.
    void resume();
    bool is_interrupted() const { return _interrupted; }

    Signal<Name> pause_requested;
    Signal<> resume_available;
    Signal<> resumed;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _on_background();
    void _on_foreground();

    bool _interrupted = false;
    bool _stopped_by_it = false;
    Connection _background;
    Connection _foreground;
    Connection _focus;
};
