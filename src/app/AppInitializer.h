#pragma once
// The application object: made by the first scene root, kept across scene loads. It fixes
// the engine settings of the run, starts the vendor services, attaches the long-lived
// components (the server client, the chat clients, the purchase entry, later the ad
// manager) and runs the one-time game initialization behind a progress callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class AppInitializer : public engine::Component {
public:
    using OnProgress = std::function<void(float percent, const std::string& text)>;

    static constexpr int32_t kReferenceWidth = 720;
    static constexpr int32_t kReferenceHeight = 1280;
    static constexpr const char* kLoadingTextKorean = "데이터 불러오는 중...";
    static constexpr const char* kLoadingTextOther = "Data is loading...";

    static inline bool requiresUserPrivacyConsent = false;

    // The instance: the registered one, else one found in the loaded scenes, else a new
    // object "AppInitializer" that survives scene loads.
    static AppInitializer& Instance();
    // The live instance without making one.
    static AppInitializer* Find();

    // The one-time start of the services and long-lived components; later calls do nothing.
    void Init();
    // Starts the game initialization, which reports through onComplete and ends with
    // (1, ""). Once it has finished, (1, "") comes at once. A call while it runs is kept
    // and answered with the progress from then on, ending with (1, "") when it really ends.
    void InitGame(OnProgress onComplete);
    bool pIsGameInitialized() const { return _isGameInitialized; }
    bool pIsGameInitializing() const { return _isGameInitializing; }
    bool pIsInitialized() const { return _isInitialized; }

    // The render height for the reference width: floor(720 / width × height) in single
    // precision; the reference height when the screen size is not known.
    static int32_t ScreenHeightFor(int32_t width, int32_t height);
    // Stores the device's screen in the options and sets the render resolution from it.
    static void ApplyScreenResolution();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartPush();
    void OnApplicationEvent(int32_t event);
    void Report(float percent, const std::string& text);
    engine::Routine CoInitGame();

    bool _isInitialized = false;
    bool _isGameInitializing = false;
    bool _isGameInitialized = false;
    std::vector<OnProgress> _onProgress;
    uint64_t _appListener = 0;
};
