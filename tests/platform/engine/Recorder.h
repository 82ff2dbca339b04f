#pragma once

// A behaviour that writes every callback it gets to a shared journal, as "name.Callback".

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform::Testing {

class Journal {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    // The entries since the last Take, separated by spaces.
    std::string Take() {
        std::string text;
        for (const auto& e : entries_) text += (text.empty() ? "" : " ") + e;
        entries_.clear();
        return text;
    }

private:
    std::vector<std::string> entries_;
};

class Recorder : public Behaviour {
public:
    Journal* journal = nullptr;
    // Prefix of the entries; empty: none.
    std::string label;
    bool recordUpdates = true;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* callback) {
        if (journal) journal->Add(label.empty() ? callback : label + "." + callback);
    }
};

}  // namespace Platform::Testing
