/*
 * Prepares the state and scene that career tests act on, and clears what would leak from one test
 * to the next. A test normally calls Saved and then Build, in that order, because the components
 * read the save once they wake. Build ends after a single frame, so tests that need the bus placed
 * must still advance past the start-up delay.
 */
#pragma once
// A career scene in miniature: the level controller's object with the set-up, four stations,
// twelve route instructions, seven job cards and two buses, plus a fresh save and analytics file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/modes/GameplayCarrerMode.h"
#include "game/modes/TakeJob.h"
#include "game/passengers/PassengerAI.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

// A fresh data folder, save record and analytics file for each test.
class CareerData : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::sdk::AnalyticsService::ResetForTests();
        busway::SaveData::Instance = std::make_shared<busway::SaveData>();
        busway::GameHandler::Instance = nullptr;
    }
    // The static is cleared after the scene is gone, so the next test cannot pick up a destroyed
    // controller.
    void TearDown() override {
        SceneFixture::TearDown();
        busway::GameHandler::Instance = nullptr;
    }
    // Rereads the file on every call, one element per line. A file that cannot be opened gives an
    // empty list.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(engine::sdk::AnalyticsService::EventsPath());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The surrounding quotes force a whole-name match: looking for Route_2 does not find
    // Route_2_Started.
    bool Logged(const std::string& name) const {
        for (auto& l : Events())
            if (l.find("\"" + name + "\"") != std::string::npos) return true;
        return false;
    }
};

// Adds a count of logged warnings, which is how tests notice that a bad index was replaced by a
// fallback.
class CareerScene : public CareerData {
protected:
    void SetUp() override {
        CareerData::SetUp();
        warnings = 0;
        logToken = engine::Debug::AddListener([this](engine::Debug::Level l, std::string_view) {
            if (l == engine::Debug::Level::Warning) ++warnings;
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Debug::RemoveListener(logToken);
        CareerData::TearDown();
    }

    // Writes the save as the menus would before the scene loads.
    void Saved(int sat1, int currentBus = 0, const std::string& company = "ROADSTAR") {
        // Values are stored unchecked, which lets tests save indices such as 9 or -1.
        auto& s = *busway::SaveData::Instance;
        s.sat1 = sat1;
        s.currentBus = currentBus;
        s.CompanyName = company;
        busway::SaveLoadManager::SaveGame();
    }

    // Builds the scene; the components wake on the next frame.
    void Build(const std::vector<std::string>& stationNames = {"DUBAI", "ABU DHABI", "Sharjah", "Ajman"}) {
        using namespace engine;
        GameObject* go = Make("GameHandler");
        gh = go->AddComponent<busway::GameHandler>();
        using Panel = busway::GameHandler::Object busway::GameHandler::*;
        for (Panel member : {&busway::GameHandler::RoutePanel, &busway::GameHandler::GameplayPanel,
                             &busway::GameHandler::WheelInput, &busway::GameHandler::LoadingScrenPanel})
            (gh->*member = Make("Panel"))->SetActive(false);
        setUp = go->AddComponent<busway::GameplayCarrerMode>();
        // These ids form route names such as DubaiSharjah, while the stationNames argument holds
        // the display names that select a card set. The two lists are separate and match by index
        // only.
        setUp->stationNames = {"Dubai", "AbuDhabi", "Sharjah", "Ajman"};
        for (size_t i = 0; i < stationNames.size(); ++i) {
            busway::StationsData d;
            d.stationName = stationNames[i];
            d.startPoint = Make("startPoint");
            // Stations stand at x = 100, 200, 300 and 400, so the position of the bus tells which
            // one was used.
            d.startPoint->transform().SetPosition({100.0f * float(i + 1), 0.6f, 5});
            d.startPoint->transform().SetEulerAngles({0, 90, 0});
            d.Paths = {Make("Paths")};
            d.Paths[0]->SetActive(false);
            // The bench gets no PassengerAI, to show that such objects are skipped when passengers
            // are collected.
            d.Passegers = {Make("Passenger"), Make("Passenger"), Make("Bench")};
            for (int k = 0; k < 2; ++k) d.Passegers[size_t(k)]->AddComponent<busway::PassengerAI>();
            // StartPoint is the object that is shown or hidden; startPoint, differing only in
            // case, is where the bus is placed.
            d.StartPoint = Make("StartPoint");
            d.StartPoint->SetActive(false);
            // Left active on purpose for the checks: a test that finds it inactive knows the
            // set-up hid it.
            d.DestinationPoint = Make("DestinationPoint");
            setUp->Station.push_back(d);
        }
        for (int i = 0; i < 12; ++i) {
            // Position in this list, not the object's name, ties an instruction to its route
            // index.
            setUp->PathInstruction.emplace_back(Make("Instruction" + std::to_string(i)));
            setUp->PathInstruction.back()->SetActive(false);
        }
        GameObject* panel = gh->RoutePanel;
        for (int i = 0; i < 7; ++i) {
            GameObject* card = Make("route" + std::to_string(i), &panel->transform());
            busway::Routes r;
            // Any text still reading "authored" later was not filled by the set-up.
            auto text = [&](const char* n) { return Make(n, &card->transform())->AddComponent<Text>("authored"); };
            r.distance = text("distance");
            r.station1 = text("station1");
            r.station2 = text("station2");
            r.price = text("price");
            r.PassengerCount = text("PassengerCount");
            r.companyName = text("companyName");
            r.TakeJob = Make("TakeJob", &card->transform())->AddComponent<Button>();
            // Bound by name, so invoking onClick reaches the TakeJob component added to the same
            // object below.
            r.TakeJob->onClick.AddListener("TakeJob.ButtonClicked", {});
            auto* job = r.TakeJob->gameObject()->AddComponent<busway::TakeJob>();
            job->button = r.TakeJob;
            job->StationNames = setUp->stationNames;
            job->id = kAuthoredId;
            // Runs parallel to setUp->route. The pointers are not owning, so a test that rebuilds
            // the scene must clear this list first.
            jobs.push_back(job);
            setUp->route.push_back(r);
        }
        for (int i = 0; i < 2; ++i) {
            setUp->buses.emplace_back(Make("Bus" + std::to_string(i)));
            setUp->buses.back()->SetActive(false);
        }
        Frame();
    }

    // A card whose id is still this value was left alone by CreateRoute.
    static constexpr int kAuthoredId = 3;
    busway::GameHandler* gh = nullptr;
    busway::GameplayCarrerMode* setUp = nullptr;
    std::vector<busway::TakeJob*> jobs;
    int warnings = 0;
    int logToken = 0;
};
