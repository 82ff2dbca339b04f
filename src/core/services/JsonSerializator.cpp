/*
 * Keeps each record as JSON text in the engine's stored settings, under a key that is the type's
 * short name or one the caller gives. The typed methods leave the conversion to RecordType, the
 * text methods to their caller, and both share the same key space. Writes pass the overwrite check
 * and then save; read failures become an error line.
 */
#include "core/services/JsonSerializator.h"

#include <exception>
#include <string>

#include "core/app/ModuleRegistry.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace OrvaneFramework {

TOWER_MODULE(JsonSerializator, ISerializator)

namespace {

// Call it only inside a catch block: the message comes from the exception being handled.
void LogReadFailure(const std::string& key) {
    Platform::Debug::LogError("Cannot deserialize object of type <b>" + key +
                              "</b>: " + Platform::Describe(std::current_exception()).message);
}

// An entry that is there already and may not be overwritten: an error line.
bool Refused(const std::string& key, bool overwrite) {
    // With `overwrite` true the settings are not even asked for the key.
    if (overwrite || !Platform::PlayerPrefs::HasKey(key)) return false;
    Platform::Debug::LogError("Cannot serialize object of type <b>" + key + "</b>. Already exists!");
    return true;
}

}  // namespace

std::any JsonSerializator::Deserialize(const RecordType& type) {
    const std::string& key = type.Name();
    if (!Platform::PlayerPrefs::HasKey(key)) return {};
    try {
        return type.FromJson(Platform::PlayerPrefs::GetString(key));
    } catch (const std::exception&) {
        // The unreadable entry stays stored, so Exists still answers true for it.
        LogReadFailure(key);
        return {};
    }
}

void JsonSerializator::Deserialize(const RecordType& type, void* objectToOverwrite) {
    const std::string& key = type.Name();
    if (!Platform::PlayerPrefs::HasKey(key)) return;
    try {
        type.FromJson(Platform::PlayerPrefs::GetString(key), objectToOverwrite);
    } catch (const std::exception&) {
        LogReadFailure(key);
    }
}

void JsonSerializator::Serialize(const std::any& data, const RecordType& type, bool overwrite) {
    const std::string& key = type.Name();
    if (Refused(key, overwrite)) return;
    // The JSON is made before anything is stored, so a record of the wrong type throws out of here
    // and leaves the old entry as it was.
    Platform::PlayerPrefs::SetString(key, type.ToJson(data));
    Platform::PlayerPrefs::Save();
}

void JsonSerializator::SerializeText(std::string_view key, std::string_view text, bool overwrite) {
    const std::string name(key);
    if (Refused(name, overwrite)) return;
    Platform::PlayerPrefs::SetString(name, std::string(text));
    Platform::PlayerPrefs::Save();
}

bool JsonSerializator::DeserializeText(std::string_view key, const std::function<void(std::string_view text)>& read) {
    const std::string name(key);
    if (!Platform::PlayerPrefs::HasKey(name)) return false;
    try {
        // A throwing `read` is caught here, but whatever it changed before the throw stays
        // changed.
        read(Platform::PlayerPrefs::GetString(name));
        return true;
    } catch (const std::exception&) {
        LogReadFailure(name);
        return false;
    }
}

bool JsonSerializator::Exists(const RecordType& type) { return Platform::PlayerPrefs::HasKey(type.Name()); }

void JsonSerializator::Delete(const RecordType& type) { Platform::PlayerPrefs::DeleteKey(type.Name()); }

}  // namespace OrvaneFramework
