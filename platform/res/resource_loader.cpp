/*
 * Turns paths under the data root into shared pictures and sounds, and runs loads in the
 * background. A request makes a job, kept in _jobs for the main loop and queued for one worker
 * thread. The worker decodes the job's preloads through the same cached loaders the main loop can
 * call, then sets `decoded`; poll() sees the flag and finishes the job, and take() hands the
 * result over and forgets the job. _jobs has no lock, so requests, status, poll() and take()
 * belong on the main loop, while the caches and the queue each have a mutex.
 */
#include "platform/res/resource_loader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>

#include <unistd.h>

#include "platform/audio/audio_stream.h"
#include "platform/audio/sound_data.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/render/image.h"
#include "platform/scene/scene_registry.h"

namespace {
// The extension in lower case without its dot: "art/0.PNG" gives "png". A dot before the last
// slash belongs to a folder, so "a.b/c" gives an empty string.
std::string lower_extension(std::string_view path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(path.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Cuts the path to 300 bytes so that an overlong one cannot flood the log.
std::string printable(std::string_view s) { return std::string(s.substr(0, 300)); }

// Read where the file starts, leaving its position for the decoder.
bool has_png_signature(const ReadableFile& file) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[8] = {};
    ssize_t got;
    // A read interrupted by a signal is tried again. A file shorter than the signature yields
    // fewer than 8 bytes and is refused below.
    do got = ::pread(file.fd(), head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    return got == 8 && std::equal(head, head + 8, SIGNATURE);
}

// Nothing at the path is told apart from something that cannot be read.
bool nothing_at(const std::filesystem::path& file) {
    std::error_code ec;
    // The first test looks at the path itself, the second follows links, so a dangling link counts
    // as nothing too. Other errors, such as a folder that may not be searched, give a different
    // type and are left for the open to report.
    return std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found ||
           std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found;
}

bool container_fits(SoundData::Container c, const std::string& ext) {
    switch (c) {
    case SoundData::Container::Wav: return ext == "wav";
    case SoundData::Container::OggVorbis: return ext == "ogg";
    case SoundData::Container::Mp3: return ext == "mp3";
    default: return false;
    }
}
}  // namespace

// One background load. _jobs and the queue or worker share ownership, so a job dropped from the
// map stays valid while the worker is still on it.
struct ResourceLoader::Job {
    enum class Kind { Scene, Picture, Sound };
    Kind kind = Kind::Scene;
    std::string path;
    std::vector<std::string> preloads;
    int total_steps = 1;
    std::atomic<int> done_steps{0};
    std::atomic<bool> decoded{false};
    std::atomic<bool> abandoned{false};
    // Written by the worker before `decoded`; read by the main loop after it.
    std::vector<std::shared_ptr<const Image>> pictures;
    std::vector<std::shared_ptr<AudioStream>> sounds;
    // Main loop only.
    Status status = Status::InProgress;
    Loaded result;
};

ResourceLoader& ResourceLoader::instance() {
    static ResourceLoader loader;
    return loader;
}

// The thread must be joined before _worker is destroyed, as destroying a joinable std::thread ends
// the program.
ResourceLoader::~ResourceLoader() { stop_worker(); }

bool ResourceLoader::is_picture_path(std::string_view path) { return lower_extension(path) == "png"; }

bool ResourceLoader::is_sound_path(std::string_view path) {
    std::string ext = lower_extension(path);
    return ext == "wav" || ext == "ogg" || ext == "mp3";
}

std::optional<std::filesystem::path> ResourceLoader::resolve(std::string_view path, const char* what) const {
    auto file = contained_path(RecordLoader::instance().data_root(), path);
    if (!file) log_warning("The %s path \"%s\" lies outside the data folder; it is not loaded.", what, printable(path).c_str());
    return file;
}

std::shared_ptr<const Image> ResourceLoader::load_picture(std::string_view path) {
    {
        // The lock covers the lookup alone. Decoding runs without it, so a long decode on one
        // thread does not hold up the other.
        std::lock_guard lock(_cache_mutex);
        auto it = _pictures.find(path);
        if (it != _pictures.end())
            if (auto alive = it->second.lock()) return alive;
    }
    return decode_picture(std::string(path));
}

// Checks run from cheap to costly: extension, place under the root, open, signature, size, and
// only then the decode. A failure is not cached, so the next call tries again.
std::shared_ptr<const Image> ResourceLoader::decode_picture(const std::string& path) {
    if (!is_picture_path(path)) {
        log_warning("\"%s\" is not a picture path (PNG); it is not loaded.", printable(path).c_str());
        return nullptr;
    }
    auto file = resolve(path, "picture");
    if (!file) return nullptr;
    // Opened once: what is checked is what is decoded, and a pipe or a device is refused unread.
    ReadableFile opened = ReadableFile::open(*file);
    if (!opened.ok()) {
        log_warning("The picture %s could not be loaded: %s", file->c_str(),
                    opened.missing() ? "there is no such file." : opened.error().c_str());
        return nullptr;
    }
    if (!has_png_signature(opened)) {
        log_warning("The picture %s is not a PNG file; it is not loaded.", file->c_str());
        return nullptr;
    }
    if (opened.size() > MAX_PICTURE_BYTES) {
        log_warning("The picture %s is larger than %zu bytes; it is not loaded.", file->c_str(), MAX_PICTURE_BYTES);
        return nullptr;
    }
    std::shared_ptr<const Image> image = Image::load_png(std::move(opened), *file);
    if (!image) return nullptr;
    std::lock_guard lock(_cache_mutex);
    // A new or expired entry locks to null and is filled below, so one slot per path is reused
    // however often its picture comes and goes.
    auto& slot = _pictures[path];
    // Decoded twice at once (worker and main loop): everyone shares the first.
    if (auto alive = slot.lock()) return alive;
    slot = image;
    return image;
}

std::shared_ptr<AudioStream> ResourceLoader::load_sound(std::string_view path) {
    {
        std::lock_guard lock(_cache_mutex);
        auto it = _sounds.find(path);
        if (it != _sounds.end())
            if (auto alive = it->second.lock()) return alive;
    }
    return decode_sound(std::string(path));
}

std::shared_ptr<AudioStream> ResourceLoader::decode_sound(const std::string& path) {
    std::string ext = lower_extension(path);
    if (!is_sound_path(path)) {
        log_warning("\"%s\" is not a sound path (WAV, Ogg or MP3); it is not loaded.", printable(path).c_str());
        return nullptr;
    }
    auto file = resolve(path, "sound");
    if (!file) return nullptr;
    if (nothing_at(*file)) {
        log_warning("The sound %s could not be loaded: there is no such file.", file->c_str());
        return nullptr;
    }
    std::string error;
    auto data = SoundData::open_file(*file, &error);
    if (!data) {
        log_warning("The sound %s could not be loaded: %s", file->c_str(), error.c_str());
        return nullptr;
    }
    // The name must agree with the container found in the data: an Ogg file named .wav is refused,
    // though it could be opened.
    if (!container_fits(data->container(), ext)) {
        log_warning("The sound %s does not hold what its name says (.%s); it is not loaded.", file->c_str(), ext.c_str());
        return nullptr;
    }
    std::shared_ptr<AudioStream> stream = make_audio_stream(std::move(data));
    if (!stream) return nullptr;
    // Set before the stream enters the cache, where the other thread could pick it up.
    stream->set_path(path);
    std::lock_guard lock(_cache_mutex);
    auto& slot = _sounds[path];
    if (auto alive = slot.lock()) return alive;
    slot = stream;
    return stream;
}

void ResourceLoader::install_picture_loader() {
    set_picture_loader([](const std::string& path) -> std::shared_ptr<const PictureData> {
        return ResourceLoader::instance().load_picture(path);
    });
}

// Only a failed path is loaded again; one in progress or waiting to be taken answers OK as it
// stands. The job is queued last, once its fields are filled in, because the worker may start on
// it at once.
int ResourceLoader::load_threaded_request(std::string_view path) {
    auto existing = _jobs.find(path);
    if (existing != _jobs.end() && existing->second->status != Status::Failed) return OK;
    auto job = std::make_shared<Job>();
    job->path = std::string(path);
    if (SceneRegistry::instance().has_scene(path)) {
        job->kind = Job::Kind::Scene;
        job->preloads = SceneRegistry::instance().preloads(path);
    } else if (is_picture_path(path) || is_sound_path(path)) {
        // Resolved here only to answer the caller straight away; the worker resolves the path
        // again when it decodes.
        if (!resolve(path, is_picture_path(path) ? "picture" : "sound")) return ERR_OUTSIDE_ROOT;
        job->kind = is_picture_path(path) ? Job::Kind::Picture : Job::Kind::Sound;
        job->preloads = {job->path};
    } else {
        return ERR_UNKNOWN_PATH;
    }
    // The main loop's finishing counts as the last step.
    job->total_steps = static_cast<int>(job->preloads.size()) + 1;
    // Comes before _jobs is touched, so a failure to start leaves the earlier entry and its status
    // unchanged.
    if (!ensure_worker()) return ERR_NO_THREAD;
    if (existing != _jobs.end()) existing->second->abandoned = true;
    _jobs[job->path] = job;
    {
        std::lock_guard lock(_queue_mutex);
        _queue.push_back(job);
    }
    _queue_signal.notify_one();
    return OK;
}

// A scene with 3 preloads has 4 steps: after two are decoded progress is 0.5, after all three
// 0.75, and it reaches 1 when poll() finishes the job. A failed job also shows 1, so completion
// must be judged by the status.
ResourceLoader::Status ResourceLoader::load_threaded_get_status(std::string_view path, double* progress) const {
    auto it = _jobs.find(path);
    if (it == _jobs.end()) {
        if (progress) *progress = 0.0;
        return Status::Invalid;
    }
    const Job& job = *it->second;
    if (progress) {
        *progress = job.status == Status::Loaded ? 1.0
                                                 : std::clamp(double(job.done_steps.load()) / job.total_steps, 0.0, 1.0);
    }
    return job.status;
}

ResourceLoader::Loaded ResourceLoader::take(std::string_view path) {
    auto it = _jobs.find(path);
    if (it == _jobs.end() || it->second->status != Status::Loaded) return {};
    Loaded out = std::move(it->second->result);
    // With the entry gone the status is Invalid again and a new request starts a fresh load.
    _jobs.erase(it);
    return out;
}

std::unique_ptr<Node> ResourceLoader::take_scene(std::string_view path) {
    auto it = _jobs.find(path);
    if (it == _jobs.end() || it->second->status != Status::Loaded) return nullptr;
    // A loaded picture or sound is removed as well and its result dropped, with null as the
    // answer.
    return take(path).scene;
}

void ResourceLoader::poll() {
    if (_finish_before_next_frame && _worker.joinable()) {
        std::unique_lock lock(_queue_mutex);
        // Both conditions are needed: a job being decoded has already left the queue and shows
        // only in _running.
        _idle_signal.wait(lock, [&] { return _queue.empty() && _running == 0; });
    }
    // Scene factories may ask for more loads: work from a list taken first.
    std::vector<std::shared_ptr<Job>> ready;
    // The acquire pairs with the release in run_job, making the worker's writes to the job's lists
    // visible here. The copied pointers keep each job alive even if a factory changes _jobs.
    for (auto& [path, job] : _jobs)
        if (job->status == Status::InProgress && job->decoded.load(std::memory_order_acquire)) ready.push_back(job);
    for (auto& job : ready)
        if (!job->abandoned) finish(*job);
}

// The job still holds its decoded preloads while the scene is built, which keeps the weak cache
// entries alive for a factory that loads the same paths. They are cleared only afterwards. A
// failed preload does not fail the scene; only a null scene does.
void ResourceLoader::finish(Job& job) {
    switch (job.kind) {
    case Job::Kind::Scene:
        job.result.scene = SceneRegistry::instance().instantiate(job.path);
        job.status = job.result.scene ? Status::Loaded : Status::Failed;
        break;
    case Job::Kind::Picture:
        if (!job.pictures.empty() && job.pictures.front()) job.result.picture = Picture::from_data(job.pictures.front(), job.path);
        job.status = job.result.picture.is_loaded() ? Status::Loaded : Status::Failed;
        break;
    case Job::Kind::Sound:
        if (!job.sounds.empty()) job.result.sound = job.sounds.front();
        job.status = job.result.sound ? Status::Loaded : Status::Failed;
        break;
    }
    job.done_steps = job.total_steps;
    // What the scene kept it holds itself; the rest may go.
    job.pictures.clear();
    job.sounds.clear();
}

bool ResourceLoader::ensure_worker() {
    if (_worker.joinable()) return true;
    try {
        _stopping = false;
        _worker = std::thread([this] { worker_main(); });
    } catch (const std::system_error& e) {
        log_warning("The background loader could not start a thread: %s", e.what());
        return false;
    }
    return true;
}

// Taking a job and raising _running happen under one lock, so poll() cannot see an empty queue and
// an idle worker in between. A stop wins over jobs still queued.
void ResourceLoader::worker_main() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(_queue_mutex);
            _queue_signal.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            ++_running;
        }
        run_job(*job);
        {
            std::lock_guard lock(_queue_mutex);
            --_running;
        }
        _idle_signal.notify_all();
    }
}

