#pragma once
// A clean world with a phone screen and the panel manager built the way a scene builds it.
#include <gtest/gtest.h>

#include <vector>

#include "core/SoundManager.h"
#include "engine/media/AudioSource.h"

#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/CleanWorld.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Base.h"

namespace panels_test {

class PanelTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
    }

    UIManager& Manager() {
        if (!_manager) _manager = UIManager::Create();
        return *_manager;
    }

    template <class T>
    T* Panel(EUIPanelType type) {
        return dynamic_cast<T*>(Manager().GetPanel(type));
    }

    // The canvas layer (1..3) a panel's object sits under; 0 for none.
    int CanvasOf(const UIPanel_Base* panel) {
        auto* parent = panel->gameObject()->parent();
        if (parent == Manager().pRTCanvas_1()->gameObject()) return 1;
        if (parent == Manager().pRTCanvas_2()->gameObject()) return 2;
        if (parent == Manager().pRTCanvas_3()->gameObject()) return 3;
        return 0;
    }

    float Alpha(const UIPanel_Base* panel) { return panel->pCanvasGroup()->alpha(); }

    // Loads the effects the panels play (the title's and the game's).
    static void PreloadSounds() {
        SoundManager::Instance()->Preload_Title();
        SoundManager::Instance()->Preload();
    }
    // The effects playing now, by id, one entry per playing source (the clicks
    // last longer than the frames the tests run between a tap and the check).
    static std::vector<int> Sounds() {
        std::vector<int> playing;
        for (const auto& r : SoundManager::SfxTable())
            for (const auto& source :
                 SoundManager::Instance()->SfxSources(static_cast<SoundManager::ESFX>(r.id)))
                if (source && source->isPlaying()) playing.push_back(r.id);
        return playing;
    }

    engine::frame::TestDriver driver;

private:
    UIManager* _manager = nullptr;
};

}  // namespace panels_test
