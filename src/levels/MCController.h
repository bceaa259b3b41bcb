#pragma once
// The heroine's look and movement. Her look is one combined skin rebuilt from four stored names
// (clothes, emotion, shoes, optional glasses, later ones winning where they dress the same slot);
// her movement is one named animation on track 0. Every level borrows her from the level manager
// and calls the operations below.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/Skin.h"

class MCController : public vel::Component {
public:
    static constexpr std::string_view kDefaultClothes = "Clothes/Skin _Default";
    static constexpr std::string_view kDefaultEmotion = "Emotions/Default_Emotion";
    static constexpr std::string_view kDefaultShoes = "Shoes/Shoes_Default_Idle";

    /// The skeleton component on her own object, taken in Awake.
    vel::Ref<vel::SkeletonAnimation> mcAnimation;
    /// Owned by `mcAnimation`; taken again by every operation, so they follow it if it reloads.
    vel::AnimationState* mcAnimState = nullptr;
    vel::Skeleton* mcSkeleton = nullptr;
    /// The combined skin last built (the skeleton shows its own copy of it).
    std::unique_ptr<vel::Skin> mcSkin;
    std::string clothesSkin{kDefaultClothes};
    std::string emotionSkin{kDefaultEmotion};
    std::string shoesSkin{kDefaultShoes};
    /// Empty: no glasses.
    std::string glassSkin;

    /// Takes the references and dresses her, so that a level whose Start runs before hers can
    /// already dress her and her first frame shows the stored look.
    void Awake() override;
    /// Dresses her if nothing has yet (an object made inactive skips Awake until shown).
    void Start() override;

    void setClothesSkin(std::string_view clothesName);
    void setEmotionSkin(std::string_view emoName);
    void setShooesSkin(std::string_view shoesName);
    /// Empty for none.
    void setGlassSkin(std::string_view glassSkin);
    /// All four at once, one rebuild.
    void SetOutfit(std::string_view clothName, std::string_view emoName, std::string_view shooesName,
                   std::string_view glass);
    /// Rebuilds from the stored names, then lays `addonEmo` over everything until the next rebuild.
    void addEmotionSkin(std::string_view addonEmo);
    /// The initial look: default clothes, emotion and shoes, no glasses.
    void ResetDefault();
    /// Rebuilds the combined skin from the four names. A name the skeleton lacks is left out with
    /// one error line and the look is built from the others. The running animation keeps going.
    void UpdateCharacterSkin();
    /// Replaces track 0 at once. An unknown name logs one error line and changes nothing; null then.
    vel::TrackEntry* PlayAnimation(std::string_view animatioName, bool loop);

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    /// False (said once) while there is no skeleton to dress.
    bool TakeReferences();
    void AddNamedSkin(std::string_view name, std::string_view part);
    void ShowSkin();

    bool missingSaid_ = false;
};