// Each preload counts as a step whether or not it loaded, so progress does not stall on a bad
// file. An abandoned job stops between preloads, not within one.
void ResourceLoader::run_job(Job& job) {
    for (const std::string& p : job.preloads) {
        if (job.abandoned) break;
        if (is_picture_path(p)) {
            if (auto image = load_picture(p)) job.pictures.push_back(std::move(image));
            else if (job.kind == Job::Kind::Picture) job.pictures.push_back(nullptr);
        } else if (is_sound_path(p)) {
            if (auto sound = load_sound(p)) job.sounds.push_back(std::move(sound));
        } else {
            log_warning("The preload \"%s\" of %s is neither a picture nor a sound; the scene loads it itself.",
                        printable(p).c_str(), job.path.c_str());
        }
        job.done_steps.fetch_add(1);
    }
    job.decoded.store(true, std::memory_order_release);
}

// Queued jobs are thrown away, but the one being decoded runs to its end, and the join waits for
// it.
void ResourceLoader::stop_worker() {
    {
        std::lock_guard lock(_queue_mutex);
        _stopping = true;
        for (auto& job : _queue) job->abandoned = true;
        _queue.clear();
    }
    _queue_signal.notify_all();
    if (_worker.joinable()) _worker.join();
    _stopping = false;
}

// The worker is joined first so that it cannot refill the caches after they are cleared. Pictures
// and sounds held elsewhere live on, but a later load decodes a new copy.
void ResourceLoader::reset() {
    stop_worker();
    _jobs.clear();
    std::lock_guard lock(_cache_mutex);
    _pictures.clear();
    _sounds.clear();
}
