/*
 * Simulates device notifications by writing log lines and raising an event. Send puts a
 * notification in the scheduled list, and Update moves it to the displayed list once its time has
 * come, then invokes NotificationArrived. Changes to the lists or channels are saved as JSON when
 * a folder is set, and Initialize reads that file back. Initialize must come first: until then
 * Update does nothing, and the methods that register, send, cancel or return the last intent
 * throw.
 */
#include "platform/device/DesktopNotificationService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Platform::Device {

namespace {

// What Save writes. It fills the members by position, and scheduled and displayed have the same
// type, so swapping them here would still compile but mix the two lists up.
struct StoredState {
    int lastId = 0;
    std::vector<NotificationChannel> channels;
    std::vector<DeviceNotification> scheduled;
    std::vector<DeviceNotification> displayed;
    std::optional<NotificationIntent> shownLast;
};
// Load looks up these same five names as keys, so a member renamed here must be renamed there too.
BOOST_DESCRIBE_STRUCT(StoredState, (), (lastId, channels, scheduled, displayed, shownLast))

std::int64_t SystemUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string UtcText(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // A time whose year does not fit std::tm is shown as the plain number of seconds.
    if (gmtime_r(&time, &parts) == nullptr) return std::to_string(unixSeconds);
    char text[32];
    const auto length = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", &parts);
    return std::string(text, length);
}

// Removes at most one entry and tells whether it did, which lets Cancel try one list after the
// other.
template <class Pred>
bool EraseFirst(std::vector<DeviceNotification>& list, Pred pred) {
    const auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(DesktopNotificationOptions options)
    : options_(std::move(options)) {
    // Filling in the defaults here lets the other methods call the clock and the log without
    // testing them.
    if (!options_.clock) options_.clock = &SystemUnixSeconds;
    if (!options_.log) options_.log = [](std::string_view line) { Debug::Log(line); };
}

// A second call returns at once, so it neither reloads the file over newer state nor changes
// openedBy_.
void DesktopNotificationService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Load();
    // The notification shown last in the previous run is taken as the one that opened this run. It
    // is cleared and saved at once, so that the next start does not report it again unless another
    // is shown.
    if (shownLast_) {
        openedBy_ = std::exchange(shownLast_, std::nullopt);
        Save();
    }
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    RequireInitialized();
    // A channel with a known id is replaced in place, so ids stay unique in the list.
    const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    Save();
    Log("Notification channel registered: " + channel.id + " (" + channel.name + ")");
}

void DesktopNotificationService::CancelAllDisplayed() {
    RequireInitialized();
    const auto count = displayed_.size();
    displayed_.clear();
    Save();
    Log("Displayed notifications cancelled: " + std::to_string(count));
}

void DesktopNotificationService::CancelAllScheduled() {
    RequireInitialized();
    const auto count = scheduled_.size();
    scheduled_.clear();
    Save();
    Log("Scheduled notifications cancelled: " + std::to_string(count));
}

void DesktopNotificationService::CancelAll() {
    RequireInitialized();
    const auto count = displayed_.size() + scheduled_.size();
    // Both lists are emptied before the one Save, so the file is not written with only one of them
    // cleared.
    displayed_.clear();
    scheduled_.clear();
    Save();
    Log("All notifications cancelled: " + std::to_string(count));
}

int DesktopNotificationService::Send(const Notification& notification, std::string_view channelId) {
    RequireInitialized();
    // The channel is checked before anything changes, so a refused call uses up no id. Channels
    // loaded from the file count as registered.
    if (std::none_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; })) {
        throw ArgumentException("No notification channel \"" + std::string(channelId) + "\"");
    }
    const int id = NextId();
    // After lastId_ has reached the largest int, NextId hands out small free ids; the maximum
    // keeps lastId_ at the top, so the search for a free id goes on.
    lastId_ = std::max(lastId_, id);
    scheduled_.push_back(DeviceNotification{id, std::string(channelId), notification});
    Save();
    Log("Notification " + std::to_string(id) + " scheduled on channel " + std::string(channelId) + " for " +
        UtcText(notification.fireTime) + ": " + notification.title);
    return id;
}

