/*
 * Dresses a skeleton by merging named skins into one and plays its animations. The skin names in
 * the fields are the lasting state; each change of them rebuilds the combined skin from nothing
 * and shows it. TakeReferences runs before each rebuild or animation and fetches the skeleton and
 * animation state again, so the raw pointers are not relied on between calls. Without a usable
 * skeleton these calls do nothing beyond a first error line.
 */
#include "levels/MCController.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(MCController);

void MCController::Fields(vel::FieldVisitor& f) {
    f("mcAnimation", mcAnimation)("clothesSkin", clothesSkin)("emotionSkin", emotionSkin)("shoesSkin", shoesSkin);
    f("glassSkin", glassSkin);
}

void MCController::Methods(vel::MethodVisitor& m) {
    m("ResetDefault", [this] { ResetDefault(); });
    m("UpdateCharacterSkin", [this] { UpdateCharacterSkin(); });
    m("setClothesSkin", [this](const vel::MethodArg& a) { setClothesSkin(vel::ArgText(a)); });
    m("setEmotionSkin", [this](const vel::MethodArg& a) { setEmotionSkin(vel::ArgText(a)); });
    m("setShooesSkin", [this](const vel::MethodArg& a) { setShooesSkin(vel::ArgText(a)); });
    m("setGlassSkin", [this](const vel::MethodArg& a) { setGlassSkin(vel::ArgText(a)); });
    m("addEmotionSkin", [this](const vel::MethodArg& a) { addEmotionSkin(vel::ArgText(a)); });
    // Called by name, an animation always loops and its track entry is dropped.
    m("PlayAnimation", [this](const vel::MethodArg& a) { PlayAnimation(vel::ArgText(a), true); });
}

void MCController::Awake() {
    if (TakeReferences()) UpdateCharacterSkin();
}

// A second try for the case where Awake found no usable skeleton and so built no skin.
void MCController::Start() {
    if (!mcSkin) UpdateCharacterSkin();
}

// Clears both pointers first, so a failure does not leave old ones behind. The flag missingSaid_
// covers both kinds of failure: after the first error line, repeated calls stay quiet.
bool MCController::TakeReferences() {
    if (!mcAnimation) mcAnimation = vel::Ref<vel::SkeletonAnimation>(gameObject().GetComponent<vel::SkeletonAnimation>());
    mcAnimState = nullptr;
    mcSkeleton = nullptr;
    if (!mcAnimation) {
        if (!missingSaid_) vel::Log::Errorf("{}: no SkeletonAnimation on the heroine; she cannot be dressed or animated", Describe());
        missingSaid_ = true;
        return false;
    }
    try {
        mcSkeleton = &mcAnimation->skeleton();
        mcAnimState = &mcAnimation->animationState();
    } catch (const vel::SkeletonDataError& e) {
        if (!missingSaid_) vel::Log::Errorf("{}: {}", Describe(), e.what());
        missingSaid_ = true;
        // The skeleton may have been fetched before the animation state threw, so it is reset to
        // keep the two pointers null together.
        mcSkeleton = nullptr;
        return false;
    }
    return true;
}

void MCController::setClothesSkin(std::string_view clothesName) {
    clothesSkin = clothesName;
    UpdateCharacterSkin();
}

void MCController::setEmotionSkin(std::string_view emoName) {
    emotionSkin = emoName;
    UpdateCharacterSkin();
}

void MCController::setShooesSkin(std::string_view shoesName) {
    shoesSkin = shoesName;
    UpdateCharacterSkin();
}

void MCController::setGlassSkin(std::string_view glass) {
    glassSkin = glass;
    UpdateCharacterSkin();
}

// Sets all four names before one rebuild; the single setters would rebuild four times and show
// half-changed outfits on the way.
void MCController::SetOutfit(std::string_view clothName, std::string_view emoName, std::string_view shooesName,
                             std::string_view glass) {
    clothesSkin = clothName;
    emotionSkin = emoName;
    shoesSkin = shooesName;
    glassSkin = glass;
    UpdateCharacterSkin();
}

void MCController::ResetDefault() {
    SetOutfit(kDefaultClothes, kDefaultEmotion, kDefaultShoes, "");
}

// Starts from an empty skin, so parts of the previous outfit cannot linger.
void MCController::UpdateCharacterSkin() {
    if (!TakeReferences()) return;
    mcSkin = std::make_unique<vel::Skin>("default");
    AddNamedSkin(clothesSkin, "clothes");
    AddNamedSkin(emotionSkin, "emotion");
    AddNamedSkin(shoesSkin, "shoes");
    // An empty name means no glasses and is skipped. The other three parts are looked up whatever
    // their name, so a name without a skin is logged.
    if (!glassSkin.empty()) AddNamedSkin(glassSkin, "glasses");
    ShowSkin();
}

// The rebuild first removes an earlier addition, so additions do not pile up. The name is not
// stored in a field, so the next outfit change drops it.
void MCController::addEmotionSkin(std::string_view addonEmo) {
    UpdateCharacterSkin();
    if (!mcSkin) return;
    AddNamedSkin(addonEmo, "added emotion");
    ShowSkin();
}

// Replaces what plays on track 0. The result is null when there is no usable skeleton, so callers
// must check it before using the entry.
vel::TrackEntry* MCController::PlayAnimation(std::string_view animatioName, bool loop) {
    if (!TakeReferences()) return nullptr;
    return mcAnimState->SetAnimation(0, animatioName, loop);
}

// An unknown name costs only that part: the error is logged and the rest of the outfit is still
// built. Needs the skeleton and mcSkin to be in place already.
void MCController::AddNamedSkin(std::string_view name, std::string_view part) {
    if (const vel::Skin* skin = mcSkeleton->Data().FindSkin(name)) {
        mcSkin->AddSkin(*skin);
        return;
    }
    vel::Log::Errorf("{}: {} has no skin \"{}\" ({}); the look is built without it", Describe(),
                     mcSkeleton->Data().Source(), name, part);
}

void MCController::ShowSkin() {
    // The skeleton gets a plain pointer while mcSkin keeps ownership, so the skin has to live as
    // long as it is shown.
    mcSkeleton->SetSkin(mcSkin.get());
    mcSkeleton->SetSlotsToSetupPose();
    // The setup pose undoes the attachments the running animation shows (glasses put on, a
    // phone in the hand); pose it again so this frame does not flicker.
    mcAnimState->Apply(*mcSkeleton);
    // Comes last because the world transforms are worked out from the pose that was just applied.
    mcSkeleton->UpdateWorldTransform();
}
