#pragma once
// The play-test harness every level test shares. It starts the play scene over the game's real
// assets from a fresh data folder at a chosen level, the way the loading scene would (analytics
// ready at once, the ad simulator's outcomes scripted), and then plays like a person: gestures go
// through the real input queue, aimed at the screen point of objects found by path in the level,
// and what is checked is what a player or the analytics service would see (marks, the window,
// coins in the wallet and on disk, the sink's rows, pictures of the screen).
//
//   class Level7Test : public play_test::PlayHarness {};
//   TEST_F(Level7Test, TheRightBoyWins) {
//       StartAtLevel(7);
//       ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15));
//       Tap(LevelPoint("GameScreen/Boy2"));
//       ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 10));
//   }
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "app/Gestures.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "frame/GameManager.h"
#include "frame/LevelBaseController.h"
#include "frame/LevelManager.h"
#include "frame/UtilityGame.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/prefs/ProtectedPrefStore.h"
#include "platform/render/PngFile.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneScreenshot.h"
#include "platform/ui/UiRect.h"
#include "play/PlayStartup.h"
#include "resources/ResourcesUtil.h"
#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"
#include "screens/SoundManager.h"
#include "support/EngineFixture.h"

namespace play_test {

/// A screen point in pixels of the 720x1280 reference screen, origin bottom left.
using ScreenPoint = vel::Vector2;

/// The result mark as the player sees it.
struct MarkView {
    bool shown = false;
    bool success = false;      ///< the success mark (else the failure mark) when shown
    vel::Vector3 world;        ///< its world position
    ScreenPoint screen;        ///< where it is on the screen
    bool insideScreen = false; ///< its centre lies on the screen
};

/// Pixels of a saved screenshot, with the checks a test makes of a region.
struct Picture {
    vel::PixelBuffer pixels;
    std::string path;

    /// Distinct colours in the screen rectangle (reference pixels, origin bottom left), each
    /// channel quantised to 16 levels: a flat background gives 1, a drawn figure many.
    int Colours(vel::Rect region) const {
        std::set<int> seen;
        ForEach(region, [&](vel::Rgba8 p) { seen.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)); });
        return static_cast<int>(seen.size());
    }
    /// Share (0..1) of the region's pixels within `tolerance` of `colour` in every channel.
    double Share(vel::Rect region, vel::Rgba8 colour, int tolerance = 24) const {
        int all = 0, near = 0;
        ForEach(region, [&](vel::Rgba8 p) {
            ++all;
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++near;
        });
        return all ? static_cast<double>(near) / all : 0;
    }

private:
    void ForEach(vel::Rect region, const std::function<void(vel::Rgba8)>& fn) const {
        // Screen y grows upwards, image rows downwards.
        int x0 = std::clamp(static_cast<int>(region.x), 0, pixels.width());
        int x1 = std::clamp(static_cast<int>(region.x + region.width), 0, pixels.width());
        int y0 = std::clamp(pixels.height() - static_cast<int>(region.y + region.height), 0, pixels.height());
        int y1 = std::clamp(pixels.height() - static_cast<int>(region.y), 0, pixels.height());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) fn(pixels.at(x, y));
    }
};

/// A square of `half` pixels either side of `centre`.
inline vel::Rect Around(ScreenPoint centre, float half) { return {centre.x - half, centre.y - half, 2 * half, 2 * half}; }

class PlayHarness : public vel::test::EngineTest {
public:
    /// The ad simulator's timings here: loads, the countdown of a shown ad, a late reward.
    static constexpr double kAdLoad = 0.2, kAdShow = 0.5, kAdLate = 0.2;

    PlayHarness() {
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
        vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
        vel::AdSimulatorOptions options = Ads().Options();
        options.loadDelaySeconds = kAdLoad;
        options.adSeconds = kAdShow;
        options.lateRewardSeconds = kAdLate;
        options.fillRate = 1;
        Ads().SetOptions(options);
    }
    static vel::AdNetworkSimulator& Ads() { return vel::AdNetworkSimulator::Current(); }