void DesktopNotificationService::Cancel(int id) {
    RequireInitialized();
    const auto hasId = [id](const DeviceNotification& n) { return n.id == id; };
    // Ids are unique across both lists, so the second is searched only when the first has no
    // match. An unknown id is ignored without a save or a log line.
    if (!EraseFirst(scheduled_, hasId) && !EraseFirst(displayed_, hasId)) return;
    Save();
    Log("Notification " + std::to_string(id) + " cancelled");
}

std::optional<NotificationIntent> DesktopNotificationService::LastIntent() const {
    RequireInitialized();
    // Set only in Initialize; notifications shown during this run do not change it.
    return openedBy_;
}

void DesktopNotificationService::Update() {
    if (!initialized_) return;
    const auto now = options_.clock();
    // The due ids are copied because handlers invoked below may change scheduled_ and invalidate
    // its iterators. A notification that a handler sends is not in this batch, even if its time
    // has passed.
    std::vector<std::pair<std::int64_t, int>> due;
    for (const auto& n : scheduled_) {
        if (n.notification.fireTime <= now) due.emplace_back(n.notification.fireTime, n.id);
    }
    // Pairs sort by time, then by id: (100, 5), (90, 7), (100, 2) are shown as 7, 2, 5.
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const int id = entry.second;
        const auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
        // An earlier arrival's handler may have cancelled it.
        if (it == scheduled_.end()) continue;
        // Moved out before the erase invalidates the iterator. The local object also stays valid
        // whatever happens to displayed_.
        const DeviceNotification shown = std::move(*it);
        scheduled_.erase(it);
        displayed_.push_back(shown);
        shownLast_ = NotificationIntent{shown.id, shown.channelId, shown.notification.intentData};
        // Saved before the handlers run, so that the file already lists it as displayed if the
        // program ends inside one.
        Save();
        Log("Notification " + std::to_string(shown.id) + " shown on channel " + shown.channelId + ": " +
            shown.notification.title + " - " + shown.notification.text);
        NotificationArrived.Invoke(
            ArrivedNotification{shown.id, shown.channelId, shown.notification.title, shown.notification.text});
    }
}

void DesktopNotificationService::RequireInitialized() const {
    if (!initialized_) throw InvalidOperationException("The notification service is not initialized");
}

void DesktopNotificationService::Log(std::string_view line) const { options_.log(line); }

