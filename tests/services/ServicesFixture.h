#pragma once

// A headless world on a manual clock with the services in its frame, a silent audio engine,
// the data directory in a fresh temporary folder, and helpers that press the overlay's
// buttons by object name and read its state.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace services_test
{

using namespace engine;
using namespace engine::services;

class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::SetPersistentDataPath(harness.dataDir().string());
        SettingsStore::Reload();
        Screen::SetSize(1920, 1080);
        harness.RegisterScene(
            0, "Game", [](Scene& _scene) { _scene.CreateObject("Listener").AddComponent<AudioListener>(); });
        harness.LoadScene(0);
    }
    void TearDown() override
    {
        services.reset();
        Screen::ResetToDefault();
        SettingsStore::Reload();
    }

    // Short, exact delays so the tests read as timelines.
    static ServicesConfig Quick()
    {
        ServicesConfig config;
        config.consent.updateDelay = 0.1;
        config.consent.answerDelay = 0.5;
        for (AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
        {
            network->initDelay = 0.1;
            network->interstitial.loadDelay = 0.2;
            network->rewarded.loadDelay = 0.2;
            network->banner.loadDelay = 0.2;
            network->interstitialCountdown = 2.0;
            network->rewardedLength = 3.0;
        }
        config.analytics.checkDelay = 0.1;
        config.analytics.fetchDelay = 0.2;
        config.analytics.activationDelay = 0.1;
        return config;
    }

    Services& Start(ServicesConfig _config = Quick())
    {
        services.reset();
        services = std::make_unique<Services>(harness.world(), std::move(_config));
        return *services;
    }

    void Step(int _frames = 1) { harness.Step(_frames); }
    void StepSeconds(double _seconds) { harness.StepSeconds(_seconds); }

    GameObject* Named(const std::string& _name)
    {
        for (GameObject* object : harness.world().scenes().persistentScene().AllObjects())
        {
            if (object->name() == _name && !object->IsDestroying())
            {
                return object;
            }
        }
        return nullptr;
    }
    bool Shows(const std::string& _name)
    {
        GameObject* object = Named(_name);
        return object && object->activeInHierarchy();
    }
    // Presses a shown button the way a click would; false when there is none to press.
    bool Press(const std::string& _name)
    {
        GameObject* object = Named(_name);
        ui::Button* button =
            object && object->activeInHierarchy() ? object->GetComponent<ui::Button>() : nullptr;
        if (!button || !button->IsInteractable())
        {
            return false;
        }
        button->onClick.Invoke();
        return true;
    }

    std::vector<std::string> FileLines(const char* _name) const
    {
        std::vector<std::string> lines;
        std::ifstream in(harness.dataDir() / _name);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    testing_support::Harness harness;
    std::unique_ptr<Services> services;
};

} // namespace services_test
