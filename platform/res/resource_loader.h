#pragma once
// Pictures and sounds by path under the data root, shared while alive, and the background loader
// of scenes and their preloads.
//
// Paths are written as records write them ("assets/game/art/chains/driftwood/0.png"). A path that
// leaves the data root, a missing file, or a file of the wrong kind loads as none with a warning.
//
// Background loads: a worker thread decodes (pictures, sounds, a scene's preloads), the main
// loop finishes (builds the scene) in poll(), once per frame. With finish_before_next_frame on
// (headless runs) poll() waits for the worker, so every load requested in one frame is done by
// the next and runs are repeatable.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/picture.h"
#include "platform/scene/node.h"

class AudioStream;
class Image;

class ResourceLoader {
public:
    enum class Status { Invalid, InProgress, Failed, Loaded };
    // Answers of load_threaded_request.
    static constexpr int OK = 0;
    static constexpr int ERR_UNKNOWN_PATH = 1;   // no registered scene, and no picture or sound path
    static constexpr int ERR_OUTSIDE_ROOT = 2;   // the path leaves the data root
    static constexpr int ERR_NO_THREAD = 3;      // the worker could not be started

    static constexpr std::size_t MAX_PICTURE_BYTES = 64 << 20;

    static ResourceLoader& instance();

    // Decodes now on the calling thread (any thread), or answers the copy still alive.
    std::shared_ptr<const Image> load_picture(std::string_view path);
    std::shared_ptr<AudioStream> load_sound(std::string_view path);
    // Makes Picture::load decode through load_picture.
    static void install_picture_loader();
    static bool is_picture_path(std::string_view path);
    static bool is_sound_path(std::string_view path);

    // Starts loading a registered scene (with its preloads), a picture or a sound in the
    // background. A path already loading or loaded answers OK and starts nothing new.
    int load_threaded_request(std::string_view path);
    // Invalid for a path never asked for or already taken; `progress` gets the share done, 0 to 1.
    Status load_threaded_get_status(std::string_view path, double* progress = nullptr) const;

    struct Loaded {
        std::unique_ptr<Node> scene;
        Picture picture;
        std::shared_ptr<AudioStream> sound;
    };
    // Hands over a loaded path once; nothing (and no change) unless its status is Loaded.
    Loaded take(std::string_view path);
    // The scene of a loaded path; none when it is not loaded, or loaded but not a scene.
    std::unique_ptr<Node> take_scene(std::string_view path);

    // Main loop, once per frame: finishes what the worker has decoded.
    void poll();
    void set_finish_before_next_frame(bool on) { _finish_before_next_frame = on; }
    bool finish_before_next_frame() const { return _finish_before_next_frame; }

    // Forgets every background load and cached resource, and stops the worker (tests, exit).
    void reset();

    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

private:
    ResourceLoader() = default;
    ~ResourceLoader();

    struct Job;
    std::optional<std::filesystem::path> resolve(std::string_view path, const char* what) const;
    std::shared_ptr<const Image> decode_picture(const std::string& path);
    std::shared_ptr<AudioStream> decode_sound(const std::string& path);
    bool ensure_worker();
    void worker_main();
    void run_job(Job& job);
    void finish(Job& job);
    void stop_worker();

    // Caches hold nothing alive; shared by the worker and the main loop.
    mutable std::mutex _cache_mutex;
    std::map<std::string, std::weak_ptr<const Image>, std::less<>> _pictures;
    std::map<std::string, std::weak_ptr<AudioStream>, std::less<>> _sounds;

    // Jobs by path: touched by the main loop only; the worker sees a job through the queue.
    std::map<std::string, std::shared_ptr<Job>, std::less<>> _jobs;
    std::mutex _queue_mutex;
    std::condition_variable _queue_signal;
    std::condition_variable _idle_signal;
    std::deque<std::shared_ptr<Job>> _queue;
    int _running = 0;
    bool _stopping = false;
    std::thread _worker;
    bool _finish_before_next_frame = false;
};
