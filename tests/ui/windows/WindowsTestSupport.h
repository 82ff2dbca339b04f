#pragma once

// A windows manager started by a small application, over a folder of test window templates, and window classes
// that write their hooks to a journal ("PopA.StartShowing") and throw from the hooks a test names.
//
// Frames are 0.125 s of real time, so that the default half-second animation takes four steps after its first:
// a show or hide that starts outside a frame (or in a frame's update) applies its curves at t = 0, then at 0.25,
// 0.5, 0.75 and 1 in the next four frames, and ends in the fifth.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/IResourcesManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "support/Loggers.h"
#include "support/UiTest.h"
#include "ui/windows/TopBar.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowTemplate.h"
#include "ui/windows/WindowWithArgs.h"
#include "ui/windows/WindowWithResult.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

namespace WindowsTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

inline constexpr float kStep = 0.125f;

struct Journal {
    Strings lines;
    // "Class.Hook" entries that throw.
    std::set<std::string> throwing;
    // Runs on every entry, before it throws.
    std::function<void(const std::string& line)> react;

    static Journal& Get() {
        static Journal journal;
        return journal;
    }
};

template <class Base>
class Recorded : public Base {
protected:
    void Note(const std::string& hook) {
        const std::string line = this->ClassName() + "." + hook;
        Journal::Get().lines.push_back(line);
        if (Journal::Get().react) Journal::Get().react(line);
        if (Journal::Get().throwing.contains(line)) throw Platform::InvalidOperationException(line + " failed");
    }
    void OnInit() override { Note("Init"); }
    void OnAppInitialized() override { Note("AppInitialized"); }
    void OnShown() override { Note("Shown"); }
    void OnStartHiding() override { Note("StartHiding"); }
    void OnHidden() override { Note("Hidden"); }
};

template <class Base>
class RecordedWindow : public Recorded<Base> {
protected:
    void OnStartShowing() override { this->Note("StartShowing"); }
};

template <class Base>
class RecordedArgsWindow : public Recorded<Base> {
protected:
    void OnStartShowing(const std::string& arguments) override { this->Note("StartShowing(" + arguments + ")"); }
};

class FullA : public RecordedWindow<Window> {};
class FullB : public RecordedWindow<Window> {};
class FullC : public RecordedWindow<Window> {};
class PopA : public RecordedWindow<Window> {};
class PopB : public RecordedWindow<Window> {};
class PopD : public RecordedWindow<Window> {};
// A subclass of a registered class, registered on its own.
class PopAPlus : public PopA {};
class NoClose : public RecordedWindow<Window> {};
class HudPop : public RecordedWindow<Window> {};
class KeptPop : public RecordedWindow<Window> {};
class ArgsPop : public RecordedArgsWindow<WindowWithArgs<std::string>> {};
class AskBool : public RecordedWindow<WindowWithResult<bool>> {};
class AskText : public RecordedArgsWindow<WindowWithArgsAndResult<std::string, std::string>> {};
// Never registered.
class Unknown : public RecordedWindow<WindowWithResult<int>> {};
class UnknownBool : public RecordedWindow<WindowWithResult<bool>> {};

using RecordingLogger = TestSupport::RecordingLogger;

class WindowsTestApp : public App<WindowsTestApp> {};

// The resources module and the manager, made from its template.
class ManagerFactory : public IModuleFactory {
public:
    explicit ManagerFactory(std::string templatePath)
        : links_{ModuleLink::Create<IResourcesManager>(ModuleRegistry::Class<ResourcesManager>()),
                 ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink(std::move(templatePath)))} {}
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
    std::vector<const ModuleLink*> GetModuleLinks() override { return {&links_[0], &links_[1]}; }

private:
    ModuleLink links_[2];
};

// Lays out a window's template: a full-screen window stretched over the window area, a pop-up 600 x 400; each
// with an image that catches the pointer and, when asked, a close button in its top-right corner.
struct Layout {
    bool fullScreen = false;
    bool showTopBar = false;
    bool closeButton = true;
    CanvasType canvas = CanvasType::Window;
    bool keepAlive = false;
    Platform::Color color{0.9f, 0.9f, 0.9f, 1};
};
void LayOut(Window& window, const Layout& layout);

class WindowsTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The templates of the folder; a fixture may register others.
    virtual void RegisterTemplates();
    // The manager's template: BuildWindowsManager's tree, then ConfigureManager.
    virtual WindowsManager& BuildManager(Platform::GameObject& root) { return BuildWindowsManager(root); }
    virtual void ConfigureManager(WindowsManager& manager) { (void)manager; }
    // Whether SetUp starts the application and runs a first frame.
    virtual bool StartAtSetUp() { return true; }

    std::string Folder() const { return "WindowsTest"; }
    template <class W>
    void Register(const std::string& name, Layout layout) {
        registrations_.push_back(
            RegisterWindowTemplate<W>(Folder() + "/" + name, [layout](W& window) { LayOut(window, layout); }));
    }
    template <class W>
    void RegisterWith(const std::string& name, std::function<void(W&)> build) {
        registrations_.push_back(RegisterWindowTemplate<W>(Folder() + "/" + name, std::move(build)));
    }
    // The application with the manager; its ready promise.
    IPromise<> Start();

    WindowsManager& manager() { return *manager_; }
    template <class W>
    W& Get() {
        return *manager_->GetWindow<W>();
    }
    void Step(int frames = 1) { Frames(frames, kStep); }
    // The real-time frames of the default animation (0.5 s), counted from the frame after its start.
    static constexpr int kAnimationFrames = 5;
    // Runs the frames and answers the journal of each.
    std::vector<Strings> Run(int frames);
    // Class names, top first.
    Strings Stack();
    // The classes whose windows are shown, in registration order.
    Strings Shown();
    static Strings Names(const std::vector<IWindow*>& windows);
    Strings& journal() { return Journal::Get().lines; }
    // The journal since the last call.
    Strings TakeJournal();
    TopBar& topBar() { return *manager_->topBarObject->GetComponent<TopBar>(); }
    // The window area of the Window root canvas.
    Platform::Transform* WindowArea();

    RecordingLogger logger;
    // What the start and the first frame wrote to the journal.
    Strings startJournal;

private:
    std::vector<Platform::Resources::RegistrationId> registrations_;
    std::unique_ptr<ManagerFactory> factory_;
    WindowsManager* manager_ = nullptr;
};

}  // namespace WindowsTesting
