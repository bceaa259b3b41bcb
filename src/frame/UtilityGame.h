#pragma once
// Static helpers of the game: the player record's load and save on the protected store, the
// network-based UTC clock, short coin amounts and composite text formatting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/DataCreatePlayer.h"
#include "frame/DateTime.h"
#include "resources/Item.h"

class UtilityGame {
public:
    static constexpr const char* kRecordKey = "dataCreatePlayerObscured";
    /// Where a stored record that could not be read is kept, so that it is never lost silently:
    /// this name, ".", and a UTC time stamp (and "-2", "-3"... within one second). None is deleted.
    static constexpr const char* kDamagedRecordKey = "dataCreatePlayerObscured.damaged";

    /// The stored record, or a new one when nothing is stored. A stored text that is not a JSON
    /// object, or a value the store reports as damaged, is kept aside with an error line, and a
    /// new record is returned. While the store cannot be opened, or a damaged record could not
    /// be kept aside yet, the record's key is not written (see SaveUserData).
    static DataCreatePlayer LoadDataCreatePlayer();
    /// Writes the record's JSON text (the caller flushes the store). False, with an error line,
    /// when the stored record must not be written over in this session.
    static bool SaveUserData(DataCreatePlayer& userData);
    /// The keys under which unreadable records were kept, oldest first.
    static std::vector<std::string> KeptAsideRecordKeys();

    /// A record read member by member from JSON text: a member of the wrong kind or out of range
    /// keeps its default (one warning each, also added to `warnings`). Nothing when the text is
    /// not a JSON object.
    static std::optional<DataCreatePlayer> ParseDataCreatePlayer(std::string_view text,
                                                                 std::vector<std::string>* warnings = nullptr);

    /// The last known true UTC time; the time-fetch service replaces it.
    static DateTime CurrentTimeServerTimeZoneZero();
    static void set_CurrentTimeServerTimeZoneZero(const DateTime& utc);
    /// Real running time (seconds) when CurrentTimeServerTimeZoneZero was last replaced.
    static float& timeGetServerTimeSinceLevelLoad();
    /// CurrentTimeServerTimeZoneZero moved on by the real time since it was set.
    static DateTime CurrentTimeServerNowTimeZoneZero();

    /// Short coin amounts: 9999, 12.3K, 2.5M, 1B, 4.2T.
    static std::string ConvertKMT(float num);

    /// An argument of Format: text, an integer or a floating-point number.
    using FormatArg = std::variant<std::string, std::int64_t, double>;
    /// Composite formatting: "{0}", "{1,-6}" (alignment), "{0:D3}" "{0:F2}" "{0:N0}" (numbers),
    /// "{{" and "}}" for braces. Any error (a missing argument, a bad item) gives "Error Content!".
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
    template <class... A> static std::string Format(std::string_view format, const A&... args) {
        return Format(format, std::vector<FormatArg>{ToArg(args)...});
    }

    /// Every "~"-separated item text, read leniently, in order; throws ItemTextError for a bad kind or id.
    static std::vector<Item> GetItemsFromString(std::string_view data);

private:
    static FormatArg ToArg(std::string_view v) { return std::string(v); }
    static FormatArg ToArg(const char* v) { return std::string(v); }
    static FormatArg ToArg(const std::string& v) { return v; }
    template <class T> static FormatArg ToArg(const T& v) {
        if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
        else return static_cast<std::int64_t>(v);
    }
};
