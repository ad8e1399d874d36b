/*
 * Brings up the title scene with its web client pointed at a server the fixture starts, and lets
 * tests play through it. SetUp does the wiring in a fixed order, then Run pumps frames until a
 * condition holds. AgreeUntilNameEntry is itself a Run whose condition also clicks. Title looks
 * the panel up afresh on each call, so such conditions can be polled before the panel exists. A
 * derived fixture supplies the language.
 */
#pragma once
// The title road in the window backend against the devserver, answered by clicks at
// the buttons' places as the window reports them: a device that chose its server
// before, so the title waits at the sign-in buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "WindowFixture.h"
#include "app/SceneController.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "core/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "fixtures/DevServer.h"
#include "net/WebClient.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIRoadUI.h"

namespace testing_support {

inline bool Visible(const engine::SceneObject* o) {
    return o != nullptr && o->activeInHierarchy();
}

// A panel without a canvas group has nothing to fade, so it counts as opaque. The panel itself
// must not be null.
inline bool Opaque(UIPanel_Base* panel) {
    engine::CanvasGroup* group = panel->pCanvasGroup();
    return group == nullptr || group->alpha() >= 1.0f;
}

// Null while the manager or the panel is missing, or the panel is hidden, so callers test the
// result before using it.
inline UIPanel_Logo* Title() {
    UIManager* ui = UIManager::Instance();
    auto* logo = ui ? dynamic_cast<UIPanel_Logo*>(ui->FindPanel(EUIPanelType::Logo)) : nullptr;
    return logo != nullptr && logo->IsShow() ? logo : nullptr;
}

class TitleWindow : public WindowWorld {
protected:
    virtual engine::SystemLanguage Language() const = 0;

    void SetUp() override {
        WindowWorld::SetUp();
        // A fatal assertion in the base only returns from the base's own SetUp, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        engine::Device::SetLanguage(Language());
        auto passphrase = BuildSettings::RequireText(WebClient::kPassphraseSetting);
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        ASSERT_TRUE(passphrase && iv);
        ASSERT_TRUE(server.StartWithCipher(*passphrase, *iv, TempDir())) << server.Error();
        engine::Preferences::SetInt(Scene_Logo::kSelectedServerKey, 1);
        UIRoadUI::InstallForm();
        Scenes::Register();
        SceneController::LoadScene("1_Logo");
        ASSERT_NE(WebClient::Instance(), nullptr);
        WebClient::Instance()->pChannelUrl(server.BaseUrl());
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        shots = std::filesystem::path(bin ? bin : ".") / "screenshots";
    }

    // Frames with real time between them until `done`; the logos are clicked away.
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        // Wall-clock time, not a frame count, because the server answers in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int frame = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            driver.RunFrame();
            if (done()) return true;
            // The counter moves only during the logo step, so the clicks fall on its 10th, 20th
            // and later frames there.
            if (Scene_Logo::pStep() == ETitleStep::Logos && ++frame % 10 == 0) ClickScreen({360, 640});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void Click(engine::SceneObject* o) { ClickScreen(engine::ui::test::ScreenPointOf(o)); }

    // Each terms document agreed to by a click on its button, until the name entry shows.
    bool AgreeUntilNameEntry() {
        int wait = 0;
        return Run(
            [&] {
                UIManager* ui = UIManager::Instance();
                if (ui->FindPanel(EUIPanelType::NameInput) && ui->IsShowPanel(EUIPanelType::NameInput))
                    return true;
                // Acts on every 12th check only, leaving frames between clicks for the screen to
                // react.
                if (++wait % 12 != 0) return false;
                if (UIPanel_Logo* l = Title(); l && l->_terms && Visible(l->_terms->gameObject()))
                    for (const auto& mark : l->_terms->_gbjAgrees)
                        if (mark && !mark->activeSelf() && mark->parent()) {
                            Click(mark->parent());
                            break;
                        }
                return false;
            },
            30);
    }

    engine::render::Pixels Shot(const char* name) {
        // Not fatal: a failed save is reported, but the pixels are still returned.
        EXPECT_TRUE(backend->SaveScreenshot(shots / name)) << name;
        return backend->ReadPixels();
    }

    DevServer server;
    std::filesystem::path shots;
};

}  // namespace testing_support
