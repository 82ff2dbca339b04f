#pragma once

// What the application knows about itself and its device, and what it asks of the operating system.
//
// - identifier (the bundle id, kBundleIdentifier), version (kProgramVersion unless the engine's options set one),
//   platform, system language, is-editor (one of the editor platforms, which only tests set);
// - persistentDataPath: the data folder, $XDG_DATA_HOME/<bundle id> (default ~/.local/share/<bundle id>), or
//   EngineOptions::dataFolder (the app's --data-dir); made when first needed;
// - dataPath: the assets folder (Resources.h);
// - targetFrameRate and sleepTimeout, which the desktop loop honours;
// - OpenURL: only http and https addresses, handed to xdg-open as one argument without a shell (or to
//   EngineOptions::openUrl); anything else is refused with an error line;
// - Quit: OnApplicationQuit reaches the behaviours at the end of the frame, the stored settings are saved, and
//   Engine::quitRequested turns true;
// - the advertising identifier (asynchronous, as on a phone) and SystemInfo's device identifier: random ids made
//   once per data folder and kept in it;
// - the clipboard text: the system's clipboard while a desktop window is open, otherwise in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe/enum.hpp>

namespace Platform {

inline constexpr std::string_view kBundleIdentifier = "com.example.tower";
// The version of this build of the program.
inline constexpr std::string_view kProgramVersion = TOWER_VERSION;

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor
};
BOOST_DESCRIBE_ENUM(RuntimePlatform, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor,
                    WindowsEditor, OSXEditor)

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};
BOOST_DESCRIBE_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
                    Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
                    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
                    Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
                    ChineseSimplified, ChineseTraditional, Hindi, Unknown)

}  // namespace Platform

namespace Platform::Json {
template <class E>
struct EnumAsName;
// Records name a language by its name ("English"); numbers still read.
template <>
struct EnumAsName<SystemLanguage> : std::true_type {};
}  // namespace Platform::Json

namespace Platform {

// The language of a POSIX locale name ("ru_RU.UTF-8", "pt_BR", "zh_TW"); "C" and "POSIX" are English.
SystemLanguage LanguageOfLocale(std::string_view locale);

// Reads and writes the system's clipboard.
struct SystemClipboard {
    std::function<std::string()> read;
    std::function<void(const std::string& text)> write;
};

// (identifier, tracking enabled, error text); the identifier is empty when there is an error.
using AdvertisingIdentifierCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

class Application {
public:
    static std::string identifier();
    static std::string version();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // Never in the program itself; a test runs the editor's branches with one of the editor platforms.
    static bool isEditor();
    static SystemLanguage systemLanguage();
    static bool isFocused();

    // Without a trailing slash.
    static std::string persistentDataPath();
    static std::string dataPath();

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Seconds; -1: the screen never sleeps.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);

    static void OpenURL(std::string_view url);
    static void Quit();

    // The callback comes in a later frame, on the main thread; the answer says whether the platform has one.
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback);

    static std::string clipboardText();
    static void SetClipboardText(std::string_view text);
    // Hands the clipboard text to the system's clipboard (the desktop window does); empty: kept in memory.
    static void UseSystemClipboard(SystemClipboard clipboard);

    // The data folder of a run without EngineOptions::dataFolder.
    static std::string DefaultDataFolder();
};

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string operatingSystem();
};

}  // namespace Platform