// Reads into local variables and assigns the members only at the end, so a file that is unreadable
// as a whole leaves the service with its empty state.
void DesktopNotificationService::Load() {
    if (options_.folder.empty()) return;
    const auto path = options_.folder / kFileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Catches a file that did not open. An empty file sets the fail bit of `text` instead, and so
    // goes on to the parser.
    if (!file) {
        Log("Notifications could not be read from " + path.string() + ", starting with none");
        return;
    }
    boost::json::value json;
    try {
        json = Json::Parse(text.str());
    } catch (const std::exception& e) {
        Log("Notifications could not be read from " + path.string() + ", starting with none: " + e.what());
        return;
    }
    const auto* object = json.if_object();
    if (object == nullptr) {
        Log("Notifications could not be read from " + path.string() + ", starting with none");
        return;
    }
    // A damaged or hand-edited entry is left out alone; the others are kept.
    const auto skipped = [&](std::string_view what, const std::exception& e) {
        Log("Notifications: an entry of " + std::string(what) + " in " + path.string() + " is left out: " + e.what());
    };
    // A missing or null list counts as empty. Exceptions are caught per entry, so `read` can throw
    // to reject just the one it was given.
    const auto each = [&](std::string_view key, const auto& read) {
        const auto* list = object->if_contains(key);
        if (list == nullptr || list->is_null()) return;
        if (!list->is_array()) {
            Log("Notifications: " + std::string(key) + " in " + path.string() + " is not a list and is left out");
            return;
        }
        for (const auto& entry : list->get_array()) {
            try {
                read(entry);
            } catch (const std::exception& e) {
                skipped(key, e);
            }
        }
    };
    int lastId = 0;
    if (const auto* value = object->if_contains("lastId")) {
        try {
            // A negative value becomes 0, so the next id is at least 1.
            lastId = std::max(0, Json::FromValue<int>(*value));
        } catch (const std::exception& e) {
            skipped("lastId", e);
        }
    }
    std::vector<NotificationChannel> channels;
    each("channels", [&](const boost::json::value& entry) {
        auto channel = Json::FromValue<NotificationChannel>(entry);
        // Of channels with the same id the first in the file is kept, and later ones are dropped
        // without a log line.
        if (std::none_of(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; })) {
            channels.push_back(std::move(channel));
        }
    });
    // Ids stay unique and positive, so that Cancel and the next Send never mix two notifications up.
    std::vector<DeviceNotification> scheduled;
    std::vector<DeviceNotification> displayed;
    const auto known = [&](int id) {
        const auto hasId = [id](const DeviceNotification& n) { return n.id == id; };
        return std::any_of(scheduled.begin(), scheduled.end(), hasId) ||
               std::any_of(displayed.begin(), displayed.end(), hasId);
    };
    const auto into = [&](std::vector<DeviceNotification>& list) {
        return [&](const boost::json::value& entry) {
            auto n = Json::FromValue<DeviceNotification>(entry);
            // The throw is caught in `each`, which logs the entry and goes on. Scheduled entries
            // are read first, so an id found in both lists stays scheduled.
            if (n.id <= 0 || known(n.id)) throw InvalidOperationException("id " + std::to_string(n.id) + " is not new");
            // A stored lastId that is too low is raised: with lastId 2 and an entry of id 9, the
            // next Send gets 10.
            lastId = std::max(lastId, n.id);
            list.push_back(std::move(n));
        };
    };
    each("scheduled", into(scheduled));
    each("displayed", into(displayed));
    std::optional<NotificationIntent> shownLast;
    if (const auto* value = object->if_contains("shownLast")) {
        try {
            shownLast = Json::FromValue<std::optional<NotificationIntent>>(*value);
        } catch (const std::exception& e) {
            skipped("shownLast", e);
        }
    }
    lastId_ = lastId;
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
    displayed_ = std::move(displayed);
    shownLast_ = std::move(shownLast);
}

int DesktopNotificationService::NextId() const {
    if (lastId_ < std::numeric_limits<int>::max()) return lastId_ + 1;
    // Past the largest id, the smallest one not held now.
    std::vector<int> held;
    for (const auto* list : {&scheduled_, &displayed_}) {
        for (const auto& n : *list) held.push_back(n.id);
    }
    std::sort(held.begin(), held.end());
    int id = 1;
    // Walks the sorted ids and steps past each one that is taken: with 1, 2 and 4 held, id goes to
    // 2, then 3, and 3 is returned.
    for (const int h : held) {
        if (h == id) ++id;
    }
    return id;
}

void DesktopNotificationService::Save() {
    if (options_.folder.empty()) return;
    const StoredState state{lastId_, channels_, scheduled_, displayed_, shownLast_};
    const auto path = options_.folder / kFileName;
    // The text goes to a second file in the same folder, which then replaces the real one by a
    // rename, so a write that fails half-way leaves the previous state readable.
    auto temporary = path;
    temporary += ".tmp";
    std::error_code error;
    // The error is not looked at here: without the folder the file below does not open, and that
    // is logged.
    std::filesystem::create_directories(options_.folder, error);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Json::ToJson(state);
        // Closing flushes the buffer, so a write error that shows up only then is still seen by
        // the check. The file must also be closed before it is renamed.
        file.close();
        if (!file) {
            Log("Notifications could not be saved to " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    // A failed save is only logged. The lists in memory stay valid, and the next Save writes the
    // whole state again.
    if (error) Log("Notifications could not be saved to " + path.string() + ": " + error.message());
}

}  // namespace Platform::Device