    // ------------------------------------------------------------ starting

    /// The loading scene's start-up calls, then "ModePlay" at `level` (from 1): the record's current
    /// level is set and saved before the play scene opens, as a player who got there would have it.
    /// `beforePlay` runs between the two (attach a bot, script the ads, listen to events).
    void StartAtLevel(int level, const std::function<void()>& beforePlay = {}) {
        StartUp();
        DataCreatePlayer& r = record();
        r.currentLevel = level;
        r.lastLevel = std::max(r.lastLevel, level);
        r.countLevel = std::max(r.countLevel, level);
        GameManager::Instance()->SaveDataCreatePlayer();
        if (beforePlay) beforePlay();
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
        for (int i = 0; i < 3; ++i) Step();
        ASSERT_TRUE(levels().currentLevel) << "level " << level << " did not load";
    }
    void StartUp() { StartServices(engine()); }
    /// The outcomes of the next rewarded videos, in order.
    void ScriptVideos(std::vector<vel::RewardedOutcome> outcomes) {
        vel::AdNetworkSimulator::Current().ScriptRewarded(std::move(outcomes));
    }

    // ------------------------------------------------------------ time

    double FrameSeconds() const { return const_cast<PlayHarness*>(this)->engine().options().manualStep; }
    int Frames(double seconds) const { return std::max(1, static_cast<int>(std::lround(seconds / FrameSeconds()))); }
    /// One frame, then the ad SDK's thread catches up, so that its outcomes land on the frame
    /// they would on a phone that keeps up.
    void Step() {
        engine().Tick();
        ASSERT_TRUE(Ads().WaitDelivered());
    }
    /// Steps frames until `done` or until `seconds` of game time have passed; true when `done`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = Frames(seconds); i > 0; --i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void RunSeconds(double seconds) {
        for (int i = Frames(seconds); i > 0; --i) Step();
    }
    /// Game seconds since the engine started (scaled time).
    double Now() const { return const_cast<PlayHarness*>(this)->engine().time().time; }

    // ------------------------------------------------------------ aiming

    DataCreatePlayer& record() { return *GameManager::Instance()->dataCreatePlayer; }
    LevelManager& levels() { return LevelManager::Instance(); }
    vel::GameObject& Level() { return *levels().currentLevel; }
    template <class T> T& Controller() {
        T* c = Level().GetComponent<T>();
        if (!c) throw std::runtime_error("the level has no controller of the asked type");
        return *c;
    }
    bool Playable() {
        auto* c = levels().currentLevel ? Level().GetComponent<LevelBaseController>() : nullptr;
        return c && c->isPlayable;
    }
    /// The object at `path` below the level's root; the test fails loudly when there is none.
    vel::Transform& LevelObject(std::string_view path) {
        vel::Transform* t = Level().transform().Find(path);
        if (!t) throw std::runtime_error("the level has no object '" + std::string(path) + "'");
        return *t;
    }
    /// An object of the scene by name or absolute path ("HUDPanel/ButtonHint").
    vel::Transform& SceneObject(std::string_view path) {
        vel::GameObject* o = engine().Find(path);
        if (!o) throw std::runtime_error("the scene has no object '" + std::string(path) + "'");
        return o->transform();
    }
    /// Where `object` is on the screen: an interface object's rectangle centre, else its world position.
    ScreenPoint ScreenOf(vel::Transform& object) { return Gestures::ScreenOf(object, Camera()); }
    ScreenPoint ScreenOfWorld(vel::Vector3 world) {
        vel::Vector3 s = Camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    ScreenPoint LevelPoint(std::string_view path) { return ScreenOf(LevelObject(path)); }
    ScreenPoint ScenePoint(std::string_view path) { return ScreenOf(SceneObject(path)); }
    vel::Camera& Camera() { return levels().camera ? *levels().camera : vel::Camera::main(); }
    static bool OnScreen(ScreenPoint p) {
        return p.x >= 0 && p.x <= vel::Input::kScreenWidth && p.y >= 0 && p.y <= vel::Input::kScreenHeight;
    }

    // ------------------------------------------------------------ gestures
    // Each plays through the engine's input queue one step per frame and returns once the last
    // step has been seen by a frame. The Begin... forms start the script and return at once, for
    // checks made while a finger is still down.

    void Perform(std::shared_ptr<vel::ScriptedInput> script) {
        Begin(std::move(script));
        FinishGesture();
    }
    void Begin(std::shared_ptr<vel::ScriptedInput> script) { engine().input().Play(std::move(script)); }
    void FinishGesture() {
        while (engine().input().playingScript()) Step();
        Step();  // the frame that sees the last step
    }
    void Tap(ScreenPoint at) { Perform(Script().Tap(at).shared()); }
    void Press(ScreenPoint at) { Perform(Script().Press(at).shared()); }
    void MoveTo(ScreenPoint at) { Perform(Script().Move(at).shared()); }
    void Release() { Perform(Script().Release().shared()); }
    /// Press at `from`, move evenly to `to` over `seconds`, release there.
    void Drag(ScreenPoint from, ScreenPoint to, double seconds = 0.5, bool release = true) {
        Perform(DragScript(from, to, seconds, release));
    }
    std::shared_ptr<vel::ScriptedInput> DragScript(ScreenPoint from, ScreenPoint to, double seconds, bool release = true) {
        return Gestures::Drag(from, to, seconds, release);
    }
    std::shared_ptr<vel::ScriptedInput> PolylineScript(const std::vector<ScreenPoint>& points, double seconds,
                                                       bool release = true) {
        return Gestures::Polyline(points, seconds, release);
    }
    std::shared_ptr<vel::ScriptedInput> RubScript(vel::Rect area, double seconds, int rows, bool release = true) {
        return Gestures::Rub(area, seconds, rows, release);
    }
    static std::vector<ScreenPoint> ZigZag(vel::Rect area, int rows) { return Gestures::ZigZag(area, rows); }
    /// Press on the first point, follow the line through every point at an even speed over
    /// `seconds`, release on the last.
    void DrawLine(const std::vector<ScreenPoint>& points, double seconds = 1, bool release = true) {
        Perform(Gestures::Polyline(points, seconds, release));
    }
    /// A zig-zag over `area` in `rows` strokes, over `seconds`: the way a finger scratches a picture.
    void Rub(vel::Rect area, double seconds = 2, int rows = 6, bool release = true) {
        Perform(Gestures::Rub(area, seconds, rows, release));
    }

    // ------------------------------------------------------------ what the player sees

    MarkView Mark() {
        MarkView view;
        for (auto [mark, success] : {std::pair{levels().success.get(), true}, std::pair{levels().fail.get(), false}}) {
            if (!mark || !mark->activeInHierarchy()) continue;
            view.shown = true;
            view.success = success;
            view.world = mark->transform().position();
            view.screen = ScreenOfWorld(view.world);
            view.insideScreen = OnScreen(view.screen);
        }
        return view;
    }
    HUDPanelController& Hud() {
        if (!levels().uiPanelControl) throw std::runtime_error("the play scene has no HUD");
        return *levels().uiPanelControl;
    }
    /// The end-of-level window while it is shown, else null.
    EndGameWindow* Window() {
        EndGameWindow* w = levels().uiPanelControl ? Hud()._endGameWindow.get() : nullptr;
        return w && w->gameObject().activeInHierarchy() ? w : nullptr;
    }
    /// A control of the end-of-level window ("Card/ButtonNext/NoThanks", "Card/ButtonRetry").
    ScreenPoint WindowPoint(std::string_view path) {
        vel::Transform* t = Hud()._endGameWindow ? Hud()._endGameWindow->transform().Find(path) : nullptr;
        if (!t) throw std::runtime_error("the end-of-level window has no '" + std::string(path) + "'");
        return ScreenOf(*t);
    }
    ScreenPoint HudPoint(std::string_view path) {
        vel::Transform* t = Hud().transform().Find(path);
        if (!t) throw std::runtime_error("the HUD has no '" + std::string(path) + "'");
        return ScreenOf(*t);
    }
    /// The active interface object named `name` (a window, a popup), or null.
    vel::GameObject* Shown(std::string_view name) {
        vel::GameObject* o = engine().Find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    /// A sound effect with this clip name is sounding now.
    static bool Sounding(std::string_view clipName) {
        for (const auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
            if (audio->Clip && audio->Clip->name() == clipName && audio->AudioSource() && audio->AudioSource()->isPlaying())
                return true;
        return false;
    }

    // ------------------------------------------------------------ coins

    std::int64_t WalletCoins() { return ResourcesUtil::Instance()->GetResourceGold(); }
    /// The coins of the record as it is on disk now (a second store opened on the data folder).
    std::int64_t StoredCoins() {
        std::optional<DataCreatePlayer> stored = StoredRecord();
        if (!stored) return -1;
        for (const auto& entry : stored->inventoryNew.resources)
            if (entry.idItem == static_cast<int>(TypeResourcesValue::Gold)) return entry.Value();
        return 0;
    }
    std::optional<DataCreatePlayer> StoredRecord() {
        vel::ProtectedPrefStore disk(engine().dataDir());
        return UtilityGame::ParseDataCreatePlayer(disk.GetString(UtilityGame::kRecordKey));
    }

    // ------------------------------------------------------------ analytics

    static std::vector<vel::AnalyticsEventRow> Events(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).Events(sdk.SessionId(), name);
    }
    static std::vector<vel::AnalyticsPropertyRow> Properties(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).UserProperties(sdk.SessionId(), name);
    }
    static std::string Text(const vel::AnalyticsEventRow& row, std::string_view parameter) {
        const vel::AnalyticsValue* v = row.Parameter(parameter);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<missing>";
    }
    /// What reached the sink since the last call (or the start), each table in its own order:
    /// the level events by name, and the listed user properties as "name=value". Taking rows at
    /// chosen moments shows their order across the two tables.
    struct SinkRows {
        std::vector<std::string> events;
        std::vector<std::string> properties;
    };
    SinkRows TakeRows(const std::set<std::string>& properties = {"game_count", "level_id_origin", "best_level"}) {
        SinkRows rows;
        for (const auto& e : Events())
            if (e.id > lastEventId_) {
                lastEventId_ = e.id;
                if (e.name.rfind("level_", 0) == 0) rows.events.push_back(e.name);
            }
        for (const auto& p : Properties())
            if (p.id > lastPropertyId_) {
                lastPropertyId_ = p.id;
                if (properties.count(p.name)) rows.properties.push_back(p.name + "=" + p.value);
            }
        return rows;
    }
    /// The level events of this session, in order.
    static std::vector<std::string> LevelEventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events())
            if (e.name.rfind("level_", 0) == 0) names.push_back(e.name);
        return names;
    }

    // ------------------------------------------------------------ pictures

    /// Saves the scene beside the test executable as `name` and reads it back.
    Picture Shot(const std::string& name) {
        Picture picture;
        picture.path = vel::test::OutputPath(name).string();
        EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), picture.path));
        std::string error;
        auto pixels = vel::LoadPngFile(picture.path, error);
        EXPECT_TRUE(pixels) << error;
        if (pixels) picture.pixels = std::move(*pixels);
        return picture;
    }

private:
    struct ScriptBuilder {
        std::shared_ptr<vel::ScriptedInput> script = std::make_shared<vel::ScriptedInput>();
        ScriptBuilder& Tap(ScreenPoint p) { return script->Tap(p), *this; }
        ScriptBuilder& Press(ScreenPoint p) { return script->Press(p), *this; }
        ScriptBuilder& Move(ScreenPoint p) { return script->Move(p), *this; }
        ScriptBuilder& Release() { return script->Release(), *this; }
        std::shared_ptr<vel::ScriptedInput> shared() { return script; }
    };
    static ScriptBuilder Script() { return {}; }
    std::int64_t lastEventId_ = 0, lastPropertyId_ = 0;
};

}  // namespace play_test
