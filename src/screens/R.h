#pragma once
// Key accessors of the texts the code asks for by name, in the category "localize".
#include <array>
#include <string>
#include <string_view>

struct R {
    struct localize {
        static constexpr std::string_view category = "localize";
        static constexpr std::string_view PLAY = "play";
        static constexpr std::string_view STORE = "store";
        static constexpr std::string_view BATTLE = "battle";
        static constexpr std::string_view LIBRARY = "library";
        static constexpr std::string_view ARTIFACT = "artifact";
        static constexpr std::array<std::string_view, 5> keys{PLAY, STORE, BATTLE, LIBRARY, ARTIFACT};

        // Each is Localization::Current().Get("localize", key) for its key.
        static std::string play();
        static std::string store();
        static std::string battle();
        static std::string library();
        static std::string artifact();
    };
};
