#pragma once

// Runs of a small application on one data folder: each run has its own headless engine, with its stored settings
// in settings.db of that folder, so what a run stores is there in the next one, as across restarts of the game.
//
//     factory.Add<JsonSerializator, ISerializator>();
//     StartRun();                 // a new engine; the device speaks English unless told otherwise
//     CreateApp();                // the application with the factory's modules
//     ...
//     StartRun(Platform::SystemLanguage::German);   // ends the last run first

#include "core/app/AppTestSupport.h"
#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"
#include "support/TestBoot.h"

#include "core/app/IBoot.h"
#include "core/app/ModuleConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace ServiceTesting {

using namespace OrvaneFramework;

class ServicesApp : public App<ServicesApp> {};

using TestSupport::TestBoot;

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("tower-services-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        EndRun();
        for (const auto id : registrations) Platform::Resources::Unregister(id);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Ends the last run, then starts an engine on the folder.
    Platform::Testing::HeadlessEngine& StartRun(Platform::SystemLanguage language = Platform::SystemLanguage::English) {
        EndRun();
        Platform::Testing::HeadlessOptions options;
        options.engine.dataFolder = folder;
        options.engine.persistentSettings = true;
        options.engine.systemLanguage = language;
        options.engine.assetsFolder = assetsFolder;
        options.engine.version = appVersion;
        headless_ = std::make_unique<Platform::Testing::HeadlessEngine>(std::move(options));
        return *headless_;
    }
    void EndRun() {
        App<>::ResetStatics();
        headless_.reset();
    }
    IPromise<> CreateApp() { return ServicesApp::Create(&boot, logger, factory, false); }
    ServicesApp& app() { return ServicesApp::Main(); }

    Platform::Testing::HeadlessEngine& headless() { return *headless_; }
    Platform::LogCapture& log() { return headless_->log(); }
    void Frames(int count) { headless_->Frames(count); }

    // Registers, for the whole test, the asset that a link to `path` loads: a copy of `asset` in every run.
    template <class T>
    void Provide(std::string path, const T& asset) {
        registrations.push_back(Platform::Resources::Register(
            std::move(path), [asset] { return std::unique_ptr<Platform::Object>(std::make_unique<T>(asset)); }));
    }
    // The same, with `asset` as it is when a run first loads the path.
    template <class T>
    void Serve(std::string path, const T* asset) {
        registrations.push_back(Platform::Resources::Register(
            std::move(path), [asset] { return std::unique_ptr<Platform::Object>(std::make_unique<T>(*asset)); }));
    }
    void ProvideText(std::string path, std::string text) {
        const std::string name = path.substr(path.rfind('/') + 1);
        registrations.push_back(Platform::Resources::Register(std::move(path), [name, text] {
            return std::unique_ptr<Platform::Object>(std::make_unique<Platform::TextAsset>(name, text));
        }));
    }

    std::filesystem::path folder;
    // Where the runs find Resources/; empty: the app's assets.
    std::filesystem::path assetsFolder;
    // The application's version text in every run; empty: the program's own.
    std::string appVersion;
    AppTesting::RecordingLogger logger;
    AppTesting::TestFactory factory;
    TestBoot boot;

private:
    std::vector<Platform::Resources::RegistrationId> registrations;
    std::unique_ptr<Platform::Testing::HeadlessEngine> headless_;
};

}  // namespace ServiceTesting
