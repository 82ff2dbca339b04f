/*
 * Gives the game its view of the program and the machine: identity, language, data folder,
 * clipboard, stored ids, browser and clock. Most calls read or change the shared engine core, so
 * that core must be in place before them; its options, where set, win over the defaults found in
 * the environment. The two ids come from files in the data folder, created on first request and
 * read again at each later one. Web addresses are checked before they reach the host's opener or a
 * spawned browser.
 */
#include "platform/engine/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "platform/base/Text.h"
#include "platform/engine/Resources.h"
#include "platform/engine/detail/EngineCore.h"

// POSIX leaves this declaration to the program; the browser launcher inherits this environment.
extern char** environ;

namespace Platform {

namespace {

namespace fs = std::filesystem;

std::string NewUuid() {
    std::random_device device;
    // The distribution works on int because the standard does not allow it on character types.
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(byte(device));
    // For example, a random 0xA7 becomes 0x47, so the third group starts with 4; in byte 8, 0xD3
    // becomes 0x93, so the fourth group starts with 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 1
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give 32 digits and 4 dashes, the 36 characters that
        // IsUuid expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// Lower-case hex digits in groups of 8, 4, 4, 4 and 12.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// Written beside the target with only its owner allowed in, then renamed over it: the target is the old file or
// the whole new one, never readable by other users.
bool WriteOwnerOnly(const fs::path& file, std::string_view text) {
    // The temporary lies in the target's own folder because a rename replaces a file in one step
    // only within one file system.
    fs::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The mode given to open() counts only when the file is created. A temporary left by an
    // earlier run would keep its old mode, so it is set again before any text goes in.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        // write() may take only part of the text, so the loop goes on from `done`; a result of 0
        // or -1 ends it as a failure.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // fsync() and close() stand left of the && so that they run even after a failed write, and the
    // descriptor is released either way. Flushing before the rename keeps a crash from leaving the
    // final name on a file whose text never reached the disk.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    std::error_code error;
    if (written) fs::rename(temporary, file, error);
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// An id made once per data folder and kept in the file of that name; a damaged file gets a new one. The ids are
// the player's login, so their files are kept from other users.
std::string StoredId(const char* fileName) {
    const fs::path file = fs::path(Application::persistentDataPath()) / fileName;
    {
        // The inner block closes this stream before the file is replaced further down.
        std::ifstream in(file, std::ios::binary);
        // A good file holds 36 characters and a line end, so 64 bytes are enough and a large
        // damaged file is not read whole. A missing file gives zero bytes, which IsUuid refuses,
        // and so takes the same path to a new id.
        char head[64] = {};
        in.read(head, sizeof head);
        const std::string id = Trim(std::string_view(head, static_cast<std::size_t>(in.gcount())));
        if (IsUuid(id)) {
            std::error_code ignored;
            // Catches a file with wider access, such as mode 0644: masking out the owner's read
            // and write bits leaves 0044, so the mode is narrowed while the id is kept.
            if ((fs::status(file, ignored).permissions() & ~kOwnerOnly) != fs::perms::none) {
                fs::permissions(file, kOwnerOnly, ignored);
            }
            return id;
        }
    }
    const std::string id = NewUuid();
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    if (!WriteOwnerOnly(file, id + '\n')) {
        Debug::LogError("The id in " + file.string() + " cannot be kept; it lasts for this run");
    }
    return id;
}

bool IsWebAddress(std::string_view url) {
    const std::string lower = ToLowerAscii(url.substr(0, 8));
    const std::size_t schemeLength = StartsWith(lower, "https://") ? 8 : StartsWith(lower, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (const char c : url) {
        // Refuses spaces and control characters. Without the cast, bytes above 0x7F would be
        // negative where char is signed and would be refused too.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void SpawnBrowser(const std::string& url) {
    // The address is an argument of its own with no shell in between, so characters such as & keep
    // their plain meaning.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp() searches PATH and returns an error number directly, so any nonzero result is
    // a failure.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Debug::LogError("Cannot open the address: xdg-open could not be started");
        return;
    }
    // The browser outlives the call; its launcher is reaped when it ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

// Splits a locale name into language and region and looks up the language. "pt_BR.UTF-8" gives the
// code "pt" and so Portuguese; the region matters only for Chinese, where "zh_TW" gives
// Traditional, "zh_CN" Simplified and a plain "zh" the general value.
SystemLanguage LanguageOfLocale(std::string_view locale) {
    const std::string lower = ToLowerAscii(locale);
    if (lower.empty()) return SystemLanguage::Unknown;
    if (lower == "c" || lower == "posix" || StartsWith(lower, "c.")) return SystemLanguage::English;
    const std::string code = lower.substr(0, lower.find_first_of("_.@-"));
    // The length test keeps substr() from starting past the end, which would throw for a bare code
    // such as "zh".
    const std::string region = lower.size() > code.size() + 1 ? lower.substr(code.size() + 1, 2) : "";
    if (code == "zh") {
        if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    static const std::pair<const char*, SystemLanguage> kCodes[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
        {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
    };
    for (const auto& [name, language] : kCodes) {
        // The whole code has to match, so a three-letter code such as "fil" is not taken for "fi".
        if (code == name) return language;
    }
    return SystemLanguage::Unknown;
}

std::string Application::identifier() { return std::string(kBundleIdentifier); }
std::string Application::version() {
    const std::string& version = detail::Core().options.version;
    return version.empty() ? std::string(kProgramVersion) : version;
}
// The platform is an engine option and is not detected, so the mobile and editor tests below
// follow the setting, not the machine.
RuntimePlatform Application::platform() { return detail::Core().options.platform; }

bool Application::isMobilePlatform() {
    const auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() {
    const auto p = platform();
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

// A configured language wins; otherwise the first variable with a usable value decides, even when
// its locale maps to Unknown. English is the answer only when none of them has one.
SystemLanguage Application::systemLanguage() {
    if (const auto& configured = detail::Core().options.systemLanguage) return *configured;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // LANGUAGE may hold a list: "de:en_US" gives "de". A value that begins with a colon gives
        // an empty first entry, and the next variable is tried.
        const std::string_view first = std::string_view(value).substr(0, std::string_view(value).find(':'));
        if (!first.empty()) return LanguageOfLocale(first);
    }
    return SystemLanguage::English;
}

bool Application::isFocused() { return detail::Core().focused; }

std::string Application::persistentDataPath() { return detail::Core().dataFolder.string(); }
std::string Application::dataPath() { return Resources::assetsFolder().string(); }

int Application::targetFrameRate() { return detail::Core().targetFrameRate; }
// The number is stored as given, zero and negative values included; the sleep timeout below is
// treated the same way.
void Application::SetTargetFrameRate(int framesPerSecond) { detail::Core().targetFrameRate = framesPerSecond; }
int Application::sleepTimeout() { return detail::Core().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { detail::Core().sleepTimeout = seconds; }

void Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        const auto colon = url.find(':');
        // Only the part before the first colon goes to the log, not the rest of the address; text
        // without a colon is reported as "none".
        const std::string scheme = colon == std::string_view::npos ? "none" : std::string(url.substr(0, colon));
        Debug::LogError("OpenURL opens only well-formed http and https addresses; refused one with the scheme '" +
                        scheme + "'");
        return;
    }
    const auto& opener = detail::Core().options.openUrl;
    if (opener) {
        opener(std::string(url));
    } else {
        SpawnBrowser(std::string(url));
    }
}

void Application::Quit() { detail::Core().RequestQuit(); }

bool Application::RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) {
    if (!callback) return true;
    auto& core = detail::Core();
    if (core.options.advertisingIdentifier) {
        core.options.advertisingIdentifier(std::move(callback));
    } else {
        const std::string id = StoredId("advertising-id");
        // Queued for the next frame, so the caller has returned before its callback runs. A
        // provider set in the options chooses its own time and thread.
        core.nextFrame.push_back([id, callback = std::move(callback)] { callback(id, true, {}); });
    }
    return true;
}

std::string Application::clipboardText() {
    auto& core = detail::Core();
    // The engine's own copy answers only when no system reader is installed.
    return core.systemClipboard.read ? core.systemClipboard.read() : core.clipboard;
}

void Application::SetClipboardText(std::string_view text) {
    auto& core = detail::Core();
    // The own copy is kept even when a system writer exists, so clipboardText() still returns this
    // text if there is no reader.
    core.clipboard = std::string(text);
    if (core.systemClipboard.write) core.systemClipboard.write(core.clipboard);
}

void Application::UseSystemClipboard(SystemClipboard clipboard) {
    detail::Core().systemClipboard = std::move(clipboard);
}

std::string Application::DefaultDataFolder() {
    fs::path base;
    // A relative XDG_DATA_HOME is ignored, since the folder would then change with the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        // With HOME set to /home/player the base is /home/player/.local/share.
        base = fs::path(home) / ".local" / "share";
    } else {
        // With neither variable usable, the data goes under the system's temporary folder, which
        // may be emptied between runs.
        base = fs::temp_directory_path();
    }
    return (base / kBundleIdentifier).string();
}

// Has a file of its own, so this id and the advertising id are drawn independently.
std::string SystemInfo::deviceUniqueIdentifier() { return StoredId("device-id"); }

std::string SystemInfo::deviceModel() {
    utsname name{};
    // uname() returns 0 on success; a 64-bit Intel or AMD machine then reads "PC (x86_64)".
    return uname(&name) == 0 ? std::string("PC (") + name.machine + ")" : "PC";
}

std::string SystemInfo::operatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

std::int64_t SystemDeviceClock::UnixMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The other DeviceClock calls build on this one, so replacing the core's clock shifts them all
// together.
std::int64_t DeviceClock::UnixMilliseconds() { return detail::Core().deviceClock->UnixMilliseconds(); }
std::int64_t DeviceClock::UnixSeconds() {
    const std::int64_t ms = UnixMilliseconds();
    // Rounds down on both sides of 1970, where plain division would round toward zero: -1 ms gives
    // second -1, -1000 gives -1 and -1001 gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
DateTime DeviceClock::UtcNow() { return DateTime::FromUnixMilliseconds(UnixMilliseconds()); }
DateTime DeviceClock::Now() { return UtcNow().ToLocalTime(); }

}  // namespace Platform
